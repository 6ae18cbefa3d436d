#include "app/shell_services.h"

#include "app/shell.h"
#include "services/open_url.h"
#include "services/show_message.h"

namespace varnelo {

FetchAwaiter ShellServices::Fetch(Text address) {
  return FetchAwaiter(runner_, fetches_.Make(std::move(address)));
}

void ShellServices::OpenUrl(const Text& address) { varnelo::OpenUrl(address); }

int ShellServices::ShowMessage(const Text& message, MessageStyle style,
                               const std::optional<Text>& title) {
  // The box's own loop runs timers; nothing else reaches the program meanwhile.
  HandlerRunner::MessageBoxScope box(runner_);
  return varnelo::ShowMessage(message, style, title);
}

bool ShellServices::LoadWindow(WindowId id) { return shell_.LoadWindow(id); }

std::span<const std::uint8_t> ShellServices::Image(ImageResource image) const {
  return FindImage(resources_, image);
}

}  // namespace varnelo
