#pragma once
// The handlers of the auxiliary windows and the controls they work on.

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

struct DiamondWindowControls {
  EditBox* number_box;
};

inline constexpr std::array kDiamondWindowSlots{
    Slot<&DiamondWindowControls::number_box>("编辑框1"),
};

// BareShowWindow 按钮1: shows the background-free show page of the typed number.
void QueryBareShow(const BareShowWindowControls& c);
// DiamondWindow 按钮1: congratulates the user, whichever badge is chosen.
void CongratulateDiamond(const DiamondWindowControls& c);

}  // namespace varnelo
