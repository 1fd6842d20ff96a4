#include "base/workers.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "base/count.h"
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
    stopped_ = true;
  }

  const int blocks_;
  const std::function<void(int)>& body_;
  std::atomic<int> next_ = 0;
  std::atomic<bool> stopped_ = false;
  std::mutex mutex_;
  std::exception_ptr failure_;
  int failedBlock_ = 0;
};

}  // namespace

class Workers::Crew {
 public:
  Crew(int size, std::function<void()> refused)
      : size_(std::min(size, kMaxThreads)), refused_(std::move(refused)) {}

  /// The calling thread is one of the workers. The others have let go of the queue when this returns.
  void WorkTogether(BlockQueue& queue) {
    StartHelpers(std::min(size_, queue.Remaining()) - 1);
    Offer(queue);
    queue.Work();

    std::unique_lock lock(mutex_);
    queue_ = nullptr;
    finished_.wait(lock, [this] { return busy_ == 0; });
  }

 private:
  void StartHelpers(int count) {
    try {
      while (Count(helpers_) < count) helpers_.emplace_back([this](std::stop_token stop) { Help(stop); });
    } catch (const std::system_error&) {
      if (refused_) refused_();
      FatalError("%s", "Can't start thread.");
    }
  }

  void Offer(BlockQueue& queue) {
    const std::scoped_lock lock(mutex_);
    queue_ = &queue;
    offered_.notify_all();
  }

  /// A queue that has sent one worker away has nothing for the others, so the first to leave withdraws it.
  void Help(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    while (offered_.wait(lock, stop, [this] { return queue_ != nullptr; })) {
      BlockQueue& queue = *queue_;
      ++busy_;
      lock.unlock();
      queue.Work();
      lock.lock();
      queue_ = nullptr;
      if (--busy_ == 0) finished_.notify_one();
    }
  }

  const int size_;
  const std::function<void()> refused_;
  std::mutex mutex_;
  std::condition_variable_any offered_;
  std::condition_variable finished_;
  BlockQueue* queue_ = nullptr;
  int busy_ = 0;                       // helpers at work on the queue
  std::vector<std::jthread> helpers_;  // last, so that they end before what they use
};

Workers::Workers(int count, std::function<void()> refused)
    : crew_(std::make_shared<Crew>(count, std::move(refused))) {}

void RunBlocks(const Workers& workers, int blocks, const std::function<void(int block)>& body) {
  BlockQueue queue(blocks, body);
  while (queue.Remaining() > 0) {
    workers.crew_->WorkTogether(queue);
    PausePoint();
  }
  queue.RethrowFailure();
}

}  // namespace gado
