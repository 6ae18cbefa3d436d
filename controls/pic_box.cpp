#include "controls/pic_box.h"

namespace varnelo {

void PicBox::SetImage(ByteSet bytes) {
  StoreSetting("Image", std::move(bytes));
  NotifyView(ViewChange::kState);
}

std::optional<PropertyValue> PicBox::Get(Property property) const {
  if (property == Property::kImage) return image();
  return Control::Get(property);
}

bool PicBox::Set(Property property, const PropertyValue& value) {
  if (property != Property::kImage) return Control::Set(property, value);
  const ByteSet* bytes = std::get_if<ByteSet>(&value);
  if (!bytes) return false;
  SetImage(*bytes);
  return true;
}

}  // namespace varnelo
