#include "controls/setting_schema.h"

#include <algorithm>
#include <map>

#include "services/gbk.h"

namespace varnelo {
namespace {

using T = SettingType;

constexpr Colour kBlack = Colour::Rgb(0, 0, 0);
constexpr Colour kWhite = Colour::Rgb(255, 255, 255);
constexpr int kMaxInt = 32767;

std::vector<SettingSpec> WindowSettings() {
  return {
      {"Title", T::kText, Text()},
      {"BorderStyle", T::kInt, 1, 0, 6},
      {"MaxButton", T::kBool, true},
      {"MinButton", T::kBool, true},
      {"ControlBox", T::kBool, true},
      {"StartPosition", T::kInt, 0, 0, 3},
      {"Movable", T::kBool, true},
      {"EscCloses", T::kBool, false},
      {"ShowInTaskbar", T::kBool, true},
      {"TopMost", T::kBool, false},
      {"Icon", T::kImage, ByteSet()},
      {"BackColor", T::kColour, Colour::Default()},
  };
}

std::vector<SettingSpec> EditBoxSettings() {
  return {
      {"Content", T::kText, Text()},
      {"Border", T::kInt, 1, 0, 5},
      {"TextColor", T::kColour, kBlack},
      {"BackColor", T::kColour, kWhite},
      {"Font", T::kFont, OptionalFont()},
      {"HideSelection", T::kBool, true},
      {"MaxLength", T::kInt, 0, 0, INT_MAX},
      {"Multiline", T::kBool, false},
      {"ScrollBars", T::kInt, 0, 0, 3},
      {"Alignment", T::kInt, 0, 0, 2},
      {"InputMode", T::kInt, 0, 0, 11},
      {"PasswordChar", T::kText, Text("*")},
      {"CaseConversion", T::kInt, 0, 0, 2},
  };
}

std::vector<SettingSpec> PicBoxSettings() {
  return {
      {"Border", T::kInt, 0, 0, 5},
      {"BackColor", T::kColour, Colour::Default()},
      {"Image", T::kImage, ByteSet()},
      {"DisplayMode", T::kInt, 0, 0, 2},
      {"PlayAnimation", T::kBool, true},
  };
}

std::vector<SettingSpec> ShapeBoxSettings() {
  return {
      {"BackColor", T::kColour, Colour::Default()},
      {"Shape", T::kInt, 0, 0, 7},
      {"Relief", T::kInt, 0, 0, 2},
      {"LineStyle", T::kInt, 1, 0, 5},
      {"LineWidth", T::kInt, 1, 1, kMaxInt},
      {"LineColor", T::kColour, kBlack},
      {"FillColor", T::kColour, Colour::Default()},
  };
}

std::vector<SettingSpec> GroupBoxSettings() {
  return {
      {"Title", T::kText, Text()},
      {"Alignment", T::kInt, 0, 0, 2},
      {"TextColor", T::kColour, kBlack},
      {"BackColor", T::kColour, Colour::Default()},
      {"Font", T::kFont, OptionalFont()},
  };
}

std::vector<SettingSpec> LabelSettings() {
  return {
      {"Title", T::kText, Text()},
      {"Effect", T::kInt, 0, 0, 0},
      {"Border", T::kInt, 0, 0, 6},
      {"TextColor", T::kColour, kBlack},
      {"BackColor", T::kColour, Colour::Default()},
      {"Font", T::kFont, OptionalFont()},
      {"Alignment", T::kInt, 0, 0, 2},
      {"WordWrap", T::kBool, false},
      {"VerticalAlignment", T::kInt, 1, 0, 2},
  };
}

std::vector<SettingSpec> ButtonSettings() {
  return {
      {"Title", T::kText, Text()},
      {"ButtonType", T::kInt, 0, 0, 1},
      {"Alignment", T::kInt, 1, 0, 2},
      {"VerticalAlignment", T::kInt, 1, 0, 2},
      {"Font", T::kFont, OptionalFont()},
  };
}

std::vector<SettingSpec> RadioBoxSettings() {
  return {
      {"Title", T::kText, Gbk("单选框")},
      {"Checked", T::kBool, false},
      {"TextColor", T::kColour, kBlack},
      {"BackColor", T::kColour, Colour::Default()},
      {"Alignment", T::kInt, 0, 0, 2},
      {"VerticalAlignment", T::kInt, 1, 0, 2},
  };
}

std::vector<SettingSpec> VScrollBarSettings() {
  return {
      {"Minimum", T::kInt, 1, 0, kMaxInt},
      {"Maximum", T::kInt, 100, 0, kMaxInt},
      {"PageStep", T::kInt, 10, 1, kMaxInt},
      {"LineStep", T::kInt, 1, 1, kMaxInt},
      {"ScrollPos", T::kInt, 1, 0, kMaxInt},
      {"DragTracking", T::kBool, true},
  };
}

std::vector<SettingSpec> HyperLinkerSettings() {
  return {
      {"Title", T::kText, Text()},
      {"LinkKind", T::kInt, 1, 0, 1},
      {"MailAddress", T::kText, Text()},
      {"LinkAddress", T::kText, Text()},
      {"TextColor", T::kColour, Colour::Rgb(0, 0, 255)},
      {"VisitedColor", T::kColour, Colour::Rgb(128, 0, 0)},
      {"HoverColor", T::kColour, Colour::Rgb(51, 153, 255)},
      {"BackColor", T::kColour, Colour::Default()},
      {"Border", T::kInt, 0, 0, 5},
      {"Font", T::kFont, OptionalFont()},
  };
}

std::vector<SettingSpec> TimerSettings() { return {{"Interval", T::kInt, 0, 0, INT_MAX}}; }

std::vector<SettingSpec> HtmlViewerSettings() {
  return {
      {"ZoomLevel", T::kInt, 2, 0, 4},
      {"Offline", T::kBool, false},
      {"Silent", T::kBool, false},
      {"PageAddress", T::kText, Text()},
  };
}

std::vector<SettingSpec> TabSettings() {
  return {
      {"HeaderPosition", T::kInt, 0, 0, 3},
      {"MultiLineHeaders", T::kBool, false},
      {"Font", T::kFont, OptionalFont()},
      {"Pages", T::kPages, std::vector<TabPage>()},
      {"CurrentPage", T::kInt, 0, 0, INT_MAX},
      {"BackColor", T::kColour, Colour::Default()},
  };
}

const std::map<ControlKind, std::vector<SettingSpec>>& Schema() {
  static const std::map<ControlKind, std::vector<SettingSpec>> schema{
      {ControlKind::kWindow, WindowSettings()},
      {ControlKind::kEditBox, EditBoxSettings()},
      {ControlKind::kPicBox, PicBoxSettings()},
      {ControlKind::kShapeBox, ShapeBoxSettings()},
      {ControlKind::kGroupBox, GroupBoxSettings()},
      {ControlKind::kLabel, LabelSettings()},
      {ControlKind::kButton, ButtonSettings()},
      {ControlKind::kRadioBox, RadioBoxSettings()},
      {ControlKind::kVScrollBar, VScrollBarSettings()},
      {ControlKind::kHyperLinker, HyperLinkerSettings()},
      {ControlKind::kTimer, TimerSettings()},
      {ControlKind::kHtmlViewer, HtmlViewerSettings()},
      {ControlKind::kTab, TabSettings()},
  };
  return schema;
}

}  // namespace

std::span<const SettingSpec> SettingsOf(ControlKind kind) { return Schema().at(kind); }

const SettingSpec* FindSetting(ControlKind kind, std::string_view name) {
  for (const SettingSpec& spec : SettingsOf(kind))
    if (spec.name == name) return &spec;
  return nullptr;
}

int ClampSetting(const SettingSpec& spec, long long value) {
  return static_cast<int>(std::clamp<long long>(value, spec.min, spec.max));
}

}  // namespace varnelo
