// The camera documents registered with the bar: registration by generation, removal when a
// document closes, the lists in camera-list order, the finders, the list icon of a document,
// and the queries over all registered documents.
#include <algorithm>

#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevDocHosts.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

using namespace cambar;

namespace {

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// A QV or WK document's head text: PORTNO in decimal when above 0, else "---".
std::string HeadText(const CDevCtlDoc& doc) {
  return doc.m_tableEntry.camNo > 0 ? std::to_string(doc.m_tableEntry.camNo) : std::string("---");
}

uint8_t ActivityCode(const CDevCtlDoc& doc) { return static_cast<uint8_t>(doc.m_nModeSteps & 0xFF); }

bool IsWaitingCode(uint8_t code) {
  return (code >= 0x40 && code <= 0x43) || (code >= 0x80 && code <= 0x83);
}

bool NotReady(CDevCtlDoc& doc) {
  auto* ops = dynamic_cast<IBarCameraDoc*>(&doc);
  return ops == nullptr || ops->IsNotReady();
}

}  // namespace

CDevCtlDoc* CZeloBar::FindDoc(const CameraMap& map, int node) {
  auto it = map.find(static_cast<uint16_t>(node));
  return it == map.end() ? nullptr : it->second.doc;
}

bool CZeloBar::AnyConnectedIn(const CameraMap& map) {
  return std::any_of(map.begin(), map.end(), [](const auto& e) { return e.second.doc && e.second.doc->IsCameraConnected(); });
}

ICameraChildFrame* CZeloBar::FindFrame(const CameraMap& map, int node) {
  auto it = map.find(static_cast<uint16_t>(node));
  return it == map.end() ? nullptr : it->second.frame;
}

CDevCtlDoc* CZeloBar::FindByName(const CameraMap& map, const std::string& name) {
  for (const auto& [node, entry] : map)
    if (entry.doc != nullptr && entry.doc->GetDisplayName() == name) return entry.doc;
  return nullptr;
}

int CZeloBar::RegisterIn(CameraMap& map, CDevCtlDoc* doc, CZeloCtl* jdControl, CCamCtlBase* serverControl) {
  if (doc == nullptr) return -1;
  ICameraChildFrame* frame = m_hosts.frameOf ? m_hosts.frameOf(*doc) : nullptr;
  map[doc->m_nNode] = CameraMapEntry{doc, frame};
  if (auto* ops = dynamic_cast<IBarCameraDoc*>(doc)) ops->BindController(jdControl, serverControl);
  return 0;
}

int CZeloBar::RegisterVokaDoc(CDevCtlDoc* doc) {
  const int result = RegisterIn(m_vokaCameras, doc, nullptr, m_pVokaCtl.get());
  if (result == 0 && m_pVokaCtl && m_pVokaCtl->Events()) {
    m_pVokaCtl->Events()->SetNode(static_cast<int16_t>(doc->m_nNode));
    m_pVokaCtl->Events()->SetDocument(dynamic_cast<IVokaStateTexts*>(doc));
  }
  return result;
}

int CZeloBar::RegisterCameraDoc(CDevCtlDoc* doc) {
  if (doc == nullptr) return -1;
  switch (doc->GetDocType()) {
    case kDocTypeWk: return RegisterWkDoc(doc);
    case kDocTypeQv: return RegisterQvDoc(doc);
    case kDocTypeJd: return RegisterJdDocument(doc);
    case kDocTypeVoka: return BindVokaDocument(doc);
    default: return -1;
  }
}

int CZeloBar::UnregisterCameraDoc(CDevCtlDoc* doc) {
  if (doc == nullptr) return -1;
  CameraMap* map = nullptr;
  switch (doc->GetDocType()) {
    case kDocTypeJd: map = &m_jdCameras; break;
    case kDocTypeWk: map = &m_wkCameras; break;
    case kDocTypeQv: map = &m_qvCameras; break;
    case kDocTypeVoka: map = &m_vokaCameras; break;
    default: return -1;
  }
  m_resyncAfterClose = 0;
  auto it = map->find(doc->m_nNode);
  if (it != map->end() && it->second.doc == doc) map->erase(it);
  RemoveDocFromScenes(doc);
  // Its reports held back while another one was handled would be posted again after the
  // document has gone.
  std::erase_if(m_multiDownloadQueue, [doc](CMultiDloadMsg* queued) {
    if (queued->document != doc) return false;
    delete queued;
    return true;
  });
  m_savedTriggers.erase(doc);
  ForgetChipSelection(doc);
  if (map == &m_vokaCameras && m_pVokaCtl && m_pVokaCtl->Events()) m_pVokaCtl->Events()->SetDocument(nullptr);
  if (map == &m_jdCameras) {
    const size_t left = m_jdCameras.size();
    if (m_closeAllRequested || left <= 1) {
      auto* ops = dynamic_cast<IBarCameraDoc*>(doc);
      if (ops && ops->GetHubRoleText() == "Master") m_resyncAfterClose = 1;
    } else {
      m_resyncAfterClose = 1;
    }
  }
  return static_cast<int>(map->size());
}

bool CZeloBar::IsRegisteredCameraDoc(const CDevCtlDoc* doc) const {
  if (doc == nullptr) return false;
  for (const CameraMap* map : {&m_qvCameras, &m_wkCameras, &m_jdCameras, &m_vokaCameras})
    for (const auto& [node, entry] : *map)
      if (entry.doc == doc) return true;
  return false;
}

void CZeloBar::RemoveDocFromScenes(CDevCtlDoc* doc) {
  auto detach = [doc](SceneParam& scene) {
    if (scene.document == doc) scene.document = nullptr;
  };
  for (SceneParam& scene : m_sceneList) detach(scene);
  for (int i = 0; i < m_downloadParam.GetSceneCount(); ++i) detach(m_downloadParam.GetScene(i));
  for (int i = 0; i < m_savedDownloadParam.GetSceneCount(); ++i) detach(m_savedDownloadParam.GetScene(i));
  if (m_pCommandDoc == doc) m_pCommandDoc = nullptr;
  if (m_pPendingDoc == doc) m_pPendingDoc = nullptr;
  std::erase_if(m_pendingScenes, [doc](const auto& key) { return key.first == doc; });
}

bool CZeloBar::ListRows(std::vector<CDevCtlDoc*>& rows) {
  rows.clear();
  if (m_hosts.frame == nullptr) return false;
  if (m_hosts.frame->GetCameraListDocuments(rows)) return true;
  // The camera list has no rows of its own: the registered documents in node order.
  for (const CameraMap* map : {&m_qvCameras, &m_wkCameras, &m_jdCameras, &m_vokaCameras})
    for (const auto& [node, entry] : *map)
      if (entry.doc) rows.push_back(entry.doc);
  return true;
}

void CZeloBar::CollectInListOrder(const CameraMap& map, bool connectedOnly, std::vector<CDevCtlDoc*>& out) {
  std::vector<CDevCtlDoc*> rows;
  if (!ListRows(rows)) return;
  for (CDevCtlDoc* row : rows) {
    const bool mapped = std::any_of(map.begin(), map.end(), [row](const auto& e) { return e.second.doc == row; });
    if (!mapped || std::find(out.begin(), out.end(), row) != out.end()) continue;
    if (connectedOnly && !row->IsCameraConnected()) continue;
    out.push_back(row);
  }
}

void CZeloBar::GetCameraDocs(std::vector<CDevCtlDoc*>& out) {
  out.clear();
  std::vector<CDevCtlDoc*> qv, wk, jd, voka, rows;
  GetQvDocs(qv);
  GetWkDocs(wk);
  GetJdDocs(jd);
  GetVokaDocs(voka);
  if (!ListRows(rows)) return;
  for (CDevCtlDoc* row : rows)
    for (const auto* list : {&qv, &wk, &jd, &voka})
      if (std::find(list->begin(), list->end(), row) != list->end()) {
        out.push_back(row);
        break;
      }
}

void CZeloBar::AllRegisteredDocs(std::vector<CDevCtlDoc*>& out) { GetCameraDocs(out); }

CDevCtlDoc* CZeloBar::FindConnectedIn(const CameraMap& map, const std::string& devType,
                                      const std::string& cid, const std::string* head) const {
  for (const auto& [node, entry] : map) {
    CDevCtlDoc* doc = entry.doc;
    if (doc == nullptr || !doc->IsCameraConnected()) continue;
    if (Trim(doc->m_tableEntry.devType) != devType || doc->m_tableEntry.cid != cid) continue;
    if (head && HeadText(*doc) != *head) continue;
    return doc;
  }
  return nullptr;
}

CDevCtlDoc* CZeloBar::FindConnectedQvDoc(const std::string& t, const std::string& c) const {
  return FindConnectedIn(m_qvCameras, t, c, nullptr);
}
CDevCtlDoc* CZeloBar::FindConnectedQvHeadDoc(const std::string& t, const std::string& c, const std::string& h) const {
  return FindConnectedIn(m_qvCameras, t, c, &h);
}
CDevCtlDoc* CZeloBar::FindConnectedWkDoc(const std::string& t, const std::string& c) const {
  return FindConnectedIn(m_wkCameras, t, c, nullptr);
}
CDevCtlDoc* CZeloBar::FindConnectedWkHeadDoc(const std::string& t, const std::string& c, const std::string& h) const {
  return FindConnectedIn(m_wkCameras, t, c, &h);
}
CDevCtlDoc* CZeloBar::FindConnectedDoc(const std::string& t, const std::string& c) const {
  CDevCtlDoc* doc = FindConnectedQvDoc(t, c);
  return doc ? doc : FindConnectedWkDoc(t, c);
}
CDevCtlDoc* CZeloBar::FindConnectedHeadDoc(const std::string& t, const std::string& c, const std::string& h) const {
  CDevCtlDoc* doc = FindConnectedQvHeadDoc(t, c, h);
  return doc ? doc : FindConnectedWkHeadDoc(t, c, h);
}

void CZeloBar::GetSameCameraJdDocs(CDevCtlDoc* doc, std::vector<CDevCtlDoc*>& out) {
  if (doc == nullptr) return;
  std::vector<CDevCtlDoc*> jd;
  GetJdDocs(jd);
  const auto& e = doc->m_tableEntry;
  for (CDevCtlDoc* other : jd) {
    const auto& o = other->m_tableEntry;
    if (o.name == e.name && o.devType == e.devType && o.cid == e.cid && HasHeadNumber(e) && HasHeadNumber(o))
      out.push_back(other);
  }
}

int CZeloBar::ComputeListIconState(int s, CDevCtlDoc* d) {
  if (d == nullptr) return s;
  const bool saved = d->m_strSaveStatus == LoadString(CDevCtlDoc::kStringSaved);
  const auto& entry = d->m_tableEntry;
  const bool connected = d->IsCameraConnected();
  if (entry.IsQvSeries()) {
    auto* ops = dynamic_cast<IBarCameraDoc*>(d);
    const std::string lock = ops ? ops->GetLockText(false) : std::string();
    // Per kind: ZIVE, PC, BOTH, other (each unsaved, saved), then not connected.
    static constexpr int kIcons[4][9] = {{14, 15, 16, 17, 18, 19, 3, 10, 7},
                                         {25, 26, 23, 24, 27, 28, 20, 22, 21},
                                         {34, 35, 32, 33, 36, 37, 29, 31, 30},
                                         {43, 44, 41, 42, 45, 46, 38, 40, 39}};
    const int kind = entry.headKind;
    if (kind < 1 || kind > 4) return s;
    const int* row = kIcons[kind - 1];
    if (!connected) return row[8];
    const int column = lock == "ZIVE" ? 0 : lock == "PC" ? 2 : lock == "BOTH" ? 4 : 6;
    return row[column + (saved ? 1 : 0)];
  }
  if (entry.IsWkSeries()) return connected ? 3 : 7;
  if (entry.IsJdSeries()) {
    if (saved) {
      if (s == 1) s = 8;
      else if (s == 11) s = 13;
    } else {
      if (s == 8) s = 1;
      else if (s == 13) s = 11;
    }
    if (s == 11) s = 1;
    else if (s == 12) s = 5;
    else if (s == 13) s = 8;
    if (HasHeadNumber(entry)) {
      std::vector<CDevCtlDoc*> same;
      GetSameCameraJdDocs(d, same);
      if (same.size() >= 2) {
        for (CDevCtlDoc* other : same) {
          if (other->m_tableEntry.camNo < entry.camNo) {
            if (s == 1) s = 11;
            else if (s == 5) s = 12;
            else if (s == 8) s = 13;
            break;
          }
        }
      }
    }
    return s;
  }
  if (entry.devType.find("voka") != std::string::npos) return connected ? 3 : 7;
  return s;
}

void CZeloBar::RecordJdSyncStarted(int node, int status) {
  CDevCtlDoc* doc = FindJdDoc(node);
  if (doc == nullptr) return;
  if (doc->m_cmdEndStatus.value1 != 0) doc->m_cmdEndStatus = CCommandEndStatus{1, 1, status};
}

CDevCtlDoc* CZeloBar::FindFrameStraddlingDoc(const std::vector<CDevCtlDoc*>& list) {
  for (CDevCtlDoc* doc : list) {
    auto* ops = dynamic_cast<IBarCameraDoc*>(doc);
    if (ops && ops->IsFrameStraddlingSupported()) return doc;
  }
  return list.empty() ? nullptr : list.back();
}

CDevCtlDoc* CZeloBar::TakePendingDoc() {
  CDevCtlDoc* pending = m_pPendingDoc;
  m_pPendingDoc = nullptr;
  std::vector<CDevCtlDoc*> rows;
  if (pending == nullptr || !ListRows(rows)) return nullptr;
  return std::find(rows.begin(), rows.end(), pending) != rows.end() ? pending : nullptr;
}

CLuvexDoc* CZeloBar::TakeOpenedRecDoc() {
  CLuvexDoc* opened = m_pOpenedRecDoc;
  m_pOpenedRecDoc = nullptr;
  if (opened == nullptr || !m_hosts.openDocuments) return nullptr;
  const auto docs = m_hosts.openDocuments();
  return std::find(docs.begin(), docs.end(), opened) != docs.end() ? opened : nullptr;
}

void CZeloBar::ForgetOpenedDocument(const CLuvexDoc* doc) {
  if (doc == nullptr) return;
  if (m_pOpenedRecDoc == doc) m_pOpenedRecDoc = nullptr;
  std::vector<CDevCtlDoc*> cameras;
  GetCameraDocs(cameras);
  for (CDevCtlDoc* camera : cameras)
    if (camera->m_tumbleVox.document == doc) camera->m_tumbleVox.document = nullptr;
  for (CTumbleVoxParam& entry : m_tumbleVoxParams)
    if (entry.document == doc) entry.document = nullptr;
}

bool CZeloBar::IsWarningDispIdle() {
  std::vector<CDevCtlDoc*> rows;
  if (!ListRows(rows)) return true;
  for (CDevCtlDoc* doc : rows) {
    const int type = doc->GetDocType();
    if (type == kDocTypeRecording) return false;
    if ((type == kDocTypeQv || type == kDocTypeWk) && doc->IsCameraConnected()) return false;
  }
  return true;
}

// ---- queries over all registered documents ----

bool CZeloBar::AnyDocInState(const std::string& state) {
  std::vector<CDevCtlDoc*> docs;
  AllRegisteredDocs(docs);
  return std::any_of(docs.begin(), docs.end(),
                     [&](CDevCtlDoc* d) { return d->IsCameraConnected() && d->IsState(state); });
}

bool CZeloBar::AllDocsInState(const std::string& state, int generationCode) {
  std::vector<CDevCtlDoc*> docs;
  switch (generationCode) {
    case kDocTypeJd: GetJdDocs(docs); break;
    case kDocTypeQv: GetQvDocs(docs); break;
    case kDocTypeWk: GetWkDocs(docs); break;
    default: AllRegisteredDocs(docs); break;
  }
  if (docs.empty() || !IsCameraConnected()) return false;
  for (CDevCtlDoc* d : docs)
    if (d->IsCameraConnected() && !d->IsState(state)) return false;
  return true;
}

bool CZeloBar::AnyCameraReady() {
  std::vector<CDevCtlDoc*> docs;
  AllRegisteredDocs(docs);
  return std::any_of(docs.begin(), docs.end(), [](CDevCtlDoc* d) { return d->IsCameraConnected() && !NotReady(*d); });
}

void CZeloBar::UpdateDocStates(CDevCtlDoc* doc) {
  if (m_hosts.frame == nullptr) return;
  std::vector<CDevCtlDoc*> docs;
  if (doc) docs.push_back(doc);
  else AllRegisteredDocs(docs);
  for (CDevCtlDoc* d : docs) {
    d->m_nStatusCode = ComputeListIconState(d->m_nStatusCode, d);
    if (IDevDocCameraList* list = CurrentDevDocHosts().cameraList) list->UpdateDocumentState(*d);
  }
}

int CZeloBar::UpdateStateDisplay() {
  std::vector<CDevCtlDoc*> docs;
  AllRegisteredDocs(docs);
  int code = 0;
  bool allConnectedWait = true, unconnectedActive = false, anyConnected = false;
  for (CDevCtlDoc* d : docs) {
    uint8_t c = ActivityCode(*d);
    // Whether a connected camera holds a recording is read now: its step noted it when the
    // step came, which may be before its recording's blocks were read.
    if (d->IsCameraConnected()) c = static_cast<uint8_t>((c & ~0x02u) | (d->IsMemoryEmpty() ? 0x02u : 0u));
    code |= c;
    if (d->IsCameraConnected()) {
      anyConnected = true;
      if ((c & 0x40) == 0) allConnectedWait = false;
    } else if (c & 0x80) {
      unconnectedActive = true;
    }
  }
  if (anyConnected && allConnectedWait && unconnectedActive) code |= 0x01;
  if (m_hosts.frame) m_hosts.frame->ShowStateDisplay(code, !docs.empty());
  return code;
}

void CZeloBar::ReleaseActivityBarrier() {
  std::vector<CDevCtlDoc*> docs;
  GetDocsInListOrder(docs);
  for (CDevCtlDoc* d : docs)
    if (d->m_bStepWaiting == 0 && !IsWaitingCode(ActivityCode(*d))) return;
  for (CDevCtlDoc* d : docs) {
    const auto code = static_cast<uint16_t>((ActivityCode(*d) & 0x43) | 0x40);
    d->m_nModeSteps = static_cast<uint16_t>((d->m_nModeSteps & 0xFF00) | code);
    d->m_bStepWaiting = 0;
  }
  // The cameras are ready for the next recording together: the Recording Status says so.
  UpdateStateDisplay();
}

void CZeloBar::NoteRecordingEnded(CDevCtlDoc& doc) {
  doc.NoteModeStep(0x04);
  // A camera already back in READY when its recording's end comes (its mode change came
  // first) is noted READY now; the cameras pass the barrier together once each is.
  if ((ActivityCode(doc) & 0xFC) == 0x04 && doc.IsStateReady()) doc.NoteModeStep(0x40);
}

void CZeloBar::NoteReadyCameras() {
  // A connected camera READY from the start reports no mode change: its step is noted here,
  // where it stayed idle (the Recording Status read UNCONNECTED for a READY JD camera).
  std::vector<CDevCtlDoc*> docs;
  AllRegisteredDocs(docs);
  for (CDevCtlDoc* d : docs)
    if (d->IsCameraConnected() && d->IsStateReady() && (ActivityCode(*d) & 0xFC) == 0x80) d->NoteModeStep(0x40);
}

bool CZeloBar::AnyDocUsable() {
  std::vector<CDevCtlDoc*> docs;
  AllRegisteredDocs(docs);
  IDevDocCameraList* list = CurrentDevDocHosts().cameraList;
  return std::any_of(docs.begin(), docs.end(), [list](CDevCtlDoc* d) {
    return !NotReady(*d) || (list && list->CountSubRows(*d) > 1);
  });
}

bool CZeloBar::AnyDocHasII() {
  std::vector<CDevCtlDoc*> docs;
  AllRegisteredDocs(docs);
  const bool forced = Opt().enableIISensor != 0;
  return std::any_of(docs.begin(), docs.end(), [forced](CDevCtlDoc* d) {
    if (d->GetDocType() != kDocTypeJd) return false;
    if (forced) return true;
    auto* ops = dynamic_cast<IBarCameraDoc*>(d);
    return ops && ops->HasImageIntensifier();
  });
}

void CZeloBar::RefreshFrameSizeTexts() {
  std::vector<CDevCtlDoc*> docs;
  AllRegisteredDocs(docs);
  for (CDevCtlDoc* d : docs) {
    if (!d->IsCameraConnected()) continue;
    const int type = d->GetDocType();
    if (type == kDocTypeQv || type == kDocTypeWk)
      d->RefreshFrameSizeCode();
    else
      d->m_strFrameSizeCode.clear();
  }
}

void CZeloBar::GetQv8Docs(std::vector<CDevCtlDoc*>& out) {
  out.clear();
  std::vector<CDevCtlDoc*> qv;
  GetQvDocs(qv);
  for (CDevCtlDoc* d : qv)
    if (d->m_tableEntry.devType.find("qv8") != std::string::npos) out.push_back(d);
}

std::vector<CDevCtlDoc*> CZeloBar::GetSameModelDocs(CDevCtlDoc* doc) {
  std::vector<CDevCtlDoc*> out;
  if (doc == nullptr || !doc->m_tableEntry.IsQvSeries() || !doc->m_tableEntry.IsQvWithHead()) return out;
  std::vector<CDevCtlDoc*> qv;
  GetQvDocs(qv);
  for (CDevCtlDoc* d : qv)
    if (d->m_tableEntry.devType == doc->m_tableEntry.devType && d->m_tableEntry.cid == doc->m_tableEntry.cid)
      out.push_back(d);
  return out;
}

int CZeloBar::RemoveSegmentRowsOfSameModel(CDevCtlDoc* doc) {
  IDevDocCameraList* list = CurrentDevDocHosts().cameraList;
  if (list == nullptr) return 0;
  for (CDevCtlDoc* d : GetSameModelDocs(doc)) {
    const int count = d->GetSegmentCount();
    for (int segment = 1; segment <= count; ++segment) list->RemoveDocumentRow(*d, segment);
  }
  return 1;
}

void CZeloBar::RenewListItemsOfSameCamera(CDevCtlDoc* doc) {
  if (doc == nullptr) return;
  std::vector<CDevCtlDoc*> docs;
  AllRegisteredDocs(docs);
  for (CDevCtlDoc* d : docs)
    if (d->m_tableEntry.cid == doc->m_tableEntry.cid && d->m_tableEntry.devType == doc->m_tableEntry.devType)
      d->MarkItemListDirty();
}

void CZeloBar::AppendFrameDocs(std::vector<CDevCtlDoc*>& list, const std::vector<CDevCtlDoc*>& windowDocs) {
  std::vector<CDevCtlDoc*> held, part;
  for (auto getter : {&CZeloBar::GetQvDocs, &CZeloBar::GetWkDocs, &CZeloBar::GetJdDocs, &CZeloBar::GetVokaDocs}) {
    part.clear();
    (this->*getter)(part);
    held.insert(held.end(), part.begin(), part.end());
  }
  for (CDevCtlDoc* doc : windowDocs)
    if (doc != nullptr && std::find(held.begin(), held.end(), doc) != held.end()) list.push_back(doc);
}

std::unique_ptr<CamListRowItem> CZeloBar::NoteSegmentChange(const CDevCtlDoc& doc) {
  IDevDocCameraList* list = CurrentDevDocHosts().cameraList;
  return list ? list->CopyDocumentItem(doc) : nullptr;
}

void CZeloBar::RefreshSegmentDisplay() {
  std::vector<CDevCtlDoc*> docs;
  GetCameraDocs(docs);
  for (CDevCtlDoc* doc : docs)
    if (doc) doc->MarkItemListDirty();
}

}  // namespace pelmora
