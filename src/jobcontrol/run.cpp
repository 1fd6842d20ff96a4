/*
 * Carries a command line through to an exit code. RunProgram chooses between a job file, the
 * client mode and the usage text; the first two go through Run, which builds the Job and lets
 * RunGuarded call the mode's function and turn exceptions into exit codes. The report is flushed
 * after that on every such path, and a failed write turns even a successful run into a failure.
 * RunJobFile opens the input before it makes a report, so a job file that can't be opened leaves
 * no empty report behind.
 */
#include "jobcontrol/run.h"

#include <cerrno>
#include <cinttypes>
#include <new>
#include <stdexcept>

#include "base/fatal_error.h"
#include "base/format.h"
#include "jobcontrol/interpreter.h"
#include "jobcontrol/job.h"
#include "jobcontrol/version.h"
#include "platform/machine.h"

namespace gado {
namespace {

constexpr int kSuccess = 0;
constexpr int kFailure = 1;

void PrintUsage(std::FILE* screen, const std::string& program) {
  std::fprintf(screen, "GADO %s (Build: %d) \n", kVersion, kBuildNumber);
  std::fprintf(screen, "Usage: \n");
  std::fprintf(screen, "%s <inputfile> \n", program.c_str());
}

/// Makes the first of job_1.ks, job_2.ks, ... that does not exist. Testing and making are one step, so
/// runs that start at the same moment get different reports.
File CreateNumberedReport(Job& job) {
  for (int number = 1;; ++number) {
    job.ReportFileName = Format("%s_%d.ks", job.JobFileName.c_str(), number);
    // The "x" makes fopen fail if the file exists, and only that failure moves on to the next
    // number. With job_1.ks and job_2.ks present, job_3.ks is made. Other errors, such as a
    // directory without write permission, would come back for each number, so they end the loop
    // with an empty File, which StartReport refuses.
    File file(std::fopen(job.ReportFileName.c_str(), "wx"));
    if (file || errno != EEXIST) return file;
  }
}

void StartReport(Job& job, File file) {
  if (!file) FatalError("Error while open out file!");
  Report& report = job.report;
  report.Attach(std::move(file));
  report.OutPrint("GADO started at %s", DateText(job.StartTime).c_str());
  report.OutPrint("GADO %s for OS/2 Warp and eComStation. \n", kVersion);
  report.OutPrint("Build %d \n", kBuildNumber);
  if (job.settings.CpuNum > 1) report.OutPrint("SMP mode turned on.\n");
  report.OutPrint("\n");
  report.Screen("Ok\n");
}

void NormalStop(Job& job) {
  MolFreeAll(job.molecules);
  Report& report = job.report;
  const std::time_t now = std::time(nullptr);
  const long seconds = now - job.StartTime;
  report.OutPrint("\n \n \n");
  report.Rule(78, "", '*');
  report.OutPrint("%s", DateText(now).c_str());
  report.OutPrint("Normal program stop.\n");
  report.OutPrint("Heap is good.\n");
  report.OutPrint("Wall-clock time: %1.2f seconds. \n", job.clock.Seconds());
  // Days are split off first, then each unit is reduced by the next larger one: 93784 seconds
  // print as 1 day, 2 hours, 3 minutes and 4 seconds.
  report.OutPrint("Total time: %ld days %ld hours %ld minutes %ld seconds\n", seconds / 86400,
                  seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
  report.Rule(78, "", '*');
}

void WriteErrorBlock(Report& report, const std::string& message, std::time_t startTime) {
  const MemoryFigures memory = QueryMemory();
  const std::time_t now = std::time(nullptr);
  const long seconds = now - startTime;
  report.Write("  \n");
  report.Rule(57, "", '*');
  report.Write(" Program error! \n");
  report.Write(" %s \n", message.c_str());
  report.Write(" Total phys memory available: %" PRIu64 " Mb \n\n", memory.freePhysical >> 20);
  report.Write(" Totalmemavl  %" PRIu64 " bytes in heap \n", memory.freeHeap);
  report.Write("  MaxLmemavl  %" PRIu64 " bytes in heap \n", memory.largestHeapBlock);
  report.Write(" Stackmemavl  %" PRIu64 " bytes in stack \n", memory.freeStack);
  report.Write("  \n");
  report.Write(" %s", DateText(now).c_str());
  // There are no days here, so the hours run past 24: 93784 seconds print as 26 hours, 3 minutes
  // and 4 seconds.
  report.Write(" Total time: %ld hours %ld minutes %ld seconds. \n", seconds / 3600, seconds / 60 % 60,
               seconds % 60);
  report.Rule(57, "", '*');
}

int EndWithError(Job& job, const std::string& message) {
  // An error can come before StartReport has attached a file. Then the message goes to the screen
  // alone.
  if (job.report.HasFile()) WriteErrorBlock(job.report, message, job.StartTime);
  job.report.ShowCoolChar(Report::CoolChar::Erase);
  job.report.Screen(" Err\n%s \nStop program! \n", message.c_str());
  return kFailure;
}

// Only a fatal halt has its message printed here. A failed one just sets the exit code, and the
// remaining kind counts as a success.
int EndEarly(Job& job, const Halt& halt) {
  if (halt.kind == Halt::Kind::Fatal) return EndWithError(job, halt.message);
  if (halt.kind == Halt::Kind::Failed) return kFailure;
  job.report.OutPrint("Program terminated. \n");
  return kSuccess;
}

int RunJobFile(Job& job) {
  if (!OpenInput(job.JobFileName)) {
    job.report.Screen("Error while open job file!\n%s\n", job.JobFileName.c_str());
    return kFailure;
  }
  StartReport(job, CreateNumberedReport(job));
  Main(job);
  // The closing block, and the freeing of the molecules before it, depend on the flag as Main
  // leaves it.
  if (job.stopped) NormalStop(job);
  return kSuccess;
}

int RunClient(Job& job) {
  job.ReportFileName = job.JobFileName;
  // Mode "a" keeps what the file already holds and writes behind it.
  StartReport(job, File(std::fopen(job.ReportFileName.c_str(), "a")));
  return kSuccess;
}

/// The one place where whatever ends a job early arrives.
int RunGuarded(Job& job, int (*run)(Job&)) {
  try {
    return run(job);
  } catch (const Halt& halt) {
    return EndEarly(job, halt);
  } catch (const std::bad_alloc&) {
    return EndWithError(job, "Memory alloc error.");
  } catch (const std::length_error&) {
    return EndWithError(job, "Memory alloc error.");
  }
}

int Run(const std::string& jobFileName, int (*run)(Job&), std::FILE* screen) {
  Job job(screen);
  job.JobFileName = jobFileName;
  job.report.Screen("Initializing GADO....");
  const int exitCode = RunGuarded(job, run);
  // Buffered text may fail to reach the disk only now, so the flush has to come before the
  // question whether a write failed.
  job.report.Flush();
  if (!job.report.WriteFailed()) return exitCode;
  job.report.Screen("Error while write out file %s! The report is incomplete. \n",
                    job.ReportFileName.c_str());
  return kFailure;
}

}  // namespace

int RunProgram(const std::vector<std::string>& commandLine, std::FILE* screen) {
  if (commandLine.size() == 2) return Run(commandLine[1], RunJobFile, screen);
  if (commandLine.size() == 3 && commandLine[1] == "-cli") return Run("client.txt", RunClient, screen);
  PrintUsage(screen, commandLine.empty() ? "gado" : commandLine[0]);
  return kSuccess;
}

}  // namespace gado
