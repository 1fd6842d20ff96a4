#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

namespace gado {

/// printf into a string.
[[gnu::format(printf, 1, 2)]] std::string Format(const char* format, ...);
[[gnu::format(printf, 1, 0)]] std::string FormatList(const char* format, std::va_list arguments);

/// A number with its decimal point in column 9; from 1e7 on in exponent form.
std::string FmtNumber(double value, int decimals);

/// A number with its decimal point in column 5; from 1000 on in exponent form with two decimals fewer.
std::string FmtNumberShort(double value, int decimals);

/// Where the text first has the word "nan" or "inf", as printf writes a number that is not finite; else npos.
std::size_t FindNotFinite(std::string_view text);

/// How many of the numbers that a printf call formats are not finite: its floating-point arguments, and its
/// strings that are such a number alone, as FmtNumber writes it (" nan", "-inf"). Other strings are not
/// looked into, since names and quoted lines of the job may hold those words.
[[gnu::format(printf, 1, 0)]] int CountNotFinite(const char* format, std::va_list arguments);

/// The width of a column that holds the numbers up to this one.
constexpr int DigitCount(int number) { return number < 10 ? 1 : 1 + DigitCount(number / 10); }

constexpr const char* YesNo(bool value) { return value ? "Yes" : "No"; }

}  // namespace gado
