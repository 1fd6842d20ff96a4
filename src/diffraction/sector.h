#pragma once

#include <vector>

#include "base/field_reader.h"
#include "base/report.h"
#include "base/settings.h"
#include "numeric/spline.h"

namespace gado {

/// The two forms of the sector function: the whole opening of the sector, and that divided by r^3, which is
/// nearly constant for the usual cubic sector.
enum class SectorKind { Total, R3Div };

/// How the rotating sector weakens the intensity, over the radius in the plane of the sector in mm.
struct SectorFunction {
  CubicSpline SecTotal, SecR3Div;  // over the same radii; empty without a sector function
  std::vector<double> SecError;    // of each point; 1 unless the standards fit has found it
  CubicSpline Reg;                 // what the standards fit draws its R3Div profile towards; may be empty
};

inline bool SecReady(const SectorFunction& sector) { return !sector.SecTotal.x.empty(); }
inline bool SecRegReady(const SectorFunction& sector) { return !sector.Reg.x.empty(); }

/// Makes the profile `values` over the radii `r` the sector function and derives its other form. A Total
/// profile and the R3Div profile made from it peak at 1. An R3Div profile stays as it is, and the Total
/// profile made from it is 1 at StdSectorR0 times its value there, or peaks at 1. The errors become 1.
/// Fatal unless there are two points or more, the radii ascend, and radii and values are above 0.
void SecCheck(const Settings& settings, SectorFunction& sector, SectorKind kind, Values r, Values values);

/// Value and derivative (1/mm) of a sector function that is ready. Beyond its radii the cubic of the last
/// interval goes on. Workers may call these.
double SecValue(const SectorFunction& sector, double r, SectorKind kind);
double SecDerivative(const SectorFunction& sector, double r, SectorKind kind);

/// The regularization data at a radius. Fatal unless they are two points or more with ascending radii.
double SecRegValue(const SectorFunction& sector, double r);

/// Reads a field of lines "r value" as the sector function. Every fault is fatal.
void SecRead(Report& report, const Settings& settings, SectorFunction& sector, SectorKind kind,
             const FieldSource& source);

/// Reads such a field as the regularization data.
void SectorReg(Report& report, SectorFunction& sector, const FieldSource& source);

}  // namespace gado
