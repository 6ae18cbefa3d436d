#pragma once
// Tab: a tab control whose pages hold controls. Controls of a page are children of
// the tab control and are shown only while their page is current.

#include "controls/control.h"

namespace varnelo {

enum class HeaderPosition { kTop = 0, kBottom = 1, kLeft = 2, kRight = 3 };

enum class TabEvent { kHeaderClick = 0, kPageChanging = 1, kPageChanged = 2 };

struct TabSettings : SettingsOf<TabSettings> {
  HeaderPosition header_position = HeaderPosition::kTop;
  bool multi_line_headers = false;
  OptionalFont font;
  std::vector<TabPage> pages;
  int current_page = 0;
  Colour back_color = Colour::Default();
};

extern const KindDescriptor kTabKind;

class TabControl : public KindControl<TabSettings> {
 public:
  using KindControl::KindControl;
  static const KindDescriptor& Descriptor() { return kTabKind; }

  const std::vector<TabPage>& pages() const { return settings_.pages; }
  int current_page() const { return settings_.current_page; }

  // Selects a page without raising events (clamped to the page range).
  void SetCurrentPage(long long page);
  // The user clicked the header row (raises HeaderClick).
  void OnHeaderClicked();
  // The user picked the tab of `page`: PageChanging (a false result stops the switch),
  // the switch, PageChanged, then the pages' controls are shown and hidden and the
  // focus moves into the new page. Returns whether the page changed.
  bool UserSelectPage(int page);

  void OnWindowBuilt() override;

 private:
  void ApplyPageVisibility();
  void FocusFirstOfPage();
};

}  // namespace varnelo
