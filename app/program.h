#pragma once
// Start-up, the event loop and the end of the program.

#include <functional>

#include "resources/resource_bundle.h"

namespace varnelo {

class Shell;

// Adds every handler and window binding the program's templates use to a shell.
using InstallHandlers = std::function<void(Shell&)>;

// Runs the program on the built-in `resources` with the windows' handlers from
// `install`, and returns its exit code: 0 when the last window has gone, -1 after a
// fatal error.
int RunProgram(ResourceBundle resources, const InstallHandlers& install, int argc, char** argv);

}  // namespace varnelo
