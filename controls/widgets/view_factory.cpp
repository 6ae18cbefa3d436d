#include "controls/widgets/view_factory.h"

#include <array>

#include "controls/kind_list.h"

namespace varnelo {

#define VARNELO_DECLARE_VIEW(Name)           \
  extern const KindDescriptor k##Name##Kind; \
  ControlView* Create##Name##View(Control& control, const ViewHost& host);
VARNELO_CONTROL_KINDS(VARNELO_DECLARE_VIEW)
#undef VARNELO_DECLARE_VIEW

namespace {

struct ViewEntry {
  const KindDescriptor* kind;
  ControlView* (*create)(Control& control, const ViewHost& host);
};

#define VARNELO_VIEW_ENTRY(Name) ViewEntry{&k##Name##Kind, &Create##Name##View},
const auto kViews = std::to_array<ViewEntry>({VARNELO_CONTROL_KINDS(VARNELO_VIEW_ENTRY)});
#undef VARNELO_VIEW_ENTRY

}  // namespace

ControlView* ViewHost::Adopt(std::unique_ptr<ControlView> view) const {
  owned_.push_back(std::move(view));
  return owned_.back().get();
}

ControlView* CreateView(Control& control, const ViewHost& host) {
  for (const ViewEntry& entry : kViews)
    if (entry.kind == &control.kind()) return entry.create(control, host);
  return nullptr;
}

}  // namespace varnelo
