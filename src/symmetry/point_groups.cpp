/*
 * Holds a constant table of point groups, with character tables for some of them, and answers
 * questions about the shape of molecule that a group implies. Small constexpr builders make the
 * entries, so the table needs no setup and is handed out as a read-only span. A molecule refers to
 * its group by the index in that span, so the order of the entries carries meaning. The two
 * functions at the end read a group's element kinds and its symmetry number to tell linear,
 * spherical, symmetric and asymmetric tops apart.
 */
#include "symmetry/point_groups.h"

#include <algorithm>

#include "base/count.h"
#include "symmetry/irreps.h"

namespace gado {
namespace {

using enum ElemType;

// The characters stand in the order of the group's classes. A row of fewer than five is filled up
// with zeros, for which the group has no class.
constexpr Irrep Row(std::string_view label, std::array<int, 5> characters) {
  return {SymIrrepCode(label), characters};
}

constexpr SymClass kC1Classes[] = {{Identity, 1}};
constexpr Irrep kC1Irreps[] = {Row("A", {1})};

constexpr SymClass kCsClasses[] = {{Identity, 1}, {Plane, 1}};
// Columns are matched by element type, so the plane that holds the atoms needs a head of its own,
// although the characters are those of an ordinary plane.
constexpr SymClass kPlanarCsClasses[] = {{Identity, 1}, {AtomsPlane, 1}};
constexpr Irrep kCsIrreps[] = {Row("A'", {1, 1}), Row("A\"", {1, -1})};

constexpr SymClass kCiClasses[] = {{Identity, 1}, {Inversion, 1}};
constexpr Irrep kCiIrreps[] = {Row("Ag", {1, 1}), Row("Au", {1, -1})};

constexpr SymClass kC2Classes[] = {{Identity, 1}, {C2, 1}};
constexpr Irrep kC2Irreps[] = {Row("A", {1, 1}), Row("B", {1, -1})};

// C3 and its square are classes of one element each, because no operation of this group carries
// one into the other.
constexpr SymClass kC3Classes[] = {{Identity, 1}, {Cn, 1}, {Cn, 1}};
// The first row of E is the sum of the two complex rows, the second a real row for their
// difference. They are orthogonal: 2*0 - 1*1 + 1*1 = 0. A representation with equal characters for
// both rotations has no overlap with the second.
constexpr Irrep kC3Irreps[] = {Row("A", {1, 1, 1}), Row("E", {2, -1, -1}), Row("E", {0, 1, -1})};

// The columns follow the powers of the axis, so C2, the square of C4, stands between the two
// fourfold rotations.
constexpr SymClass kC4Classes[] = {{Identity, 1}, {Cn, 1}, {C2, 1}, {Cn, 1}};
constexpr Irrep kC4Irreps[] = {
    Row("A", {1, 1, 1, 1}),
    Row("B", {1, -1, 1, -1}),
    Row("E", {2, 0, -2, 0}),
    Row("E", {0, -1, 0, 1}),
};

constexpr SymClass kD2Classes[] = {{Identity, 1}, {C2, 1}, {C2, 1}, {C2, 1}};
constexpr Irrep kD2Irreps[] = {
    Row("A", {1, 1, 1, 1}),
    Row("B1", {1, 1, -1, -1}),
    Row("B2", {1, -1, 1, -1}),
    Row("B3", {1, -1, -1, 1}),
};

constexpr SymClass kD3Classes[] = {{Identity, 1}, {Cn, 2}, {C2, 3}};
constexpr SymClass kC3vClasses[] = {{Identity, 1}, {Cn, 2}, {Plane, 3}};
// Serves both D3 and C3v: the third class has three members in each, twofold axes or planes, with
// the same characters.
constexpr Irrep kTrigonalIrreps[] = {Row("A1", {1, 1, 1}), Row("A2", {1, 1, -1}), Row("E", {2, -1, 0})};

// Sizes count operations, not axes: four threefold axes with two rotations each make 8. All the
// sizes add up to 1 + 8 + 3 + 6 + 6 = 24, the order of the group.
constexpr SymClass kTdClasses[] = {{Identity, 1}, {Cn, 8}, {C2, 3}, {Sn, 6}, {Plane, 6}};
constexpr Irrep kTdIrreps[] = {
    Row("A1", {1, 1, 1, 1, 1}),   Row("A2", {1, 1, 1, -1, -1}), Row("E", {2, -1, 2, 0, 0}),
    Row("F1", {3, 0, -1, 1, -1}), Row("F2", {3, 0, -1, -1, 1}),
};

// RotorOf takes an order of 3 or more for a main axis, so these orders and those of the planes
// have to stay below it.
constexpr ElemKind kE = {Identity, 1, 1}, kI = {Inversion, 2, 1};
constexpr ElemKind kPwm = {AtomsPlane, 1, 1}, kCinf = {Cinf, 0, 1};
constexpr ElemKind P(int count) { return {Plane, 2, count}; }
constexpr ElemKind C(int order, int count = 1) { return {order == 2 ? C2 : Cn, order, count}; }
constexpr ElemKind S(int order, int count = 1) { return {Sn, order, count}; }

// An axis is listed again for the lower orders it contains: the C(2, 5) of D4 is four axes across
// the main one and the C2 along it. An entry for planar molecules trades one plane for kPwm, as
// D3h does with P(3) and kPwm against P(4). The planar D6h and D8h fill all nine places.
constexpr PointGroup kPointGroups[] = {
    {"C1", 1, {kE}, kC1Classes, kC1Irreps},
    {"Cs", 1, {P(1), kE}, kCsClasses, kCsIrreps},
    {"Cs", 1, {kPwm, kE}, kPlanarCsClasses, kCsIrreps},
    {"Ci", 1, {kI, kE}, kCiClasses, kCiIrreps},
    {"C2", 2, {C(2), kE}, kC2Classes, kC2Irreps},
    {"C3", 3, {C(3), kE}, kC3Classes, kC3Irreps, true},
    {"C4", 4, {C(4), C(2), kE}, kC4Classes, kC4Irreps, true},
    {"C5", 5, {C(5), kE}},
    {"C6", 6, {C(6), C(3), C(2), kE}},
    {"C7", 7, {C(7), kE}},
    {"C8", 8, {C(8), C(4), C(2), kE}},
    {"D2", 4, {C(2, 3), kE}, kD2Classes, kD2Irreps},
    {"D3", 6, {C(3), C(2, 3), kE}, kD3Classes, kTrigonalIrreps},
    {"D4", 8, {C(4), C(2, 5), kE}},
    {"D5", 10, {C(5), C(2, 5), kE}},
    {"D6", 12, {C(6), C(3), C(2, 7), kE}},
    {"D7", 14, {C(7), C(2, 7), kE}},
    {"D8", 16, {C(8), C(4), C(2, 9), kE}},
    {"C2v", 2, {C(2), P(1), kPwm, kE}},
    {"C2v", 2, {C(2), P(2), kE}},
    {"C3v", 3, {C(3), P(3), kE}, kC3vClasses, kTrigonalIrreps},
    {"C4v", 4, {C(4), C(2), P(4), kE}},
    {"C5v", 5, {C(5), P(5), kE}},
    {"C6v", 6, {C(6), C(3), C(2), P(6), kE}},
    {"C7v", 7, {C(7), P(7), kE}},
    {"C8v", 8, {C(8), C(4), C(2), P(8), kE}},
    {"C2h", 2, {kI, C(2), kPwm, kE}},
    {"C3h", 3, {C(3), S(3), kPwm, kE}},
    {"C4h", 4, {kI, C(4), C(2), S(4), kPwm, kE}},
    {"C5h", 5, {C(5), S(5), kPwm, kE}},
    {"C6h", 6, {kI, C(6), C(3), C(2), S(6), S(3), kPwm, kE}},
    {"C7h", 7, {C(7), S(7), kPwm, kE}},
    {"C8h", 8, {kI, C(8), C(4), C(2), S(8), S(4), kPwm, kE}},
    {"C2h", 2, {kI, C(2), P(1), kE}},
    {"C3h", 3, {C(3), S(3), P(1), kE}},
    {"C4h", 4, {kI, C(4), C(2), S(4), P(1), kE}},
    {"C5h", 5, {C(5), S(5), P(1), kE}},
    {"C6h", 6, {kI, C(6), C(3), C(2), S(6), S(3), P(1), kE}},
    {"C7h", 7, {C(7), S(7), P(1), kE}},
    {"C8h", 8, {kI, C(8), C(4), C(2), S(8), S(4), P(1), kE}},
    {"D2h", 4, {kI, C(2, 3), P(2), kPwm, kE}},
    {"D3h", 6, {C(3), C(2, 3), S(3), P(3), kPwm, kE}},
    {"D4h", 8, {kI, C(4), C(2, 5), S(4), P(4), kPwm, kE}},
    {"D5h", 10, {C(5), C(2, 5), S(5), P(5), kPwm, kE}},
    {"D6h", 12, {kI, C(6), C(3), C(2, 7), S(6), S(3), P(6), kPwm, kE}},
    {"D7h", 14, {C(7), C(2, 7), S(7), P(7), kPwm, kE}},
    {"D8h", 16, {kI, C(8), C(4), C(2, 9), S(8), S(4), P(8), kPwm, kE}},
    {"D2h", 4, {kI, C(2, 3), P(3), kE}},
    {"D3h", 6, {C(3), C(2, 3), S(3), P(4), kE}},
    {"D4h", 8, {kI, C(4), C(2, 5), S(4), P(5), kE}},
    {"D5h", 10, {C(5), C(2, 5), S(5), P(6), kE}},
    {"D6h", 12, {kI, C(6), C(3), C(2, 7), S(6), S(3), P(7), kE}},
    {"D7h", 14, {C(7), C(2, 7), S(7), P(8), kE}},
    {"D8h", 16, {kI, C(8), C(4), C(2, 9), S(8), S(4), P(9), kE}},
    {"D2d", 4, {C(2, 3), S(4), P(2), kE}},
    {"D3d", 6, {kI, C(3), C(2, 3), S(6), P(3), kE}},
    {"D4d", 8, {C(4), C(2, 5), S(8), P(4), kE}},
    {"D5d", 10, {kI, C(5), C(2, 5), S(10), P(5), kE}},
    {"D6d", 12, {C(6), C(3), C(2, 7), S(12), S(4), P(6), kE}},
    {"D7d", 14, {kI, C(7), C(2, 7), S(14), P(7), kE}},
    {"D8d", 16, {C(8), C(4), C(2, 9), S(16), P(8), kE}},
    {"S4", 2, {C(2), S(4), kE}},
    {"S6", 3, {kI, C(3), S(6), kE}},
    {"S8", 4, {C(4), C(2), S(8), kE}},
    {"T", 12, {C(3, 4), C(2, 3), kE}},
    {"Th", 12, {kI, C(3, 4), C(2, 3), S(6, 4), P(3), kE}},
    {"Td", 12, {C(3, 4), C(2, 3), S(4, 3), P(6), kE}, kTdClasses, kTdIrreps},
    {"O", 24, {C(4, 3), C(3, 4), C(2, 9), kE}},
    {"Oh", 24, {kI, C(4, 3), C(3, 4), C(2, 9), S(6, 4), S(4, 3), P(9), kE}},
    {"Cinfv", 1, {kCinf, kPwm, kE}},
    {"Dinfh", 2, {kI, kCinf, C(2), P(1), kPwm, kE}},
    {"I", 60, {C(5, 6), C(3, 10), C(2, 15), kE}},
    {"Ih", 60, {kI, C(5, 6), C(3, 10), C(2, 15), S(10, 6), S(6, 10), P(15), kE}},
    {"Kh", 0, {kI, kCinf, kPwm, kE}},
};
// Molecules keep an index into the table, so a line lost or added by accident has to stop the
// build.
static_assert(Count(kPointGroups) == 74);

}  // namespace

std::span<const PointGroup> PointGroups() { return kPointGroups; }

bool IsContinuous(const PointGroup& group) {
  // Places not in use hold the default type, Identity, and so can't pass for an infinite axis.
  return std::ranges::count(group.kinds, Cinf, &ElemKind::type) > 0;
}

Rotor RotorOf(const PointGroup& group) {
  // Only an atom has no symmetry number.
  if (IsContinuous(group)) return group.symNumber > 0 ? Rotor::Linear : Rotor::Spherical;
  // Continuous groups must have left by now: Cinf has the order 0, and the loop would skip it.
  Rotor rotor = Rotor::Asymmetric;
  for (const ElemKind& kind : group.kinds) {
    // D2h has nothing above order 2 and stays asymmetric, D2d becomes symmetric through its single
    // S4, and Td is spherical because of C(3, 4).
    if (kind.order < 3) continue;
    if (kind.count > 1) return Rotor::Spherical;
    rotor = Rotor::Symmetric;
  }
  return rotor;
}

}  // namespace gado
