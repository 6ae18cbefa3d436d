#pragma once
// The modal message box of the handlers.

#include <cstdint>
#include <optional>

#include "services/text.h"

namespace varnelo {

// Message-box style bits as the program's callers pass them: the low four bits pick
// the buttons (0 OK, 1 OK/Cancel, 2 Abort/Retry/Ignore, 3 Yes/No/Cancel, 4 Yes/No,
// 5 Retry/Cancel), bits 4 to 7 the icon (0x10 error, 0x20 question, 0x30 warning,
// 0x40 information).
using MessageStyle = std::uint32_t;

// Button codes returned by ShowMessage.
enum MessageButton { kOk = 0, kCancel = 1, kAbort = 2, kRetry = 3, kIgnore = 4, kYes = 5, kNo = 6 };

// Shows `message` in a modal box titled `title` ("信息：" when none is given) and
// returns the code of the button that closed it. Every window of the program refuses
// input while it is shown; timers keep ticking.
int ShowMessage(const Text& message, MessageStyle style, const std::optional<Text>& title = {});

// The toolkit buttons for `style`, and the code each toolkit answer maps to; exposed
// for tests.
struct MessageButtons {
  long toolkit_style;
  int on_ok, on_cancel, on_yes, on_no;
};
MessageButtons ButtonsForStyle(MessageStyle style);

}  // namespace varnelo
