#pragma once

#include <string>

// A small scattering model for tests. Its four distances give four separate peaks.

namespace gado {

/// C=O, C-Cl, O..Cl and Cl..Cl in Angstrom.
inline constexpr double kPhosgeneDistances[] = {1.18, 1.74, 2.5916, 2.8851};

/// The commands and fields that give a record of the formula COCl2 its z-matrix, with the groups 1 and 2 on
/// the bonds, and its amplitudes. `angle` is O-C-Cl with its group.
std::string PhosgeneModel(const std::string& name, const std::string& angle = "124.0 3");

/// A job with the one molecule "COCl2" and its g-functions for 0.05 Angstrom.
std::string PhosgeneJob(const std::string& moreBaseKeys = "");

/// The dynamic molecule "Bend" of five pseudoconformers along that angle, the named ones being "A", "B" and
/// "C", mixed 7 to 3 with "COCl2".
std::string PhosgeneMixtureJob();

}  // namespace gado
