#include "app/program.h"
#include "resources/built_in_resources.h"

int main(int argc, char** argv) {
  return varnelo::RunProgram(varnelo::BuiltInResources(), argc, argv);
}
