/*
 * Checks simulated intensity curves in three ways: the noise of one curve in memory, the stored
 * curves of the examples against fresh simulations, and the command-line program on temporary
 * folders. The program tests go through RunSimulator, which turns the two output streams into
 * strings. The curve tests call the simulation directly.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <fstream>

#include "base/tokens.h"
#include "simulation/example_curves.h"
#include "support/loaded_job.h"
#include "support/phosgene.h"

namespace gado {
namespace {

TEST(Simulation, NoiseIsNormalAndFollowsItsSeed) {
  LoadedJob loaded(PhosgeneJob());
  const Plate plate = {.from = 2, .to = 42, .step = 0.001, .scale = 0.8, .noise = 0.01, .seed = 7};
  const IntCurve curve = SimulateCurve(loaded.job.molecules, plate);
  // From 2 to 42 in steps of 0.001 makes 40000 intervals, so 40001 points with both ends.
  ASSERT_EQ(Count(curve.s), 40001);
  double mean = 0, variance = 0, within = 0;
  for (int p = 0; p < Count(curve.s); ++p) {
    // Undoes the simulation: dividing out the background and taking off 1 leaves sM / s. The next
    // line removes the scaled theory and divides by the noise, so that a standard normal deviate
    // should remain.
    const double sM = curve.s[p] * (curve.I[p] / SmoothBackground(curve.s[p]) - 1);
    const double deviate = (sM - 0.8 * curve.sMth[p]) / 0.01;
    mean += deviate / Count(curve.s);
    variance += deviate * deviate / Count(curve.s);
    within += (std::abs(deviate) < 1) / 40001.0;
  }
  // The tolerances are three standard errors for 40001 points: 3 / sqrt(40001) = 0.015 for the
  // mean, 3 sqrt(2 / 40001) = 0.021 for the variance, and likewise for the share within one
  // deviation.
  EXPECT_NEAR(mean, 0, 0.015);
  EXPECT_NEAR(variance, 1, 0.021);
  EXPECT_NEAR(within, 0.6827, 0.007);

  EXPECT_EQ(loaded.AddCurve(plate).I, curve.I);
  Plate other = plate;
  ++other.seed;
  EXPECT_NE(loaded.AddCurve(other).I, curve.I);
}

// Compared as numbers, since a last digit may differ between mathematical libraries.
TEST(Simulation, TheExamplesHoldTheCurvesOfTheirTrueModels) {
  for (const auto& folder : std::filesystem::directory_iterator(SourceDir() / "examples")) {
    if (!std::filesystem::exists(folder.path() / "truth.job")) continue;
    SCOPED_TRACE(folder.path().string() + " needs: make example-curves");
    const std::vector<std::string> stored = Split(ReadFile(ExampleJobFile(folder)));
    const std::vector<std::string> simulated = Split(WithSimulatedCurves(folder));
    ASSERT_EQ(stored.size(), simulated.size());
    for (int i = 0; i < Count(stored); ++i) {
      if (stored[i] != simulated[i]) {
        // A token that is not a number becomes NAN, which is near nothing, so differing words fail
        // here too.
        ASSERT_NEAR(ToNumber(stored[i]).value_or(NAN), ToNumber(simulated[i]).value_or(NAN), 1e-5);
      }
    }
  }
}

/// What the program wrote on its two outputs, and its exit code.
struct ProgramRun {
  int exitCode = 0;
  std::string out, err;
};

ProgramRun RunSimulator(const TempDir& dir, const std::vector<std::string>& arguments) {
  const File out(std::fopen((dir.Path() / "out").c_str(), "w")),
      err(std::fopen((dir.Path() / "err").c_str(), "w"));
  const int exitCode = SimulateCurvesProgram(arguments, out.get(), err.get());
  // Both files are still open when they are read back, so buffered text must reach them first.
  std::fflush(out.get());
  std::fflush(err.get());
  return {exitCode, dir.Read("out"), dir.Read("err")};
}

TEST(Simulation, TheProgramShowsHowToCallItUnlessItHasFolders) {
  const TempDir dir;
  const ProgramRun bare = RunSimulator(dir, {});
  EXPECT_EQ(bare.exitCode, 1);
  EXPECT_EQ(bare.out, "");
  EXPECT_THAT(bare.err, testing::StartsWith("Usage: gado_simulate_curves FOLDER...\n"));
  const ProgramRun help = RunSimulator(dir, {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out, bare.err);
  const std::string none = (dir.Path() / "none").string();
  const ProgramRun missing = RunSimulator(dir, {none});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err, none + ": There is no such folder.\n");
  // Now the folder exists but is empty, and the job file is looked for under the folder's own
  // name.
  std::filesystem::create_directory(none);
  EXPECT_EQ(RunSimulator(dir, {none}).err, none + ": Cannot open " + none + "/none.job.\n");
}

TEST(Simulation, TheProgramRewritesTheCurvesFieldOfTheFoldersJob) {
  const TempDir dir;
  const std::filesystem::path folder = dir.Path() / "mol";
  std::filesystem::create_directory(folder);
  std::ofstream(folder / "mol.job") << "before\n<curves>\nold\n</curves>\nafter\n";
  // Gives three points, at 2, 2.5 and 3, which the pattern below counts.
  const std::string truth = PhosgeneJob() + "PLATE distance=2 Lam=0.05 from=2 to=3 step=0.5\n";
  std::ofstream(folder / "truth.job") << truth;
  const ProgramRun run = RunSimulator(dir, {folder.string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, (folder / "mol.job").string() + "\n");
  EXPECT_THAT(ReadFile(folder / "mol.job"),
              testing::MatchesRegex("before\n<curves>\n INT2 Lam=0.050000\n(  [23]\\.[05]00000  [0-9.]+\n){3}"
                                    "</curves>\nafter\n"));

  std::ofstream(folder / "truth.job") << truth + "PLATE nosie=0.01\n";
  const ProgramRun typo = RunSimulator(dir, {folder.string()});
  EXPECT_EQ(typo.exitCode, 1);
  EXPECT_EQ(typo.err, folder.string() + ": Bad key nosie in PLATE nosie=0.01\n");
}

}  // namespace
}  // namespace gado
