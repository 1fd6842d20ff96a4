/*
 * Checks the list of stretches, bends, torsions and out-of-plane angles that GeomPrn derives from
 * atom positions alone. Counts are compared for small molecules and rings, and values for ethane,
 * where symmetry fixes them.
 */
#include "molecule/geometry_list.h"

#include <gmock/gmock.h>

#include <cmath>

#include "base/constants.h"
#include "base/format.h"
#include "support/capture.h"
#include "support/molecules.h"

namespace gado {
namespace {

using testing::ElementsAre;

std::vector<GeomItem> ListOf(Molecule mol) {
  Capture out;
  return GeomPrn(out.report, mol);
}

/// A flat regular ring of carbon atoms.
std::string Ring(int size, double side) {
  std::string zmatrix;
  // This is the radius of the circle through the corners; for a hexagon sin(30) = 0.5 makes it
  // equal to the side.
  const double radius = side / (2 * std::sin(kPi / size));
  for (int i = 0; i < size; ++i) {
    zmatrix += Format("C %.15f %.15f 0.0\n", radius * std::cos(2 * kPi * i / size),
                      radius * std::sin(2 * kPi * i / size));
  }
  return zmatrix;
}

// The columns are stretches, bends, torsions and out-of-plane angles. Ethane has 7 bonds, 6 bends
// at each carbon and 3 * 3 torsions. A three-ring has no torsion, as its ends would be the same
// atom. Formaldehyde still counts as flat at 177 degrees, pyramidal ammonia does not.
TEST(GeometryList, CountsAreThoseOfTheBondGraph) {
  const std::string formaldehyde = "C\nO 1 1.2\nH 1 1.1 2 122.0\nH 1 1.1 2 122.0 3 ";
  const std::pair<std::string, std::array<int, 4>> cases[] = {
      {"H\nH 1 0.85", {1, 0, 0, 0}},
      {"H\nH 1 0.86", {0, 0, 0, 0}},
      {kEthaneZMatrix, {7, 12, 9, 0}},
      {formaldehyde + "180.0", {3, 3, 0, 3}},
      {formaldehyde + "177.0", {3, 3, 0, 3}},
      {"N\nH 1 1.01\nH 1 1.01 2 107.0\nH 1 1.01 2 107.0 3 107.0 1", {3, 3, 0, 0}},
      {Ring(3, 1.51), {3, 3, 0, 0}},
      {Ring(4, 1.55), {4, 4, 4, 0}},
      {Ring(6, 1.39), {6, 6, 6, 0}},
  };
  for (const auto& [zmatrix, expected] : cases) {
    std::array<int, 4> counts = {};
    for (const GeomItem& item : ListOf(ZMatrixMolecule(zmatrix))) ++counts[static_cast<int>(item.type) - 1];
    EXPECT_EQ(counts, expected) << zmatrix;
  }
}

TEST(GeometryList, EthaneHasTheAnglesOfItsSymmetry) {
  const std::vector<GeomItem> items = ListOf(ZMatrixMolecule(kEthaneZMatrix));
  // Threefold symmetry ties the two angles: sin(hch / 2) = sin(cch) * sqrt(3) / 2, so 111.2
  // degrees gives about 107.7.
  const double cch = 111.2 * kRadiansPerDegree, hch = 2 * std::asin(std::sin(cch) * std::sqrt(0.75));
  for (const GeomItem& item : items) {
    if (item.type == CoordType::Bend) {
      EXPECT_NEAR(item.value, item.atoms[0] < 2 ? cch : hch, 1e-14);
    } else if (item.type == CoordType::Torsion) {
      // Staggered torsions are 60, 180 or -60 degrees, and three times each has cosine -1.
      EXPECT_NEAR(std::cos(3 * item.value), -1, 1e-14);
    }
  }
  // The list is ordered by type: stretches 0 to 6, bends 7 to 18, torsions from 19.
  EXPECT_THAT(items[7].atoms, ElementsAre(1, 0, 2, -1));
  EXPECT_THAT(items[19].atoms, ElementsAre(5, 1, 0, 2));
  EXPECT_EQ(items[19].value, kPi);
}

TEST(GeometryList, AHeapOfAtomsIsRefused) {
  Capture out;
  Molecule mol = XyzMolecule("C");
  // Forty atoms on one point give 780 pairs at distance 0.
  mol.atoms.resize(40, mol.atoms.front());
  EXPECT_TRUE(GeomPrn(out.report, mol).empty());
  EXPECT_THAT(out.Text(), testing::HasSubstr("Too many bonds"));
}

}  // namespace
}  // namespace gado
