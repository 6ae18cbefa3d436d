#include "controls/control_kind.h"

#include <array>
#include <utility>

namespace varnelo {
namespace {

constexpr std::array<std::pair<ControlKind, std::string_view>, 13> kKindNames{{
    {ControlKind::kWindow, "window"},
    {ControlKind::kEditBox, "EditBox"},
    {ControlKind::kPicBox, "PicBox"},
    {ControlKind::kShapeBox, "ShapeBox"},
    {ControlKind::kGroupBox, "GroupBox"},
    {ControlKind::kLabel, "Label"},
    {ControlKind::kButton, "Button"},
    {ControlKind::kRadioBox, "RadioBox"},
    {ControlKind::kVScrollBar, "VScrollBar"},
    {ControlKind::kHyperLinker, "HyperLinker"},
    {ControlKind::kTimer, "Timer"},
    {ControlKind::kHtmlViewer, "HtmlViewer"},
    {ControlKind::kTab, "Tab"},
}};

struct EventName {
  std::optional<ControlKind> kind;  // nothing: common to every kind on screen
  std::string_view name;
  int number;
};

constexpr auto kEventNames = std::to_array<EventName>({
    {std::nullopt, "LeftButtonDown", event::kLeftButtonDown},
    {std::nullopt, "LeftButtonUp", event::kLeftButtonUp},
    {std::nullopt, "LeftDoubleClick", event::kLeftDoubleClick},
    {std::nullopt, "RightButtonDown", event::kRightButtonDown},
    {std::nullopt, "RightButtonUp", event::kRightButtonUp},
    {std::nullopt, "MouseMove", event::kMouseMove},
    {std::nullopt, "GotFocus", event::kGotFocus},
    {std::nullopt, "LostFocus", event::kLostFocus},
    {std::nullopt, "KeyDown", event::kKeyDown},
    {std::nullopt, "KeyUp", event::kKeyUp},
    {std::nullopt, "Char", event::kChar},
    {std::nullopt, "Wheel", event::kWheel},
    {ControlKind::kButton, "Click", event::kClick},
    {ControlKind::kEditBox, "ContentChanged", event::kContentChanged},
    {ControlKind::kVScrollBar, "ScrollChanged", event::kScrollChanged},
    {ControlKind::kTimer, "Tick", event::kTick},
    {ControlKind::kTab, "HeaderClick", event::kTabHeaderClick},
    {ControlKind::kTab, "PageChanging", event::kTabPageChanging},
    {ControlKind::kTab, "PageChanged", event::kTabPageChanged},
    {ControlKind::kHtmlViewer, "BeforeNavigate", event::kBeforeNavigate},
    {ControlKind::kHtmlViewer, "NavigateComplete", event::kNavigateComplete},
    {ControlKind::kHtmlViewer, "DownloadBegin", event::kDownloadBegin},
    {ControlKind::kHtmlViewer, "ProgressChange", event::kProgressChange},
    {ControlKind::kHtmlViewer, "DownloadComplete", event::kDownloadComplete},
    {ControlKind::kHtmlViewer, "DocumentComplete", event::kDocumentComplete},
    {ControlKind::kHtmlViewer, "StatusTextChange", event::kStatusTextChange},
    {ControlKind::kHtmlViewer, "TitleChange", event::kTitleChange},
    {ControlKind::kHtmlViewer, "CommandStateChange", event::kCommandStateChange},
    {ControlKind::kHtmlViewer, "NewWindow", event::kNewWindow},
});

}  // namespace

std::string_view KindName(ControlKind kind) {
  for (const auto& [k, name] : kKindNames)
    if (k == kind) return name;
  return {};
}

std::optional<ControlKind> KindFromName(std::string_view name) {
  for (const auto& [kind, n] : kKindNames)
    if (n == name) return kind;
  return std::nullopt;
}

bool IsContainer(ControlKind kind) {
  switch (kind) {
    case ControlKind::kWindow:
    case ControlKind::kPicBox:
    case ControlKind::kShapeBox:
    case ControlKind::kGroupBox:
    case ControlKind::kTab:
      return true;
    default:
      return false;
  }
}

bool TakesFocus(ControlKind kind) {
  switch (kind) {
    case ControlKind::kEditBox:
    case ControlKind::kButton:
    case ControlKind::kRadioBox:
    case ControlKind::kVScrollBar:
    case ControlKind::kHtmlViewer:
      return true;
    default:
      return false;
  }
}

std::optional<int> EventNumber(ControlKind kind, std::string_view name) {
  const bool on_screen = kind != ControlKind::kTimer;
  for (const EventName& entry : kEventNames) {
    if (entry.name != name) continue;
    if (entry.kind ? *entry.kind == kind : on_screen) return entry.number;
  }
  return std::nullopt;
}

}  // namespace varnelo
