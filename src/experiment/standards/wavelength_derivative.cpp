#include "experiment/standards/wavelength_derivative.h"

#include <algorithm>

#include "base/fatal_error.h"
#include "diffraction/g_functions.h"
#include "diffraction/sms_kernel.h"
#include "experiment/standards/gases.h"

namespace gado {
namespace {

constexpr int LamNodeCount = 101;

void SetColumn(Matrix& matrix, int column, Values values) {
  for (int row = 0; row < Count(values); ++row) matrix(row, column) = values[row];
}

/// The interval of the knots that holds x or is nearest to it, and how far along it x lies.
struct Cell {
  Cell(Values knots, double x)
      : low(static_cast<int>(std::upper_bound(knots.begin() + 1, knots.end() - 1, x) - knots.begin()) - 1),
        width(knots[low + 1] - knots[low]) {
    if (width == 0) FatalError("GfIatLamDer> Fatal error. Zero step.\n");
    fraction = (x - knots[low]) / width;
  }

  int low;
  double width, fraction = 0;
};

std::vector<double> AlongCurve(const LamTables& tables, const Matrix& values, const IntCurve& curve) {
  std::vector<double> derivatives;
  for (const double s : curve.s) derivatives.push_back(GfIatLamDer(tables, values, s, curve.Lambda));
  return derivatives;
}

}  // namespace

LamTables MakeLamTables(const Settings& settings, const IntTable& table, StandardGas gas, double from,
                        double to) {
  Molecule mol = StdMolecule(gas);
  InitGf(settings, table, mol);
  const GFunctions& gf = mol.gf;
  const Matrix zero(0, Count(gf.GfS) - 1, 0, LamNodeCount - 1);
  LamTables tables = {gf.GfS, {}, zero, std::vector<Matrix>(gf.GfTerms.size(), zero)};
  for (int node = 0; node < LamNodeCount; ++node) {
    tables.LamNodes.push_back(from + node * (to - from) / (LamNodeCount - 1));
    IatCalc(mol, AcceleratingVoltage(tables.LamNodes.back()));
    SetColumn(tables.IatLamTable, node, gf.GfIat);
    for (int t = 0; t < Count(gf.GfTerms); ++t) SetColumn(tables.GfLamTable[t], node, gf.GfTerms[t].g.y);
  }
  return tables;
}

double GfIatLamDer(const LamTables& tables, const Matrix& values, double s, double lambda) {
  const Cell row(tables.LamGrid, s), column(tables.LamNodes, lambda);
  const auto corner = [&](int down, int right) { return values(row.low + down, column.low + right); };
  const double twist = corner(0, 0) - corner(1, 0) + corner(1, 1) - corner(0, 1);
  const double byS = (corner(1, 0) - corner(0, 0) + column.fraction * twist) / row.width;
  const double byLambda = (corner(0, 1) - corner(0, 0) + row.fraction * twist) / column.width;
  return byLambda - s / lambda * byS;
}

LamDerivatives StdSmsLamDer(const LamTables& tables, const IntCurve& curve) {
  const GFunctions gf = StdScattering(curve);
  std::vector<std::vector<double>> gDerivatives;
  for (const Matrix& g : tables.GfLamTable) gDerivatives.push_back(AlongCurve(tables, g, curve));

  std::vector<double> throughG(curve.s.size()), slope(curve.s.size());
  for (const StdTerm& term : StdTerms(*curve.Std)) {
    AddTermSms(term.AsGedTerm(), term.pairs, curve.s, gDerivatives[term.gTerm], throughG);
    AddTermSmsSlope(term.AsGedTerm(), term.pairs, curve.s, gf.GfTerms[term.gTerm].g.y, slope);
  }
  LamDerivatives derivatives = {{}, AlongCurve(tables, tables.IatLamTable, curve)};
  for (int i = 0; i < Count(curve.s); ++i) {
    const double s = curve.s[i];
    derivatives.smsOverS.push_back(throughG[i] / s - (slope[i] - curve.sMth[i] / s) / curve.Lambda);
  }
  return derivatives;
}

}  // namespace gado
