#pragma once
// Waiting inside a handler without freezing the program: the handler's next step runs
// only once the work is done, but meanwhile every window keeps repainting, timers keep
// ticking and web pages keep loading. Input that could start another handler is held
// off, as a modal wait would; closing a window is not, and a close ends the wait.

#include <optional>
#include <string_view>

#include "controls/window_identity.h"
#include "services/byte_set.h"

namespace varnelo {

class Shell;

// Fetches `address` (see FetchUrl) on a worker thread while the user-interface thread
// waits as described above, with a busy pointer over the program's windows. Nothing
// when the window `id` was closed before the fetch ended: the fetch is abandoned and the
// caller must not touch the window's controls again.
std::optional<ByteSet> FetchForWindow(Shell& shell, WindowId id, std::string_view address);

// Ends every wait's current round so that it checks again whether it is over; a wait
// whose window has not closed and whose work is not done goes on waiting.
void WakeWaits();

}  // namespace varnelo
