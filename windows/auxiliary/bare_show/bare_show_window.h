#pragma once
// BareShowWindow: the background-free show page of any number.

#include <array>

#include "controls/control_binding.h"
#include "controls/edit_box/edit_box.h"
#include "controls/html_viewer/html_viewer.h"

namespace varnelo {

struct BareShowWindowControls {
  EditBox* number_box;
  HtmlViewer* show_page;
};

inline constexpr std::array kBareShowWindowSlots{
    Slot<&BareShowWindowControls::number_box>("编辑框1"),
    Slot<&BareShowWindowControls::show_page>("无背景QQ秀网页"),
};

// 按钮1: shows the background-free show page of the typed number.
void QueryBareShow(const BareShowWindowControls& c);

}  // namespace varnelo
