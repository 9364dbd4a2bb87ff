// Camera memory segments around a multi-camera download: the change of a camera's segment with
// retries, the segments remembered when the download starts and put back when it ends, and the
// stop of the plan's cameras.
#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>

#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/cambar/ZeloBusyDlg.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/writers/ConvertingHost.h"
#include "pelmora/writers/SegScanDlg.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

using namespace cambar;

namespace {

constexpr int kSegStringSegmentChanging = 709;
constexpr int kSegStringNotReady = 620;
constexpr int kSegStringScanTitle = 576;
constexpr int kSegStringScanText = 575;

// The scan dialog's surroundings: the bar's wait cursor and message pump.
class SegScanHost : public ConvertingHost {
 public:
  explicit SegScanHost(IZeloBarFrame* frame) : frame_(frame) {}
  void BeginWaitCursor() override {
    if (frame_) frame_->BeginWaitCursor();
  }
  void EndWaitCursor() override {
    if (frame_) frame_->EndWaitCursor();
  }
  void PumpMessages() override { QCoreApplication::processEvents(QEventLoop::AllEvents); }

 private:
  IZeloBarFrame* frame_;
};

// The scanned camera: its document's segment, changed by the bar without the busy window.
class SegScanCamera : public SegmentScanTarget {
 public:
  SegScanCamera(CZeloBar& bar, CDevCtlDoc* doc) : bar_(bar), doc_(doc) {}
  int GetCurrentSegment() override { return doc_->GetCurrentSegment(); }
  bool ChangeSegment(int segment) override { return bar_.ChangeSegment(segment, doc_, 0) == 1; }

 private:
  CZeloBar& bar_;
  CDevCtlDoc* doc_;
};

// Which saved-segment map a document's camera belongs to, by its camera-table entry: 6 JD, 1 QV,
// 5 WK, 0 none (VOKA Eye, or an entry of no series).
int SegKindOfDoc(const CDevCtlDoc* doc) {
  if (doc == nullptr) return 0;
  const CTormavexJdtblParam& entry = doc->m_tableEntry;
  if (entry.IsVokaModel() || doc->GetDocType() == kDocTypeVoka) return 0;
  if (entry.IsJdSeries()) return kDocTypeJd;
  if (entry.IsQvSeries()) return kDocTypeQv;
  if (entry.IsWkSeries()) return kDocTypeWk;
  return 0;
}

std::string SegCidOfDoc(CDevCtlDoc* doc) {
  std::string cid = doc->IsCameraConnected() ? doc->GetCidText() : std::string();
  if (cid.empty() || cid == "---") cid = doc->m_tableEntry.cid;
  return cid;
}

}  // namespace

const std::map<uint16_t, int>& CZeloBar::SavedSegments(int docType) const {
  if (docType == kDocTypeJd) return m_jdSegmentMap;
  if (docType == kDocTypeQv) return m_qvSegmentMap;
  return m_wkSegmentMap;
}

int CZeloBar::ChangeSegment(int segment, CDevCtlDoc* doc, int withDialog) {
  if (doc == nullptr) return 0;
  if (doc->GetCurrentSegment() == segment) return 1;
  if (withDialog != 1) return ChangeSegmentRetry(doc, segment);
  CZeloBusyDlg dialog(LoadString(kSegStringSegmentChanging), *this, this);
  return dialog.RunChangeSegment(doc, segment) == 1 ? 1 : 0;
}

int CZeloBar::SegmentScan(CDevCtlDoc* doc) {
  if (doc == nullptr) return 0;
  if (!doc->IsStateReady()) {
    platform::window::messageBox(LoadString(kSegStringNotReady), {}, platform::window::MB_OK, BoxOwner());
    return 0;
  }
  const std::string title = LoadString(kSegStringScanTitle) + " - [" + doc->GetDisplayName() + "]";
  const int count = std::max(1, doc->GetSegmentCount());
  const int start = doc->GetCurrentSegment();
  ForEachOtherSegment(doc);
  SegScanHost host(m_hosts.frame);
  SegScanCamera camera(*this, doc);
  CSegScanDlg dialog(host, &camera, count, 1, title, LoadString(kSegStringScanText));
  const int end = dialog.DoModal();
  if (m_hosts.frame) m_hosts.frame->BeginWaitCursor();
  const int back = ChangeSegment(start, doc, 1);
  if (m_hosts.frame) m_hosts.frame->EndWaitCursor();
  if (end == CSegScanDlg::kEndFailed || !back) RemoveSegmentRowsOfSameModel(doc);
  return back;
}

int CZeloBar::SegmentScanAll(CDevCtlDoc* callingDoc) {
  std::vector<CDevCtlDoc*> docs;
  GetCameraDocs(docs);
  int result = 1;
  if (!docs.empty()) {
    m_scanningAllSegments = 1;
    std::set<std::string> cameras;
    for (CDevCtlDoc* doc : docs) {
      if (doc == nullptr || !doc->IsCameraConnected()) continue;
      if (!cameras.insert(doc->m_tableEntry.devType + "," + doc->m_tableEntry.cid).second) continue;
      result &= SegmentScan(doc);
    }
    m_scanningAllSegments = 0;
    if (auto* ops = dynamic_cast<IBarCameraDoc*>(callingDoc)) ops->RefreshDocument();
  }
  AskFrameCounterDisplay();
  return result;
}

void CZeloBar::SaveCurrentSegments() {
  if (m_singleSceneDownload) return;
  m_jdSegmentMap.clear();
  m_qvSegmentMap.clear();
  m_wkSegmentMap.clear();
  std::set<std::string> seen;
  for (int i = 0; i < m_downloadParam.GetSceneCount(); ++i) {
    const SceneParam& scene = m_downloadParam.GetScene(i);
    if (!scene.checked || scene.document == nullptr) continue;
    CDevCtlDoc* doc = scene.document;
    if (!seen.insert(SegCidOfDoc(doc)).second) continue;
    // Kept as the camera shows it: the restore asks for this very segment again.
    const int current = doc->GetCurrentSegment();
    switch (SegKindOfDoc(doc)) {
      case kDocTypeJd: m_jdSegmentMap[doc->m_nNode] = current; break;
      case kDocTypeQv: m_qvSegmentMap[doc->m_nNode] = current; break;
      case kDocTypeWk: m_wkSegmentMap[doc->m_nNode] = current; break;
      default: break;
    }
  }
}

void CZeloBar::RestoreSegments() {
  if (m_singleSceneDownload) return;
  if (m_hosts.frame) m_hosts.frame->BeginWaitCursor();
  for (int i = 0; i < m_downloadParam.GetSceneCount(); ++i) {
    CDevCtlDoc* doc = m_downloadParam.GetScene(i).document;
    const int kind = SegKindOfDoc(doc);
    if (kind == 0) continue;
    const std::map<uint16_t, int>& saved = SavedSegments(kind);
    auto found = saved.find(doc->m_nNode);
    if (found == saved.end()) continue;
    if (!ChangeSegment(found->second, doc, 1))
      Log("CZeloBar::RestoreSegments: camera " + doc->GetDisplayName() + " did not go back to segment " +
          std::to_string(found->second));
  }
  // A segment row stays only for a segment of the plan: the others may no longer say what the
  // camera holds there.
  if (IDevDocCameraList* list = CurrentDevDocHosts().cameraList) {
    for (const auto& [doc, segment] : list->SegmentRows()) {
      bool planned = false;
      for (int i = 0; i < m_downloadParam.GetSceneCount() && !planned; ++i) {
        const SceneParam& scene = m_downloadParam.GetScene(i);
        planned = scene.document != nullptr && scene.document->m_nNode == doc->m_nNode &&
                  scene.document->GetDocType() == doc->GetDocType() && scene.segment == segment;
      }
      if (!planned) list->RemoveDocumentRow(*doc, segment);
    }
  }
  if (m_hosts.frame) m_hosts.frame->EndWaitCursor();
}

void CZeloBar::StopPlanCameras(bool all) {
  std::set<const CDevCtlDoc*> stopped;
  for (int i = 0; i < m_downloadParam.GetSceneCount(); ++i) {
    CDevCtlDoc* doc = m_downloadParam.GetScene(i).document;
    if (doc == nullptr || !stopped.insert(doc).second) continue;
    if (!doc->StopAndWait()) Log("CZeloBar::StopPlanCameras: camera " + doc->GetDisplayName() + " did not stop");
    if (!all) break;
  }
}

}  // namespace pelmora
