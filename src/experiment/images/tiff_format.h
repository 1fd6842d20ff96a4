#pragma once

#include <cstdint>

// The numbers of the TIFF 6.0 format that the reader and the writer share. A file has a header with the
// offset of its first directory; a directory has a count, the entries, and the offset of the next one.

namespace gado {

enum class TiffTag : std::uint16_t {
  ImageWidth = 256,
  ImageLength = 257,
  BitsPerSample = 258,
  Compression = 259,
  PhotometricInterpretation = 262,
  StripOffsets = 273,
  SamplesPerPixel = 277,
  StripByteCounts = 279,
  XResolution = 282,
  YResolution = 283,
  PlanarConfiguration = 284,
  ResolutionUnit = 296,
};

enum class TiffType : std::uint16_t { Short = 3, Long = 4 };

struct TiffEntry {
  TiffTag tag = {};
  TiffType type = {};
  std::uint32_t count = 0;
  std::uint32_t field = 0;  // the values if they fit into four bytes, otherwise their offset
};

inline constexpr int kTiffMagic = 42;

/// Sizes in bytes.
inline constexpr int kTiffHeaderSize = 8, kTiffEntrySize = 12;

}  // namespace gado
