#pragma once
// The controller of the WK-series cameras, served by the V6 camera server through a
// CZeloV6Manage. A failed wait's text goes to the owner window with WM_APP+0x19.

#include <string>
#include <vector>

#include "common/camctl/DraloCtl.h"

namespace pelmora {

class CZeloV6Manage;

// Sent synchronously to the owner window when an awaited command ends with a text: wParam is
// the node (sign-extended), lParam a `const std::string*` valid only during the call (the
// handler copies the text).
inline constexpr platform::window::UINT kZeloV6WaitErrorMessage = platform::window::WM_APP + 0x19;

class CZeloV6Ctl : public CDraloCtl {
 public:
  CZeloV6Ctl();
  ~CZeloV6Ctl() override;

  int BuildNodeTable(int16_t node) override;
  bool ReportWaitError(int16_t node, const std::string& text) override;
  int ConnectedCount() override;
  int NodeCount() override;
  int DistinctConnectedCount() override;
  CLiveData* GetLiveData(int16_t node, bool& ok) override;
  void ReleaseLiveData(int16_t node, CLiveData* data) override;
  void GetAllLiveData(int16_t node, std::vector<CLiveData*>& data,
                      std::vector<int32_t>& flags) override;
  void ReleaseAllLiveData(int16_t node, std::vector<CLiveData*>& data) override;

  CZeloV6Manage& V6Manager() const;
};

}  // namespace pelmora
