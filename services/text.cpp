#include "services/text.h"

namespace varnelo {

Text ToText(std::string_view text) { return Text(text); }

Text ConcatTexts(std::initializer_list<std::string_view> parts) {
  std::size_t total = 0;
  for (std::string_view part : parts) total += part.size();
  Text joined;
  joined.reserve(total);
  for (std::string_view part : parts) joined.append(part);
  return joined;
}

}  // namespace varnelo
