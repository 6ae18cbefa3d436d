#pragma once
// Window templates and handlers made in code, for tests of single control kinds.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/window_template.h"
#include "handlers/handler_services.h"
#include "handlers/window_descriptor.h"

namespace varnelo::gui_test {

// The number of an event as templates bind it.
template <typename Event>
constexpr int EventNumber(Event event) {
  return static_cast<int>(event);
}

// A fixed-size window of `identity`, centred on the screen and closed by Esc, holding
// `controls` (see MakeControlTemplate) in template order.
WindowTemplate MakeWindow(WindowId identity, int width, int height,
                          std::vector<ControlTemplate> controls);

// Handlers for windows made in code, by window and name, looked up when an event
// comes: a test may add them any time. Every name may be bound; one without a handler
// does nothing. Keep it alive as long as a shell built on its catalog.
class TestWindows {
 public:
  using Handler = std::function<HandlerResult(const HandlerCall& call)>;
  using WaitingHandler = std::function<HandlerTask(const HandlerCall& call)>;

  TestWindows();
  ~TestWindows();

  void Add(WindowId window, const std::string& name, Handler handler,
           HandlerKind kind = HandlerKind::kAny);
  // A handler that may wait (a coroutine).
  void AddWaiting(WindowId window, const std::string& name, WaitingHandler handler);
  // One description for every identity.
  WindowCatalog catalog() const { return catalog_; }

 private:
  class Window;
  std::map<WindowId, std::unique_ptr<Window>> windows_;
  std::vector<const WindowDescriptor*> catalog_;
};

// Windows made in code whose handlers all do nothing.
WindowCatalog WindowsWithoutHandlers();

// The windows of `program`, with every call of window `id`'s handler `name` counted in
// `count`. Keep it alive as long as a shell built on its catalog.
class CountedHandler {
 public:
  CountedHandler(WindowCatalog program, WindowId id, std::string name, int& count);
  ~CountedHandler();
  WindowCatalog catalog() const { return catalog_; }

 private:
  class Counting;
  std::unique_ptr<Counting> counting_;
  std::vector<const WindowDescriptor*> catalog_;
};

}  // namespace varnelo::gui_test
