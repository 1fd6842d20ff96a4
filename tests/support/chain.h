#pragma once

#include <string>

namespace gado {

/// A job with the helical chain C(n)F(2n+2), named "Chain", and its g-functions on a grid of 0.05 1/Angstrom.
/// From 20 carbon atoms on, its z-matrix has the 40 groups 1 to 40 and its amplitudes the 20 from 101 on.
/// With more than one pseudoconformer it is dynamic and turns about its middle bond.
std::string ChainJob(int carbons, int pseudoconformers = 1);

}  // namespace gado
