#include "tests/gui/test_windows.h"

#include "controls/window/window_control.h"
#include "windows/program_windows.h"

namespace varnelo::gui_test {

WindowTemplate MakeWindow(WindowId identity, int width, int height,
                          std::vector<ControlTemplate> controls) {
  WindowTemplate w;
  w.identity = identity;
  w.window =
      MakeControlTemplate(WindowKind(), std::string(WindowIdName(identity)), 50, 50, width, height);
  auto& settings = w.window.EditSettings<WindowSettings>();
  settings.border_style = FrameBorder::kFixed;
  settings.start_position = StartPosition::kCentred;
  settings.esc_closes = true;
  w.controls = std::move(controls);
  return w;
}

class TestWindows::Window final : public WindowDescriptor {
 public:
  explicit Window(WindowId id) : id_(id) {}

  WindowId id() const override { return id_; }
  std::string_view template_resource() const override { return {}; }
  std::optional<HandlerKind> FindHandler(std::string_view name) const override {
    const auto found = handlers_.find(std::string(name));
    return found == handlers_.end() ? HandlerKind::kAny : found->second.kind;
  }
  std::string CheckControls(const WindowTemplate&) const override { return {}; }
  std::unique_ptr<BoundHandlers> Bind(const WindowModel&) const override {
    return std::make_unique<Bound>(*this);
  }
  // The program's own words for its windows, so that tests hear what users hear.
  const WindowSpokenText& spoken() const override {
    static const WindowSpokenText none;
    const WindowDescriptor* program = FindWindow(ProgramWindows(), id_);
    return program ? program->spoken() : none;
  }

  struct Entry {
    WaitingHandler call;
    HandlerKind kind;
  };
  std::map<std::string, Entry> handlers_;

 private:
  class Bound final : public BoundHandlers {
   public:
    explicit Bound(const Window& window) : window_(window) {}
    HandlerTask Call(std::string_view name, const HandlerCall& call) override {
      const auto found = window_.handlers_.find(std::string(name));
      if (found == window_.handlers_.end()) return HandlerTask::Returned(std::nullopt);
      return found->second.call(call);
    }

   private:
    const Window& window_;
  };

  WindowId id_;
};

TestWindows::TestWindows() {
  for (WindowId id : kAllWindows) {
    auto window = std::make_unique<Window>(id);
    catalog_.push_back(window.get());
    windows_[id] = std::move(window);
  }
}

TestWindows::~TestWindows() = default;

void TestWindows::Add(WindowId window, const std::string& name, Handler handler, HandlerKind kind) {
  windows_.at(window)->handlers_[name] = {[handler = std::move(handler)](const HandlerCall& call) {
                                            return HandlerTask::Returned(handler(call));
                                          },
                                          kind};
}

void TestWindows::AddWaiting(WindowId window, const std::string& name, WaitingHandler handler) {
  windows_.at(window)->handlers_[name] = {std::move(handler), HandlerKind::kAny};
}

WindowCatalog WindowsWithoutHandlers() {
  static const TestWindows windows;
  return windows.catalog();
}

class CountedHandler::Counting final : public WindowDescriptor {
 public:
  Counting(const WindowDescriptor& inner, std::string name, int& count)
      : inner_(inner), name_(std::move(name)), count_(count) {}

  WindowId id() const override { return inner_.id(); }
  std::string_view template_resource() const override { return inner_.template_resource(); }
  std::optional<HandlerKind> FindHandler(std::string_view name) const override {
    return inner_.FindHandler(name);
  }
  std::string CheckControls(const WindowTemplate& window) const override {
    return inner_.CheckControls(window);
  }
  std::unique_ptr<BoundHandlers> Bind(const WindowModel& window) const override {
    std::unique_ptr<BoundHandlers> inner = inner_.Bind(window);
    return inner ? std::make_unique<Bound>(std::move(inner), *this) : nullptr;
  }
  const WindowSpokenText& spoken() const override { return inner_.spoken(); }

 private:
  class Bound final : public BoundHandlers {
   public:
    Bound(std::unique_ptr<BoundHandlers> inner, const Counting& counting)
        : inner_(std::move(inner)), counting_(counting) {}
    HandlerTask Call(std::string_view name, const HandlerCall& call) override {
      if (name == counting_.name_) ++counting_.count_;
      return inner_->Call(name, call);
    }

   private:
    std::unique_ptr<BoundHandlers> inner_;
    const Counting& counting_;
  };

  const WindowDescriptor& inner_;
  std::string name_;
  int& count_;
};

CountedHandler::CountedHandler(WindowCatalog program, WindowId id, std::string name, int& count) {
  for (const WindowDescriptor* window : program) {
    if (window->id() == id) {
      counting_ = std::make_unique<Counting>(*window, std::move(name), count);
      catalog_.push_back(counting_.get());
    } else {
      catalog_.push_back(window);
    }
  }
}

CountedHandler::~CountedHandler() = default;

}  // namespace varnelo::gui_test
