#include "base/workers.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "base/fatal_error.h"
#include "base/pause.h"
#include "platform/signals.h"

namespace gado {
namespace {

/// More threads than any machine has processors only cost memory.
constexpr int kMaxThreads = 256;

/// Hands out the blocks in order and keeps the exception of the first that fails.
class BlockQueue {
 public:
  BlockQueue(int blocks, const std::function<void(int)>& body) : blocks_(blocks), body_(body) {}

  int Remaining() const { return stopped_ ? 0 : blocks_ - next_; }
  void Stop() { stopped_ = true; }

  /// Returns when no block is left, one has failed, or a pause is wanted.
  void Work() {
    while (!stopped_ && !PauseRequested()) {
      const int block = next_++;
      if (block >= blocks_) return;
      try {
        body_(block);
      } catch (...) {
        Fail(block, std::current_exception());
      }
    }
  }

  void RethrowFailure() const {
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  void Fail(int block, const std::exception_ptr& failure) {
    const std::scoped_lock lock(mutex_);
    if (!failure_ || block < failedBlock_) {
      failure_ = failure;
      failedBlock_ = block;
    }
    Stop();
  }

  const int blocks_;
  const std::function<void(int)>& body_;
  std::atomic<int> next_ = 0;
  std::atomic<bool> stopped_ = false;
  std::mutex mutex_;
  std::exception_ptr failure_;
  int failedBlock_ = 0;
};

/// The calling thread is one of the workers. The others have ended when this returns.
void WorkTogether(const Workers& workers, BlockQueue& queue) {
  const int count = std::min({workers.count, queue.Remaining(), kMaxThreads});
  std::vector<std::jthread> threads;
  try {
    for (int i = 1; i < count; ++i) threads.emplace_back([&queue] { queue.Work(); });
  } catch (const std::system_error&) {
    queue.Stop();
    FatalError("%s", workers.startFailure);
  }
  queue.Work();
}

}  // namespace

void RunBlocks(const Workers& workers, int blocks, const std::function<void(int block)>& body) {
  BlockQueue queue(blocks, body);
  while (queue.Remaining() > 0) {
    WorkTogether(workers, queue);
    PausePoint();
  }
  queue.RethrowFailure();
}

}  // namespace gado
