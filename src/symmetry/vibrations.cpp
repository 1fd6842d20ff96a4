#include "symmetry/vibrations.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "base/constants.h"
#include "base/count.h"
#include "base/pause.h"
#include "numeric/svd.h"
#include "symmetry/irreps.h"
#include "symmetry/vib_matrices.h"

namespace gado {
namespace {

/// A smaller eigenvalue (0.3/cm) is that of a redundant coordinate.
constexpr double kEigenvalueFloor = 1e-7;

/// The eigenvalues of a matrix, descending, and a vector for each in the rows of `forms`.
struct Modes {
  std::vector<double> eigenvalues;
  Matrix forms;
};

/// Singular values have no sign, so the symmetric matrix is first shifted until no eigenvalue is negative.
Modes Diagonalize(Matrix a) {
  const int n = a.rows();
  const double shift = n * max_abs(a.values());
  for (int i = 0; i < n; ++i) a(i, i) += shift;
  VibRequireFinite(a);
  const Svd svd = svdcmp(a, "DirSp");

  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::ranges::stable_sort(order, [&](int i, int j) { return svd.w[i] > svd.w[j]; });
  Modes modes{{}, Matrix(0, n - 1, 0, n - 1)};
  for (int i = 0; i < n; ++i) {
    modes.eigenvalues.push_back(svd.w[order[i]] - shift);
    for (int j = 0; j < n; ++j) modes.forms(i, j) = svd.v(j, order[i]);
  }
  return modes;
}

/// Of a symmetric matrix without negative eigenvalues. Those at the level of rounding are taken for 0.
Matrix SquareRoot(const Matrix& g) {
  Svd svd = svdcmp(g, "DirSp");
  svd_cut(svd, 100 * kEps);
  Matrix scaled = transpose(svd.v);
  for (int i = 0; i < scaled.rows(); ++i) {
    for (double& value : scaled.row(i)) value *= std::sqrt(svd.w[i]);
  }
  return svd.v * scaled;
}

/// The sign of a vibration is free; its largest part is made positive.
void ChooseSign(std::span<double> form) {
  if (std::ranges::max(form) >= -std::ranges::min(form)) return;
  for (double& value : form) value = -value;
}

/// With H the square root of G, the symmetric H F H has the eigenvalues of G F, and H turns its
/// eigenvectors into the forms. G need not have an inverse, so coordinates may be redundant.
Modes SolveBlock(const VibBlock& block) {
  const Matrix h = SquareRoot(block.gMatrix);
  Modes modes = Diagonalize(h * block.fMatrix * h);
  modes.forms = modes.forms * h;
  for (int i = 0; i < modes.forms.rows(); ++i) ChooseSign(modes.forms.row(i));
  for (double& eigenvalue : modes.eigenvalues) {
    if (block.nTotal > 1 && std::abs(eigenvalue) < kEigenvalueFloor) eigenvalue = 0;
  }
  return modes;
}

/// In 1/cm.
double Wavenumber(double eigenvalue) {
  return std::copysign(1000 * std::sqrt(std::abs(eigenvalue)), eigenvalue);
}

/// Where the block spans both components, its solutions come in pairs and the first of each is shown.
void PrintModes(Report& report, const VibBlock& block, const Modes& modes) {
  Matrix l(0, block.nTotal - 1, 0, modes.forms.lastCol());
  for (int i = 0; i < block.nTotal; ++i) {
    report.OutPrint("  Freq[%d]=%1.4f \n", i + 1, Wavenumber(modes.eigenvalues[i * block.components]));
    std::ranges::copy(modes.forms.row(i * block.components), l.row(i).begin());
  }
  if (block.nTotal == 1) return report.OutPrint("L:\n %f \n", l(0, 0));
  report.OutPrint("L:\n");
  PrnMatrix(report, l);
}

/// Gives each component of each vibration the next column of the whole form matrix.
void AddForms(const VibBlock& block, const Matrix& forms, Matrix& ls, int& column) {
  const int copies = IrrepDegeneracy(block.speciesCode) / block.components;
  for (int i = 0; i < forms.rows(); ++i) {
    for (int copy = 0; copy < copies; ++copy, ++column) {
      for (int j = 0; j < forms.cols(); ++j) ls(block.first + copy * block.nTotal + j, column) = forms(i, j);
    }
  }
}

void PrintForms(Report& report, const Matrix& transform, const Matrix& ls) {
  const Matrix li = transpose(transform) * ls;
  report.OutPrint("Ls:\n");
  PrnMatrix(report, ls);
  report.OutPrint("Li:\n");
  PrnMatrix(report, li);
  report.OutPrint("Gi_test:\n");
  PrnMatrix(report, li * transpose(li));
}

}  // namespace

void VibDirect(Report& report, const Settings& settings, Molecule& mol) {
  report.Screen("Solving of the direct spectral problem... \n");
  report.OutPrint("\n");
  report.Rule(65);
  report.OutPrint("Direct spectral problem in symmetry coordinates. \n");
  report.OutPrint("\n");

  const VibProblem problem = VibBuildMatrices(report, settings, mol);
  Matrix ls(0, problem.transform.lastRow(), 0, problem.transform.lastCol());
  int column = 0;
  for (const VibBlock& block : problem.blocks) {
    PausePoint();
    report.Rule(37);
    report.OutPrint("Block: %s \n", SymIrrepName(block.speciesCode).c_str());
    const Modes modes = SolveBlock(block);
    PrintModes(report, block, modes);
    AddForms(block, modes.forms, ls, column);
  }
  PrintForms(report, problem.transform, ls);

  report.Rule(65);
  report.OutPrint("\n");
  report.Screen("Done.\n");
}

}  // namespace gado
