#pragma once
// PicBox: shows one picture given as image-file bytes.

#include "controls/control.h"

namespace varnelo {

class PicBox : public Control {
 public:
  using Control::Control;

  // The bytes last assigned, decodable or not.
  const ByteSet& image() const { return std::get<ByteSet>(setting("Image")); }
  // Stores a copy of the bytes; the view decodes and shows them before this returns.
  void SetImage(ByteSet bytes);

  std::optional<PropertyValue> Get(Property property) const override;
  bool Set(Property property, const PropertyValue& value) override;
};

}  // namespace varnelo
