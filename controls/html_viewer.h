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
  void SetZoomLevel(long long level);

  // Raises an event that is about `address` (BeforeNavigate, NavigateComplete,
  // DocumentComplete): PageAddress reads it while the handler runs.
  HandlerResult RaiseAbout(int event, const Text& address, const EventArgs& args = {});
  // Raises TitleChange with `title` readable through PageTitle.
  void RaiseTitleChange(const Text& title);
  // Stores the status text and raises StatusTextChange.
  void RaiseStatusTextChange(const Text& status);

  std::optional<PropertyValue> Get(Property property) const override;
  bool Set(Property property, const PropertyValue& value) override;

 private:
  WebEngine* engine_ = nullptr;
  Text status_text_;
  std::optional<Text> event_address_;
  std::optional<Text> event_title_;
};

}  // namespace varnelo
