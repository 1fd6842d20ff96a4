/*
 * Turns the file names of a job into a table of images fit for use. LoadPics first counts the
 * pictures in all files, then reads the headers, then applies the information fields, and last
 * drops what Defect refuses. The order matters: a field can change the bit depth that Defect
 * tests. If no file holds an image, the table comes back without images and without an error.
 */
#include "experiment/images/pic_table.h"

#include <algorithm>
#include <optional>

#include "base/count.h"
#include "base/fatal_error.h"
#include "base/format.h"
#include "experiment/images/pic_field.h"
#include "experiment/images/tiff_reader.h"

namespace gado {
namespace {

bool HoldAnyImage(Report& report, const std::vector<std::string>& fileNames) {
  bool any = false;
  for (const std::string& name : fileNames) {
    // Called in every round, whatever `any` already is, so files after the first image get their
    // warning too.
    const int count = TiffCountPics(report, name);
    if (count > 1) {
      report.OutPrint("Warning: file %s have %d pictures. Only first image will be used. \n", name.c_str(),
                      count);
    }
    any = any || count > 0;
  }
  return any;
}

/// Why the image cannot be used, as the end of its line in the report.
std::optional<std::string> Defect(const Pic& pic) {
  const int bits = pic.BitsPerSample[0];
  if (pic.SamplesPerPixel != 1) return "(RGB found)";
  if (bits != 8 && bits != 16) return Format(" (%d bits/pixel)", bits);
  if (pic.Compression != 1) return " (Compressed picture)";
  // Sizes too large for an int have become negative in TiffReadTag and are refused by these two
  // tests as well.
  if (pic.ImageLength < 1) return " (Zero ySize)";
  if (pic.ImageWidth < 1) return " (Zero xSize)";
  if (pic.PhotoInterpretation != Photometric::WhiteIsZero &&
      pic.PhotoInterpretation != Photometric::BlackIsZero) {
    return " (Impermissble photometric interpretation)";
  }
  if (pic.strips.empty()) return " (The data are not found)";
  return std::nullopt;
}

void PicCheck(Report& report, const Settings& settings, std::vector<Pic>& pics) {
  if (settings.debug > 0) report.OutPrint("Pic> %d images before checking. \n", Count(pics));
  std::erase_if(pics, [&](const Pic& pic) {
    const auto defect = Defect(pic);
    if (defect) {
      report.OutPrint("Pic%d from %s ignored.%s \n", pic.PicNo, pic.FileName.c_str(), defect->c_str());
    }
    return defect.has_value();
  });
  if (pics.empty()) FatalError("Bad pic's number! Init aborted!");
}

}  // namespace

PicTable LoadPics(Report& report, const Settings& settings, const std::vector<std::string>& fileNames,
                  const std::string& jobFileName) {
  PicTable table = {.pics = {}, .PicFileCount = Count(fileNames)};
  if (!HoldAnyImage(report, fileNames)) return table;
  for (const std::string& name : fileNames) table.pics.push_back(TiffReadHeader(report, name));
  for (Pic& pic : table.pics) PicReadInfo(report, jobFileName, pic);
  PicCheck(report, settings, table.pics);
  return table;
}

Pic* PicFind(PicTable& table, std::string_view fileName) {
  const auto found = std::ranges::find(table.pics, fileName, &Pic::FileName);
  // Points into the table's vector, so it holds only until pics is resized or reordered.
  return found == table.pics.end() ? nullptr : &*found;
}

}  // namespace gado
