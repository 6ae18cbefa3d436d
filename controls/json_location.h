#pragma once
// Where a value sits in JSON text, for error messages that point at a line.

#include <span>
#include <string>
#include <string_view>

namespace varnelo {

// The 1-based line on which the value at `path` starts in `json` (object keys and array
// indices, outermost first; an index is written in decimal). Where the path leaves the
// text, the line of the deepest value on it that exists; 1 for an empty path. `json`
// is assumed to be valid JSON (it was parsed before).
int LineOfJsonPath(std::string_view json, std::span<const std::string> path);

}  // namespace varnelo
