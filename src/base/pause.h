#pragma once

namespace gado {

/// Every long loop calls this between its steps, on the job's own thread. After Ctrl-C or Ctrl-Break it
/// asks the user on the console whether to go on, and ends the job if not; otherwise it costs nothing.
void PausePoint();

}  // namespace gado
