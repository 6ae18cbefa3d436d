#include "app/shell.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

#include "app/window_frame.h"
#include "services/gbk.h"

namespace varnelo {
namespace {

const char* FatalText(FatalStep step) {
  switch (step) {
    case FatalStep::kReadTemplates: return "程序无法启动：读取窗口模板失败。";
    case FatalStep::kBuildStartWindow: return "程序无法启动：创建启动窗口失败。";
    case FatalStep::kPropertyAccess: return "程序出错：访问了不存在的窗口或控件。";
  }
  return "";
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

Shell::Shell(TemplateSet templates, ResourceBundle resources)
    : templates_(std::move(templates)), resources_(resources) {}

Shell::~Shell() {
  // Windows still open when the shell goes (a test's shell, for one) go first.
  stopped_ = true;
  while (!live_.empty()) delete live_.begin()->second;
}

std::span<const std::uint8_t> Shell::Resource(std::string_view path) const {
  return FindResource(resources_, path);
}

std::span<const std::uint8_t> Shell::AppIcon() const {
  return FindResource(resources_, ImageResourcePath("AppIcon"));
}

bool Shell::LoadWindow(WindowId id) {
  if (stopped_) return false;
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
  WindowFrame* frame = nullptr;
  {
    BuildGuard guard(building_);
    frame = new WindowFrame(*this, found->second);
    live_[id] = frame;
    frame->ShowAsTemplateSays();
  }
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

void Shell::OnWindowDestroyed(WindowId id) {
  live_.erase(id);
  if (live_.empty() && loop_running_ && wxTheApp) wxTheApp->ExitMainLoop();
}

void Shell::ReportFatal(FatalStep step) {
  stopped_ = true;
  exit_code_ = -1;
  wxMessageDialog box(nullptr, wxString::FromUTF8(FatalText(step)), "Varnelo",
                      wxOK | wxICON_ERROR | wxCENTRE);
  box.ShowModal();
}

void Shell::Fatal(FatalStep step) {
  if (!stopped_) {
    ReportFatal(step);
    // Destroy() waits until the running handler has returned out of the toolkit.
    for (const auto& [id, frame] : live_) {
      frame->Hide();
      frame->Destroy();
    }
    if (loop_running_ && wxTheApp) wxTheApp->ExitMainLoop();
  }
  throw FatalStop{};
}

HandlerResult Shell::Deliver(Control& control, int event, const EventArgs& args) {
  if (stopped_ || building_ > 0) return std::nullopt;
  if (LiveWindow(control.window().identity()) != &control.window()) return std::nullopt;
  const std::string* name = control.HandlerFor(event);
  const Handler* handler = name ? handlers_.Find(*name) : nullptr;
  if (!handler) return std::nullopt;
  try {
    return (*handler)(args);
  } catch (const FatalStop&) {
    return std::nullopt;
  }
}

Control& Shell::ControlFor(WindowId id, std::string_view name) {
  WindowModel* window = LiveWindow(id);
  Control* control = window ? window->Find(name) : nullptr;
  if (!control) Fatal(FatalStep::kPropertyAccess);
  return *control;
}

PropertyValue Shell::Read(WindowId id, std::string_view control, Property property) {
  auto value = ControlFor(id, control).Get(property);
  if (!value) Fatal(FatalStep::kPropertyAccess);
  return *value;
}

Text Shell::ReadText(WindowId id, std::string_view control, Property property) {
  PropertyValue value = Read(id, control, property);
  if (Text* text = std::get_if<Text>(&value)) return std::move(*text);
  Fatal(FatalStep::kPropertyAccess);
}

int Shell::ReadInt(WindowId id, std::string_view control, Property property) {
  PropertyValue value = Read(id, control, property);
  if (int* number = std::get_if<int>(&value)) return *number;
  Fatal(FatalStep::kPropertyAccess);
}

ByteSet Shell::ReadBytes(WindowId id, std::string_view control, Property property) {
  PropertyValue value = Read(id, control, property);
  if (ByteSet* bytes = std::get_if<ByteSet>(&value)) return std::move(*bytes);
  Fatal(FatalStep::kPropertyAccess);
}

void Shell::Write(WindowId id, std::string_view control, Property property,
                  PropertyValue value) {
  if (!ControlFor(id, control).Set(property, value)) Fatal(FatalStep::kPropertyAccess);
}

}  // namespace varnelo
