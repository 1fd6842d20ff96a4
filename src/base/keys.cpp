#include "base/keys.h"

#include "base/fatal_error.h"
#include "base/format.h"

namespace gado {
namespace {

constexpr int kEmptyLineCode = 1;

bool Accepts(const KeyRange& range, double value) {
  return (range.lowExcluded ? value > range.low : value >= range.low) && value <= range.high;
}

}  // namespace

std::optional<int> KeyLine::Int(const KeyRange& range) const {
  if (tokens.ints.empty()) return Missing("value");
  const int value = tokens.ints.front();
  if (!Accepts(range, value)) return Incorrect(Format("%d", value));
  return value;
}

std::optional<double> KeyLine::Real(const KeyRange& range) const {
  if (tokens.reals.empty()) return Missing("value");
  const double value = tokens.reals.front();
  if (!Accepts(range, value)) return Incorrect(Format("%f", value));
  return value;
}

void KeyLine::AppendNames(std::vector<std::string>& names, const char* what) const {
  if (tokens.strs.size() < 2) Missing(what);
  names.insert(names.end(), tokens.strs.begin() + 1, tokens.strs.end());
}

std::nullopt_t KeyLine::Missing(const char* what) const {
  report.OutPrint("Warning! [%s] key has no %s. Line ignored.\n", Name().c_str(), what);
  return std::nullopt;
}

std::nullopt_t KeyLine::Incorrect(const std::string& value) const {
  report.OutPrint("[%s] key incorrect value (%s). Line ignored.\n", Name().c_str(), value.c_str());
  return std::nullopt;
}

void ForEachKeyLine(Report& report, FieldReader& field, const char* badLine,
                    const std::function<bool(const KeyLine&)>& use) {
  for (std::string text; field.ReadFieldLine(text);) {
    if (text.empty()) FatalError(badLine, kEmptyLineCode, text.c_str());
    if (IsComment(text)) continue;
    const KeyLine line{report, text, ParseBaseString(text), field.LineNumber()};
    if (line.tokens.strs.empty() || use(line)) continue;
    // An indented comment is no misspelt key.
    if (!IsComment(line.Name())) WarnOfLine(report, line.Name(), "key is unknown", {line.number, text});
  }
}

}  // namespace gado
