#pragma once
// The application shell: the live window of each identity, LoadWindow, event
// delivery to handlers (one at a time, see handlers/handler_gate.h), the quit rule and
// the fatal error path.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>

#include "app/shell_services.h"
#include "controls/control.h"
#include "controls/window_template.h"
#include "handlers/handler_runner.h"
#include "handlers/window_descriptor.h"

namespace varnelo {

class WindowFrame;

// The start-up steps whose failure stops the program.
enum class FatalStep {
  kReadTemplates,
  kBuildStartWindow,
};

class Shell : public EventSink {
 public:
  // A shell over the program's `resources` and the windows it knows. Windows open from
  // `templates` until LoadTemplates reads the resources' own (tests give templates made
  // in code).
  Shell(ResourceBundle resources, WindowCatalog windows, TemplateSet templates = {});
  ~Shell() override;

  // Reads and checks the templates of the windows from the resources, with the images
  // the program needs. On failure returns an error naming the template, its line and
  // the offender, and no window can be opened.
  std::string LoadTemplates();

  // Opens the window of `id`, or brings its live window to the front (restoring it
  // when minimised). False when the template is missing or the window cannot be made.
  bool LoadWindow(WindowId id);
  // The live window of `id`, or null.
  WindowModel* LiveWindow(WindowId id) const;
  WindowFrame* LiveFrame(WindowId id) const;
  bool AnyWindowLive() const { return !live_.empty(); }

  // A close request for `window`: a handler of it that waits is dropped where it
  // waits. True when a handler of it is still on the stack (one waiting in a message
  // box): the window is then to be hidden at once and destroyed when that handler
  // returns; until then no event reaches its handlers. False: the window may go now.
  bool OnCloseRequest(const WindowModel& window);
  // True from such a deferred close until the window is gone.
  bool closing(WindowId id) const { return closing_.contains(id); }

  // Marks the event loop as running; from now on the last window's end ends the loop.
  void SetLoopRunning();
  // A window is being destroyed.
  void OnWindowDestroyed(const WindowModel& window);

  // Shows the fatal message box for `step`, stops every handler and sets the exit code
  // to -1; for start-up, before any handler can run.
  void ReportFatal(FatalStep step);
  bool stopped() const { return stopped_; }
  int exit_code() const { return exit_code_; }

  std::span<const std::uint8_t> Image(ImageResource image) const;

  // What handlers reach beyond their window, and who runs them.
  HandlerServices& services() { return services_; }
  HandlerRunner& runner() { return runner_; }

  HandlerResult Deliver(Control& control, int event, const EventArgs& args) override;
  bool AcceptsUserInput() const override { return runner_.AcceptsUserInput(); }

 private:
  // Every window holds back the pointer and keys while a handler waits.
  void OnPhaseChanged(HandlerPhase phase);

  ResourceBundle resources_;
  WindowCatalog windows_;
  TemplateSet templates_;
  HandlerRunner runner_;
  ShellServices services_;
  std::map<WindowId, WindowFrame*> live_;
  std::map<WindowId, int> on_stack_;  // handlers of each window now on the stack
  std::set<WindowId> closing_;
  int building_ = 0;  // windows under construction: no event reaches a handler
  bool loop_running_ = false;
  bool stopped_ = false;
  int exit_code_ = 0;
};

}  // namespace varnelo
