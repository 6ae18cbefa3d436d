#include "app/shell.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

#include "app/responsive_wait.h"
#include "app/window_frame.h"
#include "controls/timer/timer.h"

namespace varnelo {
namespace {

const char* FatalText(FatalStep step) {
  switch (step) {
    case FatalStep::kReadTemplates: return "程序无法启动：读取窗口模板失败。";
    case FatalStep::kBuildStartWindow: return "程序无法启动：创建启动窗口失败。";
  }
  return "";
}

// Timers whose Tick handler only brings controls in line with others rest while
// nothing changes.
void LetFollowingTimersRest(const WindowModel& window, const HandlerRegistry& handlers) {
  for (Control* control : window.controls()) {
    if (auto* timer = dynamic_cast<Timer*>(control)) {
      const std::string* name = timer->HandlerFor(static_cast<int>(TimerEvent::kTick));
      timer->SetRestsWhileUnchanged(name && handlers.FollowsControls(*name));
    }
  }
}

// Counts a window under construction for as long as it lives.
class BuildGuard {
 public:
  explicit BuildGuard(int& counter) : counter_(counter) { ++counter_; }
  ~BuildGuard() { --counter_; }
  BuildGuard(const BuildGuard&) = delete;
  BuildGuard& operator=(const BuildGuard&) = delete;

 private:
  int& counter_;
};

}  // namespace

Shell::Shell(ResourceBundle resources, TemplateSet templates)
    : resources_(resources), templates_(std::move(templates)) {}

Shell::~Shell() {
  // Windows still open when the shell goes (a test's shell, for one) go first.
  stopped_ = true;
  while (!live_.empty()) delete live_.begin()->second;
}

std::string Shell::LoadTemplates() {
  templates_.clear();
  TemplateSetResult loaded =
      LoadTemplateSet({resources_, [this](std::string_view name) { return handlers_.Has(name); }});
  if (!loaded.templates) return loaded.error;
  for (const auto& [id, t] : *loaded.templates) {
    const WindowBinding* binding = handlers_.BindingOf(id);
    if (!binding) continue;
    if (std::string error = binding->check(t); !error.empty())
      return std::string(WindowIdName(id)) + " template: " + error;
  }
  templates_ = std::move(*loaded.templates);
  return {};
}

std::span<const std::uint8_t> Shell::Resource(std::string_view path) const {
  return FindResource(resources_, path);
}

std::span<const std::uint8_t> Shell::AppIcon() const {
  return FindResource(resources_, ImageResourcePath("AppIcon"));
}

bool Shell::LoadWindow(WindowId id) {
  if (stopped_ || closing(id)) return false;
  if (WindowFrame* frame = LiveFrame(id)) {
    if (frame->IsIconized()) {
      frame->Iconize(false);
    } else {
      frame->Raise();
    }
    return true;
  }
  const auto found = templates_.find(id);
  if (found == templates_.end()) return false;
  BuildGuard guard(building_);
  auto* frame = new WindowFrame(*this, found->second);
  live_[id] = frame;
  LetFollowingTimersRest(frame->model(), handlers_);
  if (const WindowBinding* binding = handlers_.BindingOf(id)) {
    std::any controls = binding->resolve(frame->model());
    if (!controls.has_value()) {
      delete frame;  // its destructor leaves the live table
      return false;
    }
    frame->SetBoundControls(std::move(controls));
  }
  frame->ShowAsTemplateSays();
  return true;
}

WindowFrame* Shell::LiveFrame(WindowId id) const {
  const auto found = live_.find(id);
  return found == live_.end() ? nullptr : found->second;
}

WindowModel* Shell::LiveWindow(WindowId id) const {
  WindowFrame* frame = LiveFrame(id);
  return frame ? &frame->model() : nullptr;
}

void Shell::SetLoopRunning() { loop_running_ = true; }

bool Shell::DeferClose(WindowId id) {
  if (running_[id] == 0) return false;
  closing_.insert(id);
  WakeWaits();
  return true;
}

void Shell::OnWindowDestroyed(WindowId id) {
  live_.erase(id);
  closing_.erase(id);
  if (live_.empty() && loop_running_ && wxTheApp) wxTheApp->ExitMainLoop();
}

void Shell::ReportFatal(FatalStep step) {
  stopped_ = true;
  exit_code_ = -1;
  wxMessageDialog box(nullptr, wxString::FromUTF8(FatalText(step)), "Varnelo",
                      wxOK | wxICON_ERROR | wxCENTRE);
  box.ShowModal();
}

HandlerResult Shell::Deliver(Control& control, int event, const EventArgs& args) {
  if (stopped_ || building_ > 0) return std::nullopt;
  const WindowId id = control.window().identity();
  WindowFrame* frame = LiveFrame(id);
  if (!frame || &frame->model() != &control.window() || closing(id)) return std::nullopt;
  const std::string* name = control.HandlerFor(event);
  const Handler* handler = name ? handlers_.Find(*name) : nullptr;
  if (!handler) return std::nullopt;
  ++running_[id];
  const HandlerResult result = (*handler)({control.window(), frame->bound_controls(), args});
  // A window closed while its handler ran goes now; the toolkit deletes it once the
  // event that started the handler is done with it.
  if (--running_[id] == 0 && closing(id)) frame->Destroy();
  return result;
}

}  // namespace varnelo
