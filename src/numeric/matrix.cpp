/*
 * Does the arithmetic on tables and runs of doubles whose indices may start anywhere. The products
 * are built from dot and add_scaled over rows, which are spans counting from 0. So operands are
 * matched by position and not by index, while a result takes its index ranges from the matrices.
 */
#include "numeric/matrix.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

#include "base/pause.h"

namespace gado {

// A last index below the first, as in 1..0, gives an empty range. values_ is sized from rows_ and
// cols_, which must stay declared before it.
Matrix::Matrix(int firstRow, int lastRow, int firstCol, int lastCol)
    : firstRow_(firstRow),
      firstCol_(firstCol),
      rows_(std::max(lastRow - firstRow + 1, 0)),
      cols_(std::max(lastCol - firstCol + 1, 0)),
      values_(static_cast<std::size_t>(rows_) * cols_) {}

double dot(Values a, Values b) {
  assert(a.size() == b.size());
  return std::inner_product(a.begin(), a.end(), b.begin(), 0.0);
}

void add_scaled(std::span<double> y, double factor, Values x) {
  assert(x.size() == y.size());
  for (std::size_t i = 0; i < y.size(); ++i) y[i] += factor * x[i];
}

// A NaN is passed over, because std::max keeps its first argument when the comparison fails: NaN
// and -2 give 2.
double max_abs(Values values) {
  double largest = 0;
  for (const double value : values) largest = std::max(largest, std::abs(value));
  return largest;
}

bool all_finite(Values values) {
  return std::ranges::all_of(values, [](double value) { return std::isfinite(value); });
}

bool is_ascending(Values values) {
  return std::ranges::adjacent_find(values, std::greater_equal()) == values.end();
}

std::vector<double> even_points(double first, double step, int count) {
  std::vector<double> points(count);
  for (int i = 0; i < count; ++i) points[i] = first + i * step;
  return points;
}

Matrix transpose(const Matrix& a) {
  Matrix result(a.firstCol(), a.lastCol(), a.firstRow(), a.lastRow());
  for (int i = a.firstRow(); i <= a.lastRow(); ++i) {
    for (int j = a.firstCol(); j <= a.lastCol(); ++j) result(j, i) = a(i, j);
  }
  return result;
}

Matrix operator*(const Matrix& a, const Matrix& b) {
  assert(a.cols() == b.rows());
  Matrix product(a.firstRow(), a.lastRow(), b.firstCol(), b.lastCol());
  for (int i = a.firstRow(); i <= a.lastRow(); ++i) {
    PausePoint();
    // Row i gathers the rows of b, each scaled by one element of a, and relies on the product
    // starting at zero.
    for (int k = 0; k < a.cols(); ++k) add_scaled(product.row(i), a.row(i)[k], b.row(b.firstRow() + k));
  }
  return product;
}

vector operator*(const Matrix& a, Values x) {
  vector product(a.firstRow(), a.lastRow());
  for (int i = a.firstRow(); i <= a.lastRow(); ++i) product[i] = dot(a.row(i), x);
  return product;
}

void PrnMatrix(Report& report, const Matrix& a) {
  for (int i = a.firstRow(); i <= a.lastRow(); ++i) {
    for (const double value : a.row(i)) report.Write(" % 3.8f", value);
    report.Write(" \n");
  }
}

}  // namespace gado
