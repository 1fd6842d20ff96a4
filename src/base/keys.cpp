/*
 * Checks the values of key lines and walks a field line by line. A query takes the first token of
 * its kind, tests it against a KeyRange and on failure prints a warning and gives nothing, so the
 * record keeps what it had. ForEachKeyLine builds the lines and ensures that each has a string to
 * serve as its name.
 */
#include "base/keys.h"

#include <algorithm>

#include "base/fatal_error.h"
#include "base/format.h"

namespace gado {
namespace {

constexpr int kEmptyLineCode = 1;

bool Accepts(const KeyRange& range, double value) {
  // Only the low end can be shut out: kPositive refuses 0 where kNotNegative takes it.
  return (range.lowExcluded ? value > range.low : value >= range.low) && value <= range.high;
}

/// The first token of a line that `is` takes, as the tokenizer cuts it.
std::string FirstToken(std::string_view text, bool (*is)(const std::string&)) {
  for (std::string token : Split(text)) {
    token.resize(std::min<std::size_t>(token.size(), kMaxTokenLength));
    if (is(token)) return token;
  }
  return {};
}

}  // namespace

std::optional<int> KeyLine::Int(const KeyRange& range) const {
  if (tokens.ints.empty()) return Missing("value");
  const int value = tokens.ints.front();
  // 5000000000 stands in tokens.ints as INT_MAX, which kPositive would accept, so the written
  // token is tested first.
  if (const std::string written = FirstToken(text, IsInt); !FitsInt(written)) return Incorrect(written);
  if (!Accepts(range, value)) return Incorrect(Format("%d", value));
  return value;
}

/// A value that six decimals would not show, such as 1.0e-200, is given as it was written.
std::optional<double> KeyLine::Real(const KeyRange& range) const {
  if (tokens.reals.empty()) return Missing("value");
  const double value = tokens.reals.front();
  if (Accepts(range, value)) return value;
  const std::string shown = Format("%f", value);
  // 1.5 prints as 1.500000, which reads back equal, and is shown that way.
  return Incorrect(ToReal(shown) == value ? shown : FirstToken(text, IsReal));
}

void KeyLine::AppendNames(std::vector<std::string>& names, const char* what) const {
  // Missing only warns; with the key alone, the insert below adds an empty range.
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
    // The line only views the text, which the next read overwrites, so a callback must copy what
    // it keeps.
    const KeyLine line{report, text, ParseBaseString(text), field.LineNumber()};
    // A line of numbers alone is passed over without a warning.
    if (line.tokens.strs.empty() || use(line)) continue;
    // An indented comment is no misspelt key.
    if (!IsComment(line.Name())) WarnOfLine(report, line.Name(), "key is unknown", {line.number, text});
  }
}

}  // namespace gado
