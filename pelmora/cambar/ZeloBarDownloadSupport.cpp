// Small operations of the bar around the download plan and the scene list: the waveform file
// beside a download, the acquisition add-ins taken at start-up, the renaming of the scene list,
// the start of a multi-camera download, the next block and the end test of a USB save, and a
// camera's time range from the start-up connection list.
#include <cstdlib>
#include <vector>

#include "pelmora/cambar/BarTextFormat.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/SceneFileNames.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/wave/WaveDataSet.h"

namespace pelmora {

using namespace cambar;

namespace {

// USB save states of a scene (the step kind last recorded for it).
constexpr int kUsbStateRecorded = 1;
constexpr int kUsbStateBlockSaved = 7;
constexpr int kUsbStateRecordedAgain = 8;
constexpr int kUsbStateStopped = 9;
constexpr int kUsbStateInterrupted = 10;
// What the step after a saved block asks for: move to another block, or the save has ended.
constexpr platform::window::LPARAM kUsbNextBlock = 2;
constexpr platform::window::LPARAM kUsbAllSaved = 8;
// The download type of a camera that only writes recorded files.
constexpr int kRecordedFileType = 5;

bool IsUsbBlockDone(int state) {
  return state == kUsbStateBlockSaved || state == kUsbStateStopped || state == kUsbStateInterrupted;
}

std::string SceneCid(const SceneParam& scene) { return scene.document ? scene.document->GetCidText() : std::string(); }

// A decimal number of seconds; false for a text that is not one.
bool ParseConnectSeconds(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end != text.c_str();
}

}  // namespace

void CZeloBar::GetWaveFilePath(std::string& path) {
  if (m_singleSceneDownload) {
    if (m_downloadParam.GetSceneCount() > 0)
      path = ReplaceExtension(m_downloadParam.GetScene(0).GetFilePath(), m_downloadExt);
    return;
  }
  path = FormatBarText("%s/%s.%s", {m_downloadParam.GetFirstCheckedFolder(), m_downloadName, m_downloadExt});
}

int CZeloBar::InitAcqAddins() {
  int found = 0;
  if (m_hosts.acqAddinTables) {
    std::vector<void*> tables = m_hosts.acqAddinTables();
    found = tables.empty() ? 0 : 1;
    m_addinTables.insert(m_addinTables.end(), tables.begin(), tables.end());
  }
  if (HasAcqAddins()) {
    if (addAcqConfigButton) addAcqConfigButton();
    m_downloadName = Opt().downloadPrefix;
  }
  return found;
}

int CZeloBar::TakeWaveAddins(const std::vector<void*>& tables) {
  std::vector<addin::AIHFT> usable;
  for (void* table : tables) {
    AIWio addin(static_cast<addin::AIHFT>(table));
    if (!addin.IsValid()) continue;
    usable.push_back(static_cast<addin::AIHFT>(table));
    SetDownloadExt(addin.GetExtension());
  }
  if (!waveFileAddin && !usable.empty())
    waveFileAddin = [usable](const std::string& path) { return FindWaveFileAddinIn(usable, path); };
  return TakeAcquisitionAddins();
}

void CZeloBar::SetDownloadName(const std::string& text) {
  if (!text.empty()) m_downloadName = text;
}

void CZeloBar::SetDownloadExt(const std::string& text) { m_downloadExt = text; }

void CZeloBar::RenameScenes() {
  ContDownloadParam names{std::string(), 1};
  names.SetScenes(m_sceneList);
  const int64_t sequence = names.NextSequenceNumber(0, m_downloadName, true, true);
  for (SceneParam& scene : m_sceneList) {
    if (scene.document == nullptr || scene.overwrite) continue;
    SceneParam copy = scene;
    if (!m_downloadName.empty()) copy.RemoveNamePrefix(m_downloadName);
    const int type = scene.document->CountDownloadOutputTypes() > 1 ? copy.convType.type : kRecordedFileType;
    copy.MakeDownloadPath(type, std::string(), sequence, false, true);
    scene.SetFileNameOnly(copy.GetFileName());
    scene.SetFilePath(copy.GetFilePath());
  }
  // The heads of one camera report one camera number: their fresh names would be one file.
  ContDownloadParam renamed{std::string(), 1};
  renamed.scenes = m_sceneList;
  renamed.ResolveDuplicateNames();
  m_sceneList = renamed.scenes;
}

int CZeloBar::StartFirstMultiDownload() {
  std::vector<int> order;
  m_downloadParam.GetPendingCameraOrder(order);
  for (int index : order) {
    SceneParam& scene = m_downloadParam.GetScene(index);
    if (!scene.checked) continue;
    CMultiDloadMsg* message = MakeMultiDloadMsg(scene.document, 0);
    if (!m_window || !m_window->post(kMsgMultiDownload, reinterpret_cast<WPARAM>(message), 0)) {
      delete message;
      Log("CZeloBar::StartFirstMultiDownload: the download report could not be posted");
      return 0;
    }
    return 1;
  }
  return 0;
}

int CZeloBar::FindNextUsbScene(int& node, int& segment, int typeCode) {
  std::string cid;
  bool cidFound = false;
  for (const SceneParam& scene : m_downloadParam.scenes) {
    if (scene.document && scene.document->m_nNode == node && scene.document->GetDocType() == typeCode) {
      cid = SceneCid(scene);
      cidFound = true;
      break;
    }
  }
  // A block whose save has ended (saved, stopped or interrupted) is not chosen again.
  auto candidate = [&](const SceneParam& scene) {
    return scene.checked && scene.document && !IsUsbBlockDone(scene.usbSaveState) &&
           (cidFound ? SceneCid(scene) == cid : SceneCid(scene).empty());
  };
  for (const SceneParam& scene : m_downloadParam.scenes) {
    if (candidate(scene) && scene.document->m_nNode != node && scene.segment == segment) {
      node = scene.document->m_nNode;
      return 1;
    }
  }
  for (const SceneParam& scene : m_downloadParam.scenes) {
    if (candidate(scene) && scene.document->m_nNode == node && scene.segment != segment) {
      segment = scene.segment;
      return 1;
    }
  }
  return 0;
}

void CZeloBar::FinishUsbBlock(UINT message, CDevCtlDoc* doc, WPARAM wParam, int extra) {
  if (doc == nullptr) return;
  const int type = doc->GetDocType();
  const int receivedNode = static_cast<int>(wParam & 0xFFFF);
  const int receivedSegment = static_cast<int>((wParam >> 16) & 0xFFFF);
  const bool single = m_downloadParam.GetSceneCount() == 1;
  IUsbSaveWindows* windows = m_hosts.usbSave;
  if (!single && windows && windows->HasMulti()) {
    m_inUsbSaveUpdate = 1;
    windows->RowValue(receivedNode, receivedSegment, type, 0, std::string());
    m_inUsbSaveUpdate = 0;
  }
  int node = receivedNode, segment = receivedSegment;
  if (FindNextUsbScene(node, segment, type)) {
    const WPARAM next = (static_cast<WPARAM>(static_cast<uint16_t>(segment)) << 16) | static_cast<uint16_t>(node);
    if (m_window) m_window->post(message, next, kUsbNextBlock);
  } else {
    if (single && windows && windows->HasSingle()) windows->SingleMessage(LoadString(kUsbSaveEndedString));
    if (m_window) m_window->post(message, wParam, kUsbAllSaved);
  }
  SetSceneUsbState(receivedNode, receivedSegment, extra, type);
}

int CZeloBar::IsUsbSaveFinished() {
  std::string passedCid;
  for (const SceneParam& scene : m_downloadParam.scenes) {
    if (!scene.checked) continue;
    const std::string cid = SceneCid(scene);
    if (cid == passedCid) continue;
    const int state = scene.usbSaveState;
    if (state == kUsbStateStopped || state == kUsbStateInterrupted) passedCid = cid;
    if (state != kUsbStateRecorded && state != kUsbStateBlockSaved && state != kUsbStateRecordedAgain &&
        state != kUsbStateStopped && state != kUsbStateInterrupted)
      return 0;
  }
  return 1;
}

std::string CZeloBar::ConnectDeviceType(CDevCtlDoc* doc) {
  if (doc->IsCameraConnected()) {
    const std::string reported = doc->GetDeviceTypeText();
    if (!reported.empty() && reported != "---") return reported;
  }
  return doc->m_tableEntry.devType;
}

bool CZeloBar::FindConnectEntryTimes(CDevCtlDoc* doc, std::string& begin, std::string& end) {
  if (doc == nullptr || !autoConnectList) return false;
  const CTormavexJdtblParam& entry = doc->m_tableEntry;
  const std::string own[] = {entry.name, entry.ipAddress, entry.cid, ConnectDeviceType(doc), entry.camNoText,
                             entry.GetHeadKindText()};
  constexpr size_t kCompared[] = {0, 1, 2, 3, 4, 7};  // NICKNAME, IPADDRESS, CID, DEV_TYPE, PORTNO, CAM_TYPE
  for (const AutoConnectItems& items : autoConnectList()) {
    bool same = true;
    for (size_t i = 0; i < std::size(kCompared) && same; ++i) same = items[kCompared[i]] == own[i];
    if (!same || items[5].empty() || items[6].empty()) continue;
    begin = items[5];
    end = items[6];
    return true;
  }
  return false;
}

int CZeloBar::GetConnectParamTimes(CDevCtlDoc* doc, double& begin, double& end) {
  std::string first, last;
  double b = 0.0, e = 0.0;
  if (!FindConnectEntryTimes(doc, first, last) || !ParseConnectSeconds(first, b) || !ParseConnectSeconds(last, e))
    return 0;
  begin = b;
  end = e;
  return 1;
}

void CZeloBar::GetLoopDownloadTimes(CDevCtlDoc& doc, double& start, double& end) {
  if (GetConnectParamTimes(&doc, start, end) == 1) return;
  ComputeSyncTimes(doc, start, end);
}

}  // namespace pelmora
