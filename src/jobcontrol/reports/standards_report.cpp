/*
 * Writes a fixed list of the two built-in standard gases, then a table of terms for each.
 * PrintStdParams supplies the frame and calls PrintStandard once per gas.
 */
#include "jobcontrol/reports/standards_report.h"

#include "experiment/standards/gases.h"

namespace gado {
namespace {

constexpr int kReportWidth = 51, kTableWidth = 38;

void PrintStandard(Report& report, StandardGas gas) {
  report.OutPrint("\n");
  report.OutPrint("%s standard parameters: \n", StandardName(gas));
  report.Rule(kTableWidth, " ");
  report.Write("   Term  |   r_a   |    U    |    a     \n");
  report.Rule(kTableWidth, " ");
  // The column headed U is filled from the member l.
  for (const StdTerm& term : StdTerms(gas)) {
    report.Write("   %s   %1.4f    %1.4f   %1.6f      \n", term.label, term.ra, term.l, term.a);
  }
  report.Rule(kTableWidth, " ");
}

}  // namespace

void PrintStdParams(Job& job, const JobString& /*line*/) {
  Report& report = job.report;
  report.OutPrint("\n");
  report.OutPrint("GED standards info: \n");
  report.Rule(kReportWidth);
  report.Write("  Available standard structures: \n");
  // This list is plain text, so it has to be kept in step with the PrintStandard calls below.
  report.Write("    1. CCl4 (default) \n");
  report.Write("    2. C6H6           \n");
  PrintStandard(report, StandardGas::CCl4);
  PrintStandard(report, StandardGas::C6H6);
  report.Rule(kReportWidth);
  report.OutPrint("\n");
}

}  // namespace gado
