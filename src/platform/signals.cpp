#include "platform/signals.h"

#include <signal.h>

#include <atomic>

namespace gado {
namespace {

// The program's one mutable global: a signal handler can reach nothing else.
std::atomic<bool> pauseFlag{false};  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
static_assert(std::atomic<bool>::is_always_lock_free);

void RequestPause(int /*signal*/) { pauseFlag = true; }

void Handle(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

}  // namespace

void InstallSignalHandlers() {
  Handle(SIGINT, RequestPause);
  Handle(SIGQUIT, RequestPause);
  Handle(SIGPIPE, SIG_IGN);
  Handle(SIGXFSZ, SIG_IGN);
}

bool PauseRequested() { return pauseFlag.load(std::memory_order_relaxed); }

void ClearPauseRequest() { pauseFlag = false; }

}  // namespace gado
