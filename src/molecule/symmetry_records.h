#pragma once

#include <cstddef>
#include <vector>

#include "numeric/vec3.h"

// What a molecule keeps of its symmetry and its vibrations. Atoms are counted without the dummy atoms here,
// and Cartesian coordinate 3a + x is axis x of atom a.

namespace gado {

enum class ElemType {
  Inversion,
  Plane,
  AtomsPlane,  // a mirror plane that holds all atoms
  Cinf,        // the axis of a linear molecule
  C2,
  Cn,  // n from 3
  Sn,
  Identity,
};

/// Entry a is the atom onto which an operation moves atom a.
using Permutation = std::vector<int>;

/// A symmetry operation. The type and the permutation together tell it from any other.
struct SymElement {
  ElemType elemType = ElemType::Identity;
  Permutation perm;
  int order = 1;      // n of an axis; 2 for Inversion and Plane, 0 for Cinf, else 1
  int power = 1;      // -1 for the inverse of an axis
  int classNo = 0;    // its conjugacy class, from 1; 0 where no classes could be formed
  double maxDev = 0;  // the farthest that the image of an atom lies from its partner, Angstrom
};

struct MolSymmetry {
  int pointGroup = 0;                      // index into the table of point groups
  std::vector<SymElement> primaryElems;    // found in the geometry; the identity comes first
  std::vector<SymElement> secondaryElems;  // inverses and powers of the axes

  // What the search was made of, so that a result is not used for a molecule that has changed since.
  std::vector<Vec3> positions;  // Angstrom
  std::vector<double> masses;   // atomic mass units
  double tolerance = 0;         // SymTol
};

/// The symbol of an irreducible representation with one bit for each of its parts; 0 is none.
using IrrepCode = int;

/// A combination of the internal coordinates that belongs to one symmetry species.
struct SymCoord {
  IrrepCode code = 0;
  std::vector<double> coefs;  // whole numbers, one per internal coordinate
  double norm = 0;            // the factor that gives them the length 1
};

/// The third derivatives of the energy over the Cartesian coordinates.
struct CubicForceField {
  int size = 0;                // the number of coordinates; 0 until the field is read
  std::vector<double> values;  // i outermost, then j <= i, then k <= j

  double operator()(std::size_t i, std::size_t j, std::size_t k) const {
    return values[i * (i + 1) * (i + 2) / 6 + j * (j + 1) / 2 + k];
  }
};

}  // namespace gado
