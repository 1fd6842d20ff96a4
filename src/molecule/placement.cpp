#include "molecule/placement.h"

#include <array>
#include <cmath>

#include "base/constants.h"
#include "base/count.h"
#include "base/fatal_error.h"
#include "base/powers.h"
#include "molecule/registry.h"

// Throughout, X is the atom of a line and A, B, D are its reference atoms in the order of the line.

namespace gado {
namespace {

using enum PlacementFault::Kind;

// The least distance A-B, and the least distance of D from that line, that still fix a dihedral (Angstrom).
constexpr double kMinAxis = 10 * kEps, kMinArm = 1e-8;
constexpr double kMinLengthOfSubtype4 = 1e-7;

/// The centres of three spheres must span a parallelogram with a shadow this large on a coordinate plane.
constexpr double kMinArea = 1e-6;

/// A squared height down to minus this (square Angstrom) is a flat figure given with rounded values.
constexpr double kFlatTolerance = 1e-8;

/// A squared height below this part of the squared distance is the rounding of the arithmetic itself.
constexpr double kHeightNoise = 64 * kEps;

double ValueOf(const ZMatrix& zm, const ZmSlot& slot) {
  return slot.coef * zm.Params(slot.type)[slot.par].value;
}

/// The height of a point at the squared distance `distance2` from a point of the base; nothing if there is
/// no such point.
std::optional<double> Height(double height2, double distance2) {
  if (height2 <= -kFlatTolerance) return std::nullopt;
  return std::abs(height2) < kHeightNoise * distance2 ? 0 : std::sqrt(std::abs(height2));
}

/// Where a point lies relative to an axis: how far along it, and how far from it.
struct AxialPosition {
  double along = 0, away = 0;
};

/// How far along a base lies the apex with these squared distances from the base's start and end.
double Foot(double base, double fromStart2, double fromEnd2) {
  return (Square(base) + fromStart2 - fromEnd2) / (2 * base);
}

std::optional<AxialPosition> Apex(double base, double fromStart, double fromEnd) {
  const double along = Foot(base, Square(fromStart), Square(fromEnd));
  const auto away = Height(Square(fromStart) - Square(along), Square(fromStart));
  if (!away) return std::nullopt;
  return AxialPosition{along, *away};
}

/// The frame with B at the origin, A at (axis, 0, 0) and D at (p, q, 0). Dihedrals D-B-A-X are positive on
/// the side of e3. The unit vectors mean nothing until `axis` and `q` have been checked.
struct ReferenceFrame {
  ReferenceFrame(const ZmLine& line, std::span<const Atom> atoms) : origin(atoms[line.slots[1].atom].r) {
    const Vec3 toA = atoms[line.slots[0].atom].r - origin, toD = atoms[line.slots[2].atom].r - origin;
    axis = length(toA);
    e1 = toA / axis;
    p = dot(toD, e1);
    const Vec3 arm = toD - p * e1;
    q = length(arm);
    e2 = arm / q;
    e3 = cross(e1, e2);
  }

  Vec3 At(double x, double y, double z) const { return origin + x * e1 + y * e2 + z * e3; }
  Vec3 At(AxialPosition position, double dihedral) const {
    return At(position.along, position.away * std::cos(dihedral), position.away * std::sin(dihedral));
  }

  Vec3 origin, e1, e2, e3;
  double axis = 0, p = 0, q = 0;
};

/// The squared distances of X from A, B and D that a line of subtype 1, 2 or 3 asks for.
std::array<double, 3> SquaredRadii(const ZMatrix& zm, const ZmLine& line, std::span<const Atom> atoms) {
  // An angle has its vertex at the last atom before it whose distance is given.
  std::array<double, 3> radii2 = {};
  Vec3 vertex;
  double bond = 0;
  for (int i = 0; i < 3; ++i) {
    const ZmSlot& slot = line.slots[i];
    if (slot.type == PrmType::Bond) {
      vertex = atoms[slot.atom].r;
      bond = ValueOf(zm, slot);
      radii2[i] = Square(bond);
    } else {
      const double side = length(atoms[slot.atom].r - vertex);
      radii2[i] = Square(side) + Square(bond) - 2 * bond * side * std::cos(ValueOf(zm, slot));
    }
  }
  return radii2;
}

/// The place of one atom, or why it has none.
struct Placed {
  Vec3 r;
  std::optional<PlacementFault> fault = {};
};

Placed Failed(PlacementFault::Kind kind, double discriminant = 0) {
  return {{}, PlacementFault{.kind = kind, .discriminant = discriminant}};
}

/// A direction at a right angle to v; the y axis if v is the x axis.
Vec3 Perpendicular(Vec3 v) {
  if (v.x != 0) return unit({-v.y / v.x, 1, 0});
  return {1, 0, 0};
}

Placed PlaceSecond(const ZMatrix& zm, std::span<const Atom> atoms) {
  const double bond = ValueOf(zm, zm.lines[1].slots[0]);
  if (bond == 0) return Failed(ZeroBond);
  return {atoms[zm.lines[0].atom].r + Vec3{bond, 0, 0}};
}

Placed PlaceThird(const ZMatrix& zm, std::span<const Atom> atoms) {
  const ZmLine& line = zm.lines[2];
  const Vec3 first = atoms[zm.lines[0].atom].r, base = atoms[zm.lines[1].atom].r - first;
  if (base == Vec3{}) return Failed(ReferencesCoincide);

  const double bond = ValueOf(zm, line.slots[0]), second = ValueOf(zm, line.slots[1]);
  const std::optional<AxialPosition> fromA =
      line.agn == 0 ? AxialPosition{bond * std::cos(second), bond * std::sin(second)}
                    : Apex(length(base), bond, second);
  if (!fromA) return Failed(NoTriangle);
  const bool bondedToFirst = line.slots[0].atom == zm.lines[0].atom;
  const double along = bondedToFirst ? fromA->along : length(base) - fromA->along;
  return {first + along * unit(base) + fromA->away * Perpendicular(base)};
}

Placed PlaceByAngleAndDihedral(const ZMatrix& zm, const ZmLine& line, const ReferenceFrame& frame) {
  if (frame.axis < kMinAxis) return Failed(ReferencesCoincide);
  if (frame.q < kMinArm) return Failed(LinearReferences);
  const double bond = ValueOf(zm, line.slots[0]), angle = ValueOf(zm, line.slots[1]);
  return {
      frame.At({frame.axis - bond * std::cos(angle), bond * std::sin(angle)}, ValueOf(zm, line.slots[2]))};
}

Placed PlaceByBondsAndDihedral(const ZMatrix& zm, const ZmLine& line, const ReferenceFrame& frame) {
  if (frame.axis < kMinLengthOfSubtype4 || frame.q < kMinLengthOfSubtype4) return Failed(LinearReferences);
  const auto apex = Apex(frame.axis, ValueOf(zm, line.slots[1]), ValueOf(zm, line.slots[0]));
  if (!apex) return Failed(NoTriangle);
  return {frame.At(*apex, ValueOf(zm, line.slots[2]))};
}

/// The point where three spheres meet; of the two, that whose dihedral D-B-A-X has the given sign.
Placed CxyzThreeSpheres(const ReferenceFrame& frame, const std::array<double, 3>& radii2, int sign) {
  const auto spansPlane = [&](int axis) {
    return frame.axis * frame.q * std::abs(frame.e3[axis]) >= kMinArea;
  };
  const int freeAxis = spansPlane(2) ? 2 : spansPlane(1) ? 1 : 0;
  if (!spansPlane(freeAxis)) return Failed(LinearReferences);

  const auto [dA2, dB2, dD2] = radii2;
  const double x = Foot(frame.axis, dB2, dA2);
  const double y = (dB2 - dD2 + Square(frame.p) + Square(frame.q) - 2 * frame.p * x) / (2 * frame.q);
  const double height2 = dB2 - Square(x) - Square(y);
  const auto height = Height(height2, dB2);
  // The message shows the discriminant of the equation for the free Cartesian coordinate.
  if (!height) return Failed(SpheresMiss, height2 / Square(frame.e3[freeAxis]));
  return {frame.At(x, y, sign > 0 ? *height : -*height)};
}

Placed PlaceLine(const ZMatrix& zm, int k, std::span<const Atom> atoms) {
  const ZmLine& line = zm.lines[k];
  if (line.cartesian) {
    return {{ValueOf(zm, line.slots[0]), ValueOf(zm, line.slots[1]), ValueOf(zm, line.slots[2])}};
  }
  if (k == 0) return {};
  if (k == 1) return PlaceSecond(zm, atoms);
  if (k == 2) return PlaceThird(zm, atoms);

  const ReferenceFrame frame(line, atoms);
  if (line.agn == 0) return PlaceByAngleAndDihedral(zm, line, frame);
  if (std::abs(line.agn) == 4) return PlaceByBondsAndDihedral(zm, line, frame);
  return CxyzThreeSpheres(frame, SquaredRadii(zm, line, atoms), line.agn);
}

[[noreturn]] void FailSpheres(Report& report, const Molecule& mol, const PlacementFault& fault) {
  const ZmLine& line = mol.zm.lines[fault.line];
  report.OutPrint("\n");
  report.OutPrint("Error in calculation of xyz coords (atom %d)\n", line.atom + 1);
  if (fault.kind == SpheresMiss) {
    report.OutPrint("     because of incongruous parameters. (SQ=%1.3e)\n", fault.discriminant);
  }
  report.OutPrint("Base atoms (No, x, y, z, r-to-%d): \n", line.atom + 1);
  const std::array<double, 3> radii2 = SquaredRadii(mol.zm, line, mol.atoms);
  for (int i = 2; i >= 0; --i) {
    const int atom = line.slots[i].atom;
    const Vec3 r = mol.atoms[atom].r;
    report.OutPrint("%4d % 3.8f  % 3.8f  % 3.8f  % 3.8f\n", atom + 1, r.x, r.y, r.z,
                    std::sqrt(std::abs(radii2[i])));
  }
  FatalError("XYZ calculation error.");
}

std::optional<PlacementFault> Refresh(Molecule& mol) {
  if (!mol.coordsOutdated) return std::nullopt;
  if (const auto fault = Spesr(mol.zm, mol.atoms)) return fault;
  mol.coordsOutdated = false;
  mol.hasCoords = mol.distancesOutdated = true;
  return std::nullopt;
}

}  // namespace

bool IsWithinRange(Vec3 point) { return dot(point, point) <= Square(kMaxCoordinate); }

std::optional<PlacementFault> Spesr(const ZMatrix& zm, std::span<Atom> atoms) {
  // A line may refer to an atom that is placed later; it must not find it where the last placement left it.
  for (const ZmLine& line : zm.lines) atoms[line.atom].r = {};

  for (int k = 0; k < Count(zm.lines); ++k) {
    Placed placed = PlaceLine(zm, k, atoms);
    if (!IsWithinRange(placed.r)) placed = Failed(OutOfRange);
    if (placed.fault) {
      placed.fault->line = k;
      return placed.fault;
    }
    atoms[zm.lines[k].atom].r = placed.r;
  }
  return std::nullopt;
}

bool TryMolSpesr(Molecule& mol) { return !Refresh(mol); }

bool TryMolSpesrAll(Molecule& mol) {
  bool placed = true;
  ForEachStatic(mol, [&](Molecule& record) { placed = TryMolSpesr(record) && placed; });
  return placed;
}

void MolSpesr(Report& report, Molecule& mol) {
  const std::optional<PlacementFault> fault = Refresh(mol);
  if (!fault) return;

  const ZmLine& line = mol.zm.lines[fault->line];
  const bool early = fault->line < 3;  // such a line builds on the first two atoms, whatever it names
  const int X = line.atom + 1, D = line.slots[2].atom + 1;
  const int A = (early ? mol.zm.lines[1].atom : line.slots[0].atom) + 1;
  const int B = (early ? mol.zm.lines[0].atom : line.slots[1].atom) + 1;
  switch (fault->kind) {
    case ZeroBond:
      FatalError("Error! Atoms %d and %d coincide.\n", B, X);
    case ReferencesCoincide:
      FatalError("CXYZ> Could't calc xyz for %d atom: atoms %d,%d to close to each other!", X, B, A);
    case NoTriangle:
      FatalError("CXYZ> The distances of atom %d from atoms %d and %d form no triangle.", X, B, A);
    case OutOfRange:
      FatalError("CXYZ> The coordinates of atom %d are out of range.", X);
    case LinearReferences:
      if (line.agn == 0) {
        FatalError("CXYZ> Linear fragment %d-%d-%d can't be used to define atom %d \n", D, B, A, X);
      }
      if (std::abs(line.agn) == 4) FatalError("Spesr> Linear fragment!");
      [[fallthrough]];
    case SpheresMiss:
      FailSpheres(report, mol, *fault);
  }
}

void MolSpesrAll(Report& report, Molecule& mol) {
  ForEachStatic(mol, [&](Molecule& record) { MolSpesr(report, record); });
}

}  // namespace gado
