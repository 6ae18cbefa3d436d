#pragma once
// Assistive technologies act on the toolkit's own controls through their accessible
// objects: a button's click, a field's text, a scroll bar's value. Those requests do
// what the pointer and keys would, so they are refused while the control's window takes
// no input (a handler waits, see EventSink::AcceptsUserInput); everything they read is
// still answered.
//
// The toolkit has no hook for this, so the acting entries of each accessible type's
// interfaces are wrapped once, the first time an object of that type is gated. Objects
// that belong to no control of the program (a message box's buttons) act as always.

#include <atk/atk.h>

#include "controls/control.h"

namespace varnelo {

// From now on `object` acts only while `control`'s window takes input.
void GateAssistiveInput(AtkObject* object, const Control& control);
// `object` no longer acts for a control (the control is going).
void UngateAssistiveInput(AtkObject* object);

}  // namespace varnelo
