#include "controls/hyper_linker.h"

namespace varnelo {

Text HyperLinker::Target() const {
  if (is_web_link()) return TextSetting("LinkAddress");
  const Text& mail = TextSetting("MailAddress");
  return mail.empty() ? Text() : "mailto:" + mail;
}

Text HyperLinker::DisplayText() const {
  if (!title().empty()) return title();
  return TextSetting(is_web_link() ? "LinkAddress" : "MailAddress");
}

Colour HyperLinker::CurrentTextColour() const {
  if (hover_) return ColourSetting("HoverColor");
  if (visited_) return ColourSetting("VisitedColor");
  return ColourSetting("TextColor");
}

void HyperLinker::SetHover(bool hover) {
  if (hover_ == hover) return;
  hover_ = hover;
  NotifyView(ViewChange::kState);
}

void HyperLinker::MarkVisited() {
  visited_ = true;
  NotifyView(ViewChange::kState);
}

}  // namespace varnelo
