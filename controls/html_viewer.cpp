#include "controls/html_viewer.h"

#include <algorithm>
#include <cmath>

namespace varnelo {
namespace {

// Keeps an event's value readable for the handler's duration, restoring what an
// outer event had set (events can nest: a handler may navigate).
class ScopedValue {
 public:
  ScopedValue(std::optional<Text>& slot, const Text& value) : slot_(slot), saved_(slot) {
    slot_ = value;
  }
  ~ScopedValue() { slot_ = std::move(saved_); }
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;

 private:
  std::optional<Text>& slot_;
  std::optional<Text> saved_;
};

}  // namespace

void HtmlViewer::SetPageAddress(Text address) {
  StoreSetting("PageAddress", address);
  if (engine_) engine_->Navigate(address);
}

Text HtmlViewer::PageAddress() const {
  if (event_address_) return *event_address_;
  if (engine_) return engine_->CurrentAddress();
  return TextSetting("PageAddress");
}

Text HtmlViewer::PageTitle() const {
  if (event_title_) return *event_title_;
  return engine_ ? engine_->CurrentTitle() : Text();
}

void HtmlViewer::SetZoomLevel(long long level) {
  StoreSetting("ZoomLevel", static_cast<int>(std::clamp<long long>(level, 0, 4)));
  if (engine_) engine_->ApplyZoom(zoom_level());
}

void HtmlViewer::SetOffline(bool offline) { StoreSetting("Offline", offline); }

void HtmlViewer::SetSilent(bool silent) { StoreSetting("Silent", silent); }

HandlerResult HtmlViewer::RaiseAbout(int event, const Text& address, const EventArgs& args) {
  ScopedValue scope(event_address_, address);
  return Raise(event, args);
}

void HtmlViewer::RaiseTitleChange(const Text& title) {
  ScopedValue scope(event_title_, title);
  Raise(event::kTitleChange);
}

void HtmlViewer::RaiseStatusTextChange(const Text& status) {
  status_text_ = status;
  Raise(event::kStatusTextChange);
}

void HtmlViewer::RaiseProgressChange(double progress, double maximum) {
  const long percentage = maximum == 0 ? 100 : std::lround(progress * 100 / maximum);
  Raise(event::kProgressChange, {{static_cast<int>(percentage), 0, 0}});
}

void HtmlViewer::RaiseCommandStateChange(int which, bool enabled) {
  Raise(event::kCommandStateChange, {{which, enabled ? 1 : 0, 0}});
}

std::optional<PropertyValue> HtmlViewer::Get(Property property) const {
  switch (property) {
    case Property::kPageAddress: return PageAddress();
    case Property::kPageTitle: return PageTitle();
    case Property::kStatusText: return status_text_;
    case Property::kZoomLevel: return zoom_level();
    default: return Control::Get(property);
  }
}

bool HtmlViewer::Set(Property property, const PropertyValue& value) {
  if (property == Property::kPageAddress) {
    const Text* text = std::get_if<Text>(&value);
    if (!text) return false;
    SetPageAddress(*text);
    return true;
  }
  if (property == Property::kZoomLevel) {
    const int* number = std::get_if<int>(&value);
    if (!number) return false;
    SetZoomLevel(*number);
    return true;
  }
  return Control::Set(property, value);
}

}  // namespace varnelo
