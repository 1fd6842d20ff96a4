/*
 * Makes a new job text from an old one by a single random change that respects the form of a job:
 * commands begin with a capital, tags with '<', and the lines of a field are indented. The
 * constructor reads the seed jobs, and Mutate splits the text into lines, has ChangeJob pick a
 * place and a kind of change, and joins the lines again. Words, lines and whole fields are
 * borrowed from a donor, which is a seed or the job itself. All random choices draw on one Dice
 * made from the caller's seed, and no state is kept between calls.
 */
#include "fuzz/mutator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <random>

#include "base/count.h"
#include "base/format.h"
#include "base/tokens.h"
#include "support/hostile_jobs.h"

namespace gado {
namespace {

using Lines = std::vector<std::string>;

constexpr const char* kSeparators = " \t=,";
constexpr const char* kDigits = "0123456789";

constexpr const char* kIntegers[] = {
    "0",   "1",    "2",     "3",     "4",       "5",    "-1",    "-2",         "26",         "100",
    "255", "1000", "46341", "65536", "1000000", "9999", "-1000", "2147483646", "2147483647", "-2147483648"};
// ChangeColumn uses the parsed value of an entry without a check, so each one has to be readable
// as a real.
constexpr const char* kReals[] = {
    "0.0",   "-0.0",  "1.0",    "-1.0",   "0.5",     "2.0",     "60.0",     "90.0",     "100.0",    "180.0",
    "360.0", "0.001", "1.0e-5", "1.0e-9", "1.0e-17", "1.0e-80", "1.0e-160", "1.0e-300", "5.0e-324", "1000.0",
    "1.0e5", "3.0e9", "1.0e19", "1.0e80", "1.0e160", "1.0e300", "1.7e308",  "-1.7e308"};

class Dice {
 public:
  explicit Dice(unsigned seed) : engine_(seed) {}

  // The count has to be positive, as a remainder by zero is undefined. The callers see to that
  // with lists that are not empty.
  int Below(int count) { return static_cast<int>(engine_() % count); }
  bool OneIn(int count) { return Below(count) == 0; }
  // Returns a reference into the items, not a copy.
  auto& Pick(auto& items) { return items[Below(static_cast<int>(std::size(items)))]; }

 private:
  std::mt19937 engine_;
};

/// Never empty.
Lines LinesOf(const std::string& text) {
  // An empty text becomes one empty line, since the pickers draw an index below the number of
  // lines.
  Lines lines = Split(text, "\n");
  if (lines.empty()) lines.emplace_back();
  return lines;
}

// Each line gets a line end, so a text that lacked its last one gains it.
std::string TextOf(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

/// The seeds indent the lines of their fields.
bool IsCommand(const std::string& line) { return std::isupper(static_cast<unsigned char>(line[0])); }
bool IsStartTag(const std::string& line) { return line.starts_with('<') && !line.starts_with("</"); }
bool IsTag(const std::string& line) { return line.starts_with('<'); }

/// Any line will do if there is no command.
int PickCommand(Dice& dice, const Lines& lines) {
  std::vector<int> commands;
  for (int k = 0; k < Count(lines); ++k) {
    // An empty line is no command: its character 0 is the terminating null.
    if (IsCommand(lines[k])) commands.push_back(k);
  }
  return commands.empty() ? dice.Below(Count(lines)) : dice.Pick(commands);
}

/// A line of a short field is likelier than one of a long field, which is much like its neighbours.
int PickLine(Dice& dice, const Lines& lines) {
  if (dice.OneIn(3)) return PickCommand(dice, lines);
  std::vector<int> starts;
  // A start tag on the last line is left out, as no line follows it to be picked.
  for (int k = 0; k + 1 < Count(lines); ++k) {
    if (IsStartTag(lines[k])) starts.push_back(k + 1);
  }
  // With fields present, a third of the picks are commands, a sixth any line, and half a line of a
  // field chosen evenly among the fields.
  if (starts.empty() || dice.OneIn(4)) return dice.Below(Count(lines));
  const int first = dice.Pick(starts);
  const auto end = std::find_if(lines.begin() + first + 1, lines.end(), IsTag);
  return first + dice.Below(static_cast<int>(end - lines.begin()) - first);
}

void InsertCommand(Dice& dice, Lines& lines, const std::string& command) {
  // Adding 0 or 1 puts the command before or after the picked line. Behind the last line is still
  // a valid place.
  lines.insert(lines.begin() + PickCommand(dice, lines) + dice.Below(2), command);
}

/// Brings along the fields that the command names, unless the job has them.
void SpliceCommand(Dice& dice, Lines& lines, const Lines& donor, const std::string& command) {
  InsertCommand(dice, lines, command);
  for (const std::string& tag : Split(command, kSeparators)) {
    const auto start = std::ranges::find(donor, tag);
    if (!IsStartTag(tag) || start == donor.end() || std::ranges::count(lines, tag) > 0) continue;
    const auto end = std::find_if(start + 1, donor.end(), IsTag);
    // The closing tag is copied too, if there is one; a step past the end of the donor would be
    // invalid. The donor has to be another list than `lines`, because a vector cannot insert a
    // range of itself.
    lines.insert(lines.end(), start, end + (end != donor.end()));
  }
}

/// A command with its fields, or a line of a field that the job has too.
void Splice(Dice& dice, Lines& lines, const Lines& donor) {
  int at = PickLine(dice, donor);
  const std::string& line = donor[at];
  if (IsCommand(line)) return SpliceCommand(dice, lines, donor, line);
  while (at > 0 && !IsStartTag(donor[at])) --at;
  // The walk back has reached the start tag of the field. If the job has the same tag, the line
  // goes to the end of that field, otherwise a command of the donor is taken over instead.
  const auto start = std::ranges::find(lines, donor[at]);
  if (start == lines.end()) return SpliceCommand(dice, lines, donor, donor[PickCommand(dice, donor)]);
  lines.insert(std::find_if(start + 1, lines.end(), IsTag), line);
}

std::string OtherInteger(Dice& dice, int value) {
  if (dice.OneIn(2)) return dice.Pick(kIntegers);
  // Gives a value up to 3 away, or the same one. Where long is wider than int, the sum can pass
  // the limit of int: 2147483647 may become 2147483650.
  return std::to_string(static_cast<long>(value) + dice.Below(7) - 3);
}

std::string OtherReal(Dice& dice, double value) {
  constexpr double kFactors[] = {-1, 1e-3, 0.1, 0.5, 0.9, 0.999999, 1.000001, 1.1, 2, 10, 1e3};
  const double scaled = value * dice.Pick(kFactors);
  // The '#' keeps the decimal point, so 2 is written as 2.000000 and still looks like a real. A
  // product that overflows is replaced by a number from the list.
  return dice.OneIn(2) || !std::isfinite(scaled) ? dice.Pick(kReals) : Format("%#.7g", scaled);
}

/// For a curve, a formula or an atom label.
std::string WithOtherDigits(Dice& dice, std::string token) {
  // The token has to contain a digit, or the replacement throws. One digit gives way to a whole
  // integer: the last digit of C12 may turn it into C14 or C1100.
  const std::size_t at = dice.OneIn(2) ? token.find_first_of(kDigits) : token.find_last_of(kDigits);
  return token.replace(at, 1, OtherInteger(dice, token[at] - '0'));
}

/// The token in the same place of a line that begins alike, as far as the donor has one.
std::string OtherWord(Dice& dice, const Lines& tokens, int place, const Lines& donor) {
  // Starting with one word keeps this list from being empty when the donor offers nothing.
  Lines alike, any = {"all"};
  for (const std::string& line : donor) {
    const Lines others = Split(line, kSeparators);
    if (Count(others) > place && others[0] == tokens[0]) alike.push_back(others[place]);
    // Lines that begin with a number add nothing, so long columns of numbers do not crowd out the
    // words.
    if (!others.empty() && !IsReal(others[0])) any.push_back(dice.Pick(others));
  }
  return dice.Pick(alike.empty() || dice.OneIn(3) ? any : alike);
}

std::string OtherToken(Dice& dice, const Lines& tokens, int place, const Lines& donor) {
  const std::string& token = tokens[place];
  if (!dice.OneIn(16)) {
    if (const auto integer = ToInt(token)) return OtherInteger(dice, *integer);
    if (const auto real = ToReal(token)) return OtherReal(dice, *real);
    if (token.find_first_of(kDigits) != token.npos && dice.OneIn(2)) return WithOtherDigits(dice, token);
  }
  return OtherWord(dice, tokens, place, donor);
}

// The place has to be below the number of tokens. Separators stay as they are: in "a = b", place 1
// is the b, and an empty token leaves "a = ".
void ReplaceToken(std::string& line, int place, const std::string& token) {
  std::size_t begin = 0, end = 0;
  for (int k = 0; k <= place; ++k) {
    begin = line.find_first_not_of(kSeparators, end);
    end = line.find_first_of(kSeparators, begin);
  }
  line.replace(begin, end - begin, token);
}

void ChangeToken(Dice& dice, std::string& line, const Lines& donor) {
  const Lines tokens = Split(line, kSeparators);
  if (tokens.empty()) return;
  // The first word, such as the name of a command, is mostly kept. The flag counts as 0 or 1
  // below, so with four tokens the place is then 1 to 3.
  const bool keepsFirst = Count(tokens) > 1 && !IsReal(tokens[0]) && !dice.OneIn(8);
  const int place = keepsFirst + dice.Below(Count(tokens) - keepsFirst);
  const std::string other = dice.OneIn(10) ? "" : OtherToken(dice, tokens, place, donor);
  // One time in ten the new token is added behind the old one instead of replacing it.
  ReplaceToken(line, place, dice.OneIn(10) ? tokens[place] + " " + other : other);
}

/// Scales the reals of one column, or makes them all alike, from a line to the end of its field.
void ChangeColumn(Dice& dice, Lines& lines, int first) {
  // A line without tokens still counts as one column, because the dice need a positive count.
  const int column = dice.Below(std::max(Count(Split(lines[first], kSeparators)), 1));
  const double number = *ToReal(dice.Pick(kReals));
  const bool scales = dice.OneIn(2);
  // The first line that is not indented ends the field. If the picked line is itself a tag or a
  // command, nothing changes.
  for (int k = first; k < Count(lines) && lines[k].starts_with(' '); ++k) {
    const Lines tokens = Split(lines[k], kSeparators);
    const auto value = column < Count(tokens) ? ToReal(tokens[column]) : std::nullopt;
    if (!value || !std::isfinite(*value * number)) continue;
    ReplaceToken(lines[k], column, Format("%#.7g", scales ? *value * number : number));
  }
}

void DropLines(Dice& dice, Lines& lines, int first) {
  const int count = dice.OneIn(4) ? 1 + dice.Below(20) : 1;
  const auto begin = lines.begin() + first;
  // The first line goes even if it is a tag, but the others stop short of the next tag, so a
  // longer cut stays within one field.
  lines.erase(begin, std::find_if(begin + 1, begin + std::min(count, Count(lines) - first), IsTag));
}

void RepeatLine(Dice& dice, Lines& lines, int at) {
  // A copy is needed, as the insertion may move the lines in memory.
  const std::string line = lines[at];
  if (IsCommand(line)) return InsertCommand(dice, lines, line);
  lines.insert(lines.begin() + at, line);
}

void ChangeJob(Dice& dice, Lines& lines, const Lines& donor) {
  const int at = PickLine(dice, lines);
  const int choice = dice.Below(20);
  if (choice < 9) return ChangeToken(dice, lines[at], dice.OneIn(2) ? lines : donor);
  if (choice < 13) return Splice(dice, lines, donor);
  if (choice < 14) return ChangeColumn(dice, lines, at);
  if (choice < 16) return DropLines(dice, lines, at);
  if (choice < 18) return RepeatLine(dice, lines, at);
  const int other = IsCommand(lines[at]) ? PickCommand(dice, lines) : std::max(at - 1 - dice.Below(3), 0);
  std::swap(lines[at], lines[other]);
}

}  // namespace

JobMutator::JobMutator() {
  // Mutate picks its donor from this list, so there has to be at least one seed file.
  for (const auto& file : FuzzFiles("seeds")) seeds_.push_back(LinesOf(ReadFile(file)));
}

std::string JobMutator::Mutate(const std::string& job, unsigned seed) const {
  Dice dice(seed);
  // A corpus drifts towards jobs that fail early, so some changes start from a sound job again.
  Lines lines = dice.OneIn(8) ? dice.Pick(seeds_) : LinesOf(job);
  // The donor is picked anew, so it may be the same seed that the lines were copied from.
  ChangeJob(dice, lines, dice.Pick(seeds_));
  return TextOf(lines);
}

}  // namespace gado
