// How a run starts and ends, and how its lines are read.

#include <gmock/gmock.h>
#include <sched.h>
#include <sys/resource.h>

#include <csignal>
#include <list>

#include "support/program.h"

namespace gado {
namespace {

using testing::AllOf;
using testing::ContainsRegex;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// Where this line shows on the screen, a DEBUG command was carried out, so the tests use it to
// tell how far a job got.
constexpr const char* kDebugLine = "X=5.751562e+02 \n";

TEST(Run, EndsAtStopWithItsSummary) {
  const RunResult run = RunJob("STOP\nDEBUG\n");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.screen, "Initializing GADO....Ok\n");
  EXPECT_THAT(run.report,
              ContainsRegex("^ GADO started at .{24}\n"
                            " GADO 1.5.2 release for OS/2 Warp and eComStation. \n Build 6567 \n"));
  EXPECT_THAT(run.report, ContainsRegex("\n \\*{78}\n .{24}\n Normal program stop.\n Heap is good.\n"
                                        " Wall-clock time: [0-9.]+ seconds. \n"
                                        " Total time: 0 days 0 hours 0 minutes [0-9]+ seconds\n \\*{78}\n$"));
}

// Reaching the end of the job prints no closing block. An indented, lower-case or hashed STOP does
// not end the run: the last line is still carried out, although it has no line end and merely
// begins with DEBUG.
TEST(Run, EndsQuietlyWithItsFile) {
  const RunResult run = RunJob(" STOP\nstop\n#STOP\nPRINTINFO,all\nDEBUGGER");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.screen, std::string("Initializing GADO....Ok\n") + kDebugLine);
  EXPECT_THAT(run.report, Not(ContainsRegex("stop|information")));
}

// DEBUG follows each faulty line, and the screen has to end with the error block, so nothing after
// the fault may run. The third case differs from the fourth only in the letter case of its type;
// the fourth names tags that never come.
TEST(Run, EndsAtAFatalErrorWithItsBlock) {
  const std::pair<std::string, std::string> cases[] = {
      {"PRINT=", "Bad PRINT string. (ret=5).\n"},
      {"BASE=BASE,<a>", "Bad BASE string. (incorrect number of tags or field types).\n"},
      {"BASE=base,<a>,</a>", "Bad BASE string. (incorrect field type=base).\n"},
      {"BASE=BASE,<a>,</a>", "Error close file!"},
  };
  for (const auto& [line, message] : cases) {
    const RunResult run = RunJob(line + "\nDEBUG\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.screen, EndsWith(" Err\n" + message + " \nStop program! \n"));
    EXPECT_THAT(run.report,
                HasSubstr("*\n Program error! \n " + message + " \n Total phys memory available: "));
    EXPECT_THAT(run.report, ContainsRegex(" Total time: 0 hours 0 minutes [0-9]+ seconds. \n \\*{57}\n$"));
  }
}

TEST(Run, PausesOnASignalAndObeysTheAnswer) {
  // The job cannot finish before its screen has been read, since no pipe holds that much.
  std::string job;
  // Each DEBUG puts 16 bytes on the screen, 3.2 million in all, so an unread pipe fills up and
  // holds the program back.
  for (int i = 0; i < 200000; ++i) job += "DEBUG\n";
  const TempDir dir;
  dir.Write("job", job + "STOP\n");

  Process process(dir, {"job"});
  // The first two answers have to resume the run, since the next round needs a live program to
  // pause; "Ss" does so although it contains an s. Only the last answer ends it.
  for (const auto& [signal, answer] : {std::pair{SIGINT, "Ss\n"}, {SIGQUIT, "\n"}, {SIGINT, "stop\n"}}) {
    // SIGINT and SIGQUIT end a process by default, so the job must be seen at work before it is
    // signalled.
    ASSERT_TRUE(process.WaitFor(kDebugLine));
    process.Signal(signal);
    ASSERT_TRUE(
        process.WaitFor("\nProcess paused... \nType s to stop program \n       any key to resume \n"));
    process.Type(answer);
  }
  const RunResult run = process.Finish();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_THAT(run.screen, EndsWith("resume \n"));
  EXPECT_THAT(run.report, EndsWith("\n Program terminated. \n"));
}

// Two plain names give the usage text and count as success. A lone -cli is taken as the name of a
// job, and both it and the folder itself fail before a report file is made.
TEST(Run, WithoutAJobWritesNoReport) {
  const TempDir dir;
  const RunResult usage = Process(dir, {"a", "b"}).Finish();
  EXPECT_EQ(usage.exitCode, 0);
  EXPECT_THAT(usage.screen, StartsWith("GADO 1.5.2 release (Build: 6567) \nUsage: \n"));
  for (const std::string name : {"-cli", "."}) {
    const RunResult run = Process(dir, {name}).Finish();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.screen, EndsWith("Error while open job file!\n" + name + "\n"));
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST(Run, AsAClientAppendsItsHeader) {
  const TempDir dir;
  dir.Write("client.txt", "earlier\n");
  EXPECT_EQ(Process(dir, {"-cli", "any"}).Finish().exitCode, 0);
  EXPECT_THAT(dir.Read("client.txt"), StartsWith("earlier\n GADO started at "));
}

TEST(Run, TakesTheFirstFreeReportEvenInACrowd) {
  const TempDir dir;
  const std::string name(200, 'j');
  dir.Write(name, "STOP\n");
  dir.Write(name + "_2.ks", "earlier");
  // A list never moves its elements, so Process need not be movable. All eight are started before
  // the first is waited for, so that they compete for the report names.
  std::list<Process> crowd;
  for (int i = 0; i < 8; ++i) crowd.emplace_back(dir, std::vector{name});
  for (Process& process : crowd) EXPECT_EQ(process.Finish().exitCode, 0);

  EXPECT_EQ(dir.Read(name + "_2.ks"), "earlier");
  for (const int number : {1, 3, 4, 5, 6, 7, 8, 9}) {
    const std::string report = dir.Read(name + "_" + std::to_string(number) + ".ks");
    // If the last header found is at position 0, it is also the only one, so no two runs wrote to
    // this file.
    EXPECT_EQ(report.rfind(" GADO started"), 0U);
    EXPECT_THAT(report, HasSubstr("Normal program stop."));
  }
}

TEST(Run, FailsWhenItsReportCannotBeMade) {
  const TempDir dir;
  // The job's own name fits the usual limit of 255 bytes; with the five of _1.ks the report's
  // comes to 258.
  const std::string name(253, 'j');  // the report's name is longer than a folder allows
  dir.Write(name, "STOP\n");
  const RunResult run = Process(dir, {name}).Finish();
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.screen, "Initializing GADO.... Err\nError while open out file! \nStop program! \n");
}

TEST(Run, OnAFullDiskShowsTheRestAndFails) {
  const TempDir dir;
  dir.Write("job", "PRINT=INFO\nSTOP\n");
  // A write past this limit of 500 bytes raises SIGXFSZ, which kills a process by default, so the
  // exit code of 1 also needs the program to outlive that signal.
  const rlimit size = {500, 500};
  const RunResult run = Process(dir, {"job"}, [&] { setrlimit(RLIMIT_FSIZE, &size); }).Finish();
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.screen, AllOf(HasSubstr("Normal program stop."), HasSubstr("The report is incomplete.")));
}

TEST(Run, SkipsTheWholeOfALongLine) {
  const auto padded = [](int length) { return "DEBUG" + std::string(length - 5, ' '); };
  // All three lines begin with DEBUG, but just one may run. In the last, STOP comes after 598
  // characters, twice the 299 that the message quotes: if the rest of a long line were read as
  // further lines, STOP would be obeyed and the closing block would end the report.
  const RunResult run = RunJob(padded(298) + "\r\n" + padded(299) + "\n" + padded(598) + "STOP\n");
  EXPECT_EQ(run.screen, std::string("Initializing GADO....Ok\n") + kDebugLine);
  EXPECT_THAT(run.report, EndsWith(" Main> Too long string in input file! \n " + padded(299) +
                                   " ... \n Line ignored!\n\n"));
}

TEST(BaseField, ChangesOnlyWhatItNames) {
  // Key and value may come in either order, a semicolon hides a line, and 0x10 is read as 16. The
  // port 010 is octal and prints as 8, while the address keeps its text. The later damp=1 leaves
  // the value 0.5 standing.
  const RunResult run =
      RunJob(BaseField("jobname = My job, try 2\r\n7 MaxIter\nMaxDerErr=1.0e-7\nStopMaxDer=1.0e-3\n"
                       "damp=0.5\n;damp=linear\nSrchTime=0x10\nPotEUnits=au\nnodes=10.0.0.010:010") +
             "BASE=BASE,<b>,</b>\n<b>\nWplot=60\nmaxiter=9\ndamp=1\n</b>\nPRINT=INFO\n");
  for (const char* line : {"Job name: My job, try 2\n", "iterations: 7 ", "MaxDerErr: 1.00e-04",
                           "MinDerErr: 1.00e-07", "simple \n  Damp value: 0.500000", "time: 16 seconds",
                           "units: a.u. \n", "(Wplot): 60 ", "    10.0.0.010:8 \n"}) {
    EXPECT_THAT(run.report, HasSubstr(line));
  }
  std::string report = run.report;
  const std::string unknown = " Warning! [maxiter] key is unknown. Line 16 ignored: maxiter=9\n";
  // The warning has to be there before it is cut out, as erase throws when find returns npos. Its
  // line number counts from the top of the job, not of the field.
  ASSERT_THAT(report, HasSubstr(unknown));
  EXPECT_THAT(report.erase(report.find(unknown), unknown.size()), Not(HasSubstr("ignored")));
}

TEST(BaseField, ReportsBadValuesAndKeepsTheSetting) {
  // Keys are strict about the form of a number: GFsmax refuses the integer 50 and Wplot the
  // decimal 70.0. Values too large for their type, such as -0x100000000, are quoted as they were
  // written.
  const std::pair<std::string, std::string> cases[] = {
      {"GFsmax = 50", "Warning! [GFsmax] key has no value."},
      {"Wplot = 70.0", "Warning! [Wplot] key has no value."},
      {"MinMethod", "Warning! [MinMethod] key has no value."},
      {"nodes", "Warning! [nodes] key has no mols."},
      {"Hplot = 0", "[Hplot] key incorrect value (0)."},
      {"coolchar = 2", "[coolchar] key incorrect value (2)."},
      {"StopMaxDer = 0.0", "[StopMaxDer] key incorrect value (0.000000)."},
      {"MaxIter = 99999999999999", "[MaxIter] key incorrect value (99999999999999)."},
      {"debug = -0x100000000", "[debug] key incorrect value (-0x100000000)."},
      {"GFsmin = -1.0e-7", "[GFsmin] key incorrect value (-1.0e-7)."},
      {"damp = -0.5", "[damp] key incorrect value (-0.500000)."},
      {"AngleUnits = Radian", "[AngleUnits] key incorrect value (Radian)."},
  };
  std::string keys, messages;
  for (const auto& [key, message] : cases) {
    keys += "  " + key + "\n";
    messages += " " + message + " Line ignored.\n";
  }
  const RunResult run = RunJob(BaseField(keys) + "PRINT=INFO\n");
  // The messages are joined, so they must stand in the order of the keys with nothing between
  // them.
  EXPECT_THAT(run.report, HasSubstr(messages));
  EXPECT_THAT(run.report, EndsWith(From(RunJob("PRINT=INFO\n").report, "Base program information")));
}

TEST(Run, CountsTheProcessorsThatItMayUse) {
  cpu_set_t allowed;
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  for (const int count : {1, 2}) {
    if (CPU_COUNT(&allowed) < count) continue;
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    // The check above guarantees enough processors for this loop to end. With 2, 5 and 7 allowed
    // and a count of 2, it chooses 2 and 5.
    for (int cpu = 0; CPU_COUNT(&chosen) < count; ++cpu) {
      if (CPU_ISSET(cpu, &allowed)) CPU_SET(cpu, &chosen);
    }
    const TempDir dir;
    dir.Write("job", "PRINT=COMPINFO\n");
    const RunResult run =
        Process(dir, {"job"}, [&] { sched_setaffinity(0, sizeof chosen, &chosen); }).Finish();
    EXPECT_EQ(NumbersAfter(run.report, "Processors number:").at(0), count);
    EXPECT_EQ(run.report.find("SMP mode turned on.") != std::string::npos, count > 1) << count;
  }
}

TEST(CompInfo, DescribesThisMachine) {
  const std::string report = RunJob("PRINT=COMPINFO\n").report;
  EXPECT_GT(NumbersAfter(report, "Total physical memory:").at(0), 100);
  EXPECT_GE(NumbersAfter(report, "Processors number:").at(0), 1);
  // This is the spacing of double at 1, 2 to the power -52.
  EXPECT_THAT(report, HasSubstr("   eps:    2.22e-16 \n"));
}

}  // namespace
}  // namespace gado
