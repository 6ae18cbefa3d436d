#pragma once
// The modal message box of the handlers.

#include <optional>

#include "services/show_message_style.h"
#include "services/text.h"

namespace varnelo {

// Shows `message` in a modal box titled `title` ("信息：" when none is given), with
// Chinese button labels whatever the locale, and returns the code of the button that
// closed it; closing the box another way gives the code of its Cancel button, or kOk
// when it has none. Every window of the program refuses input while the box is shown;
// timers keep ticking. Texts are GBK.
int ShowMessage(const Text& message, MessageStyle style, const std::optional<Text>& title = {});

}  // namespace varnelo
