#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// The words that a key or a command accepts, each with its meaning, such as
//   constexpr KeyWord<FurKind> kFurTypes[] = {{"modern", FurKind::Modern}, {"old", FurKind::Old}};

namespace gado {

/// One of the words that a key accepts, with its meaning.
template <class Value>
struct KeyWord {
  std::string_view word;
  Value value;
};

/// The meaning of `text`, which must match a word exactly; nothing when no word matches.
template <class Value, std::size_t N>
constexpr std::optional<Value> FindWord(const KeyWord<Value> (&words)[N], std::string_view text) {
  for (const auto& [word, value] : words) {
    if (word == text) return value;
  }
  return std::nullopt;
}

}  // namespace gado
