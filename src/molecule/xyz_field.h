#pragma once

#include <string_view>

#include "base/field_reader.h"
#include "base/report.h"
#include "molecule/molecule.h"

namespace gado {

/// One line of a Cartesian field: [number] symbol [mass] x y z. Messages print the error code.
struct XyzCard {
  enum class Error {
    None = 0,
    Empty = 1,
    BadStart = 4,
    BadSymbol = 5,
    FifthReal = 6,
    NotReal = 7,
    NoSymbol = 101,
  };
  Error error = Error::None;
  int N = 0;  // as written; 0 without a number
  Atom atom = {};
};

/// Takes apart a line that is no comment.
XyzCard XyzParseCard(std::string_view line);

enum class XyzMode { Store, CheckOnly };

/// Reads a field of type XYZGADO. Storing it gives a molecule without atoms its atoms; one that has them gets
/// new coordinates and masses, which its z-matrix follows. A field that is rejected changes nothing.
bool ReadXYZ(Report& report, Molecule& mol, const FieldSource& source, XyzMode mode = XyzMode::Store);

}  // namespace gado
