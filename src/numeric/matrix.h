#pragma once

#include <cassert>
#include <cstddef>
#include <span>
#include <vector>

#include "base/report.h"

namespace gado {

/// Numbers that a routine only reads. Both std::vector<double> and `vector` convert to it.
using Values = std::span<const double>;

/// Zero-filled doubles over the indices first..last, for formulas that count from 1.
class vector {
 public:
  vector() = default;
  vector(int first, int last) : first_(first), values_(last < first ? 0 : last - first + 1) {}

  int first() const { return first_; }
  int last() const { return first_ + size() - 1; }
  int size() const { return static_cast<int>(values_.size()); }

  double& operator[](int i) { return values_[i - first_]; }
  double operator[](int i) const { return values_[i - first_]; }

  auto begin() { return values_.begin(); }
  auto end() { return values_.end(); }
  auto begin() const { return values_.begin(); }
  auto end() const { return values_.end(); }

 private:
  int first_ = 1;
  std::vector<double> values_;
};

/// A zero-filled table of doubles over a range of rows and a range of columns, stored row by row.
class Matrix {
 public:
  Matrix() = default;
  Matrix(int firstRow, int lastRow, int firstCol, int lastCol);

  int firstRow() const { return firstRow_; }
  int lastRow() const { return firstRow_ + rows_ - 1; }
  int firstCol() const { return firstCol_; }
  int lastCol() const { return firstCol_ + cols_ - 1; }
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  bool empty() const { return values_.empty(); }

  double& operator()(int i, int j) { return values_[Offset(i, j)]; }
  double operator()(int i, int j) const { return values_[Offset(i, j)]; }

  /// Like every span, these count from 0 whatever the range of the matrix.
  std::span<double> row(int i) { return values().subspan(RowOffset(i), cols_); }
  Values row(int i) const { return values().subspan(RowOffset(i), cols_); }
  std::span<double> values() { return values_; }
  Values values() const { return values_; }

 private:
  std::size_t RowOffset(int i) const { return static_cast<std::size_t>(i - firstRow_) * cols_; }
  std::size_t Offset(int i, int j) const {
    assert(j >= firstCol_ && j <= lastCol());
    return RowOffset(i) + (j - firstCol_);
  }

  int firstRow_ = 1, firstCol_ = 1, rows_ = 0, cols_ = 0;
  std::vector<double> values_;
};

double dot(Values a, Values b);

/// y += factor x
void add_scaled(std::span<double> y, double factor, Values x);

/// The largest magnitude; 0 for no values.
double max_abs(Values values);

bool all_finite(Values values);

/// Whether each value lies above the one before it.
bool is_ascending(Values values);

/// first, first + step, ...
std::vector<double> even_points(double first, double step, int count);

Matrix transpose(const Matrix& a);

/// The product has the rows of a and the columns of b.
Matrix operator*(const Matrix& a, const Matrix& b);
vector operator*(const Matrix& a, Values x);

/// Writes the matrix to the report, a row to a line.
void PrnMatrix(Report& report, const Matrix& a);

}  // namespace gado
