/*
 * Works on the bits of a code, whose letter alone decides the degeneracy.
 */
#include "symmetry/irreps.h"

namespace gado {

std::string SymIrrepName(IrrepCode code) {
  std::string name;
  for (int part = 0; part < Count(kIrrepParts); ++part) {
    if (code & (1 << (Count(kIrrepParts) - 1 - part))) name += kIrrepParts[part];
  }
  return name;
}

// E1g gives 2 and F2u gives 3; a code without these letters gives 1.
int IrrepDegeneracy(IrrepCode code) {
  int degeneracy = 2;
  for (const char* letter : {"E", "F", "G", "H"}) {
    if (code & SymIrrepCode(letter)) return degeneracy;
    ++degeneracy;
  }
  return 1;
}

}  // namespace gado
