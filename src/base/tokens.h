#pragma once

#include <climits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gado {

/// What separates the tokens of command lines and key lines.
inline constexpr std::string_view kDelimiters = "=, \r\n\t";
inline constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

/// Longer tokens, and with them names, tags and file names, are cut to this length.
inline constexpr int kMaxTokenLength = 99;

/// The pieces of a text between runs of the delimiters.
std::vector<std::string> Split(std::string_view text, std::string_view delimiters = kDelimiters);

/// Only the very first character of a line, "#" or ";", makes it a comment.
bool IsComment(std::string_view line);

/// The text without white space at either end.
std::string_view Trimmed(std::string_view text);

/// The value of a token that is an integer as a whole. 010 is octal and 0x1F hexadecimal. A value beyond 32
/// bits is nothing, so that a reader refuses it rather than take a limit for it.
std::optional<int> ToInt(const std::string& token);

/// Whether an integer token keeps its value in 32 bits.
bool FitsInt(const std::string& token);

/// The leading decimal digits of such a token: 010 is 10 and 0x1F is 0, and 08 is still no integer.
std::optional<int> ToDecimal(const std::string& token);

/// The value of a token that is a finite real as a whole and has a decimal point: 1.0e-3, but not 1e-3.
std::optional<double> ToReal(const std::string& token);

/// The value of a token that is a finite number as a whole, with or without a point.
std::optional<double> ToNumber(const std::string& token);

/// The finite number that a text begins with, after white space. Its exponent may be written with a D, as
/// Fortran programs do.
std::optional<double> LeadingNumber(std::string text);

/// Whether the token is written as an integer, whether or not it fits in 32 bits.
bool IsInt(const std::string& token);
inline bool IsReal(const std::string& token) { return ToReal(token).has_value(); }

/// The two integers on either side of the first "-" of a token. Messages print the error code.
struct IntPair {
  enum class Error { None = 0, BadFirst = 8, BadSecond = 9 };

  Error error = Error::None;
  int first = 0, second = 0;
};

IntPair ParseIntPair(const std::string& token);

/// The code of a line that should list such pairs after its keyword and has none.
inline constexpr int kNoPairsCode = 4;

/// The index of what the job file counts from 1; safe for any number that it may give.
constexpr int FromZero(int number) { return number == INT_MIN ? number : number - 1; }

/// The tokens of a line by kind, each list in the order of the line.
struct BaseTokens {
  std::vector<double> reals;
  std::vector<std::string> strs;
  std::vector<int> ints;
};

/// Sorts all tokens of a key line; the key is the first string.
BaseTokens ParseBaseString(std::string_view line);

/// Names an intensity curve. Both numbers count from 0; the job file and the report count from 1.
struct CurveRef {
  int dist = 0, curve = 0;
  bool operator==(const CurveRef&) const = default;
};

/// The arguments of a command by kind, each list in the order of the line.
struct JobString {
  std::vector<double> reals;
  std::vector<std::string> strs;
  std::vector<int> ints;
  std::vector<CurveRef> curves;
};

/// Sorts the tokens after the keyword of a command line; nothing when there are none.
std::optional<JobString> ParseJobString(std::string_view line);

bool JobHasInt(int value, const JobString& line);

}  // namespace gado
