/*
 * Turns one line of text into a GED term or an error code. Two formats are split into tokens and
 * share one check of the five required ones before each reads its own optional tail; the third is
 * scanned with a format string. A failure shows only in `error`, so a caller must look at it
 * before using the term. Renumbering pairs are instead appended to a vector that the caller keeps.
 */
#include "molecule/term_lines.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "base/count.h"
#include "base/tokens.h"
#include "numeric/matrix.h"

namespace gado {
namespace {

using Tokens = std::vector<std::string>;

// The codes of bad lines. Those of a missing token, a label and a value count up along the line.
constexpr int kEmptyLine = 1, kMissingToken = 4, kBadLabel = 9, kBadValue = 11;
// With three reals the value codes run from 11 to 13, so 13 is the third real of a GTRM line but
// the asymmetry of a FREEU line.
constexpr int kBadAsymmetry = 13, kBadGroup = 14, kBadLastToken = 15;
constexpr int kBadRenumbering = 10;

constexpr int kRequiredTokens = 5;

TermLine WithLabels(const std::array<std::string, 2>& labels) {
  TermLine parsed;
  for (int k = 0; k < 2; ++k) {
    parsed.atoms[k] = ParseAtomLabel(labels[k]);
    if (parsed.atoms[k].error != AtomLabel::Error::None) return {kBadLabel + k, labels[k]};
  }
  return parsed;
}

/// The two labels and the reals with which the required tokens end.
TermLine ParseRequired(const std::string& line, const Tokens& tokens,
                       std::initializer_list<double GedTerm::*> reals) {
  if (line.empty()) return {kEmptyLine};
  if (Count(tokens) < kRequiredTokens) return {kMissingToken + Count(tokens)};
  TermLine parsed = WithLabels({tokens[0], tokens[1]});
  for (int k = 0; k < Count(reals) && !parsed.error; ++k) {
    // The reals are counted back from the fifth token. With two of them the first is token 5 - 2 =
    // 3, which passes over the comment in token 2.
    const auto value = ToReal(tokens[kRequiredTokens - Count(reals) + k]);
    if (!value) return {kBadValue + k};
    parsed.term.*reals.begin()[k] = *value;
  }
  return parsed;
}

}  // namespace

TermLine GtrmParseLine(const std::string& line) {
  Tokens tokens = Split(line, kWhiteSpace);
  TermLine parsed = ParseRequired(line, tokens, {&GedTerm::ra, &GedTerm::l, &GedTerm::corr});
  // Padding makes tokens 5 to 7 exist on a short line; once `a` is read `next` is 6, and `next +
  // 1` reaches 7.
  tokens.resize(kRequiredTokens + 3);
  int next = kRequiredTokens;
  if (const auto asymmetry = ToReal(tokens[next])) {
    parsed.term.a = *asymmetry;
    ++next;
  } else if (!IsInt(tokens[next])) {
    return parsed;
  }
  // A group that is written as an integer but does not fit in 32 bits is refused, not cut; other words are 0.
  const auto group = [](const std::string& token) { return IsInt(token) ? ToInt(token) : 0; };
  const std::optional<int> Gr = group(tokens[next]), Gu = group(tokens[next + 1]);
  if (!Gr || !Gu) return {kBadGroup};
  parsed.term.Gr = *Gr;
  parsed.term.Gu = *Gu;
  return parsed;
}

TermLine FreeuParseLine(const std::string& line) {
  const Tokens tokens = Split(line, kWhiteSpace);
  TermLine parsed = ParseRequired(line, tokens, {&GedTerm::l, &GedTerm::corr});
  if (parsed.error || Count(tokens) == kRequiredTokens) return parsed;

  const bool both = Count(tokens) > kRequiredTokens + 1;
  const auto asymmetry = ToReal(tokens[kRequiredTokens]);
  // `both` counts as 0 or 1: with six tokens the two readings try token 5 and one must succeed,
  // with more the group is token 6 and each must.
  const auto group = ToInt(tokens[kRequiredTokens + both]);
  if (both && !asymmetry) return {kBadAsymmetry};
  if (both && !group) return {kBadGroup};
  if (!asymmetry && !group) return {kBadLastToken};
  parsed.term.a = asymmetry.value_or(0);
  parsed.term.Gu = group.value_or(0);
  return parsed;
}

TermLine ShrinkuParseLine(const std::string& line) {
  // Scanned, not split: in fixed columns a negative number may touch the one before it.
  char first[20], second[20];
  double ra = 0, l = 0, corr = 0, group = 0;
  const int stored = std::sscanf(line.c_str(), "%*d %19s %19s %lf %lf %*f %*f %lf %lf", first, second, &ra,
                                 &l, &corr, &group);
  // Suppressed fields are not counted, so the five are two labels and three reals. A scan that
  // meets the end at once gives -1, taken as 0.
  if (stored < kRequiredTokens) return {kMissingToken + std::max(stored, 0)};
  if (!all_finite(std::array{ra, l, corr})) return {kBadValue};
  // This comes before the cast, which is undefined for a double outside the range of int. A group
  // of 2.5 is refused, and so is a NaN.
  if (group != std::trunc(group) || std::abs(group) > INT_MAX) return {kBadGroup};
  TermLine parsed = WithLabels({first, second});
  parsed.term = {.ra = ra, .l = l, .corr = corr, .Gu = static_cast<int>(group)};
  return parsed;
}

int RENUM(Report& report, const std::string& line, std::vector<Renumbering>& pairs) {
  const Tokens tokens = Split(line);
  if (Count(tokens) < 2) return kNoPairsCode;
  const int known = Count(pairs);
  for (int k = 1; k < Count(tokens); ++k) {
    const IntPair pair = ParseIntPair(tokens[k]);
    if (pair.error != IntPair::Error::None) return static_cast<int>(pair.error);
    pairs.push_back({pair.first, pair.second});
  }
  // Only the pairs of this line are looked at. When one is bad, those already added stay in
  // `pairs`.
  for (const auto [from, to] : std::span(pairs).subspan(known)) {
    if (from >= 1 && to >= 1) continue;
    report.OutPrint("RENUM>  Bad pair: %3d -> %3d \n", from, to);
    return kBadRenumbering;
  }
  return 0;
}

}  // namespace gado
