#pragma once

#include <array>
#include <string>
#include <vector>

#include "base/report.h"
#include "molecule/molecule.h"

// The single lines of the fields that give GED terms.

namespace gado {

/// One term as it was written.
struct TermLine {
  int error = 0;  // the code that messages print; 0 for a good line
  std::string badLabel = {};
  std::array<AtomLabel, 2> atoms = {};
  GedTerm term = {};  // without its atoms
};

/// label label r_a l K [a] [Gr [Gu]]
TermLine GtrmParseLine(const std::string& line);

/// label label comment l K [a] [Gu]
TermLine FreeuParseLine(const std::string& line);

/// number label label r_a l unused unused K [Gu]
TermLine ShrinkuParseLine(const std::string& line);

/// The number of an atom in a field and in the molecule, both from 1.
struct Renumbering {
  int from = 0, to = 0;
};

/// Adds the pairs of a line such as "RENUM=1-3,3-1". Returns 0 or the code that messages print.
int RENUM(Report& report, const std::string& line, std::vector<Renumbering>& pairs);

}  // namespace gado
