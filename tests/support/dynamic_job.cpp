/*
 * Assembles the text of jobs for one molecule M, and for a dynamic peroxide whose z-matrix fields
 * follow from a list of torsions.
 */
#include "support/dynamic_job.h"

#include "base/constants.h"
#include "base/count.h"
#include "base/format.h"
#include "support/program.h"

namespace gado {

std::string MoleculeM(const std::string& keys, const std::string& settings) {
  return BaseField("molecules=M\n" + settings) + "<M>\n" + keys + "\n</M>\n";
}

std::string DynamicPeroxide(const std::vector<double>& torsions, const std::string& keys,
                            const std::string& settings) {
  std::string names, fields;
  for (int k = 0; k < Count(torsions); ++k) {
    const std::string name = Format("P%d", k + 1);
    // The leading comma also parts the first name from its key: "psconfs,P1,P2".
    names += "," + name;
    // The torsion is printed in degrees but the bond is computed from radians: 120 degrees give
    // about 1.4423. Later pseudoconformers get group 0 where P1 has 7 and −1.
    fields +=
        WithField("ZMATRIX=" + name + ",FREEZM", "z" + name,
                  Format("O\nO 1 rOO\nH 1 0.96 2 a1\nH 2 0.96 1 a1 3 tau\n"
                         "rOO %.14f %d\na1 100.0\ntau %.14f %d\n",
                         PeroxideBond(torsions[k] * kRadiansPerDegree), k ? 0 : 7, torsions[k], k ? 0 : -1));
  }
  return MoleculeM("formula=H2O2\ngedmodel=dynamic\npsconfs" + names + "\n" + keys, settings) + fields;
}

}  // namespace gado
