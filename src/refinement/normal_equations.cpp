/*
 * Gathers the normal equations point by point, each point giving its derivatives by the variables,
 * its residual and its weight. Curves and rotational constants are added only if the functional
 * includes them, and both pass through AddDataPoint, which turns the derivatives when orthogonal
 * parameters are in use.
 */
#include "refinement/normal_equations.h"

#include <algorithm>

#include "base/pause.h"
#include "refinement/curve_derivatives.h"
#include "refinement/geometry_derivatives.h"

namespace gado {
namespace {

/// Takes the derivatives by the variables to those by the orthogonal parameters, if these are in use.
void AddDataPoint(const MinContext& ctx, NormalEquations& equations, Values derivatives, double residual,
                  double weight) {
  PausePoint();
  if (!ctx.Ortho) return AddPoint(equations, derivatives, residual, weight);
  std::vector<double> turned(derivatives.size());
  // Sums the rows of Ortho weighted by the derivatives, the counterpart of Ortho * step in
  // MinUpDadePrm. Derivatives 1 and 2 with rows (0.6, -0.8) and (0.8, 0.6) give 2.2 and 0.4.
  for (int i = 0; i < Count(derivatives); ++i) add_scaled(turned, derivatives[i], ctx.Ortho->row(i + 1));
  AddPoint(equations, turned, residual, weight);
}

void AddCurves(const Settings& settings, const MinContext& ctx, NormalEquations& equations) {
  SmsDerivatives theory = MinSmsDer(settings, ctx);
  for (const MinCurveRef& entry : ctx.Curves) {
    const IntCurve& curve = ctx.table[entry.ref];
    for (int k = 0; k < Count(curve.s); ++k) {
      const double sM = theory.sM[entry.first + k];
      const std::span<double> derivatives = theory.byVariable.row(entry.first + k);
      for (int v = 0; v < ctx.VarCount(); ++v) {
        const MinVar& var = ctx.Vars[v];
        const bool ownScale = var.Type == PrmType::Scale && CurveRef{var.K, var.L} == entry.ref;
        // The model is Scale * sM, so its derivative is sM by the curve's own scale and Scale
        // times that of sM by another variable.
        derivatives[v] = ownScale ? sM : curve.Scale * derivatives[v];
      }
      AddDataPoint(ctx, equations, derivatives, curve.sMexp[k] - curve.Scale * sM, curve.weight[k]);
    }
  }
}

void AddRotConstants(const Settings& settings, const MinContext& ctx, NormalEquations& equations) {
  Matrix MwDer(0, ctx.VarCount() - 1, 0, Count(ctx.MwTerms) - 1);
  for (int v = 0; v < ctx.VarCount(); ++v) {
    PausePoint();
    std::ranges::copy(MinMwDer(ctx, ctx.Vars[v], settings.DerErr), MwDer.row(v).begin());
  }
  // MinMwDer gives one variable for all constants, but a data point needs one constant for all
  // variables.
  const Matrix byTerm = transpose(MwDer);
  for (int t = 0; t < Count(ctx.MwTerms); ++t) {
    const RotConstant& constant = ctx.Constant(ctx.MwTerms[t]);
    AddDataPoint(ctx, equations, byTerm.row(t), Residual(constant), constant.weight);
  }
}

}  // namespace

NormalEquations MinNormalEq(const Settings& settings, const MinContext& ctx) {
  NormalEquations equations(ctx.VarCount());
  if (ctx.functional.curves) AddCurves(settings, ctx, equations);
  if (ctx.functional.rotConstants) AddRotConstants(settings, ctx, equations);
  return equations;
}

}  // namespace gado
