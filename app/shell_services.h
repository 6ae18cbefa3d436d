#pragma once
// The services the program's handlers reach, for real: fetches on threads of their own,
// the desktop's handlers for links, the toolkit's message box, the shell's windows.

#include "app/fetch_threads.h"
#include "handlers/handler_services.h"
#include "resources/resource_bundle.h"

namespace varnelo {

class Shell;

class ShellServices final : public HandlerServices {
 public:
  ShellServices(Shell& shell, HandlerRunner& runner, ResourceBundle resources)
      : shell_(shell), runner_(runner), resources_(resources) {}

  FetchAwaiter Fetch(Text address) override;
  void OpenUrl(const Text& address) override;
  int ShowMessage(const Text& message, MessageStyle style,
                  const std::optional<Text>& title = {}) override;
  bool LoadWindow(WindowId id) override;
  std::span<const std::uint8_t> Image(ImageResource image) const override;

 private:
  Shell& shell_;
  HandlerRunner& runner_;
  ResourceBundle resources_;
  FetchThreads fetches_;
};

}  // namespace varnelo
