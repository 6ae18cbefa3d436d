#include "windows/auxiliary/auxiliary_windows.h"

#include "services/gbk.h"
#include "services/show_message.h"
#include "windows/lookup/lookup_addresses.h"

namespace varnelo {

void QueryBareShow(const BareShowWindowControls& c) {
  c.show_page->SetPageAddress(BareShowAddress(c.number_box->content()));
}

void CongratulateDiamond(const DiamondWindowControls& c) {
  ShowMessage(ConcatTexts({Gbk("恭喜用户"), c.number_box->content(), Gbk("刷钻成功")}), 0);
}

}  // namespace varnelo
