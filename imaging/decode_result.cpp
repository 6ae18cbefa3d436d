#include "imaging/decode_result.h"

namespace varnelo::imaging {

const char* DecodeErrorName(DecodeError error) {
  switch (error) {
    case DecodeError::Unsupported: return "Unsupported";
    case DecodeError::Malformed: return "Malformed";
    case DecodeError::Truncated: return "Truncated";
    case DecodeError::TooLarge: return "TooLarge";
    case DecodeError::OutOfMemory: return "OutOfMemory";
    case DecodeError::NoImage: return "NoImage";
  }
  return "Unknown";
}

}  // namespace varnelo::imaging
