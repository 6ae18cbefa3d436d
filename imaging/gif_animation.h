#pragma once
// Frame-by-frame playback of an animated GIF onto one canvas. The object keeps only the
// compressed file (shared with whoever gave it, never copied), the canvas and one saved
// area: every frame is decoded afresh from the
// file when it is due, and nothing decoded is cached. It does no timing, threading or
// locking; the caller calls Advance(), waits the delay it returns, and draws canvas().
// Advance() rewrites the canvas in place, so a caller that draws from another thread
// must hold its own lock around Advance() and around reading canvas().

#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/bitmap.h"
#include "imaging/decode_result.h"
#include "imaging/shared_bytes.h"

namespace varnelo::imaging {

struct FrameStep {
  int delay_ms = 50;        // how long the canvas stays as it is now
  bool drew_frame = false;  // this cycle decoded an image onto the canvas
};

class GifAnimation {
 public:
  // Shares the file's bytes and makes a canvas of the logical-screen size, filled once with
  // opaque white (it is never cleared again, not even when the animation starts over).
  // Fails like DecodeGif for a bad header or global table (or no bytes at all), and with
  // TooLarge for a logical screen beyond the canvas limits: the canvas and a saved area as
  // large as the canvas must fit the decoding budget that the file's own size leaves
  // (DecodeBudgetBeside). The images themselves are only read by Advance().
  static Decoded<GifAnimation> Create(SharedBytes gif) noexcept;
  // The same for bytes the animation then holds alone.
  static Decoded<GifAnimation> Create(std::vector<std::uint8_t> gif) noexcept;

  // Bytes this animation holds: the canvas, the largest saved area it may need (as large
  // as the canvas) and its share of the file, which the box that gave it holds anyway.
  std::int64_t HeldBytes() const;

  // Runs one playback cycle:
  //  1. If the previous cycle's frame had disposal method 2 or 3, copies the area saved
  //     under it back onto the canvas (both restore what the area showed before).
  //  2. Forgets the disposal method and reads blocks from the current position. The
  //     trailer, a zero byte or the end of the data moves back to the first block after
  //     the header and global table. A graphic control extension sets the disposal
  //     method, transparency flag, delay and transparent index; the last three stay in
  //     force for later frames without a block of their own. Other extensions, whatever
  //     their label, are skipped (so a loop count is ignored and the animation repeats
  //     for ever). An image descriptor becomes this cycle's frame; any other byte ends the cycle
  //     without one, and so does a second move back within the same cycle (a file with no image).
  //  3. For disposal 2 or 3, saves the canvas area the frame will cover.
  //  4. Draws the frame at its offsets, clipped to the canvas: with the transparency flag
  //     set, pixels whose colour equals the transparent index's colour leave the canvas
  //     unchanged; otherwise the frame is copied whole. Pixels a short code stream does
  //     not reach are index 0. Rows that fall below the canvas are not decoded. An image
  //     whose LZW code size is unusable or that exceeds the picture limits is skipped and
  //     the cycle has no frame.
  // Returns the delay in force (hundredths × 10 ms, 50 ms for 0) and whether a frame was
  // drawn. The work per call is bounded by the file size and the picture limits.
  FrameStep Advance() noexcept;

  // The composed picture, logical-screen sized, all alpha 255.
  const Bitmap& canvas() const { return canvas_; }

  // Whether the next Advance() starts with a move back to the first image: one pass
  // through the file ends here.
  bool AtLoopEnd() const;
  // Whether the next cycles of both would compose the same canvases with the same delays:
  // the same file, position, carried-over settings, saved area and canvas.
  bool SameStateAs(const GifAnimation& other) const;

 private:
  struct SavedArea {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
  };

  GifAnimation() = default;
  FrameStep RunCycle();
  // Draws the image whose descriptor is at pos_ and moves pos_ past it.
  bool DrawImage(int disposal, bool transparent, std::uint8_t transparent_index);
  int DelayMs() const;

  SharedBytes data_;
  std::size_t first_block_ = 0;
  std::size_t pos_ = 0;
  // Graphic control settings that carry over between frames.
  bool transparent_ = false;
  int delay_ = 0;
  std::uint8_t transparent_index_ = 0;
  bool restore_pending_ = false;
  SavedArea saved_;
  Bitmap canvas_;
};

}  // namespace varnelo::imaging
