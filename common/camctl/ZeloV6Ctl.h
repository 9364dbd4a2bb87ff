#pragma once
// The controller of the WK-series cameras, served by the V6 camera server through a
// CZeloV6Manage. A failed wait's text goes to the owner window with WM_APP+0x19; connected
// records are one camera per device type and camera id.

#include "common/camctl/ZeloServerCtl.h"

namespace pelmora {

class CZeloV6Manage;
class CZeloV6Device;

// Sent synchronously to the owner window when an awaited command ends with a text: wParam is
// the node (sign-extended), lParam a `const std::string*` valid only during the call (the
// handler copies the text).
inline constexpr platform::window::UINT kZeloV6WaitErrorMessage = platform::window::WM_APP + 0x19;

class CZeloV6Ctl : public CZeloServerCtl<CZeloV6Manage, CZeloV6Device> {
 public:
  CZeloV6Ctl();

  CZeloV6Manage& V6Manager() const { return ServerManager(); }
};

}  // namespace pelmora
