#include "experiment/images/intscan/image_equations.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/powers.h"
#include "numeric/tables.h"
#include "platform/vector_unit.h"

namespace gado {
namespace {

/// Something for each coordinate of the centres (Xc, Yc, Xs, Ys), or for each corner of a cell of the
/// background (top left, bottom left, top right, bottom right).
using Four = std::array<double, 4>;

void AddScaled(Four& sum, double factor, const Four& values) {
  for (int i = 0; i < 4; ++i) sum[i] += factor * values[i];
}

/// The sums over the pixels of one cell of the background that belong to its corners.
struct CellSums {
  Four Grad = {};
  std::array<Four, 4> byCentre = {}, byCorner = {};
  int firstIntensity = 0;
  std::vector<Four> byIntensity;  // from the first on; a cell meets only a few
};

/// The sums that belong to one intensity. Off pairs it with the next.
struct IntensitySums {
  Four byCentre = {};
  double Grad = 0, Diag = 0, Off = 0;
};

/// The sums over a range of rows, which lies in one row of cells.
struct RangeSums {
  Four centreGrad = {};
  std::array<Four, 4> centres = {};
  std::vector<IntensitySums> intensities;
  int cellRow = 0;
  std::vector<CellSums> cells;
};

/// The derivatives of a pixel by the intensities at the two ends of its interval.
struct EndDerivatives {
  double inner = 0, outer = 0;
};

/// A cell of the background, as the derivatives need it.
struct Cell {
  Four x = {}, y = {}, slope = {};
  double perDiagonal = 0;
};

int KnotAt(const AsymBgl& bgl, int cellRow, int cellColumn, int corner) {
  return (cellRow + corner % 2) * bgl.BglNx() + cellColumn + corner / 2;
}

Cell CellAt(const AsymBgl& bgl, int cellRow, int cellColumn) {
  Cell cell;
  for (int corner = 0; corner < 4; ++corner) {
    cell.x[corner] = bgl.BglKnotX[cellColumn + corner / 2];
    cell.y[corner] = bgl.BglKnotY[cellRow + corner % 2];
    cell.slope[corner] = KnotSlope(bgl, KnotAt(bgl, cellRow, cellColumn, corner));
  }
  cell.perDiagonal = 1 / Distance({cell.x[0], cell.y[0]}, {cell.x[3], cell.y[3]});
  return cell;
}

/// Room for the intensities whose intervals reach into a cell, and one more on either side for rounding.
CellSums EmptySums(const PlateModel& model, const Cell& cell) {
  const PlatePoint centre = model.centre;
  const PlatePoint nearest = {std::clamp(centre.x, cell.x[0], cell.x[3]),
                              std::clamp(centre.y, cell.y[0], cell.y[3])};
  const auto pointsBelow = [&R = model.grid.GridR](double radius) {
    return static_cast<int>(std::ranges::lower_bound(R, radius) - R.begin());
  };
  const double inner = Distance(centre, nearest), outer = inner + 1 / cell.perDiagonal;
  CellSums sums;
  sums.firstIntensity = std::max(pointsBelow(inner) - 3, 0);
  sums.byIntensity.resize(std::min(pointsBelow(outer) + 3, model.GridCount()) - sums.firstIntensity);
  return sums;
}

/// Sums up the pixels of one range of rows.
class RangeSummer {
 public:
  RangeSummer(const PlateModel& model, const ModelPass& pass, VariedClasses active, double firstY)
      : model_(model),
        pass_(pass),
        active_(active),
        shift_{model.centre.x - model.sectorCentre.x, model.centre.y - model.sectorCentre.y} {
    sums_.intensities.resize(model.GridCount());
    if (!active.background) return;
    locate_index(firstY, sums_.cellRow, model.bgl.BglKnotY);
    for (int column = 0; column + 1 < model.bgl.BglNx(); ++column) {
      cells_.push_back(CellAt(model.bgl, sums_.cellRow, column));
      sums_.cells.push_back(EmptySums(model, cells_.back()));
    }
  }

  void Add(const ModelPixel& pixel, double residual, double weight) {
    const EndDerivatives ends = ByIntensities(pixel);
    const EndDerivatives weighted = {weight * ends.inner, weight * ends.outer};
    IntensitySums &inner = sums_.intensities[pixel.interval], &outer = sums_.intensities[pixel.interval + 1];
    inner.Grad += weighted.inner * residual;
    outer.Grad += weighted.outer * residual;
    inner.Diag += weighted.inner * ends.inner;
    outer.Diag += weighted.outer * ends.outer;
    inner.Off += weighted.inner * ends.outer;

    const Four centres = ByCentres(pixel);
    AddScaled(sums_.centreGrad, weight * residual, centres);
    for (int a = 0; a < 4; ++a) AddScaled(sums_.centres[a], weight * centres[a], centres);
    AddScaled(inner.byCentre, weighted.inner, centres);
    AddScaled(outer.byCentre, weighted.outer, centres);
    if (!active_.background) return;

    const Four corners = ByCorners(pixel);
    CellSums& cell = sums_.cells[cellColumn_];
    AddScaled(cell.Grad, weight * residual, corners);
    for (int a = 0; a < 4; ++a) AddScaled(cell.byCentre[a], weight * centres[a], corners);
    for (int c = 0; c < 4; ++c) AddScaled(cell.byCorner[c], weight * corners[c], corners);
    AddScaled(cell.byIntensity[pixel.interval - cell.firstIntensity], weighted.inner, corners);
    AddScaled(cell.byIntensity[pixel.interval + 1 - cell.firstIntensity], weighted.outer, corners);
  }

  RangeSums Finish() { return std::move(sums_); }

 private:
  /// (Rs / R)^3 S at a grid radius, on a ray from the centre along which the shift has this component.
  double SectorFactor(double R, double shiftAlong) {
    const double squared = R * (R + 2 * shiftAlong) + (Square(shift_.x) + Square(shift_.y));
    const double Rs = std::sqrt(std::abs(squared));
    return Cube(Rs / R) * pass_.SectorAt(Rs, sectorInterval_);
  }

  /// Those of a straight line between the two ends. A pixel beyond the grid counts for the last point alone.
  EndDerivatives ByIntensities(const ModelPixel& pixel) {
    const double innerR = model_.grid.GridR[pixel.interval], outerR = model_.grid.GridR[pixel.interval + 1];
    const double shiftAlong = (shift_.x * pixel.offset.x + shift_.y * pixel.offset.y) * (1 / pixel.R);
    const double share = (pixel.R - innerR) / (outerR - innerR);
    const double inner = (1 - share) * SectorFactor(innerR, shiftAlong);
    const double outer = share * SectorFactor(outerR, shiftAlong);
    if (pixel.R < innerR) return {inner + outer, 0};
    if (pixel.R > outerR) return {0, inner + outer};
    return {inner, outer};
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

  /// The pull of a knot is taken to fall off evenly to 0 at the far corner. Moves on to the pixel's cell.
  Four ByCorners(const ModelPixel& pixel) {
    const double x = model_.centre.x + pixel.offset.x, y = model_.centre.y + pixel.offset.y;
    while (cellColumn_ > 0 && x < cells_[cellColumn_].x[0]) --cellColumn_;
    while (cellColumn_ + 1 < Count(cells_) && x >= cells_[cellColumn_].x[3]) ++cellColumn_;
    const Cell& cell = cells_[cellColumn_];
    Four corners;
    for (int c = 0; c < 4; ++c) {
      const double dx = x - cell.x[c], dy = y - cell.y[c];
      corners[c] = (1 - std::sqrt(dx * dx + dy * dy) * cell.perDiagonal) * cell.slope[c];
    }
    return corners;
  }

  const PlateModel& model_;
  const ModelPass& pass_;
  VariedClasses active_;
  PlatePoint shift_;  // of the diffraction centre from the sector centre
  std::vector<Cell> cells_;
  int cellColumn_ = 0, sectorInterval_ = 0;
  RangeSums sums_;
};

RangeSums SumRange(const ImageFit& fit, const ModelPass& pass, VariedClasses active, bool blankModel,
                   RowRange range) {
  RangeSummer summer(fit.model, pass, active, fit.scale.Y(range.begin));
  for (int row = range.begin; row < range.end; ++row) {
    const std::span<const PixelState> states = fit.states[row];
    RunVectorised([&pass, &summer, states, row, blankModel] {
      pass.ForEachUsedPixel(row, [&](const ModelPixel& pixel) {
        const double weight = states[pixel.column].Weight;
        if (weight != 0) summer.Add(pixel, blankModel ? pixel.D : pixel.D - pixel.M, weight);
      });
    });
  }
  return summer.Finish();
}

void GatherCell(const AsymBgl& bgl, const RangeSums& sums, int column, BorderedEquations& equations) {
  const CellSums& cell = sums.cells[column];
  const auto parameter = [&](int corner) {
    return PlateModel::kCentreParameters + 1 + KnotAt(bgl, sums.cellRow, column, corner);
  };
  Matrix& border = equations.Border;
  for (int c = 0; c < 4; ++c) {
    const int p = parameter(c);
    equations.beta[p] += cell.Grad[c];
    for (int a = 0; a < 4; ++a) border(a + 1, p) += cell.byCentre[a][c];
    for (int other = 0; other < 4; ++other) border(parameter(other), p) += cell.byCorner[other][c];
    for (int k = 0; k < Count(cell.byIntensity); ++k) {
      border(p, border.rows() + 1 + cell.firstIntensity + k) += cell.byIntensity[k][c];
    }
  }
}

void Gather(const AsymBgl& bgl, const RangeSums& sums, BorderedEquations& equations) {
  const int B = equations.Border.rows();
  for (int a = 0; a < 4; ++a) {
    equations.beta[a + 1] += sums.centreGrad[a];
    for (int b = a; b < 4; ++b) equations.Border(a + 1, b + 1) += sums.centres[a][b];
  }
  for (int k = 1; k <= Count(sums.intensities); ++k) {
    const IntensitySums& intensity = sums.intensities[k - 1];
    equations.beta[B + k] += intensity.Grad;
    equations.band.b[k] += intensity.Diag;
    equations.band.c[k] += intensity.Off;
    for (int a = 0; a < 4; ++a) equations.Border(a + 1, B + k) += intensity.byCentre[a];
  }
  for (int column = 0; column < Count(sums.cells); ++column) GatherCell(bgl, sums, column, equations);
}

}  // namespace

BorderedEquations ImageEquations(const ImageFit& fit, VariedClasses active, bool blankModel) {
  const ModelPass pass(fit.model, fit.scale, fit.plate);
  std::vector<RangeSums> parts(fit.RowSplit.size());
  RunBlocks(fit.workers, Count(parts),
            [&](int block) { parts[block] = SumRange(fit, pass, active, blankModel, fit.RowSplit[block]); });

  const int B = fit.model.BorderCount(), K = fit.model.GridCount();
  BorderedEquations equations = {Matrix(1, B, 1, B + K), {{1, K}, {1, K}, {1, K}}, vector(1, B + K)};
  for (const RangeSums& part : parts) Gather(fit.model.bgl, part, equations);
  for (int k = 2; k <= K; ++k) equations.band.a[k] = equations.band.c[k - 1];
  return equations;
}

TridiagonalEquations IntensityEquations(const BorderedEquations& equations) {
  TridiagonalEquations part = {equations.band, vector(1, equations.band.b.size())};
  std::ranges::copy(Values(equations.beta).subspan(equations.Border.rows()), part.beta.begin());
  return part;
}

SparseEquations CentreEquations(const BorderedEquations& equations, int leading) {
  const auto& [border, band, beta] = equations;
  const int B = border.rows(), K = band.b.size();
  SparseEquations part = {{vector(1, leading + K), {}}, vector(1, leading + K)};
  const auto couple = [&part](int i, int j, double value) {
    part.alpha.offDiagonal.push_back({i, j, value});
    part.alpha.offDiagonal.push_back({j, i, value});
  };
  for (int a = 1; a <= leading; ++a) {
    part.beta[a] = beta[a];
    part.alpha.diagonal[a] = border(a, a);
    for (int b = a + 1; b <= leading; ++b) couple(a, b, border(a, b));
    for (int k = 1; k <= K; ++k) couple(a, leading + k, border(a, B + k));
  }
  for (int k = 1; k <= K; ++k) {
    part.beta[leading + k] = beta[B + k];
    part.alpha.diagonal[leading + k] = band.b[k];
    if (k < K) couple(leading + k, leading + k + 1, band.c[k]);
  }
  return part;
}

}  // namespace gado
