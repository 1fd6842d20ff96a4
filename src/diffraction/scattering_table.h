#pragma once

#include <array>

namespace gado {

/// Amplitudes and phases are tabulated at s = 0, 0.25, ..., 60.25 1/Angstrom and these voltages, in kV.
inline constexpr int kIatRowCount = 242;
inline constexpr double kIatRowStep = 0.25;
inline constexpr int kIatVoltageCount = 4;
inline constexpr std::array<double, kIatVoltageCount> kIatVoltages = {10, 40, 60, 90};

/// The incoherent scattering function is tabulated at s = 0, 1, ..., 65 1/Angstrom.
inline constexpr int kIatIncoherentCount = 66;
inline constexpr double kIatIncoherentStep = 1;

/// How one free, neutral atom scatters fast electrons. What the table lacks for an element is all zero.
struct IatElement {
  /// A row for each s, a column for each voltage.
  using Grid = std::array<std::array<float, kIatVoltageCount>, kIatRowCount>;

  Grid Amp = {};    // |f| of elastic scattering, Angstrom
  Grid Phase = {};  // eta, radians: continuous along s and from one voltage to the next
  std::array<float, kIatIncoherentCount> S = {};  // from 0 at s = 0 towards the atomic number
};

/// The built-in data of the element Z = 1..103; all zero for any other Z. docs/scattering-table.md tells
/// how they were computed.
const IatElement& IatTable(int Z);

}  // namespace gado
