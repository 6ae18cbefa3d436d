#pragma once
// Bounds-checked little-endian access to untrusted file bytes. Internal to the decoders.

#include <cstddef>
#include <cstdint>
#include <span>

#include "imaging/decode_result.h"

namespace varnelo::imaging::detail {

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}

  std::size_t size() const { return data_.size(); }
  std::span<const std::uint8_t> bytes() const { return data_; }

  // True when [offset, offset + length) lies inside the data; immune to overflow.
  bool Has(std::uint64_t offset, std::uint64_t length) const {
    return offset <= data_.size() && length <= data_.size() - offset;
  }

  // Field reads. Callers check a whole record with Has() first; a read that would still
  // leave the data yields 0 instead of touching memory outside it.
  std::uint8_t U8(std::uint64_t offset) const { return Has(offset, 1) ? data_[offset] : 0; }
  std::uint16_t U16(std::uint64_t offset) const {
    if (!Has(offset, 2)) return 0;
    return static_cast<std::uint16_t>(data_[offset] | (data_[offset + 1] << 8));
  }
  std::uint32_t U32(std::uint64_t offset) const {
    if (!Has(offset, 4)) return 0;
    return static_cast<std::uint32_t>(data_[offset]) |
           (static_cast<std::uint32_t>(data_[offset + 1]) << 8) |
           (static_cast<std::uint32_t>(data_[offset + 2]) << 16) |
           (static_cast<std::uint32_t>(data_[offset + 3]) << 24);
  }
  std::int32_t S32(std::uint64_t offset) const { return static_cast<std::int32_t>(U32(offset)); }

 private:
  std::span<const std::uint8_t> data_;
};

// Runs `decode` and turns an escaping exception (in practice std::bad_alloc from a
// vector within the size limits) into DecodeError::OutOfMemory.
template <typename Result, typename F>
Result CatchAllocationFailure(F&& decode) noexcept {
  try {
    return decode();
  } catch (...) {
    return Result(DecodeError::OutOfMemory);
  }
}

}  // namespace varnelo::imaging::detail
