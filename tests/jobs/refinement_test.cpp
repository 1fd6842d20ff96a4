/*
 * Runs whole refinements through the real program and checks the fitted values against the ones
 * the data were made from. Most tests take an example job, some after replacing parts of its text,
 * and read the result from the last table of variables in the report. Others build a job of their
 * own, to see that images leave the variables alone and that a paused run ends like an undisturbed
 * one. The tolerance is often the error the program itself prints, so both the value and its error
 * are on trial.
 */
#include <gmock/gmock.h>

#include <csignal>
#include <regex>

#include "support/chain.h"
#include "support/images.h"
#include "support/loaded_job.h"
#include "support/phosgene.h"
#include "support/program.h"

namespace gado {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

/// The value and three times the error in the last table of variables, after such a beginning of a row.
std::pair<double, double> Refined(const std::string& report, const std::string& row) {
  // A report may hold several such tables, one for each refinement, and rfind picks the last. A
  // missing table or a row that is too short throws instead of giving a wrong number.
  const std::vector<double> numbers =
      NumbersAfter(report.substr(report.rfind("Estimated parameters info")), row);
  return {numbers.at(1), numbers.at(2)};
}

/// Runs the main example with each pattern replaced.
RunResult RunMainExampleWith(std::initializer_list<std::pair<const char*, const char*>> changes) {
  std::string job = ReadFile(SourceDir() / "examples/acetyl_chloride/acetyl_chloride.job");
  // The patterns are regular expressions, applied in turn to the text left by the one before. In
  // the new text $& stands for what was matched. A pattern that matches nothing leaves the job as
  // it is without any sign.
  for (const auto& [pattern, text] : changes) job = std::regex_replace(job, std::regex(pattern), text);
  return RunJob(job);
}

TEST(Refinement, TheExamplesFindWhatTheirCurvesWereMadeFrom) {
  const std::pair<std::string, std::vector<std::pair<std::string, double>>> cases[] = {
      {"acetyl_chloride",
       {{" 1        R", 1.508},
        {" 2        R", 1.187},
        {" 3        R", 1.798},
        {" 4      Ang", 127.2},
        {" 5      Ang", 111.6}}},
      {"conformers",
       {{" 10     Xmol", 0.78}, {" 1        R", 1.510}, {" 2        R", 1.790}, {" 4        F", 72}}},
      {"barrier", {{" 10 PotCoeff", -7.7}, {" 1        R", 1.702}, {" 2        R", 1.750}}},
  };
  for (const auto& [example, truths] : cases) {
    const RunResult run = RunExample(TempDir(), example);
    for (const auto& [row, truth] : truths) {
      // The second number is three times the error, so each truth may lie that far from the value
      // found.
      const auto [value, error] = Refined(run.report, row);
      EXPECT_NEAR(value, truth, error) << example << row;
    }
  }
}

TEST(Refinement, AWarningTellsThatACommentAfterTheArgumentsIsReadAsGroups) {
  // The comment is put on the command's own line, where its words count as arguments.
  const RunResult run = RunMainExampleWith({{"2-1\n\n#", "2-1 # round 2\n\n#"}});
  EXPECT_THAT(run.report, HasSubstr(" Warning! [# round 2] is read as arguments, not as a comment. Line 19: "
                                    "MINIMIZE=GEDSMS,1-1,2-1 # round 2\n"));
  // Only what follows the last words of the warning is searched, and the table there must have
  // variable 2 but not variable 1.
  const std::string last = From(run.report, "# round 2");
  EXPECT_THAT(last, HasSubstr("\n    2        R "));
  EXPECT_THAT(last, Not(HasSubstr("\n    1        R ")));
}

TEST(Refinement, ARigidBackgroundLineLeavesHydrogenAndTheScaleToTheFit) {
  // In the third pattern each plus sign allows for several blanks. The distance rCH is moved from
  // 1.105 to 1.120 and put into group 6, so the fit has to bring it back to 1.105 by itself.
  const RunResult run = RunMainExampleWith({{"BGL=1", "BGL=5"},
                                            {"molecules =", "GedBglApproxType = polynom\n$&"},
                                            {"rCH +1.105 +0", "rCH 1.120 6"}});
  for (const auto& [row, truth] : {std::pair{" 6        R", 1.105}, {" 15    Scale", 0.85}}) {
    const auto [value, error] = Refined(run.report, row);
    EXPECT_NEAR(value, truth, error) << row;
  }
}

TEST(Refinement, GoldenSectionsFinishWhatARandomSearchBegins) {
  // The dot does not match a line break, so the new commands follow directly after the whole GF
  // line.
  const RunResult run = RunMainExampleWith(
      {{"GF=.*", "$&\nBGL=1,1-1,2-1\nSEARCH=RAND,GEDINT,<ranges>,</ranges>,1-1,2-1"},
       {"<base>\n", "<ranges>\n3 1.5 1 2.1\n</ranges>\n$&SrchTime = 1\nMinMethod = goldsec\n"}});
  EXPECT_THAT(run.report, AllOf(HasSubstr("Time 1 seconds.\n"), HasSubstr("     P= 1  X^2: ")));
  // A search that is limited by time need not stop at the same point in each run, so a fixed
  // tolerance of 0.005 is asked for here.
  EXPECT_NEAR(Refined(run.report, " 3        R").first, 1.798, 0.005);
}

TEST(Refinement, TheRotationalConstantsOfOcsGiveItsKnownBonds) {
  // Ssq is the total X^2 over the degrees of freedom, which are 4 - 2 = 2, hence the division by
  // two below.
  const RunResult run = RunExample(TempDir(), "rotational_constants");
  EXPECT_NEAR(Refined(run.report, " 1        R").first, 1.1569, 0.00005);
  EXPECT_NEAR(Refined(run.report, " 2        R").first, 1.5644, 0.00005);
  EXPECT_THAT(run.report, testing::ContainsRegex(" 0.000000 +6081.6"))
      << "C, which is not measured, equals B";

  // Four constants and two variables
  EXPECT_NEAR(NumbersAfter(run.report, "Ssq=").at(0), NumbersAfter(run.report, "Total X^2:").at(0) / 2, 1e-6);
}

TEST(Refinement, ImagesAreListedAndChangeNothing) {
  const TempDir dir;
  WriteImage(dir, "plate.tif", RasterOf({{1, 2}, {3, 4}}));
  // Both a minimization and a scan are given nothing but the image. X^2 must stay zero in both,
  // and the bond must keep its 1.18.
  const RunResult run = RunJob(
      dir, PhosgeneJob("picfiles=plate.tif\ndebug=5\n") + ImageField("plate.tif", "") +
               "MINIMIZE=GEDIMG,plate.tif\nSEARCH=SCAN,GEDIMG,<g>,</g>,plate.tif\n<g>\n1 1.1 2 1.2\n</g>\n");
  EXPECT_THAT(run.report,
              AllOf(HasSubstr(" GED 2D data set [plate.tif]\n"), HasSubstr("Warning! X^2 is zero.\n"),
                    HasSubstr("R    1.180000    1.180000"), HasSubstr("X^2 min: 0.000000")));
}

// Compares a run that is stopped and resumed on four threads with the same job left alone.
TEST(Refinement, APauseOfTheThreadsChangesNothing) {
  LoadedJob truth(ChainJob(10));
  // The curve is calculated from the chain itself, with a scale of 0.9 and some noise, so the
  // refinement has real work to do.
  const std::string curve = IntFieldLines(1, truth.AddCurve({.scale = 0.9, .noise = 0.01}));
  std::string job = ChainJob(10) + WithField("BASE=BASE", "more", "CpuNum=4\n") +
                    "INT=INT,<curve>,</curve>\nBGL=1,1-1\nROBUSTM=GEDSMS,1-1,1,2,11,12,101\n";
  // However late the signal comes, the job is still there: no pipe holds that much of its screen.
  for (int i = 0; i < 20000; ++i) job += "DEBUG\n";
  // The curve stands after STOP because it is a field found by its tags and not a command.
  job += "STOP\n<curve>\n" + curve + "</curve>\n";
  // Keeps the part of the report on the robust minimization and strips the times in parentheses,
  // which differ from run to run.
  const auto refinement = [](const RunResult& run) {
    const std::string text = From(run.report, "Robust minimization");
    return std::regex_replace(text.substr(0, text.find("MinimizeMinimize")), std::regex(R"(\(\S+ sec\))"),
                              "");
  };

  const TempDir dir;
  dir.Write("job", job);
  Process process(dir, {"job"});
  ASSERT_TRUE(process.WaitFor("Functional minimization"));
  process.Signal(SIGINT);
  // The key may be sent only when the job says it waits for one, so that it answers the pause.
  ASSERT_TRUE(process.WaitFor("any key to resume"));
  process.Type("\n");
  // Looking for the statistics as well makes sure that the two texts do not agree merely because
  // both are empty.
  EXPECT_THAT(refinement(process.Finish()), AllOf(HasSubstr("Statistics"), refinement(RunJob(job))));
}

}  // namespace
}  // namespace gado
