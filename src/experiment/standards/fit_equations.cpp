/*
 * Builds the equations that give the fit its next step, adding up the points of all curves one at
 * a time. For each point the row D takes the derivative of Icalc by every variable and goes into
 * the sums with the point's misfit and weight. Scale, wavelength and background have columns per
 * curve, while the sector columns are shared and so tie the curves together. StdEvaluate must have
 * run at the present parameters, since its Icalc, sector and background are read here.
 */
#include "experiment/standards/fit_equations.h"

#include <algorithm>

#include "base/powers.h"
#include "experiment/standards/wavelength_derivative.h"
#include "numeric/chebyshev.h"

namespace gado {
namespace {

/// How the sector function at each point of the curve follows the value of each node: the natural spline
/// through 1 at that node and 0 at the others. Row j belongs to node j.
std::vector<std::vector<double>> NodeShares(const StdModel& model, const StdCurveModel& part) {
  // A spline is linear in its node values, so the shares hold whatever those values are at
  // present.
  const int nodes = Count(model.sector.x);
  std::vector<std::vector<double>> shares;
  std::vector<double> unit(nodes);
  for (int node = 0; node < nodes; ++node) {
    unit[node] = 1;
    shares.push_back(spline_values(spline_prepare(model.sector.x, unit), part.sectorR));
    unit[node] = 0;
  }
  return shares;
}

void BackgroundDerivatives(const StdCurveModel& part, double R, double atomic, std::span<double> D) {
  cheb_basis(part.StdPlateR.front(), part.StdPlateR.back(), D, R);
  for (double& value : D) value *= atomic;
}

void AddCurve(NormalEquations& equations, const StdFit& fit, int k, const std::vector<double>* misfit) {
  const auto& [scale, lambda, background, sector] = fit.variables;
  const StdCurveModel& part = fit.model.curves[k];
  const IntCurve& curve = part.curve;
  const std::vector<std::vector<double>> shares =
      sector.count > 0 ? NodeShares(fit.model, part) : std::vector<std::vector<double>>{};
  const LamDerivatives byLambda = lambda.count > 0 ? StdSmsLamDer(curve) : LamDerivatives{};
  const int coefficients = Count(part.StdBglCoef);

  std::vector<double> derivatives(fit.variables.VarCount());
  const std::span<double> D = derivatives;
  for (int i = 0; i < Count(curve.s); ++i) {
    std::ranges::fill(D, 0);
    const double R = part.StdPlateR[i], Icalc = curve.Icalc[i];
    // Icalc over S (1 + sM/s + b): the atomic intensity on the plate as if the sector were fully open.
    const double withoutSector = part.StdT * Cube(part.sectorR[i]) * curve.Iat[i] / fit.model.StdSecR0Cube;
    const double atomic = withoutSector * curve.sector[i];
    if (scale.count > 0) D[scale.first + k] = Icalc / part.StdT;
    if (lambda.count > 0) {
      // Product rule over the two factors that follow the wavelength, sM/s and Iat. The radii stay
      // fixed, so S and (r / R0)^3 add nothing.
      D[lambda.first + k] = atomic * byLambda.smsOverS[i] + byLambda.Iat[i] * Icalc / curve.Iat[i];
    }
    if (background.count > 0) {
      // With 4 coefficients per curve, k = 2 starts 8 places into the range. ShiftBackgrounds
      // reads it there too, provided all curves have equally many.
      BackgroundDerivatives(part, R, atomic, D.subspan(background.first + k * coefficients, coefficients));
    }
    if (sector.count > 0) {
      const double bySector = withoutSector * (1 + part.StdSmsOverS.y[i] + curve.background[i]);
      for (int node = 0; node < sector.count; ++node) D[sector.first + node] = bySector * shares[node][i];
    }
    AddPoint(equations, D, misfit ? (*misfit)[i] : curve.I[i] - Icalc, curve.weight[i]);
  }
}

void AddRegularization(NormalEquations& equations, const StdModel& model, StdVariables::Range sector) {
  for (int node = 0; node < sector.count; ++node) {
    const int variable = sector.first + node + 1;
    // Half the downhill slope of the penalty in StdEvaluate: with strength 4, node 0.9 and target
    // 1, beta gains 0.4 and the diagonal 4. The equations count from 1, the ranges from 0.
    equations.beta[variable] += model.StdRegularNum * (model.StdSecReg[node] - model.sector.y[node]);
    equations.alpha(variable, variable) += model.StdRegularNum;
  }
}

}  // namespace

NormalEquations StdNormalEq(const StdFit& fit, const std::vector<std::vector<double>>* misfits) {
  NormalEquations equations(fit.variables.VarCount());
  for (int k = 0; k < Count(fit.model.curves); ++k) {
    AddCurve(equations, fit, k, misfits ? &(*misfits)[k] : nullptr);
  }
  if (!fit.model.StdSecReg.empty()) AddRegularization(equations, fit.model, fit.variables.sector);
  return equations;
}

}  // namespace gado
