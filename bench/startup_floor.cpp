// The start-up floor for our stack: a wxWidgets program that shows one empty frame of
// MainWindow's size, centred, holding one web view, and does nothing else. The view
// shows the address given as the only argument, or a blank page.

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/webview.h>

namespace {

constexpr int kWidth = 476;
constexpr int kHeight = 541;

class FloorApp : public wxApp {
 public:
  bool OnInit() override {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Start-up floor");
    wxWebView::New(frame, wxID_ANY, argc > 1 ? argv[1] : wxString(wxWebViewDefaultURLStr));
    frame->SetSize(kWidth, kHeight);
    frame->Centre();
    frame->Show();
    return true;
  }
};

}  // namespace

wxIMPLEMENT_APP(FloorApp);
