#pragma once

#include <string>
#include <string_view>

#include "base/count.h"
#include "molecule/symmetry_records.h"

namespace gado {

/// The parts of a Mulliken symbol from the highest bit of its code down, so that descending codes run
/// A, B, E, F, G, H. F is the three-dimensional species, also known as T.
inline constexpr std::string_view kIrrepParts = "ABEFGH123ug'\"";

/// The code of a label such as A1, B2u or E'; 0 for a text that is none. A letter followed by anything
/// but a part of a symbol stands for itself, so that the components of E may be labelled Ea and Eb.
constexpr IrrepCode SymIrrepCode(std::string_view label) {
  const auto part = [&](int position, std::string_view allowed) {
    if (position >= Count(label) || allowed.find(label[position]) == std::string_view::npos) return 0;
    return 1 << (kIrrepParts.size() - 1 - kIrrepParts.find(label[position]));
  };
  const IrrepCode letter = part(0, "ABEFGH");
  if (letter == 0) return 0;
  if (const int subscript = part(1, "123")) {
    return Count(label) > 3 ? 0 : letter | subscript | part(2, "ug'\"");
  }
  if (const int parity = part(1, "ug'\"")) return Count(label) > 2 ? 0 : letter | parity;
  return letter;
}

/// The label of a code.
std::string SymIrrepName(IrrepCode code);

/// The number of components of a vibration of the species: 1 for A and B, up to 5 for H.
int IrrepDegeneracy(IrrepCode code);

}  // namespace gado
