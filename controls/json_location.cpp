#include "controls/json_location.h"

#include <cstddef>

namespace varnelo {
namespace {

// A scanner over valid JSON that only tracks lines and structure.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  // Walks the value at the cursor; returns the line of the deepest value on `path`.
  int Find(std::span<const std::string> path) {
    SkipBlanks();
    const int here = line_;
    if (path.empty() || at_ >= text_.size()) {
      SkipValue();
      return here;
    }
    int found = here;
    if (Peek() == '{') {
      ++at_;
      for (SkipBlanks(); at_ < text_.size() && Peek() != '}'; SkipBlanks()) {
        if (Peek() == ',') {
          ++at_;
          continue;
        }
        const int key_line = line_;
        const std::string_view key = ReadString();
        SkipBlanks();
        if (Peek() == ':') ++at_;
        if (!path.empty() && key == path.front()) {
          found = path.size() == 1 ? key_line : Find(path.subspan(1));
          path = {};  // found: skip the rest
        } else {
          SkipValue();
        }
      }
      ++at_;
    } else if (Peek() == '[') {
      ++at_;
      std::size_t index = 0;
      for (SkipBlanks(); at_ < text_.size() && Peek() != ']'; SkipBlanks()) {
        if (Peek() == ',') {
          ++at_;
          ++index;
          continue;
        }
        if (!path.empty() && std::to_string(index) == path.front()) {
          found = Find(path.subspan(1));
          path = {};
        } else {
          SkipValue();
        }
      }
      ++at_;
    } else {
      SkipValue();
    }
    return found;
  }

 private:
  char Peek() const { return text_[at_]; }

  void SkipBlanks() {
    while (at_ < text_.size() &&
           (Peek() == ' ' || Peek() == '\t' || Peek() == '\r' || Peek() == '\n')) {
      if (Peek() == '\n') ++line_;
      ++at_;
    }
  }

  // The raw bytes between the quotes (escapes left as they are).
  std::string_view ReadString() {
    if (at_ >= text_.size() || Peek() != '"') return {};
    const std::size_t start = ++at_;
    while (at_ < text_.size() && Peek() != '"') at_ += Peek() == '\\' ? 2 : 1;
    const std::string_view raw = text_.substr(start, at_ - start);
    ++at_;
    return raw;
  }

  void SkipValue() {
    SkipBlanks();
    if (at_ >= text_.size()) return;
    if (Peek() == '"') {
      ReadString();
      return;
    }
    if (Peek() == '{' || Peek() == '[') {
      int depth = 0;
      do {
        if (Peek() == '"') {
          ReadString();
          continue;
        }
        if (Peek() == '{' || Peek() == '[') ++depth;
        if (Peek() == '}' || Peek() == ']') --depth;
        if (Peek() == '\n') ++line_;
        ++at_;
      } while (depth > 0 && at_ < text_.size());
      return;
    }
    while (at_ < text_.size() && Peek() != ',' && Peek() != '}' && Peek() != ']') {
      if (Peek() == '\n') ++line_;
      ++at_;
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  int line_ = 1;
};

}  // namespace

int LineOfJsonPath(std::string_view json, std::span<const std::string> path) {
  return Scanner(json).Find(path);
}

}  // namespace varnelo
