#pragma once

#include <string>
#include <vector>

namespace gado {

/// A BASE command for the one molecule M, with M's own key lines and further settings.
std::string MoleculeM(const std::string& keys, const std::string& settings = "");

/// Hydrogen peroxide as the dynamic molecule M, with a named pseudoconformer P1, P2, ... at each of the
/// torsion angles (degrees). Its O-O bond is PeroxideBond of the torsion; only P1 gives refinement groups.
std::string DynamicPeroxide(const std::vector<double>& torsions, const std::string& keys,
                            const std::string& settings = "");

/// x in radians.
constexpr double PeroxideBond(double x) { return 1.47 - 0.03 * x + 0.008 * x * x; }

}  // namespace gado
