/*
 * Reads uncompressed grey pictures from TIFF files in separate stages. TiffCountPics follows the
 * chain of directories, TiffReadHeader fills a Pic from the first one, and TiffReadData fetches
 * the pixels when they are first asked for and keeps them in the Pic. The stages open the file
 * anew and read it through TiffFile, which checks each range against the file size. Pixel reading
 * relies on the checks that LoadPics makes in between: 8 or 16 bits, no compression, one sample
 * per pixel and positive dimensions.
 */
#include "experiment/images/tiff_reader.h"

#include <algorithm>
#include <new>
#include <set>

#include "base/count.h"
#include "base/fatal_error.h"
#include "base/file.h"
#include "base/format.h"
#include "base/pause.h"
#include "experiment/images/tiff_format.h"

namespace gado {
namespace {

/// A plate has a few tens of millions. Any count of pixels, and twice that, fits an int.
constexpr std::int64_t kMaxPixels = 1'000'000'000;

/// A file in which nothing is read, and nothing allocated for reading, beyond its end.
class TiffFile {
 public:
  explicit TiffFile(const std::string& name) : name_(name), file_(OpenInput(name)) {
    if (file_ && std::fseek(file_.get(), 0, SEEK_END) == 0) size_ = std::ftell(file_.get());
    // One test for three failures: size_ is still -1 if the file did not open or the seek failed,
    // and ftell returns -1 for its own failure.
    if (size_ < 0) FatalError("Error while open file %s \n", name.c_str());
  }

  std::int64_t Size() const { return size_; }
  bool Holds(std::int64_t offset, std::int64_t length) const { return offset + length <= size_; }

  [[noreturn]] void Corrupted(const std::string& how) const {
    FatalError("Corrupted file %s (%s)", name_.c_str(), how.c_str());
  }

  /// `what` names the part of the file for the message.
  void Require(std::int64_t offset, std::int64_t length, const char* what) const {
    if (!Holds(offset, length)) Corrupted(Format("%s reaches beyond the end of the file", what));
  }

  std::string Bytes(std::int64_t offset, std::int64_t length, const char* what) {
    // Must stay ahead of the allocation: a damaged count can ask for gigabytes.
    Require(offset, length, what);
    std::string bytes(length, '\0');
    if (std::fseek(file_.get(), offset, SEEK_SET) != 0 ||
        std::fread(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size()) {
      Corrupted(Format("%s cannot be read", what));
    }
    return bytes;
  }

  /// `count` unsigned little-endian numbers of `size` bytes each.
  template <int size>
  std::vector<std::uint32_t> Numbers(std::int64_t offset, std::int64_t count, const char* what) {
    const std::string bytes = Bytes(offset, count * size, what);
    std::vector<std::uint32_t> numbers(count);
    for (std::int64_t i = 0; i < count; ++i) {
      for (int k = 0; k < size; ++k) {
        // The lowest byte comes first: 0x2C, 0x01 gives 0x2C + (0x01 << 8) = 300. Without the
        // cast, a byte from 0x80 up would be negative where char is signed.
        numbers[i] |= std::uint32_t{static_cast<unsigned char>(bytes[i * size + k])} << 8 * k;
      }
    }
    return numbers;
  }

  template <int size>
  std::uint32_t Number(std::int64_t offset, const char* what) {
    return Numbers<size>(offset, 1, what).front();
  }

 private:
  std::string name_;
  File file_;
  std::int64_t size_ = -1;
};

enum class Signature { Foreign, UnknownTiff, Intel, Motorola };

Signature ReadSignature(TiffFile& file) {
  // A file of no or one byte is Foreign before back() is reached. With "II" alone, back() is 'I'
  // and the result is UnknownTiff.
  const std::string start = file.Bytes(0, std::min<std::int64_t>(file.Size(), 3), "the header");
  if (!start.starts_with("II") && !start.starts_with("MM")) return Signature::Foreign;
  // The third byte is 42 only if the number is stored low byte first. A file that starts with MM
  // and stores the high byte first has 0 here and ends as UnknownTiff, so it never reaches
  // Numbers, which knows only the one order.
  if (start.back() != kTiffMagic) return Signature::UnknownTiff;
  return start.front() == 'I' ? Signature::Intel : Signature::Motorola;
}

// 0 means that the file has no directory.
std::int64_t FirstDirectory(TiffFile& file) { return file.Number<4>(4, "the header"); }

std::vector<TiffEntry> ReadDirectory(TiffFile& file, std::int64_t offset) {
  constexpr const char* kWhat = "the image directory";
  if (offset < kTiffHeaderSize) file.Corrupted("the image directory lies inside the header");
  const int count = file.Number<2>(offset, kWhat);
  const auto words = file.Numbers<4>(offset + 2, 3 * count, kWhat);
  std::vector<TiffEntry> entries;
  for (int i = 0; i < Count(words); i += 3) {
    // An entry is three 32-bit words, the first with the tag in its low half and the type in its
    // high half: 0x00030100 is tag 256, ImageWidth, of type 3, Short.
    entries.push_back({static_cast<TiffTag>(words[i] & 0xFFFF), static_cast<TiffType>(words[i] >> 16),
                       words[i + 1], words[i + 2]});
  }
  return entries;
}

/// The offset of the directory after this one, 0 after the last; nothing if this one is not whole.
std::optional<std::int64_t> NextDirectory(TiffFile& file, std::int64_t offset) {
  // Gives an empty answer where Number would end the program, so that TiffCountPics can report the
  // damage and go on.
  if (!file.Holds(offset, 2)) return std::nullopt;
  // The link follows the 2-byte count and 12 bytes per entry: for a directory at 8 with 2 entries
  // it is at 8 + 2 + 24 = 34.
  const std::int64_t link = offset + 2 + kTiffEntrySize * file.Number<2>(offset, "a directory");
  if (!file.Holds(link, 4)) return std::nullopt;
  return file.Number<4>(link, "a directory");
}

/// Some scanners leave rubbish in the unused half of the field.
int ShortValue(const TiffEntry& entry) { return static_cast<int>(entry.field & 0xFFFF); }

std::uint32_t SingleValue(const TiffEntry& entry) {
  return entry.type == TiffType::Short ? ShortValue(entry) : entry.field;
}

std::vector<std::uint32_t> ReadList(TiffFile& file, const TiffEntry& entry, const char* what) {
  // The order of the tests matters. A single value is in the field itself, several Long values
  // never fit there, and two Short values share it, the first in the low half: 0x00100008 gives 8
  // and 16. In the other cases the field is an offset.
  if (entry.count == 0) return {};
  if (entry.count == 1) return {SingleValue(entry)};
  if (entry.type == TiffType::Long) return file.Numbers<4>(entry.field, entry.count, what);
  if (entry.count == 2) return {entry.field & 0xFFFF, entry.field >> 16};
  return file.Numbers<2>(entry.field, entry.count, what);
}

void ReadBitsPerSample(TiffFile& file, const TiffEntry& entry, Pic& pic) {
  constexpr std::uint32_t kLargestSample = 32;
  if (entry.type != TiffType::Short) FatalError("Incorrect tiff format!");
  // A field of at most 32 is taken as the size itself, even with a count of 3; a larger one is an
  // offset or two packed sizes. A list longer than BitsPerSample leaves the array as it was.
  if (entry.count == 1 || entry.field <= kLargestSample) {
    pic.BitsPerSample.fill(ShortValue(entry));
  } else if (entry.count <= pic.BitsPerSample.size()) {
    std::ranges::copy(ReadList(file, entry, "the list of sample sizes"), pic.BitsPerSample.begin());
  }
}

/// A resolution that is no number counts as not given: the information field can still supply one.
double ReadResolution(Report& report, TiffFile& file, const TiffEntry& entry, const Pic& pic) {
  const auto ratio = file.Numbers<4>(entry.field, 2, "a resolution");
  if (ratio[1] != 0) return static_cast<double>(ratio[0]) / ratio[1];
  report.OutPrint("Warning! A resolution in file %s has the denominator 0 and is not used. \n",
                  pic.FileName.c_str());
  return 0;
}

void TiffReadTag(Report& report, TiffFile& file, const TiffEntry& entry, Pic& pic) {
  switch (entry.tag) {
    case TiffTag::ImageWidth:
      pic.ImageWidth = static_cast<int>(SingleValue(entry));
      break;
    case TiffTag::ImageLength:
      pic.ImageLength = static_cast<int>(SingleValue(entry));
      break;
    case TiffTag::BitsPerSample:
      ReadBitsPerSample(file, entry, pic);
      break;
    case TiffTag::Compression:
      pic.Compression = ShortValue(entry);
      break;
    case TiffTag::PhotometricInterpretation:
      pic.PhotoInterpretation = Photometric{ShortValue(entry)};
      break;
    case TiffTag::XResolution:
      pic.XResolution = ReadResolution(report, file, entry, pic);
      break;
    case TiffTag::YResolution:
      pic.YResolution = ReadResolution(report, file, entry, pic);
      break;
    case TiffTag::PlanarConfiguration:
      pic.PlanarConfiguration = ShortValue(entry);
      break;
    case TiffTag::ResolutionUnit:
      pic.ResolutionUnit = LengthUnit{ShortValue(entry)};
      break;
    case TiffTag::SamplesPerPixel:
      if (entry.type != TiffType::Short || entry.count != 1) FatalError("Corrupt tiff format!");
      pic.SamplesPerPixel = ShortValue(entry);
      break;
    default:
      break;
  }
}

/// A strip for which the file gives no byte count is empty.
std::vector<Strip> ReadStrips(TiffFile& file, const std::vector<TiffEntry>& entries) {
  const auto listOf = [&](TiffTag tag) {
    // Searched from the end so that the last of repeated entries wins. Without any entry, the
    // count 0 of a default TiffEntry gives an empty list.
    const auto last = std::ranges::find(entries.rbegin(), entries.rend(), tag, &TiffEntry::tag);
    return ReadList(file, last == entries.rend() ? TiffEntry{} : *last, "the list of strips");
  };
  const auto offsets = listOf(TiffTag::StripOffsets);
  auto byteCounts = listOf(TiffTag::StripByteCounts);
  byteCounts.resize(offsets.size());
  std::vector<Strip> strips;
  for (std::size_t i = 0; i < offsets.size(); ++i) strips.push_back({offsets[i], byteCounts[i]});
  return strips;
}

/// After this the dimensions are safe to allocate by. Strips may overlap, so their sum alone would not do.
void CheckPixelCount(Report& report, const TiffFile& file, const Pic& pic) {
  // PicCheck lets only 8 and 16 bits pass; fewer than 8 would make this 0, and the divisions below
  // need it positive.
  const int sampleSize = pic.BitsPerSample[0] / 8;
  const std::int64_t pixels = std::int64_t{pic.ImageWidth} * pic.ImageLength;
  const std::string image =
      Format("%d x %d pixels of %d bits", pic.ImageWidth, pic.ImageLength, pic.BitsPerSample[0]);
  if (pixels > file.Size() / sampleSize) file.Corrupted("too short for " + image);
  if (pixels > kMaxPixels) FatalError("Image %s is too large (%s).", pic.FileName.c_str(), image.c_str());

  long long samples = 0;
  for (const Strip& strip : pic.strips) {
    file.Require(strip.offset, strip.byteCount, "a strip");
    // Rounded down strip by strip, as in ReadPixels, so the sum is what the strips can really
    // fill. An odd last byte in a strip of 16 bits belongs to no pixel.
    samples += strip.byteCount / sampleSize;
  }
  if (samples < pixels) file.Corrupted(Format("only %lld samples for %s", samples, image.c_str()));
  if (samples > pixels) {
    report.OutPrint("Warning! File %s has %lld samples for %s. The surplus is not used. \n",
                    pic.FileName.c_str(), samples, image.c_str());
  }
}

Raster NewRaster(const Pic& pic) {
  try {
    return Raster(pic.ImageLength, pic.ImageWidth, pic.BitsPerSample[0]);
  } catch (const std::bad_alloc&) {
    FatalError("Error while init data");
  }
}

/// In pieces, since one strip may hold the whole plate.
void ReadSamples(TiffFile& file, std::int64_t offset, int bits, std::span<Pixel> pixels) {
  constexpr int kPiece = 1 << 15;
  for (int done = 0; done < Count(pixels); done += kPiece) {
    PausePoint();
    const int count = std::min(kPiece, Count(pixels) - done);
    // `done` stays below kMaxPixels, so twice its value still fits an int.
    const std::int64_t start = offset + done * (bits / 8);
    const auto samples =
        bits == 8 ? file.Numbers<1>(start, count, "a strip") : file.Numbers<2>(start, count, "a strip");
    std::ranges::copy(samples, pixels.begin() + done);
  }
}

Raster ReadPixels(Report& report, const Pic& pic) {
  TiffFile file(pic.FileName);
  CheckPixelCount(report, file, pic);
  Raster raster = NewRaster(pic);
  std::span<Pixel> unfilled = raster.All();
  for (const Strip& strip : pic.strips) {
    // Capped at what is left to fill, so surplus strips read nothing. CheckPixelCount has made
    // sure that the strips together reach the end of the raster.
    const auto count = std::min<std::size_t>(unfilled.size(), strip.byteCount / (raster.Bits() / 8));
    ReadSamples(file, strip.offset, raster.Bits(), unfilled.first(count));
    unfilled = unfilled.subspan(count);
  }
  if (pic.PhotoInterpretation == Photometric::BlackIsZero) {
    const int maxValue = raster.MaxValue();
    // Afterwards 0 is white for both interpretations: with 8 bits, 255 becomes 0 and 200 becomes
    // 55.
    for (Pixel& value : raster.All()) value = maxValue - value;
  }
  return raster;
}

}  // namespace

int TiffCountPics(Report& report, const std::string& fileName) {
  TiffFile file(fileName);
  if (file.Size() == 0) FatalError("File size: 0 ");
  const Signature signature = ReadSignature(file);
  if (signature == Signature::Foreign || signature == Signature::UnknownTiff) return 0;

  std::set<std::int64_t> directories;
  for (std::int64_t offset = FirstDirectory(file); offset != 0;) {
    const auto next = NextDirectory(file, offset);
    // An offset met before means that the chain runs in a circle, and the loop would not end
    // without this test.
    if (!next || !directories.insert(offset).second) {
      report.OutPrint("Warning! The chain of pictures in file %s is damaged. \n", fileName.c_str());
      return std::max(Count(directories), 1);  // a damaged first image is refused when it is read
    }
    offset = *next;
  }
  return Count(directories);
}

Pic TiffReadHeader(Report& report, const std::string& fileName) {
  Pic pic;
  TiffFile file(fileName);
  const Signature signature = ReadSignature(file);
  if (signature == Signature::Foreign) return pic;
  if (signature == Signature::UnknownTiff) FatalError("Unknown tiff format!");
  const std::int64_t directory = FirstDirectory(file);
  if (directory == 0) return pic;

  // Set before the tags are read, since the warning in ReadResolution prints the name.
  pic.FileName = fileName;
  pic.PicNo = 1;
  pic.ByteOrder = signature == Signature::Intel ? Endianness::Intel : Endianness::Motorola;
  const std::vector<TiffEntry> entries = ReadDirectory(file, directory);
  for (const TiffEntry& entry : entries) TiffReadTag(report, file, entry, pic);
  pic.strips = ReadStrips(file, entries);
  return pic;
}

// The reference points into the Pic and is no longer valid once Pixels is reset; the next call
// then reads the file again. A reset leaves everLoaded as it is, so it still tells that the pixels
// were read once.
Raster& TiffReadData(Report& report, Pic& pic) {
  if (!pic.Pixels) pic.Pixels = ReadPixels(report, pic);
  pic.everLoaded = true;
  return *pic.Pixels;
}

Raster& TiffReadDataTimed(Report& report, Pic& pic, int indent) {
  if (pic.Pixels) return *pic.Pixels;
  const Stopwatch watch;
  // Printed before the work starts and without a line end, so a warning from CheckPixelCount comes
  // between this text and the "ok".
  report.OutPrint("%*sRead image data...", indent, "");
  Raster& pixels = TiffReadData(report, pic);
  report.OutPrint("ok");
  report.OutPrint(" (%1.2f sec)\n", watch.Seconds());
  return pixels;
}

}  // namespace gado
