#pragma once

namespace gado {

/// From now on Ctrl-C (SIGINT) and Ctrl-Break (SIGQUIT) only request a pause. A closed pipe and a file
/// size limit show as failed writes and do not kill the process.
void InstallSignalHandlers();

/// May be asked from any thread.
bool PauseRequested();

void ClearPauseRequest();

}  // namespace gado
