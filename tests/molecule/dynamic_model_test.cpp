/*
 * Loads whole jobs from text and checks the records that a dynamic molecule gets along its
 * torsion: where the extra ones are placed, how geometry, amplitudes and G functions reach them,
 * and what populations the potential gives. The named records stand first in mol.ps and the extra
 * ones follow. GdynGetCoord returns a record's torsion in radians, and the expected bond,
 * amplitude or population is computed from that value.
 */
#include <gmock/gmock.h>

#include "base/format.h"
#include "molecule/measure.h"
#include "molecule/populations.h"
#include "molecule/potential.h"
#include "molecule/pseudoconformer_places.h"
#include "molecule/terms.h"
#include "support/capture.h"
#include "support/dynamic_job.h"
#include "support/loaded_job.h"
#include "support/program.h"

namespace gado {
namespace {

using testing::DoubleNear;
using testing::HasSubstr;
using testing::Pointwise;

const std::string kTwofoldBarrier = WithField("POTENTIAL=M,FUNC", "v", "Fourier1\nV0=3.0\nV2=8.0\n");

// The named records fill the first psconfs.size() places of ps, so what is left after them are the
// extra ones, here in degrees.
std::vector<double> ExtraPlaces(const Molecule& mol) {
  std::vector<double> degrees;
  for (const Molecule& extra : std::span(mol.ps).subspan(mol.psconfs.size())) {
    degrees.push_back(GdynGetCoord(extra) * kDegreesPerRadian);
  }
  return degrees;
}

// Extras are shared out among the intervals between neighbouring named torsions and evenly spaced
// inside each. For 90, 0, 30 with four extras, the interval 0 to 30 takes one (15) and 30 to 90
// takes three (45, 60, 75). For 0, 90, 180 with three, the odd one goes to the second interval.
TEST(DynamicModel, SpacesTheExtraPseudoconformersEvenly) {
  const std::pair<std::vector<double>, std::vector<double>> cases[] = {
      {{0, 180}, {45, 90, 135}},       {{180, 0}, {135, 90, 45}},
      {{90, 0, 30}, {15, 45, 60, 75}}, {{0, 60, 120, 180}, {20, 40, 80, 100, 140, 160}},
      {{0, 90, 180}, {45, 120, 150}},
  };
  for (const auto& [named, extra] : cases) {
    LoadedJob loaded(DynamicPeroxide(named, Format("pcnum=%zu", named.size() + extra.size())));
    EXPECT_THAT(ExtraPlaces(loaded.job.molecules[0]), Pointwise(DoubleNear(1e-10), extra));
  }
  // Brackets hold the named torsions in radians, sorted (30 degrees is 0.52), and each dot between
  // them is one extra record.
  EXPECT_THAT(LoadedJob(DynamicPeroxide({90, 0, 30}, "pcnum=7")).Text(),
              HasSubstr(" PS=> [0.00].[0.52]...[1.57] \n"));
}

TEST(DynamicModel, LosesNoPseudoconformerOfAnIntervalToRounding) {
  for (int steps = 1; steps <= 12; ++steps) {
    LoadedJob loaded(DynamicPeroxide({0, 30, 60, 90, 120, 150, 180}, Format("pcnum=%d", 6 * steps + 7)));
    const std::vector<double> places = ExtraPlaces(loaded.job.molecules[0]);
    for (int k = 0; k < 6 * steps; ++k) {
      // The integer division k / steps picks the interval and the remainder the place inside it.
      // With steps = 2, k = 3 gives 30 * (1 + 2/3) = 50 degrees. An extra missing from one
      // interval would shift all later places.
      EXPECT_NEAR(places[k], 30 * (k / steps + (k % steps + 1.0) / (steps + 1)), 1e-10) << steps;
    }
  }
}

TEST(DynamicModel, InterpolatesGeometryAndAmplitudesAndCopiesGFunctions) {
  // Three coefficients make a quadratic, so this amplitude, like the linear correction and
  // asymmetry below, must be reproduced exactly at the interpolated torsions too.
  const auto amplitude = [](double x) { return 0.10 + 0.01 * x * x; };
  const std::vector<double> torsions = {0, 180, 60, 120};
  std::string text = DynamicPeroxide(torsions, "pcnum=10\nDynRelaxPln=3") + kTwofoldBarrier;
  for (int k = 0; k < 4; ++k) {
    const double x = torsions[k] * kRadiansPerDegree;
    const std::string others =
        "O1 O2 - 0.05 0.0\nO1 H3 - 0.07 0.0\nO2 H4 - 0.07 0.0\nO1 H4 - 0.1 0.0\nO2 H3 - 0.1 0.0\n";
    // From P2 on, the pair is written with its atoms swapped and as the first line instead of the
    // last. Terms therefore have to be matched by their atoms, not by position or spelling.
    const std::string pair =
        Format("%s - %.14f %.14f %.14f %d\n", k ? "H4 H3" : "H3 H4", amplitude(x), 0.002 * x, 1 - x, 20 + k);
    text +=
        WithField(Format("AMPLITUDES=P%d,FREEU", k + 1), Format("u%d", k), k ? pair + others : others + pair);
    text += Format("GF=P%d,AUTO,0.05\n", k + 1);
  }
  LoadedJob loaded(text);
  Molecule& mol = loaded.job.molecules[0];
  // The GF lines name P1 to P4, so the six extra records can be ready only if they get their G
  // functions from those.
  ASSERT_TRUE(MolGedModelReady(loaded.job.report, mol));
  for (const Molecule& record : mol.ps) {
    const double x = GdynGetCoord(record);
    EXPECT_NEAR(std::abs(GeomTorsion(2, 0, 1, 3, record)), x, 1e-7);
    EXPECT_NEAR(record.terms[0].ra, PeroxideBond(x), 1e-12);
    EXPECT_EQ(record.zm.bonds[0].group, 7);
    const GedTerm& term = record.terms[5];
    // The distance comes from the record's own geometry, and the interpolated correction 0.002 x
    // is then taken off.
    EXPECT_NEAR(term.ra, GeomDistance(2, 3, record) - 0.002 * x, 1e-12);
    EXPECT_NEAR(term.l, amplitude(x), 1e-12);
    EXPECT_NEAR(term.a, 1 - x, 1e-12);
    // The fields give 20, 21, 22 and 23 here, and the value of P1 holds for all records.
    EXPECT_EQ(term.Gu, 20);
  }
}

TEST(DynamicModel, ThePolynomialsPassThroughTheNamedPseudoconformers) {
  // Of a quadratic bond, a polynomial of degree 2 or more through all named records is the quadratic itself.
  std::vector<double> fine;
  for (int k = 0; k <= 12; ++k) fine.push_back(15.0 * k);
  const std::pair<std::vector<double>, int> cases[] = {{fine, 13}, {fine, 11}, {fine, 5}, {{0, 90, 180}, 3}};
  for (const auto& [torsions, coefficients] : cases) {
    // Twice the named count less one puts one extra record in each interval, where a polynomial
    // could swing away between its fixed points.
    const std::string keys = Format("pcnum=%zu\nDynRelaxPln=%d", 2 * torsions.size() - 1, coefficients);
    LoadedJob loaded(DynamicPeroxide(torsions, keys));
    for (const Molecule& record : loaded.job.molecules[0].ps) {
      const double x = GdynGetCoord(record);
      EXPECT_NEAR(record.zm.bonds[0].value, PeroxideBond(x), 1e-10) << keys << " at " << x;
      EXPECT_NEAR(record.zm.angles[0].value, 100 * kRadiansPerDegree, 1e-12) << keys;
    }
  }

  // With more coefficients than records, the polynomial through them: here a line.
  for (const int coefficients : {2, 3, 14, 26}) {
    LoadedJob loaded(DynamicPeroxide({0, 180}, Format("pcnum=5\nDynRelaxPln=%d", coefficients)));
    // Two records fix only a line, so at 90 degrees the bond is the mean of the two end values,
    // not PeroxideBond(kPi / 2).
    const double start = PeroxideBond(0), slope = (PeroxideBond(kPi) - start) / kPi;
    for (const Molecule& record : loaded.job.molecules[0].ps) {
      const double x = GdynGetCoord(record);
      EXPECT_NEAR(record.zm.bonds[0].value, start + slope * x, 1e-12) << coefficients << " at " << x;
    }
  }
}

TEST(DynamicModel, ACartesianCoordinateOfTheMotionsGroupKeepsTheValueOfTheFirst) {
  std::string text = MoleculeM("formula=H2O2\ngedmodel=dynamic\npsconfs=P1,P2\npcnum=5");
  for (const auto& [name, shift, torsion] : {std::tuple("P1", 0.1, 0.0), std::tuple("P2", 0.5, 180.0)}) {
    text += WithField(Format("ZMATRIX=%s,FREEZM", name), Format("z%s", name),
                      Format("O cx 0.0 0.0\nO 1 1.45\nH 1 0.96 2 100.0\nH 2 0.96 1 100.0 3 tau\n"
                             "cx %.1f -1\ntau %.1f -1\n",
                             shift, torsion));
  }
  LoadedJob loaded(text);
  for (const Molecule& record : ExtraPs(loaded.job.molecules[0])) {
    EXPECT_EQ(record.zm.carts[0].value, 0.1) << record.name;
    EXPECT_NEAR(record.atoms[0].r.x, 0.1, 1e-15) << record.name;
  }
}

TEST(DynamicModel, PopulationsFollowBoltzmann) {
  // With both ends at half weight the sum is the trapezoid rule, which is exact for a periodic function: the
  // mean of exp(-V2 (1 - cos 2x) / 2RT) is exp(-b) I0(b) with b = V2 / 2RT.
  const std::string ends = "<P1>\nsing=1\n</P1>\n<P2>\nsing=1\n</P2>\n";
  const std::string geometry = DynamicPeroxide({0, 180}, "pcnum=19\nallsing=2", "Temperature=400.0") + ends;
  const double b = 8.0 / (2 * 8.314472673e-3 * 400);
  // 19 records make 18 intervals. The 17 inner records weigh 2 and the two ends 1, which gives 2 *
  // 17 + 2 = 36 times the mean. The gas constant in b is in kJ/(mol K), so b is about 1.20.
  const double sum = 36 * std::exp(-b) * std::cyl_bessel_i(0, b);

  LoadedJob loaded(geometry + kTwofoldBarrier);
  const Molecule& mol = loaded.job.molecules[0];
  // V0 = 3.0 does not show at the minimum. A constant offset would cancel in the normalised
  // populations, so it needs a check of its own.
  EXPECT_NEAR(PotValue(mol, 0), 0, 1e-14);
  for (const Molecule& record : mol.ps) {
    const double x = GdynGetCoord(record);
    EXPECT_NEAR(record.amount, record.sing * std::exp(b * (std::cos(2 * x) - 1)) / sum, 1e-10);
  }

  // Here the potential is read before the Z-matrices. The populations have to come out identical,
  // whichever of the two arrives last.
  const auto zmatrices = geometry.find("ZMATRIX");
  LoadedJob potentialFirst(geometry.substr(0, zmatrices) + kTwofoldBarrier + geometry.substr(zmatrices));
  EXPECT_EQ(potentialFirst.job.molecules[0].ps[5].amount, mol.ps[5].amount);
}

// Both named records sit at 9000 while the zero of the curve is at 90 degrees. In kJ/mol at 298 K
// the weight would be about exp(-3600), which is 0 in a double, and normalising would divide 0 by
// 0. Only the difference between the records may count, which gives 0.5 each.
TEST(DynamicModel, PopulationsSurviveASplineFarAboveItsZero) {
  LoadedJob loaded(DynamicPeroxide({0, 180}, "PotType=Spline") +
                   WithField("POTENTIAL=M,PTL1", "v", "0 9000\n90 0\n180 9000\n"));
  EXPECT_NEAR(loaded.job.molecules[0].ps[0].amount, 0.5, 1e-9);
}

// The zmatrix helper reads a second Z-matrix into a named record, and the last line passed to it
// selects the case: a torsion given as a plain number, an angle typed as 99.0 instead of a1, or
// another bonding partner. Three equal torsions leave no range to divide, and 0 K would put a zero
// under V / RT.
TEST(DynamicModel, EndsTheJobWhereItCannotBeBuilt) {
  const auto zmatrix = [](const std::string& name, const std::string& lastLine) {
    return WithField("ZMATRIX=" + name + ",FREEZM", "again",
                     "O\nO 1 1.4\nH 1 0.9 2 a1\n" + lastLine + "\na1 99.0\n");
  };
  const std::string peroxide = DynamicPeroxide({0, 180}, "pcnum=3");
  const std::pair<std::string, std::string> cases[] = {
      {peroxide + zmatrix("P1", "H 2 0.9 1 a1 3 0.0"), "Non-Rigid coordinate not found!"},
      {peroxide + zmatrix("P2", "H 2 0.9 1 99.0 3 0.0"), "P1 and P2 differ"},
      {peroxide + zmatrix("P2", "H 1 0.9 2 a1 3 90.0"), "P1 and P2 differ"},
      {DynamicPeroxide({0}, "pcnum=3"), "SetDinamicCoord"},
      {DynamicPeroxide({0, 10, 180}, "pcnum=4"), "Bad number of pseudoconformers. (ret=1)."},
      {DynamicPeroxide({10, 10, 10}, "pcnum=4"), "Bad number of pseudoconformers. (ret=1)."},
      {DynamicPeroxide({0, 180}, "", "Temperature=0.0") + kTwofoldBarrier, "temperature of 0 K"},
  };
  for (const auto& [text, message] : cases) {
    EXPECT_THAT(FatalMessage([&] { LoadedJob{text}; }), HasSubstr(message));
  }
}

}  // namespace
}  // namespace gado
