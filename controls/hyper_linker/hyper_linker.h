#pragma once
// HyperLinker: a line of text that opens its address when pressed.

#include "controls/titled_kind.h"

namespace varnelo {

enum class LinkKind { kMail = 0, kWeb = 1 };

struct HyperLinkerSettings : SettingsOf<HyperLinkerSettings> {
  Text title;
  LinkKind link_kind = LinkKind::kWeb;
  Text mail_address;
  Text link_address;
  Colour text_color = Colour::Rgb(0, 0, 255);
  Colour visited_color = Colour::Rgb(128, 0, 0);
  Colour hover_color = Colour::Rgb(51, 153, 255);
  Colour back_color = Colour::Default();
  BorderStyle border = BorderStyle::kNone;
  OptionalFont font;
};

extern const KindDescriptor kHyperLinkerKind;

class HyperLinker : public TitledKind<HyperLinkerSettings> {
 public:
  using TitledKind::TitledKind;
  static const KindDescriptor& Descriptor() { return kHyperLinkerKind; }

  bool is_web_link() const { return settings_.link_kind == LinkKind::kWeb; }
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
