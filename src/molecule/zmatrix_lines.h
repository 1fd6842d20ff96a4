#pragma once

#include <optional>
#include <span>
#include <vector>

#include "base/report.h"
#include "molecule/molecule.h"
#include "molecule/zmatrix_field.h"

namespace gado {

/// A z-matrix whose values are still as written: unchecked, and with angles in the unit of the job file.
struct ZmDraft {
  ZMatrix zm;
  std::vector<ZmSlot> use;  // the class and index of the parameter that each variable became; par -1 if none
};

/// The class of one of the three values on an internal line of subtype -4..4.
PrmType ZmSlotClass(int agn, int slot);

/// How many pairs an internal line needs that is the k-th of its field, counted from 0.
constexpr int ZmPairsNeeded(int k) { return k < 3 ? k : 3; }

/// Turns the cards into lines, card k placing atoms[k], and their values into parameters: one for each
/// literal and one for each variable. Subtypes and the uniqueness of names must have been checked. A name or
/// a reference that leads nowhere is reported.
std::optional<ZmDraft> ZmCompileLines(Report& report, const ZmField& field, std::span<const int> atoms);

}  // namespace gado
