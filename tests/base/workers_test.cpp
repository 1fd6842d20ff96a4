/*
 * Tests that RunBlocks visits each block once, runs blocks at the same time, passes on errors and
 * obeys a pause. The blocks write to separate elements of visits, so no lock is needed.
 */
#include "base/workers.h"

#include <gmock/gmock.h>

#include <csignal>
#include <cstdio>
#include <latch>

#include "base/fatal_error.h"
#include "platform/signals.h"
#include "support/capture.h"

namespace gado {
namespace {

// 1000 is not a multiple of 7, so the blocks cannot all be equal; the last worker count exceeds
// the number of items.
TEST(WorkerThreads, VisitEveryItemOnce) {
  const Blocks blocks{1000, 7};
  for (const int workers : {1, 3, 100000}) {
    std::vector<int> visits(blocks.items);
    RunBlocks({workers}, blocks.Count(), [&](int block) {
      for (int i = blocks.Begin(block); i < blocks.End(block); ++i) ++visits[i];
    });
    EXPECT_THAT(visits, testing::Each(1));
  }
}

TEST(WorkerThreads, AreAllThereForEveryLoop) {
  const Workers workers(4);
  for (int loop = 0; loop < 200; ++loop) {
    const int blocks = 1 + loop % 4;
    // No block gets past the latch until all have arrived, so the loop would hang if one thread
    // had to run two of them.
    std::latch allAtWork(blocks);
    std::vector<int> visits(blocks);
    RunBlocks(workers, blocks, [&](int block) {
      allAtWork.arrive_and_wait();
      ++visits[block];
    });
    ASSERT_THAT(visits, testing::Each(1));
  }
}

// First means the lowest number, not the earliest in time, which keeps the message the same from
// run to run.
TEST(WorkerThreads, PassOnTheErrorOfTheFirstBlockThatFails) {
  const auto failFrom20 = [](int block) {
    if (block >= 20) FatalError("block %d", block);
  };
  EXPECT_EQ(FatalMessage([&] { RunBlocks({8}, 100, failFrom20); }), "block 20");
}

TEST(WorkerThreads, LoseNoBlockInAPauseAndStopAtItsWord) {
  const TempDir dir;
  // The pause reads its answers from stdin. The first line contains an s but lets the work go on;
  // the second is the bare s that stops it.
  ASSERT_TRUE(std::freopen(dir.Write("answers", "go on, s\ns\n").c_str(), "r", stdin));
  InstallSignalHandlers();
  std::vector<int> visits(200);
  RunBlocks({4}, 200, [&](int block) {
    ++visits[block];
    if (block == 50) std::raise(SIGINT);
  });
  EXPECT_THAT(visits, testing::Each(1));
  EXPECT_FALSE(PauseRequested());

  // The signal is pending before the loop starts, so Halt is thrown before any block runs and the
  // visits stay at 1.
  std::raise(SIGQUIT);
  EXPECT_THROW(RunBlocks({4}, 200, [&](int block) { ++visits[block]; }), Halt);
  EXPECT_THAT(visits, testing::Each(1));
}

}  // namespace
}  // namespace gado
