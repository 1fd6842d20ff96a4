#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/count.h"
#include "base/workers.h"
#include "diffraction/curves.h"
#include "diffraction/sms_theory.h"
#include "molecule/registry.h"
#include "numeric/matrix.h"

// The state of one MINIMIZE, ROBUSTM or SEARCH. A list with a value for each variable is in the order of
// MinContext::Vars.

namespace gado {

/// The kinds of data whose weighted squared residuals add up to X^2.
struct Functional {
  bool curves = false;
  bool rotConstants = false;
  bool images = false;  // they are listed, but add nothing

  bool Any() const { return curves || rotConstants || images; }
};

/// Names a job molecule or one of its isotopomers.
struct RecordRef {
  int molecule = 0;
  int isotopomer = -1;
  bool operator==(const RecordRef&) const = default;
};

/// A parameter that a variable moves.
struct MinLink {
  RecordRef record;
  PrmType Type = PrmType::Bond;
  int Index = 0;
  double Delta = 0;  // its value less that of the variable
};

/// One refined quantity: the scale of a curve, a mole fraction, or all parameters of one group.
struct MinVar {
  PrmType Type = PrmType::Bond;
  int Group = 0;
  int K = 0, L = 0;            // of a scale, distance and curve; else the molecule and the index in it
  std::vector<MinLink> moves;  // its own parameter, then those linked to it; none for a scale
  double Initial = 0;
};

/// A curve of the functional.
struct MinCurveRef {
  CurveRef ref;
  int first = 0;  // where its points begin in MinContext::points
  double Rf = 0;  // percent
};

/// A measured rotational constant.
struct MwTerm {
  RecordRef record;
  int axis = 0;
};

struct MinContext {
  MinContext(Molecules& jobMolecules, IntTable& jobCurves) : molecules(jobMolecules), table(jobCurves) {}

  Molecules& molecules;
  IntTable& table;

  Functional functional;
  std::vector<MinVar> Vars;
  std::vector<MinCurveRef> Curves;
  SmsPoints points;  // of all those curves, one after the other
  std::vector<MwTerm> MwTerms;
  std::vector<std::string> images;
  Workers workers;

  // Of the parameters that were tried last, whether or not they were kept
  double X2Ged = 0, X2Mw = 0;
  double TotalRf = 0;  // percent

  /// While it is there, steps and derivatives refer to its columns and not to the variables themselves.
  std::optional<Matrix> Ortho;
  int Failures = 0;  // rejected steps in a row

  int VarCount() const { return Count(Vars); }

  Molecule& Record(RecordRef ref) { return RecordIn(molecules, ref); }
  const Molecule& Record(RecordRef ref) const { return RecordIn(molecules, ref); }
  RotConstant& Constant(const MwTerm& term) { return Record(term.record).rot[term.axis]; }
  const RotConstant& Constant(const MwTerm& term) const { return Record(term.record).rot[term.axis]; }

 private:
  static Molecule& RecordIn(Molecules& molecules, RecordRef ref) {
    Molecule& mol = molecules[ref.molecule];
    return ref.isotopomer < 0 ? mol : mol.isotopomers[ref.isotopomer];
  }
};

/// Measured minus model, in MHz.
inline double Residual(const RotConstant& constant) {
  return constant.measured + constant.correction - constant.calculated;
}

/// Measured minus model at point k, after the theory has been computed.
inline double Residual(const IntCurve& curve, int k) { return curve.sMexp[k] - curve.Scale * curve.sMth[k]; }

}  // namespace gado
