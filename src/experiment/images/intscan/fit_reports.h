#pragma once

#include "experiment/images/intscan/image_fit.h"

// What the report says about an image fit that has ended.

namespace gado {

/// The correlations of all parameters.
void IntPrintAllCorrs(Report& report, const ImageFit& fit);

/// Why the fit has ended, and how far it had settled.
void IntPrintConv(Report& report, const ImageFit& fit);

/// The functional, and the two centres with their errors and correlations.
void IntPrintCentres(Report& report, const ImageFit& fit);

/// The curve with its errors and, as the settings ask, its picture and the correlations of its points.
void IntPrintCurve(Report& report, const Settings& settings, const Pic& pic, const ImageFit& fit);

}  // namespace gado
