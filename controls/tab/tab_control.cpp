#include "controls/tab/tab_control.h"

#include <algorithm>
#include <array>
#include <climits>
#include <set>

namespace varnelo {
namespace {

using S = TabSettings;

constexpr auto kFields = std::to_array<SettingField>({
    Field<&S::header_position>("HeaderPosition", 0, 3),
    Field<&S::multi_line_headers>("MultiLineHeaders"),
    Field<&S::font>("Font"),
    Field<&S::pages>("Pages"),
    Field<&S::current_page>("CurrentPage", 0, INT_MAX),
    Field<&S::back_color>("BackColor"),
});

constexpr SettingTable kSettings{&MakeDefaults<S>, kFields};

constexpr auto kEvents = std::to_array<EventName>({
    {"HeaderClick", TabEvent::kHeaderClick},
    {"PageChanging", TabEvent::kPageChanging},
    {"PageChanged", TabEvent::kPageChanged},
});

// Every control a page lists is a child of the tab, and on one page only.
std::string CheckPages(const ControlTemplate& tab, const WindowTemplate& window) {
  std::set<std::string> on_pages;
  for (const TabPage& page : tab.SettingsAs<TabSettings>().pages) {
    for (const std::string& name : page.controls) {
      const ControlTemplate* member = window.Find(name);
      if (!member || member->parent != tab.name)
        return "tab \"" + tab.name + "\": page control \"" + name + "\" is not its child";
      if (!on_pages.insert(name).second)
        return "tab \"" + tab.name + "\": \"" + name + "\" is on two pages";
    }
  }
  return {};
}

}  // namespace

const KindDescriptor kTabKind{
    .name = "Tab",
    .stored_name = "选择夹",
    .container = true,
    .takes_focus = false,
    .on_screen = true,
    .events = kEvents,
    .settings = kSettings,
    .make = &MakeModel<TabControl>,
    .check = &CheckPages,
};

void TabControl::SetCurrentPage(long long page) {
  const int last = std::max(0, static_cast<int>(pages().size()) - 1);
  settings_.current_page = static_cast<int>(std::clamp<long long>(page, 0, last));
  NotifyView(ViewChange::kState);
  ApplyPageVisibility();
  FocusFirstOfPage();
}

void TabControl::OnHeaderClicked() { RaiseEvent(static_cast<int>(TabEvent::kHeaderClick)); }

bool TabControl::UserSelectPage(int page) {
  if (page < 0 || page >= static_cast<int>(pages().size()) || page == current_page()) return false;
  if (Cancels(RaiseEvent(static_cast<int>(TabEvent::kPageChanging)))) return false;
  settings_.current_page = page;
  NotifyView(ViewChange::kState);
  RaiseEvent(static_cast<int>(TabEvent::kPageChanged));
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
    if (!control || !control->kind().takes_focus || !control->IsEnabled() || !control->IsShown())
      continue;
    if (!best || control->tab_order() < best->tab_order()) best = control;
  }
  if (best && best->view()) best->view()->TakeFocus();
}

}  // namespace varnelo
