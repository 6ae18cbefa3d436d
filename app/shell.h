#pragma once
// The application shell: the live window of each identity, LoadWindow, event
// delivery to handlers, the quit rule and the fatal error path.

#include <map>
#include <string_view>

#include "app/handler_registry.h"
#include "app/window_template.h"
#include "controls/control.h"

namespace varnelo {

class WindowFrame;

// The steps whose failure stops the program.
enum class FatalStep {
  kReadTemplates,
  kBuildStartWindow,
  kPropertyAccess,
};

// Thrown by Fatal to leave the running handler; the shell catches it where it called
// the handler.
struct FatalStop {};

class Shell : public EventSink {
 public:
  Shell(TemplateSet templates, ResourceBundle resources);
  ~Shell() override;

  HandlerRegistry& handlers() { return handlers_; }

  // Opens the window of `id`, or brings its live window to the front (restoring it
  // when minimised). False when the template is missing or the window cannot be made.
  bool LoadWindow(WindowId id);
  // The live window of `id`, or null.
  WindowModel* LiveWindow(WindowId id) const;
  WindowFrame* LiveFrame(WindowId id) const;
  bool AnyWindowLive() const { return !live_.empty(); }

  // Property access as handlers use it; a window that is not live or a control or
  // property that does not exist is fatal.
  Text ReadText(WindowId id, std::string_view control, Property property);
  int ReadInt(WindowId id, std::string_view control, Property property);
  ByteSet ReadBytes(WindowId id, std::string_view control, Property property);
  void Write(WindowId id, std::string_view control, Property property, PropertyValue value);

  // Marks the event loop as running; from now on the last window's end ends the loop.
  void SetLoopRunning();
  // A window was finally destroyed.
  void OnWindowDestroyed(WindowId id);

  // Stops the program: no handler runs any more, a message box names the failed step,
  // every window goes, and the exit code becomes -1. Throws FatalStop when called
  // inside a handler.
  [[noreturn]] void Fatal(FatalStep step);
  // Shows the fatal message box for `step` and sets the exit code, without throwing;
  // for start-up, before any handler can run.
  void ReportFatal(FatalStep step);
  bool stopped() const { return stopped_; }
  int exit_code() const { return exit_code_; }

  // A built-in resource ("images/online_reference.gif" ...), empty when absent.
  std::span<const std::uint8_t> Resource(std::string_view path) const;
  std::span<const std::uint8_t> AppIcon() const;

  HandlerResult Deliver(Control& control, int event, const EventArgs& args) override;

 private:
  Control& ControlFor(WindowId id, std::string_view name);
  PropertyValue Read(WindowId id, std::string_view control, Property property);

  TemplateSet templates_;
  ResourceBundle resources_;
  HandlerRegistry handlers_;
  std::map<WindowId, WindowFrame*> live_;
  int building_ = 0;  // windows under construction: no event reaches a handler
  bool loop_running_ = false;
  bool stopped_ = false;
  int exit_code_ = 0;
};

}  // namespace varnelo
