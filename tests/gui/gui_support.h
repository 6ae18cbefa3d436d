#pragma once
// Helpers for tests that run real windows on the test display.

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <atk/atk.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/window.h>

#include "app/shell.h"
#include "tests/support/http_test_server.h"
#include "tests/support/uri_handler_sandbox.h"

namespace varnelo::gui_test {

// Recording URI handlers for every scheme the program opens, made before anything in
// the test process asks GIO for an application.
test::UriHandlerSandbox& Handlers();

// Makes `proxy` the HTTP proxy of every later fetch and web view of the process.
// WebKit's network process reads the setting once, when the first web view starts it,
// so call this before any window exists.
void RouteHttpThrough(const test::HttpTestServer& proxy);

// A shell over the program's own templates and windows (or `windows`, which describe
// the same ones). Its windows are destroyed with it.
std::unique_ptr<Shell> MakeProgramShell(WindowCatalog windows = {});

// The live window of `id`; a missing one throws.
WindowFrame& FrameOf(Shell& shell, WindowId id);

// Opens the window of `id` and waits until it is on screen and active.
::testing::AssertionResult OpenWindow(Shell& shell, WindowId id);

// The control called `name` of the live window `id`, of kind `Kind`; null when there
// is no such window or control.
template <typename Kind = Control>
Kind* ControlIn(Shell& shell, WindowId id, std::string_view name) {
  WindowModel* model = shell.LiveWindow(id);
  return model ? model->FindAs<Kind>(name) : nullptr;
}

// The same, for a control the test cannot go on without: a missing one throws, which
// fails the test where a null pointer would have crashed it.
template <typename Kind = Control>
Kind& ControlNamed(Shell& shell, WindowId id, std::string_view name) {
  Kind* control = ControlIn<Kind>(shell, id, name);
  if (!control) throw std::runtime_error("no control \"" + std::string(name) + "\" of that kind");
  return *control;
}

// Runs the event loop for `duration`.
void Pump(std::chrono::milliseconds duration);
// Runs the event loop until `done` holds or `timeout` passes; returns `done()`.
bool PumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(5));

// The outer toolkit window of a control of a live window.
wxWindow* WindowOf(Shell& shell, WindowId id, std::string_view control);
// The same; a missing one throws.
wxWindow& WindowNamed(Shell& shell, WindowId id, std::string_view control);
// The control that holds the keyboard focus in window `id`, or "" for none.
std::string FocusedControl(Shell& shell, WindowId id);
// A control's rectangle relative to its top-level window's client area.
wxRect RectInClient(Shell& shell, WindowId id, std::string_view control);
// What the display shows in `window`, read back from the X server.
wxImage CaptureWindow(wxWindow* window);
// The same for a control's outer window.
wxImage CaptureControl(Shell& shell, WindowId id, std::string_view control);
// Clicks the middle of a control with the real pointer.
void Click(Shell& shell, WindowId id, std::string_view control);
// The accessible object of the toolkit widget that takes a control's input (the
// button, the text field), as assistive technologies reach it; a missing one throws.
AtkObject* AccessibleOf(Shell& shell, WindowId id, std::string_view control);
// True when the pointer is over a pane that holds input back and shows a busy pointer.
bool PointerIsBusy();

}  // namespace varnelo::gui_test
