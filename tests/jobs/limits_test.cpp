// A run on a machine that withholds something: a folder, memory, or the time to finish.

#include <gmock/gmock.h>
#include <linux/securebits.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include <csignal>

#include "support/hostile_jobs.h"
#include "support/program.h"

namespace gado {
namespace {

namespace fs = std::filesystem;
using testing::AllOf;
using testing::AnyOf;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;

std::string SeedJob(const std::string& name) { return ReadFile(SourceDir() / "tests/fuzz/seeds" / name); }

/// Runs a job, which lies elsewhere if its name says so, in a working folder that nobody may write to.
RunResult RunInClosedFolder(const TempDir& dir, const std::string& jobFile) {
  // Without the write bit no entry can be made in or removed from the folder, though files already
  // there stay readable, so it has to be filled before this call.
  fs::permissions(dir.Path(), fs::perms::owner_write, fs::perm_options::remove);
  // Root passes permission checks through its capabilities. With SECBIT_NOROOT a program that root
  // executes no longer gains them, so the closed folder binds it like an ordinary user.
  const auto dropRootsRights = [] { prctl(PR_SET_SECUREBITS, SECBIT_NOROOT); };
  const RunResult run = Process(dir, {jobFile}, dropRootsRights).Finish();
  fs::permissions(dir.Path(), fs::perms::owner_write, fs::perm_options::add);
  return run;
}

TEST(ClosedFolder, EndsAJobThatLiesInIt) {
  const TempDir dir;
  dir.Write("job", "STOP\n");
  const RunResult run = RunInClosedFolder(dir, "job");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.screen, HasSubstr("Error while open out file!"));
}

TEST(ClosedFolder, CostsOtherJobsTheirPicturesOnly) {
  const TempDir dir, open;
  AddFuzzFiles(dir);
  // The job goes into the second folder, which stays writable, so its report can be made while
  // average.tif fails in the closed working folder.
  const RunResult run = RunInClosedFolder(dir, open.Write("job", SeedJob("pictures.job") + "STOP\n"));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_THAT(run.report,
              AllOf(HasSubstr("Error while open file average.tif"), HasSubstr("Normal program stop.")));
}

TEST(MemoryLimit, EndsTheJobWithAMessageWhereverItStrikes) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "A sanitizer cannot start under such a limit.";
#endif
  const TempDir dir;
  std::string job = SeedJob("dynamic_function.job");
  for (const auto& [small, large] : {std::pair<std::string, std::string>{"pcnum = 4", "pcnum = 2000"},
                                     {"GFstep = 2.0", "GFstep = 0.2"},
                                     {"CpuNum = 1", "CpuNum = 3"}}) {
    // If the seed lacks one of these settings, find returns npos and replace throws
    // std::out_of_range, so the test cannot quietly run a smaller job.
    job.replace(job.find(small), small.size(), large);
  }
  dir.Write("job", job);
  int failures = 0;
  // The limit starts at 10 MiB and grows by an eighth, from 10485760 to 11796480 bytes and so on,
  // until the job succeeds. Each failure on the way has to be an orderly one, with exit code 1 and
  // a message.
  for (rlim_t bytes = 10 << 20;; bytes += bytes / 8) {
    // Each round starts without the file of an earlier one; remove merely returns false when there
    // is none.
    fs::remove(dir.Path() / "job_1.ks");
    const rlimit limit = {bytes, bytes};
    const RunResult run = Process(dir, {"job"}, [&] { setrlimit(RLIMIT_AS, &limit); }).Finish();
    if (run.exitCode == 0) break;
    ASSERT_EQ(run.exitCode, 1) << bytes;
    ASSERT_THAT(From(run.report, "Program error!"),
                AnyOf(HasSubstr("lloc"), HasSubstr("Can't start thread")));
    ++failures;
  }
  // At least four limits must have been too small, or the loop has tried too few places of
  // failure.
  EXPECT_GT(failures, 3);
}

TEST(MemoryLimit, EndsNodeInfoWithItsOwnWordWhenAThreadIsRefused) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "A sanitizer cannot start under such a limit.";
#endif
  const TempDir dir;
  dir.Write("job",
            BaseField("nodes=127.0.0:1.50\nnodes=127.0.0:1.51\nnodes=127.0.0:1.52") + "PRINT=NODEINFO\n");
  // A new thread takes a stack as large as the main one's limit, which the address space cannot hold.
  const rlimit stack = {2UL << 30, 2UL << 30}, space = {1UL << 30, 1UL << 30};
  const auto refuseThreads = [&] {
    setrlimit(RLIMIT_STACK, &stack);
    setrlimit(RLIMIT_AS, &space);
  };
  const RunResult run = Process(dir, {"job"}, refuseThreads).Finish();
  EXPECT_EQ(run.exitCode, 1);
  // The refusal has to be the very end of the report, and the general error heading tested above
  // must not appear.
  EXPECT_THAT(run.report, AllOf(EndsWith(" sec)\n\nCan't create thread."), Not(HasSubstr("Program error!"))));
}

TEST(Kill, LeavesTheReportWholeUpToItsLastLine) {
  // The screen cannot hold all that the job shows, so the job is still running when it is killed.
  std::string job = SeedJob("minimize.job");
  for (int i = 0; i < 20000; ++i) job += "DEBUG\n";
  const TempDir dir;
  dir.Write("job", job);
  Process process(dir, {"job"});
  ASSERT_TRUE(process.WaitFor("X=5.751562e+02"));
  // SIGKILL cannot be caught, so the program gets no chance to flush its buffers. What the report
  // holds now was handed to the system before the kill.
  process.Signal(SIGKILL);
  const RunResult killed = process.Finish();
  EXPECT_EQ(killed.exitCode, -SIGKILL);

  const std::string whole = RunJob(job).report;
  // The yardstick is the same job run undisturbed: equal line counts show that no line is lost,
  // and the last 200 characters that the end is not cut.
  EXPECT_EQ(std::ranges::count(killed.report, '\n'), std::ranges::count(whole, '\n'));
  EXPECT_THAT(killed.report, EndsWith(whole.substr(whole.size() - 200)));
}

}  // namespace
}  // namespace gado
