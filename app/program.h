#pragma once
// Start-up, the event loop and the end of the program.

#include "resources/resource_bundle.h"

namespace varnelo {

class Shell;

// Registers every handler that the program's templates bind.
void RegisterProgramHandlers(Shell& shell);

// Runs the program on the built-in `resources` and returns its exit code: 0 when the
// last window has gone, -1 after a fatal error.
int RunProgram(ResourceBundle resources, int argc, char** argv);

}  // namespace varnelo
