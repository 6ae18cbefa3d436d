// PicBox: background, border and the picture; also a container. Decoding happens when
// Image is assigned: a still picture is rendered at once into a surface of the size the
// box shows it at, and its decoded pixels are dropped; an animated GIF plays on an
// AnimationWorker, started at the box's first paint after the assignment, which renders
// each frame into such a surface. Painting only copies the latest surface to the screen.

#include <cairo.h>
#include <glib.h>
#include <gtk/gtk.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "controls/pic_box/pic_box.h"
#include "controls/widgets/accessible.h"
#include "controls/widgets/view_factory.h"
#include "controls/widgets/widget.h"
#include "imaging/animation_worker.h"
#include "imaging/picture.h"
#include "imaging/surface.h"

namespace varnelo {
namespace {

using imaging::Surface;
using imaging::SurfacePlacement;

class PicBoxWidget : public Unfocusable<wxWindow>, public Widget {
 public:
  PicBoxWidget(PicBox& box, wxWindow* parent)
      : Unfocusable<wxWindow>(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE),
        Widget(box, this),
        box_(box) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &PicBoxWidget::OnPaint, this);
    Bind(wxEVT_SIZE, &PicBoxWidget::OnSize, this);
    Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& event) {
      chrome_.reset();
      event.Skip();
    });
    Realize();
    LoadPicture();
  }

  ~PicBoxWidget() override { StopAnimation(); }

  std::unique_ptr<AccessibleNode> MakeAccessibleNode() override { return MakeImageNode(*this); }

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

  // The client area inside the border. DrawBorder is the one place that knows how wide
  // each border style is, so it draws once into a scratch bitmap.
  wxRect ComputeClientRect() {
    wxBitmap scratch(1, 1);
    wxMemoryDC dc(scratch);
    return DrawBorder(dc, GetSize(), box_.settings().border);
  }

  // Where an image of the picture is drawn in the client area.
  SurfacePlacement PlacementFor(int image_width, int image_height) const {
    const imaging::DisplayMode mode = box_.settings().display_mode;
    return imaging::PlaceImage(mode, client_.width, client_.height, picture_width_, picture_height_,
                               image_width, image_height);
  }

  void LoadPicture() {
    StopAnimation();
    still_.reset();
    chrome_.reset();
    picture_width_ = picture_height_ = 0;
    client_ = ComputeClientRect();
    auto decoded = imaging::DecodePicture(box_.image());
    if (!decoded) return;
    if (decoded->animated) {
      auto animation = imaging::GifAnimation::Create(box_.shared_image());
      if (!animation) return;
      box_.SetHeldBytes(imaging::AnimationWorker::MostHeldBytes(*animation));
      picture_width_ = decoded->width;
      picture_height_ = decoded->height;
      canvas_placement_ = PlacementFor(picture_width_, picture_height_);
      worker_ = std::make_unique<imaging::AnimationWorker>(std::move(*animation), canvas_placement_,
                                                           [this] { RequestRepaint(); });
      UseOwnNativeWindow();
      return;
    }
    picture_width_ = decoded->width;
    picture_height_ = decoded->height;
    RenderStill(decoded->image);
    // While decoding: the file, the pixels and the surface; afterwards less.
    box_.SetHeldBytes(static_cast<std::int64_t>(box_.image().size() + decoded->image.rgba.size()) +
                      (still_ ? static_cast<std::int64_t>(still_->pixels.size() * 4) : 0));
    // The decoded pixels go with `decoded`; a new size decodes the bytes again.
  }

  void RenderStill(const imaging::Bitmap& image) {
    still_image_size_ = wxSize(image.width, image.height);
    still_placement_ = PlacementFor(image.width, image.height);
    still_ = imaging::RenderSurface(image, still_placement_);
  }

  void OnSize(wxSizeEvent& event) {
    event.Skip();
    chrome_.reset();
    // The toolkit repaints only what a resize uncovers; the border and picture moved.
    Refresh(false);
    if (picture_width_ <= 0) return;
    client_ = ComputeClientRect();
    if (worker_) {
      canvas_placement_ = PlacementFor(picture_width_, picture_height_);
      worker_->SetPlacement(canvas_placement_);
      return;
    }
    if (PlacementFor(still_image_size_.x, still_image_size_.y) == still_placement_) return;
    if (auto decoded = imaging::DecodePicture(box_.image()); decoded && !decoded->animated) {
      RenderStill(decoded->image);
    } else {
      still_.reset();
    }
  }

  // Frames come often. The toolkit redraws every window under an invalidated area, so a
  // frame would repaint the controls behind the box too (tab pages, frames, their texts);
  // a window of its own in the display server keeps a frame's repaint to the box alone.
  // Once the box has been realized, that is; until then GTKHandleRealized does it.
  void UseOwnNativeWindow() {
    if (GdkWindow* window = GTKGetDrawingWindow()) gdk_window_ensure_native(window);
  }
  void GTKHandleRealized() override {
    wxWindow::GTKHandleRealized();
    if (worker_) UseOwnNativeWindow();
  }

  // From the worker thread: queue one repaint at a time, never wait. A main-loop
  // source rather than CallAfter: CallAfter wakes the toolkit's idle handling, which
  // walks every window of the program, once per frame of every animation. Animations of
  // one pace publish their frames at the same moments, and the boxes whose frames come
  // before the main loop gets round to them are repainted in the same pass: one wake-up
  // of the main loop and one paint cycle of the toolkit for all of them.
  struct RepaintQueue {
    std::mutex mutex;
    std::vector<std::weak_ptr<PicBoxWidget*>> boxes;  // guarded by mutex
    bool source_pending = false;                      // guarded by mutex
  };
  static RepaintQueue& Repaints() {
    static RepaintQueue queue;
    return queue;
  }
  void RequestRepaint() {
    if (repaint_pending_.exchange(true)) return;
    RepaintQueue& queue = Repaints();
    std::lock_guard lock(queue.mutex);
    queue.boxes.emplace_back(self_);
    if (queue.source_pending) return;
    queue.source_pending = true;
    g_idle_add_full(G_PRIORITY_DEFAULT, &PicBoxWidget::RepaintQueued, nullptr, nullptr);
  }
  static gboolean RepaintQueued(gpointer) {
    std::vector<std::weak_ptr<PicBoxWidget*>> boxes;
    {
      RepaintQueue& queue = Repaints();
      std::lock_guard lock(queue.mutex);
      boxes.swap(queue.boxes);
      queue.source_pending = false;
    }
    // A box destroyed meanwhile is skipped: destruction runs on this thread too.
    for (const auto& box : boxes) {
      if (const auto self = box.lock()) {
        (*self)->repaint_pending_ = false;
        (*self)->RefreshPicture();
      }
    }
    return G_SOURCE_REMOVE;
  }

  // Invalidates the part of the box that the canvas covers, and nothing else.
  void RefreshPicture() {
    const imaging::DisplayRect& shown = canvas_placement_.visible;
    RefreshRect(wxRect(client_.x + canvas_placement_.left, client_.y + canvas_placement_.top,
                       shown.width, shown.height),
                false);
  }

  // Fills `area` of the painted area from `surface` with its first pixel at (x, y):
  // cairo reads the surface's words in place.
  static void CopySurface(cairo_t* cr, const Surface& surface, int x, int y, const wxRect& area) {
    auto* pixels =
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(surface.pixels.data()));
    cairo_surface_t* source = cairo_image_surface_create_for_data(
        pixels, surface.opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, surface.width,
        surface.height, surface.width * 4);
    cairo_save(cr);
    cairo_set_source_surface(cr, source, x, y);
    cairo_rectangle(cr, area.x, area.y, area.width, area.height);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_surface_destroy(source);
  }
  // Copies a surface whole to its place in the client area.
  static void Blit(wxDC& dc, const wxRect& client, const Surface& surface) {
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    auto* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
    if (!cr) return;
    const wxRect placed(client.x + surface.left, client.y + surface.top, surface.width,
                        surface.height);
    CopySurface(cr, surface, placed.x, placed.y, placed);
  }

  void OnPaint(wxPaintEvent&) {
    if (PaintFrame()) return;
    wxAutoBufferedPaintDC dc(this);
    PaintBackgroundAndBorder(dc);
    if (picture_width_ <= 0 || picture_height_ <= 0) return;
    wxDCClipper clip(dc, client_);
    if (worker_) {
      if (const auto frame = worker_->surface()) {
        Blit(dc, client_, *frame);
      } else {
        // Until the worker has composed its first frame the canvas is white.
        const imaging::DisplayRect& shown = canvas_placement_.visible;
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(client_.x + canvas_placement_.left, client_.y + canvas_placement_.top,
                         shown.width, shown.height);
      }
      worker_->Start();
      return;
    }
    if (still_) Blit(dc, client_, *still_);
  }

  // An animation's frame covers its part of the box whole: under it nothing needs
  // drawing, and what a repaint needs around it comes from the box's chrome. Frames go
  // straight onto the toolkit's cairo context: a device context for each frame cost more
  // than the copy. False when the frame cannot be painted so.
  bool PaintFrame() {
    if (!worker_ || picture_width_ <= 0 || picture_height_ <= 0) return false;
    cairo_t* cr = GTKPaintContext();
    const auto frame = worker_->surface();
    if (!cr || !frame || !frame->opaque) return false;
    const wxRect frame_rect(client_.x + frame->left, client_.y + frame->top, frame->width,
                            frame->height);
    if (!frame_rect.Contains(GetUpdateRegion().GetBox()) && !PaintChromeAround(cr, frame_rect))
      return false;
    CopySurface(cr, *frame, frame_rect.x, frame_rect.y, frame_rect);
    return true;
  }

  void PaintBackgroundAndBorder(wxDC& dc) {
    dc.SetBackground(wxBrush(ToWxColour(box_.settings().back_color)));
    dc.Clear();
    DrawBorder(dc, GetSize(), box_.settings().border);
  }

  // Paints the box around `frame_rect` (inside the client area) from its chrome: the
  // background and border drawn once for this size, settings and theme. The box's own
  // window is repainted whole at every frame of an animation, and drawing the border's
  // lines each time cost more than the frame. False when the chrome cannot be made.
  bool PaintChromeAround(cairo_t* cr, const wxRect& frame_rect) {
    const wxSize size = GetSize();
    if (!wxRect(size).Contains(frame_rect)) return false;
    if (!chrome_) chrome_ = DrawChrome(size);
    if (!chrome_) return false;
    // Four bands around the frame, each its own copy: cairo's X drawing lost a single
    // copy that covered the box's own window whole.
    const wxRect bands[] = {
        {0, 0, size.x, frame_rect.y},
        {0, frame_rect.GetBottom() + 1, size.x, size.y - frame_rect.GetBottom() - 1},
        {0, frame_rect.y, frame_rect.x, frame_rect.height},
        {frame_rect.GetRight() + 1, frame_rect.y, size.x - frame_rect.GetRight() - 1,
         frame_rect.height}};
    for (const wxRect& band : bands) {
      if (!band.IsEmpty()) CopySurface(cr, *chrome_, 0, 0, band);
    }
    return true;
  }

  // The background and border of a `size` box, as PaintBackgroundAndBorder draws them.
  std::optional<Surface> DrawChrome(const wxSize& size) {
    if (size.x <= 0 || size.y <= 0) return std::nullopt;
    wxBitmap drawn(size, 24);
    {
      wxMemoryDC memory(drawn);
      PaintBackgroundAndBorder(memory);
    }
    const wxImage image = drawn.ConvertToImage();
    if (!image.IsOk() || image.GetSize() != size) return std::nullopt;
    Surface chrome{0, 0, size.x, size.y, true, {}};
    chrome.pixels.resize(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y));
    const unsigned char* rgb = image.GetData();
    for (std::uint32_t& pixel : chrome.pixels) {
      pixel = 0xFF000000u | (std::uint32_t{rgb[0]} << 16) | (std::uint32_t{rgb[1]} << 8) | rgb[2];
      rgb += 3;
    }
    return chrome;
  }

  PicBox& box_;
  wxRect client_;
  int picture_width_ = 0;  // the picture's display size; 0 when there is no picture
  int picture_height_ = 0;
  std::optional<Surface> still_;
  std::optional<Surface> chrome_;  // while animating: background and border
  wxSize still_image_size_;
  SurfacePlacement still_placement_;
  SurfacePlacement canvas_placement_;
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
