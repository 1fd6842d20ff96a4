/*
 * Answers questions about elements from one constant table whose position gives the atomic number.
 * Text becomes an AtomSymbol first, AtomNumber turns that into Z, and the masses and radii are
 * looked up by Z. Deuterium and the dummy atom have no row in the table and are handled apart. The
 * comparison of symbols depends on case, so text in free case has to pass through InProperCase
 * before AtomNumber.
 */
#include "base/elements.h"

#include <cctype>

#include "base/count.h"
#include "base/tokens.h"

namespace gado {
namespace {

struct Element {
  std::string_view symbol;
  double mass;    // of one isotope, as a rule the most abundant; atomic mass units
  double radius;  // covalent, Angstrom; 1.0 stands in for most metals and noble gases
};

// The order of the rows is the key: the element Z stands at index Z - 1, so Cl, Z = 17, is at
// index 16. A row out of place would shift numbers, masses and radii without any error.
constexpr Element kElements[] = {
    {"H", 1.0078250321, 0.37},  {"He", 4.0026032497, 1.0},   {"Li", 7.016004, 1.52},
    {"Be", 9.0121821, 1.11},    {"B", 11.0093055, 0.88},     {"C", 12.0, 0.77},
    {"N", 14.0030740052, 0.75}, {"O", 15.9949146221, 0.66},  {"F", 18.9984032, 0.64},
    {"Ne", 19.9924401759, 1.0}, {"Na", 22.98976967, 1.86},   {"Mg", 23.9850419, 1.6},
    {"Al", 26.98153844, 1.43},  {"Si", 27.9769265327, 1.17}, {"P", 30.97376151, 1.1},
    {"S", 31.97207069, 1.04},   {"Cl", 34.96885271, 0.99},   {"Ar", 39.962383123, 1.0},
    {"K", 38.9637069, 2.31},    {"Ca", 39.9625912, 1.97},    {"Sc", 44.9559102, 1.0},
    {"Ti", 47.9479471, 1.0},    {"V", 50.9439637, 1.0},      {"Cr", 51.9405119, 1.0},
    {"Mn", 54.9380496, 1.0},    {"Fe", 55.9349421, 1.0},     {"Co", 58.9332002, 1.0},
    {"Ni", 57.9353479, 1.0},    {"Cu", 62.9296011, 1.0},     {"Zn", 63.9291466, 1.0},
    {"Ga", 68.925581, 1.22},    {"Ge", 73.9211782, 1.22},    {"As", 74.9215964, 1.21},
    {"Se", 79.9165218, 1.17},   {"Br", 78.9183376, 1.14},    {"Kr", 83.911507, 1.11},
    {"Rb", 84.9117893, 2.44},   {"Sr", 87.9056143, 2.15},    {"Y", 88.9058479, 1.0},
    {"Zr", 89.9047037, 1.0},    {"Nb", 92.9063775, 1.0},     {"Mo", 97.9054078, 1.0},
    {"Tc", 97.907216, 1.0},     {"Ru", 101.9043495, 1.0},    {"Rh", 102.905504, 1.0},
    {"Pd", 105.903483, 1.0},    {"Ag", 106.905093, 1.0},     {"Cd", 113.9033581, 1.0},
    {"In", 114.903878, 1.62},   {"Sn", 117.901606, 1.4},     {"Sb", 120.903818, 1.41},
    {"Te", 129.9062228, 1.35},  {"I", 126.904468, 1.33},     {"Xe", 131.9041545, 1.3},
    {"Cs", 132.905447, 1.0},    {"Ba", 137.905241, 1.0},     {"La", 138.906348, 1.0},
    {"Ce", 139.905434, 1.0},    {"Pr", 140.907648, 1.0},     {"Nd", 141.907719, 1.0},
    {"Pm", 144.912744, 1.0},    {"Sm", 151.919728, 1.0},     {"Eu", 152.921226, 1.0},
    {"Gd", 157.924101, 1.0},    {"Tb", 158.925343, 1.0},     {"Dy", 163.929171, 1.0},
    {"Ho", 164.930319, 1.0},    {"Er", 165.93029, 1.0},      {"Tm", 168.934211, 1.0},
    {"Yb", 173.9388581, 1.0},   {"Lu", 174.9407679, 1.0},    {"Hf", 179.9465488, 1.0},
    {"Ta", 180.947996, 1.0},    {"W", 183.9509326, 1.0},     {"Re", 186.9557508, 1.0},
    {"Os", 191.961479, 1.0},    {"Ir", 192.962924, 1.0},     {"Pt", 194.964774, 1.0},
    {"Au", 196.966552, 1.0},    {"Hg", 201.970626, 1.0},     {"Tl", 204.974412, 1.0},
    {"Pb", 207.976636, 1.0},    {"Bi", 208.980383, 1.0},     {"Po", 208.982416, 1.0},
    {"At", 209.987131, 1.0},    {"Rn", 222.0175705, 1.0},    {"Fr", 223.0197307, 1.0},
    {"Ra", 226.0254026, 1.0},   {"Ac", 227.027747, 1.0},     {"Th", 232.0380504, 1.0},
    {"Pa", 231.0358789, 1.0},   {"U", 238.0507826, 1.0},     {"Np", 237.0481673, 1.0},
    {"Pu", 244.064198, 1.0},    {"Am", 243.0613727, 1.0},    {"Cm", 247.070347, 1.0},
    {"Bk", 247.070299, 1.0},    {"Cf", 251.07958, 1.0},      {"Es", 252.08297, 1.0},
    {"Fm", 257.095099, 1.0},    {"Md", 258.098425, 1.0},     {"No", 259.10102, 1.0},
    {"Lr", 262.10969, 1.0},
};
// Catches a missing or surplus row, but not two rows that are swapped.
static_assert(Count(kElements) == kElementCount);

// Shares Z = 1 with hydrogen, so only the symbol tells the two apart; once reduced to Z, the
// difference is lost.
constexpr AtomSymbol kDeuterium = {'D', ' '};
constexpr double kDeuteriumMass = 2.0141017778;

constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

bool IsElement(int Z) { return Z >= 1 && Z <= kElementCount; }

}  // namespace

// The text must not be empty. Letters after the second are dropped, so callers that care check the
// length themselves.
AtomSymbol ToSymbol(std::string_view letters) { return {letters[0], letters.size() > 1 ? letters[1] : ' '}; }

// Z must be in 1..103, since the index is not checked here; IsElement is the test for that.
AtomSymbol ElementSymbol(int Z) { return ToSymbol(kElements[Z - 1].symbol); }

int AtomNumber(AtomSymbol symbol) {
  // "D" and "X" are settled before the search, because the table has neither.
  if (symbol == kDeuterium) return 1;
  if (symbol == AtomSymbol{'X', ' '}) return kDummyAtom;
  for (int Z = 1; Z <= kElementCount; ++Z) {
    if (symbol == ElementSymbol(Z)) return Z;
  }
  return 0;
}

// The blank of a one-letter symbol passes through tolower unchanged. The casts are needed because
// toupper and tolower are undefined for negative char values.
AtomSymbol InProperCase(AtomSymbol symbol) {
  return {static_cast<char>(std::toupper(static_cast<unsigned char>(symbol.first))),
          static_cast<char>(std::tolower(static_cast<unsigned char>(symbol.second)))};
}

bool IsAtomSymbol(std::string_view text) {
  // The order matters: ToSymbol reads the first letter, and it would cut "Clx" down to a valid
  // "Cl" if the length were not tested first.
  return !text.empty() && text.size() <= 2 && AtomNumber(InProperCase(ToSymbol(text))) != 0;
}

// Takes the first run of non-digits as the symbol and the first run of non-letters as the number.
// "Cl3" gives Cl and 3, "Cl" gives NoNumber, "12" gives NoSymbol and "Qq3" gives BadSymbol. The
// symbol is judged before the number, so a label with both wrong reports BadSymbol.
AtomLabel ParseAtomLabel(std::string_view label) {
  using enum AtomLabel::Error;
  if (label.empty()) return {Empty};
  const auto letters = Split(label, kDigits);
  if (letters.empty()) return {NoSymbol};
  if (!IsAtomSymbol(letters.front())) return {BadSymbol};

  // The case is kept: "cl3" is accepted but yields "cl", which AtomNumber does not know until
  // InProperCase has been applied.
  const AtomSymbol symbol = ToSymbol(letters.front());
  const auto digits = Split(label, kLetters);
  if (digits.empty()) return {NoNumber, symbol};
  const auto number = ToInt(digits.front());
  if (!number) return {BadNumber, symbol};
  return {None, symbol, *number};
}

double IsotopeMass(int Z) { return IsElement(Z) ? kElements[Z - 1].mass : 0; }

double DefaultMass(AtomSymbol symbol) {
  // Deuterium must be tested first, as AtomNumber would make it 1 and give it the mass of
  // hydrogen. "X" and unknown symbols end up with 0.
  return symbol == kDeuterium ? kDeuteriumMass : IsotopeMass(AtomNumber(symbol));
}

double CovalentRadius(int Z) { return IsElement(Z) ? kElements[Z - 1].radius : 0.5; }

}  // namespace gado
