/*
 * Builds a grey TIFF in the order of its bytes: header, one directory of tags, then the pixels row
 * by row as a single strip. The directory has a fixed size, so the pixel offset is known
 * beforehand and nothing is patched later. TiffWriteMatrix scales its values into a Raster and
 * passes it to TiffWrite, which ends in FinishFile.
 */
#include "experiment/images/tiff_writer.h"

#include <algorithm>
#include <filesystem>

#include "base/constants.h"
#include "base/count.h"
#include "experiment/images/tiff_format.h"

namespace gado {
namespace {

constexpr int kEntryCount = 9;
// Header, entry count, entries and closing offset: 8 + 2 + 9 * 12 + 4 = 122. It must match what
// Preamble appends, or readers would look for the pixels in the wrong place.
constexpr int kPixelOffset = kTiffHeaderSize + 2 + kEntryCount * kTiffEntrySize + 4;

void AppendLittleEndian(std::string& bytes, std::uint32_t value, int size) {
  // The cast keeps the lowest byte of the shifted value: 0x1234 with size 2 gives 0x34, then 0x12.
  for (int k = 0; k < size; ++k) bytes += static_cast<char>(value >> 8 * k);
}

/// All that comes before the pixels.
std::string Preamble(const Raster& image, Photometric photometric) {
  const auto entry = [](TiffTag tag, TiffType type, int value) {
    // A Short may fill the 4-byte field like a Long, as its two bytes come first in little-endian
    // order.
    return TiffEntry{tag, type, 1, static_cast<std::uint32_t>(value)};
  };
  // TIFF requires the entries in ascending order of their tags.
  const TiffEntry entries[kEntryCount] = {
      entry(TiffTag::ImageWidth, TiffType::Long, image.Columns()),
      entry(TiffTag::ImageLength, TiffType::Long, image.Rows()),
      entry(TiffTag::BitsPerSample, TiffType::Short, image.Bits()),
      entry(TiffTag::Compression, TiffType::Short, 1),
      entry(TiffTag::PhotometricInterpretation, TiffType::Short, static_cast<int>(photometric)),
      entry(TiffTag::StripOffsets, TiffType::Long, kPixelOffset),
      entry(TiffTag::SamplesPerPixel, TiffType::Short, 1),
      entry(TiffTag::StripByteCounts, TiffType::Long, Count(image.All()) * (image.Bits() / 8)),
      entry(TiffTag::PlanarConfiguration, TiffType::Short, 1),
  };
  std::string bytes = "II";
  AppendLittleEndian(bytes, kTiffMagic, 2);
  AppendLittleEndian(bytes, kTiffHeaderSize, 4);
  AppendLittleEndian(bytes, kEntryCount, 2);
  for (const auto& [tag, type, count, field] : entries) {
    AppendLittleEndian(bytes, static_cast<std::uint32_t>(tag), 2);
    AppendLittleEndian(bytes, static_cast<std::uint32_t>(type), 2);
    AppendLittleEndian(bytes, count, 4);
    AppendLittleEndian(bytes, field, 4);
  }
  // No further directory follows, so the file holds one image.
  AppendLittleEndian(bytes, 0, 4);
  return bytes;
}

}  // namespace

bool FinishFile(Report& report, File file, const std::string& fileName) {
  const bool written = !std::ferror(file.get());
  // Closing flushes the buffer and can itself fail, so both results count. The release keeps File
  // from closing the handle again.
  if (std::fclose(file.release()) == 0 && written) return true;
  report.OutPrint("Error while write file %s \n", fileName.c_str());
  return false;
}

bool TiffWrite(Report& report, const Raster& image, const std::string& fileName, Photometric photometric) {
  File file(std::fopen(fileName.c_str(), "wb"));
  if (!file) {
    report.OutPrint("Error while open file %s \n", fileName.c_str());
    return false;
  }
  std::string bytes = Preamble(image, photometric);
  for (int row = 0; row < image.Rows(); ++row) {
    for (const Pixel value : image.Row(row)) AppendLittleEndian(bytes, value, image.Bits() / 8);
    // The first write also carries the preamble, which is still in the buffer.
    std::fwrite(bytes.data(), 1, bytes.size(), file.get());
    bytes.clear();
  }
  return FinishFile(report, std::move(file), fileName);
}

void TiffWriteMatrix(Report& report, const Matrix& matrix, const std::string& fileName) {
  constexpr int kTop = 65534;
  const auto range = std::ranges::minmax(matrix.values());
  // Without a spread there is nothing to stretch over 0..65534.
  if (range.max - range.min < kEps) return;
  Raster image(matrix.rows(), matrix.cols(), 16);
  std::ranges::transform(matrix.values(), image.All().begin(),
                         [&](double value) { return StretchToPixel(value, range.min, range.max, kTop); });
  TiffWrite(report, image, fileName);
}

std::string DerivedFileName(std::string_view prefix, const Pic& pic) {
  return std::string(prefix) + std::filesystem::path(pic.FileName).filename().string();
}

}  // namespace gado
