#pragma once
// The variable-length-code LZW of GIF image data, read straight from the data sub-blocks
// of a GIF file without joining them first.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace varnelo::imaging {

class LzwDecoder {
 public:
  // Minimum code sizes the decoder accepts: 2 to 8, the range GIF allows (so every literal
  // is a colour index that fits a byte).
  static constexpr bool ValidMinCodeSize(int min_code_size) {
    return min_code_size >= 2 && min_code_size <= 8;
  }

  // Decodes the sub-block chain that starts at `first_block` (its first length byte) in
  // `data`, with codes that start at min_code_size + 1 bits and grow to 12. The caller
  // has checked ValidMinCodeSize; the decoder keeps a reference to `data`.
  LzwDecoder(std::span<const std::uint8_t> data, std::size_t first_block, int min_code_size);

  // Writes up to out.size() colour indices and returns how many it wrote. Fewer means the
  // code stream is over: its end code came, the sub-blocks ran out, or a code referred to
  // an entry that does not exist yet; later calls then return 0. A full table (4096
  // entries) without a clear code keeps decoding with 12-bit codes and adds no entries.
  std::size_t Read(std::span<std::uint8_t> out);

  // Position just after the sub-block chain's zero-length terminator (the data size when
  // the chain runs past the end), skipping whatever codes were not read.
  std::size_t EndOfData();

 private:
  static constexpr int kMaxCodes = 4096;

  // Next byte of the sub-block chain, or -1 at its terminator or the end of the data.
  int NextByte();
  // Next code of `code_size_` bits, least significant bits first, or -1 when none is left.
  int NextCode();
  void ResetTable();

  std::span<const std::uint8_t> data_;
  std::size_t pos_;             // next unread byte of the data
  std::size_t block_left_ = 0;  // bytes left in the current sub-block
  bool chain_ended_ = false;    // terminator consumed or data exhausted
  std::uint32_t bit_buffer_ = 0;
  int bit_count_ = 0;

  int min_code_size_;
  int clear_code_;
  int end_code_;
  int next_code_ = 0;
  int code_size_ = 0;
  int previous_ = -1;  // last code, -1 right after a clear code
  bool finished_ = false;

  std::array<std::uint16_t, kMaxCodes> prefix_{};
  std::array<std::uint8_t, kMaxCodes> suffix_{};
  std::array<std::uint8_t, kMaxCodes> first_{};    // first index of each code's string
  std::array<std::uint8_t, kMaxCodes> pending_{};  // a decoded string, last index first
  int pending_count_ = 0;
};

}  // namespace varnelo::imaging
