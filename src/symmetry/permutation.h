#pragma once

#include <numeric>

#include "base/count.h"
#include "molecule/symmetry_records.h"

namespace gado {

/// Leaves each of so many atoms in its place.
inline Permutation IdentityPerm(int atoms) {
  Permutation perm(atoms);
  std::iota(perm.begin(), perm.end(), 0);
  return perm;
}

inline Permutation InversePerm(const Permutation& perm) {
  Permutation inverse(perm.size());
  for (int a = 0; a < Count(perm); ++a) inverse[perm[a]] = a;
  return inverse;
}

/// What `first` and then `second` do together.
inline Permutation FollowedBy(Permutation first, const Permutation& second) {
  for (int& image : first) image = second[image];
  return first;
}

}  // namespace gado
