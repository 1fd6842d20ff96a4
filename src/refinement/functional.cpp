/*
 * Moves the variables of a refinement and finds X^2 where they land. A move is first cut so that
 * the mole fractions stay within the room left by the molecules that are not refined, then written
 * to the curve scales and linked parameters. MinEvaluate renews amounts, populations and geometry,
 * in that order, before it compares theory with data and leaves the partial sums in the context.
 * MinUpDadePrm does both and falls back on a SavedModel if the step is refused, while MinSetVars
 * only writes parameters, so MinEvaluate has to follow it.
 */
#include "refinement/functional.h"

#include <algorithm>
#include <cmath>

#include "base/constants.h"
#include "base/pause.h"
#include "diffraction/r_factor.h"
#include "molecule/parameters.h"
#include "molecule/placement.h"
#include "molecule/populations.h"
#include "refinement/variables.h"

namespace gado {
namespace {

/// No parameter of a molecule comes near this; beyond it sums of them could overflow.
constexpr double kMaxValue = 1e100;

/// The mole fractions that variables can move, and how much of the mixture they may take together.
struct Fractions {
  std::vector<int> vars;
  double free = 1;
};

// The last molecule is never subtracted, so its share counts as room. With amounts 0.5, 0.2 and
// 0.3 and only the first refined, free is 1 - 0.2 = 0.8.
Fractions FindFractions(const MinContext& ctx) {
  Fractions fractions;
  std::vector<bool> refined(ctx.molecules.size());
  for (int i = 0; i < ctx.VarCount(); ++i) {
    if (ctx.Vars[i].Type != PrmType::Xmol || IsLastFraction(ctx, ctx.Vars[i])) continue;
    fractions.vars.push_back(i);
    refined[ctx.Vars[i].K] = true;
  }
  for (int m = 0; m < Count(ctx.molecules) - 1; ++m) {
    if (!refined[m]) fractions.free -= ctx.molecules[m].amount;
  }
  // A negative value would put the upper bound of the clamp in LimitFractionSteps below its lower
  // one.
  fractions.free = std::max(fractions.free, 0.0);
  return fractions;
}

// Cuts each step by itself first, then shrinks all of them by one factor if their sum exceeds the
// room. With free 1, amounts 0.5 and 0.3 and steps 0.3 and 0.1, room is 0.2 and growth 0.4, so the
// steps become 0.15 and 0.05 and the amounts add up to 1. The step vector counts from 1, the
// variables from 0.
void LimitFractionSteps(const MinContext& ctx, vector& step) {
  const auto [vars, free] = FindFractions(ctx);
  double room = free, growth = 0;
  for (const int i : vars) {
    const double amount = MinGetVarValue(ctx, i);
    step[i + 1] = std::clamp(step[i + 1], -amount, free - amount);
    room -= amount;
    growth += step[i + 1];
  }
  room = std::max(room, 0.0);
  if (growth <= room) return;
  for (const int i : vars) step[i + 1] *= room / growth;
}

void LimitFractions(const MinContext& ctx, std::vector<double>& values) {
  const auto [vars, free] = FindFractions(ctx);
  double sum = 0;
  for (const int i : vars) sum += values[i] = std::clamp(values[i], 0.0, 1.0);
  if (sum <= free) return;
  // The sum is above free, which is at least 0, so the division is sound. Values 0.9 and 0.6 with
  // free 1 become 0.6 and 0.4, less a margin of 2 kEps in their sum.
  for (const int i : vars) values[i] *= std::max(free - 2 * kEps, 0.0) / sum;
}

void AddToVariable(MinContext& ctx, const MinVar& var, double delta) {
  if (var.Type == PrmType::Scale) ctx.table[{var.K, var.L}].Scale += delta;
  for (const MinLink& link : var.moves) MolAddPrm(ctx.Record(link.record), link.Type, link.Index, delta);
}

bool VariablesAreInRange(const MinContext& ctx) {
  for (int i = 0; i < ctx.VarCount(); ++i) {
    // Written as a negation so that NaN, for which the comparison is false, is refused too.
    if (!(std::abs(MinGetVarValue(ctx, i)) < kMaxValue)) return false;
  }
  return true;
}

/// False if the parameters describe no geometry.
bool RefreshModel(const Settings& settings, MinContext& ctx) {
  MolNormAmounts(ctx.molecules);
  for (Molecule& mol : ctx.molecules) {
    PcBoltzmann(settings, mol);
    if (!TryMolSpesrAll(mol)) return false;
  }
  return std::ranges::all_of(ctx.MwTerms,
                             [&](const MwTerm& term) { return TryMolSpesr(ctx.Record(term.record)); });
}

void EvaluateCurves(Report& report, MinContext& ctx) {
  const std::vector<double> theory = SmsPartitionTheory(report, ctx.workers, ctx.molecules, ctx.points);
  double allSignal = 0;
  ctx.X2Ged = 0;
  for (MinCurveRef& entry : ctx.Curves) {
    IntCurve& curve = ctx.table[entry.ref];
    // The theory of all curves lies end to end in one array, and `first` is where this curve
    // begins.
    std::copy_n(theory.begin() + entry.first, curve.s.size(), curve.sMth.begin());
    double residual = 0, signal = 0;
    for (int k = 0; k < Count(curve.s); ++k) {
      residual += curve.weight[k] * Residual(curve, k) * Residual(curve, k);
      signal += curve.weight[k] * curve.sMexp[k] * curve.sMexp[k];
    }
    entry.Rf = RFactor(residual, signal);
    ctx.X2Ged += residual;
    allSignal += signal;
  }
  ctx.TotalRf = RFactor(ctx.X2Ged, allSignal);
}

/// A molecule without atoms of its own, such as a dynamic one, is in the way only if it has a measured
/// constant.
void EvaluateRotConstants(Report& report, MinContext& ctx) {
  for (int m = 0; m < Count(ctx.molecules); ++m) {
    const bool measured =
        std::ranges::any_of(ctx.MwTerms, [&](const MwTerm& t) { return t.record.molecule == m; });
    if (measured || !ctx.molecules[m].atoms.empty()) MolCalcRotConsts(report, ctx.molecules[m]);
  }
  ctx.X2Mw = 0;
  for (const MwTerm& term : ctx.MwTerms) {
    const RotConstant& constant = ctx.Constant(term);
    ctx.X2Mw += constant.weight * Residual(constant) * Residual(constant);
  }
}

}  // namespace

// After an early return the curves, the parts of X^2 and the R-factors still hold the values of an
// earlier evaluation.
double MinEvaluate(Report& report, const Settings& settings, MinContext& ctx) {
  PausePoint();
  if (!VariablesAreInRange(ctx) || !RefreshModel(settings, ctx)) return kNoFunctional;
  if (ctx.functional.curves) EvaluateCurves(report, ctx);
  if (ctx.functional.rotConstants) EvaluateRotConstants(report, ctx);
  const double X2 = ctx.X2Ged + ctx.X2Mw;
  return std::isfinite(X2) ? X2 : kNoFunctional;
}

double MinUpDadePrm(Report& report, const Settings& settings, MinContext& ctx, Values step, double bound) {
  vector deltas(1, ctx.VarCount());
  std::ranges::copy(step, deltas.begin());
  // With Ortho set, the step is given in orthogonal parameters and must be turned back before the
  // limits on mole fractions can apply.
  if (ctx.Ortho) deltas = *ctx.Ortho * deltas;
  if (!all_finite(deltas)) return kNoFunctional;
  LimitFractionSteps(ctx, deltas);

  const SavedModel before(ctx);
  for (int i = 0; i < ctx.VarCount(); ++i) {
    if (deltas[i + 1] != 0) AddToVariable(ctx, ctx.Vars[i], deltas[i + 1]);
  }
  const double X2 = MinEvaluate(report, settings, ctx);
  // An infinite X2 is not above a bound of kNoFunctional, hence the second test. Only molecules
  // and scales go back; sMth and the R-factors stay as the evaluation left them.
  if (X2 > bound || X2 == kNoFunctional) before.Restore(ctx);
  return X2;
}

void MinSetVars(MinContext& ctx, std::vector<double> values) {
  LimitFractions(ctx, values);
  for (int i = 0; i < ctx.VarCount(); ++i) {
    const MinVar& var = ctx.Vars[i];
    if (var.Type == PrmType::Scale) ctx.table[{var.K, var.L}].Scale = values[i];
    for (const MinLink& link : var.moves) {
      MolSetPrm(ctx.Record(link.record), link.Type, link.Index, values[i] + link.Delta);
    }
  }
}

SavedModel::SavedModel(const MinContext& ctx) : molecules_(ctx.molecules) {
  for (const MinCurveRef& entry : ctx.Curves) scales_.push_back(ctx.table[entry.ref].Scale);
}

// Scales are matched by position, so ctx.Curves must list the same curves in the same order as at
// the save.
void SavedModel::Restore(MinContext& ctx) const {
  ctx.molecules = molecules_;
  for (int k = 0; k < Count(scales_); ++k) ctx.table[ctx.Curves[k].ref].Scale = scales_[k];
}

}  // namespace gado
