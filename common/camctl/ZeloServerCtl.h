#pragma once
// What the V5 and V6 controllers share: node tables, the wait-error report to the owner window,
// device counts and the live-item operations over their manager. Each generation names its
// manager and device record, its wait-error message and when two records are the same camera.

#include <string>
#include <vector>

#include "common/camctl/DraloCtl.h"

namespace pelmora {

template <class Manage, class Device>
class CZeloServerCtl : public CDraloCtl {
 public:
  ~CZeloServerCtl() override;

  // Node 0 maps every node the manager serves, in its order, to slots 1, 2, ...
  int BuildNodeTable(int16_t node) override;
  bool ReportWaitError(int16_t node, const std::string& text) override;
  int ConnectedCount() override;
  int NodeCount() override;
  // Connected records counted once per camera (as the generation tells them apart).
  int DistinctConnectedCount() override;
  // The newest image of the node's live channel, lent until ReleaseLiveData; null when none is
  // ready or it is still lent. `ok` is left alone for a node the manager does not hold.
  CLiveData* GetLiveData(int16_t node, bool& ok) override;
  void ReleaseLiveData(int16_t node, CLiveData* data) override;
  void GetAllLiveData(int16_t node, std::vector<CLiveData*>& data,
                      std::vector<int32_t>& flags) override;
  void ReleaseAllLiveData(int16_t node, std::vector<CLiveData*>& data) override;

 protected:
  using SameCamera = bool (*)(const Device&, const Device&);
  CZeloServerCtl(platform::window::UINT waitErrorMessage, SameCamera sameCamera);
  Manage& ServerManager() const;

 private:
  platform::window::UINT m_waitErrorMessage;
  SameCamera m_sameCamera;
};

}  // namespace pelmora
