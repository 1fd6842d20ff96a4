#pragma once

#include <vector>

namespace gado {

struct Shell {
  int n = 0, l = 0;
  int electrons = 0;
};

/// The occupied shells of the neutral atom Z = 1..92. Those of the same l come in the order of n.
std::vector<Shell> GroundState(int Z);

}  // namespace gado
