#pragma once
// Writes decoded pictures as PNG or PAM files for inspection.

#include <string>

#include "imaging/bitmap.h"

namespace varnelo::picdecode {

enum class ImageFileType { Png, Pam, Unknown };

// The output type named by a path's extension (.png or .pam, any letter case).
ImageFileType ImageFileTypeFor(const std::string& path);

// Writes `bitmap` (which must have pixels) as RGB, or as RGBA when `with_alpha`. False with
// `error` set when the file cannot be written.
bool WriteImage(const std::string& path, ImageFileType type, const imaging::Bitmap& bitmap,
                bool with_alpha, std::string* error);

}  // namespace varnelo::picdecode
