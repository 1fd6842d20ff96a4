/*
 * Feeds intensity fields as text to IntRead and checks the table of curves, the report and the
 * scale groups that come out. Failures fall into three kinds that must stay apart: a wrong header
 * returns false and keeps the old curves, a missing distance returns false and leaves no usable
 * curves, and a bad point ends the job with a fatal message. Molecules matter here because their
 * parameters share the group numbers with the curve scales.
 */
#include "diffraction/int_field.h"

#include <gmock/gmock.h>

#include <climits>

#include "support/capture.h"

namespace gado {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

struct IntField : testing::Test {
  bool Read(const std::string& lines) { return IntRead(out.report, molecules, table, out.dir.Field(lines)); }

  void UseGroup(int group) { molecules.emplace_back().varx = group; }

  std::vector<int> Groups() const {
    std::vector<int> groups;
    for (const CurveRef ref : AllCurves(table)) groups.push_back(table[ref].Group);
    return groups;
  }

  Capture out;
  Molecules molecules;
  IntTable table;
};

TEST_F(IntField, SortsCurvesByDistanceAndListsThem) {
  // The weight is the reciprocal of the third number, so 0.25 gives 4. A number needs a decimal
  // point: the 4 in the next point is passed over and its weight stays 1, and "3 30.0" is no
  // point. Remarks do not end a curve, the later of two Scale keys wins, 010 is read as decimal
  // 10, and points ahead of the first header are ignored.
  ASSERT_TRUE(
      Read("9.0 9.0\n"
           " INT2 NtoP=250.0, StoP=12.5 Lambda=0.05 Std=C6H6 VarSc=0 Scale=0.5 Scale=0.75\n"
           "# INT3\n"
           "1.0 10.0 0.25\n"
           "; remark\n"
           "2.0,20.0,4 more\n"
           "\n"
           "3 30.0\n"
           " INT1\n5.0 1.0\n"
           " VarSc=010 INT02\n6.0 0.0\n"));
  const IntCurve& curve = table[{1, 0}];
  EXPECT_THAT(curve.I, ElementsAre(10, 20));
  EXPECT_THAT(curve.weight, ElementsAre(4, 1));
  EXPECT_THAT(curve.background, ElementsAre(1, 1));
  EXPECT_THAT(out.Text(), HasSubstr("     1-1        1    5.000000    5.000000    1.000000      1 \n"
                                    "     2-1        2    1.000000    2.000000    0.750000      0 \n"
                                    "     2-2        1    6.000000    6.000000    1.000000     10 \n"));
  EXPECT_THAT(out.Text(), HasSubstr("     2-1   250.000000    0.05000000      12.500000       C6H6 \n"));
  EXPECT_EQ(out.Screen(), "Reading intensity field....Ok\n");
}

TEST_F(IntField, FreeScalesGetGroupsThatNothingElseHasInEveryField) {
  UseGroup(3);
  for (int field = 0; field < 2; ++field) {
    // The molecule holds group 3 and the last two curves ask for 5, so the free scales get 4 and
    // 6. Reading the field again must give the same numbers, which means that the groups of the
    // replaced curves do not count as taken.
    ASSERT_TRUE(
        Read(" INT1\n1.0 1.0\n INT1 VarSc=-7\n1.0 1.0\n INT2 VarSc=5\n1.0 1.0\n INT2 VarSc=5\n1.0 1.0\n"));
    EXPECT_THAT(Groups(), ElementsAre(4, 6, 5, 5));
  }
  EXPECT_EQ(IntMaxGroup(molecules, table), 6);

  UseGroup(INT_MAX);
  EXPECT_THAT(FatalMessage([&] { Read(" INT1\n1.0 1.0\n"); }), HasSubstr("No group number is left"));
}

TEST_F(IntField, AWrongHeaderOrAMissingFieldLeavesTheOldCurves) {
  ASSERT_TRUE(Read(" INT1\n1.0 1.0\n"));
  // A good curve at s = 2 precedes each wrong header, so the 1 found at the end shows that nothing
  // is stored before the whole field has been accepted.
  for (const std::string header : {"INT0", "INT", "INT-1", "INT1x", "INT0x1", "INT1 NtoP=250", "INT1 Lam",
                                   "INT1 Std=CO2", "INT1 VarSc=1.0", "INT1 Colour=1.0", "1.0 2.0 POINT"}) {
    EXPECT_FALSE(Read(" INT1\n2.0 1.0\n" + header + "\n2.0 1.0\n"));
    EXPECT_THAT(out.Text(), HasSubstr("IntRead> Incorrect (ret=0) line: " + header + "\n \n"));
  }
  EXPECT_FALSE(IntRead(out.report, molecules, table, {out.dir.Field("").path, "<a>", "</a>"}));
  EXPECT_THAT((table[{0, 0}].s), ElementsAre(1));
}

TEST_F(IntField, AFieldWithoutEveryDistanceLeavesNoCurves) {
  const std::pair<const char*, const char*> cases[] = {
      {"1.0 1.0\n", "Intensity not found!\n"},
      {" INT1\n1.0 1.0\n INT3\n1.0 1.0\n", "Not found intensity for INT2 !!!\n"},
      {" INT2147483647\n1.0 1.0\n", "Not found intensity for INT1 !!!\n"}};
  for (const auto& [field, message] : cases) {
    // Fills the table anew for each case, so that it is the faulty field that makes IntDataReady
    // false.
    ASSERT_TRUE(Read(" INT1\n1.0 1.0\n"));
    EXPECT_FALSE(Read(field));
    EXPECT_THAT(out.Text(), HasSubstr(message));
    EXPECT_FALSE(IntDataReady(table));
  }
}

TEST_F(IntField, WrongPointsAreFatal) {
  // Needed for the last case, where a curve asks for a group that a molecule's parameter already
  // has.
  UseGroup(3);
  const std::pair<const char*, const char*> cases[] = {
      {"\n1 2\n", "not found any intensity points for (1-2)!"},
      {"\n\n1.0 1.0\n", "Bad input format"},
      {"\n1.0 1.0\n2 1.0\n3.0 1.0\n", "Bad input format"},
      {"\n0.0 1.0\n", "Bad 2 intensity curve for 1 range (in line 1 S smaller"},
      {"\n1.0 1.0\n1.0 1.0\n", "(in line 2 S smaller"},
      {"\n100.5 1.0\n", "Bad 2 intensity curve for 1 range (1 line)"},
      {"\n1.0 -1.0\n", "Bad 2 intensity curve for 1 range (1 line)"},
      {"\n1.0 1.0 -0.5\n", "weight error in 1 line incorrect (-2.000000)."},
      {"\n1.0 1.0 0.0\n", "weight error in 1 line incorrect (0.000000)."},
      {"\n1.0 1.0\n2.0 nan\n", "not finite"},
      {"\n1.0 1.0 1.0e999\n", "not finite"},
      {" Scale=0.0\n1.0 1.0\n", "1-2 curve Scale = 0.000000"},
      {" VarSc=3\n1.0 1.0\n", "ChkInt> 1-2 group (3) conflict."}};
  for (const auto& [rest, message] : cases) {
    // The faulty text continues the header of a second curve for distance 1, hence the 1-2 in the
    // messages. Texts that start with a newline end that header first.
    const std::string field = std::string(" INT1\n1.0 1.0\n INT1") + rest;
    EXPECT_THAT(FatalMessage([&] { Read(field); }), HasSubstr(message)) << field;
  }
}

TEST_F(IntField, WarnsOfPointsThatNearlyCoincide) {
  EXPECT_TRUE(Read(" INT1\n1.0 1.0\n1.00000005 1.0\n"));
  EXPECT_THAT(out.Text(),
              HasSubstr("Warning! s=1.000000050000000 and s=1.000000000000000 points are too close"));
}

}  // namespace
}  // namespace gado
