#include "imaging/lzw.h"

namespace varnelo::imaging {

LzwDecoder::LzwDecoder(std::span<const std::uint8_t> data, std::size_t first_block,
                       int min_code_size)
    : data_(data),
      pos_(first_block),
      min_code_size_(min_code_size),
      clear_code_(1 << min_code_size),
      end_code_((1 << min_code_size) + 1) {
  for (int i = 0; i < clear_code_; ++i) {
    suffix_[i] = static_cast<std::uint8_t>(i);
    first_[i] = static_cast<std::uint8_t>(i);
  }
  ResetTable();
}

void LzwDecoder::ResetTable() {
  next_code_ = end_code_ + 1;
  code_size_ = min_code_size_ + 1;
  previous_ = -1;
}

// Sub-blocks: a length byte n (1..255) followed by n bytes, repeated; n = 0 ends the chain.
int LzwDecoder::NextByte() {
  while (block_left_ == 0) {
    if (chain_ended_) return -1;
    if (pos_ >= data_.size()) {
      chain_ended_ = true;
      return -1;
    }
    block_left_ = data_[pos_++];
    if (block_left_ == 0) {
      chain_ended_ = true;
      return -1;
    }
  }
  if (pos_ >= data_.size()) {
    chain_ended_ = true;
    block_left_ = 0;
    return -1;
  }
  --block_left_;
  return data_[pos_++];
}

int LzwDecoder::NextCode() {
  while (bit_count_ < code_size_) {
    const int byte = NextByte();
    if (byte < 0) return -1;
    bit_buffer_ |= static_cast<std::uint32_t>(byte) << bit_count_;
    bit_count_ += 8;
  }
  const int code = static_cast<int>(bit_buffer_ & ((1u << code_size_) - 1));
  bit_buffer_ >>= code_size_;
  bit_count_ -= code_size_;
  return code;
}

std::size_t LzwDecoder::Read(std::span<std::uint8_t> out) {
  std::size_t written = 0;
  while (written < out.size()) {
    if (pending_count_ > 0) {
      out[written++] = pending_[--pending_count_];
      continue;
    }
    if (finished_) break;
    const int code = NextCode();
    if (code < 0 || code == end_code_) {
      finished_ = true;
      break;
    }
    if (code == clear_code_) {
      ResetTable();
      continue;
    }
    if (previous_ < 0) {
      // The first code after a clear must be a literal: the table holds nothing else yet.
      if (code > clear_code_) {
        finished_ = true;
        break;
      }
      pending_[pending_count_++] = static_cast<std::uint8_t>(code);
      previous_ = code;
      continue;
    }

    // A code equal to the next free entry is the string of the previous code followed by
    // that string's own first index; anything beyond it is corrupt.
    int walk = code;
    std::uint8_t first;
    if (code < next_code_) {
      first = first_[code];
    } else if (code == next_code_ && next_code_ < kMaxCodes) {
      first = first_[previous_];
      pending_[pending_count_++] = first;
      walk = previous_;
    } else {
      finished_ = true;
      break;
    }
    // Strings are at most kMaxCodes long and each table entry extends an older one, so
    // the walk ends and fits the pending buffer.
    while (walk >= clear_code_ && pending_count_ < kMaxCodes - 1) {
      pending_[pending_count_++] = suffix_[walk];
      walk = prefix_[walk];
    }
    pending_[pending_count_++] = static_cast<std::uint8_t>(walk);

    if (next_code_ < kMaxCodes) {
      prefix_[next_code_] = static_cast<std::uint16_t>(previous_);
      suffix_[next_code_] = first;
      first_[next_code_] = first_[previous_];
      ++next_code_;
      if (next_code_ == (1 << code_size_) && code_size_ < 12) ++code_size_;
    }
    previous_ = code;
  }
  return written;
}

std::size_t LzwDecoder::EndOfData() {
  finished_ = true;
  pending_count_ = 0;
  while (!chain_ended_) {
    if (block_left_ > 0) {
      // Skip the rest of the current sub-block in one step.
      const std::size_t left = data_.size() - pos_;
      pos_ += block_left_ < left ? block_left_ : left;
      block_left_ = 0;
    }
    NextByte();  // reads the next length byte, ending the chain at 0 or at the end
  }
  return pos_ > data_.size() ? data_.size() : pos_;
}

}  // namespace varnelo::imaging
