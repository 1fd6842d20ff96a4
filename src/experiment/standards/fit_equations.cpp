#include "experiment/standards/fit_equations.h"

#include <algorithm>

#include "base/powers.h"
#include "numeric/chebyshev.h"

namespace gado {
namespace {

/// A sector node as one curve sees it.
struct NodeOnPlate {
  double R = 0;       // mm
  double height = 0;  // the derivative of Icalc at R by the node's value; 0 outside the curve
};

std::vector<NodeOnPlate> NodesOnPlate(const StdModel& model, const StdCurveModel& part) {
  std::vector<NodeOnPlate> nodes;
  for (const double r : model.sector.x) {
    const double R = r * part.curve.NtoP / (part.curve.NtoP - part.curve.StoP);
    nodes.push_back({R});
    if (R < part.StdPlateR.front() || R > part.StdPlateR.back()) continue;
    nodes.back().height = part.StdT * Cube(r) * splint_ran(part.Iat, R) *
                          (1 + splint_ran(part.StdSmsOverS, R) + StdBackgroundAt(part, R)) /
                          model.StdSecR0Cube;
  }
  return nodes;
}

/// By the values of the nodes. They reach a point as along a broken line, so only its two neighbours count.
void SectorDerivatives(const std::vector<NodeOnPlate>& nodes, int interval, double R, std::span<double> D) {
  const NodeOnPlate &inner = nodes[interval], &outer = nodes[interval + 1];
  D[interval] = inner.height * (outer.R - R) / (outer.R - inner.R);
  D[interval + 1] = outer.height * (R - inner.R) / (outer.R - inner.R);
}

void BackgroundDerivatives(const StdCurveModel& part, double R, double atomic, std::span<double> D) {
  cheb_basis(part.StdPlateR.front(), part.StdPlateR.back(), D, R);
  for (double& value : D) value *= atomic;
}

void AddCurve(NormalEquations& equations, const StdFit& fit, int k) {
  const auto& [scale, lambda, background, sector] = fit.variables;
  const StdCurveModel& part = fit.model.curves[k];
  const IntCurve& curve = part.curve;
  const std::vector<NodeOnPlate> nodes = NodesOnPlate(fit.model, part);
  const LamDerivatives byLambda =
      lambda.count > 0 ? StdSmsLamDer(fit.lamTables.at(*curve.Std), curve) : LamDerivatives{};
  const int coefficients = Count(part.StdBglCoef);

  std::vector<double> derivatives(fit.variables.VarCount());
  const std::span<double> D = derivatives;
  for (int i = 0; i < Count(curve.s); ++i) {
    std::ranges::fill(D, 0);
    const double R = part.StdPlateR[i], Icalc = curve.Icalc[i];
    const double atomic =
        part.StdT * curve.sector[i] * Cube(part.sectorR[i]) * curve.Iat[i] / fit.model.StdSecR0Cube;
    if (scale.count > 0) D[scale.first + k] = Icalc / part.StdT;
    if (lambda.count > 0) {
      D[lambda.first + k] = atomic * byLambda.smsOverS[i] + byLambda.Iat[i] * Icalc / curve.Iat[i];
    }
    if (background.count > 0) {
      BackgroundDerivatives(part, R, atomic, D.subspan(background.first + k * coefficients, coefficients));
    }
    if (sector.count > 0) SectorDerivatives(nodes, part.StdPointNode[i], R, D.subspan(sector.first));
    AddPoint(equations, D, curve.I[i] - Icalc, curve.weight[i]);
  }
}

void AddRegularization(NormalEquations& equations, const StdModel& model, StdVariables::Range sector) {
  for (int node = 0; node < sector.count; ++node) {
    const int variable = sector.first + node + 1;
    equations.beta[variable] += model.StdRegularNum * (model.StdSecReg[node] - model.sector.y[node]);
    equations.alpha(variable, variable) += model.StdRegularNum;
  }
}

}  // namespace

NormalEquations StdNormalEq(const StdFit& fit) {
  NormalEquations equations(fit.variables.VarCount());
  for (int k = 0; k < Count(fit.model.curves); ++k) AddCurve(equations, fit, k);
  if (!fit.model.StdSecReg.empty()) AddRegularization(equations, fit.model, fit.variables.sector);
  return equations;
}

}  // namespace gado
