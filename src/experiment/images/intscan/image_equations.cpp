#include "experiment/images/intscan/image_equations.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/powers.h"
#include "experiment/images/intscan/pixel_weights.h"
#include "numeric/spline.h"
#include "numeric/tables.h"
#include "platform/vector_unit.h"

namespace gado {
namespace {

/// Something for each coordinate of the centres (Xc, Yc, Xs, Ys), or for each of the four quantities on
/// which a natural spline depends within one interval: the values at its two ends, then the second
/// derivatives there.
using Four = std::array<double, 4>;

/// Those four quantities along x times those along y, x counting fastest: what the surface depends on
/// within one cell of its knots.
using Sixteen = std::array<double, 16>;

void AddScaled(Four& sum, double factor, const Four& values) {
  for (int i = 0; i < 4; ++i) sum[i] += factor * values[i];
}

void AddScaled(Sixteen& sum, double factor, const Sixteen& values) {
  for (int i = 0; i < 16; ++i) sum[i] += factor * values[i];
}

/// How a natural spline within the interval from `from` to `to` depends on the four quantities at x.
Four LocalBasis(double x, double from, double to) {
  const double h = to - from, a = (to - x) / h, b = 1 - a;
  return {a, b, (a * a * a - a) * h * h / 6, (b * b * b - b) * h * h / 6};
}

/// The four quantities at either end of each interval of a natural spline through the knots, as sums over
/// the knot values: row 4 i + q, column k.
std::vector<double> EndQuantities(Values knots) {
  const int n = Count(knots);
  if (n < 2) return {};  // no surface
  const NaturalSplineMap map(knots);
  std::vector<double> second(n * n);  // the second derivative at i of the spline through the unit k
  for (int k = 0; k < n; ++k) {
    const std::vector<double> column = map.ByKnot(k);
    for (int i = 0; i < n; ++i) second[i * n + k] = column[i];
  }
  std::vector<double> ends(4 * (n - 1) * n);
  for (int i = 0; i + 1 < n; ++i) {
    double* rows = &ends[4 * i * n];
    rows[i] = 1;
    rows[n + i + 1] = 1;
    std::copy_n(&second[i * n], n, rows + 2 * n);
    std::copy_n(&second[(i + 1) * n], n, rows + 3 * n);
  }
  return ends;
}

/// The sums over the pixels of one row in one cell of the background, by the quantities along x.
struct RowCellSums {
  Four Grad = {};
  std::array<Four, 4> byCentre = {}, byX = {};  // of byX only the upper triangle
  int lowest = 0, highest = -1;  // of the quantities of the curve that the row meets, as in `byCurve`
  std::vector<Four> byCurve;
};

/// The sums over the pixels of one cell of the background, by the quantities that it depends on.
struct CellSums {
  Sixteen Grad = {};
  std::array<Sixteen, 4> byCentre = {};
  std::array<Sixteen, 16> byCell = {};
  int firstInterval = 0;
  std::vector<Sixteen> byCurve;  // the four quantities of each interval of the curve from the first on
  bool seen = false;             // whether a pixel lies in the cell

  CellSums& operator+=(const CellSums& other) {
    seen = seen || other.seen;
    AddScaled(Grad, 1, other.Grad);
    for (int a = 0; a < 4; ++a) AddScaled(byCentre[a], 1, other.byCentre[a]);
    for (int q = 0; q < 16; ++q) AddScaled(byCell[q], 1, other.byCell[q]);
    for (int k = 0; k < Count(byCurve); ++k) AddScaled(byCurve[k], 1, other.byCurve[k]);
    return *this;
  }
};

/// The sums over the pixels of one interval of the curve, by the four quantities on which the curve
/// depends there.
struct IntervalSums {
  Four Grad = {};
  std::array<Four, 4> byCurve = {}, byCentre = {};  // of byCurve only the upper triangle

  IntervalSums& operator+=(const IntervalSums& other) {
    AddScaled(Grad, 1, other.Grad);
    for (int p = 0; p < 4; ++p) AddScaled(byCurve[p], 1, other.byCurve[p]);
    for (int a = 0; a < 4; ++a) AddScaled(byCentre[a], 1, other.byCentre[a]);
    return *this;
  }
};

/// The sums over a range of rows, which lies in one row of cells. The curve is taken whole, by its
/// intervals; the cells are there only where the background is varied.
struct RangeSums {
  Four centreGrad = {};
  std::array<Four, 4> centres = {};  // only the upper triangle
  std::vector<IntervalSums> intervals;
  int cellRow = 0;
  std::vector<CellSums> cells;
};

/// A cell of the background: its corners, top left to bottom right.
struct Cell {
  double left = 0, right = 0, top = 0, bottom = 0;

  double Diagonal() const { return Distance({left, top}, {right, bottom}); }
};

Cell CellAt(const AsymBgl& bgl, int cellRow, int cellColumn) {
  return {bgl.BglKnotX[cellColumn], bgl.BglKnotX[cellColumn + 1], bgl.BglKnotY[cellRow],
          bgl.BglKnotY[cellRow + 1]};
}

/// Room for the intervals of the curve that reach into a cell, and more on either side for rounding.
CellSums EmptySums(const PlateModel& model, const Cell& cell) {
  const PlatePoint centre = model.centre;
  const PlatePoint nearest = {std::clamp(centre.x, cell.left, cell.right),
                              std::clamp(centre.y, cell.top, cell.bottom)};
  const auto pointsBelow = [&R = model.grid.GridR](double radius) {
    return static_cast<int>(std::ranges::lower_bound(R, radius) - R.begin());
  };
  const double inner = Distance(centre, nearest), outer = inner + cell.Diagonal();
  CellSums sums;
  sums.firstInterval = std::max(pointsBelow(inner) - 3, 0);
  sums.byCurve.resize(4 * (std::min(pointsBelow(outer) + 3, model.GridCount() - 1) - sums.firstInterval));
  return sums;
}

/// Sums up the pixels of one range of rows.
class RangeSummer {
 public:
  RangeSummer(const PlateModel& model, VariedClasses active, double firstY)
      : model_(model),
        active_(active),
        shift_{model.centre.x - model.sectorCentre.x, model.centre.y - model.sectorCentre.y} {
    sums_.intervals.resize(model.GridCount() - 1);
    const Values R = model.grid.GridR;
    for (std::size_t i = 0; i + 1 < R.size(); ++i) {
      const double length = R[i + 1] - R[i];
      intervals_.push_back({R[i + 1], 1 / length, length * length / 6});
    }
    if (!active.background) return;
    locate_index(firstY, sums_.cellRow, model.bgl.BglKnotY);
    for (int column = 0; column + 1 < model.bgl.BglNx(); ++column) {
      cells_.push_back(CellAt(model.bgl, sums_.cellRow, column));
      sums_.cells.push_back(EmptySums(model, cells_.back()));
      rowCells_.push_back({.byCurve = std::vector<Four>(sums_.cells.back().byCurve.size())});
    }
  }

  /// The pixel's pull goes into the gradient with its `weight`, its derivatives into the matrix with
  /// `rowWeight`, which is the same weight in the normal equations.
  void Add(const ModelPixel& pixel, double residual, double weight, double rowWeight) {
    const Four centres = ByCentres(pixel);
    AddScaled(sums_.centreGrad, weight * residual, centres);
    for (int a = 0; a < 4; ++a) {
      for (int b = a; b < 4; ++b) sums_.centres[a][b] += rowWeight * centres[a] * centres[b];
    }
    const Four curve = ByCurve(pixel);
    IntervalSums& interval = sums_.intervals[pixel.interval];
    AddScaled(interval.Grad, weight * residual, curve);
    for (int p = 0; p < 4; ++p) {
      for (int p2 = p; p2 < 4; ++p2) interval.byCurve[p][p2] += rowWeight * curve[p] * curve[p2];
    }
    for (int a = 0; a < 4; ++a) AddScaled(interval.byCentre[a], rowWeight * centres[a], curve);
    if (!active_.background) return;

    const Four along = AlongRow(pixel);
    RowCellSums& cell = rowCells_[cellColumn_];
    AddScaled(cell.Grad, weight * residual, along);
    for (int a = 0; a < 4; ++a) AddScaled(cell.byCentre[a], rowWeight * centres[a], along);
    for (int q = 0; q < 4; ++q) {
      for (int q2 = q; q2 < 4; ++q2) cell.byX[q][q2] += rowWeight * along[q] * along[q2];
    }
    const int first = 4 * (pixel.interval - sums_.cells[cellColumn_].firstInterval);
    for (int p = 0; p < 4; ++p) AddScaled(cell.byCurve[first + p], rowWeight * curve[p], along);
    cell.lowest = cell.highest < 0 ? first : std::min(cell.lowest, first);
    cell.highest = std::max(cell.highest, first + 3);
  }

  /// The surface is the same function of x in every row, times a function of y: what a row has summed
  /// along x goes to the cells with the weights of the row's y.
  void EndRow(double y) {
    if (!active_.background) return;
    const Four across = LocalBasis(y, cells_.front().top, cells_.front().bottom);
    for (int column = 0; column < Count(rowCells_); ++column) {
      RowCellSums& row = rowCells_[column];
      if (row.highest < 0) continue;
      CellSums& cell = sums_.cells[column];
      cell.seen = true;
      const auto spread = [&across](Sixteen& sum, const Four& along) {
        for (int qy = 0; qy < 4; ++qy) {
          for (int qx = 0; qx < 4; ++qx) sum[4 * qy + qx] += across[qy] * along[qx];
        }
      };
      spread(cell.Grad, row.Grad);
      for (int a = 0; a < 4; ++a) spread(cell.byCentre[a], row.byCentre[a]);
      for (int qy = 0; qy < 4; ++qy) {
        for (int qx = 0; qx < 4; ++qx) {
          Four along = row.byX[qx];
          for (int q = 0; q < qx; ++q) along[q] = row.byX[q][qx];
          for (double& value : along) value *= across[qy];
          spread(cell.byCell[4 * qy + qx], along);
        }
      }
      for (int q = row.lowest; q <= row.highest; ++q) {
        spread(cell.byCurve[q], row.byCurve[q]);
        row.byCurve[q] = {};
      }
      row.Grad = {};
      row.byCentre = row.byX = {};
      row.lowest = 0;
      row.highest = -1;
    }
  }

  RangeSums Finish() { return std::move(sums_); }

 private:
  /// How the model at the pixel depends on the four quantities of the curve's spline in the pixel's
  /// interval, as `LocalBasis`; beyond the grid the end pieces go on.
  Four ByCurve(const ModelPixel& pixel) const {
    const Interval& interval = intervals_[pixel.interval];
    const double a = (interval.to - pixel.R) * interval.perLength, b = 1 - a;
    const double Q = pixel.Q, curvature = Q * interval.curvature;
    return {a * Q, b * Q, (a * a * a - a) * curvature, (b * b * b - b) * curvature};
  }

  Four ByCentres(const ModelPixel& pixel) const {
    const double R = pixel.R, Rs = pixel.Rs, perR = 1 / R, perCube = Cube(perR);
    const double F = Cube(Rs) * pixel.S * (pixel.slopeI * R - 3 * pixel.I) * (perCube * perR * perR);
    const double G = pixel.I * Rs * (3 * pixel.S + Rs * pixel.slopeS) * perCube;
    const double Xc = -pixel.offset.x * F, Xs = -(pixel.offset.x + shift_.x) * G;
    const double Yc = -pixel.offset.y * F, Ys = -(pixel.offset.y + shift_.y) * G;
    if (active_.centre) return active_.sectorCentre ? Four{Xc, Yc, Xs, Ys} : Four{Xc + Xs, Yc + Ys, 0, 0};
    return active_.sectorCentre ? Four{0, 0, Xs, Ys} : Four{};
  }

  /// How the surface at the pixel depends on the quantities along x of its cell. Moves on to that cell.
  Four AlongRow(const ModelPixel& pixel) {
    const double x = model_.centre.x + pixel.offset.x;
    while (cellColumn_ > 0 && x < cells_[cellColumn_].left) --cellColumn_;
    while (cellColumn_ + 1 < Count(cells_) && x >= cells_[cellColumn_].right) ++cellColumn_;
    return LocalBasis(x, cells_[cellColumn_].left, cells_[cellColumn_].right);
  }

  /// An interval of the curve's grid, as the derivatives need it.
  struct Interval {
    double to = 0, perLength = 0, curvature = 0;  // the last is the length squared over 6
  };

  const PlateModel& model_;
  VariedClasses active_;
  PlatePoint shift_;  // of the diffraction centre from the sector centre
  std::vector<Cell> cells_;
  std::vector<RowCellSums> rowCells_;
  std::vector<Interval> intervals_;
  int cellColumn_ = 0;
  RangeSums sums_;
};

/// What a pixel of this weight and residual weighs in the matrix.
template <Weighing weighing>
double RowWeight(double weight, double residual) {
  if constexpr (weighing == Weighing::Curvature) {
    // For Tukey's biweight w = (1 - v^2)^2 of v = |r| / (4.685 scale), psi(r) = w r has the derivative
    // (1 - v^2)(1 - 5 v^2), which is 1 for the weight 1 of plain least squares.
    const double root = std::sqrt(weight);
    return root * (5 * root - 4);
  } else if constexpr (weighing == Weighing::Scatter) {
    return Square(weight * residual);
  } else {
    return weight;
  }
}

/// One kind of weighing to a pass, so that the normal equations are summed as if there were no other.
template <Weighing weighing>
RangeSums SumRange(const ImageFit& fit, const ModelPass& pass, VariedClasses active, bool blankModel,
                   RowRange range) {
  RangeSummer summer(fit.model, active, fit.scale.Y(range.begin));
  for (int row = range.begin; row < range.end; ++row) {
    RunVectorised([&fit, &pass, &summer, row, blankModel] {
      pass.ForEachUsedPixel(row, [&](const ModelPixel& pixel) {
        const double weight = PixelWeight(fit, row, pixel);
        if (weight == 0) return;
        const double residual = blankModel ? pixel.D : pixel.D - pixel.M;
        summer.Add(pixel, residual, weight, RowWeight<weighing>(weight, residual));
      });
    });
    summer.EndRow(fit.scale.Y(row));
  }
  return summer.Finish();
}

RangeSums SumRange(const ImageFit& fit, const ModelPass& pass, VariedClasses active, bool blankModel,
                   Weighing weighing, RowRange range) {
  switch (weighing) {
    case Weighing::Curvature:
      return SumRange<Weighing::Curvature>(fit, pass, active, blankModel, range);
    case Weighing::Scatter:
      return SumRange<Weighing::Scatter>(fit, pass, active, blankModel, range);
    case Weighing::Fit:
      break;
  }
  return SumRange<Weighing::Fit>(fit, pass, active, blankModel, range);
}

void Gather(const RangeSums& sums, BorderedEquations& equations) {
  for (int a = 0; a < 4; ++a) {
    equations.beta[a + 1] += sums.centreGrad[a];
    for (int b = a; b < 4; ++b) equations.Border(a + 1, b + 1) += sums.centres[a][b];
  }
}

/// The sums of one column of cells, by the quantities along x of each cell and by the knots along y.
struct ColumnSums {
  explicit ColumnSums(int knotsY, int curveQuantities)
      : Grad(4 * knotsY),
        byCentre(16 * knotsY),
        byCell(16 * knotsY * knotsY),
        byCurve(4 * knotsY * curveQuantities) {}

  std::vector<double> Grad;      // [qx][l]
  std::vector<double> byCentre;  // [a][qx][l]
  std::vector<double> byCell;    // [qx][qx'][l][l']
  std::vector<double> byCurve;   // [q][qx][l]
};

/// The background's part of the normal equations, by the values of the knots, from the sums over its cells.
/// The derivatives are exact, as each quantity of a cell is a sum over the knots along its side.
class KnotGatherer {
 public:
  KnotGatherer(const AsymBgl& bgl, int curveQuantities)
      : bgl_(bgl),
        curveQuantities_(curveQuantities),
        endsX_(EndQuantities(bgl.BglKnotX)),
        endsY_(EndQuantities(bgl.BglKnotY)),
        cells_((bgl.BglNx() - 1) * (bgl.BglNy() - 1)) {}

  void Add(const RangeSums& sums) {
    for (int column = 0; column < Count(sums.cells); ++column) {
      CellSums& cell = cells_[sums.cellRow * (bgl_.BglNx() - 1) + column];
      if (cell.byCurve.empty() && !sums.cells[column].byCurve.empty()) {
        cell = sums.cells[column];
      } else {
        cell += sums.cells[column];
      }
    }
  }

  /// Into the rows of the knots; their sums with the quantities of the curve go to `byCurve`.
  void Finish(BorderedEquations& equations, Matrix& byCurve) const {
    const int columns = bgl_.BglNx() - 1, rows = bgl_.BglNy() - 1;
    for (int column = 0; column < columns; ++column) {
      ColumnSums sums(bgl_.BglNy(), curveQuantities_);
      for (int row = 0; row < rows; ++row) AcrossY(cells_[row * columns + column], row, sums);
      AcrossX(sums, column, equations, byCurve);
    }
  }

  /// A knot with no pixel in any cell around it is not seen by the data, and stays where it is.
  void HoldUnseen(BorderedEquations& equations) const {
    const int columns = bgl_.BglNx() - 1, rows = bgl_.BglNy() - 1;
    const auto seen = [&](int column, int row) {
      return column >= 0 && column < columns && row >= 0 && row < rows && cells_[row * columns + column].seen;
    };
    for (int l = 0; l < bgl_.BglNy(); ++l) {
      for (int k = 0; k < bgl_.BglNx(); ++k) {
        if (seen(k - 1, l - 1) || seen(k, l - 1) || seen(k - 1, l) || seen(k, l)) continue;
        HoldBorderVariable(equations, Parameter(k, l));
      }
    }
  }

 private:
  /// What quantity qy of the cells in this row of cells owes to the knot l along y.
  double EndY(int cellRow, int qy, int l) const { return endsY_[(4 * cellRow + qy) * bgl_.BglNy() + l]; }
  double EndX(int cellColumn, int qx, int k) const {
    return endsX_[(4 * cellColumn + qx) * bgl_.BglNx() + k];
  }

  void AcrossY(const CellSums& cell, int cellRow, ColumnSums& sums) const {
    const int n = bgl_.BglNy();
    std::vector<double> weights(4 * n);  // [qy][l]
    for (int qy = 0; qy < 4; ++qy) {
      for (int l = 0; l < n; ++l) weights[qy * n + l] = EndY(cellRow, qy, l);
    }
    const auto across = [&](const Sixteen& local, int qx, double* out) {
      for (int qy = 0; qy < 4; ++qy) {
        const double value = local[4 * qy + qx];
        if (value == 0) continue;
        for (int l = 0; l < n; ++l) out[l] += value * weights[qy * n + l];
      }
    };
    for (int qx = 0; qx < 4; ++qx) {
      across(cell.Grad, qx, &sums.Grad[qx * n]);
      for (int a = 0; a < 4; ++a) across(cell.byCentre[a], qx, &sums.byCentre[(4 * a + qx) * n]);
      for (int q = 0; q < Count(cell.byCurve); ++q) {
        across(cell.byCurve[q], qx, &sums.byCurve[((4 * cell.firstInterval + q) * 4 + qx) * n]);
      }
    }
    // byCell[(qx, qy)][(qx', qy')] to [qx][qx'][l][l']
    std::vector<double> half(4 * n);  // [qy][l']
    for (int qx = 0; qx < 4; ++qx) {
      for (int qx2 = 0; qx2 < 4; ++qx2) {
        std::ranges::fill(half, 0);
        for (int qy = 0; qy < 4; ++qy) {
          const Sixteen& local = cell.byCell[4 * qy + qx];
          for (int qy2 = 0; qy2 < 4; ++qy2) {
            const double value = local[4 * qy2 + qx2];
            if (value == 0) continue;
            for (int l = 0; l < n; ++l) half[qy * n + l] += value * weights[qy2 * n + l];
          }
        }
        double* out = &sums.byCell[(4 * qx + qx2) * n * n];
        for (int qy = 0; qy < 4; ++qy) {
          for (int l = 0; l < n; ++l) {
            const double weight = weights[qy * n + l];
            if (weight == 0) continue;
            for (int l2 = 0; l2 < n; ++l2) out[l * n + l2] += weight * half[qy * n + l2];
          }
        }
      }
    }
  }

  int Parameter(int k, int l) const { return PlateModel::kCentreParameters + 1 + l * bgl_.BglNx() + k; }

  void AcrossX(const ColumnSums& sums, int cellColumn, BorderedEquations& equations, Matrix& byCurve) const {
    const int nx = bgl_.BglNx(), ny = bgl_.BglNy();
    Matrix& border = equations.Border;
    for (int qx = 0; qx < 4; ++qx) {
      for (int k = 0; k < nx; ++k) {
        const double weight = EndX(cellColumn, qx, k);
        if (weight == 0) continue;
        for (int l = 0; l < ny; ++l) {
          const int p = Parameter(k, l);
          equations.beta[p] += weight * sums.Grad[qx * ny + l];
          for (int a = 0; a < 4; ++a) border(a + 1, p) += weight * sums.byCentre[(4 * a + qx) * ny + l];
          for (int q = 0; q < curveQuantities_; ++q)
            byCurve(p, 1 + q) += weight * sums.byCurve[(q * 4 + qx) * ny + l];
        }
        for (int qx2 = 0; qx2 < 4; ++qx2) {
          const double* block = &sums.byCell[(4 * qx + qx2) * ny * ny];
          for (int k2 = 0; k2 < nx; ++k2) {
            const double both = weight * EndX(cellColumn, qx2, k2);
            if (both == 0) continue;
            for (int l = 0; l < ny; ++l) {
              for (int l2 = 0; l2 < ny; ++l2)
                border(Parameter(k, l), Parameter(k2, l2)) += both * block[l * ny + l2];
            }
          }
        }
      }
    }
  }

  const AsymBgl& bgl_;
  int curveQuantities_;
  std::vector<double> endsX_, endsY_;
  std::vector<CellSums> cells_;
};

/// A matrix over the intensities that couples each only to its neighbours. Row k holds below[k] at k - 1,
/// on[k] at k and above[k] at k + 1.
struct Neighbours {
  explicit Neighbours(int K) : below(K), on(K), above(K) {}

  void Add(int row, int column, double value) {
    (column < row ? below : column > row ? above : on)[row] += value;
  }

  std::vector<double> Times(Values x) const {
    const int K = Count(x);
    std::vector<double> product(K);
    for (int k = 0; k < K; ++k) {
      product[k] = on[k] * x[k];
      if (k > 0) product[k] += below[k] * x[k - 1];
      if (k + 1 < K) product[k] += above[k] * x[k + 1];
    }
    return product;
  }

  std::vector<double> below, on, above;
};

/// Columns of the block of the intensities to a block of work.
constexpr int kColumnsAtOnce = 16;

/// The curve's part of the normal equations, by the intensities, from the sums by the quantities of its
/// intervals (`byCurve` holds those of the border, a column for each quantity). Each quantity is a fixed sum
/// over the intensities, so the derivatives are exact; through the second derivatives every intensity
/// reaches every interval, and the block of the intensities is full.
///
/// With y the intensities and M = G y the second derivatives, the sums of the intervals make three
/// matrices that couple only neighbours: Hyy by two values, Hym by a value and a second derivative, Hmm by
/// two second derivatives. The block is Hyy + Hym G + (Hym G)^T + G^T Hmm G, and G and G^T are applied to a
/// column by tridiagonal solves, so the block costs O(K^2), where products with G itself would cost O(K^3).
void CurveToGrid(const Workers& workers, Values R, const std::vector<IntervalSums>& intervals,
                 const Matrix& byCurve, bool holdUnseen, BorderedEquations& equations) {
  const int B = equations.Border.rows(), K = Count(R);
  const NaturalSplineMap map(R);
  // A row by the quantities of the intervals, as a row by the intensities: the value at either end of an
  // interval is an intensity, its second derivative a sum over them all.
  const auto toGrid = [&](const auto& quantity, std::span<double> out) {
    std::vector<double> bySecond(K);
    for (int i = 0; i + 1 < K; ++i) {
      out[i] += quantity(4 * i);
      out[i + 1] += quantity(4 * i + 1);
      bySecond[i] += quantity(4 * i + 2);
      bySecond[i + 1] += quantity(4 * i + 3);
    }
    add_scaled(out, 1, map.Transposed(bySecond));
  };
  for (int a = 1; a <= B; ++a) {
    toGrid([&byCurve, a](int q) { return byCurve(a, q + 1); }, equations.Border.row(a).subspan(B));
  }
  toGrid([&intervals](int q) { return intervals[q / 4].Grad[q % 4]; },
         std::span<double>(equations.beta.begin() + B, K));

  Neighbours values(K), mixed(K), seconds(K);
  for (int i = 0; i + 1 < K; ++i) {
    const auto& sums = intervals[i].byCurve;
    const auto gram = [&sums](int p, int p2) { return p2 >= p ? sums[p][p2] : sums[p2][p]; };
    for (int p = 0; p < 2; ++p) {
      for (int p2 = 0; p2 < 2; ++p2) {
        values.Add(i + p, i + p2, gram(p, p2));
        mixed.Add(i + p, i + p2, gram(p, 2 + p2));
        seconds.Add(i + p, i + p2, gram(2 + p, 2 + p2));
      }
    }
  }
  // Row l takes column l of W = Hym G + G^T Hmm G / 2 first; the block is then Hyy + W + W^T, which is
  // symmetric to the last digit.
  Matrix& dense = equations.dense = Matrix(1, K, 1, K);
  const Blocks columns = {K, kColumnsAtOnce};
  RunBlocks(workers, columns.Count(), [&](int block) {
    for (int l = columns.Begin(block); l < columns.End(block); ++l) {
      const std::vector<double> second = map.ByKnot(l);
      const std::vector<double> pulled = mixed.Times(second);
      const std::vector<double> bent = map.Transposed(seconds.Times(second));
      const std::span<double> row = dense.row(l + 1);
      for (int k = 0; k < K; ++k) row[k] = pulled[k] + bent[k] / 2;
    }
  });
  for (int k = 1; k <= K; ++k) {
    dense(k, k) = values.on[k - 1] + (dense(k, k) + dense(k, k));
    for (int l = k + 1; l <= K; ++l) {
      const double both = dense(k, l) + dense(l, k);
      dense(k, l) = dense(l, k) = l == k + 1 ? values.above[k - 1] + both : both;
    }
  }
  // An intensity with no pixel in either of its intervals is reached only through the bending of the
  // spline. Where the surface is held, its row and column are cleared, and the fit holds it where it is;
  // where the surface is varied, the bending carries it with the rest of the curve.
  for (int k = 1; holdUnseen && k <= K; ++k) {
    if (values.on[k - 1] != 0) continue;
    for (int l = 1; l <= K; ++l) dense(k, l) = dense(l, k) = 0;
    for (int a = 1; a <= B; ++a) equations.Border(a, B + k) = 0;
    equations.beta[B + k] = 0;
  }
}

/// Sums of ranges of rows are kept only until they are added in, this many at a time: with the background
/// each holds much for every cell of its row of cells.
constexpr int kRangesAtOnce = 32;

}  // namespace

BorderedEquations ImageEquations(const ImageFit& fit, VariedClasses active, bool blankModel,
                                 Weighing weighing) {
  const ModelPass pass(fit.model, fit.scale, fit.plate);
  const int B = fit.model.BorderCount(), K = fit.model.GridCount();
  BorderedEquations equations = {Matrix(1, B, 1, B + K), {}, vector(1, B + K)};
  std::vector<IntervalSums> intervals(K - 1);
  Matrix byCurve(1, B, 1, 4 * (K - 1));
  KnotGatherer knots(fit.model.bgl, active.background ? 4 * (K - 1) : 0);

  const Blocks batches = {Count(fit.RowSplit), kRangesAtOnce};
  for (int batch = 0; batch < batches.Count(); ++batch) {
    const int first = batches.Begin(batch);
    std::vector<RangeSums> parts(batches.End(batch) - first);
    RunBlocks(fit.workers, Count(parts), [&](int block) {
      parts[block] = SumRange(fit, pass, active, blankModel, weighing, fit.RowSplit[first + block]);
    });
    for (const RangeSums& part : parts) {
      Gather(part, equations);
      for (int i = 0; i + 1 < K; ++i) {
        intervals[i] += part.intervals[i];
        for (int a = 0; a < 4; ++a) {
          for (int p = 0; p < 4; ++p) byCurve(a + 1, 4 * i + p + 1) += part.intervals[i].byCentre[a][p];
        }
      }
      if (active.background) knots.Add(part);
    }
  }
  if (active.background) knots.Finish(equations, byCurve);
  CurveToGrid(fit.workers, fit.model.grid.GridR, intervals, byCurve, !active.background, equations);
  if (active.background && weighing != Weighing::Scatter) knots.HoldUnseen(equations);
  return equations;
}

}  // namespace gado
