#pragma once

namespace gado {

// The generator works in Hartree atomic units. The constants are those of CODATA 2018.
inline constexpr double kLightSpeed = 137.035999084;
inline constexpr double kAngstromPerBohr = 0.529177210903;
inline constexpr double kElectronRestEnergy = 510.99895;  // keV

}  // namespace gado
