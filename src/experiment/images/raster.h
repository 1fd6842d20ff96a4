#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace gado {

/// The value of one pixel. Images of 8 bits use the same type.
using Pixel = std::uint16_t;

/// A grey picture in memory, row 0 (the top) first.
class Raster {
 public:
  /// All pixels are 0. `bits` is 8 or 16.
  Raster(int rows, int columns, int bits)
      : rows_(rows), columns_(columns), bits_(bits), values_(static_cast<std::size_t>(rows) * columns) {}

  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  int Bits() const { return bits_; }

  /// 255 or 65535.
  int MaxValue() const { return (1 << bits_) - 1; }

  bool Contains(int row, int column) const {
    return row >= 0 && row < rows_ && column >= 0 && column < columns_;
  }

  Pixel& operator()(int row, int column) { return Row(row)[column]; }
  Pixel operator()(int row, int column) const { return Row(row)[column]; }

  std::span<Pixel> Row(int row) { return All().subspan(RowOffset(row), columns_); }
  std::span<const Pixel> Row(int row) const { return All().subspan(RowOffset(row), columns_); }
  std::span<Pixel> All() { return values_; }
  std::span<const Pixel> All() const { return values_; }

 private:
  std::size_t RowOffset(int row) const { return static_cast<std::size_t>(row) * columns_; }

  int rows_, columns_, bits_;
  std::vector<Pixel> values_;
};

/// The pixel for a value when `low`..`high` is spread over 0..`top`; 0 if there is no spread.
inline Pixel StretchToPixel(double value, double low, double high, int top) {
  return high > low ? static_cast<Pixel>((value - low) * top / (high - low)) : 0;
}

/// How often each value from 0 to the largest occurs.
inline std::vector<int> CountValues(const Raster& raster) {
  std::vector<int> counts(raster.MaxValue() + 1);
  for (const Pixel value : raster.All()) ++counts[value];
  return counts;
}

}  // namespace gado
