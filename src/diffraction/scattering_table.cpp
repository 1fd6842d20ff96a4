#include "diffraction/scattering_table.h"

#include "base/count.h"
#include "base/elements.h"

namespace gado {
namespace {

// Computed from first principles by tools/scattering; `make scattering-table` writes the file again.
constexpr IatElement kTable[] = {
#include "diffraction/scattering_table.inc"
};
static_assert(Count(kTable) == kElementCount);

constexpr IatElement kNoData = {};

}  // namespace

const IatElement& IatTable(int Z) { return Z >= 1 && Z <= kElementCount ? kTable[Z - 1] : kNoData; }

}  // namespace gado
