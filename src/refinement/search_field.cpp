#include "refinement/search_field.h"

#include <string>

#include "base/tokens.h"

namespace gado {
namespace {

/// A comment may follow the numbers.
std::optional<SrchGroup> ParseRange(const std::string& line) {
  const std::vector<std::string> tokens = Split(line.substr(0, line.find_first_of("#;")), kWhiteSpace);
  if (tokens.size() != 4) return std::nullopt;
  const std::optional<int> group = ToDecimal(tokens[0]), points = ToDecimal(tokens[2]);
  const std::optional<double> from = ToNumber(tokens[1]), to = ToNumber(tokens[3]);
  if (!group || !from || !points || !to) return std::nullopt;
  return SrchGroup{*group, *points, *from, *to};
}

bool ReadRanges(Report& report, const FieldSource& source, std::vector<SrchGroup>& ranges) {
  FieldReader field(report, source);
  if (!field.IsOpen()) return false;
  for (std::string line; field.ReadFieldLine(line);) {
    if (IsComment(line)) continue;
    const std::optional<SrchGroup> range = ParseRange(line);
    if (!range) {
      report.OutPrint("Incorrect line [%s]. Group, from, points and to expected.\n",
                      line.substr(0, line.find('\n')).c_str());
    } else if (range->Group <= 0) {
      report.OutPrint("Incorrect group number %d \n", range->Group);
    } else if (range->Points <= 0) {
      report.OutPrint("Incorrect points number %d \n", range->Points);
    } else {
      ranges.push_back(*range);
      continue;
    }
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
