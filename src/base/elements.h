#pragma once

#include <string>
#include <string_view>

namespace gado {

/// Hydrogen to lawrencium.
inline constexpr int kElementCount = 103;

/// The atomic number of "X", a point that only serves to define a geometry.
inline constexpr int kDummyAtom = -1;

/// An element symbol in the two columns that it takes in the reports: a blank follows a single letter.
struct AtomSymbol {
  char first = ' ', second = ' ';
  bool operator==(const AtomSymbol&) const = default;

  /// Without the blank.
  std::string Text() const { return second == ' ' ? std::string{first} : std::string{first, second}; }
};

/// One or two letters as they are written.
AtomSymbol ToSymbol(std::string_view letters);

/// 1..103 for a symbol in its proper case, 1 for "D", kDummyAtom for "X", 0 for anything else.
int AtomNumber(AtomSymbol symbol);

/// The symbol of the element Z = 1..103.
AtomSymbol ElementSymbol(int Z);

/// A capital first and a small second letter.
AtomSymbol InProperCase(AtomSymbol symbol);

/// Whether the text is an element symbol, "D" or "X", in any case.
bool IsAtomSymbol(std::string_view text);

/// A label such as Cl3 taken apart. Messages print the error code.
struct AtomLabel {
  enum class Error { None = 0, Empty = 1, NoSymbol = 2, NoNumber = 3, BadSymbol = 4, BadNumber = 5 };
  Error error = Error::None;
  AtomSymbol sym = {};  // in the case of the label; also set with NoNumber and BadNumber
  int number = 0;
};
AtomLabel ParseAtomLabel(std::string_view label);

/// The mass of one isotope of the element in atomic mass units, not the mean atomic weight; 0 for a Z
/// that is no element.
double IsotopeMass(int Z);

/// The mass of an atom whose input gives none: that of IsotopeMass, but deuterium's own for "D".
double DefaultMass(AtomSymbol symbol);

/// In Angstrom; 0.5 for a Z that is no element.
double CovalentRadius(int Z);

}  // namespace gado
