#pragma once
// Window templates as plain data, and their strict parser.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/kind.h"
#include "controls/window_identity.h"
#include "resources/image_resources.h"
#include "resources/resource_bundle.h"

namespace varnelo {

struct ControlTemplate {
  std::string name;  // UTF-8, unique in its window
  const KindDescriptor* kind = nullptr;
  std::string parent;  // empty: the window itself
  int left = 0, top = 0, width = 0, height = 0;
  bool visible = true;
  bool disabled = false;
  bool tab_stop = false;
  int tab_order = 0;
  // Every setting of the kind: stored values, the rest at their defaults. Never null
  // once parsed or made by MakeControlTemplate.
  std::shared_ptr<const KindSettings> settings;
  std::map<int, std::string> events;  // event number -> handler name
  int line = 0;                       // where it starts in its template file; 0 if made in code

  // The settings as the kind's struct `S`; `S` must be the struct of `kind`.
  template <typename S>
  const S& SettingsAs() const {
    return static_cast<const S&>(*settings);
  }
  // A private copy of the settings to change, for templates made in code.
  template <typename S>
  S& EditSettings() {
    auto copy = std::shared_ptr<KindSettings>(settings->Clone());
    settings = copy;
    return static_cast<S&>(*copy);
  }
};

// A control of `kind` with every setting at its default; a tab stop when the kind takes
// the focus.
ControlTemplate MakeControlTemplate(const KindDescriptor& kind, std::string name, int left, int top,
                                    int width, int height);

struct WindowTemplate {
  WindowId identity = WindowId::kMain;
  ControlTemplate window;                 // the root control, kind `window`
  std::vector<ControlTemplate> controls;  // template order

  // The control called `name`, or null.
  const ControlTemplate* Find(std::string_view name) const;
};

// What a template may refer to besides its own data.
struct TemplateContext {
  ResourceBundle resources;  // images named by "image" settings ("AppIcon" ...)
  // True for the handler names the window may bind; null accepts any name.
  std::function<bool(std::string_view)> is_handler;
};

struct TemplateParseResult {
  std::optional<WindowTemplate> window;
  std::string error;  // "line N: " and the offending key, kind, setting or control
};

// Parses and validates one template (see windows/TEMPLATES.md).
TemplateParseResult ParseWindowTemplate(std::string_view json, const TemplateContext& context);

// The six templates of the program, by identity; an identity without a template
// has no entry.
using TemplateSet = std::map<WindowId, WindowTemplate>;

struct TemplateSetResult {
  std::optional<TemplateSet> templates;
  std::string error;  // names the template file first
};

// Reads every template resource ("templates/*.json") from the bundle. Fails when a
// template is unreadable or invalid, or two templates claim the same identity.
TemplateSetResult LoadTemplateSet(const TemplateContext& context);

}  // namespace varnelo
