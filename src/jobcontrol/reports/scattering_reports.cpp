/*
 * Tabulates the scattering functions kept in a molecule's gf member against its grid of s values.
 * Both reports stop with a message if their data is empty, and otherwise walk the grid by index.
 * The value arrays therefore have to be as long as GfS.
 */
#include "jobcontrol/reports/scattering_reports.h"

#include "base/count.h"

namespace gado {

void PrintGFunctions(Report& report, const Settings& settings, Molecule& mol) {
  const GFunctions& gf = mol.gf;
  if (gf.GfTerms.empty()) return report.Write("Could't print G-functions! (Gfun not init) \n");
  if (settings.debug > 1) report.Write("Start writing g-functions... \n");
  report.OutPrint("\n");
  report.OutPrint("%s> G-functions Information: \n", mol.name.c_str());
  report.Rule(78);
  // Taking the ends of the grid requires at least one point in it.
  report.OutPrint("Smin=%f Smax=%f Step=%f \n", gf.GfS.front(), gf.GfS.back(), gf.Step);
  report.Write("       S    ");
  for (const GfTerm& term : gf.GfTerms) {
    report.Write("  Term %c%c%c%c ", term.Sym1.first, term.Sym1.second, term.Sym2.first, term.Sym2.second);
  }
  report.Write("\n");
  for (int p = 0; p < Count(gf.GfS); ++p) {
    report.Write("  %9.6f ", gf.GfS[p]);
    // One column per term, in the order of the heading above.
    for (const GfTerm& term : gf.GfTerms) report.Write(" % 1.7f ", term.g.y[p]);
    report.Write("\n");
  }
  report.Rule(78);
}

void PrintAtomicIntensity(Report& report, const Settings& /*settings*/, Molecule& mol) {
  const GFunctions& gf = mol.gf;
  if (gf.GfIat.empty()) return report.Write("%s> Atomic scattering is not initialized.\n", mol.name.c_str());
  report.Write("\n");
  report.OutPrint("Atomic scattering from %s \n", mol.name.c_str());
  report.Rule(51);
  report.Write("    S   |           Iat         |        Iat*s^4    \n");
  report.Rule(51);
  for (int p = 0; p < Count(gf.GfS); ++p) {
    const double s = gf.GfS[p], Iat = gf.GfIat[p];
    // The point s = 0 gets no row. The last column scales by the fourth power: s = 2 with an
    // intensity of 10 gives 160.
    if (s != 0) report.Write(" %9.6f  %17.6f         %13.6e \n", s, Iat, Iat * s * s * s * s);
  }
  report.Rule(51);
}

}  // namespace gado
