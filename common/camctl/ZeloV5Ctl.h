#pragma once
// The controller of the QV-series cameras, served by the V5 camera server through a
// CZeloV5Manage. The control bar owns the one instance and lends it to every V5-generation
// camera document. A failed wait's text goes to the owner window with WM_APP+0x18; connected
// records are one camera per server connection (address text and camera id).

#include "common/camctl/ZeloServerCtl.h"

namespace pelmora {

class CZeloV5Manage;
class CZeloV5Device;

// Sent synchronously to the owner window when an awaited command ends with a text: wParam is
// the node (sign-extended), lParam a `const std::string*` valid only during the call (the
// handler copies the text).
inline constexpr platform::window::UINT kZeloV5WaitErrorMessage = platform::window::WM_APP + 0x18;

class CZeloV5Ctl : public CZeloServerCtl<CZeloV5Manage, CZeloV5Device> {
 public:
  CZeloV5Ctl();

  // Forgets the status of the last refused command (read back as 0 until the next one).
  void ClearLastStatus() { m_lastRejected = 0; }

  CZeloV5Manage& V5Manager() const { return ServerManager(); }
};

}  // namespace pelmora
