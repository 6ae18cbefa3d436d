#pragma once
// Start-up, the event loop and the end of the program.

#include "handlers/window_descriptor.h"
#include "resources/resource_bundle.h"

namespace varnelo {

// Runs the program on the built-in `resources` with its `windows`, and returns its
// exit code: 0 when the last window has gone, -1 after a fatal error.
int RunProgram(ResourceBundle resources, WindowCatalog windows, int argc, char** argv);

}  // namespace varnelo
