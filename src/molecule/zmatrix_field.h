#pragma once

#include <array>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/field_reader.h"
#include "base/report.h"
#include "base/settings.h"
#include "molecule/molecule.h"

namespace gado {

/// A pair of an internal line, or a coordinate of a Cartesian one, as written.
struct ZmValue {
  int RefAt = -1;  // counts from 0
  double Par = 0;
  std::string ParName;  // empty for a literal value
};

/// An atom line as written. What the line leaves out is 0.
struct ZmCard {
  int Num = 0;
  double Mass = 0;
  AtomSymbol AtSymb;
  std::array<ZmValue, 3> values;
  int valueCount = 0;
  int Typ = 0;
  bool Cart = false;
};

/// A variable line. Angles are in the unit of the job file.
struct ZmVar {
  std::string Name;
  double Value = 0, Sigma = 0;
  int Group = 0;
};

struct ZmField {
  std::vector<ZmCard> cards;
  std::vector<ZmVar> vars;
};

/// Tells an atom line from a variable line by the kinds of its tokens. A line that is neither is ignored.
std::variant<std::monostate, ZmCard, ZmVar> ZmParseLine(Report& report, std::string_view line);

/// Reads a field of type FREEZM and gives the molecule its z-matrix and coordinates; a field that is
/// rejected changes nothing. `parent` is the molecule's MolParent, whose extra pseudoconformers may be
/// waiting for this geometry.
bool ReadFreeZM(Report& report, const Settings& settings, Molecule& mol, const FieldSource& source,
                Molecule* parent = nullptr);

}  // namespace gado
