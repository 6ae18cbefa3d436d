#pragma once
// Typed template settings. Each control kind keeps the settings a template may store in
// a struct of its own, with the defaults as member initialisers, and declares them once
// in a table of fields: the name templates use, the member it fills and, for numbers,
// the clamp range. The template parser reads values through the table; code reads the
// struct's members, so a misspelt setting does not compile.

#include <climits>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "controls/value_types.h"
#include "services/text.h"

namespace varnelo {

// The settings of one control, as its kind declares them.
class KindSettings {
 public:
  virtual ~KindSettings() = default;
  virtual std::unique_ptr<KindSettings> Clone() const = 0;
};

// Base of a kind's settings struct `S`.
template <typename S>
struct SettingsOf : KindSettings {
  std::unique_ptr<KindSettings> Clone() const override {
    return std::make_unique<S>(static_cast<const S&>(*this));
  }
};

enum class SettingType { kBool, kInt, kText, kColour, kFont, kImage, kPages };

// A value as a template stores it, before it reaches its struct member.
using SettingValue =
    std::variant<bool, int, Text, Colour, OptionalFont, ByteSet, std::vector<TabPage>>;

// One setting a template may store.
struct SettingField {
  std::string_view name;
  SettingType type;
  int min = INT_MIN;  // clamp range of numbers and named values
  int max = INT_MAX;
  // Stores `value` (of `type`, already clamped) into the member.
  void (*store)(KindSettings& settings, SettingValue&& value);
};

// Every setting of a kind, and how to make its defaults.
struct SettingTable {
  std::unique_ptr<KindSettings> (*make_defaults)();
  std::span<const SettingField> fields;

  // The field called `name`, or null.
  const SettingField* Find(std::string_view name) const {
    for (const SettingField& field : fields)
      if (field.name == name) return &field;
    return nullptr;
  }
};

namespace settings_detail {

template <typename>
struct Member;
template <typename S, typename M>
struct Member<M S::*> {
  using Struct = S;
  using Type = M;
};

template <typename M>
constexpr SettingType TypeOf() {
  if constexpr (std::is_same_v<M, bool>)
    return SettingType::kBool;
  else if constexpr (std::is_same_v<M, int> || std::is_enum_v<M>)
    return SettingType::kInt;
  else if constexpr (std::is_same_v<M, Text>)
    return SettingType::kText;
  else if constexpr (std::is_same_v<M, Colour>)
    return SettingType::kColour;
  else if constexpr (std::is_same_v<M, OptionalFont>)
    return SettingType::kFont;
  else if constexpr (std::is_same_v<M, ByteSet>)
    return SettingType::kImage;
  else {
    static_assert(std::is_same_v<M, std::vector<TabPage>>, "no template type for this member");
    return SettingType::kPages;
  }
}

template <auto member>
void Store(KindSettings& settings, SettingValue&& value) {
  using Info = Member<decltype(member)>;
  auto& target = static_cast<typename Info::Struct&>(settings).*member;
  if constexpr (std::is_enum_v<typename Info::Type>) {
    target = static_cast<typename Info::Type>(std::get<int>(value));
  } else {
    target = std::get<typename Info::Type>(std::move(value));
  }
}

}  // namespace settings_detail

// The field for `member` of a settings struct, named `name` in templates. Numbers and
// named values are clamped into [min, max] when read.
template <auto member>
constexpr SettingField Field(std::string_view name, int min = INT_MIN, int max = INT_MAX) {
  using Info = settings_detail::Member<decltype(member)>;
  return {name, settings_detail::TypeOf<typename Info::Type>(), min, max,
          &settings_detail::Store<member>};
}

// `make_defaults` of a settings struct `S`.
template <typename S>
std::unique_ptr<KindSettings> MakeDefaults() {
  return std::make_unique<S>();
}

}  // namespace varnelo
