#include "controls/control.h"

#include <algorithm>

namespace varnelo {
namespace {

int ClampPosition(long long value) {
  return static_cast<int>(std::clamp<long long>(value, -kMaxPosition, kMaxPosition));
}

int ClampSize(long long value) {
  return static_cast<int>(std::clamp<long long>(value, 0, kMaxPosition));
}

}  // namespace

Control::Control(const ControlTemplate& t, int template_index, WindowModel& window)
    : kind_(*t.kind),
      name_(t.name),
      template_index_(template_index),
      window_(window),
      left_(ClampPosition(t.left)),
      top_(ClampPosition(t.top)),
      width_(ClampSize(t.width)),
      height_(ClampSize(t.height)),
      visible_(t.visible),
      disabled_(t.disabled),
      tab_stop_(t.tab_stop),
      tab_order_(t.tab_order),
      events_(t.events) {}

Control::~Control() = default;

void Control::SetLeft(long long left) {
  left_ = ClampPosition(left);
  NotifyView(ViewChange::kGeometry);
}

void Control::SetTop(long long top) {
  top_ = ClampPosition(top);
  NotifyView(ViewChange::kGeometry);
}

void Control::SetWidth(long long width) {
  width_ = ClampSize(width);
  NotifyView(ViewChange::kGeometry);
}

void Control::SetHeight(long long height) {
  height_ = ClampSize(height);
  NotifyView(ViewChange::kGeometry);
}

void Control::SetVisible(bool visible) {
  visible_ = visible;
  NotifyView(ViewChange::kVisibility);
}

void Control::SetHiddenByPage(bool hidden) {
  hidden_by_page_ = hidden;
  NotifyView(ViewChange::kVisibility);
}

std::string Control::NameWord() const {
  std::string_view word = name_;
  if (word.starts_with(kind_.stored_name)) word.remove_prefix(kind_.stored_name.size());
  const bool number_only =
      std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
  return number_only ? std::string() : std::string(word);
}

bool Control::IsShown() const {
  for (const Control* c = this; c; c = c->parent_)
    if (!c->visible_ || c->hidden_by_page_) return false;
  return true;
}

void Control::SetDisabled(bool disabled) {
  // MainWindow's timer writes the same state a hundred times a second.
  if (disabled == disabled_) return;
  disabled_ = disabled;
  NotifyView(ViewChange::kEnabled);
}

bool Control::IsEnabled() const {
  for (const Control* c = this; c; c = c->parent_)
    if (c->disabled_) return false;
  return true;
}

HandlerResult Control::Raise(CommonEvent event, const EventArgs& args) {
  return RaiseEvent(static_cast<int>(event), args);
}

HandlerResult Control::RaiseEvent(int number, const EventArgs& args) {
  if (!HasBinding(number) || !window_.sink()) return std::nullopt;
  return window_.sink()->Deliver(*this, number, args);
}

bool Control::HasBinding(int event) const { return events_.contains(event); }

const std::string* Control::HandlerFor(int event) const {
  const auto found = events_.find(event);
  return found == events_.end() ? nullptr : &found->second;
}

bool Control::HasCommonBindings() const { return !events_.empty() && events_.begin()->first < 0; }

void Control::NotifyView(ViewChange change) {
  if (view_) view_->OnModelChanged(change);
}

WindowModel::WindowModel(const WindowTemplate& t, EventSink* sink)
    : identity_(t.identity), sink_(sink) {
  root_ = t.window.kind->make(t.window, -1, *this);
  for (std::size_t i = 0; i < t.controls.size(); ++i) {
    owned_.push_back(t.controls[i].kind->make(t.controls[i], static_cast<int>(i), *this));
    ordered_.push_back(owned_.back().get());
  }
  for (std::size_t i = 0; i < t.controls.size(); ++i) {
    Control* parent = t.controls[i].parent.empty() ? root_.get() : Find(t.controls[i].parent);
    ordered_[i]->parent_ = parent;
    parent->children_.push_back(ordered_[i]);
  }
  root_->OnWindowBuilt();
  for (Control* control : ordered_) control->OnWindowBuilt();
}

WindowModel::~WindowModel() = default;

Control* WindowModel::Find(std::string_view name) const {
  for (Control* control : ordered_)
    if (control->name() == name) return control;
  return nullptr;
}

}  // namespace varnelo
