#include "common/camctl/ZeloV5Ctl.h"

#include "common/camctl/CamDevice.h"
#include "common/camctl/LiveData.h"
#include "common/camctl/ZeloManage.h"

namespace pelmora {
namespace {

// Walks the device records of nodes 1, 2, 3 ... until the manager has no more.
template <class Visit>
void ForEachV5Device(const CZeloV5Manage& manager, Visit visit) {
  for (int n = 1; n <= INT16_MAX; ++n) {
    CZeloV5Device record;
    if (manager.GetDevice(static_cast<int16_t>(n), record) == 0) return;
    visit(record);
  }
}

}  // namespace

CZeloV5Ctl::CZeloV5Ctl() : CDraloCtl(std::make_unique<CZeloV5Manage>()) {}

CZeloV5Ctl::~CZeloV5Ctl() = default;

CZeloV5Manage& CZeloV5Ctl::V5Manager() const { return static_cast<CZeloV5Manage&>(*m_manager); }

int CZeloV5Ctl::BuildNodeTable(int16_t node) {
  if (node != 0) {
    m_nodeTable[node] = 1;
    return 2;
  }
  std::vector<int16_t> nodes;
  m_manager->GetServerNodes(nodes);
  for (size_t i = 0; i < nodes.size(); ++i) m_nodeTable[nodes[i]] = static_cast<int32_t>(i + 1);
  return static_cast<int>(nodes.size()) + 1;
}

bool CZeloV5Ctl::ReportWaitError(int16_t node, const std::string& text) {
  m_owner.send(kZeloV5WaitErrorMessage,
               static_cast<platform::window::WPARAM>(static_cast<intptr_t>(node)),
               reinterpret_cast<platform::window::LPARAM>(&text));
  return true;
}

int CZeloV5Ctl::ConnectedCount() {
  int count = 0;
  ForEachV5Device(V5Manager(), [&](const CZeloV5Device& d) { count += d.connected != 0 ? 1 : 0; });
  return count;
}

int CZeloV5Ctl::NodeCount() {
  int count = 0;
  ForEachV5Device(V5Manager(), [&](const CZeloV5Device&) { ++count; });
  return count;
}

int CZeloV5Ctl::DistinctConnectedCount() {
  std::vector<CZeloV5Device> seen;
  int count = 0;
  ForEachV5Device(V5Manager(), [&](const CZeloV5Device& d) {
    if (d.connected == 0) return;
    bool known = false;
    for (const CZeloV5Device& s : seen)
      if (s.address == d.address && s.cameraId == d.cameraId) known = true;
    if (!known) ++count;
    seen.push_back(d);
  });
  return count;
}

CLiveData* CZeloV5Ctl::GetLiveData(int16_t node, bool& ok) {
  int32_t flag = ok ? 1 : 0;
  CLiveData* data = m_manager->GetLiveData(node, flag);
  ok = flag != 0;
  return data;
}

void CZeloV5Ctl::ReleaseLiveData(int16_t node, CLiveData* data) {
  m_manager->ReleaseLiveData(node, data);
}

void CZeloV5Ctl::GetAllLiveData(int16_t node, std::vector<CLiveData*>& data,
                                std::vector<int32_t>& flags) {
  m_manager->GetAllLiveData(node, data, flags);
}

void CZeloV5Ctl::ReleaseAllLiveData(int16_t node, std::vector<CLiveData*>& data) {
  std::vector<CLiveData*> list(data.begin(), data.end());
  m_manager->ReleaseAllLiveData(node, list);
  data.clear();
  data.shrink_to_fit();
}

}  // namespace pelmora
