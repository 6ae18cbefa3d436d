#include "controls/hyper_linker/hyper_linker.h"

#include <array>

namespace varnelo {
namespace {

using S = HyperLinkerSettings;

constexpr auto kFields = std::to_array<SettingField>({
    Field<&S::title>("Title"),
    Field<&S::link_kind>("LinkKind", 0, 1),
    Field<&S::mail_address>("MailAddress"),
    Field<&S::link_address>("LinkAddress"),
    Field<&S::text_color>("TextColor"),
    Field<&S::visited_color>("VisitedColor"),
    Field<&S::hover_color>("HoverColor"),
    Field<&S::back_color>("BackColor"),
    Field<&S::border>("Border", 0, 5),
    Field<&S::font>("Font"),
});

constexpr SettingTable kSettings{&MakeDefaults<S>, kFields};

}  // namespace

const KindDescriptor kHyperLinkerKind{
    .name = "HyperLinker",
    .stored_name = "超级链接框",
    .container = false,
    .takes_focus = false,
    .on_screen = true,
    .events = {},
    .settings = kSettings,
    .make = &MakeModel<HyperLinker>,
};

Text HyperLinker::Target() const {
  if (is_web_link()) return settings_.link_address;
  return settings_.mail_address.empty() ? Text() : "mailto:" + settings_.mail_address;
}

Text HyperLinker::DisplayText() const {
  if (!title().empty()) return title();
  return is_web_link() ? settings_.link_address : settings_.mail_address;
}

Colour HyperLinker::CurrentTextColour() const {
  if (hover_) return settings_.hover_color;
  if (visited_) return settings_.visited_color;
  return settings_.text_color;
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
