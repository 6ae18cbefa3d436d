#include "services/show_message.h"

#include <wx/msgdlg.h>

#include "services/gbk.h"

namespace varnelo {

MessageButtons ButtonsForStyle(MessageStyle style) {
  long icon = wxICON_NONE;
  switch (style & 0xF0) {
    case 0x10: icon = wxICON_ERROR; break;
    case 0x20: icon = wxICON_QUESTION; break;
    case 0x30: icon = wxICON_WARNING; break;
    case 0x40: icon = wxICON_INFORMATION; break;
    default: break;
  }
  switch (style & 0x0F) {
    case 1: return {wxOK | wxCANCEL | icon, kOk, kCancel, kOk, kOk};
    // Abort/Retry/Ignore and Retry/Cancel reuse the toolkit's buttons with new labels.
    case 2: return {wxYES_NO | wxCANCEL | icon, kOk, kIgnore, kAbort, kRetry};
    case 3: return {wxYES_NO | wxCANCEL | icon, kOk, kCancel, kYes, kNo};
    case 4: return {wxYES_NO | icon, kOk, kOk, kYes, kNo};
    case 5: return {wxOK | wxCANCEL | icon, kRetry, kCancel, kOk, kOk};
    default: return {wxOK | icon, kOk, kOk, kOk, kOk};
  }
}

int ShowMessage(const Text& message, MessageStyle style, const std::optional<Text>& title) {
  const MessageButtons buttons = ButtonsForStyle(style);
  const Text caption = title ? *title : Gbk("信息：");
  wxMessageDialog box(nullptr, wxString::FromUTF8(GbkToUtf8(message)),
                      wxString::FromUTF8(GbkToUtf8(caption)), buttons.toolkit_style | wxCENTRE);
  switch (style & 0x0F) {
    case 2: box.SetYesNoCancelLabels("Abort", "Retry", "Ignore"); break;
    case 5: box.SetOKCancelLabels("Retry", wxID_CANCEL); break;
    default: break;
  }
  // With no parent the dialog disables every other window of the program while it
  // runs its own loop, which still delivers timer events.
  switch (box.ShowModal()) {
    case wxID_OK: return buttons.on_ok;
    case wxID_CANCEL: return buttons.on_cancel;
    case wxID_YES: return buttons.on_yes;
    case wxID_NO: return buttons.on_no;
    default: return kOk;
  }
}

}  // namespace varnelo
