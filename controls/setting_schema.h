#pragma once
// The stored settings of each control kind: name, type, default and clamp range.

#include <climits>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "controls/control_kind.h"
#include "controls/value_types.h"
#include "services/text.h"

namespace varnelo {

enum class SettingType { kBool, kInt, kText, kColour, kFont, kImage, kPages };

using OptionalFont = std::optional<LogFont>;
using SettingValue =
    std::variant<bool, int, Text, Colour, OptionalFont, ByteSet, std::vector<TabPage>>;

struct SettingSpec {
  std::string_view name;
  SettingType type;
  SettingValue default_value;
  int min = INT_MIN;  // clamp range of int settings
  int max = INT_MAX;
};

// Every setting a template may store for `kind`, in a fixed order.
std::span<const SettingSpec> SettingsOf(ControlKind kind);

// The setting `name` of `kind`, or null when the kind has no such setting.
const SettingSpec* FindSetting(ControlKind kind, std::string_view name);

// `value` clamped into the setting's range.
int ClampSetting(const SettingSpec& spec, long long value);

}  // namespace varnelo
