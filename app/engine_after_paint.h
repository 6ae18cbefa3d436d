#pragma once
// Start-up order: the first window is drawn before the web engine starts.

#include <wx/window.h>

namespace varnelo {

// Holds the web engine until the next window built has been drawn (see
// web_engine_start.h); call before building it. Web views in that window stay white
// host areas meanwhile.
void HoldWebEngineUntilFirstPaint();

// Starts the web engine once `frame` has been drawn and the drawing has gone to the
// display, or after at most a second when it is not drawn (a window minimised at
// start, say); trims the heap once the start is over.
void StartWebEngineOncePainted(wxWindow* frame);

}  // namespace varnelo
