/*
 * Installs the signal handlers before handing over the arguments, program name included, to
 * RunProgram, whose result becomes the exit status.
 */
#include "jobcontrol/run.h"
#include "platform/signals.h"

int main(int argc, char** argv) {
  gado::InstallSignalHandlers();
  return gado::RunProgram({argv, argv + argc}, stdout);
}
