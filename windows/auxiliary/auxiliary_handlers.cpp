#include "windows/auxiliary/auxiliary_handlers.h"

#include "app/shell.h"
#include "resources/endpoint_settings.h"
#include "services/gbk.h"
#include "services/show_message.h"

namespace varnelo {

void QueryBareShow(Shell& shell) {
  const Text number = shell.ReadText(WindowId::kBareShow, "编辑框1", Property::kContent);
  shell.Write(WindowId::kBareShow, "无背景QQ秀网页", Property::kPageAddress,
              ConcatTexts({"http://", kEndpoints.bare_show_host, "/", number}));
}

void CongratulateDiamond(Shell& shell) {
  const Text number = shell.ReadText(WindowId::kDiamond, "编辑框1", Property::kContent);
  ShowMessage(ConcatTexts({Gbk("恭喜用户"), number, Gbk("刷钻成功")}), 0);
}

}  // namespace varnelo
