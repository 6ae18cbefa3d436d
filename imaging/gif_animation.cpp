#include "imaging/gif_animation.h"

#include <algorithm>
#include <cstring>

#include "imaging/gif_blocks.h"

namespace varnelo::imaging {

Decoded<GifAnimation> GifAnimation::Create(SharedBytes gif) noexcept {
  try {
    if (!gif) return DecodeError::Truncated;
    auto screen = detail::ReadGifScreen(*gif);
    if (!screen) return screen.error();
    const std::int64_t budget = DecodeBudgetBeside(static_cast<std::int64_t>(gif->size()));
    if (!FitsCanvasLimits(screen->width, screen->height, budget)) return DecodeError::TooLarge;
    GifAnimation animation;
    animation.first_block_ = screen->first_block;
    animation.pos_ = screen->first_block;
    animation.canvas_.width = screen->width;
    animation.canvas_.height = screen->height;
    animation.canvas_.rgba.assign(
        static_cast<std::size_t>(screen->width) * static_cast<std::size_t>(screen->height) * 4,
        255);
    animation.data_ = std::move(gif);
    return animation;
  } catch (...) {
    return DecodeError::OutOfMemory;
  }
}

std::int64_t GifAnimation::HeldBytes() const {
  return static_cast<std::int64_t>(data_ ? data_->size() : 0) +
         2 * static_cast<std::int64_t>(canvas_.rgba.size());
}

Decoded<GifAnimation> GifAnimation::Create(std::vector<std::uint8_t> gif) noexcept {
  try {
    return Create(std::make_shared<const std::vector<std::uint8_t>>(std::move(gif)));
  } catch (...) {
    return DecodeError::OutOfMemory;
  }
}

bool GifAnimation::AtLoopEnd() const {
  return pos_ >= data_->size() || (*data_)[pos_] == detail::kGifTrailer || (*data_)[pos_] == 0;
}

bool GifAnimation::SameStateAs(const GifAnimation& other) const {
  return data_ == other.data_ && pos_ == other.pos_ && transparent_ == other.transparent_ &&
         delay_ == other.delay_ && transparent_index_ == other.transparent_index_ &&
         restore_pending_ == other.restore_pending_ && saved_.left == other.saved_.left &&
         saved_.top == other.saved_.top && saved_.width == other.saved_.width &&
         saved_.height == other.saved_.height && saved_.rgba == other.saved_.rgba &&
         canvas_.rgba == other.canvas_.rgba;
}

int GifAnimation::DelayMs() const { return delay_ == 0 ? 50 : delay_ * 10; }

FrameStep GifAnimation::Advance() noexcept {
  try {
    return RunCycle();
  } catch (...) {
    // Only a failed allocation of a frame row can get here; skip the frame.
    return FrameStep{DelayMs(), false};
  }
}

FrameStep GifAnimation::RunCycle() {
  if (restore_pending_) {
    restore_pending_ = false;
    for (int y = 0; y < saved_.height; ++y) {
      std::memcpy(canvas_.pixel(saved_.left, saved_.top + y),
                  saved_.rgba.data() + static_cast<std::size_t>(y) * saved_.width * 4,
                  static_cast<std::size_t>(saved_.width) * 4);
    }
  }

  const std::span<const std::uint8_t> data(*data_);
  detail::GraphicControl control;
  control.transparent = transparent_;
  control.delay = delay_;
  control.transparent_index = transparent_index_;
  control.disposal = 0;
  int rewinds = 0;
  bool drew = false;
  // Each step either moves forward or rewinds, and a second rewind ends the cycle, so the
  // loop reads every byte at most twice.
  for (;;) {
    const int block = pos_ < data.size() ? data[pos_] : detail::kGifTrailer;
    if (block == detail::kGifTrailer || block == 0) {
      if (++rewinds > 1) break;
      pos_ = first_block_;
      continue;
    }
    if (block == detail::kGifExtension) {
      pos_ = detail::ReadExtension(data, pos_, control, nullptr);
      continue;
    }
    if (block == detail::kGifImage) {
      drew = DrawImage(control.disposal, control.transparent, control.transparent_index);
    }
    break;
  }
  transparent_ = control.transparent;
  delay_ = control.delay;
  transparent_index_ = control.transparent_index;
  return FrameStep{DelayMs(), drew};
}

bool GifAnimation::DrawImage(int disposal, bool transparent, std::uint8_t transparent_index) {
  const std::span<const std::uint8_t> data(*data_);
  detail::GifScreen screen;
  screen.width = canvas_.width;
  screen.height = canvas_.height;
  // The global table is read again from the file rather than kept.
  const auto header = detail::ReadGifScreen(data);
  if (header) screen.global = header->global;

  std::size_t resume = 0;
  auto image = detail::ReadImageHeader(data, pos_, screen, resume);
  if (!image) {
    pos_ = resume;
    return false;
  }

  // The part of the frame that lies on the canvas.
  const int left = std::min(image->left, canvas_.width);
  const int top = std::min(image->top, canvas_.height);
  const int right = std::min(image->left + image->width, canvas_.width);
  const int bottom = std::min(image->top + image->height, canvas_.height);
  const int clip_width = right - left;
  const int clip_height = bottom - top;

  const bool visible = clip_width > 0 && clip_height > 0;
  if (disposal == 2 || disposal == 3) {
    saved_.left = left;
    saved_.top = top;
    saved_.width = visible ? clip_width : 0;
    saved_.height = visible ? clip_height : 0;
    saved_.rgba.resize(static_cast<std::size_t>(saved_.width) * saved_.height * 4);
    for (int y = 0; y < saved_.height; ++y) {
      std::memcpy(saved_.rgba.data() + static_cast<std::size_t>(y) * clip_width * 4,
                  canvas_.pixel(left, top + y), static_cast<std::size_t>(clip_width) * 4);
    }
    restore_pending_ = true;
  }

  if (!visible) {
    // Nothing of it shows: only its place in the file matters.
    pos_ = detail::SkipSubBlocks(data, image->data_pos);
    return true;
  }

  const detail::GifPalette& palette = image->palette;
  const auto& key = palette[transparent_index];
  auto draw_row = [&](int y, const std::vector<std::uint8_t>& row) {
    std::uint8_t* dst = canvas_.pixel(left, image->top + y);
    for (int x = 0; x < clip_width; ++x, dst += 4) {
      const auto& colour = palette[row[static_cast<std::size_t>(x)]];
      if (transparent && colour == key) continue;
      dst[0] = colour[0];
      dst[1] = colour[1];
      dst[2] = colour[2];
    }
  };
  pos_ = detail::DecodeImageRows(data, *image, bottom - image->top, draw_row);
  return true;
}

}  // namespace varnelo::imaging
