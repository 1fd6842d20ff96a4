/*
 * Tests how command lines are split into integers, reals, curve references and strings, and how
 * NumberScanner takes numbers one by one from a text. A token that fits no numeric kind must turn
 * up among the strings, so several tests check both lists.
 */
#include "base/tokens.h"

#include <gmock/gmock.h>

#include <climits>

#include "base/number_scanner.h"

namespace gado {
namespace {

using testing::ElementsAre;

// A leading 0 means octal, so 010 is 8, and 0x1F is 31. Values beyond the range of int end at its
// limits.
TEST(Tokens, IntegersFollowTheirBasePrefixAndSaturate) {
  const JobString line = *ParseJobString("X=12,-3 +7\t010,0x1F,99999999999,-99999999999\r\n");
  EXPECT_THAT(line.ints, ElementsAre(12, -3, 7, 8, 31, INT_MAX, INT_MIN));
}

TEST(Tokens, AnIntegerBeyond32BitsIsAnIntegerWithoutAValue) {
  for (const std::string token : {"99999999999", "-99999999999", "0x100000000", "2147483648"}) {
    EXPECT_TRUE(IsInt(token)) << token;
    EXPECT_FALSE(FitsInt(token)) << token;
    EXPECT_EQ(ToInt(token), std::nullopt) << token;
  }
  EXPECT_EQ(ToInt("2147483647"), INT_MAX);
  EXPECT_EQ(ToInt("-2147483648"), INT_MIN);
}

// Tokens that fail the test for a real stay strings: 1e-3 lacks the point, 1.0e999 overflows, and
// 08 is not a valid octal integer either.
TEST(Tokens, RealsNeedAPointAndAFiniteValue) {
  const JobString line = *ParseJobString("X=1.5,-.5,5.,1.5e-3,1e-3,1.5.2,1.0e999,08");
  EXPECT_THAT(line.reals, ElementsAre(1.5, -0.5, 5.0, 1.5e-3));
  EXPECT_THAT(line.strs, ElementsAre("1e-3", "1.5.2", "1.0e999", "08"));
}

// Both numbers are lowered by one, the sign included: 2-3 becomes {1, 2} and 2--3 becomes {1, -4}.
// Blanks around the hyphen break a reference into separate tokens.
TEST(Tokens, CurveReferencesCountFromZero) {
  const JobString line = *ParseJobString("BGL=1,2-3,2--3,1-2-3,4 - 5");
  EXPECT_THAT(line.curves, ElementsAre(CurveRef{1, 2}, CurveRef{1, -4}));
  EXPECT_THAT(line.ints, ElementsAre(1, 4, 5));
  EXPECT_THAT(line.strs, ElementsAre("1-2-3", "-"));
}

TEST(Tokens, OnlyACommandLineDropsItsFirstToken) {
  EXPECT_FALSE(ParseJobString("PRINT= ,\n"));
  EXPECT_THAT(ParseJobString("SETBOND," + std::string(150, 'm'))->strs, ElementsAre(std::string(99, 'm')));
  EXPECT_THAT(ParseBaseString("20 MaxIter 1-2").strs, ElementsAre("MaxIter", "1-2"));
}

// Here 010 is decimal, and the argument of Int limits the size. The nan is passed over after its
// failure, but once Int has stopped at the point of 7.5, even the 8 is out of reach.
TEST(NumberScanner, TakesTouchingNumbersUntilItMeetsSomethingElse) {
  NumberScanner numbers(" 1.5-2 nan 010 -99999999999 7.5 8");
  EXPECT_EQ(numbers.Real(), 1.5);
  EXPECT_EQ(numbers.Real(), -2);
  EXPECT_FALSE(numbers.Real());
  EXPECT_EQ(numbers.Int(), 10);
  EXPECT_EQ(numbers.Int(1000), -1000);
  EXPECT_EQ(numbers.Int(), 7);
  EXPECT_FALSE(numbers.Int());
  EXPECT_FALSE(numbers.Real());
}

}  // namespace
}  // namespace gado
