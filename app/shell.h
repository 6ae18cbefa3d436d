#pragma once
// The application shell: the live window of each identity, LoadWindow, event
// delivery to handlers, the quit rule and the fatal error path.

#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "app/handler_registry.h"
#include "controls/control.h"
#include "controls/window_template.h"

namespace varnelo {

class WindowFrame;

// The start-up steps whose failure stops the program.
enum class FatalStep {
  kReadTemplates,
  kBuildStartWindow,
};

class Shell : public EventSink {
 public:
  // A shell over the program's `resources`. Windows open from `templates` until
  // LoadTemplates reads the resources' own (tests give templates made in code).
  explicit Shell(ResourceBundle resources, TemplateSet templates = {});
  ~Shell() override;

  // Handlers and bindings are added before the templates load.
  HandlerRegistry& handlers() { return handlers_; }

  // Reads and validates the templates of the resources against the registered handlers
  // and bindings. On failure returns an error naming the template, its line and the
  // offender, and no window can be opened.
  std::string LoadTemplates();

  // Opens the window of `id`, or brings its live window to the front (restoring it
  // when minimised). False when the template is missing or the window cannot be made.
  bool LoadWindow(WindowId id);
  // The live window of `id`, or null.
  WindowModel* LiveWindow(WindowId id) const;
  WindowFrame* LiveFrame(WindowId id) const;
  bool AnyWindowLive() const { return !live_.empty(); }

  // A close request for the window of `id` while one of its handlers runs (waiting on
  // a fetch, say): the window is to be hidden at once and destroyed when the last of
  // them returns; until then no event reaches its handlers. False when no handler of
  // it runs, and the window may go now.
  bool DeferClose(WindowId id);
  // True from such a close request until the window is gone.
  bool closing(WindowId id) const { return closing_.contains(id); }

  // Marks the event loop as running; from now on the last window's end ends the loop.
  void SetLoopRunning();
  // A window was finally destroyed.
  void OnWindowDestroyed(WindowId id);

  // Shows the fatal message box for `step`, stops every handler and sets the exit code
  // to -1; for start-up, before any handler can run.
  void ReportFatal(FatalStep step);
  bool stopped() const { return stopped_; }
  int exit_code() const { return exit_code_; }

  // A built-in resource ("images/online_reference.gif" ...), empty when absent.
  std::span<const std::uint8_t> Resource(std::string_view path) const;
  std::span<const std::uint8_t> AppIcon() const;

  HandlerResult Deliver(Control& control, int event, const EventArgs& args) override;

 private:
  ResourceBundle resources_;
  TemplateSet templates_;
  HandlerRegistry handlers_;
  std::map<WindowId, WindowFrame*> live_;
  std::map<WindowId, int> running_;  // handlers of each window now on the stack
  std::set<WindowId> closing_;
  int building_ = 0;  // windows under construction: no event reaches a handler
  bool loop_running_ = false;
  bool stopped_ = false;
  int exit_code_ = 0;
};

}  // namespace varnelo
