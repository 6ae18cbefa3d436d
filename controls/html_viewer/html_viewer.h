#pragma once
// HtmlViewer: an embedded web view. The engine itself lives in the view; the model
// keeps the last assigned address and the values that event handlers read.

#include <optional>

#include "controls/control.h"

namespace varnelo {

enum class HtmlViewerEvent {
  kBeforeNavigate = 0,  // cancellable; PageAddress reads the target meanwhile
  kNavigateComplete = 1,
  kDownloadBegin = 2,
  kProgressChange = 3,  // percentage
  kDownloadComplete = 4,
  kDocumentComplete = 5,
  kStatusTextChange = 6,
  kTitleChange = 7,
  kCommandStateChange = 8,  // which (0 forward, 1 back), enabled
  kNewWindow = 9,           // cancellable
};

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

struct HtmlViewerSettings : SettingsOf<HtmlViewerSettings> {
  int zoom_level = 2;  // text zoom, 0 (smallest) to 4 (largest)
  bool offline = false;
  bool silent = false;
  Text page_address;  // loaded when the view is made; then the last one assigned
};

extern const KindDescriptor kHtmlViewerKind;

class HtmlViewer : public KindControl<HtmlViewerSettings> {
 public:
  using KindControl::KindControl;
  static const KindDescriptor& Descriptor() { return kHtmlViewerKind; }

  void AttachEngine(WebEngine* engine) { engine_ = engine; }

  // Stores the address and starts navigating to it.
  void SetPageAddress(Text address);
  // The engine's current address, or the address an event is about while its
  // handler runs.
  Text PageAddress() const;
  Text PageTitle() const;
  const Text& status_text() const { return status_text_; }
  int zoom_level() const { return settings_.zoom_level; }
  // Stores the level clamped to 0..4 and applies it to the engine.
  void SetZoomLevel(long long level);
  // Offline: the view follows no navigation to a network address (http, https, ftp,
  // ws, wss); BeforeNavigate is still raised, then the navigation is refused, and
  // local documents still load. Silent: the engine's own dialogs (script alerts and
  // questions, log-in prompts, printing) are answered unseen, as if dismissed. The
  // engine consults both whenever they matter, so a write takes effect at once.
  bool offline() const { return settings_.offline; }
  void SetOffline(bool offline) { settings_.offline = offline; }
  bool silent() const { return settings_.silent; }
  void SetSilent(bool silent) { settings_.silent = silent; }

  // Raises an event that is about `address` (BeforeNavigate, NavigateComplete,
  // DocumentComplete): PageAddress reads it while the handler runs.
  HandlerResult RaiseAbout(HtmlViewerEvent event, const Text& address);
  // Raises an event without arguments.
  HandlerResult Raise(HtmlViewerEvent event) { return RaiseEvent(static_cast<int>(event)); }
  using Control::Raise;
  // Raises TitleChange with `title` readable through PageTitle.
  void RaiseTitleChange(const Text& title);
  // Stores the status text and raises StatusTextChange.
  void RaiseStatusTextChange(const Text& status);
  // Raises ProgressChange with the percentage progress * 100 / maximum (100 when
  // the maximum is 0).
  void RaiseProgressChange(double progress, double maximum);
  // Raises CommandStateChange: `which` 0 for going forward, 1 for going back.
  void RaiseCommandStateChange(int which, bool enabled);

 private:
  WebEngine* engine_ = nullptr;
  Text status_text_;
  std::optional<Text> event_address_;
  std::optional<Text> event_title_;
};

}  // namespace varnelo
