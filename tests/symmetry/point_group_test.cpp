/*
 * Checks the search for point groups, and the vibrational species derived from it, against a table
 * of groups. MoleculeOf turns a table entry into atoms by way of AddOrbit, the search runs on them
 * in several poses, and the name, order, classes and rotations found must be those of the entry.
 * Other tests use atoms in special positions, tolerances, and molecules that must end in a
 * message. Searches get a Capture's report, whose text is part of what is tested.
 */
#include <gmock/gmock.h>

#include <set>

#include "base/constants.h"
#include "base/count.h"
#include "support/capture.h"
#include "support/symmetric_molecules.h"
#include "symmetry/irreps.h"
#include "symmetry/point_group_search.h"
#include "symmetry/representation.h"

namespace gado {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

Vec3 Invert(Vec3 r) { return -r; }
Vec3 MirrorXy(Vec3 r) { return {r.x, r.y, -r.z}; }
Vec3 MirrorXz(Vec3 r) { return {r.x, -r.y, r.z}; }
Vec3 MirrorDiagonal(Vec3 r) { return {r.y, r.x, r.z}; }
Move TurnAndMirror(int n) {
  return [turn = Turn(n)](Vec3 r) { return MirrorXy(turn(r)); };
}

/// What the textbooks say of a group.
struct Group {
  std::string name;
  std::vector<Move> generators;
  // The order counts all elements; the rotations are the proper ones alone, identity included, and
  // must equal the symmetry number.
  int order, classes, rotations;
  Vec3 extent = {1, 1, 1};  // 0 along an axis presses the molecule flat
};

std::vector<Group> AxialGroups(int n) {
  const std::string c = "C" + std::to_string(n), d = "D" + std::to_string(n);
  const Move turn = Turn(n), flip = Turn(2, {1, 0, 0});
  // D4 has 4/2 + 3 = 5 classes and D3 has (3 + 3)/2 = 3.
  const int dihedralClasses = n % 2 == 0 ? n / 2 + 3 : (n + 3) / 2;
  // An extent of {1, 1, 0} stands in for the generator MirrorXy: atoms in the xy plane are their
  // own mirror images, so the order doubles from n to 2n without any new atom.
  return {
      {c, {turn}, n, n, n},
      {d, {turn, flip}, 2 * n, dihedralClasses, 2 * n},
      {c + "v", {turn, MirrorXz}, 2 * n, dihedralClasses, n},
      {c + "h", {turn, MirrorXy}, 2 * n, 2 * n, n},
      {c + "h", {turn}, 2 * n, 2 * n, n, {1, 1, 0}},
      {d + "h", {turn, flip, MirrorXy}, 4 * n, 2 * dihedralClasses, 2 * n},
      {d + "h", {turn, flip}, 4 * n, 2 * dihedralClasses, 2 * n, {1, 1, 0}},
      {d + "d", {TurnAndMirror(2 * n), flip}, 4 * n, n + 3, 2 * n},
  };
}

std::vector<Group> AllGroups() {
  const Move c3 = Turn(3, {1, 1, 1});
  const std::vector<Move> ico = IcosahedralTurns();
  // Here too the extent can add symmetry. A half turn on points of the xz plane gives C2v with 4
  // elements, and points on the z axis give a linear molecule.
  std::vector<Group> groups = {
      {"C1", {}, 1, 1, 1},
      {"Cs", {MirrorXy}, 2, 2, 1},
      {"Cs", {}, 2, 2, 1, {1, 1, 0}},
      {"Ci", {Invert}, 2, 2, 1},
      {"C2v", {Turn(2)}, 4, 4, 2, {1, 0, 1}},
      {"S4", {TurnAndMirror(4)}, 4, 4, 2},
      {"S6", {TurnAndMirror(6)}, 6, 6, 3},
      {"S8", {TurnAndMirror(8)}, 8, 8, 4},
      {"T", {c3, Turn(2)}, 12, 4, 12},
      {"Th", {c3, Turn(2), Invert}, 24, 8, 12},
      {"Td", {c3, Turn(2), MirrorDiagonal}, 24, 5, 12},
      {"O", {c3, Turn(4)}, 24, 5, 24},
      {"Oh", {c3, Turn(4), Invert}, 48, 10, 24},
      {"I", ico, 60, 5, 60},
      {"Ih", {ico[0], ico[1], Invert}, 120, 10, 60},
      // One element stands for each kind of which there are infinitely many.
      {"Cinfv", {}, 3, 3, 1, {0, 0, 1}},
      {"Dinfh", {Invert}, 6, 6, 2, {0, 0, 1}},
      {"Kh", {}, 4, 4, 0, {0, 0, 0}},
  };
  for (int n = 2; n <= 8; ++n) std::ranges::copy(AxialGroups(n), std::back_inserter(groups));
  return groups;
}

/// Several elements in general positions leave no symmetry but that of the generators.
Molecule MoleculeOf(const Group& group) {
  const Vec3 seeds[] = {{2.9, 0.6, 1.3}, {1.1, 4.2, -1.9}, {-3.7, 0.4, 2.6}, {0.8, -1.3, 3.5}};
  Molecule mol;
  // Three atoms share a plane, so C1 needs a fourth to be free of mirrors, while one orbit of Ih
  // already has 120 atoms. Kh gets a single orbit because its extent puts every seed at the
  // origin, where a second atom would coincide with the first.
  for (int k = 0; k < (group.name == "Kh" || group.order > 48 ? 1 : group.order > 4 ? 2 : 4); ++k) {
    const Vec3 point = {seeds[k].x * group.extent.x, seeds[k].y * group.extent.y,
                        seeds[k].z * group.extent.z};
    // Each orbit has its own mass, so no operation can exchange two orbits.
    AddOrbit(mol, group.generators, 10 + k, point);
  }
  return mol;
}

// The molecule is passed by value, so a result stored by one search cannot reach the next call
// with another tolerance.
std::string GroupName(Molecule mol, double SymTol = 2) {
  Capture capture;
  Settings settings;
  settings.SymTol = SymTol;
  return GroupOf(SymFindPointGroup(capture.report, settings, mol)).groupName;
}

TEST(PointGroup, EveryEntryIsFoundInAnyOrientation) {
  std::set<int> entries;
  int seed = 0;
  for (const Group& group : AllGroups()) {
    Molecule mol = MoleculeOf(group);
    // The first pose is the standard one; each later pose tumbles the one before with a seed not
    // used yet.
    for (int pose = 0; pose < 3; ++pose, Tumble(mol, ++seed)) {
      SCOPED_TRACE(group.name);
      Capture capture;
      const MolSymmetry& symmetry = SymFindPointGroup(capture.report, {}, mol);
      std::set<int> classes;
      for (const SymElement& element : AllElements(symmetry)) classes.insert(element.classNo);
      EXPECT_EQ(GroupOf(symmetry).groupName, group.name);
      EXPECT_EQ(GroupOf(symmetry).symNumber, group.rotations);
      EXPECT_EQ(Count(AllElements(symmetry)), group.order);
      EXPECT_EQ(Count(classes), group.classes);
      EXPECT_EQ(capture.Text(), "");
      entries.insert(symmetry.pointGroup);
    }
  }
  // The set holds table indices, so groups listed twice count once. An entry added to
  // PointGroups() without a molecule in AllGroups() fails here.
  EXPECT_EQ(entries.size(), PointGroups().size());
}

// The generators here span less than the group to be found. The 12 rotations of T take (1, 1, 1)
// to just four places, the corners of a tetrahedron, which has the mirrors of Td as well.
TEST(PointGroup, AtomsInSpecialPositions) {
  const auto cage = [](const std::vector<Move>& generators, Vec3 point) {
    Molecule mol;
    AddOrbit(mol, generators, 12, point);
    Tumble(mol, 7);
    return mol;
  };
  const Move c3 = Turn(3, {1, 1, 1});
  EXPECT_EQ(GroupName(Fullerene()), "Ih");
  EXPECT_EQ(GroupName(cage(IcosahedralTurns(), {1, 1, 1})), "Ih");
  EXPECT_EQ(GroupName(cage({c3, Turn(2)}, {1, 1, 1})), "Td");
  EXPECT_EQ(GroupName(cage({c3, Turn(4)}, {0, 0, 1.5})), "Oh");
  EXPECT_EQ(GroupName(cage({Turn(6)}, {1.4, 0, 0})), "D6h");
  EXPECT_EQ(GroupName(cage({Turn(4)}, {1.4, 0, 0})), "D4h");
  // A pucker of 0.03 must still be told from the flat square above.
  EXPECT_EQ(GroupName(cage({TurnAndMirror(4)}, {1, 0, 0.03})), "D2d");
  EXPECT_EQ(GroupName(cage({Invert}, {0.55, 0, 0})), "Dinfh");
}

/// Hydrogen peroxide with its hydrogen atoms so far out of the trans plane.
Molecule Peroxide(double height) {
  Molecule mol;
  AddOrbit(mol, {Turn(2)}, 16, {0.73, 0, 0});
  AddOrbit(mol, {Turn(2)}, 1, {0.9, 0.9, height});
  Tumble(mol, 3);
  return mol;
}

TEST(PointGroup, ToleranceAndMassesDecide) {
  EXPECT_EQ(GroupName(Peroxide(0.02)), "C2");
  EXPECT_EQ(GroupName(Peroxide(1e-4), 200), "C2h");

  Molecule rounded = Peroxide(0.5);
  // Atom 3 is the second hydrogen. Moved by 3e-4 it no longer matches its twin, unless the
  // tolerance is wide.
  rounded.atoms[3].r.x += 3e-4;
  EXPECT_EQ(GroupName(rounded), "C1");
  EXPECT_EQ(GroupName(rounded, 200), "C2");

  Molecule labelled = Peroxide(0.5);
  labelled.atoms.push_back({{'X'}, kDummyAtom, 0, {1, 2, 3}});
  EXPECT_EQ(GroupName(labelled), "C2");
  // The twin oxygen keeps its mass, so even this difference must destroy the axis.
  labelled.atoms[0].mass += 1e-9;
  EXPECT_EQ(GroupName(labelled), "C1");
}

TEST(PointGroup, PowersGetTheirNames) {
  Capture capture;
  Molecule mol = MoleculeOf({"C8", {Turn(8)}, 8, 8, 8});
  std::multiset<std::string> names;
  for (const SymElement& element : AllElements(SymFindPointGroup(capture.report, {}, mol))) {
    names.insert(SymElementName(element));
  }
  // The second power of C8 is named as C4, the fourth as C2, the sixth as the inverse of C4 and
  // the seventh as the inverse of C8. The multiset hands the names over sorted, so this list has
  // to be in string order.
  EXPECT_THAT(names,
              ElementsAre("(C2)", "(C4)", "(C4)^(-1)", "(C8)", "(C8)^(-1)", "(C8)^(3)", "(C8)^(5)", "(E)"));
}

TEST(PointGroup, WhatCannotBeClassified) {
  Capture capture;
  const auto failure = [&](Molecule mol) { return FatalMessage([&] { SymGvib(capture.report, {}, mol); }); };
  Molecule mol = Peroxide(0.5);
  mol.atoms[1].r = mol.atoms[0].r;
  EXPECT_EQ(failure(mol), "Error in SymInitUltimatePlane");
  mol.atoms[1].r.x += 1e-3;
  EXPECT_EQ(failure(mol), "Atoms coincide \n");
  mol.atoms.clear();
  EXPECT_EQ(failure(mol), "Symmetry determination error. ret=3 \n");
  // The flat peroxide is C2h: the search succeeds, and it is the reduction into species that
  // fails.
  EXPECT_EQ(failure(Peroxide(0)), "Sym> Failed to find the class 1 in table.");

  mol = MoleculeOf({"C9", {Turn(9)}, 9, 9, 9});
  // Index 0 is also what C1 has, so the message in the report is what tells the two apart.
  EXPECT_EQ(SymFindPointGroup(capture.report, {}, mol).pointGroup, 0);
  EXPECT_THAT(capture.Text(), HasSubstr("do not correspond to any point group"));
  EXPECT_EQ(failure(mol), "Icorrect class number of 1 element.");
}

// Atoms in general positions span the regular representation three times per orbit, which holds every
// species as often as its dimension; the translations and rotations are taken off.
TEST(Representation, VibrationsOfEveryGroupWithACharacterTable) {
  std::vector<std::string> lines;
  for (const Group& group : AllGroups()) {
    Capture capture;
    Molecule mol = MoleculeOf(group);
    if (GroupOf(SymFindPointGroup(capture.report, {}, mol)).irreps.empty()) continue;
    std::string line = group.name;
    int freedoms = 0;
    for (const VibSpecies& species : SymGvib(capture.report, {}, mol)) {
      line += " " + std::to_string(species.count) + SymIrrepName(species.code);
      freedoms += species.count * IrrepDegeneracy(species.code);
    }
    // C3v has two orbits of 6 atoms, so 36 - 6 = 30 freedoms, and 5 + 5 + 2*10 gives the same. Six
    // is right throughout because no linear group gets past the check for irreps.
    EXPECT_EQ(freedoms, 3 * mol.nReal - 6) << line;
    lines.push_back(line);
  }
  EXPECT_THAT(lines,
              testing::UnorderedElementsAre("C1 6A", "Cs 9A' 9A\"", "Cs 5A' 1A\"", "Ci 9Ag 9Au", "C2 10A 8B",
                                            "C3 10A 10E", "C4 10A 12B 10E", "D2 12A 10B1 10B2 10B3",
                                            "D3 6A1 4A2 10E", "C3v 5A1 5A2 10E", "Td 6A1 6A2 12E 17F1 17F2"));
}

TEST(Representation, Labels) {
  // A code adds up parts for letter, number and suffix: F2 is 0x220 and B2u is 0x828, with 0x20
  // for the 2 in both. Letters for components drop out, so F2x equals F2. Whatever is not a label
  // gives 0.
  const std::pair<const char*, int> cases[] = {
      {"A1g", 0x1044}, {"E'", 0x402}, {"Eg", 0x404}, {"B2u", 0x828}, {"F2", 0x220}, {"Eab", 0x400},
      {"F2x", 0x220},  {"A1g'", 0},   {"Eg1", 0},    {"T1", 0},      {"", 0},
  };
  for (const auto& [label, code] : cases) EXPECT_EQ(SymIrrepCode(label), code) << label;
}

}  // namespace
}  // namespace gado
