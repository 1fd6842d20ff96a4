/*
 * Formats text in the manner of printf, writes numbers in aligned columns, and finds values that
 * are not finite. FormatList does the work for Format, on which the number formats build. The two
 * searches serve different stages: FindNotFinite looks at finished text, CountNotFinite at a
 * format and its arguments before they are printed.
 */
#include "base/format.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

namespace gado {
namespace {

/// Fixed notation padded to `room` integer digits; nothing for a value that needs more, or NaN.
std::optional<std::string> Aligned(double value, int decimals, int room) {
  // Each further integer digit takes the place of one blank, so the width stays the same. With
  // room 7 and one decimal, 12.5 fails the limit 10, passes 100 and gets 5 blanks before " 12.5".
  // NaN and infinity fail every comparison.
  double limit = 10;
  for (int blanks = room - 1; blanks >= 0; --blanks, limit *= 10) {
    if (std::abs(value) < limit) return Format("%*s% 1.*f", blanks, "", decimals, value);
  }
  return std::nullopt;
}

std::size_t FindWord(std::string_view text, std::string_view word) {
  const auto isLetter = [&](std::size_t at) {
    return at < text.size() && std::isalpha(static_cast<unsigned char>(text[at]));
  };
  std::size_t at = text.find(word);
  while (at != text.npos && (isLetter(at - 1) || isLetter(at + word.size()))) at = text.find(word, at + 1);
  return at;
}

/// Blanks, a blank or a sign, and the word: a number that is not finite as FmtNumber writes it.
bool IsNotFiniteNumber(std::string_view text) {
  const std::size_t blanks = text.find_first_not_of(' ');
  if (blanks == std::string_view::npos) return false;
  text.remove_prefix(blanks);
  const bool sign = text.starts_with('-') || text.starts_with('+');
  if (sign) text.remove_prefix(1);
  // A bare "nan" is not counted, while " nan" and "-inf" are.
  return (blanks > 0 || sign) && (text == "nan" || text == "inf");
}

}  // namespace

std::string FormatList(const char* format, std::va_list arguments) {
  std::va_list again;
  // The first pass uses up the copy, so the original list is still fresh for a second pass.
  va_copy(again, arguments);
  char line[256];
  const int length = std::vsnprintf(line, sizeof line, format, again);
  va_end(again);
  if (length < 0) return {};
  if (length < static_cast<int>(sizeof line)) return {line, line + length};

  std::string text(length, '\0');
  // The length excludes the closing NUL, which lands on the string's own terminator.
  std::vsnprintf(text.data(), text.size() + 1, format, arguments);
  return text;
}

std::string Format(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::string text = FormatList(format, arguments);
  va_end(arguments);
  return text;
}

std::string FmtNumber(double value, int decimals) {
  if (auto fixed = Aligned(value, decimals, 7)) return *fixed;
  return Format("% 3.*e", decimals, value);
}

std::string FmtNumberShort(double value, int decimals) {
  if (auto fixed = Aligned(value, decimals, 3)) return *fixed;
  // From three decimals on, the exponent costs two of them to keep the width: 1234.5 with 4
  // decimals gives " 1.23e+03", 9 characters, as many as 999.0000 with its leading blank.
  return Format("% 1.*e", decimals >= 3 ? decimals - 2 : decimals, value);
}

std::size_t FindNotFinite(std::string_view text) {
  // npos is the largest value, so the minimum is the first hit, or npos if there is none.
  return std::min(FindWord(text, "nan"), FindWord(text, "inf"));
}

// Walks the format and takes each argument with the type that its conversion names, since one
// wrong step would misread all that follow. For "%5.*f %s" with 2, NaN and " nan" it takes an int,
// a double and a string, and returns 2. The caller's list stays untouched.
int CountNotFinite(const char* format, std::va_list arguments) {
  std::va_list rest;
  va_copy(rest, arguments);
  int count = 0;
  for (const char* c = std::strchr(format, '%'); c; c = std::strchr(c, '%')) {
    ++c;
    if (*c == '%') {
      ++c;
      continue;
    }
    c += std::strspn(c, "-+ #0'");
    // The first round reads the width, the second the precision; a "*" in either takes an int of
    // its own.
    for (const bool precision : {false, true}) {
      if (precision && *c != '.') break;
      c += precision ? 1 : 0;
      if (*c == '*') {
        va_arg(rest, int);
        ++c;
      }
      c += std::strspn(c, "0123456789");
    }
    const std::size_t lengthSize = std::strspn(c, "hljztL");
    const std::string_view length(c, lengthSize);
    c += lengthSize;
    // Must come before strchr, which would also find the closing NUL and take it for a
    // floating-point conversion.
    if (*c == '\0') break;
    const char conversion = *c++;
    if (std::strchr("fFeEgGaA", conversion)) {
      const bool finite =
          length == "L" ? std::isfinite(va_arg(rest, long double)) : std::isfinite(va_arg(rest, double));
      count += finite ? 0 : 1;
    } else if (conversion == 's') {
      const char* text = va_arg(rest, const char*);
      count += text && IsNotFiniteNumber(text) ? 1 : 0;
    } else if (conversion == 'p' || conversion == 'n') {
      va_arg(rest, void*);
    } else if (length.starts_with('l') || length == "j" || length == "z" || length == "t") {
      va_arg(rest, long long);
    } else {
      va_arg(rest, int);
    }
  }
  va_end(rest);
  return count;
}

}  // namespace gado
