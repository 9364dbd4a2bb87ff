// The JD document's own picture of its camera: the camera-table entry it takes, the model
// features and live area cached after a connection, the camera mode and its state text, the
// waits for READY, the camera context menu, the save file types and the camera record.
#include <chrono>
#include <thread>

#include "common/camctl/ZeloCtl.h"
#include "pelmora/camdocs/jd/JdParamIds.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"

namespace pelmora {

void CZeloDoc::SetCameraEntry(const CTormavexJdTblCmpst& entry) {
  m_tableEntry = entry;
  baseName = entry.name;
  const ZeloLiveHosts& hosts = CurrentZeloLiveHosts();
  // The model name of the application's camera model table (the code itself without a row).
  m_strModelName = GetModelDisplayName(entry.devType);
  SetTitle(entry.name);
  m_strDisplayLine = entry.ToLine();
  m_nDocType = kDocKind;
  if (hosts.registerDocument) hosts.registerDocument(*this);
  m_nConnectionType = CurrentZeloDocOptions().connectJdType;
}

void CZeloDoc::RefreshCachedSettings() {
  if (m_pZeloCtl != nullptr) {
    try {
      m_nMemorySize = m_pZeloCtl->GetMemorySize();
    } catch (const std::exception& e) {
      ShowReadError(e.what());
    }
  }
  // The features only ever join: a reading that fails later does not take one away.
  if (GetParamLong(jdid::kSegmentCount) > 0) m_nOptionFlags |= 1;
  if (GetParamShort(jdid::kRecEstMode) >= 0) m_nOptionFlags |= 2;
  const int32_t block = GetParamLong(jdid::kCurrentBlock);
  if (block >= 0) {
    m_nOptionFlags |= 4;
    m_nCurrentBlock = block;
  }
  if (GetParamShort(jdid::kRecKnee) >= 0) m_nOptionFlags |= 8;
  m_liveSetting.Parse(GetLiveAreaText(-1));
  m_aeSetting.Parse(GetRecAutoExposureText());
}

void CZeloDoc::UpdateCameraMode(int mode) { SetCameraMode(mode); }

void CZeloDoc::RefreshCameraMode() { UpdateCameraMode(GetModeValue()); }

bool CZeloDoc::WaitForReady() {
  RefreshCameraMode();
  const uint32_t start = TickCount();
  while (!IsStateReady()) {
    StopAndWait();
    DispatchMessages();
    // The mode event may have been handled meanwhile; the camera's mode is read again so that
    // a completed Stop ends the wait even when no event reaches the document.
    RefreshCameraMode();
    if (IsStateReady()) break;
    if (TickCount() - start > static_cast<uint32_t>(m_nReadyTimeout)) return false;
  }
  return true;
}

bool CZeloDoc::WaitUntilReadySleeping() {
  RefreshCameraMode();
  const uint32_t start = TickCount();
  while (!IsStateReady()) {
    StopAndWait();
    const int delay = CurrentZeloLiveOptions().readyStopDelayMs;
    std::this_thread::sleep_for(std::chrono::milliseconds(delay > 0 ? delay : 0));
    RefreshCameraMode();
    if (IsStateReady()) break;
    if (TickCount() - start > static_cast<uint32_t>(m_nReadyTimeout)) return false;
  }
  return true;
}

void CZeloDoc::GetDisabledMenuItems(std::vector<int>& list) const {
  auto& self = const_cast<CZeloDoc&>(*this);
  list.clear();
  if (!self.IsCameraConnected()) {
    list = {3, 4, 5, 6, 7, 9, 12};
    return;
  }
  const auto& locked = CurrentZeloLiveHosts().controlsLocked;
  if (locked && locked()) {
    list = {2, 0, 3, 4, 5, 6, 7, 9, 11, 12};
    return;
  }
  const bool idle = IsIdle();
  if (!idle || self.GetSegmentCount() <= 1) list.push_back(4);
  if (!idle || self.IsMemoryEmpty()) list.push_back(6);
  list.push_back(7);
  const bool hasAe = !m_aeSetting.area.empty();
  if ((!idle && !IsStateView()) || !hasAe) list.push_back(9);
  if (!self.IsRecSettingAvailable()) list.push_back(12);
}

void CZeloDoc::AddFileFilters() {
  m_fileFilters.push_back({1, "avi", "avi", "AVI Files (*.avi)", "|*.avi|"});
  m_fileFilters.push_back({11, "avi", "avi", "AVI (Monochrome) Files (*.avi)", "|*.avi|"});
  m_fileFilters.push_back({7, "mn8t", "tif", "TIFF (Monochrome  8bit) Sequence (*.tif)", "|*.tif|"});
  m_fileFilters.push_back({2, "tif", "tif", "TIFF (24bit) Sequence (*.tif)", "|*.tif|"});
  m_fileFilters.push_back({6, "", "bmp", "BMP (Monochrome) Sequence (*.bmp)", "|*.bmp|"});
  m_fileFilters.push_back({3, "bmp", "bmp", "BMP (24bit) Sequence (*.bmp)", "|*.bmp|"});
  m_fileFilters.push_back({4, "jpg", "jpg", "JPEG Sequence (*.jpg)", "|*.jpg|"});
  m_fileFilters.push_back({8, "raw", "tif", "TIFF16 (RAW) Sequence (*.tif)", "|*.tif|"});
  m_fileFilters.push_back({9, "mn16t", "tif", "TIFF16 (Monochrome 16bit) Sequence (*.tif)", "|*.tif|"});
  m_fileFilters.push_back({10, "cl48t", "tif", "TIFF48 (48bit) Sequence (*.tif)", "|*.tif|"});
  m_fileFilters.push_back({5, "pkv", "pkv", "Pkvd Files (*.pkv)", "|*.pkv|"});
}

void CZeloDoc::FillCameraRecord(CZeloParam& record) {
  CDevCtlDoc::FillCameraRecord(record);
  if ((m_nOptionFlags & 1) != 0) record.curSeg = std::to_string(GetCurrentSegment());
  if ((m_nOptionFlags & 2) != 0) record.estMode = GetEstModeText();
}

}  // namespace pelmora
