#include "refinement/convergence.h"

#include <gmock/gmock.h>

namespace gado {
namespace {

TEST(MinSettled, StepsMustShrinkFastEnoughForTheRestOfTheWayToBeWithinTheLimit) {
  struct Case {
    double twoBack, previous, last;
    bool settled;
  };
  // A limit of 1. Steps that shrink by a rate r leave r / (1 - r) of the last step still to go.
  const Case cases[] = {
      {0.8, 0.4, 0.2, true},      // halving: as far again as the last step, which is within the limit
      {0.98, 0.95, 0.93, false},  // creeping: short steps, but some 45 of them still to come
      {5, 0.2, 0.18, false},      // a long step and then two short ones that hardly shrink
      {0.3, 1.2, 0.25, false},    // the last is short next to the one before, but not next to two back
      {0.5, 0.3, 0.3, false},     // no longer shrinking
      {0.2, 0.1, 0, true},        // at rest
      {4, 2, 1.5, false},         // beyond the limit
  };
  for (const Case& c : cases) {
    Measure measure = {.value = c.twoBack, .limit = 1};
    measure.Update(c.previous);
    measure.Update(c.last);
    EXPECT_EQ(MinSettled(measure, c.twoBack), c.settled) << c.twoBack << " " << c.previous << " " << c.last;
  }
}

}  // namespace
}  // namespace gado
