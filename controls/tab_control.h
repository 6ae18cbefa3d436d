#pragma once
// Tab: a tab control whose pages hold controls. Controls of a page are children of
// the tab control and are shown only while their page is current.

#include "controls/control.h"

namespace varnelo {

class TabControl : public Control {
 public:
  using Control::Control;

  const std::vector<TabPage>& pages() const {
    return std::get<std::vector<TabPage>>(setting("Pages"));
  }
  int current_page() const { return IntSetting("CurrentPage"); }

  // Selects a page without raising events (clamped to the page range).
  void SetCurrentPage(long long page);
  // The user clicked the header row (raises event 0).
  void OnHeaderClicked();
  // The user picked the tab of `page`: event 1 (a false result stops the switch),
  // the switch, event 2, then the pages' controls are shown and hidden and the focus
  // moves into the new page. Returns whether the page changed.
  bool UserSelectPage(int page);

  void OnWindowBuilt() override;

  std::optional<PropertyValue> Get(Property property) const override;
  bool Set(Property property, const PropertyValue& value) override;

 private:
  void ApplyPageVisibility();
  void FocusFirstOfPage();
};

}  // namespace varnelo
