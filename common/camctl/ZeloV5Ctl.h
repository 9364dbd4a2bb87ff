#pragma once
// The controller of the QV-series cameras, served by the V5 camera server through a
// CZeloV5Manage. The control bar owns the one instance and lends it to every V5-generation
// camera document. A failed wait's text goes to the owner window with WM_APP+0x18.

#include <string>
#include <vector>

#include "common/camctl/DraloCtl.h"

namespace pelmora {

class CZeloV5Manage;

// Sent synchronously to the owner window when an awaited command ends with a text: wParam is
// the node (sign-extended), lParam a `const std::string*` valid only during the call (the
// handler copies the text).
inline constexpr platform::window::UINT kZeloV5WaitErrorMessage = platform::window::WM_APP + 0x18;

class CZeloV5Ctl : public CDraloCtl {
 public:
  CZeloV5Ctl();
  ~CZeloV5Ctl() override;

  // Node 0 maps every node the manager serves, in its order, to slots 1, 2, ...
  int BuildNodeTable(int16_t node) override;
  bool ReportWaitError(int16_t node, const std::string& text) override;
  int ConnectedCount() override;
  int NodeCount() override;
  // Connected records counted once per server connection (address text and camera id).
  int DistinctConnectedCount() override;
  // The newest image of the node's live channel, lent until ReleaseLiveData; null when none is
  // ready or it is still lent. `ok` is left alone for a node the manager does not hold.
  CLiveData* GetLiveData(int16_t node, bool& ok) override;
  void ReleaseLiveData(int16_t node, CLiveData* data) override;
  void GetAllLiveData(int16_t node, std::vector<CLiveData*>& data,
                      std::vector<int32_t>& flags) override;
  void ReleaseAllLiveData(int16_t node, std::vector<CLiveData*>& data) override;

  // Forgets the status of the last refused command (read back as 0 until the next one).
  void ClearLastStatus() { m_lastRejected = 0; }

  CZeloV5Manage& V5Manager() const;
};

}  // namespace pelmora
