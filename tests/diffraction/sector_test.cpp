/*
 * Feeds short tables of radius and sector value through SecRead and SectorReg and checks the
 * curves, the extrapolation and the fatal messages. Read puts the lines into a field and parses
 * them into the shared sector, so a second Read in a test replaces the first result.
 * Regularization data go separately into Reg and do not make the sector ready.
 */
#include "diffraction/sector.h"

#include <gmock/gmock.h>

#include "support/capture.h"

namespace gado {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::HasSubstr;

auto Are(std::vector<double> values) { return testing::Pointwise(DoubleNear(1e-12), values); }

struct Sector : testing::Test {
  void Read(SectorKind kind, const std::string& lines) {
    SecRead(out.report, settings, sector, kind, out.dir.Field(lines));
  }

  Capture out;
  Settings settings;
  SectorFunction sector;
};

TEST_F(Sector, ACubicTotalProfileIsFlatWhenDividedByTheCube) {
  Read(SectorKind::Total, "10 0.1\n20 0.8\n30 2.7\n");
  EXPECT_THAT(sector.SecTotal.y, Are({1 / 27.0, 8 / 27.0, 1}));
  EXPECT_THAT(sector.SecR3Div.y, Are({1, 1, 1}));
  EXPECT_THAT(sector.SecError, ElementsAre(1, 1, 1));
}

TEST_F(Sector, AnR3DivProfileKeepsItsValuesAndGoesOnBeyondItsEnds) {
  Read(SectorKind::R3Div, "10 2\n20 3\n30 4\n");
  // The total is the value times the cube of r, divided by its last point: 2 x 1, 3 x 8 and 4 x 27
  // give 2, 24 and 108.
  EXPECT_THAT(sector.SecTotal.y, Are({2 / 108.0, 24 / 108.0, 1}));
  EXPECT_NEAR(SecValue(sector, 45, SectorKind::R3Div), 5.5, 1e-12);
  EXPECT_NEAR(SecDerivative(sector, 13, SectorKind::R3Div), 0.1, 1e-12);

  settings.StdSectorR0 = 20;
  Read(SectorKind::R3Div, "10 2\n20 3\n30 4\n");
  // With a standard radius the cube is that of r / 20 and the last point no longer becomes 1: 4 x
  // 1.5^3 = 13.5.
  EXPECT_THAT(sector.SecTotal.y, Are({0.25, 3, 13.5}));
}

TEST_F(Sector, WrongPointsAreFatal) {
  // A remark is not skipped here but counts as a point of zeros. The radius 1e-200 is finite and
  // positive, yet its cube underflows to zero.
  const std::pair<const char*, const char*> cases[] = {
      {"", "Incorrect number of points"},
      {"10 1\n", "Incorrect number of points"},
      {"# remark\n", "1 point incorrect: r=0.000000 sector=0.000000 \n"},
      {"10 1\n20\n", "2 point incorrect: r=20.000000 sector=0.000000 \n"},
      {"10 1\n20 inf\n", "2 point incorrect"},
      {"20 1\n10 1\n", "do not ascend at point 2"},
      {"1e-200 1\n1 1\n", "out of range"}};
  for (const auto& [lines, message] : cases) {
    const std::string field = lines;
    EXPECT_THAT(FatalMessage([&] { Read(SectorKind::Total, field); }), HasSubstr(message)) << field;
  }
}

TEST_F(Sector, RegularizationDataAreCheckedOnlyWhenUsed) {
  SectorReg(out.report, sector, out.dir.Field("10 1\n20 2\n"));
  EXPECT_DOUBLE_EQ(SecRegValue(sector, 15), 1.5);
  EXPECT_FALSE(SecReady(sector));

  SectorReg(out.report, sector, out.dir.Field("10 1\n20 2\n\n"));
  // The blank line becomes a point at radius 0, which breaks the ascending order; SectorReg
  // accepts it and SecRegValue refuses it.
  EXPECT_THAT(sector.Reg.x, ElementsAre(10, 20, 0));
  EXPECT_THAT(FatalMessage([&] { SecRegValue(sector, 15); }), HasSubstr("ascending radii"));
}

}  // namespace
}  // namespace gado
