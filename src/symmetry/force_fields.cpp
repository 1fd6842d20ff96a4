/*
 * Reads Cartesian force constants from text and stores them in the molecule. The three public
 * readers differ only in the FieldFormat that they hand to ReadForceField. ReadConstants gathers
 * the numbers in one Reading, by way of ReadFreeFormat or ReadArchive, and both stop as soon as
 * the number that the atoms call for is reached. Only a complete set leaves ReadConstants, so the
 * molecule is changed at the very end or not at all. A quadratic field is unfolded into a full
 * matrix, while a cubic one stays a packed list.
 */
#include "symmetry/force_fields.h"

#include <algorithm>
#include <optional>

#include "base/count.h"
#include "base/format.h"
#include "base/tokens.h"

namespace gado {
namespace {

/// What sets the three readers apart.
struct FieldFormat {
  int rank;            // 2 for a quadratic field, 3 for a cubic one
  int sectionBreaks;   // in an archive entry, between "NImag=" and the constants; 0 for free format
  const char* indent;  // of the messages
};

// The quadratic constants follow the first break after "NImag=", the cubic ones the third.
constexpr FieldFormat kF2cArch = {2, 1, "  "}, kF2cFree = {2, 0, " "}, kF3cArch = {3, 3, ""};

/// The constants read so far. Each index of the next one is at most the one before it.
struct Reading {
  Report& report;
  // Must stay ahead of `indices`, whose initializer takes the rank from it.
  const FieldFormat& format;
  bool trace;
  long expected;
  std::vector<double> values = {};
  std::vector<int> indices = std::vector<int>(format.rank, 1);

  long Found() const { return std::ssize(values); }
  bool IsComplete() const { return Found() == expected; }
};

void Store(Reading& reading, double value) {
  reading.values.push_back(value);
  if (!reading.trace) return;

  std::string place;
  for (const int index : reading.indices) place += Format("[%d]", index);
  reading.report.OutPrint("%sFc%ld=%s=%f \n", reading.format.indent, reading.Found(), place.c_str(), value);
  // Steps to the next place: an index that has caught up with the one before it returns to 1 and
  // its left neighbour advances, so [2][1] leads to [2][2] and then to [3][1]. Only the trace uses
  // the places, hence the early return above.
  int last = reading.format.rank - 1;
  for (; last > 0 && reading.indices[last] == reading.indices[last - 1]; --last) reading.indices[last] = 1;
  ++reading.indices[last];
}

void ReadFreeFormat(FieldReader& field, Reading& reading) {
  for (std::string line; field.ReadFieldLine(line);) {
    for (const std::string& word : Split(line, " \r\n")) {
      // Completeness is tested after each word, so further numbers on the same line are left
      // alone.
      if (const auto value = LeadingNumber(word)) Store(reading, *value);
      if (reading.IsComplete()) return;
    }
  }
}

/// The characters of an archive entry. Its lines are cut anywhere, so blanks and line ends mean nothing.
class ArchiveText {
 public:
  explicit ArchiveText(FieldReader& field) : field_(field) {}

  /// False at the end of the field.
  bool Next(char& c) {
    // The line starts out empty, so the first call reads one as well, and blank lines are passed
    // by the same loop.
    while ((position_ = line_.find_first_not_of(" \r\n", position_)) == std::string::npos) {
      if (!field_.ReadFieldLine(line_)) return false;
      position_ = 0;
    }
    c = line_[position_++];
    return true;
  }

  /// Passes the first of the marks, which are of one length, or else the whole field.
  void SkipPast(std::initializer_list<std::string_view> marks) {
    // The window starts as blanks, which Next never yields. Each call has a fresh one, so a
    // character of one break cannot count towards the next: three backslashes in a row hold one
    // break, not two.
    std::string latest(marks.begin()->size(), ' ');
    for (char c = 0; std::ranges::find(marks, latest) == marks.end() && Next(c);) {
      latest.erase(0, 1);
      latest += c;
    }
  }

 private:
  FieldReader& field_;
  std::string line_;
  std::size_t position_ = 0;
};

bool StoreArchiveToken(Reading& reading, const std::string& token) {
  if (const auto value = ToReal(token)) {
    Store(reading, *value);
    return true;
  }
  reading.report.OutPrint("%s[%s] is not real number. (n=%ld)\n", reading.format.indent, token.c_str(),
                          reading.Found() + 1);
  return false;
}

/// False after a token that is no number. A section that ends early just leaves the count short.
bool ReadArchive(FieldReader& field, Reading& reading) {
  // A token is refused on reaching this length, so 19 characters are the most that pass. Text
  // without separators therefore stops the reading early.
  constexpr int kStrangeLength = 20;
  ArchiveText text(field);
  text.SkipPast({"NImag="});
  for (int i = 0; i < reading.format.sectionBreaks; ++i) text.SkipPast({"\\\\", "||"});

  std::string token;
  for (char c = 0; !reading.IsComplete() && text.Next(c);) {
    if (c == ',' || c == '|' || c == '\\') {
      // An empty token before a bar or backslash is taken for the second half of a doubled mark,
      // which ends the section. A single mark separates numbers as a comma does.
      if (token.empty() && c != ',') break;
      if (!StoreArchiveToken(reading, token)) return false;
      token.clear();
    } else if (Count(token += c) >= kStrangeLength) {
      reading.report.OutPrint("%s[%s] is strange number.\n", reading.format.indent, token.c_str());
      return false;
    }
  }
  return true;
}

// Counts the index sets in which no index exceeds the one before it. Three atoms give the size 9,
// hence 9 * 10 / 2 = 45 quadratic or 9 * 10 * 11 / 6 = 165 cubic constants.
long ConstantCount(int rank, long size) {
  return rank == 2 ? size * (size + 1) / 2 : size * (size + 1) * (size + 2) / 6;
}

std::optional<std::vector<double>> ReadConstants(Report& report, const Settings& settings,
                                                 const Molecule& mol, const FieldSource& source,
                                                 const FieldFormat& format) {
  if (mol.nReal < 2) {
    report.OutPrint("%sCan't init F%dk matrix for %s. Number of atoms (%d) incorrect.\n", format.indent,
                    format.rank, mol.name.c_str(), mol.nReal);
    return std::nullopt;
  }
  FieldReader field(report, source);
  if (!field.IsOpen()) return std::nullopt;

  Reading reading{report, format, settings.debug > 1, ConstantCount(format.rank, 3L * mol.nReal)};
  if (format.sectionBreaks == 0) {
    ReadFreeFormat(field, reading);
  } else if (!ReadArchive(field, reading)) {
    // The offending token has been reported by now, so the count is not reported on top of it.
    return std::nullopt;
  }
  if (reading.IsComplete()) return std::move(reading.values);
  report.OutPrint("%sStrange force field. Expected %ld force constants, but found %ld \n", format.indent,
                  reading.expected, reading.Found());
  return std::nullopt;
}

// The values run row by row as (0,0), (1,0), (1,1), (2,0), and each also fills its mirror place.
// There must be size * (size + 1) / 2 of them, which the count in ReadConstants ensures.
Matrix FromLowerTriangle(int size, const std::vector<double>& values) {
  Matrix matrix(0, size - 1, 0, size - 1);
  auto value = values.begin();
  for (int i = 0; i < size; ++i) {
    for (int j = 0; j <= i; ++j) matrix(i, j) = matrix(j, i) = *value++;
  }
  return matrix;
}

bool ReadForceField(Report& report, const Settings& settings, Molecule& mol, const FieldSource& source,
                    const FieldFormat& format) {
  const Stopwatch watch;
  const bool cubic = format.rank == 3;
  report.Screen(cubic ? "Reading f3c field of %s...." : "Reading f2c field of %s....", mol.name.c_str());
  report.OutPrint(cubic ? "Reading cubic force field of %s. \n" : "Reading quadratic force field of %s. \n",
                  mol.name.c_str());

  std::optional<std::vector<double>> values = ReadConstants(report, settings, mol, source, format);
  if (!values) return ReportOutcome(report, false);
  if (cubic) {
    mol.cartFc3 = {3 * mol.nReal, std::move(*values)};
    return ReportOutcome(report, true);
  }
  mol.cartFc2 = FromLowerTriangle(3 * mol.nReal, *values);
  return ReportOutcome(report, true, watch);
}

}  // namespace

bool ReadF2cArch(Report& report, const Settings& settings, Molecule& mol, const FieldSource& source) {
  return ReadForceField(report, settings, mol, source, kF2cArch);
}

bool ReadF2cFree(Report& report, const Settings& settings, Molecule& mol, const FieldSource& source) {
  return ReadForceField(report, settings, mol, source, kF2cFree);
}

bool ReadF3cArch(Report& report, const Settings& settings, Molecule& mol, const FieldSource& source) {
  return ReadForceField(report, settings, mol, source, kF3cArch);
}

}  // namespace gado
