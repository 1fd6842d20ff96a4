/*
 * Writes a summary of the job between two rules: its files, molecules, settings and nodes.
 * PrintInfo fixes the order of the sections and leaves most of them to helpers, which are given
 * the settings or nodes as constants and only write. Molecules go to PrintMoleculeInfo instead,
 * and by a reference that is not constant, because it may have their populations computed.
 */
#include "jobcontrol/reports/info_report.h"

#include "base/format.h"
#include "jobcontrol/reports/molecule_info.h"

namespace gado {
namespace {

// The last line takes whatever is neither of the two named methods, so a method added to the
// enumeration would be reported as combined until it gets its own test.
const char* MethodText(MinimizeMethod method) {
  if (method == MinimizeMethod::Lsq) return "LSQ only.";
  if (method == MinimizeMethod::GoldSec) return "golden section minimization only.";
  return "combined LSQ + golden section minimization.";
}

// Constant and Sigma are tested by name; the remaining case is printed as "linear".
const char* DampText(DampType type) {
  if (type == DampType::Constant) return "simple";
  return type == DampType::Sigma ? "sigma" : "linear";
}

// The remaining case is printed as kJ/mol, so a further unit needs a test of its own here.
const char* EnergyUnitText(EnergyUnit unit) {
  if (unit == EnergyUnit::Hartree) return "a.u.";
  return unit == EnergyUnit::Kcal ? "kcal/mol" : "kJ/mol";
}

void PrintMinimization(Report& report, const Settings& settings) {
  report.Write(" Minimization information:\n");
  report.Write("  Method: %s\n", MethodText(settings.MinMethod));
  report.Write("  Maximal number of iterations: %d     \n", settings.MaxIter);
  // The limits are printed in exponent form with two decimals, which keeps small ones readable:
  // 0.00015 appears as 1.50e-04, where %f would show 0.000150.
  report.Write("  StopMaxDer:      %1.2e \n", settings.StopMaxDer);
  report.Write("  StopDeltaMaxDer: %1.2e \n", settings.StopDeltaMaxDer);
  report.Write("  StopDeltaQs:     %1.2e \n", settings.StopDeltaQs);
  report.Write("  StopMaxAdd:      %1.2e \n", settings.StopMaxAdd);
  report.Write("  StopDeltaMaxAdd: %1.2e \n", settings.StopDeltaMaxAdd);
  report.Write("  MaxDerErr: %1.2e \n", settings.MaxDerErr);
  report.Write("  MinDerErr: %1.2e \n", settings.MinDerErr);
  report.Write("  Damp type: %s \n", DampText(settings.dampType));
  // The value is shown for the constant type alone; with the other types the report names the type
  // and gives no number.
  if (settings.dampType == DampType::Constant) report.Write("  Damp value: %f \n", settings.dampValue);
  report.Write("\n");
}

void PrintGrid(Report& report, const Settings& settings) {
  report.Write(" G-functions information:\n");
  report.Write("  Smin for g-functions: %f    \n", settings.GFsmin);
  report.Write("  Smax for g-functions: %f    \n", settings.GFsmax);
  report.Write("  Step for g-functions: %f    \n", settings.GFstep);
  // This section, like those for minimization, search and common settings, ends with a blank line
  // of its own, so the next one can start without writing one.
  report.Write("\n");
}

void PrintSearch(Report& report, const Settings& settings) {
  report.Write(" Search information:\n");
  report.Write("  Maximal time: %d seconds   \n", settings.SrchTime);
  report.Write("  ShowScanInfo: %s     \n", YesNo(settings.ShowScanInfo));
  report.Write("  PrintScanResults: %s     \n", YesNo(settings.PrintScanResults));
  report.Write("\n");
}

void PrintCommon(Report& report, const Settings& settings) {
  report.Write(" Common information:\n");
  report.Write("  Temperature: %f K  \n", settings.Temperature);
  // This names the unit in which energies are given to the job; nothing is converted here.
  report.Write("  Input potential energy units: %s \n", EnergyUnitText(settings.PotEUnits));
  // The two kinds are tested separately, so a setting that is neither leaves the line out.
  if (settings.GedBglApproxType == BglApprox::Spline) {
    report.Write("  Bgl approximation type: cubic spline \n");
  }
  if (settings.GedBglApproxType == BglApprox::Polynom) report.Write("  Bgl approximation type: polynom \n");
  report.Write("  Number of inflection points while IBGL: %d \n", settings.Nibgl);
  report.Write("  Angle units: %s  \n", settings.AngleUnits == AngleUnit::Degree ? "degree" : "radian");
  report.Write("  CoolChar: %s     \n", YesNo(settings.coolchar));
  report.Write("  Debug Level: %d     \n", settings.debug);
  report.Write("  Pseudograph width (Wplot): %d    \n", settings.Wplot);
  report.Write("  Pseudograph hight (Hplot): %d    \n", settings.Hplot);
  report.Write("\n");
}

void PrintNodes(Report& report, const std::vector<NetNode>& nodes) {
  // Without nodes not even the heading appears.
  if (nodes.empty()) return;
  // Opens with a blank line, unlike the other sections, because PrintInfo writes the iteration
  // limit just before it and adds none.
  report.Write("\n");
  report.Write(" Network-related information:\n");
  report.Write("  Nodes:\n");
  // The 16-bit port is widened to int when passed as a variable argument, which is what %d
  // expects.
  for (const NetNode& node : nodes) report.Write("    %s:%d \n", node.host.c_str(), node.port);
}

}  // namespace

void PrintInfo(Job& job, const JobString& /*line*/) {
  Report& report = job.report;
  report.Write(" \n");
  report.Write(" Base program information:\n");
  report.Rule(66);
  report.Write(" Input  file   %s     \n", job.JobFileName.c_str());
  report.Write(" Output file   %s     \n", job.ReportFileName.c_str());
  report.Write(" \n");
  report.Write(" Job main information:\n");
  report.Write("  Job name: %s\n", job.settings.jobname.c_str());
  report.Write("  Molecules information:\n");
  // Not a constant reference: PrintMoleculeInfo passes the molecule on to PcBoltzmann in some
  // cases.
  for (Molecule& mol : job.molecules) PrintMoleculeInfo(report, job.settings, mol);
  report.Write("\n");
  PrintMinimization(report, job.settings);
  PrintGrid(report, job.settings);
  PrintSearch(report, job.settings);
  PrintCommon(report, job.settings);
  report.Write(" Intensity extraction information:\n");
  report.Write("  Max. number of LSQ iterations: %d \n", job.settings.IntScanIter);
  PrintNodes(report, job.nodes);
  // The same length as the rule above the file names, so the two enclose the summary; change them
  // together.
  report.Rule(66);
  report.Write(" \n");
}

}  // namespace gado
