#pragma once

#include "base/field_reader.h"
#include "base/report.h"
#include "base/settings.h"
#include "molecule/molecule.h"

namespace gado {

/// Reads the wavenumbers for CalcThermo, one to a line. A line without a number counts as 0.
bool ReadThermoFreq(Report& report, const Settings& settings, Molecule& mol, const FieldSource& source);

/// Reports the thermodynamic functions of an ideal gas of rigid rotors and harmonic oscillators at the
/// settings Temperature and Pressure. Energies count from the bottom of the potential, so they hold the
/// zero-point energy. A molecule without a geometry is fatal.
void CalcThermo(Report& report, const Settings& settings, Molecule& mol);

}  // namespace gado
