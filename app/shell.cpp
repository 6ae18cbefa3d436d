#include "app/shell.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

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
void LetFollowingTimersRest(const WindowModel& window, const WindowDescriptor& descriptor) {
  for (Control* control : window.controls()) {
    if (auto* timer = dynamic_cast<Timer*>(control)) {
      const std::string* name = timer->HandlerFor(static_cast<int>(TimerEvent::kTick));
      timer->SetRestsWhileUnchanged(name &&
                                    descriptor.FindHandler(*name) == HandlerKind::kFollowsControls);
    }
  }
}

// Counts for as long as it lives.
class CountGuard {
 public:
  explicit CountGuard(int& counter) : counter_(counter) { ++counter_; }
  ~CountGuard() { --counter_; }
  CountGuard(const CountGuard&) = delete;
  CountGuard& operator=(const CountGuard&) = delete;

 private:
  int& counter_;
};

}  // namespace

Shell::Shell(ResourceBundle resources, WindowCatalog windows, TemplateSet templates)
    : resources_(resources),
      windows_(windows),
      templates_(std::move(templates)),
      runner_([this](HandlerPhase phase) { OnPhaseChanged(phase); }),
      services_(*this, runner_, resources) {}

Shell::~Shell() {
  // Windows still open when the shell goes (a test's shell, for one) go first, and
  // with them a handler that waits.
  stopped_ = true;
  while (!live_.empty()) delete live_.begin()->second;
}

std::string Shell::LoadTemplates() {
  templates_.clear();
  TemplateSetResult loaded = LoadWindowTemplates(resources_, windows_);
  if (!loaded.templates) return loaded.error;
  templates_ = std::move(*loaded.templates);
  return {};
}

std::span<const std::uint8_t> Shell::Image(ImageResource image) const {
  return FindImage(resources_, image);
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
  const WindowDescriptor* descriptor = FindWindow(windows_, id);
  if (found == templates_.end() || !descriptor) return false;
  CountGuard building(building_);
  auto* frame = new WindowFrame(*this, found->second, descriptor->spoken());
  live_[id] = frame;
  LetFollowingTimersRest(frame->model(), *descriptor);
  std::unique_ptr<BoundHandlers> handlers = descriptor->Bind(frame->model());
  if (!handlers) {
    delete frame;  // its destructor leaves the live table
    return false;
  }
  frame->SetHandlers(std::move(handlers));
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

bool Shell::OnCloseRequest(const WindowModel& window) {
  runner_.OnWindowClosing(window);
  const WindowId id = window.identity();
  if (on_stack_[id] == 0) return false;
  closing_.insert(id);
  return true;
}

void Shell::OnWindowDestroyed(const WindowModel& window) {
  runner_.OnWindowClosing(window);
  const WindowId id = window.identity();
  live_.erase(id);
  closing_.erase(id);
  if (live_.empty() && loop_running_ && wxTheApp) wxTheApp->ExitMainLoop();
}

void Shell::OnPhaseChanged(HandlerPhase phase) {
  for (const auto& [id, frame] : live_) frame->HoldInput(phase == HandlerPhase::kWaiting);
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
  BoundHandlers* handlers = frame->handlers();
  if (!name || *name == kDoNothing || !handlers) return std::nullopt;
  HandlerResult result;
  {
    CountGuard on_stack(on_stack_[id]);
    const HandlerCall call{control.window(), args, services_};
    result = runner_.Deliver(control, event, args, control.kind().SourceOf(event),
                             [&] { return handlers->Call(*name, call); });
  }
  // A window closed while its handler was on the stack goes now; the toolkit deletes it
  // once the event that started the handler is done with it.
  if (closing(id) && on_stack_[id] == 0) frame->Destroy();
  return result;
}

}  // namespace varnelo
