/*
 * Tests the averaging of intensity curves by IntAverage and of sM(s) curves by SmsAverage. The
 * fixture puts made-up curves into the first distance of a table; a successful average appends a
 * new distance, whose first curve is the mean. Scales, warnings and R factors are read from the
 * report, where distances and curves count from 1, while a CurveRef counts from 0.
 */
#include "diffraction/average.h"

#include <gmock/gmock.h>

#include <cmath>

#include "numeric/function.h"
#include "support/capture.h"
#include "support/program.h"

namespace gado {
namespace {

using testing::HasSubstr;

struct Averages : testing::Test {
  /// A curve of distance 1 with the same values as I and as sM(s).
  CurveRef Add(double from, double to, double step, const Function& value) {
    std::vector<double> s;
    // Each point is computed from k rather than by repeated addition, so rounding errors do not
    // pile up.
    for (int k = 0; from + k * step <= to; ++k) s.push_back(from + k * step);
    std::vector<IntCurve>& curves = table.distances[0].curves;
    IntCurve& curve = curves.emplace_back();
    IntAllocCurve(curve, s);
    for (int k = 0; k < Count(s); ++k) curve.I[k] = curve.sMexp[k] = value(s[k]);
    // Groups run from 1 in order of adding, so after four curves the mean is expected to get 5.
    curve.Group = Count(curves);
    curve.Std = StandardGas::C6H6;
    return {0, Count(curves) - 1};
  }

  // This is the mean only after a successful average; before that it is the first curve that was
  // added.
  const IntCurve& Result() const { return table.distances.back().curves[0]; }

  Capture out;
  IntTable table{{IntDistance{}}};
};

TEST_F(Averages, BringsCurvesToOneScaleOnTheCommonPointsOfTheFirst) {
  const auto truth = [](double s) { return 2 + std::sin(s); };
  const CurveRef first = Add(2, 30, 0.25, truth);
  // This curve has no range in common with the first, and the next has a single point, so both are
  // ignored with a warning.
  const CurveRef far = Add(40, 50, 1, truth);
  const CurveRef single = Add(10, 10, 1, truth);
  const CurveRef weak = Add(2.9, 35, 0.1, [&](double s) { return truth(s) / 4; });
  IntAverage(out.report, {}, {}, table, {first, far, single, weak});

  EXPECT_THAT(out.Text(), HasSubstr("Warn! 1-2 curve ignored.\n   Warn! 1-3 curve ignored.\n"));
  EXPECT_THAT(out.Text(), HasSubstr("Scale([1-1]/[1-4])=4.0000"));
  EXPECT_THAT(out.Text(), HasSubstr("will be 2-1 \n"));
  const IntCurve& mean = Result();
  // The weak curve starts at 2.9, and the first point of the first curve from there on is 3. The
  // end, 30, is set by the first curve. The mean takes the scale of the first curve, so the weak
  // one is multiplied by 4.
  EXPECT_EQ(mean.s.front(), 3);
  EXPECT_EQ(mean.s.back(), 30);
  for (int k = 0; k < Count(mean.s); ++k) EXPECT_NEAR(mean.I[k], truth(mean.s[k]), 1e-4);
  EXPECT_EQ(mean.Group, 5);
  EXPECT_EQ(mean.t, 1);
  EXPECT_FALSE(mean.Std);
}

TEST_F(Averages, TheLastCurveCountsMost) {
  // The scale is found without the last point, so there the curves may differ while all scales stay 1.
  const auto endingAt = [&](double last) { return Add(1, 5, 1, [=](double s) { return s < 5 ? 1 : last; }); };
  IntAverage(out.report, {}, {}, table, {endingAt(4), endingAt(40), endingAt(400)});
  // This equals averaging each curve in turn with the mean so far: (4 + 40) / 2 = 22, then (22 +
  // 400) / 2 = 211.
  EXPECT_NEAR(Result().I.back(), 4 / 4.0 + 40 / 4.0 + 400 / 2.0, 1e-9);
}

TEST_F(Averages, RFactorsMeasureEachCurveAgainstTheMean) {
  // The mean is (1, 1, 1, 1, 2), from which each curve departs by 1 in its last point.
  const auto endingAt = [&](double factor, double last) {
    return Add(1, 5, 1, [=](double s) { return factor * (s < 5 ? 1 : last); });
  };
  SmsAverage(out.report, {}, table, {endingAt(1, 1), endingAt(2, 3)});
  EXPECT_NEAR(Result().sMexp.back(), 2, 1e-12);
  const std::string text = out.Text();
  // The second curve, (2, 2, 2, 2, 6), is scaled by 0.5 to (1, 1, 1, 1, 3). Each departure of 1 is
  // divided by the norm of the scaled curve itself, the roots of 5 and of 13. The total takes both
  // together: the root of 2 / 18 is 1 / 3.
  const double first = 100 / std::sqrt(5), second = 100 / std::sqrt(13);
  EXPECT_NEAR(NumbersAfter(text, "Rexp(1-1) =")[0], first, 1e-6);
  EXPECT_THAT(text, HasSubstr("Rexp(1-2) = 27.735010 (Scale=0.500000) \n"));
  EXPECT_NEAR(NumbersAfter(text, "Average Rexp=")[0], (first + second) / 2, 1e-6);
  EXPECT_NEAR(NumbersAfter(text, "Total   Rexp=")[0], 100 / 3.0, 1e-6);
}

// Curves of zeros are fatal, as no scale can be found between them, whereas curves from different
// distances only cancel the average with a message.
TEST_F(Averages, RefusesSeveralDistancesAndCurvesWithoutSignal) {
  const auto zero = [](double) { return 0.0; };
  const std::vector<CurveRef> blank = {Add(1, 5, 1, zero), Add(1, 5, 1, zero)};
  EXPECT_EQ(FatalMessage([&] { SmsAverage(out.report, {}, table, blank); }), "SMSAVERAGE> Error. ");

  IntAverage(out.report, {}, {}, table, {{0, 0}, {1, 0}});
  SmsAverage(out.report, {}, table, {{0, 0}, {1, 0}});
  EXPECT_THAT(out.Text(), HasSubstr("  Average ignored. \n"));
  EXPECT_THAT(out.Text(), HasSubstr("SMSAVERAGE> Average job ignored. \n"));
  EXPECT_EQ(table.distances.size(), 2);
}

}  // namespace
}  // namespace gado
