#include "services/gbk.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>

namespace varnelo {
namespace {

// iconv descriptors are not thread-safe; conversions are rare and short, so one
// lock around each direction is enough.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  enum class Result { kOk, kInvalid, kIncomplete };

  // Converts as much of `in` as possible, appending to `out`; `in` is advanced past
  // what was consumed. Stops at the first sequence iconv cannot convert.
  Result Convert(std::string_view& in, std::string& out) {
    std::lock_guard lock(mutex_);
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return Result::kInvalid;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    size_t src_left = in.size();
    char buffer[256];
    while (src_left > 0) {
      char* dst = buffer;
      size_t dst_left = sizeof buffer;
      size_t rc = iconv(cd_, &src, &src_left, &dst, &dst_left);
      out.append(buffer, dst - buffer);
      if (rc != static_cast<size_t>(-1)) continue;
      if (errno == E2BIG) continue;
      in.remove_prefix(in.size() - src_left);
      return errno == EINVAL ? Result::kIncomplete : Result::kInvalid;
    }
    in = std::string_view();
    return Result::kOk;
  }

 private:
  iconv_t cd_;
  std::mutex mutex_;
};

Converter& GbkDecoder() {
  static Converter converter("UTF-8", "GBK");
  return converter;
}

Converter& GbkEncoder() {
  static Converter converter("GBK", "UTF-8");
  return converter;
}

// Length of the UTF-8 sequence starting with `lead`, or 1 for a stray byte.
size_t Utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
  std::string out;
  out.reserve(gbk.size() * 3 / 2);
  while (!gbk.empty()) {
    if (GbkDecoder().Convert(gbk, out) == Converter::Result::kOk) break;
    out.append("\xEF\xBF\xBD");
    gbk.remove_prefix(1);
  }
  return out;
}

std::string Utf8ToGbk(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    if (GbkEncoder().Convert(utf8, out) == Converter::Result::kOk) break;
    out.push_back('?');
    utf8.remove_prefix(std::min(utf8.size(), Utf8SequenceLength(utf8.front())));
  }
  return out;
}

std::optional<std::string> Utf8ToGbkExact(std::string_view utf8) {
  std::string out;
  if (GbkEncoder().Convert(utf8, out) != Converter::Result::kOk) return std::nullopt;
  return out;
}

std::string Gbk(std::string_view utf8) { return Utf8ToGbk(utf8); }

}  // namespace varnelo
