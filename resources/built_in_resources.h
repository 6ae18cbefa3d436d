#pragma once
// The resources compiled into this executable. Each executable links one generated
// definition; test builds of the program may link different template data.

#include "resources/resource_bundle.h"

namespace varnelo {

ResourceBundle BuiltInResources();

}  // namespace varnelo
