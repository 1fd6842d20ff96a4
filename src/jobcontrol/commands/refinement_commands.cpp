/*
 * Starts the refinements and the parameter search. MINIMIZE and ROBUSTM differ only in the
 * weighting they pass on, while SEARCH first reads its ranges from a field and then rebuilds the
 * line without its own arguments. All three hand over the job's molecules and curves and the names
 * of all loaded images.
 */
#include "jobcontrol/commands/refinement_commands.h"

#include <climits>
#include <cmath>

#include "base/key_word.h"
#include "refinement/minimize.h"
#include "refinement/search.h"

namespace gado {
namespace {

constexpr KeyWord<SrchMode> kSearchModes[] = {{"SCAN", SrchMode::Scan}, {"RAND", SrchMode::Rand}};

std::vector<std::string> ImageNames(const Job& job) {
  std::vector<std::string> names;
  for (const Pic& pic : job.images.pics) names.push_back(pic.FileName);
  return names;
}

void Refine(Job& job, const JobString& line, const char* keyword, Weighting weighting) {
  if (line.strs.empty()) return job.report.OutPrint("Bad %s string. (functional type not found).\n", keyword);
  MinFunctional(job.report, job.settings, job.molecules, job.curves, ImageNames(job), line, weighting);
}

/// A job reaches its search in the same millisecond run after run; the date tells the runs apart.
int SeedFromClock(const Job& job) {
  return static_cast<int>(
      std::fmod(1000 * (static_cast<double>(job.StartTime) + job.clock.Seconds()), INT_MAX));
}

}  // namespace

void MinimizeCommand(Job& job, const JobString& line) { Refine(job, line, "MINIMIZE", Weighting::AsGiven); }

void RobustCommand(Job& job, const JobString& line) { Refine(job, line, "ROBUSTM", Weighting::Robust); }

void SearchCommand(Job& job, const JobString& line) {
  const std::vector<std::string>& words = line.strs;
  if (words.size() < 2) return job.report.OutPrint("Bad SEARCH string. (incorrect syntax).\n");
  const auto mode = FindWord(kSearchModes, words[0]);
  if (!mode) return job.report.OutPrint("Bad SEARCH job. Type of search incorrect.\n");
  if (words.size() < 4) return job.report.OutPrint("Bad SEARCH job. (tags or functional not found).\n");
  const auto ranges = SrchReadJob(job.report, {job.JobFileName, words[2], words[3]});
  if (!ranges) return;

  // The request takes a copy of the line, so words still refers to the unchanged original while
  // the copy's strs are rewritten.
  SearchRequest request = {*mode, *ranges, line, SeedFromClock(job)};
  request.line.strs = {words[1]};
  // Mode and tags are left out: RAND,F,a,b,p becomes F,p. With exactly four words nothing is added
  // after the functional.
  request.line.strs.insert(request.line.strs.end(), words.begin() + 4, words.end());
  Search(job.report, job.settings, job.molecules, job.curves, ImageNames(job), request);
}

}  // namespace gado
