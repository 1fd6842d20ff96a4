#pragma once

#include <string>

#include "molecule/molecule.h"

// Molecules for tests, made from the text of their fields. Each is named "Mol" and has the formula that its
// atom lines add up to. A field that is rejected throws, with the report as the message.

namespace gado {

/// A molecule that is ready to read this z-matrix or Cartesian field, but has no atoms yet.
Molecule MoleculeFor(const std::string& field);

/// From a field of type FREEZM, with angles in degrees.
Molecule ZMatrixMolecule(const std::string& field);

/// From a field of type XYZGADO.
Molecule XyzMolecule(const std::string& field);

/// Groups: 1 the bond, 2 the angle.
inline const std::string kWaterZMatrix = R"(O
H 1 roh
H 1 roh 2 ahoh
roh 0.9572 1
ahoh 104.52 2
)";

/// Staggered; atoms 3 to 5 are on atom 1. Groups: 1 C-C, 2 C-H, 3 the angle C-C-H.
inline const std::string kEthaneZMatrix = R"(C
C 1 rcc
H 1 rch 2 acch
H 1 rch 2 acch 3 120.0
H 1 rch 2 acch 3 -120.0
H 2 rch 1 acch 3 180.0
H 2 rch 1 acch 3 60.0
H 2 rch 1 acch 3 -60.0
rcc 1.535 1
rch 1.094 2
acch 111.2 3
)";

/// The tetrahedral angle is exact. Group: 1 the bond.
inline const std::string kCCl4ZMatrix = R"(C
Cl 1 rccl
Cl 1 rccl 2 tetra
Cl 1 rccl 2 tetra 3 120.0
Cl 1 rccl 2 tetra 3 -120.0
rccl 1.7667 1
tetra 109.47122063449069
)";

}  // namespace gado
