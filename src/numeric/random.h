#pragma once

#include <array>
#include <cstdint>

namespace gado {

/// L'Ecuyer's combination of two congruential generators, shuffled after Bays and Durham. The same seed
/// gives the same numbers on every machine.
class Random {
 public:
  explicit Random(int seed);

  /// The next number, above 0 and below 1.
  double random_uniform();

 private:
  std::int64_t first_, second_, last_;
  std::array<std::int64_t, 32> shuffle_{};
};

}  // namespace gado
