#include "symmetry/element_search.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "base/constants.h"
#include "base/count.h"
#include "base/fatal_error.h"
#include "base/pause.h"
#include "numeric/svd.h"
#include "symmetry/permutation.h"

// Candidates are guessed from one, two or three atoms within loose tolerances, and then put to a strict test
// on all atoms. Every element passes through the centre of the atoms, which is made the origin.

namespace gado {
namespace {

using enum ElemType;

constexpr int kMaxAxisOrder = 20;

struct SymAtom {
  Vec3 r;
  double mass = 0;
  double radius2 = 0;  // squared distance from the centre
};

struct Search {
  std::vector<SymAtom> atoms;

  // In Angstrom
  double tolLength = 0;     // a shorter vector has no direction
  double tolMatch = 0;      // between lengths that a candidate needs equal
  double tolDeviation = 0;  // between an image and its partner

  std::optional<Vec3> atomsPlane;  // its normal
  Vec3 latestC2;                   // the latest guess at a twofold axis; many in a row may be the same
  std::vector<SymElement> found;
};

/// The geometry of a candidate.
struct Operation {
  ElemType type;
  int order;
  Vec3 axis = {};   // of a plane, the normal
  double dist = 0;  // of a plane from the centre
  double cosine = 1, sine = 0;
};

/// An infinite axis is tried with a turn of one radian, which no finite axis holds.
Operation Rotation(ElemType type, int order, Vec3 axis) {
  const double angle = order == 0 ? 1 : 2 * kPi / order;
  return {type, order, axis, 0, std::cos(angle), std::sin(angle)};
}

Vec3 Image(const Operation& op, Vec3 r) {
  if (op.type == Inversion) return -r;
  if (op.type == Plane || op.type == AtomsPlane) return r + 2 * (op.dist - dot(r, op.axis)) * op.axis;
  const Vec3 along = dot(r, op.axis) * op.axis, across = r - along;
  return (op.type == Sn ? -along : along) + op.cosine * across + op.sine * cross(across, op.axis);
}

/// Finds the partner of every atom. Like atoms are much farther apart than the tolerance, so there is at
/// most one, and a false candidate mostly fails at the first atom.
std::optional<SymElement> SymPairAtoms(const Search& search, const Operation& op) {
  SymElement element{op.type, {}, op.order};
  for (const SymAtom& atom : search.atoms) {
    const Vec3 image = Image(op, atom.r);
    const auto partner = std::ranges::find_if(search.atoms, [&](const SymAtom& other) {
      const Vec3 miss = image - other.r;
      return other.mass == atom.mass && dot(miss, miss) <= search.tolDeviation * search.tolDeviation;
    });
    if (partner == search.atoms.end()) return std::nullopt;
    element.perm.push_back(static_cast<int>(partner - search.atoms.begin()));
    element.maxDev = std::max(element.maxDev, length(image - partner->r));
  }
  return element;
}

/// A moved atom must be back after `order` steps and not before; with a rotation-reflection also after two
/// (it lies on the axis) or twice the order (the order is odd). The order 0 or 1 lets no atom move.
bool SymCheckCycles(const SymElement& element) {
  for (int a = 0; a < Count(element.perm); ++a) {
    if (element.perm[a] == a) continue;
    int steps = 1;
    for (int b = element.perm[a]; b != a && steps <= 2 * element.order; b = element.perm[b]) ++steps;
    const bool reflected = element.elemType == Sn && (steps == 2 || steps == 2 * element.order);
    if (steps != element.order && !reflected) return false;
  }
  return true;
}

/// An axis is the same one whichever way it turns.
bool SymIsDuplicate(const Search& search, const SymElement& element) {
  const Permutation inverse = InversePerm(element.perm);
  return std::ranges::any_of(search.found, [&](const SymElement& known) {
    return known.elemType == element.elemType && known.order == element.order &&
           (known.perm == element.perm || known.perm == inverse);
  });
}

/// Adds the candidate to the elements if it is one, and new.
bool SymCheckElement(Search& search, const Operation& op) {
  std::optional<SymElement> element = SymPairAtoms(search, op);
  if (!element || !SymCheckCycles(*element) || SymIsDuplicate(search, *element)) return false;
  search.found.push_back(std::move(*element));
  return true;
}

Search SymInit(std::span<const Atom> atoms, double SymTol) {
  Search search;
  search.tolLength = SymTol * 0.001;
  search.tolMatch = SymTol * 0.05;
  search.tolDeviation = SymTol * 0.00001;

  Vec3 sum;
  for (const Atom& atom : atoms) sum += atom.r;
  for (const Atom& atom : atoms) {
    const Vec3 r = atom.r - sum / Count(atoms);
    search.atoms.push_back({r, atom.mass, dot(r, r)});
  }
  return search;
}

/// Calls `visit` with every later atom and every earlier one.
template <class Visit>
void ForEachPair(const Search& search, Visit visit) {
  for (int i = 1; i < Count(search.atoms); ++i) {
    PausePoint();
    for (int j = 0; j < i; ++j) visit(search.atoms[i], search.atoms[j]);
  }
}

/// Whether an operation could exchange the two.
bool AreAlike(const Search& search, const SymAtom& a, const SymAtom& b) {
  return a.mass == b.mass && std::abs(a.radius2 - b.radius2) <= search.tolMatch;
}

Vec3 Midpoint(const SymAtom& a, const SymAtom& b) { return 0.5 * (a.r + b.r); }

/// The normal of the least-squares plane: the direction in which the atoms spread least.
Vec3 BestPlaneNormal(const Search& search) {
  Matrix positions(0, Count(search.atoms) - 1, 0, 2);
  for (int a = 0; a < Count(search.atoms); ++a) {
    for (int x = 0; x < 3; ++x) positions(a, x) = search.atoms[a].r[x];
  }
  const Svd svd = svdcmp(positions, "SymInitUltimatePlane");
  const int least = static_cast<int>(std::ranges::min_element(svd.w) - svd.w.begin());
  return {svd.v(0, least), svd.v(1, least), svd.v(2, least)};
}

void SymInitUltimatePlane(Search& search) {
  ForEachPair(search, [](const SymAtom& a, const SymAtom& b) {
    if (a.r == b.r) FatalError("Error in SymInitUltimatePlane");
  });
  const Vec3 normal = BestPlaneNormal(search);
  if (SymCheckElement(search, {AtomsPlane, 1, normal})) search.atomsPlane = normal;
}

/// Any other plane bisects a pair of like atoms.
void SymFindPlanes(Search& search) {
  SymInitUltimatePlane(search);
  ForEachPair(search, [&](const SymAtom& a, const SymAtom& b) {
    if (a.mass != b.mass) return;
    if (length(a.r - b.r) < search.tolLength) FatalError("Atoms coincide \n");
    const Vec3 normal = unit(a.r - b.r);
    SymCheckElement(search, {Plane, 2, normal, dot(normal, Midpoint(a, b))});
  });
}

void SymFindCinf(Search& search) {
  Vec3 along;
  for (const SymAtom& atom : search.atoms) along += dot(atom.r, along) < 0 ? -atom.r : atom.r;
  SymCheckElement(search, Rotation(Cinf, 0, length(along) > 0 ? unit(along) : Vec3{1, 0, 0}));
}

/// The twofold axis that exchanges a and b and passes through the point.
void SymTryC2(Search& search, const SymAtom& a, const SymAtom& b, Vec3 point) {
  if (std::abs(length(a.r - point) - length(b.r - point)) > search.tolMatch) return;
  Vec3 axis = Midpoint(a, b) - point;
  if (length(axis) <= search.tolMatch) {
    const Vec3 w = a.r - b.r;
    const bool alongX = std::abs(w.y) + std::abs(w.z) <= search.tolLength;
    axis = search.atomsPlane.value_or(alongX ? Vec3{-w.z, 0, w.x} : Vec3{0, w.z, -w.y});
  }
  if (axis != std::exchange(search.latestC2, axis)) SymCheckElement(search, Rotation(C2, 2, unit(axis)));
}

/// The midpoint of this pair is too near the centre to fix an axis well, so an atom or the midpoint of
/// another pair serves as the second point.
void TryC2OfCentralPair(Search& search, const SymAtom& a, const SymAtom& b) {
  const Vec3 middle = Midpoint(a, b);
  for (const SymAtom& atom : search.atoms) SymTryC2(search, a, b, atom.r);
  for (int c = 0; c < Count(search.atoms); ++c) {
    for (int d = c; d < Count(search.atoms); ++d) {
      const SymAtom &first = search.atoms[c], &second = search.atoms[d];
      if (!AreAlike(search, first, second)) continue;
      if (std::abs(length(first.r - middle) - length(second.r - middle)) > search.tolMatch) continue;
      SymTryC2(search, a, b, Midpoint(first, second));
    }
  }

  // In a nearly flat molecule, or with a wide tolerance, all these points are near the centre as well.
  const Vec3 join = unit(a.r - b.r), axis = middle - dot(middle, join) * join;
  if (length(axis) > search.tolDeviation) SymCheckElement(search, Rotation(C2, 2, unit(axis)));
}

void SymFindC2(Search& search) {
  ForEachPair(search, [&](const SymAtom& a, const SymAtom& b) {
    if (!AreAlike(search, a, b)) return;
    if (length(Midpoint(a, b)) > 5 * search.tolMatch) return SymTryC2(search, a, b, {});
    TryC2OfCentralPair(search, a, b);
  });
}

/// The axis of the regular polygon around the centre of which a, b and c are consecutive vertices.
void SymTryCn(Search& search, ElemType type, Vec3 a, Vec3 b, Vec3 c) {
  const auto [nearest, farthest] = std::minmax({length(a), length(b), length(c)});
  if (farthest - nearest > search.tolMatch) return;
  const double ab = length(a - b), bc = length(b - c), ac = length(a - c);
  if (std::abs(ab - bc) > search.tolMatch || std::min({ab, bc, ac}) <= search.tolLength) return;

  const double exteriorAngle = kPi - 2 * std::asin(std::min(ac / (ab + bc), 1.0));
  const double order = std::floor(2 * kPi / exteriorAngle + 0.5);
  if (!(order >= 3 && order <= kMaxAxisOrder)) return;

  const Vec3 axis = unit(cross(b - a, c - b));
  const double leading = axis.x != 0 ? axis.x : axis.y != 0 ? axis.y : axis.z;
  SymCheckElement(search, Rotation(type, static_cast<int>(order), leading < 0 ? -axis : axis));
}

void SymFindCn(Search& search) {
  for (int i = 0; i < Count(search.atoms); ++i) {
    PausePoint();
    for (int k = i + 1; k < Count(search.atoms); ++k) {
      const SymAtom &a = search.atoms[i], &b = search.atoms[k];
      if (!AreAlike(search, a, b)) continue;
      for (const SymAtom& c : search.atoms) {
        if (AreAlike(search, a, c) && AreAlike(search, b, c)) SymTryCn(search, Cn, a.r, b.r, c.r);
      }
    }
  }
}

/// Around a rotation-reflection axis the atoms zigzag. With the middle one brought to the side of its
/// neighbours, they are vertices of a polygon.
void SymTrySn(Search& search, Vec3 a, Vec3 b, Vec3 c) {
  const Vec3 outwards = a + 2 * b + c;
  if (length(outwards) <= search.tolLength) return;
  const Vec3 v = unit(outwards);
  SymTryCn(search, Sn, a, 2 * dot(v, b) * v - b, c);
}

void SymFindSn(Search& search) {
  for (int i = 0; i < Count(search.atoms); ++i) {
    PausePoint();
    for (int j = i + 1; j < Count(search.atoms); ++j) {
      const Vec3 a = search.atoms[i].r, b = search.atoms[j].r;
      if (std::abs(length(a) - length(b)) > search.tolMatch) continue;
      for (const SymAtom& c : search.atoms) SymTrySn(search, a, b, c.r);
    }
  }
}

}  // namespace

std::vector<SymElement> SymFindElements(std::span<const Atom> atoms, double SymTol) {
  Search search = SymInit(atoms, SymTol);
  search.found.push_back({Identity, IdentityPerm(Count(atoms))});
  SymCheckElement(search, {Inversion, 2});
  SymFindPlanes(search);
  SymFindCinf(search);
  SymFindC2(search);
  SymFindCn(search);
  SymFindSn(search);
  return std::move(search.found);
}

}  // namespace gado
