// Whatever a job holds and whatever happens to it, it ends in good order.

#include <gmock/gmock.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include "base/count.h"
#include "base/format.h"
#include "base/tokens.h"
#include "support/hostile_jobs.h"
#include "support/program.h"

namespace gado {
namespace {

namespace fs = std::filesystem;
using testing::AnyOf;
using testing::EndsWith;
using testing::HasSubstr;
using Lines = std::vector<std::string>;

/// Ends an endless loop, and tells a sanitizer's exit from that of a fatal error.
void Supervise() {
  // The soft and hard limits are alike and count processor time, so a job that merely waits for
  // input does not use them up.
  const rlimit seconds = {120, 120};
  setrlimit(RLIMIT_CPU, &seconds);
  // AddressSanitizer exits with 1 by default, which ExpectOrderlyEnd would take for a job's own
  // fatal error. With 99 the test fails instead.
  for (const char* options : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) setenv(options, "exitcode=99", 1);
}

/// A folder as the fuzz targets have it.
struct Folder : TempDir {
  Folder() { AddFuzzFiles(*this); }

  // Jobs share the folder one after another, so job_1.ks, which an earlier run may have left, is
  // removed before the new process begins; it is no error if there is none. The process is
  // returned unfinished, so that a caller can type or send a signal before Finish.
  Process Start(const std::string& job, void (*prepare)() = Supervise) const {
    Write("job", job);
    fs::remove(Path() / "job_1.ks");
    return {*this, {"job"}, prepare};
  }

  // The checks are EXPECTs, so a caller's loop goes on to its next job, and a failure prints the
  // text of the job that caused it.
  void ExpectOrderlyEnd(const std::string& job) const {
    const RunResult run = Start(job).Finish();
    EXPECT_THAT(run.exitCode, AnyOf(0, 1)) << job;
    EXPECT_EQ(NotFiniteLine(run.report), "") << job;
  }
};

/// A job of tests/fuzz/seeds, taken apart.
struct Script {
  // A seed must indent the contents of its fields: a line there that began with neither a blank
  // nor '<' would be taken for a command and parted from its field.
  explicit Script(const fs::path& file) {
    for (const std::string& line : Split(ReadFile(file), "\n")) {
      if (line.starts_with(' ') || line.starts_with('<')) {
        fields += line + "\n";
      } else {
        commands.push_back(line);
      }
    }
  }

  // The command goes in front of the one now at `place`; a place equal to the number of commands
  // appends it. The script itself stays unchanged, so variants do not build on each other.
  Script With(int place, const std::string& command) const {
    Script changed = *this;
    changed.commands.insert(changed.commands.begin() + place, command);
    return changed;
  }

  Script Without(int place) const {
    Script changed = *this;
    changed.commands.erase(changed.commands.begin() + place);
    return changed;
  }

  // The fields follow the last command, wherever the seed had them, so moving a command cannot cut
  // a field in two.
  std::string Text() const {
    std::string text;
    for (const std::string& command : commands) text += command + "\n";
    return text + fields;
  }

  Lines commands;
  std::string fields;
};

// gtest builds the fixture afresh for each parameter, so two seeds do not share a folder, while
// the many jobs made from one seed do.
class FuzzJob : public testing::TestWithParam<fs::path> {
 protected:
  Folder folder;
};

// gtest accepts only letters, digits and underscores in these names and wants each name once, so
// the files must be named to suit.
std::string NameOf(const testing::TestParamInfo<fs::path>& info) { return info.param.stem(); }

using Seed = FuzzJob;

TEST_P(Seed, SurvivesCommandsInAnyOrder) {
  const Script script(GetParam());
  const int count = Count(script.commands);
  for (int k = 0; k < count; ++k) {
    const std::string& command = script.commands[k];
    folder.ExpectOrderlyEnd(script.Without(k).Text());
    // The first command is doubled where it stands; a later one is put right behind the first,
    // ahead of the others it used to follow.
    folder.ExpectOrderlyEnd(script.With(std::min(k, 1), command).Text());
    if (command.starts_with("PRINT")) continue;
    for (int later = k + 1; later < count; ++later) {
      // A repeat at `later` stands right behind command later - 1. Behind a PRINT it is skipped,
      // as the place ahead of that run of PRINTs has been tried: with A, PRINT, PRINT, B and k =
      // 0, later = 1 is run, and 2 and 3 are not.
      if (script.commands[later - 1].starts_with("PRINT")) continue;
      folder.ExpectOrderlyEnd(script.With(later, command).Text());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(All, Seed, testing::ValuesIn(FuzzFiles("seeds")), NameOf);

/// Every command and report that names a molecule, with the fields of the seed "family".
constexpr const char* kMoleculeCommands[] = {"ZMATRIX=%s,FREEZM,<z>,</z>",
                                             "MOLXYZ=%s,XYZGADO,<xyz>,</xyz>",
                                             "FCXYZ=%s,XYZGADO,<xyz>,</xyz>",
                                             "VIBINTC=%s,INTCGADO,<internal>,</internal>",
                                             "GEOMPRN=%s,INTCGADO,<internal>,</internal>",
                                             "SET=BOND,%s,1,2,1.2",
                                             "SET=ANGLE,%s,2,1,3,120.0",
                                             "SET=TORSION,%s,4,1,2,3,170.0",
                                             "SPESR=%s",
                                             "GEDTERMS=%s,GTRM,<terms>,</terms>",
                                             "AMPLITUDES=%s,FREEU,<u>,</u>",
                                             "POTENTIAL=%s,FUNC,<potential>,</potential>",
                                             "GF=%s,AUTO,0.06",
                                             "F2C=%s,FREEFC,pcl3.fc",
                                             "F3C=%s,ARCHGAUSSIAN,pcl3.fc",
                                             "THERMOFREQ=%s,SIMPFREQ,<frequencies>,</frequencies>",
                                             "SYMCOORDS=%s,MATRIX,<symmetry>,</symmetry>",
                                             "CALCTHERMO=STAT,%s",
                                             "VIBPBM=DIRECT,%s",
                                             "PLOT=POTENTIAL,%s",
                                             "PRINT=BOND,%s,1,2",
                                             "PRINT=ANGLE,%s,2,1,3",
                                             "PRINT=TORSION,%s,4,1,2,3",
                                             "PRINT=XYZ,%s",
                                             "PRINT=XYZERR,%s",
                                             "PRINT=ALLGEOM,%s",
                                             "PRINT=ROTCONSTS,%s",
                                             "PRINT=GADOZM,%s",
                                             "PRINT=PARAMS,%s",
                                             "PRINT=POTENTIAL,%s",
                                             "PRINT=VIBR,%s",
                                             "PRINT=TERMS,%s",
                                             "PRINT=RSORTU,%s",
                                             "PRINT=FURTERMS,%s",
                                             "PRINT=GRAPHTERMS,%s",
                                             "PRINT=GF,%s",
                                             "PRINT=FULLIAT,%s",
                                             "PRINT=SYMMETRY,%s",
                                             "PRINT=SYMCOORDS,%s",
                                             "PRINT=MATRIXF2C,%s",
                                             "PRINT=SHRINKF2C,%s",
                                             "PRINT=F3CGAUSS,%s"};

class Relative : public testing::TestWithParam<const char*> {};

TEST_P(Relative, SurvivesEveryCommand) {
  const Folder folder;
  const Script script(SourceDir() / "tests/fuzz/seeds/family.job");
  for (const char* form : kMoleculeCommands) {
    // After BASE, after the geometry, and when the model is whole.
    for (const char* next : {"ZMATRIX", "AMPLITUDES", "BGL"}) {
      // The new command goes before the first one that begins with `next`. If there were none,
      // `at` would be the end and the command would come last.
      const auto at =
          std::ranges::find_if(script.commands, [&](auto& line) { return line.starts_with(next); });
      // Each form holds exactly one %s for the name: "PRINT=GF,%s" with "M" gives "PRINT=GF,M".
      folder.ExpectOrderlyEnd(script.With(at - script.commands.begin(), Format(form, GetParam())).Text());
    }
  }
}

// A dynamic parent, a named and an extra pseudoconformer, and an isotopomer.
INSTANTIATE_TEST_SUITE_P(All, Relative, testing::Values("M", "A", "M_addpsc3", "I"),
                         [](const auto& info) { return std::string(info.param); });

TEST(NotFinite, DrawsAWarningOnItsCommandAlone) {
  const Script script(SourceDir() / "tests/fuzz/seeds/minimize.job");
  // Whole lines are compared, so the seed must hold this command letter for letter, or Without
  // would get no valid place to erase.
  const auto background = std::ranges::find(script.commands, "BGL=1,1-1,2-1");
  const std::string report = RunJob(script.Without(background - script.commands.begin()).Text()).report;
  const std::string warning = From(report, "Some results");
  EXPECT_THAT(warning, testing::StartsWith("Some results of MINIMIZE are not finite."));
  // Without its first letter the warning just checked is no longer found, so the search can only
  // meet a second one.
  EXPECT_EQ(From(warning.substr(1), "Some results"), "");
}

TEST(NotFinite, TheWordsOfTheJobDrawNoWarning) {
  const RunResult run =
      RunJob(BaseField("jobname = test of inf and nan\nmolecules = nan\nAngleUnits = inf\n") +
             "<nan>\nformula = N2\n</nan>\nPRINT=INFO\nPRINT=XYZ,nan\n"
             "SEARCH=SCAN,GEDSMS,<s>,</s>\n<s>\n1 nan 3 1.2\n</s>\nSTOP\n");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_THAT(run.report, HasSubstr("test of inf and nan"));
  EXPECT_THAT(run.report, HasSubstr("Incorrect line [1 nan 3 1.2]."));
  EXPECT_THAT(run.report, testing::Not(HasSubstr("are not finite")));
}

TEST(Findings, StayMended) {
  const Folder folder;
  for (const fs::path& finding : FuzzFiles("findings")) {
    SCOPED_TRACE(finding);
    if (finding.extension() == ".job") {
      folder.ExpectOrderlyEnd(ReadFile(finding));
      continue;
    }
    // The image stays in the folder for the whole inner loop, as Start replaces the job alone.
    folder.Write(kImageUnderTest, ReadFile(finding));
    for (const fs::path& job : FuzzFiles("image_jobs")) folder.ExpectOrderlyEnd(ReadFile(job));
  }
}

/// Each asks for a great deal of work in the command that follows its DEBUG.
using LongJob = FuzzJob;

TEST_P(LongJob, ObeysThePause) {
  Process process = folder.Start(ReadFile(GetParam()));
  ASSERT_TRUE(process.WaitFor("X=5.751562e+02"));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // The answer is typed ahead of the signal, so that it is already waiting when the interrupt is
  // handled.
  process.Type("s\n");
  process.Signal(SIGINT);
  const RunResult run = process.Finish();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_THAT(run.report, EndsWith(" Program terminated. \n"));
}

INSTANTIATE_TEST_SUITE_P(All, LongJob, testing::ValuesIn(FuzzFiles("long_jobs")), NameOf);

}  // namespace
}  // namespace gado
