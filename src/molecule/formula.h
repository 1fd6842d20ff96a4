#pragma once

#include "molecule/molecule.h"

namespace gado {

/// Fills `formulaItems` and `nReal` from the text in `formula`, such as CH3CH2Cl. A text that is no formula
/// ends the job.
void MolParseFormula(Molecule& mol);

/// The entries written out again, without counts of 1.
std::string FormulaText(const Molecule& mol);

}  // namespace gado
