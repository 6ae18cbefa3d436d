#pragma once
// Tab out of a web view. When Tab or Shift+Tab takes the page's focus past its last or
// first element, the engine hands the focus back and the web view moves it on by the
// window's rule at once; the engine may then pass the same key press on to the window
// as well, which must not move the focus a second time.

namespace varnelo {

// Whether a web view has already moved the focus on for the Tab key press of
// `timestamp` (the toolkit's event time; 0, an unknown time, never matches).
bool TabPressHandedOverByWebView(long timestamp);

}  // namespace varnelo
