/*
 * Runs SEARCH commands on planted jobs and checks the printed tables and the point at which the
 * model is left. A scan tests the grid of its ranges, a random search draws points until its time
 * is up, and both leave the model at the best point found. Where no point has a geometry or the
 * input is refused, the model stays as it was.
 */
#include <gmock/gmock.h>

#include "fit.h"

namespace gado {
namespace {

using testing::AllOf;
using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

// The ranges stand between the tags that the command names. A line gives the group, first value,
// number of points and last value. The final newline is left to Output.
std::string SearchJob(const std::string& kind, const std::string& ranges) {
  return "SEARCH=" + kind + ",GEDSMS,<ranges>,</ranges>,1-1,2-1\n<ranges>\n" + ranges + "</ranges>";
}

// Group 9 is skipped, so the grid has 3 x 5 x 2 = 30 points, and 30 doubles of 8 bytes make the
// 0.0002 Mb. Without noise the functional vanishes at the planted point: 124 degrees, 1.74 and
// 0.6.
TEST(Search, AScanFindsThePlantedPointAndLeavesTheModelThere) {
  PlantedJob planted(MixtureJob(), 0);
  const std::string report = planted.Output(SearchJob(
      "SCAN", "3 120.0 3 128.0\n# no parameter has group 9\n9 0 5 1\n2 1.70 5 1.78 ; C-Cl\n21 0.4 2 0.6\n"));
  EXPECT_THAT(report,
              AllOf(HasSubstr("Extra memory need: 0.0002 Mb"), HasSubstr("Total 30 points tested. \n")));
  EXPECT_THAT(report, HasSubstr("\n        BLOCS          120.000000  124.000000  128.000000 \n"));
  EXPECT_THAT(report,
              ContainsRegex(
                  "\n Par\\(1\\)=0.600000\n    1.700000 [^\n]*\n[^\n]*\n    1.740000 +[.0-9]+    0.000000 "));
  EXPECT_THAT(report,
              AllOf(HasSubstr("  100.000000"), HasSubstr("   3            3         124.000000  \n")));
  // The second molecule follows: its fraction is 1 - 0.6, and its bond keeps its lead of 0.01 over
  // 1.74.
  EXPECT_NEAR(planted.job.molecules[1].amount, 0.4, 1e-15);
  EXPECT_NEAR(planted.job.molecules[1].zm.bonds[1].value, 1.75, 1e-15);
}

TEST(Search, AnglesAreReadAndShownInTheirUnits) {
  PlantedJob planted(StaticJob(), 0);
  planted.job.settings.AngleUnits = AngleUnit::Radian;
  // The points are 2.10, 2.15 and 2.20. The planted 124 degrees are 2.164 radians, so the middle
  // one is nearest and the first, farthest off, gets the 100 percent.
  EXPECT_THAT(planted.Output(SearchJob("SCAN", "3 2.10 3 2.20\n")),
              AllOf(HasSubstr("\n    2.100000        100.000000 \n"),
                    HasSubstr("   1            3           2.150000")));
  EXPECT_DOUBLE_EQ(planted.job.molecules[0].zm.angles[0].value, 2.15);
}

TEST(Search, ARangeOfOnePointTakesItsFirstValue) {
  PlantedJob planted(StaticJob());
  EXPECT_THAT(planted.Output(SearchJob("SCAN", "1 1.25 1 1.3\n")),
              HasSubstr("-\n    1.250000        100.000000 \n -"));
  // The model goes to the best point of the scan even though its old value, 1.18, fitted better.
  EXPECT_EQ(planted.job.molecules[0].zm.bonds[0].value, 1.25);
}

TEST(Search, RandomPointsCloseInOnTheMinimumUntilTheTimeIsUp) {
  PlantedJob planted(StaticJob());
  planted.job.settings.SrchTime = 1;
  EXPECT_THAT(planted.Output(SearchJob("RAND", "2 1.6 1 1.9\n")),
              AllOf(HasSubstr("Time 1 seconds.\n"), Not(HasSubstr("scan results"))));
  // The allowed deviation is a sixth of the range, which is 0.3 wide.
  EXPECT_NEAR(planted.job.molecules[0].zm.bonds[1].value, 1.74, 0.05);
}

TEST(Search, PointsWithoutAGeometryAreLeftOut) {
  PlantedJob planted(StaticJob());
  // The points are 0, 1.18 and 2.36. The first puts two atoms in one place and gets a dash, and
  // the second is the truth.
  EXPECT_THAT(planted.Output(SearchJob("SCAN", "1 0.0 3 2.36\n")),
              AllOf(HasSubstr("    0.000000                 - \n"),
                    HasSubstr("Warning! 1 of them have no geometry")));
  // With no valid point there is no optimum to report, and the bond keeps its value.
  EXPECT_THAT(planted.Output(SearchJob("SCAN", "1 0.0 1 0.0\n")), Not(HasSubstr("Optimal")));
  EXPECT_EQ(planted.job.molecules[0].zm.bonds[0].value, 1.18);
}

TEST(Search, BadLinesAreReported) {
  // The huge numbers must be refused, not cut to 32 bits, where 4294967297 would turn into group
  // 1. Group 9 is an error here because no other group stands beside it.
  const std::pair<std::string, std::string> cases[] = {
      {"SEARCH=SCAN", "Bad SEARCH string. (incorrect syntax).\n"},
      {"SEARCH=GRID,GEDSMS", "Bad SEARCH job. Type of search incorrect.\n"},
      {"SEARCH=RAND,GEDSMS,<a>", "Bad SEARCH job. (tags or functional not found).\n"},
      {"SEARCH=RAND,GEDSMS,<a>,</a>", "First tag (<a>) not found.\n"},
      {SearchJob("SCAN", ""), "No parameter groups found.\n"},
      {SearchJob("SCAN", "1 1.1 3 1.2\n2 1.7 3\n"), "Incorrect line [2 1.7 3]."},
      {SearchJob("SCAN", "1 1.1 3.0 1.2\n"), "Incorrect line [1 1.1 3.0 1.2]."},
      {SearchJob("SCAN", "0 1.1 3 1.2\n"), "Incorrect group number 0 \n"},
      {SearchJob("SCAN", "1 1.1 -3 1.2\n"), "Incorrect points number -3 \n"},
      {SearchJob("SCAN", "1 1.1 99999999999 1.2\n"), "Incorrect points number 99999999999 \n"},
      {SearchJob("SCAN", "4294967297 1.1 3 1.2\n"), "Incorrect group number 4294967297 \n"},
      {SearchJob("SCAN", "9 1.1 3 1.2\n"),
       "SEARCH> Theory Init failed (ret=1)\n Search> Init failed (ret=1)\n"},
  };
  PlantedJob planted(StaticJob());
  for (const auto& [text, message] : cases) {
    EXPECT_THAT(planted.Output(text), AllOf(HasSubstr(message), Not(HasSubstr("points tested"))));
  }
}

}  // namespace
}  // namespace gado
