#pragma once
// EditBox: a one-line or multi-line text field.

#include "controls/control.h"

namespace varnelo {

// What the box lets the user type. From kByte on, the box also rewrites its text into a
// number or date when it loses the focus; no window of the program uses those.
enum class InputMode {
  kAny = 0,
  kReadOnly = 1,
  kPassword = 2,
  kIntegerText = 3,  // digits and "-"
  kDecimalText = 4,  // digits, "-" and "."
  kByte = 5,
  kShort = 6,
  kInteger = 7,
  kLong = 8,
  kFloat = 9,
  kDouble = 10,
  kDateTime = 11,
};

enum class CaseConversion { kNone = 0, kToLower = 1, kToUpper = 2 };

// Scroll bars of a multi-line box: bit 0 horizontal, bit 1 vertical.
enum class EditScrollBars { kNone = 0, kHorizontal = 1, kVertical = 2, kBoth = 3 };

enum class EditBoxEvent { kContentChanged = 0 };

struct EditBoxSettings : SettingsOf<EditBoxSettings> {
  Text content;
  BorderStyle border = BorderStyle::kSunken;
  Colour text_color = Colour::Rgb(0, 0, 0);
  Colour back_color = Colour::Rgb(255, 255, 255);
  OptionalFont font;
  bool hide_selection = true;
  int max_length = 0;  // 0: no limit
  bool multiline = false;
  EditScrollBars scroll_bars = EditScrollBars::kNone;
  HorizontalAlign alignment = HorizontalAlign::kLeft;
  InputMode input_mode = InputMode::kAny;
  Text password_char = "*";
  CaseConversion case_conversion = CaseConversion::kNone;
};

extern const KindDescriptor kEditBoxKind;

class EditBox : public KindControl<EditBoxSettings> {
 public:
  using KindControl::KindControl;
  static const KindDescriptor& Descriptor() { return kEditBoxKind; }

  // The whole current text as the box shows it.
  const Text& content() const { return settings_.content; }
  // Replaces the text, then raises ContentChanged once.
  void SetContent(Text content);
  // The user changed the text (typing, deleting, cutting, pasting).
  void OnUserEdited(Text content);

  // Whether a typed character passes the input filter of `mode`. Control characters
  // always pass; pasted text is never filtered.
  static bool AcceptsTypedCharacter(InputMode mode, char32_t character);
  bool AcceptsTypedCharacter(char32_t character) const {
    return AcceptsTypedCharacter(settings_.input_mode, character);
  }
  // Multi-line and editable: Enter goes into the text.
  bool TakesEnter() const {
    return settings_.multiline && settings_.input_mode != InputMode::kReadOnly;
  }
};

}  // namespace varnelo
