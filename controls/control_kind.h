#pragma once
// The thirteen control kinds, their stored names and their events.

#include <optional>
#include <string_view>

namespace varnelo {

enum class ControlKind {
  kWindow,
  kEditBox,
  kPicBox,
  kShapeBox,
  kGroupBox,
  kLabel,
  kButton,
  kRadioBox,
  kVScrollBar,
  kHyperLinker,
  kTimer,
  kHtmlViewer,
  kTab,
};

// The kind's name as templates store it ("window", "EditBox", ...).
std::string_view KindName(ControlKind kind);
std::optional<ControlKind> KindFromName(std::string_view name);

// Containers hold child controls: the window, picture box, shape box, group box, tab.
bool IsContainer(ControlKind kind);

// Kinds that can hold the keyboard focus.
bool TakesFocus(ControlKind kind);

// Event numbers: kind events count from 0, the common input events are negative.
namespace event {
inline constexpr int kClick = 0;
inline constexpr int kContentChanged = 0;
inline constexpr int kScrollChanged = 0;
inline constexpr int kTick = 0;
inline constexpr int kTabHeaderClick = 0;
inline constexpr int kTabPageChanging = 1;
inline constexpr int kTabPageChanged = 2;
inline constexpr int kBeforeNavigate = 0;
inline constexpr int kNavigateComplete = 1;
inline constexpr int kDownloadBegin = 2;
inline constexpr int kProgressChange = 3;
inline constexpr int kDownloadComplete = 4;
inline constexpr int kDocumentComplete = 5;
inline constexpr int kStatusTextChange = 6;
inline constexpr int kTitleChange = 7;
inline constexpr int kCommandStateChange = 8;
inline constexpr int kNewWindow = 9;
inline constexpr int kLeftButtonDown = -1;
inline constexpr int kLeftButtonUp = -2;
inline constexpr int kLeftDoubleClick = -3;
inline constexpr int kRightButtonDown = -4;
inline constexpr int kRightButtonUp = -5;
inline constexpr int kMouseMove = -6;
inline constexpr int kGotFocus = -7;
inline constexpr int kLostFocus = -8;
inline constexpr int kKeyDown = -9;
inline constexpr int kKeyUp = -10;
inline constexpr int kChar = -11;
inline constexpr int kWheel = -12;
}  // namespace event

// The number of the event called `name` for `kind`, or nothing if it has none.
std::optional<int> EventNumber(ControlKind kind, std::string_view name);

}  // namespace varnelo
