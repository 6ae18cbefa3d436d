#pragma once
// HyperLinker: a line of text that opens its address when pressed.

#include "controls/titled_control.h"

namespace varnelo {

class HyperLinker : public TitledControl {
 public:
  using TitledControl::TitledControl;

  bool is_web_link() const { return IntSetting("LinkKind") == 1; }
  // The address to open: LinkAddress for a web link, "mailto:" and MailAddress for an
  // e-mail link; empty when the address is empty.
  Text Target() const;
  // The text shown: Title, or the address when Title is empty.
  Text DisplayText() const;
  // The colour to draw the text in, from the hover and visited states.
  Colour CurrentTextColour() const;

  bool hover() const { return hover_; }
  void SetHover(bool hover);
  bool visited() const { return visited_; }
  void MarkVisited();

 private:
  bool hover_ = false;
  bool visited_ = false;
};

}  // namespace varnelo
