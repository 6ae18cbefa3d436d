#pragma once
// The control model: one object per control of a live window, holding its settings
// and current state and applying the property and event rules. It knows nothing of
// the toolkit; a ControlView attached by the toolkit layer renders it.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/window_template.h"
#include "controls/control_kind.h"
#include "controls/setting_schema.h"

namespace varnelo {

class Control;
class WindowModel;

// Properties that handlers read and write.
enum class Property {
  kLeft,
  kTop,
  kWidth,
  kHeight,
  kVisible,
  kDisabled,
  kContent,      // EditBox
  kTitle,        // Label, Button, GroupBox, RadioBox, HyperLinker, window
  kImage,        // PicBox
  kPageAddress,  // HtmlViewer
  kPageTitle,    // HtmlViewer, read-only
  kStatusText,   // HtmlViewer, read-only
  kZoomLevel,    // HtmlViewer
  kScrollPos,    // VScrollBar
  kInterval,     // Timer
  kCurrentPage,  // Tab
  kChecked,      // RadioBox
};

// A property value: integers and truth values (1 or 0), texts, picture data.
using PropertyValue = std::variant<int, Text, ByteSet>;

// Event arguments: integers in the order the event defines them.
struct EventArgs {
  std::array<int, 3> values{};
};

// What a handler returned: nothing, or a value (a truth value as 1 or 0; the
// character event may return a replacement character).
using HandlerResult = std::optional<int>;

// Delivers events to the handlers that the window's template binds.
class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual HandlerResult Deliver(Control& control, int event, const EventArgs& args) = 0;
};

// What changed in the model, so the view can redraw or re-apply.
enum class ViewChange {
  kGeometry,    // left, top, width or height
  kVisibility,  // own Visible or tab-page visibility
  kEnabled,
  kState,       // a kind-specific property: text, picture, address, thumb, page ...
};

// The toolkit side of one control.
class ControlView {
 public:
  virtual ~ControlView() = default;
  virtual void OnModelChanged(ViewChange change) = 0;
  // Gives the keyboard focus to the control.
  virtual void TakeFocus() {}
};

inline constexpr int kMaxPosition = 32627;

// How many changes have been pushed to views (windows built and closed included) since
// the program started; the toolkit thread only. Lets a caller tell whether some code it
// ran changed anything on screen.
std::uint64_t ViewChangeCount();
void CountViewChange();

class Control {
 public:
  Control(const ControlTemplate& t, int template_index, WindowModel& window);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  ControlKind kind() const { return kind_; }
  const std::string& name() const { return name_; }
  // Position in the template; the window itself is -1.
  int template_index() const { return template_index_; }
  WindowModel& window() const { return window_; }
  Control* parent() const { return parent_; }
  const std::vector<Control*>& children() const { return children_; }

  int left() const { return left_; }
  int top() const { return top_; }
  int width() const { return width_; }
  int height() const { return height_; }
  void SetLeft(long long left);
  void SetTop(long long top);
  void SetWidth(long long width);
  void SetHeight(long long height);

  // The control's own Visible flag.
  bool visible() const { return visible_; }
  void SetVisible(bool visible);
  // True while the control sits on a tab page that is not the current one.
  bool hidden_by_page() const { return hidden_by_page_; }
  void SetHiddenByPage(bool hidden);
  // Shown on screen: visible, not on a hidden page, and every container above shown.
  bool IsShown() const;

  bool disabled() const { return disabled_; }
  void SetDisabled(bool disabled);
  // Takes input: neither the control nor a container above it is disabled.
  bool IsEnabled() const;

  bool tab_stop() const { return tab_stop_; }
  int tab_order() const { return tab_order_; }

  // Stored settings, each present with its default when the template left it out.
  const SettingValue& setting(std::string_view name) const;
  int IntSetting(std::string_view name) const;
  bool BoolSetting(std::string_view name) const;
  const Text& TextSetting(std::string_view name) const;
  Colour ColourSetting(std::string_view name) const;
  const OptionalFont& FontSetting(std::string_view name) const;

  // Property access as handlers use it. Get gives nothing and Set false when the
  // kind has no such property (or it is read-only).
  virtual std::optional<PropertyValue> Get(Property property) const;
  virtual bool Set(Property property, const PropertyValue& value);

  // Raises `event` through the window's event sink; nothing when no handler is bound.
  HandlerResult Raise(int event, const EventArgs& args = {});
  bool HasBinding(int event) const;
  // The handler name bound to `event`, or null.
  const std::string* HandlerFor(int event) const;
  bool HasCommonBindings() const;

  // Called once every control of the window exists.
  virtual void OnWindowBuilt() {}

  void AttachView(ControlView* view) { view_ = view; }
  ControlView* view() const { return view_; }

 protected:
  void StoreSetting(std::string_view name, SettingValue value);
  void NotifyView(ViewChange change);

 private:
  friend class WindowModel;

  const ControlKind kind_;
  const std::string name_;
  const int template_index_;
  WindowModel& window_;
  Control* parent_ = nullptr;
  std::vector<Control*> children_;  // template order
  int left_, top_, width_, height_;
  bool visible_;
  bool hidden_by_page_ = false;
  bool disabled_;
  const bool tab_stop_;
  const int tab_order_;
  std::map<std::string, SettingValue, std::less<>> settings_;
  const std::map<int, std::string> events_;
  ControlView* view_ = nullptr;
};

// Every control of one live window, built from its template.
class WindowModel {
 public:
  WindowModel(const WindowTemplate& t, EventSink* sink);
  ~WindowModel();
  WindowModel(const WindowModel&) = delete;
  WindowModel& operator=(const WindowModel&) = delete;

  WindowId identity() const { return identity_; }
  Control& root() { return *root_; }
  const Control& root() const { return *root_; }
  // The controls in template order, the window itself not included.
  const std::vector<Control*>& controls() const { return ordered_; }
  Control* Find(std::string_view name) const;
  template <typename Kind>
  Kind* FindAs(std::string_view name) const {
    return dynamic_cast<Kind*>(Find(name));
  }

  EventSink* sink() const { return sink_; }

 private:
  const WindowId identity_;
  EventSink* const sink_;
  std::unique_ptr<Control> root_;
  std::vector<std::unique_ptr<Control>> owned_;
  std::vector<Control*> ordered_;
};

// Creates the model object for one control of `kind`.
std::unique_ptr<Control> MakeControl(const ControlTemplate& t, int template_index,
                                     WindowModel& window);

}  // namespace varnelo
