#include "app/program.h"
#include "resources/built_in_resources.h"
#include "windows/install_windows.h"

int main(int argc, char** argv) {
  return varnelo::RunProgram(varnelo::BuiltInResources(), &varnelo::InstallProgramWindows, argc,
                             argv);
}
