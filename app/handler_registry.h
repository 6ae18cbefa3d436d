#pragma once
// The program's event handlers by the names that templates bind, and the controls each
// window's handlers work on.

#include <any>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "controls/control.h"

namespace varnelo {

// One call of a handler: the window whose control raised the event, the controls the
// program bound in that window (see WindowBinding), and the event's arguments.
struct HandlerCall {
  WindowModel& window;
  const std::any& controls;
  const EventArgs& args;
};

using Handler = std::function<HandlerResult(const HandlerCall& call)>;

// What a handler does with the state it reads.
enum class HandlerKind {
  kAny,
  // Only brings controls in line with what the program last set in other controls
  // (titles, pictures, disabled states; never what the user types): run again with
  // nothing changed in between, it changes nothing. A timer that runs it may rest
  // until something changes.
  kFollowsControls,
};

// How the program's handlers find the controls of one window: checked against the
// template when templates load, resolved once when a window is built.
struct WindowBinding {
  // An error naming what the template lacks, or "" when it has everything.
  std::function<std::string(const WindowTemplate&)> check;
  // The controls of a freshly built window (a struct the handlers know); empty when
  // one is missing.
  std::function<std::any(const WindowModel&)> resolve;
};

class HandlerRegistry {
 public:
  HandlerRegistry();  // has "DoNothing", which behaves as if no handler were bound

  void Add(std::string name, Handler handler, HandlerKind kind = HandlerKind::kAny);
  const Handler* Find(std::string_view name) const;
  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  bool FollowsControls(std::string_view name) const { return followers_.contains(name); }

  void Bind(WindowId id, WindowBinding binding);
  // The binding of `id`, or null when its handlers need no controls.
  const WindowBinding* BindingOf(WindowId id) const;

 private:
  std::map<std::string, Handler, std::less<>> handlers_;
  std::set<std::string, std::less<>> followers_;
  std::map<WindowId, WindowBinding> bindings_;
};

}  // namespace varnelo
