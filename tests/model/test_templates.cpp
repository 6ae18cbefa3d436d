#include "tests/model/test_templates.h"

#include <gtest/gtest.h>

#include "resources/built_in_resources.h"

namespace varnelo::testing {

const TemplateSet& ProgramTemplates() {
  static const TemplateSet templates = [] {
    TemplateSetResult result = LoadTemplateSet({BuiltInResources(), nullptr});
    EXPECT_TRUE(result.templates) << result.error;
    return result.templates ? std::move(*result.templates) : TemplateSet();
  }();
  return templates;
}

}  // namespace varnelo::testing
