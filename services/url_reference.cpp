// Reference resolution as RFC 3986 (section 5.2) gives it: plain string work on the
// five components, so the redirect rules need no URL library.
#include "services/url_reference.h"

#include "services/ascii.h"

namespace varnelo {
namespace {

struct UrlParts {
  std::optional<std::string> scheme;
  std::optional<std::string> authority;
  std::string path;
  std::optional<std::string> query;
  std::optional<std::string> fragment;
};

bool IsSchemeStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsSchemeChar(char c) {
  return IsSchemeStart(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// The components of a URI reference (RFC 3986, appendix B). A colon that follows
// something other than a scheme name belongs to the path.
UrlParts Split(std::string_view text) {
  UrlParts parts;
  if (const std::size_t hash = text.find('#'); hash != std::string_view::npos) {
    parts.fragment = std::string(text.substr(hash + 1));
    text = text.substr(0, hash);
  }
  if (const std::size_t question = text.find('?'); question != std::string_view::npos) {
    parts.query = std::string(text.substr(question + 1));
    text = text.substr(0, question);
  }
  const std::size_t colon = text.find(':');
  if (colon != std::string_view::npos && colon > 0 && IsSchemeStart(text[0]) &&
      text.substr(0, colon).find('/') == std::string_view::npos) {
    bool valid = true;
    for (char c : text.substr(0, colon)) valid = valid && IsSchemeChar(c);
    if (valid) {
      parts.scheme = std::string(text.substr(0, colon));
      text = text.substr(colon + 1);
    }
  }
  if (text.starts_with("//")) {
    text.remove_prefix(2);
    const std::size_t slash = text.find('/');
    parts.authority = std::string(text.substr(0, slash));
    text = slash == std::string_view::npos ? std::string_view() : text.substr(slash);
  }
  parts.path = std::string(text);
  return parts;
}

// "." and ".." segments taken out of a path (RFC 3986, 5.2.4).
std::string RemoveDotSegments(std::string_view input) {
  std::string output;
  while (!input.empty()) {
    if (input.starts_with("../")) {
      input.remove_prefix(3);
    } else if (input.starts_with("./")) {
      input.remove_prefix(2);
    } else if (input.starts_with("/./")) {
      input.remove_prefix(2);
    } else if (input == "/.") {
      input = "/";
    } else if (input.starts_with("/../") || input == "/..") {
      input = input.size() == 3 ? std::string_view("/") : input.substr(3);
      const std::size_t last = output.rfind('/');
      output.erase(last == std::string::npos ? 0 : last);
    } else if (input == "." || input == "..") {
      input = std::string_view();
    } else {
      const std::size_t next = input.find('/', 1);
      output.append(input.substr(0, next));
      input = next == std::string_view::npos ? std::string_view() : input.substr(next);
    }
  }
  return output;
}

// A relative path appended to the base's directory (RFC 3986, 5.2.3).
std::string Merge(const UrlParts& base, std::string_view path) {
  if (base.authority && base.path.empty()) return "/" + std::string(path);
  const std::size_t last = base.path.rfind('/');
  if (last == std::string::npos) return std::string(path);
  return base.path.substr(0, last + 1) + std::string(path);
}

bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Whether `text` holds only unreserved characters, sub-delimiters, percent-encoded
// octets and the characters of `extra` (RFC 3986, 2.2 and 2.3).
bool IsMadeOf(std::string_view text, std::string_view extra) {
  constexpr std::string_view kAllowed = "-._~!$&'()*+,;=";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%') {
      if (i + 2 >= text.size() || !IsHex(text[i + 1]) || !IsHex(text[i + 2])) return false;
      i += 2;
    } else if (!IsSchemeChar(c) && kAllowed.find(c) == std::string_view::npos &&
               extra.find(c) == std::string_view::npos) {
      return false;
    }
  }
  return true;
}

// An authority as RFC 3986 (3.2) writes it: user information, a host name or an IP
// literal in brackets, a port of digits. What a reference names so is checked before it
// is taken; anything else in it (a blank, a second "@", a stray "%") refuses it.
bool IsValidAuthority(std::string_view authority) {
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
    if (!IsMadeOf(authority.substr(0, at), ":")) return false;
    authority.remove_prefix(at + 1);
  }
  std::string_view port;
  if (authority.starts_with('[')) {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos || !IsMadeOf(authority.substr(1, close - 1), ":")) {
      return false;
    }
    const std::string_view rest = authority.substr(close + 1);
    if (!rest.empty() && !rest.starts_with(':')) return false;
    port = rest.empty() ? rest : rest.substr(1);
  } else {
    const std::size_t colon = authority.find(':');
    if (!IsMadeOf(authority.substr(0, colon), "")) return false;
    if (colon != std::string_view::npos) port = authority.substr(colon + 1);
  }
  for (char c : port) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool HasControlCharacter(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> ResolveUrlReference(const std::string& base,
                                               std::string_view reference) {
  if (HasControlCharacter(base) || HasControlCharacter(reference)) return std::nullopt;
  const UrlParts from = Split(base);
  if (!from.scheme) return std::nullopt;
  const UrlParts ref = Split(reference);
  if (ref.authority && !IsValidAuthority(*ref.authority)) return std::nullopt;
  UrlParts target;
  if (ref.scheme) {
    target = ref;
    target.path = RemoveDotSegments(ref.path);
  } else {
    target.scheme = from.scheme;
    if (ref.authority) {
      target.authority = ref.authority;
      target.path = RemoveDotSegments(ref.path);
      target.query = ref.query;
    } else {
      target.authority = from.authority;
      if (ref.path.empty()) {
        target.path = from.path;
        target.query = ref.query ? ref.query : from.query;
      } else {
        target.path = RemoveDotSegments(ref.path.starts_with('/') ? std::string_view(ref.path)
                                                                  : Merge(from, ref.path));
        target.query = ref.query;
      }
    }
    target.fragment = ref.fragment;
  }
  std::string out;
  for (char c : *target.scheme) out.push_back(AsciiLower(c));
  out += ":";
  if (target.authority) out += "//" + *target.authority;
  out += target.path;
  if (target.query) out += "?" + *target.query;
  if (target.fragment) out += "#" + *target.fragment;
  return out;
}

}  // namespace varnelo
