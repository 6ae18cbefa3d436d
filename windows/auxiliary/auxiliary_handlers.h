#pragma once
// Handlers of the auxiliary windows.

namespace varnelo {

class Shell;

// BareShowWindow 按钮1: shows the background-free show page of the typed number.
void QueryBareShow(Shell& shell);
// DiamondWindow 按钮1: congratulates the user, whichever badge is chosen.
void CongratulateDiamond(Shell& shell);

}  // namespace varnelo
