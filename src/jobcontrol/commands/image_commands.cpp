/*
 * Runs the job lines that work on scanned plates and their wedge. IMAGE picks a task by its first
 * word and applies it to the images named after it, or hands them over together for a comparison.
 * WEDGE finds the wedge in one of three ways and stores it in the job, where a later INTSCAN or
 * BGL line uses it; the wedge line therefore has to come first.
 */
#include "jobcontrol/commands/image_commands.h"

#include <span>
#include <string_view>

#include "base/fatal_error.h"
#include "base/key_word.h"
#include "experiment/images/comparison.h"
#include "experiment/images/histogram.h"
#include "experiment/images/intscan/int_scan.h"
#include "experiment/images/sector_image.h"
#include "experiment/images/wedge_fields.h"

namespace gado {
namespace {

/// A form of IMAGE that works on each named image by itself.
struct ImageJob {
  std::string_view word;
  void (*run)(Job&, Pic&);
};

constexpr ImageJob kImageJobs[] = {
    {"INTSCAN", [](Job& job, Pic& pic) { IntScan(job.report, job.settings, job.wedge, job.sector, pic); }},
    {"HISTOGRAM", [](Job& job, Pic& pic) { ImgHistogram(job.report, pic); }},
    {"SECTOR", [](Job& job, Pic& pic) { ImgSectorFunc(job.report, pic); }},
};

/// An unknown name ends the line.
void RunImageJob(Job& job, const ImageJob& row, std::span<const std::string> names) {
  // The words of kImageJobs are string literals, so data() ends in a null character and can go to
  // %s.
  const char* word = row.word.data();
  if (names.empty()) return job.report.OutPrint("Bad IMAGE=%s string. (image file name not found).\n", word);
  for (const std::string& name : names) {
    if (Pic* named = PicFind(job.images, name)) {
      row.run(job, *named);
    } else if (name == "all") {
      // Reached only if no image is itself called "all", since a real name is looked up first.
      // With no images loaded nothing runs.
      for (Pic& pic : job.images.pics) row.run(job, pic);
    } else {
      return job.report.OutPrint("Bad IMAGE=%s string. (incorrect image file name).\n", word);
    }
  }
}

void CompareImages(Job& job, std::span<const std::string> names) {
  if (names.size() < 2) FatalError("Bad COMPARE string. (image file name not found (or only one found)).");
  std::vector<Pic*> pics;
  for (const std::string& name : names) {
    pics.push_back(PicFind(job.images, name));
    // One unknown name ends the job, so ImgCompare gets no null pointers. The pointers lead to the
    // job's own images, which keep their owner.
    if (!pics.back()) FatalError("Bad IMAGE=COMPARE string. Incorrect image file name %s", name.c_str());
  }
  ImgCompare(job.report, pics);
}

void AutomaticWedge(Job& job, const JobString& line) {
  // WedgeCommand has already made sure that there are two words, so the name can be read without a
  // test here.
  Pic* pic = PicFind(job.images, line.strs[1]);
  if (!pic) FatalError("Bad WEDGE=AUTO string. (incorrect image file name).");
  if (line.reals.size() < 2) FatalError("Bad WEDGE string. (standard data not found).");
  job.wedge = WedgeProcess(job.report, job.settings, *pic, {line.reals});
}

void ManualWedge(Job& job, const JobString& line) {
  const std::vector<std::string>& words = line.strs;
  if (words.size() < 4) {
    return job.report.OutPrint("Bad WEDGE=MANUAL string. (tags and/or image file name not found).\n");
  }
  Pic* pic = PicFind(job.images, words[1]);
  if (!pic) FatalError("Bad WEDGE=MANUAL string. (incorrect image file name).");
  // The tags are the last two words, not the third and fourth: MANUAL,p,x,a,b reads the tags a and
  // b and leaves x unused.
  const WedgeLayout layout =
      ReadWedgeData(job.report, {job.JobFileName, words[words.size() - 2], words.back()});
  job.wedge = WedgeProcess(job.report, job.settings, *pic, layout);
}

void InputWedge(Job& job, const JobString& line) {
  // This way needs no image, so the two tags follow the type directly.
  if (line.strs.size() < 3) FatalError("Bad WEDGE=INPUT string. (tags not found).");
  job.wedge = ReadWedgeCurve(job.report, {job.JobFileName, line.strs[1], line.strs[2]});
}

/// The ways of WEDGE to find the wedge of a plate.
constexpr KeyWord<void (*)(Job&, const JobString&)> kWedgeTypes[] = {
    {"AUTO", AutomaticWedge}, {"MANUAL", ManualWedge}, {"INPUT", InputWedge}};

}  // namespace

void ImageCommand(Job& job, const JobString& line) {
  if (line.strs.empty()) return job.report.OutPrint("Bad IMAGE string. (job type not found).\n");
  const auto names = std::span(line.strs).subspan(1);
  if (line.strs[0] == "COMPARE") return CompareImages(job, names);
  // A word that no row holds falls through the loop, and the line is passed over without a
  // message.
  for (const ImageJob& row : kImageJobs) {
    if (row.word == line.strs[0]) return RunImageJob(job, row, names);
  }
}

void WedgeCommand(Job& job, const JobString& line) {
  if (line.strs.size() < 2) {
    return job.report.OutPrint("Bad WEDGE string. (type and/or image file name not found).\n");
  }
  // The entry found is a pointer to a function inside an optional, hence the star before the call.
  // An unknown type does nothing.
  if (const auto wedge = FindWord(kWedgeTypes, line.strs[0])) (*wedge)(job, line);
}

}  // namespace gado
