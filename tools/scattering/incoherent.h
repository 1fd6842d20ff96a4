#pragma once

#include <vector>

#include "numeric/matrix.h"
#include "scattering/free_atom.h"

namespace gado {

/// The incoherent scattering function at each s (1/bohr) by the formula of Waller and Hartree: Z less the
/// squares of the matrix elements of exp(i s r) between all occupied orbitals of the same spin.
std::vector<double> IncoherentFunction(const FreeAtom& atom, Values s);

}  // namespace gado
