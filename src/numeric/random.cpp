/*
 * Produces a repeatable stream of uniform numbers: two generators step together, and the previous
 * result picks the shuffle slot that is combined with the second and refilled from the first.
 */
#include "numeric/random.h"

#include <algorithm>
#include <cstdlib>

#include "base/count.h"

namespace gado {
namespace {

constexpr std::int64_t kFirstModulus = 2147483563, kSecondModulus = 2147483399;
constexpr std::int64_t kShuffleDivisor = 67108862;
constexpr int kWarmUp = 8;

std::int64_t NextFirst(std::int64_t state) { return state * 40014 % kFirstModulus; }
std::int64_t NextSecond(std::int64_t state) { return state * 40692 % kSecondModulus; }

}  // namespace

Random::Random(int seed) {
  // A state of 0 would stay 0 for good, so seed 0 becomes 1.
  first_ = second_ = std::max<std::int64_t>(std::llabs(seed) % kSecondModulus, 1);
  for (int i = Count(shuffle_) + kWarmUp - 1; i >= 0; --i) {
    first_ = NextFirst(first_);
    if (i < Count(shuffle_)) shuffle_[i] = first_;
  }
  last_ = shuffle_[0];
}

double Random::random_uniform() {
  first_ = NextFirst(first_);
  second_ = NextSecond(second_);
  std::int64_t& slot = shuffle_[last_ / kShuffleDivisor];
  last_ = slot - second_;
  // The difference can be 0 or negative; the shift returns it to 1 or more, which keeps the next
  // slot index within 0..31.
  if (last_ < 1) last_ += kFirstModulus - 1;
  slot = first_;
  return std::min(static_cast<double>(last_) / kFirstModulus, 0.99999988);
}

}  // namespace gado
