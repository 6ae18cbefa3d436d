#include "tests/windows/scripted_services.h"

#include <stdexcept>

#include "resources/built_in_resources.h"

namespace varnelo::testing {

class ScriptedServices::Fetching final : public PendingFetch {
 public:
  explicit Fetching(ScriptedServices& owner) : owner_(owner) {}
  ~Fetching() override {
    if (owner_.pending_ != this) return;
    owner_.pending_ = nullptr;
    ++owner_.cancelled;
  }
  void Start(std::function<void()> done) override {
    if (owner_.pending_) throw std::logic_error("a second fetch while one waits");
    done_ = std::move(done);
    owner_.pending_ = this;
  }
  ByteSet TakeBody() override { return std::move(body_); }

  void Answer(ByteSet body) {
    body_ = std::move(body);
    owner_.pending_ = nullptr;
    std::exchange(done_, {})();
  }

 private:
  ScriptedServices& owner_;
  std::function<void()> done_;
  ByteSet body_;
};

ScriptedServices::~ScriptedServices() = default;

FetchAwaiter ScriptedServices::Fetch(Text address) {
  fetched.push_back(std::move(address));
  return FetchAwaiter(runner_, std::make_unique<Fetching>(*this));
}

int ScriptedServices::ShowMessage(const Text& message, MessageStyle, const std::optional<Text>&) {
  HandlerRunner::MessageBoxScope box(runner_);
  messages.push_back(message);
  phase_in_message.push_back(runner_.phase());
  if (during_message) during_message();
  return kOk;
}

std::span<const std::uint8_t> ScriptedServices::Image(ImageResource image) const {
  return FindImage(BuiltInResources(), image);
}

void ScriptedServices::Answer(ByteSet body) {
  if (!pending_) throw std::logic_error("no fetch waits");
  pending_->Answer(std::move(body));
}

ScriptedWindow::ScriptedWindow(const WindowDescriptor& descriptor, const WindowTemplate& window)
    : model_(std::make_unique<WindowModel>(window, this)), handlers_(descriptor.Bind(*model_)) {
  if (!handlers_) throw std::runtime_error("a control the handlers need is missing");
}

ScriptedWindow::~ScriptedWindow() {
  Close();
  handlers_.reset();
  model_.reset();
}

HandlerResult ScriptedWindow::Deliver(Control& control, int event, const EventArgs& args) {
  const std::string* name = control.HandlerFor(event);
  if (!name || *name == kDoNothing || !handlers_) return std::nullopt;
  const HandlerCall call{control.window(), args, services_};
  return runner_.Deliver(control, event, args, control.kind().SourceOf(event),
                         [&] { return handlers_->Call(*name, call); });
}

}  // namespace varnelo::testing
