#include "handlers/window_descriptor.h"

namespace varnelo {

TemplateSetResult LoadWindowTemplates(ResourceBundle resources, WindowCatalog windows) {
  TemplateSetResult result;
  if (std::string error = CheckImageResources(resources); !error.empty()) {
    result.error = error;
    return result;
  }
  TemplateSet templates;
  for (const WindowDescriptor* window : windows) {
    const std::string name(WindowIdName(window->id()));
    const std::string path(window->template_resource());
    const auto bytes = FindResource(resources, path);
    // A window without a template cannot be opened; for MainWindow that is start-up's
    // own fatal error.
    if (bytes.empty()) continue;
    const std::string_view json(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    TemplateParseResult parsed = ParseWindowTemplate(
        json, {resources, [window](std::string_view handler) { return window->MayBind(handler); }});
    if (!parsed.window) {
      result.error = path + ", " + parsed.error;
      return result;
    }
    if (parsed.window->identity != window->id()) {
      result.error = path + ": a template of " +
                     std::string(WindowIdName(parsed.window->identity)) + ", not of " + name;
      return result;
    }
    if (std::string error = window->CheckControls(*parsed.window); !error.empty()) {
      result.error = name + " template: " + error;
      return result;
    }
    if (!templates.emplace(window->id(), std::move(*parsed.window)).second) {
      result.error = name + ": described twice";
      return result;
    }
  }
  result.templates = std::move(templates);
  return result;
}

std::string CheckSpokenText(const WindowSpokenText& spoken, const WindowTemplate& window) {
  for (const SpokenName& named : spoken.names)
    if (!window.Find(named.control)) return "no control " + std::string(named.control) + " to name";
  if (!spoken.notice.empty() && !window.Find(spoken.notice))
    return "no control " + std::string(spoken.notice) + " for the notice";
  return {};
}

const WindowDescriptor* FindWindow(WindowCatalog windows, WindowId id) {
  for (const WindowDescriptor* window : windows)
    if (window->id() == id) return window;
  return nullptr;
}

}  // namespace varnelo
