#pragma once
// DiamondWindow: a joke that pretends to grant membership badges and only congratulates.

#include <array>

#include "controls/control_binding.h"
#include "controls/edit_box/edit_box.h"
#include "handlers/handler_services.h"

namespace varnelo {

struct DiamondWindowControls {
  EditBox* number_box;
};

inline constexpr std::array kDiamondWindowSlots{
    Slot<&DiamondWindowControls::number_box>("编辑框1"),
};

// 按钮1: congratulates the user, whichever badge is chosen.
void CongratulateDiamond(const DiamondWindowControls& c, HandlerServices& services);

}  // namespace varnelo
