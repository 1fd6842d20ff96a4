/*
 * Checks the TIFF reader and writer from two sides: against the tools of libtiff, which must be
 * installed for the Shell calls, and against tiny files put together byte by byte. HandMade builds
 * such a file, Load writes the contents to disk and reads their directories into a table, and
 * TiffReadData then fetches the pixels. The damaged files show which faults end the job, which
 * drop a picture and which only leave a message.
 */
#include <gmock/gmock.h>

#include <cstdlib>
#include <map>

#include "base/format.h"
#include "experiment/images/pic_table.h"
#include "experiment/images/plate_geometry.h"
#include "experiment/images/tiff_reader.h"
#include "experiment/images/tiff_writer.h"
#include "support/capture.h"
#include "support/images.h"

namespace gado {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr std::uint32_t kShort = 3, kLong = 4, kRational = 5;

std::string LittleEndian(std::uint32_t value, int size) {
  std::string bytes;
  // The low byte goes first, and bytes above the given size are cut off: 42 in two bytes becomes
  // 2A 00.
  for (int k = 0; k < size; ++k) bytes += static_cast<char>(value >> 8 * k);
  return bytes;
}

// One directory entry without its tag. The field holds the value itself if that fits into four
// bytes, and otherwise its offset in the file.
struct Entry {
  std::uint32_t type, count, field;
};
using Tags = std::map<int, Entry>;

/// Where HandMade has what: six pixels, two resolutions, and its directory.
constexpr std::uint32_t kPixels = 8, kRatio = 14, kRatioOverZero = 22, kDirectory = 30;

/// A file of 3 x 2 pixels with the values 1 to 6, byte by byte; `tags` add to its own or replace them.
std::string HandMade(Tags tags = {}, std::uint32_t nextDirectory = 0) {
  // Insertion leaves existing keys alone, so an entry from the caller wins over the default of the
  // same tag. Photometric 0 means that white is zero, so the pixels come back as 1 to 6.
  tags.insert({{256, {kLong, 1, 3}},
               {257, {kLong, 1, 2}},
               {258, {kShort, 1, 8}},
               {262, {kShort, 1, 0}},
               {273, {kLong, 1, kPixels}},
               {279, {kLong, 1, 6}}});
  // The header takes 8 bytes, the pixels 6 and the two ratios 8 each, which puts the directory at
  // byte 30. A change here must be matched in the offsets above.
  std::string bytes = "II" + LittleEndian(42, 2) + LittleEndian(kDirectory, 4) + "\1\2\3\4\5\6";
  for (const int number : {625, 10, 625, 0}) bytes += LittleEndian(number, 4);
  bytes += LittleEndian(tags.size(), 2);
  // The map runs in ascending order of the tags, as the TIFF format demands of a directory.
  for (const auto& [tag, entry] : tags) {
    bytes += LittleEndian(tag, 2) + LittleEndian(entry.type, 2) + LittleEndian(entry.count, 4) +
             LittleEndian(entry.field, 4);
  }
  return bytes + LittleEndian(nextDirectory, 4);
}

struct Tiff : testing::Test, Capture {
  /// The table of the files 0.tif, 1.tif, ... with these contents.
  PicTable Load(const std::vector<std::string>& contents) {
    std::vector<std::string> names;
    for (const std::string& bytes : contents) {
      // The size before the insertion is the index of the file, so the first becomes 0.tif.
      names.push_back(dir.Write(Format("%zu.tif", names.size()), bytes));
    }
    return LoadPics(report, {}, names, dir.Write("job", ""));
  }

  std::vector<int> Values(const std::string& bytes) {
    // A picture that was dropped leaves the table shorter, and at(0) then throws instead of
    // reading past the end.
    return PixelValues(TiffReadData(report, Load({bytes}).pics.at(0)));
  }

  /// Runs a tool of libtiff in the folder.
  void Shell(const std::string& command) {
    // A failed assertion leaves only this function; the calling test goes on to its next line.
    ASSERT_EQ(std::system(("cd '" + dir.Path().string() + "' && " + command).c_str()), 0) << command;
  }
};

/// Every pixel differs from its neighbours in both bytes.
Raster Pattern(int bits) {
  Raster image(301, 257, bits);
  int value = 0;
  // The running value is not masked itself, only what is stored: 8 bits give 239, 222 and so on.
  // After 301 x 257 steps it is about 613 million, which still fits into an int.
  for (Pixel& pixel : image.All()) pixel = (value += 7919) & image.MaxValue();
  return image;
}

std::string RawBytes(const Raster& image) {
  std::string bytes;
  for (const Pixel value : image.All()) bytes += LittleEndian(value, image.Bits() / 8);
  return bytes;
}

/// Most scanners write black as 0; in memory a larger value is darker.
TEST_F(Tiff, ReadsWhatLibtiffWrites) {
  for (const auto& [bits, photometric] :
       {std::pair(8, "miniswhite"), {16, "miniswhite"}, {16, "minisblack"}}) {
    const Raster image = Pattern(bits);
    std::vector<int> darkness = PixelValues(image);
    // Making one side a string compares the text; two plain pointers would be compared by address.
    if (photometric == std::string("minisblack")) {
      for (int& value : darkness) value = image.MaxValue() - value;
    }
    dir.Write("raw", RawBytes(image));
    Shell(Format("raw2tiff -M -w 257 -l 301 -d %s -c none -p %s raw a.tif", bits == 8 ? "byte" : "short",
                 photometric));
    // The two resolutions differ, so an exchange of x and y would be noticed, and 62.5 shows that
    // fractions survive. Unit 3 is the centimetre.
    Shell("tiffset -s 282 62.5 a.tif && tiffset -s 283 120 a.tif && tiffset -s 296 3 a.tif");
    // The strips cover one piece, an uneven division into 200 and 101 rows, and 43 equal strips of
    // 7 rows.
    for (const auto& [rowsPerStrip, strips] : {std::pair(301, 1), {200, 2}, {7, 43}}) {
      SCOPED_TRACE(Format("%d bits, %s, %d strips", bits, photometric, strips));
      // The option -L asks for the low byte first, since the reader takes no big-endian files.
      Shell(Format("tiffcp -L -r %d a.tif b.tif", rowsPerStrip));
      Pic pic = Load({dir.Read("b.tif")}).pics.at(0);
      EXPECT_EQ(pic.strips.size(), strips);
      EXPECT_EQ(pic.ImageWidth, 257);
      EXPECT_EQ(pic.XResolution, 62.5);
      EXPECT_EQ(pic.YResolution, 120);
      EXPECT_EQ(pic.ResolutionUnit, LengthUnit::Centimetre);
      EXPECT_TRUE(PixelValues(TiffReadData(report, pic)) == darkness);
    }
  }
}

TEST_F(Tiff, LibtiffReadsWhatIsWritten) {
  for (const int bits : {8, 16}) {
    const Raster image = Pattern(bits);
    WriteImage(dir, "a.tif", image);
    // The pixels start at byte 122 and run to the end of the file.
    EXPECT_TRUE(dir.Read("a.tif").substr(122) == RawBytes(image));
    // The way through LZW makes libtiff decode and encode the pixels. Its warnings go to the error
    // stream without failing the command, so they are caught in a file that must stay empty.
    Shell("tiffcp -c lzw a.tif b.tif 2>complaints && tiffcp -L -c none b.tif c.tif");
    EXPECT_THAT(dir.Read("complaints"), IsEmpty());
    const Raster copy = ReadImage(dir, "c.tif");
    EXPECT_EQ(copy.Columns(), image.Columns());
    EXPECT_TRUE(PixelValues(copy) == PixelValues(image));
  }
}

TEST_F(Tiff, OnlyTheFirstOfSeveralImagesIsUsed) {
  WriteImage(dir, "a.tif", RasterOf({{1, 2}}));
  WriteImage(dir, "b.tif", RasterOf({{7}, {8}, {9}}));
  Shell("tiffcp -L a.tif b.tif b.tif all.tif");
  EXPECT_THAT(Values(dir.Read("all.tif")), ElementsAre(1, 2));
  EXPECT_THAT(Text(), HasSubstr("0.tif have 3 pictures. Only first image will be used. \n"));
}

TEST_F(Tiff, ShortsIgnoreTheRestOfTheirField) {
  constexpr std::uint32_t kRubbish = 0xBEEF0000;
  // A short occupies the first two bytes of its field, which are the low half in this byte order;
  // 0xBEEF0003 must be read as 3.
  EXPECT_THAT(Values(HandMade({{256, {kShort, 1, kRubbish + 3}},
                               {257, {kShort, 1, kRubbish + 2}},
                               {258, {kShort, 1, kRubbish + 8}},
                               {273, {kShort, 1, kRubbish + kPixels}},
                               {279, {kShort, 1, kRubbish + 6}}})),
              ElementsAre(1, 2, 3, 4, 5, 6));
}

TEST_F(Tiff, StripsRunOnInTheMiddleOfARowAndDropAnOddByte) {
  // Two shorts share the field, the first in the low half. The first strip has the four bytes from
  // 10 on and the second the two from 8 on, so the row of three pixels breaks off after the first
  // strip.
  const Entry offsets = {kShort, 2, (kPixels + 2) | kPixels << 16};
  EXPECT_THAT(Values(HandMade({{273, offsets}, {279, {kShort, 2, 4 | 2 << 16}}})),
              ElementsAre(3, 4, 5, 6, 1, 2));
  // Five bytes hold two samples of 16 bits, and the fifth byte is left over.
  EXPECT_THAT(Values(HandMade({{256, {kLong, 1, 1}}, {258, {kShort, 1, 16}}, {279, {kLong, 1, 5}}})),
              ElementsAre(0x0201, 0x0403));
}

TEST_F(Tiff, BlackIsZeroIsInvertedEachTimeItIsRead) {
  Pic pic = Load({HandMade({{262, {kShort, 1, 1}}})}).pics.at(0);
  // The second round reads while the pixels may still be in memory, the third after their release.
  // A value of 1 must give 255 - 1 = 254 in each, so pixels already held must not be inverted
  // again.
  for (const bool release : {false, true, false}) {
    EXPECT_THAT(PixelValues(TiffReadData(report, pic)), ElementsAre(254, 253, 252, 251, 250, 249));
    if (release) pic.Pixels.reset();
  }
}

TEST_F(Tiff, AResolutionIsARealQuotientAndNeedsAUnit) {
  const auto scale = [&](std::uint32_t unit) {
    const Entry resolution = {kRational, 1, kRatio};
    return ScaleOf(
        Load({HandMade({{282, resolution}, {283, resolution}, {296, {kShort, 1, unit}}})}).pics.at(0));
  };
  // The ratio is 625 / 10; a division of integers would give 62. Per inch it is divided by 25.4,
  // per centimetre by 10.
  EXPECT_DOUBLE_EQ(scale(2).PixPerMmX, 62.5 / 25.4);
  EXPECT_DOUBLE_EQ(scale(3).PixPerMmY, 6.25);
  EXPECT_THAT(FatalMessage([&] { scale(1); }), HasSubstr("has no unit"));
}

TEST_F(Tiff, DamageToTheImageIsFatal) {
  // Several values are chosen so that sums in 32 bits would wrap round and pass a check against
  // the file size: a ratio of 8 bytes at 0xFFFFFFFC would seem to end at 4. The cut at 50 bytes
  // falls into the second entry of the directory, which begins at byte 44.
  const std::pair<std::string, const char*> cases[] = {
      {"", "File size: 0 "},
      {HandMade().substr(0, 6), "0.tif (the header reaches beyond the end of the file)"},
      {HandMade().substr(0, 50), "(the image directory reaches beyond"},
      {HandMade({{258, {kLong, 1, 8}}}), "Incorrect tiff format!"},
      {HandMade({{277, {kShort, 3, 1}}}), "Corrupt tiff format!"},
      {HandMade({{282, {kRational, 1, 0xFFFFFFFC}}}), "(a resolution reaches beyond"},
      {HandMade({{273, {kLong, 0xFFFFFFFF, kPixels}}}), "(the list of strips reaches beyond"},
      {HandMade({{273, {kLong, 1, 0xFFFFFFFF}}}), "(a strip reaches beyond"},
      {HandMade({{279, {kLong, 1, 1000}}}), "(a strip reaches beyond"},
      {HandMade({{279, {kLong, 1, 5}}}), "(only 5 samples for 3 x 2 pixels of 8 bits)"},
      {HandMade({{279, {kLong, 0, 0}}}), "(only 0 samples"},
      {HandMade({{256, {kLong, 1, 0x7FFFFFFF}}, {257, {kLong, 1, 0x7FFFFFFF}}}),
       "(too short for 2147483647 x"},
  };
  for (const auto& [bytes, message] : cases) {
    EXPECT_THAT(FatalMessage([&] { Values(bytes); }), HasSubstr(message));
  }
}

TEST_F(Tiff, OtherDamageIsReported) {
  // The first directory names itself as the next one, which must not be followed for ever. The
  // strip of 9 bytes stays inside the file but runs into the ratios, so only its surplus is
  // reported.
  const std::pair<std::string, const char*> cases[] = {
      {HandMade({}, kDirectory), "0.tif is damaged."},
      {HandMade({}, 0xFFFFFFFF), "0.tif is damaged."},
      {HandMade({{279, {kLong, 1, 9}}}), "has 9 samples for 3 x 2 pixels of 8 bits. The surplus"},
      {HandMade({{282, {kRational, 1, kRatioOverZero}}, {283, {kRational, 1, kRatio}}}), "denominator 0"},
  };
  for (const auto& [bytes, message] : cases) {
    // The report grows from case to case, so only the text added by this one is searched.
    const std::size_t before = Text().size();
    EXPECT_THAT(Values(bytes), ElementsAre(1, 2, 3, 4, 5, 6));
    EXPECT_THAT(Text().substr(before), HasSubstr(message));
  }
}

TEST_F(Tiff, UnusableImagesAreDropped) {
  // A width of 0x80000000 is negative as a signed 32-bit number and gets the same message as zero.
  // Plain text has no readable header, yet it is reported like a picture with 1 bit per pixel.
  const std::pair<std::string, const char*> cases[] = {
      {HandMade({{277, {kShort, 1, 3}}, {258, {kShort, 3, 40}}}), "ignored.(RGB found) \n"},
      {HandMade({{258, {kShort, 1, 64}}}), "ignored. (64 bits/pixel) \n"},
      {HandMade({{259, {kShort, 1, 5}}}), "ignored. (Compressed picture) \n"},
      {HandMade({{257, {kLong, 1, 0}}}), "ignored. (Zero ySize) \n"},
      {HandMade({{256, {kLong, 1, 0x80000000}}}), "ignored. (Zero xSize) \n"},
      {HandMade({{262, {kShort, 1, 3}}}), "ignored. (Impermissble photometric interpretation) \n"},
      {HandMade({{273, {kLong, 0, 0}}}), "ignored. (The data are not found) \n"},
      {"plain text", " Pic0 from Unknown ignored. (1 bits/pixel) \n"},
  };
  for (const auto& [bytes, message] : cases) {
    // The good second file keeps the table from being empty, which would end the job as in the
    // last expectation. PicFileCount still counts both files.
    const PicTable table = Load({bytes, HandMade()});
    EXPECT_EQ(table.PicFileCount, 2);
    EXPECT_THAT(table.pics, ElementsAre(testing::Field(&Pic::FileName, testing::EndsWith("1.tif"))));
    EXPECT_THAT(Text(), HasSubstr(message));
  }
  EXPECT_EQ(FatalMessage([&] { Load({cases[0].first}); }), "Bad pic's number! Init aborted!");
}

TEST_F(Tiff, BigEndianFilesAreNoImages) {
  // The length is given because the bytes include zeros, at the first of which a conversion from
  // the bare literal would stop.
  const std::string motorola("MM\0*\0\0\0\x08", 8);
  EXPECT_THAT(Load({motorola, "plain text"}).pics, IsEmpty());
  // Beside a usable image the big-endian file is fatal, while plain text in the same place is
  // merely dropped.
  EXPECT_EQ(FatalMessage([&] { Load({motorola, HandMade()}); }), "Unknown tiff format!");
}

TEST_F(Tiff, AMatrixIsSpreadOverSixteenBitsUnlessItIsConstant) {
  // One row and three columns, counted from 1. Before they are filled the elements are all equal,
  // so there is no range to spread and no file appears.
  Matrix matrix(1, 1, 1, 3);
  TiffWriteMatrix(report, matrix, dir.Path() / "a.tif");
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "a.tif"));
  for (int j = 1; j <= 3; ++j) matrix(1, j) = j;
  TiffWriteMatrix(report, matrix, dir.Path() / "a.tif");
  // The smallest element becomes 0 and the largest 65534, so the middle one falls exactly on
  // 32767.
  EXPECT_THAT(PixelValues(ReadImage(dir, "a.tif")), ElementsAre(0, 32767, 65534));
}

TEST_F(Tiff, APictureThatCannotBeWrittenIsReported) {
  EXPECT_FALSE(TiffWrite(report, RasterOf({{1}}), "/no/such/folder/a.tif"));
  // On Linux this device can be opened, but writing to it fails as on a full disk, which tests the
  // second message apart from the first.
  EXPECT_FALSE(TiffWrite(report, RasterOf({{1}}), "/dev/full"));
  EXPECT_EQ(Text(), " Error while open file /no/such/folder/a.tif \n Error while write file /dev/full \n");
}

TEST_F(Tiff, DerivedPicturesGoIntoTheWorkingDirectory) {
  Pic pic;
  pic.FileName = "../scans/long.tif";
  // The folder of the scan is dropped before the prefix is added.
  EXPECT_EQ(DerivedFileName("curve_", pic), "curve_long.tif");
}

}  // namespace
}  // namespace gado
