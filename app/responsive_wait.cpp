#include "app/responsive_wait.h"

#include <gtk/gtk.h>
#include <wx/evtloop.h>
#include <wx/utils.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/shell.h"
#include "services/fetch_url.h"

namespace varnelo {
namespace {

// The loops of the waits now running, innermost last; the user-interface thread only.
std::vector<wxEventLoopBase*>& ActiveWaits() {
  static std::vector<wxEventLoopBase*> waits;
  return waits;
}

// Input that reaches a window: held off while a wait runs. The Escape key still
// passes, so that a window closed by Esc can be closed; the title bar's close button
// works through the window manager's delete request, which is no input event.
bool IsHeldInput(const GdkEvent* event) {
  switch (event->type) {
    case GDK_KEY_PRESS:
    case GDK_KEY_RELEASE: return event->key.keyval != GDK_KEY_Escape;
    case GDK_BUTTON_PRESS:
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS:
    case GDK_BUTTON_RELEASE:
    case GDK_MOTION_NOTIFY:
    case GDK_ENTER_NOTIFY:
    case GDK_LEAVE_NOTIFY:
    case GDK_SCROLL:
    case GDK_TOUCH_BEGIN:
    case GDK_TOUCH_UPDATE:
    case GDK_TOUCH_END:
    case GDK_TOUCH_CANCEL:
    case GDK_TOUCHPAD_SWIPE:
    case GDK_TOUCHPAD_PINCH:
    case GDK_DRAG_ENTER:
    case GDK_DRAG_LEAVE:
    case GDK_DRAG_MOTION:
    case GDK_DROP_START: return true;
    default: return false;
  }
}

void DispatchUnlessHeld(GdkEvent* event, gpointer) {
  if (!IsHeldInput(event)) gtk_main_do_event(event);
}

// GTK's own dispatch, which is what GDK calls when no wait runs.
void DispatchAll(GdkEvent* event, gpointer) { gtk_main_do_event(event); }

// Holds off input for its lifetime. Holds nest; the outermost one restores GTK's own
// dispatch.
class InputHold {
 public:
  InputHold() {
    if (depth_++ == 0) gdk_event_handler_set(&DispatchUnlessHeld, nullptr, nullptr);
  }
  ~InputHold() {
    if (--depth_ == 0) gdk_event_handler_set(&DispatchAll, nullptr, nullptr);
  }
  InputHold(const InputHold&) = delete;
  InputHold& operator=(const InputHold&) = delete;

 private:
  static inline int depth_ = 0;
};

// What the worker hands back. Shared, because the worker's wake-up may reach the main
// loop after the wait has ended.
struct FetchState {
  std::mutex mutex;
  ByteSet body;  // under `mutex`
  std::atomic<bool> done{false};
};

gboolean WakeFromWorker(gpointer) {
  WakeWaits();
  return G_SOURCE_REMOVE;
}

// One round of waiting: runs the event loop until something wakes the waits.
void WaitOneRound() {
  wxGUIEventLoop loop;
  ActiveWaits().push_back(&loop);
  loop.Run();
  ActiveWaits().pop_back();
}

}  // namespace

void WakeWaits() {
  for (wxEventLoopBase* loop : ActiveWaits()) {
    if (loop->IsRunning()) loop->ScheduleExit();
  }
}

std::optional<ByteSet> FetchForWindow(Shell& shell, WindowId id, std::string_view address) {
  if (shell.closing(id)) return std::nullopt;
  auto state = std::make_shared<FetchState>();
  std::jthread worker([state, address = std::string(address)](std::stop_token stop) {
    ByteSet body = FetchUrl(address, stop);
    {
      std::lock_guard lock(state->mutex);
      state->body = std::move(body);
    }
    state->done = true;
    g_idle_add(&WakeFromWorker, nullptr);
  });
  {
    InputHold hold;
    wxBusyCursor busy;
    while (!state->done && !shell.closing(id)) WaitOneRound();
  }
  // A window that went gets nothing: leaving stops the fetch, which ends within a
  // fraction of a second, and its result is dropped.
  if (shell.closing(id)) return std::nullopt;
  worker.join();
  std::lock_guard lock(state->mutex);
  return std::move(state->body);
}

}  // namespace varnelo
