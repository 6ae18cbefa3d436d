#include "resources/endpoint_settings.h"

#include <array>
#include <utility>

namespace varnelo {

std::optional<std::string_view> SettingByName(std::string_view name) {
  const EndpointSettings& e = kEndpoints;
  const ProgramSettings& p = kProgramSettings;
  const std::array<std::pair<std::string_view, std::string_view>, 20> table{{
      {"PresenceHost", e.presence_host},
      {"ShowSmallHost", e.show_small_host},
      {"ShowLargeHost", e.show_large_host},
      {"SignatureHost", e.signature_host},
      {"PetHost", e.pet_host},
      {"BareShowHost", e.bare_show_host},
      {"AvatarHost", e.avatar_host},
      {"PromoPage", e.promo_page},
      {"ChatSite", e.chat_site},
      {"FriendSite", e.friend_site},
      {"SpaceDomain", e.space_domain},
      {"AlbumDomain", e.album_domain},
      {"ShowFavHost", e.show_fav_host},
      {"AuthorSiteHost", e.author_site_host},
      {"PublisherHomePage", e.publisher_home_page},
      {"LookupStatsPage", e.lookup_stats_page},
      {"FloodStatsPage", e.flood_stats_page},
      {"PublisherSiteName", p.publisher_site_name},
      {"PublisherSiteText", p.publisher_site_text},
      {"DefaultAccountNumber", p.default_account_number},
  }};
  for (const auto& [key, value] : table)
    if (key == name) return value;
  return std::nullopt;
}

}  // namespace varnelo
