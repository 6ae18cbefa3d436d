#include "services/show_message.h"

#include <wx/msgdlg.h>

#include <iterator>
#include <limits>

#include "services/gbk.h"

namespace varnelo {
namespace {

// One answer of the toolkit's box: the label of its button and the code it returns.
struct Answer {
  const char* label;  // UTF-8; "&" marks the mnemonic
  int code;
};

// Toolkit style bits, held unsigned: wxCANCEL_DEFAULT is 0x80000000, which does not fit
// a signed 32-bit long (Windows). They become the toolkit's long only where passed.
using ToolkitStyle = unsigned long;
static_assert(wxCANCEL_DEFAULT <= std::numeric_limits<ToolkitStyle>::max());

// A Win32 button set laid onto the toolkit's four answers. The toolkit has no
// Abort/Retry/Ignore or Retry/Cancel boxes, so those borrow its buttons with new labels.
struct ButtonSet {
  ToolkitStyle toolkit_style;
  Answer ok, cancel, yes, no;     // cancel also answers a box closed without a button
  ToolkitStyle default_flags[3];  // flag that makes the 1st, 2nd, 3rd Win32 button default
};

const ButtonSet& ButtonSetFor(MessageStyle style) {
  // clang-format off
  static const ButtonSet kSets[] = {
      // 0 OK
      {wxOK, {"确定", kOk}, {"取消", kOk}, {"是(&Y)", kOk}, {"否(&N)", kOk}, {0, 0, 0}},
      // 1 OK, Cancel
      {wxOK | wxCANCEL, {"确定", kOk}, {"取消", kCancel}, {"是(&Y)", kOk}, {"否(&N)", kOk},
       {0, wxCANCEL_DEFAULT, 0}},
      // 2 Abort, Retry, Ignore
      {wxYES_NO | wxCANCEL, {"确定", kOk}, {"忽略(&I)", kIgnore}, {"中止(&A)", kAbort},
       {"重试(&R)", kRetry}, {0, wxNO_DEFAULT, wxCANCEL_DEFAULT}},
      // 3 Yes, No, Cancel
      {wxYES_NO | wxCANCEL, {"确定", kOk}, {"取消", kCancel}, {"是(&Y)", kYes}, {"否(&N)", kNo},
       {0, wxNO_DEFAULT, wxCANCEL_DEFAULT}},
      // 4 Yes, No
      {wxYES_NO, {"确定", kOk}, {"取消", kOk}, {"是(&Y)", kYes}, {"否(&N)", kNo},
       {0, wxNO_DEFAULT, 0}},
      // 5 Retry, Cancel
      {wxOK | wxCANCEL, {"重试(&R)", kRetry}, {"取消", kCancel}, {"是(&Y)", kOk}, {"否(&N)", kOk},
       {0, wxCANCEL_DEFAULT, 0}},
      // 6 Cancel, Try again, Continue: the last two have no code of their own
      {wxYES_NO | wxCANCEL, {"确定", kOk}, {"取消", kCancel}, {"继续(&C)", kOk},
       {"重试(&T)", kOk}, {wxCANCEL_DEFAULT, wxNO_DEFAULT, 0}},
  };
  // clang-format on
  const MessageStyle buttons = style & 0x0F;
  return kSets[buttons < std::size(kSets) ? buttons : 0];
}

ToolkitStyle IconFor(MessageStyle style) {
  switch (style & 0xF0) {
    case 0x10: return wxICON_ERROR;
    case 0x20: return wxICON_QUESTION;
    case 0x30: return wxICON_WARNING;
    case 0x40: return wxICON_INFORMATION;
    default: return wxICON_NONE;
  }
}

// A default button beyond the set falls back to the first, as on Win32.
ToolkitStyle DefaultFlagFor(const ButtonSet& set, MessageStyle style) {
  const MessageStyle index = (style >> 8) & 0x0F;
  return set.default_flags[index < 3 ? index : 0];
}

wxString FromGbk(const Text& text) { return wxString::FromUTF8(GbkToUtf8(text)); }

}  // namespace

int ShowMessage(const Text& message, MessageStyle style, const std::optional<Text>& title) {
  const ButtonSet& set = ButtonSetFor(style);
  // No parent of ours: the toolkit makes the box transient for the active window, and
  // its modal loop keeps input from every window of the program while timers go on.
  const ToolkitStyle toolkit_style =
      set.toolkit_style | IconFor(style) | DefaultFlagFor(set, style) | wxCENTRE;
  // The same bits in the toolkit's signed long (negative where long has 32 bits).
  wxMessageDialog box(nullptr, FromGbk(message), FromGbk(title ? *title : Gbk("信息：")),
                      static_cast<long>(toolkit_style));
  // The program speaks Chinese whatever the locale, so the buttons do as well.
  if (set.toolkit_style & wxYES_NO) {
    box.SetYesNoCancelLabels(wxString::FromUTF8(set.yes.label), wxString::FromUTF8(set.no.label),
                             wxString::FromUTF8(set.cancel.label));
  } else {
    box.SetOKCancelLabels(wxString::FromUTF8(set.ok.label), wxString::FromUTF8(set.cancel.label));
  }
  switch (box.ShowModal()) {
    case wxID_OK: return set.ok.code;
    case wxID_YES: return set.yes.code;
    case wxID_NO: return set.no.code;
    default: return set.cancel.code;
  }
}

}  // namespace varnelo
