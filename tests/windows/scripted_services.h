#pragma once
// Handlers without a display: a window's model driven through a HandlerRunner, with
// services whose fetches answer when the test says and whose links, message boxes and
// windows are only recorded.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/control.h"
#include "handlers/handler_runner.h"
#include "handlers/handler_services.h"
#include "handlers/window_descriptor.h"

namespace varnelo::testing {

class ScriptedServices final : public HandlerServices {
 public:
  explicit ScriptedServices(HandlerRunner& runner) : runner_(runner) {}
  ~ScriptedServices() override;

  FetchAwaiter Fetch(Text address) override;
  void OpenUrl(const Text& address) override { opened.push_back(address); }
  int ShowMessage(const Text& message, MessageStyle style,
                  const std::optional<Text>& title = {}) override;
  bool LoadWindow(WindowId id) override {
    loaded.push_back(id);
    return true;
  }
  std::span<const std::uint8_t> Image(ImageResource image) const override;

  // Whether a fetch waits for its answer, and its address.
  bool waiting() const { return pending_ != nullptr; }
  // Answers the fetch that waits, as the main loop would once the reply is in: the
  // handler goes on until it waits again or ends.
  void Answer(ByteSet body);

  std::vector<Text> fetched;  // every address fetched, in order
  int cancelled = 0;          // fetches dropped before their answer
  std::vector<Text> opened;
  std::vector<Text> messages;
  std::function<void()> during_message;        // runs while each box shows
  std::vector<HandlerPhase> phase_in_message;  // the runner's phase while each box shows
  std::vector<WindowId> loaded;

 private:
  class Fetching;
  friend class Fetching;

  HandlerRunner& runner_;
  Fetching* pending_ = nullptr;
};

// One live window without views: its model, its handlers bound, events delivered
// through a runner as the shell delivers them.
class ScriptedWindow final : public EventSink {
 public:
  ScriptedWindow(const WindowDescriptor& descriptor, const WindowTemplate& window);
  ~ScriptedWindow() override;

  WindowModel& model() { return *model_; }
  HandlerRunner& runner() { return runner_; }
  ScriptedServices& services() { return services_; }
  template <typename Kind = Control>
  Kind& Named(std::string_view name) {
    Kind* control = model_->FindAs<Kind>(name);
    if (!control) throw std::runtime_error("no control \"" + std::string(name) + "\" of that kind");
    return *control;
  }
  // Closes the window: a handler of it that waits is dropped where it waits.
  void Close() { runner_.OnWindowClosing(*model_); }

  HandlerResult Deliver(Control& control, int event, const EventArgs& args) override;
  bool AcceptsUserInput() const override { return runner_.AcceptsUserInput(); }

 private:
  HandlerRunner runner_;
  ScriptedServices services_{runner_};
  std::unique_ptr<WindowModel> model_;
  std::unique_ptr<BoundHandlers> handlers_;
};

}  // namespace varnelo::testing
