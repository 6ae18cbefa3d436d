// GBK conversion with iconv.
#include <iconv.h>

#include <cerrno>
#include <mutex>

#include "services/gbk_conversion.h"

namespace varnelo::gbk_conversion {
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

  bool Convert(std::string_view& in, std::string& out) {
    std::lock_guard lock(mutex_);
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return false;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    size_t src_left = in.size();
    char buffer[256];
    while (src_left > 0) {
      char* dst = buffer;
      size_t dst_left = sizeof buffer;
      size_t rc = iconv(cd_, &src, &src_left, &dst, &dst_left);
      out.append(buffer, static_cast<size_t>(dst - buffer));
      if (rc != static_cast<size_t>(-1) || errno == E2BIG) continue;
      in.remove_prefix(in.size() - src_left);
      return false;
    }
    in = std::string_view();
    return true;
  }

 private:
  iconv_t cd_;
  std::mutex mutex_;
};

}  // namespace

bool GbkToUtf8(std::string_view& in, std::string& out) {
  static Converter converter("UTF-8", "GBK");
  return converter.Convert(in, out);
}

bool Utf8ToGbk(std::string_view& in, std::string& out) {
  static Converter converter("GBK", "UTF-8");
  return converter.Convert(in, out);
}

}  // namespace varnelo::gbk_conversion
