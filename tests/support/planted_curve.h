#pragma once

#include "diffraction/curves.h"
#include "diffraction/sector.h"

// Curves of 300 points from s = 2 on, made from closed forms, so that a background line has a truth to
// find. Their sMth is PlantedSms; `noise` is the standard deviation of I relative to I.

namespace gado {

/// Much like the sM(s) of CCl4.
double PlantedSms(double s);

/// A levelled intensity that falls and has one inflection point.
double PlantedBackground(double s);

/// I = PlantedBackground (1 + scale sM / s). The curve knows its scale.
IntCurve PlantedCurve(double scale, double noise);

/// A sector that is a few percent off the cubic form.
SectorFunction PlantedSector();

/// Extraneous scattering, as a part of the atomic intensity.
double PlantedExtraneous(double s);

/// I = t sector Iat (1 + PlantedExtraneous + sM / s). The curve knows Iat, but its scale is 1.
IntCurve PlantedSectorCurve(double t, double noise);

}  // namespace gado
