#pragma once
// Every outside host and address the program uses, and its other fixed settings.
// The QQ service hosts are the service's public hosts. The publisher's and author's
// pages live under the reserved .example domain: a real domain this project does not
// own could serve anything into our web views and would receive our users' visits.

#include <optional>
#include <string_view>

namespace varnelo {

struct EndpointSettings {
  std::string_view presence_host = "wpa.qq.com";
  std::string_view show_small_host = "qqshow-user.tencent.com";
  std::string_view show_large_host = "qqshow-user.tencent.com";
  std::string_view signature_host = "signature.varnelo.example";
  std::string_view pet_host = "pet.qq.com";
  std::string_view bare_show_host = "bareshow.varnelo.example";
  std::string_view avatar_host = "face.qq.com";
  std::string_view promo_page = "http://www.varnelo.example/?varnelo-1.0";
  std::string_view chat_site = "qq.com";
  std::string_view friend_site = "qq.com";
  std::string_view space_domain = "qzone.qq.com";
  std::string_view album_domain = "photo.qq.com";
  std::string_view show_fav_host = "show.qq.com";
  std::string_view author_site_host = "www.varnelo.example";
  std::string_view publisher_home_page = "http://www.varnelo.example/";
  std::string_view lookup_stats_page = "http://stats.varnelo.example/lookup.html";
  std::string_view flood_stats_page = "http://stats.varnelo.example/flood.html";
};

struct ProgramSettings {
  std::string_view publisher_site_name = "varnelo.example";
  // Shown after 9 CJK characters in a 208-px hyperlink label: at most 16 Latin ones.
  std::string_view publisher_site_text = "varnelo.example";
  std::string_view default_account_number = "123456789";
};

inline constexpr EndpointSettings kEndpoints{};
inline constexpr ProgramSettings kProgramSettings{};

// The value of the setting called `name` ("AuthorSiteHost", "DefaultAccountNumber",
// ...), as window templates refer to it, or nothing for an unknown name.
std::optional<std::string_view> SettingByName(std::string_view name);

}  // namespace varnelo
