#include "controls/tab_control.h"

#include <algorithm>

namespace varnelo {

void TabControl::SetCurrentPage(long long page) {
  const int last = std::max(0, static_cast<int>(pages().size()) - 1);
  StoreSetting("CurrentPage", static_cast<int>(std::clamp<long long>(page, 0, last)));
  NotifyView(ViewChange::kState);
  ApplyPageVisibility();
  FocusFirstOfPage();
}

void TabControl::OnHeaderClicked() { Raise(event::kTabHeaderClick); }

bool TabControl::UserSelectPage(int page) {
  if (page < 0 || page >= static_cast<int>(pages().size()) || page == current_page()) return false;
  const HandlerResult changing = Raise(event::kTabPageChanging);
  if (changing && *changing == 0) return false;
  StoreSetting("CurrentPage", page);
  NotifyView(ViewChange::kState);
  Raise(event::kTabPageChanged);
  ApplyPageVisibility();
  FocusFirstOfPage();
  return true;
}

void TabControl::OnWindowBuilt() { ApplyPageVisibility(); }

void TabControl::ApplyPageVisibility() {
  const auto& all = pages();
  for (std::size_t i = 0; i < all.size(); ++i) {
    const bool hidden = static_cast<int>(i) != current_page();
    for (const std::string& name : all[i].controls)
      if (Control* control = window().Find(name)) control->SetHiddenByPage(hidden);
  }
}

void TabControl::FocusFirstOfPage() {
  const auto& all = pages();
  if (current_page() >= static_cast<int>(all.size())) return;
  Control* best = nullptr;
  for (const std::string& name : all[current_page()].controls) {
    Control* control = window().Find(name);
    if (!control || !TakesFocus(control->kind()) || !control->IsEnabled() || !control->IsShown())
      continue;
    if (!best || control->tab_order() < best->tab_order()) best = control;
  }
  if (best && best->view()) best->view()->TakeFocus();
}

std::optional<PropertyValue> TabControl::Get(Property property) const {
  if (property == Property::kCurrentPage) return current_page();
  return Control::Get(property);
}

bool TabControl::Set(Property property, const PropertyValue& value) {
  if (property != Property::kCurrentPage) return Control::Set(property, value);
  const int* number = std::get_if<int>(&value);
  if (!number) return false;
  SetCurrentPage(*number);
  return true;
}

}  // namespace varnelo
