#pragma once
// One handler at a time: what may reach the program while a handler waits.
//
// The program behaves as if it had one user-interface thread that runs each handler to
// its end. A handler that waits for the network is suspended instead of blocking, so
// that the windows still paint, animations play, the busy pointer shows and assistive
// technologies get answers; but nothing may start another handler or change what the
// waiting one reads. The rule, by where something comes from:
//
// | Phase                      | user input      | timer tick         | web engine event |
// |----------------------------|-----------------|--------------------|------------------|
// | no handler waits           | runs            | runs               | runs             |
// | a handler waits (suspended)| refused         | held, then one     | no handler runs  |
// | a handler's message box    | refused         | runs               | runs             |
//
// - User input is the pointer, keys and an assistive technology's actions and text, in
//   every window of the program, whether or not a handler is bound: the shell keeps the
//   pointer and keys from the windows, and the accessible objects refuse actions and
//   text changes.
// - Ticks due while a handler waits collapse into one per timer, delivered when the
//   handler has ended.
// - A web engine event during a wait runs no handler; the engine's own action goes on,
//   as it would with no handler bound.
// - A message box's modal loop keeps input from every other window (the toolkit's
//   grab); its own buttons stay the box's. Ticks run there, as in any message box.
// - Closing a window (title-bar button, Esc) is always taken. Closing the window of the
//   waiting handler drops that handler where it waits.

#include "controls/kind.h"

namespace varnelo {

enum class HandlerPhase {
  kIdle,        // no handler waits
  kWaiting,     // a handler is suspended, waiting for its work
  kMessageBox,  // a handler waits in a message box's modal loop
};

enum class Admission {
  kRun,           // the handler runs now
  kAfterHandler,  // held until the waiting handler ends, then delivered once
  kRefuse,        // dropped: no handler runs
};

// The rule of the table above for an event from `source` in `phase`.
constexpr Admission Admit(HandlerPhase phase, EventSource source) {
  switch (phase) {
    case HandlerPhase::kIdle: return Admission::kRun;
    case HandlerPhase::kWaiting:
      return source == EventSource::kTimer ? Admission::kAfterHandler : Admission::kRefuse;
    case HandlerPhase::kMessageBox:
      return source == EventSource::kUser ? Admission::kRefuse : Admission::kRun;
  }
  return Admission::kRefuse;
}

// Whether input from outside may act on the program's controls in `phase`.
constexpr bool AcceptsUserInput(HandlerPhase phase) {
  return Admit(phase, EventSource::kUser) == Admission::kRun;
}

}  // namespace varnelo
