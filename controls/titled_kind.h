#pragma once
// Kinds that show a Title text: the window, labels, buttons, group boxes, radio boxes
// and hyperlink labels. Their settings struct has a `title` member.

#include "controls/control.h"

namespace varnelo {

template <typename Settings>
class TitledKind : public KindControl<Settings> {
 public:
  using KindControl<Settings>::KindControl;

  // The text last assigned, or the stored one.
  const Text& title() const { return this->settings_.title; }
  // Replaces the text and repaints.
  void SetTitle(Text title) {
    this->settings_.title = std::move(title);
    this->NotifyView(ViewChange::kState);
  }
};

}  // namespace varnelo
