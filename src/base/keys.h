#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/field_reader.h"
#include "base/key_word.h"
#include "base/report.h"
#include "base/tokens.h"

// The key lines of the base, molecule and image fields. A field is a table of Key rows, such as
//   {"MaxIter", IntKey<&Settings::MaxIter, kNotNegative>}
// and a key with rules of its own is a row with a function of its own.

namespace gado {

/// The values that a key accepts.
struct KeyRange {
  double low = -1e308, high = 1e308;
  bool lowExcluded = false;
};
inline constexpr KeyRange kAnyValue = {};
inline constexpr KeyRange kNotNegative = {.low = 0};
inline constexpr KeyRange kPositive = {.low = 0, .lowExcluded = true};
inline constexpr KeyRange kZeroToOne = {.low = 0, .high = 1};

/// A line with at least one string, the key. Its value is the first token of the kind that the key wants.
/// Each query reports a value that is missing or not accepted, and then gives nothing.
struct KeyLine {
  Report& report;
  std::string_view text;
  BaseTokens tokens;
  int number = 0;  // in its file, from 1

  const std::string& Name() const { return tokens.strs.front(); }
  std::optional<int> Int(const KeyRange& range) const;
  std::optional<double> Real(const KeyRange& range) const;

  template <class Value, std::size_t N>
  std::optional<Value> Word(const KeyWord<Value> (&words)[N]) const {
    if (tokens.strs.size() < 2) return Missing("value");
    if (const auto value = FindWord(words, tokens.strs[1])) return value;
    return Incorrect(tokens.strs[1]);
  }

  /// Adds all strings after the key to a list; `what` names them in the warning when there are none.
  void AppendNames(std::vector<std::string>& names, const char* what) const;

  /// The two messages of a line that is ignored.
  std::nullopt_t Missing(const char* what) const;
  std::nullopt_t Incorrect(const std::string& value) const;
};

template <class Record>
struct Key {
  std::string_view name;
  void (*read)(const KeyLine&, Record&);
};

/// An integer key. A bool member is set by every value above 0.
template <auto member, const KeyRange& range, class Record>
void IntKey(const KeyLine& line, Record& record) {
  if (const auto value = line.Int(range)) record.*member = *value;
}

template <auto member, const KeyRange& range, class Record>
void RealKey(const KeyLine& line, Record& record) {
  if (const auto value = line.Real(range)) record.*member = *value;
}

template <auto member, const auto& words, class Record>
void WordKey(const KeyLine& line, Record& record) {
  if (const auto value = line.Word(words)) record.*member = *value;
}

/// Hands the line to the row of its key. False if the table lacks the key.
template <class Record, std::size_t N>
bool ApplyKey(const Key<Record> (&keys)[N], const KeyLine& line, Record& record) {
  for (const auto& [name, read] : keys) {
    if (name == line.Name()) {
      read(line, record);
      return true;
    }
  }
  return false;
}

/// Calls `use` for every key line of a field; `use` tells whether it knows the key, and a line whose key
/// nobody knows is reported as ignored. A line that is not text ends the job with `badLine`, a format that
/// takes an error code and the line.
void ForEachKeyLine(Report& report, FieldReader& field, const char* badLine,
                    const std::function<bool(const KeyLine&)>& use);

}  // namespace gado
