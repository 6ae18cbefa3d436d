#include "app/program.h"
#include "resources/built_in_resources.h"
#include "windows/program_windows.h"

int main(int argc, char** argv) {
  return varnelo::RunProgram(varnelo::BuiltInResources(), varnelo::ProgramWindows(), argc, argv);
}
