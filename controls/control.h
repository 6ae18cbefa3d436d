#pragma once
// The control model: one object per control of a live window, holding its settings
// and current state and applying the property and event rules. It knows nothing of
// the toolkit; a ControlView attached by the toolkit layer renders it.

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/kind.h"
#include "controls/window_template.h"

namespace varnelo {

class Control;
class WindowModel;

// Event arguments: integers in the order the event defines them.
struct EventArgs {
  std::array<int, 3> values{};
};

// What a handler returned: nothing, or a value (a truth value as 1 or 0; the
// character event may return a replacement character).
using HandlerResult = std::optional<int>;

// True when `result` cancels a cancellable event: the handler returned false.
inline bool Cancels(const HandlerResult& result) { return result && *result == 0; }

// Delivers events to the handlers that the window's template binds.
class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual HandlerResult Deliver(Control& control, int event, const EventArgs& args) = 0;
  // Whether input from outside (the pointer, keys, an assistive technology's actions
  // and text) may act on the window's controls now. It may not while a handler waits,
  // as a user-interface thread blocked in that handler would take none.
  virtual bool AcceptsUserInput() const { return true; }
};

// What changed in the model, so the view can redraw or re-apply.
enum class ViewChange {
  kGeometry,    // left, top, width or height
  kVisibility,  // own Visible or tab-page visibility
  kEnabled,
  kState,  // a kind-specific property: text, picture, address, thumb, page ...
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

class Control {
 public:
  Control(const ControlTemplate& t, int template_index, WindowModel& window);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const KindDescriptor& kind() const { return kind_; }
  const std::string& name() const { return name_; }
  // The words of the template name that say what the control is, UTF-8: the name
  // without its kind's name in front ("编辑框正文" says "正文"); "" for a bare kind name
  // with a number ("编辑框4"), which says nothing.
  std::string NameWord() const;
  // Position in the template; the window itself is -1.
  int template_index() const { return template_index_; }
  WindowModel& window() const { return window_; }
  Control* parent() const { return parent_; }
  const std::vector<Control*>& children() const { return children_; }

  // Position relative to the parent's client area and outer size. Writes are clamped
  // to -32627..32627 and 0..32627 and applied at once.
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

  // Raises a common input event through the window's event sink; nothing when no
  // handler is bound.
  HandlerResult Raise(CommonEvent event, const EventArgs& args = {});
  bool HasBinding(int event) const;
  // The handler name bound to `event`, or null.
  const std::string* HandlerFor(int event) const;
  bool HasCommonBindings() const;

  // Called once every control of the window exists.
  virtual void OnWindowBuilt() {}

  void AttachView(ControlView* view) { view_ = view; }
  ControlView* view() const { return view_; }

 protected:
  // Raises the kind's own event `number`; kinds wrap it with their event enum.
  HandlerResult RaiseEvent(int number, const EventArgs& args = {});
  void NotifyView(ViewChange change);

 private:
  friend class WindowModel;

  const KindDescriptor& kind_;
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
  const std::map<int, std::string> events_;
  ControlView* view_ = nullptr;
};

// A control whose kind keeps its settings in the struct `Settings`.
template <typename Settings>
class KindControl : public Control {
 public:
  KindControl(const ControlTemplate& t, int template_index, WindowModel& window)
      : Control(t, template_index, window), settings_(t.SettingsAs<Settings>()) {}

  const Settings& settings() const { return settings_; }

 protected:
  Settings settings_;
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
  // See EventSink::AcceptsUserInput.
  bool AcceptsUserInput() const { return !sink_ || sink_->AcceptsUserInput(); }

 private:
  const WindowId identity_;
  EventSink* const sink_;
  std::unique_ptr<Control> root_;
  std::vector<std::unique_ptr<Control>> owned_;
  std::vector<Control*> ordered_;
};

}  // namespace varnelo
