#pragma once
// How the decoders report failure: a value or the reason there is none. Decoders never
// throw, print or touch global state; the picture box only cares whether a picture came
// back, the reason is for tests and the developer tool.

#include <utility>
#include <variant>

namespace varnelo::imaging {

enum class DecodeError {
  Unsupported,  // a valid file of a kind the picture box does not show (compression, depth …)
  Malformed,    // fields contradict each other or the compressed data is unusable
  Truncated,    // a header, table or pixel block runs past the end of the data
  TooLarge,     // width, height or pixel count beyond kMaxPictureSide / kMaxPicturePixels
  OutOfMemory,  // an allocation within the limits still failed
  NoImage,      // the file is well formed but holds no image to show (a GIF without one)
};

// Printable name of an error ("Unsupported", "Malformed", …).
const char* DecodeErrorName(DecodeError error);

// The result of a decoder: either a T or a DecodeError. Reads like std::optional.
template <typename T>
class Decoded {
 public:
  Decoded(T value) : state_(std::move(value)) {}  // NOLINT(google-explicit-constructor)
  Decoded(DecodeError error) : state_(error) {}   // NOLINT(google-explicit-constructor)

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }
  // The value; only when ok().
  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  // The reason for failure; only when !ok().
  DecodeError error() const { return std::get<1>(state_); }

 private:
  std::variant<T, DecodeError> state_;
};

}  // namespace varnelo::imaging
