#pragma once
// Window templates as plain data, and their strict parser.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/window_identity.h"
#include "controls/setting_schema.h"
#include "resources/resource_bundle.h"

namespace varnelo {

struct ControlTemplate {
  std::string name;    // UTF-8, unique in its window
  ControlKind kind = ControlKind::kWindow;
  std::string parent;  // empty: the window itself
  int left = 0, top = 0, width = 0, height = 0;
  bool visible = true;
  bool disabled = false;
  bool tab_stop = false;
  int tab_order = 0;
  // Every setting of the kind: stored values, the rest at their defaults.
  std::map<std::string, SettingValue, std::less<>> settings;
  std::map<int, std::string> events;  // event number -> handler name
};

struct WindowTemplate {
  WindowId identity = WindowId::kMain;
  ControlTemplate window;                 // the root control, kind `window`
  std::vector<ControlTemplate> controls;  // template order
};

// What a template may refer to besides its own data.
struct TemplateContext {
  ResourceBundle resources;  // images named by "image" settings ("AppIcon" ...)
  // True for handler names the program has; null accepts any name.
  std::function<bool(std::string_view)> is_handler;
};

struct TemplateParseResult {
  std::optional<WindowTemplate> window;
  std::string error;  // names the offending key, kind, setting or control
};

// Parses and validates one template (see resources/templates/README.md).
TemplateParseResult ParseWindowTemplate(std::string_view json, const TemplateContext& context);

// The six templates of the program, by identity; an identity without a template
// has no entry.
using TemplateSet = std::map<WindowId, WindowTemplate>;

struct TemplateSetResult {
  std::optional<TemplateSet> templates;
  std::string error;
};

// Reads every template resource ("templates/*.json") from the bundle. Fails when a
// template is unreadable or invalid, or two templates claim the same identity.
TemplateSetResult LoadTemplateSet(const TemplateContext& context);

// The built-in image resource for an "image" setting name.
std::string_view ImageResourcePath(std::string_view image_name);

}  // namespace varnelo
