#include "base/pause.h"

#include <cstdio>

#include "base/fatal_error.h"
#include "platform/signals.h"

namespace gado {
namespace {

/// The first character of the next line of input. The rest is dropped, lest it answer the next pause.
int ReadAnswer() {
  constexpr int kLongestAnswer = 4096;  // input that is no terminal may never bring a line end
  std::clearerr(stdin);
  const int answer = std::getchar();
  int c = answer;
  for (int length = 1; length < kLongestAnswer && c != '\n' && c != EOF; ++length) c = std::getchar();
  return answer;
}

void PauseHandler() {
  std::fputs("\nProcess paused... \n", stdout);
  std::fputs("Type s to stop program \n", stdout);
  std::fputs("       any key to resume \n", stdout);
  std::fflush(stdout);
  if (ReadAnswer() == 's') throw Halt{Halt::Kind::Terminated, {}};
}

}  // namespace

void PausePoint() {
  if (!PauseRequested()) return;
  ClearPauseRequest();
  PauseHandler();
}

}  // namespace gado
