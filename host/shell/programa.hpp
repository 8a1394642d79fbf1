// Start-up of the desktop program: the built-in configuration on its own 8 MiB
// thread, the per-installation identifier, the registrations in their fixed order,
// the single-instance guard, and the window's event loop.
#pragma once

namespace lumeno {

// Answers the process exit code: 0 after the window is gone or after handing over to
// the running instance, 101 when start-up stops.
int executar_programa(int argc, char** argv);

}  // namespace lumeno
