#pragma once

#include "base/tokens.h"
#include "jobcontrol/job.h"

namespace gado {

/// ZMATRIX=mol,FREEZM,...: gives a molecule its z-matrix.
void ZmatrixCommand(Job& job, const JobString& line);

/// MOLXYZ=mol,XYZGADO,...: gives a molecule its Cartesian coordinates.
void MolXyzCommand(Job& job, const JobString& line);

/// FCXYZ=mol,XYZGADO,tag1,tag2: checks a Cartesian field and stores nothing.
void FcXyzCommand(Job& job, const JobString& line);

/// VIBINTC=mol,INTCGADO,...: the internal coordinates of the vibrational problem.
void VibIntcCommand(Job& job, const JobString& line);

/// GEOMPRN=mol,INTCGADO,...: the internal coordinates for a refinement.
void GeomPrnCommand(Job& job, const JobString& line);

/// SET=BOND|ANGLE|TORSION,mol,atoms,value: changes the z-matrix parameter that these atoms define.
void SetCommand(Job& job, const JobString& line);

/// SPESR=mol: brings the coordinates up to date with the z-matrix.
void SpesrCommand(Job& job, const JobString& line);

}  // namespace gado
