#pragma once

#include "experiment/images/intscan/image_fit.h"

namespace gado {

/// Runs the fit until it settles or IntScanIter is reached, and leaves the covariance. It goes in stages:
/// while the centre stays in its pixel, each iteration frees more, from the intensities alone up to
/// everything with robust weights; when the centre leaves it, the fit goes a stage back and forgets the
/// weights. Fatal if a point of the curve has no pixel to begin with.
void IntMin(Report& report, const Settings& settings, ImageFit& fit);

}  // namespace gado
