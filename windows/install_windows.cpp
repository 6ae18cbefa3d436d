#include "windows/install_windows.h"

#include "app/shell.h"
#include "windows/auxiliary/auxiliary_windows.h"
#include "windows/lookup/lookup_handlers.h"
#include "windows/lookup/shortcut_handlers.h"
#include "windows/window_binding.h"

namespace varnelo {
namespace {

// A handler of the window whose controls are `Controls`.
template <typename Controls, typename Body>
Handler On(Body body) {
  return [body](const HandlerCall& call) {
    body(BoundControls<Controls>(call));
    return HandlerResult();
  };
}

}  // namespace

void InstallProgramWindows(Shell& shell) {
  HandlerRegistry& registry = shell.handlers();
  registry.Bind(WindowId::kMain, BindingFor(kMainWindowSlots));
  registry.Bind(WindowId::kBareShow, BindingFor(kBareShowWindowSlots));
  registry.Bind(WindowId::kDiamond, BindingFor(kDiamondWindowSlots));

  using Main = MainWindowControls;
  registry.Add("RunLookup", On<Main>([&shell](const Main& c) { RunLookup(c, shell); }));
  registry.Add("UpdateChatButton", On<Main>(UpdateChatButton), HandlerKind::kFollowsControls);
  registry.Add("OpenChatLink", On<Main>(OpenChatLink));
  registry.Add("ScrollFrame", On<Main>(ScrollFrame));
  registry.Add("OpenAddFriendLink", On<Main>(OpenAddFriendLink));
  registry.Add("OpenPersonalSpace", On<Main>(OpenPersonalSpace));
  registry.Add("OpenPhotoAlbum", On<Main>(OpenPhotoAlbum));
  registry.Add("OpenShowFavourites", On<Main>(OpenShowFavourites));
  auto opens = [&shell](WindowId id) {
    return [&shell, id](const HandlerCall&) {
      shell.LoadWindow(id);
      return HandlerResult();
    };
  };
  registry.Add("OpenWapLightWindow", opens(WindowId::kWapLight));
  registry.Add("OpenFloodWindow", opens(WindowId::kFlood));
  registry.Add("OpenMobileLightWindow", opens(WindowId::kMobileLight));
  registry.Add("OpenBareShowWindow", opens(WindowId::kBareShow));
  registry.Add("OpenDiamondWindow", opens(WindowId::kDiamond));
  registry.Add("QueryBareShow", On<BareShowWindowControls>(QueryBareShow));
  registry.Add("CongratulateDiamond", On<DiamondWindowControls>(CongratulateDiamond));
}

}  // namespace varnelo
