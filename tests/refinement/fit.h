#pragma once

#include <gtest/gtest.h>

#include <string>

#include "molecule/parameters.h"
#include "refinement/functional.h"
#include "refinement/setup.h"
#include "support/loaded_job.h"
#include "support/program.h"

// What the tests of refinements share.

namespace gado {

/// A job whose model is the truth behind its curves 1-1 and 2-1. Their scales have the groups 91 and 92.
struct PlantedJob {
  explicit PlantedJob(const std::string& text, double noise = 0.003, int seed = 1) : loaded(text) {
    loaded.AddCurve({.from = 2, .to = 18, .scale = 0.9, .noise = noise, .seed = 2 * seed}).Group = 91;
    loaded.AddCurve({.from = 8, .to = 34, .scale = 0.8, .noise = noise, .seed = 2 * seed + 1}).Group = 92;
  }

  void Run(const std::string& commands) { loaded.Run(commands); }
  std::string Text() { return loaded.Text(); }

  /// The state of the refinement that this line would start, evaluated.
  MinContext Context(const std::string& line) {
    MinContext ctx(job.molecules, job.curves);
    EXPECT_TRUE(MinSetUp(job.report, job.settings, ctx, *ParseJobString(line), {}, "")) << Text();
    Evaluate(ctx);
    return ctx;
  }

  double Evaluate(MinContext& ctx) { return MinEvaluate(job.report, job.settings, ctx); }

  double Move(MinContext& ctx, const std::vector<double>& step, double bound = kNoFunctional) {
    return MinUpDadePrm(job.report, job.settings, ctx, step, bound);
  }

  /// What these commands add to the report.
  std::string Output(const std::string& commands) {
    const std::size_t before = Text().size();
    Run(commands + "\n");
    return Text().substr(before);
  }

  LoadedJob loaded;
  Job& job = loaded.job;  // for short
};

/// The commands and fields of a phosgene record with these variables, and the amplitude groups 11 and 12.
inline std::string Phosgene(const std::string& name, const std::string& variables) {
  return WithField("ZMATRIX=" + name + ",FREEZM", "zm" + name,
                   "C\nO 1 rco\nCl 1 rccl 2 aoccl\nCl 1 rccl 2 aoccl 3 fold\n" + variables) +
         WithField("AMPLITUDES=" + name + ",FREEU", "u" + name, R"(C1 O2 - 0.037 0.002 11
C1 Cl3 - 0.050 0.001 11
C1 Cl4 - 0.050 0.001 11
O2 Cl3 - 0.056 0.0 12
O2 Cl4 - 0.056 0.0 12
Cl3 Cl4 - 0.065 0.0
)") +
         "GF=" + name + ",AUTO,0.05\n";
}

inline std::string Info(const std::string& name, const std::string& keys = "") {
  return "<" + name + ">\nformula=COCl2\n" + keys + "</" + name + ">\n";
}

inline const std::string kFlatVariables = "rco 1.18 1\nrccl 1.74 2\naoccl 124.0 3\nfold 180.0\n";

inline std::string StaticJob() {
  return BaseField("molecules=M\n") + Info("M") + Phosgene("M", kFlatVariables);
}

/// Two shapes that share their bonds and amplitudes, and in group 3 an angle of one and a dihedral of the
/// other.
inline std::string MixtureJob(const std::string& lastKeys = "") {
  return BaseField("molecules=M,N\n") + Info("M", "amount=0.6\nvarx=21\n") + Info("N", lastKeys) +
         Phosgene("M", kFlatVariables) +
         Phosgene("N", "rco 1.20 1\nrccl 1.75 2\naoccl 110.0 4\nfold 105.0 3\n");
}

/// Folding about the C=O bond, in a potential whose two coefficients share the group 31.
inline std::string DynamicJob(const std::string& type = "Fur1") {
  const std::string rigid = "rco 1.18 1\nrccl 1.74 2\naoccl 124.0 3\n";
  return BaseField("molecules=M\n") +
         Info("M", "gedmodel=dynamic\npsconfs=A,B\npcnum=7\nDynRelaxPln=2\nPotType=" + type + "\n") +
         Phosgene("A", rigid + "fold 180.0 -1\n") + Phosgene("B", rigid + "fold 90.0 -1\n") +
         WithField("POTENTIAL=M,FUNC", "pot", "Fourier1\nV1 -2.0 31\nV2 3.0 31\n");
}

/// The molecule and its 18-O isotopomer, weighted so that their constants count about as much as the curves.
inline std::string SpectroscopyJob() {
  const std::string errors = "ErrRotA=50.0\nErrRotB=50.0\nErrRotC=50.0\n";
  return BaseField("molecules=M\n") + Info("M", "isotopmols=Heavy\n" + errors) + Info("Heavy", errors) +
         Phosgene("M", kFlatVariables) +
         WithField("ZMATRIX=Heavy,FREEZM", "zmHeavy",
                   "C\nO 17.99916 1 rco\nCl 1 rccl 2 aoccl\nCl 1 rccl 2 aoccl 3 fold\n" + kFlatVariables);
}

/// Takes the constants of the present geometry for the measured ones, less a vibrational correction.
inline void PlantRotConstants(Job& job) {
  Molecule& mol = job.molecules[0];
  MolCalcRotConsts(job.report, mol);
  for (Molecule* record : {&mol, &mol.isotopomers[0]}) {
    for (RotConstant& constant : record->rot) {
      constant.correction = 3;
      constant.measured = constant.calculated - 3;
    }
  }
}

}  // namespace gado
