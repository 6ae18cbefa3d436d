#pragma once
// What the program knows of one window, as a kind descriptor says what it knows of a
// control kind: its identity, its template, the controls its handlers work on and the
// handlers its template may bind. Each window describes itself in its folder under
// windows/ (see windows/window_list.h); the shell opens windows from these descriptions.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "controls/control.h"
#include "controls/window_template.h"
#include "handlers/handler_task.h"

namespace varnelo {

class HandlerServices;

// The handler every template may bind: it does nothing, exactly as if no handler were
// bound.
inline constexpr std::string_view kDoNothing = "DoNothing";

// What a handler does with the state it reads.
enum class HandlerKind {
  kAny,
  // Only brings controls in line with what the program last set in other controls
  // (titles, pictures, disabled states; never what the user types): run again with
  // nothing changed in between, it changes nothing. A timer that runs it may rest
  // until something changes.
  kFollowsControls,
};

// One call of a handler: the window whose control raised the event, the event's
// arguments and what the handler may reach beyond the window.
struct HandlerCall {
  WindowModel& window;
  const EventArgs& args;
  HandlerServices& services;
};

// What a screen reader says of a window beyond its controls' own words, UTF-8.
struct SpokenName {
  std::string_view control;  // the template name
  std::string_view name;     // what it is, as a screen reader says it
};
struct WindowSpokenText {
  // Names for controls whose template gives them none: no text, no label beside, no
  // word in the template name, or only their group's title, which says what to type.
  std::span<const SpokenName> names = {};
  // The control whose text the window says on arrival, as a dialog's description;
  // "" for none.
  std::string_view notice = {};
};

// The handlers of one live window, bound to its controls when it was built.
class BoundHandlers {
 public:
  virtual ~BoundHandlers() = default;
  // Calls the handler called `name`, one of the window's own.
  virtual HandlerTask Call(std::string_view name, const HandlerCall& call) = 0;
};

class WindowDescriptor {
 public:
  virtual ~WindowDescriptor() = default;

  virtual WindowId id() const = 0;
  // The template's name among the program's resources: "templates/main_window.json".
  virtual std::string_view template_resource() const = 0;
  // The kind of the window's handler called `name`; nothing when it has none.
  virtual std::optional<HandlerKind> FindHandler(std::string_view name) const = 0;
  // "" when `window` has every control the handlers work on, of the right kind;
  // otherwise an error naming the first one missing (with its line where it has one).
  virtual std::string CheckControls(const WindowTemplate& window) const = 0;
  // The handlers of a freshly built window, bound to its controls; null when one is
  // missing.
  virtual std::unique_ptr<BoundHandlers> Bind(const WindowModel& window) const = 0;
  // What a screen reader says of the window beyond its controls' own words.
  virtual const WindowSpokenText& spoken() const = 0;

  // Whether a template of this window may bind `name`: its own handlers and DoNothing.
  bool MayBind(std::string_view name) const { return name == kDoNothing || FindHandler(name); }
};

using WindowCatalog = std::span<const WindowDescriptor* const>;

// The template of every window of `windows` from `resources`, each checked against its
// window: parsed and valid, of that window's identity, binding only that window's
// handlers, holding every control they work on. The error names the template file and
// line, or the window, and what is wrong; the images the program needs are checked too.
// A window whose template is not among the resources has no entry.
TemplateSetResult LoadWindowTemplates(ResourceBundle resources, WindowCatalog windows);

// "" when every control that `spoken` names is in `window`; otherwise an error naming
// the first one missing.
std::string CheckSpokenText(const WindowSpokenText& spoken, const WindowTemplate& window);

// The description of window `id` in `windows`, or null.
const WindowDescriptor* FindWindow(WindowCatalog windows, WindowId id);

}  // namespace varnelo
