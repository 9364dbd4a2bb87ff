#include "common/camctl/ZeloServerCtl.h"

#include "common/camctl/CamDevice.h"
#include "common/camctl/LiveData.h"
#include "common/camctl/ZeloManage.h"

namespace pelmora {
namespace {

// Walks the device records of nodes 1, 2, 3 ... until the manager has no more.
template <class Manage, class Device, class Visit>
void ForEachDevice(const Manage& manager, Visit visit) {
  for (int n = 1; n <= INT16_MAX; ++n) {
    Device record;
    if (manager.GetDevice(static_cast<int16_t>(n), record) == 0) return;
    visit(record);
  }
}

}  // namespace

template <class Manage, class Device>
CZeloServerCtl<Manage, Device>::CZeloServerCtl(platform::window::UINT waitErrorMessage, SameCamera sameCamera)
    : CDraloCtl(std::make_unique<Manage>()), m_waitErrorMessage(waitErrorMessage), m_sameCamera(sameCamera) {}

template <class Manage, class Device>
CZeloServerCtl<Manage, Device>::~CZeloServerCtl() = default;

template <class Manage, class Device>
Manage& CZeloServerCtl<Manage, Device>::ServerManager() const {
  return static_cast<Manage&>(*m_manager);
}

template <class Manage, class Device>
int CZeloServerCtl<Manage, Device>::BuildNodeTable(int16_t node) {
  if (node != 0) {
    m_nodeTable[node] = 1;
    return 2;
  }
  std::vector<int16_t> nodes;
  m_manager->GetServerNodes(nodes);
  for (size_t i = 0; i < nodes.size(); ++i) m_nodeTable[nodes[i]] = static_cast<int32_t>(i + 1);
  return static_cast<int>(nodes.size()) + 1;
}

template <class Manage, class Device>
bool CZeloServerCtl<Manage, Device>::ReportWaitError(int16_t node, const std::string& text) {
  m_owner.send(m_waitErrorMessage, static_cast<platform::window::WPARAM>(static_cast<intptr_t>(node)),
               reinterpret_cast<platform::window::LPARAM>(&text));
  return true;
}

template <class Manage, class Device>
int CZeloServerCtl<Manage, Device>::ConnectedCount() {
  int count = 0;
  ForEachDevice<Manage, Device>(ServerManager(), [&](const Device& d) { count += d.connected != 0 ? 1 : 0; });
  return count;
}

template <class Manage, class Device>
int CZeloServerCtl<Manage, Device>::NodeCount() {
  int count = 0;
  ForEachDevice<Manage, Device>(ServerManager(), [&](const Device&) { ++count; });
  return count;
}

template <class Manage, class Device>
int CZeloServerCtl<Manage, Device>::DistinctConnectedCount() {
  std::vector<Device> seen;
  int count = 0;
  ForEachDevice<Manage, Device>(ServerManager(), [&](const Device& d) {
    if (d.connected == 0) return;
    bool known = false;
    for (const Device& s : seen)
      if (m_sameCamera(s, d)) known = true;
    if (!known) ++count;
    seen.push_back(d);
  });
  return count;
}

template <class Manage, class Device>
CLiveData* CZeloServerCtl<Manage, Device>::GetLiveData(int16_t node, bool& ok) {
  int32_t flag = ok ? 1 : 0;
  CLiveData* data = m_manager->GetLiveData(node, flag);
  ok = flag != 0;
  return data;
}

template <class Manage, class Device>
void CZeloServerCtl<Manage, Device>::ReleaseLiveData(int16_t node, CLiveData* data) {
  m_manager->ReleaseLiveData(node, data);
}

template <class Manage, class Device>
void CZeloServerCtl<Manage, Device>::GetAllLiveData(int16_t node, std::vector<CLiveData*>& data,
                                                    std::vector<int32_t>& flags) {
  m_manager->GetAllLiveData(node, data, flags);
}

template <class Manage, class Device>
void CZeloServerCtl<Manage, Device>::ReleaseAllLiveData(int16_t node, std::vector<CLiveData*>& data) {
  std::vector<CLiveData*> list(data.begin(), data.end());
  m_manager->ReleaseAllLiveData(node, list);
  data.clear();
  data.shrink_to_fit();
}

template class CZeloServerCtl<CZeloV5Manage, CZeloV5Device>;
template class CZeloServerCtl<CZeloV6Manage, CZeloV6Device>;

}  // namespace pelmora
