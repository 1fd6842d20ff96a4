#pragma once

#include "simulation/raw_plate.h"

// Plates of a standard gas, with 0.05 % noise, whose s rest on a wavelength of 0.05 Angstrom.

namespace gado {

/// 250 points at the short distance, and 141 at the long one.
inline const Plate kShortStandardPlate = {
    .from = 6, .to = 30.9, .step = 0.1, .scale = 400, .noise = 5e-4, .NtoP = 250, .Lambda = 0.05};
inline const Plate kLongStandardPlate = {
    .from = 3, .to = 17, .step = 0.1, .scale = 400, .noise = 5e-4, .seed = 2, .NtoP = 500, .Lambda = 0.05};

/// True wavelengths 3 % to either side.
inline constexpr double kShorterLambda = 0.0485, kLongerLambda = 0.0515;

}  // namespace gado
