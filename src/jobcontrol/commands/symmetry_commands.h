#pragma once

#include "base/tokens.h"
#include "jobcontrol/job.h"

namespace gado {

/// F2C=mol,ARCHGAUSSIAN or FREEFC, field
void F2cCommand(Job& job, const JobString& line);

/// F3C=mol,ARCHGAUSSIAN, field
void F3cCommand(Job& job, const JobString& line);

/// THERMOFREQ=mol,SIMPFREQ, field
void ThermoFreqCommand(Job& job, const JobString& line);

/// SYMCOORDS=mol,MATRIX, field
void SymCoordsCommand(Job& job, const JobString& line);

/// CALCTHERMO=STAT,mol
void CalcThermoCommand(Job& job, const JobString& line);

/// VIBPBM=DIRECT,mol
void VibPbmCommand(Job& job, const JobString& line);

}  // namespace gado
