#include "tests/gui/gui_support.h"

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <thread>

#include "app/window_frame.h"
#include "controls/widgets/widget.h"
#include "resources/built_in_resources.h"
#include "windows/program_windows.h"

namespace varnelo::gui_test {

test::UriHandlerSandbox& Handlers() {
  static test::UriHandlerSandbox sandbox;
  return sandbox;
}

void RouteHttpThrough(const test::HttpTestServer& proxy) {
  setenv("GIO_USE_PROXY_RESOLVER", "libproxy", 1);
  setenv("http_proxy", proxy.Url("/").c_str(), 1);
  for (const char* name : {"HTTP_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"})
    unsetenv(name);
}

std::unique_ptr<Shell> MakeProgramShell(WindowCatalog windows) {
  auto shell =
      std::make_unique<Shell>(BuiltInResources(), windows.empty() ? ProgramWindows() : windows);
  if (!shell->LoadTemplates().empty()) return nullptr;
  return shell;
}

WindowFrame& FrameOf(Shell& shell, WindowId id) {
  WindowFrame* frame = shell.LiveFrame(id);
  if (!frame) throw std::runtime_error("no live " + std::string(WindowIdName(id)));
  return *frame;
}

::testing::AssertionResult OpenWindow(Shell& shell, WindowId id) {
  if (!shell.LoadWindow(id)) return ::testing::AssertionFailure() << "LoadWindow refused";
  const bool shown = PumpUntil([&] {
    WindowFrame* frame = shell.LiveFrame(id);
    return frame && frame->IsShownOnScreen() && frame->IsActive();
  });
  if (!shown) return ::testing::AssertionFailure() << "the window never became active on screen";
  return ::testing::AssertionSuccess();
}

void Pump(std::chrono::milliseconds duration) {
  const auto end = std::chrono::steady_clock::now() + duration;
  do {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  } while (std::chrono::steady_clock::now() < end);
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    Pump(std::chrono::milliseconds(10));
  }
  return true;
}

wxWindow* WindowOf(Shell& shell, WindowId id, std::string_view control) {
  WindowModel* model = shell.LiveWindow(id);
  Control* c = model ? model->Find(control) : nullptr;
  Widget* widget = c ? WidgetOf(*c) : nullptr;
  return widget ? widget->outer() : nullptr;
}

wxWindow& WindowNamed(Shell& shell, WindowId id, std::string_view control) {
  wxWindow* window = WindowOf(shell, id, control);
  if (!window) throw std::runtime_error("no window for \"" + std::string(control) + "\"");
  return *window;
}

std::string FocusedControl(Shell& shell, WindowId id) {
  WindowModel* model = shell.LiveWindow(id);
  Control* c = model ? ControlOwning(*model, wxWindow::FindFocus()) : nullptr;
  return c ? c->name() : std::string();
}

wxRect RectInClient(Shell& shell, WindowId id, std::string_view control) {
  wxWindow* window = WindowOf(shell, id, control);
  WindowFrame* frame = shell.LiveFrame(id);
  if (!window || !frame) return wxRect();
  const wxPoint origin = frame->ClientToScreen(wxPoint(0, 0));
  return wxRect(window->GetScreenPosition() - origin, window->GetSize());
}

wxImage CaptureControl(Shell& shell, WindowId id, std::string_view control) {
  wxWindow* window = WindowOf(shell, id, control);
  return window ? CaptureWindow(window) : wxImage();
}

wxImage CaptureWindow(wxWindow* window) {
  window->Update();
  const wxPoint at = window->GetScreenPosition();
  const wxSize size = window->GetSize();
  GdkPixbuf* pixbuf =
      gdk_pixbuf_get_from_window(gdk_get_default_root_window(), at.x, at.y, size.x, size.y);
  if (!pixbuf) return wxImage();
  wxImage image(size.x, size.y);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
  for (int y = 0; y < size.y; ++y)
    for (int x = 0; x < size.x; ++x) {
      const guchar* p = pixels + y * stride + x * channels;
      image.SetRGB(x, y, p[0], p[1], p[2]);
    }
  g_object_unref(pixbuf);
  return image;
}

AtkObject* AccessibleOf(Shell& shell, WindowId id, std::string_view control) {
  Control& c = ControlNamed(shell, id, control);
  Widget* widget = WidgetOf(c);
  if (!widget) throw std::runtime_error("no widget for \"" + std::string(control) + "\"");
  return gtk_widget_get_accessible(widget->focus_target()->GetConnectWidget());
}

bool PointerIsBusy() {
  GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
  GdkWindow* under =
      gdk_device_get_window_at_position(gdk_seat_get_pointer(seat), nullptr, nullptr);
  return under && gdk_window_is_input_only(under) && gdk_window_get_cursor(under);
}

void Click(Shell& shell, WindowId id, std::string_view control) {
  wxWindow* window = WindowOf(shell, id, control);
  if (!window) return;
  wxUIActionSimulator sim;
  sim.MouseMove(window->GetScreenRect().GetPosition() + window->GetSize() / 2);
  Pump(std::chrono::milliseconds(30));
  sim.MouseClick();
  Pump(std::chrono::milliseconds(50));
}

}  // namespace varnelo::gui_test
