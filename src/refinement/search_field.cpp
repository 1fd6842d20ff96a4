/*
 * Reads the ranges of a search from a job field, one range to a line. ReadRanges takes the lines
 * in turn, has ParseRange split them, checks the group and the number of points, and stops at the
 * first line it can't accept. SrchReadJob then returns either the complete list or nothing, so a
 * caller never gets part of a field.
 */
#include "refinement/search_field.h"

#include <string>

#include "base/format.h"
#include "base/tokens.h"

namespace gado {
namespace {

/// One line of the field, with its two counts as they were written.
struct RangeLine {
  SrchGroup range;
  std::string group, points;
};

/// A comment may follow the numbers.
std::optional<RangeLine> ParseRange(const std::string& line) {
  // Without a comment sign find_first_of gives npos, and substr keeps the whole line. The line "3
  // 1.2 11 1.4 ; note" gives group 3 with 11 points from 1.2 to 1.4, a step of 0.02.
  const std::vector<std::string> tokens = Split(line.substr(0, line.find_first_of("#;")), kWhiteSpace);
  if (tokens.size() != 4) return std::nullopt;
  const std::optional<int> group = ToDecimal(tokens[0]), points = ToDecimal(tokens[2]);
  const std::optional<double> from = ToNumber(tokens[1]), to = ToNumber(tokens[3]);
  if (!group || !from || !points || !to) return std::nullopt;
  return RangeLine{{*group, *points, *from, *to}, tokens[0], tokens[2]};
}

/// A count beyond 32 bits is given as it was written.
std::string Shown(int value, const std::string& written) {
  return FitsInt(written) ? Format("%d", value) : written;
}

bool ReadRanges(Report& report, const FieldSource& source, std::vector<SrchGroup>& ranges) {
  FieldReader field(report, source);
  if (!field.IsOpen()) return false;
  for (std::string line; field.ReadFieldLine(line);) {
    if (IsComment(line)) continue;
    const std::optional<RangeLine> parsed = ParseRange(line);
    if (!parsed) {
      report.OutPrint("Incorrect line [%s]. Group, from, points and to expected.\n",
                      line.substr(0, line.find('\n')).c_str());
    } else if (const SrchGroup& range = parsed->range; range.Group <= 0 || !FitsInt(parsed->group)) {
      report.OutPrint("Incorrect group number %s \n", Shown(range.Group, parsed->group).c_str());
    } else if (range.Points <= 0 || !FitsInt(parsed->points)) {
      report.OutPrint("Incorrect points number %s \n", Shown(range.Points, parsed->points).c_str());
    } else {
      // A single point is accepted: GridValue returns From for k = 0 without dividing by Points -
      // 1.
      ranges.push_back(range);
      continue;
    }
    // Only an accepted line gets past this by its continue; the other branches have given their
    // message and end the reading.
    return false;
  }
  if (ranges.empty()) report.OutPrint("No parameter groups found.\n");
  return !ranges.empty();
}

}  // namespace

std::optional<std::vector<SrchGroup>> SrchReadJob(Report& report, const FieldSource& source) {
  report.OutPrint("Reading SEARCH job info.\n");
  report.Screen("Reading SEARCH job info.....");
  std::vector<SrchGroup> ranges;
  if (!ReportOutcome(report, ReadRanges(report, source, ranges))) return std::nullopt;
  return ranges;
}

}  // namespace gado
