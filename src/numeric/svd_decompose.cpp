// The decomposition of Golub and Reinsch: reflections make the matrix bidiagonal, and shifted QR sweeps
// make that diagonal. Inside this file all matrices count from 0 and are held transposed, so that every
// reflection and rotation runs along contiguous memory.

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/count.h"
#include "base/fatal_error.h"
#include "base/pause.h"
#include "numeric/svd.h"

namespace gado {
namespace {

constexpr int kMaxPasses = 30;

/// A singular value settles in a few passes, unless it equals its neighbours: then the rounding of each sweep
/// can put back the last digits of coupling that the sweep takes away. Later passes overlook that much.
constexpr int kStrictPasses = 10;

[[noreturn]] void NoConvergence(const char* tag) {
  FatalError("No convergence in 30 SVDCMP iterations! (%s).", tag);
}

/// The Householder reflection that takes x to `image` times the first unit vector. It acts on the last
/// elements of a longer vector.
class Reflection {
 public:
  explicit Reflection(std::vector<double> x) : normal_(std::move(x)) {
    const double scale = max_abs(normal_);
    if (scale == 0) return;
    for (double& element : normal_) element /= scale;
    const double length = std::copysign(std::sqrt(dot(normal_, normal_)), normal_[0]);
    normal_[0] += length;
    factor_ = -1 / (length * normal_[0]);
    image_ = -length * scale;
  }

  double image() const { return image_; }

  void Apply(std::span<double> whole) const {
    const std::span<double> tail = whole.last(normal_.size());
    add_scaled(tail, factor_ * dot(normal_, tail), normal_);
  }

  /// The same for every row of the matrix that `columns` holds, from row `first` on.
  void ApplyAcross(Matrix& columns, int first) const {
    const int offset = columns.rows() - Count(normal_);
    const auto column = [&](int j) { return columns.row(offset + j).subspan(first); };
    std::vector<double> projections(columns.cols() - first);
    for (int j = 0; j < Count(normal_); ++j) add_scaled(projections, normal_[j], column(j));
    for (int j = 0; j < Count(normal_); ++j) add_scaled(column(j), factor_ * normal_[j], projections);
  }

 private:
  std::vector<double> normal_;
  double factor_ = 0, image_ = 0;
};

/// The first `count` columns of the product of the reflections, one to a row.
Matrix Accumulate(const std::vector<Reflection>& reflections, int count, int length) {
  Matrix basis(0, count - 1, 0, length - 1);
  for (int j = 0; j < count; ++j) {
    PausePoint();
    basis(j, j) = 1;
    for (int k = std::min(j, Count(reflections) - 1); k >= 0; --k) reflections[k].Apply(basis.row(j));
  }
  return basis;
}

/// left^T B right, where B has the diagonal d and, above it, e[k] in row k.
struct Bidiagonal {
  std::vector<double> d, e;
  Matrix left, right;
};

/// `columns` holds the n columns of a matrix with at least n rows. `leftCount` left vectors are formed.
Bidiagonal Bidiagonalize(Matrix columns, int leftCount) {
  const int n = columns.rows();
  Bidiagonal form;
  std::vector<Reflection> left, right;
  for (int k = 0; k < n; ++k) {
    PausePoint();
    const Values below = columns.row(k).subspan(k);
    left.emplace_back(std::vector<double>(below.begin(), below.end()));
    form.d.push_back(left.back().image());
    for (int j = k + 1; j < n; ++j) left.back().Apply(columns.row(j));
    if (k + 1 == n) break;

    std::vector<double> beyond;
    for (int j = k + 1; j < n; ++j) beyond.push_back(columns(j, k));
    right.emplace_back(std::move(beyond));
    form.e.push_back(right.back().image());
    right.back().ApplyAcross(columns, k + 1);
  }
  form.left = Accumulate(left, leftCount, columns.cols());
  form.right = Accumulate(right, n, n);
  return form;
}

/// The plane rotation that takes (x, y) to (length, 0).
struct Rotation {
  Rotation(double x, double y) : length(safe_hypot(x, y)) {
    if (length == 0) return;
    c = x / length;
    s = y / length;
  }

  void Apply(double& x, double& y) const { y = c * y - s * std::exchange(x, c * x + s * y); }

  void Apply(Matrix& vectors, int i, int j) const {
    const std::span<double> first = vectors.row(i), second = vectors.row(j);
    for (std::size_t k = 0; k < first.size(); ++k) Apply(first[k], second[k]);
  }

  double length, c = 1, s = 0;
};

/// With d[row] = 0, pushes the rest of that row out to the right, which splits the matrix there.
void ClearRow(Bidiagonal& form, int row, int last) {
  form.d[row] = 0;
  double stray = std::exchange(form.e[row], 0);
  for (int k = row + 1; k <= last; ++k) {
    const Rotation rotation(form.d[k], stray);
    form.d[k] = rotation.length;
    rotation.Apply(form.left, k, row);
    stray = 0;
    if (k < last) rotation.Apply(form.e[k], stray);
  }
}

/// a^2 - b^2, with all its digits also where the two agree to the last but one.
double SquareDifference(double a, double b) { return (a - b) * (a + b); }

/// The first element of B^T B less Wilkinson's shift, the eigenvalue of the last 2 x 2 block that is nearer
/// to its last element. Among equal singular values only the differences tell which way to turn, so no
/// square of a diagonal element is formed by itself.
double ShiftedPivot(const Bidiagonal& form, int first, int last) {
  const double above = last - 1 > first ? form.e[last - 2] : 0;
  const double d = form.d[last - 1], e = form.e[last - 1];
  const double halfGap = (SquareDifference(d, form.d[last]) + SquareDifference(above, e)) / 2;
  const double coupling = d * e;
  const double repulsion =
      coupling * coupling / (halfGap + std::copysign(safe_hypot(halfGap, coupling), halfGap));
  return SquareDifference(form.d[first], form.d[last]) + (repulsion - e * e);
}

/// One implicit QR step on the block first..last: the bulge that the shift makes is chased to the end.
void Sweep(Bidiagonal& form, int first, int last) {
  auto& d = form.d;
  auto& e = form.e;
  double pivot = ShiftedPivot(form, first, last);
  double bulge = d[first] * e[first];
  for (int k = first; k < last; ++k) {
    const Rotation ofColumns(pivot, bulge);
    if (k > first) e[k - 1] = ofColumns.length;
    bulge = 0;
    ofColumns.Apply(d[k], e[k]);
    ofColumns.Apply(bulge, d[k + 1]);
    ofColumns.Apply(form.right, k, k + 1);

    const Rotation ofRows(d[k], bulge);
    d[k] = ofRows.length;
    bulge = 0;
    ofRows.Apply(e[k], d[k + 1]);
    if (k + 1 < last) ofRows.Apply(bulge, e[k + 1]);
    ofRows.Apply(form.left, k, k + 1);
    pivot = e[k];
  }
}

/// The first row of the block that ends in row `last` and is not coupled to the rows above.
int SplitBlock(Bidiagonal& form, int last, double norm) {
  const auto negligible = [norm](double value) { return norm + std::abs(value) == norm; };
  for (int first = last; first > 0; --first) {
    if (negligible(form.e[first - 1])) return first;
    if (negligible(form.d[first - 1])) {
      ClearRow(form, first - 1, last);
      return first;
    }
  }
  return 0;
}

void Diagonalize(Bidiagonal& form, const char* tag) {
  double norm = 0;
  for (int k = 0; k < Count(form.d); ++k) {
    norm = std::max(norm, std::abs(form.d[k]) + (k > 0 ? std::abs(form.e[k - 1]) : 0));
  }
  for (int last = Count(form.d) - 1; last >= 0; --last) {
    PausePoint();
    for (int pass = 1;; ++pass) {
      const int first = SplitBlock(form, last, pass <= kStrictPasses ? norm : pass * norm);
      if (first == last) break;
      if (pass == kMaxPasses) NoConvergence(tag);
      Sweep(form, first, last);
    }
    if (form.d[last] < 0) {
      for (double& element : form.right.row(last)) element = -element;
    }
    form.d[last] = std::abs(form.d[last]);
  }
}

/// A copy that counts from 0, divided by 2^exponent.
Matrix Scaled(const Matrix& a, int exponent) {
  Matrix scaled(0, a.rows() - 1, 0, a.cols() - 1);
  std::ranges::transform(a.values(), scaled.values().begin(),
                         [exponent](double value) { return std::ldexp(value, -exponent); });
  return scaled;
}

void CopyToColumns(const Matrix& vectors, Matrix& target) {
  for (int j = 0; j < vectors.rows(); ++j) {
    for (int i = 0; i < vectors.cols(); ++i) target.row(target.firstRow() + i)[j] = vectors(j, i);
  }
}

}  // namespace

double safe_hypot(double a, double b) {
  const double large = std::max(std::abs(a), std::abs(b));
  if (large == 0) return 0;
  const double ratio = std::min(std::abs(a), std::abs(b)) / large;
  return large * std::sqrt(1 + ratio * ratio);
}

Svd svdcmp(const Matrix& a, const char* tag) {
  if (!all_finite(a.values())) NoConvergence(tag);

  // With its largest element near 1 no square overflows, and a power of two changes no digit.
  int exponent = 0;
  std::frexp(max_abs(a.values()), &exponent);
  const Matrix scaled = Scaled(a, exponent);

  // A wide matrix is decomposed as its transpose, which swaps the two sets of vectors.
  const bool wide = a.rows() < a.cols();
  Bidiagonal form = Bidiagonalize(wide ? scaled : transpose(scaled), a.cols());
  Diagonalize(form, tag);

  Svd svd{Matrix(a.firstRow(), a.lastRow(), a.firstCol(), a.lastCol()), vector(a.firstCol(), a.lastCol()),
          Matrix(a.firstCol(), a.lastCol(), a.firstCol(), a.lastCol())};
  std::ranges::transform(form.d, svd.w.begin(), [exponent](double d) { return std::ldexp(d, exponent); });
  CopyToColumns(wide ? form.right : form.left, svd.u);
  CopyToColumns(wide ? form.left : form.right, svd.v);
  return svd;
}

}  // namespace gado
