#include "controls/html_viewer/html_viewer.h"

#include <algorithm>
#include <array>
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

using S = HtmlViewerSettings;

constexpr auto kFields = std::to_array<SettingField>({
    Field<&S::zoom_level>("ZoomLevel", 0, 4),
    Field<&S::offline>("Offline"),
    Field<&S::silent>("Silent"),
    Field<&S::page_address>("PageAddress"),
});

constexpr SettingTable kSettings{&MakeDefaults<S>, kFields};

using E = HtmlViewerEvent;
constexpr auto kEvents = std::to_array<EventName>({
    {"BeforeNavigate", E::kBeforeNavigate, EventSource::kEngine},
    {"NavigateComplete", E::kNavigateComplete, EventSource::kEngine},
    {"DownloadBegin", E::kDownloadBegin, EventSource::kEngine},
    {"ProgressChange", E::kProgressChange, EventSource::kEngine},
    {"DownloadComplete", E::kDownloadComplete, EventSource::kEngine},
    {"DocumentComplete", E::kDocumentComplete, EventSource::kEngine},
    {"StatusTextChange", E::kStatusTextChange, EventSource::kEngine},
    {"TitleChange", E::kTitleChange, EventSource::kEngine},
    {"CommandStateChange", E::kCommandStateChange, EventSource::kEngine},
    {"NewWindow", E::kNewWindow, EventSource::kEngine},
});

}  // namespace

const KindDescriptor kHtmlViewerKind{
    .name = "HtmlViewer",
    .stored_name = "超文本浏览框",
    .container = false,
    .takes_focus = true,
    .on_screen = true,
    .events = kEvents,
    .settings = kSettings,
    .make = &MakeModel<HtmlViewer>,
};

void HtmlViewer::SetPageAddress(Text address) {
  settings_.page_address = address;
  if (engine_) engine_->Navigate(address);
}

Text HtmlViewer::PageAddress() const {
  if (event_address_) return *event_address_;
  if (engine_) return engine_->CurrentAddress();
  return settings_.page_address;
}

Text HtmlViewer::PageTitle() const {
  if (event_title_) return *event_title_;
  return engine_ ? engine_->CurrentTitle() : Text();
}

void HtmlViewer::SetZoomLevel(long long level) {
  settings_.zoom_level = static_cast<int>(std::clamp<long long>(level, 0, 4));
  if (engine_) engine_->ApplyZoom(zoom_level());
}

HandlerResult HtmlViewer::RaiseAbout(HtmlViewerEvent event, const Text& address) {
  ScopedValue scope(event_address_, address);
  return Raise(event);
}

void HtmlViewer::RaiseTitleChange(const Text& title) {
  ScopedValue scope(event_title_, title);
  Raise(E::kTitleChange);
}

void HtmlViewer::RaiseStatusTextChange(const Text& status) {
  status_text_ = status;
  Raise(E::kStatusTextChange);
}

void HtmlViewer::RaiseProgressChange(double progress, double maximum) {
  const long percentage = maximum == 0 ? 100 : std::lround(progress * 100 / maximum);
  RaiseEvent(static_cast<int>(E::kProgressChange), {{static_cast<int>(percentage), 0, 0}});
}

void HtmlViewer::RaiseCommandStateChange(int which, bool enabled) {
  RaiseEvent(static_cast<int>(E::kCommandStateChange), {{which, enabled ? 1 : 0, 0}});
}

}  // namespace varnelo
