#pragma once
// The words of a message box: the style bits callers pass and the codes it returns.

#include <cstdint>

namespace varnelo {

// Message-box style bits as the program's callers pass them (the Win32 values):
// bits 0-3 pick the buttons (0 OK, 1 OK/Cancel, 2 Abort/Retry/Ignore, 3 Yes/No/Cancel,
// 4 Yes/No, 5 Retry/Cancel, 6 Cancel/Try again/Continue; anything else OK), bits 4-7
// the icon (0x10 error, 0x20 question, 0x30 warning, 0x40 information, otherwise none),
// bits 8-11 the default button (0x000 first, 0x100 second, 0x200 third). The modality
// bits change nothing: the box always blocks every window of the program.
using MessageStyle = std::uint32_t;

// Button codes returned by ShowMessage.
enum MessageButton { kOk = 0, kCancel = 1, kAbort = 2, kRetry = 3, kIgnore = 4, kYes = 5, kNo = 6 };

}  // namespace varnelo
