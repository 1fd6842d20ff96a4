/*
 * Cuts lines into tokens and sorts them by what they can be read as. AddNumber tries integer, then
 * real; a command line next tries a pair of integers, and what is left is a string. So 7 is an
 * integer, 7.5 a real, 2-3 a curve, and 1e5, which lacks a point, a string. The conversions give
 * nothing for text they refuse, which is what sends a token on to the next kind.
 */
#include "base/tokens.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "base/number_scanner.h"

namespace gado {
namespace {

std::vector<std::string> CutTokens(std::string_view line) {
  std::vector<std::string> tokens = Split(line);
  // The minimum keeps resize from padding short tokens with null characters.
  for (std::string& token : tokens) token.resize(std::min<std::size_t>(token.size(), kMaxTokenLength));
  return tokens;
}

/// Adds a token to the list of its kind if it is a number.
template <class Tokens>
bool AddNumber(const std::string& token, Tokens& tokens) {
  // Must come before the curve test, since -5 also contains a dash.
  if (IsInt(token)) {
    // A line reader that must refuse a value beyond 32 bits looks at the text; here it takes the limit.
    tokens.ints.push_back(ToInt(token).value_or(token.starts_with('-') ? INT_MIN : INT_MAX));
    return true;
  }
  if (const auto real = ToReal(token)) {
    tokens.reals.push_back(*real);
    return true;
  }
  return false;
}

std::optional<CurveRef> ToCurveRef(const std::string& token) {
  const auto [error, dist, curve] = ParseIntPair(token);
  if (error != IntPair::Error::None) return std::nullopt;
  // The token 3-1 becomes dist 2, curve 0.
  return CurveRef{FromZero(dist), FromZero(curve)};
}

}  // namespace

std::vector<std::string> Split(std::string_view text, std::string_view delimiters) {
  std::vector<std::string> pieces;
  auto begin = text.find_first_not_of(delimiters);
  while (begin != std::string_view::npos) {
    // For the last piece this is npos: substr then stops at the end of the text, and the next
    // search finds nothing, which ends the loop.
    const auto end = text.find_first_of(delimiters, begin);
    pieces.emplace_back(text.substr(begin, end - begin));
    begin = text.find_first_not_of(delimiters, end);
  }
  return pieces;
}

bool IsComment(std::string_view line) { return line.starts_with('#') || line.starts_with(';'); }

std::string_view Trimmed(std::string_view text) {
  const auto begin = text.find_first_not_of(kWhiteSpace);
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(kWhiteSpace) + 1 - begin);
}

std::optional<int> ToInt(const std::string& token) {
  char* end = nullptr;
  // strtoll leaves errno alone on success, so an old ERANGE would otherwise refuse a good number.
  errno = 0;
  const long long value = std::strtoll(token.c_str(), &end, 0);
  // An empty token needs its own test, because its end pointer also stands on the final null.
  if (token.empty() || *end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX)
    return std::nullopt;
  return static_cast<int>(value);
}

bool IsInt(const std::string& token) {
  char* end = nullptr;
  std::strtoll(token.c_str(), &end, 0);
  return !token.empty() && *end == '\0';
}

bool FitsInt(const std::string& token) {
  errno = 0;
  // Meant for tokens that IsInt accepts; text without a number reads as 0 and passes.
  const long long value = std::strtoll(token.c_str(), nullptr, 0);
  return errno != ERANGE && value >= INT_MIN && value <= INT_MAX;
}

std::optional<int> ToDecimal(const std::string& token) {
  if (!IsInt(token)) return std::nullopt;
  // Unlike ToInt this clamps: 3000000000 gives 2147483647.
  return NumberScanner(token).Int();
}

std::optional<double> ToNumber(const std::string& token) {
  char* end = nullptr;
  const double value = std::strtod(token.c_str(), &end);
  // 1.0e999 overflows to infinity and is refused, so in a key line it ends up among the strings.
  if (token.empty() || *end != '\0' || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<double> ToReal(const std::string& token) {
  if (token.find('.') == std::string::npos) return std::nullopt;
  return ToNumber(token);
}

std::optional<double> LeadingNumber(std::string text) {
  for (char& c : text) {
    // Changes every d of the local copy, but only the leading number is read: 1.5D+02 gives 150.
    if (c == 'D' || c == 'd') c = 'e';
  }
  return NumberScanner(text).Real();
}

IntPair ParseIntPair(const std::string& token) {
  // Without a dash the whole token is the first number, so 7 fails with BadSecond. In -3-4 the
  // first dash leads, the first part is empty and the result is BadFirst, while 2--3 gives 2 and
  // -3.
  const auto dash = token.find('-');
  const auto first = ToInt(token.substr(0, dash));
  if (!first) return {IntPair::Error::BadFirst};
  const auto second = dash == std::string::npos ? std::nullopt : ToInt(token.substr(dash + 1));
  if (!second) return {IntPair::Error::BadSecond};
  return {IntPair::Error::None, *first, *second};
}

BaseTokens ParseBaseString(std::string_view line) {
  BaseTokens tokens;
  for (const std::string& token : CutTokens(line)) {
    if (!AddNumber(token, tokens)) tokens.strs.push_back(token);
  }
  return tokens;
}

std::optional<JobString> ParseJobString(std::string_view line) {
  std::vector<std::string> tokens = CutTokens(line);
  if (tokens.size() < 2) return std::nullopt;
  // Drops the keyword, lest it be sorted among the arguments.
  tokens.erase(tokens.begin());

  JobString arguments;
  for (const std::string& token : tokens) {
    if (AddNumber(token, arguments)) continue;
    if (const auto curve = ToCurveRef(token)) {
      arguments.curves.push_back(*curve);
    } else {
      arguments.strs.push_back(token);
    }
  }
  return arguments;
}

bool JobHasInt(int value, const JobString& line) {
  return std::ranges::find(line.ints, value) != line.ints.end();
}

}  // namespace gado
