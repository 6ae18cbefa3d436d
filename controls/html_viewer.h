#pragma once
// HtmlViewer: an embedded web view. The engine itself lives in the view; the model
// keeps the last assigned address and the values that event handlers read.

#include "controls/control.h"

namespace varnelo {

// What the model asks of the web engine.
class WebEngine {
 public:
  virtual ~WebEngine() = default;
  // Starts a navigation and returns at once.
  virtual void Navigate(const Text& address) = 0;
  virtual Text CurrentAddress() const = 0;
  virtual Text CurrentTitle() const = 0;
  virtual void ApplyZoom(int level) = 0;
};

class HtmlViewer : public Control {
 public:
  using Control::Control;

  void AttachEngine(WebEngine* engine) { engine_ = engine; }

  // Stores the address and starts navigating to it.
  void SetPageAddress(Text address);
  // The engine's current address, or the address an event is about while its
  // handler runs.
  Text PageAddress() const;
  Text PageTitle() const;
  const Text& status_text() const { return status_text_; }
  int zoom_level() const { return IntSetting("ZoomLevel"); }
  // Stores the level clamped to 0..4 and applies it to the engine.
  void SetZoomLevel(long long level);
  // Offline: the view follows no navigation to a network address (http, https, ftp,
  // ws, wss); BeforeNavigate is still raised, then the navigation is refused, and
  // local documents still load. Silent: the engine's own dialogs (script alerts and
  // questions, log-in prompts, printing) are answered unseen, as if dismissed. The
  // engine consults both whenever they matter, so a write takes effect at once.
  bool offline() const { return BoolSetting("Offline"); }
  void SetOffline(bool offline);
  bool silent() const { return BoolSetting("Silent"); }
  void SetSilent(bool silent);

  // Raises an event that is about `address` (BeforeNavigate, NavigateComplete,
  // DocumentComplete): PageAddress reads it while the handler runs.
  HandlerResult RaiseAbout(int event, const Text& address, const EventArgs& args = {});
  // Raises TitleChange with `title` readable through PageTitle.
  void RaiseTitleChange(const Text& title);
  // Stores the status text and raises StatusTextChange.
  void RaiseStatusTextChange(const Text& status);
  // Raises ProgressChange with the percentage progress * 100 / maximum (100 when
  // the maximum is 0).
  void RaiseProgressChange(double progress, double maximum);
  // Raises CommandStateChange: `which` 0 for going forward, 1 for going back.
  void RaiseCommandStateChange(int which, bool enabled);

  std::optional<PropertyValue> Get(Property property) const override;
  bool Set(Property property, const PropertyValue& value) override;

 private:
  WebEngine* engine_ = nullptr;
  Text status_text_;
  std::optional<Text> event_address_;
  std::optional<Text> event_title_;
};

// True when `result` cancels a cancellable event: the handler returned false.
inline bool Cancels(const HandlerResult& result) { return result && *result == 0; }

}  // namespace varnelo
