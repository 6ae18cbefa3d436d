// PicBox: background, border and the picture; also a container. Decoding happens when
// Image is assigned; an animated GIF plays on an AnimationWorker that starts at the
// box's first paint after the assignment.

#include <glib.h>
#include <wx/dcbuffer.h>
#include <wx/image.h>

#include <atomic>
#include <memory>
#include <optional>

#include "controls/pic_box/pic_box.h"
#include "imaging/animation_worker.h"
#include "imaging/display_rect.h"
#include "imaging/picture.h"
#include "controls/widgets/view_factory.h"
#include "controls/widgets/widget.h"

namespace varnelo {
namespace {

using imaging::Bitmap;

// The toolkit image of decoded pixels; alpha only where some pixel is masked.
wxImage ToWxImage(const Bitmap& bitmap) {
  wxImage image(bitmap.width, bitmap.height, false);
  unsigned char* rgb = image.GetData();
  bool masked = false;
  const std::size_t pixels = static_cast<std::size_t>(bitmap.width) * bitmap.height;
  for (std::size_t i = 0; i < pixels; ++i) {
    rgb[i * 3] = bitmap.rgba[i * 4];
    rgb[i * 3 + 1] = bitmap.rgba[i * 4 + 1];
    rgb[i * 3 + 2] = bitmap.rgba[i * 4 + 2];
    masked = masked || bitmap.rgba[i * 4 + 3] != 255;
  }
  if (masked) {
    image.InitAlpha();
    unsigned char* alpha = image.GetAlpha();
    for (std::size_t i = 0; i < pixels; ++i) alpha[i] = bitmap.rgba[i * 4 + 3];
  }
  return image;
}

class PicBoxWidget : public Unfocusable<wxWindow>, public Widget {
 public:
  PicBoxWidget(PicBox& box, wxWindow* parent)
      : Unfocusable<wxWindow>(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE),
        Widget(box, this),
        box_(box) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &PicBoxWidget::OnPaint, this);
    Realize();
    LoadPicture();
  }

  ~PicBoxWidget() override { StopAnimation(); }

 private:
  void OnStateChanged() override {
    LoadPicture();
    Refresh();
    Update();
  }

  void StopAnimation() {
    if (worker_) worker_->Stop();
    worker_.reset();
  }

  void LoadPicture() {
    StopAnimation();
    picture_.reset();
    still_ = wxImage();
    scaled_ = wxBitmap();
    auto decoded = imaging::DecodePicture(box_.image());
    if (!decoded) return;
    if (decoded->animated) {
      auto animation = imaging::GifAnimation::Create(box_.image());
      if (!animation) return;
      worker_ = std::make_unique<imaging::AnimationWorker>(std::move(*animation),
                                                           [this] { RequestRepaint(); });
    } else if (!decoded->image.empty()) {
      still_ = ToWxImage(decoded->image);
    }
    picture_ = std::move(decoded);
  }

  // From the worker thread: queue one repaint at a time, never wait. A main-loop
  // source rather than CallAfter: CallAfter wakes the toolkit's idle handling, which
  // walks every window of the program, once per frame of every animation.
  void RequestRepaint() {
    if (repaint_pending_.exchange(true)) return;
    g_idle_add_full(G_PRIORITY_DEFAULT, &PicBoxWidget::RepaintQueued,
                    new std::weak_ptr<PicBoxWidget*>(self_), &PicBoxWidget::ForgetQueued);
  }
  static gboolean RepaintQueued(gpointer data) {
    if (const auto self = static_cast<std::weak_ptr<PicBoxWidget*>*>(data)->lock()) {
      (*self)->repaint_pending_ = false;
      (*self)->Refresh(false);
    }
    return G_SOURCE_REMOVE;
  }
  static void ForgetQueued(gpointer data) {
    delete static_cast<std::weak_ptr<PicBoxWidget*>*>(data);
  }

  // Draws `image` into `target`, scaled smoothly when the sizes differ; the scaled copy
  // of a still picture is kept until the size changes.
  void DrawScaled(wxDC& dc, const wxImage& image, const wxRect& target, bool cache) {
    if (!image.IsOk() || target.IsEmpty()) return;
    const wxSize wanted(target.width, target.height);
    if (cache && scaled_.IsOk() && scaled_.GetSize() == wanted) {
      dc.DrawBitmap(scaled_, target.GetPosition(), true);
      return;
    }
    wxBitmap bitmap(image.GetSize() == wanted
                        ? image
                        : image.Scale(wanted.x, wanted.y, wxIMAGE_QUALITY_HIGH));
    if (cache) scaled_ = bitmap;
    dc.DrawBitmap(bitmap, target.GetPosition(), true);
  }

  void OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(ToWxColour(box_.settings().back_color)));
    dc.Clear();
    const wxRect client = DrawBorder(dc, GetSize(), box_.settings().border);
    if (!picture_ || picture_->width <= 0 || picture_->height <= 0) return;
    const imaging::DisplayMode mode = box_.settings().display_mode;
    const imaging::DisplayRect r = imaging::ComputeDisplayRect(
        mode, client.width, client.height, picture_->width, picture_->height);
    // The drawn image is scaled by the display rectangle's factors; for own size and a
    // GIF's first image that keeps the image's own size.
    wxDCClipper clip(dc, client);
    const wxPoint origin(client.x + r.x, client.y + r.y);
    auto target_for = [&](const wxSize& image_size) {
      const double sx = static_cast<double>(r.width) / picture_->width;
      const double sy = static_cast<double>(r.height) / picture_->height;
      return wxRect(origin, wxSize(static_cast<int>(image_size.x * sx + 0.5),
                                   static_cast<int>(image_size.y * sy + 0.5)));
    };
    if (worker_) {
      worker_->WithCanvas([&](const Bitmap& canvas) {
        if (!canvas.empty()) DrawScaled(dc, ToWxImage(canvas), target_for({canvas.width, canvas.height}), false);
      });
      worker_->Start();
      return;
    }
    DrawScaled(dc, still_, target_for(still_.GetSize()), true);
  }

  PicBox& box_;
  std::optional<imaging::Picture> picture_;
  wxImage still_;
  wxBitmap scaled_;
  std::unique_ptr<imaging::AnimationWorker> worker_;
  std::atomic<bool> repaint_pending_{false};
  // Queued repaints hold a weak link: one that runs after the box is gone does nothing.
  // Only the painting thread locks it; the worker only copies it, and is stopped first.
  const std::shared_ptr<PicBoxWidget*> self_ = std::make_shared<PicBoxWidget*>(this);
};

}  // namespace

ControlView* CreatePicBoxView(Control& control, const ViewHost& host) {
  return new PicBoxWidget(static_cast<PicBox&>(control), host.parent());
}

}  // namespace varnelo
