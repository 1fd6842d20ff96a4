#pragma once

#include <optional>
#include <span>

#include "base/report.h"
#include "molecule/molecule.h"

// From the z-matrix to Cartesian coordinates. A placement that succeeds allocates nothing and
// touches only its molecule, and its result depends on the z-matrix alone.

namespace gado {

/// No coordinate may be larger (Angstrom), so that no product of coordinates overflows.
inline constexpr double kMaxCoordinate = 1e30;

bool IsWithinRange(Vec3 point);

/// Why a line of the z-matrix cannot place its atom.
struct PlacementFault {
  enum class Kind {
    ZeroBond,            // the second atom would lie on the first
    ReferencesCoincide,  // the first two reference atoms do
    LinearReferences,    // the three reference atoms span no plane
    NoTriangle,          // two distances and that of their reference atoms
    SpheresMiss,         // no point lies at all three distances
    OutOfRange,
  };
  Kind kind = Kind::OutOfRange;
  int line = 0;
  double discriminant = 0;  // of SpheresMiss
};

/// Places all atoms in the order of the lines, up to the first fault.
std::optional<PlacementFault> Spesr(const ZMatrix& zm, std::span<Atom> atoms);

/// Brings outdated coordinates up to date and marks the distances of the terms as outdated. False if the
/// parameters describe no geometry: the coordinates are then meaningless and stay marked as outdated.
[[nodiscard]] bool TryMolSpesr(Molecule& mol);

/// The same for a static molecule or for each pseudoconformer of a dynamic one.
[[nodiscard]] bool TryMolSpesrAll(Molecule& mol);

/// Where the job cannot go on without the geometry: as above, but a fault is explained and fatal.
void MolSpesr(Report& report, Molecule& mol);
void MolSpesrAll(Report& report, Molecule& mol);

}  // namespace gado
