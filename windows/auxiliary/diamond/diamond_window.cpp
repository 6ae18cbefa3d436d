#include "windows/auxiliary/diamond/diamond_window.h"

#include "handlers/window_of.h"
#include "services/gbk.h"

namespace varnelo {

void CongratulateDiamond(const DiamondWindowControls& c, HandlerServices& services) {
  services.ShowMessage(ConcatTexts({Gbk("恭喜用户"), c.number_box->content(), Gbk("刷钻成功")}), 0);
}

namespace {
constexpr std::array kHandlers{On<&CongratulateDiamond>("CongratulateDiamond")};
}  // namespace

const WindowDescriptor& DescribeDiamondWindow() {
  static const WindowOf<DiamondWindowControls> window(
      WindowId::kDiamond, "templates/diamond_window.json", kDiamondWindowSlots, kHandlers,
      {.notice = "标签5"});
  return window;
}

}  // namespace varnelo
