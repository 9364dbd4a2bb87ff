// The live polling timer's work: the newest live image of every QV and WK camera handed to its
// document (every head of a multi-head body into the body's layout display), and the texts
// through which camera errors and download problems reach the warning log and the summaries.

#include <QDateTime>
#include <QMetaObject>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/camctl/LiveData.h"
#include "common/camctl/ZeloNode.h"
#include "pelmora/camparam/SameDataCheckStr.h"
#include "pelmora/cambar/BarTextFormat.h"
#include "pelmora/cambar/LivePicture.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/docview/ExposureDisplay.h"
#include "pelmora/shell/StringTable.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace pelmora {

using namespace cambar;

namespace {

std::string TrimLiveText(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Hands a live picture with its information text to the document: a document that keeps its
// own picture takes it, any other gets it as its frame bitmap.
void HandLivePicture(CDevCtlDoc* doc, const std::string& info, const QImage& picture) {
  auto* ops = dynamic_cast<IBarCameraDoc*>(doc);
  if (ops) ops->OnLiveInformation(info);
  if (ops && ops->TakeLiveImage(picture)) return;
  // The document's exposure view applies to live images as to every other frame.
  if (platform::gdi::BitmapPtr bitmap = BitmapFromPicture(picture)) {
    doc->SetFrameBitmap(ApplyExposureDisplay(*doc, std::move(bitmap)));
  }
}

uint32_t LiveStampNow() { return static_cast<uint32_t>(QDateTime::currentMSecsSinceEpoch()); }

// The size of a live buffer slot of the controller: a picture is never read beyond it, whatever
// the header in the slot claims.
size_t LiveSlotBytes(bool v5) { return v5 ? kZeloV5LiveCapacity : kZeloV6LiveCapacity; }

}  // namespace

bool CZeloBar::FetchLiveImage(CDevCtlDoc* doc) {
  if (doc == nullptr) return false;
  const auto node = static_cast<int16_t>(doc->m_nNode);
  CDraloCtl* ctl = FindDoc(m_qvCameras, node) == doc   ? m_pV5Ctl.get()
                   : FindDoc(m_wkCameras, node) == doc ? m_pV6Ctl.get()
                                                       : nullptr;
  if (ctl == nullptr) return false;
  bool ok = true;
  CLiveData* live = ctl->GetLiveData(node, ok);
  if (!ok) AddWarnings({FormatBarText("[%s]LiveDataBuff Error", {doc->GetDisplayName()})});
  if (live == nullptr) return false;
  const QImage picture = LivePictureFromDib(live->image, LiveSlotBytes(ctl == m_pV5Ctl.get()));
  if (!picture.isNull()) HandLivePicture(doc, live->text, picture);
  else ulvo::DebugOutput("CZeloBar::FetchLiveImage( Node[%d] ) picture could not be made\n", node);
  const auto frameKey = static_cast<int16_t>(std::atoi(live->GetField(1).c_str()));
  const auto frameTag = static_cast<int32_t>(std::strtol(live->GetField(2).c_str(), nullptr, 10));
  // The image goes back to the controller's buffer before anything else can take a turn.
  ctl->ReleaseLiveData(node, live);
  ctl->Signal(node, kIdLive, 0);
  ctl->SignalFrame(node, frameKey, frameTag);
  return true;
}

bool CZeloBar::FetchMultiHeadLiveImages(CDevCtlDoc* doc) {
  if (doc == nullptr) return false;
  // The table's code may carry the blank that pads it to four characters ("qv5 "); the finder
  // compares the code itself.
  CDevCtlDoc* owner = FindConnectedDoc(TrimLiveText(doc->m_tableEntry.devType), doc->m_tableEntry.cid);
  if (owner == nullptr || !IsMultiHeadDoc(owner)) return false;
  const auto node = static_cast<int16_t>(owner->m_nNode);
  CDraloCtl* ctl = FindDoc(m_qvCameras, node) == owner ? m_pV5Ctl.get() : m_pV6Ctl.get();
  if (ctl == nullptr) return false;
  std::vector<CLiveData*> images;
  std::vector<int32_t> valid;
  ctl->GetAllLiveData(node, images, valid);
  bool any = false;
  for (size_t i = 0; i < images.size(); ++i) {
    CLiveData* live = images[i];
    if (live == nullptr) continue;
    any = true;
    if (i < valid.size() && valid[i] == 0)
      AddWarnings({FormatBarText("[%s]LiveDataBuff Error", {owner->GetDisplayName()})});
    const QImage picture = LivePictureFromDib(live->image, LiveSlotBytes(ctl == m_pV5Ctl.get()));
    if (picture.isNull()) continue;
    const std::string devType = TrimLiveText(live->deviceText);
    const std::string cid = std::to_string(live->cameraId);
    const std::string item0 = live->GetField(0);
    const int head = static_cast<int16_t>(std::atoi(item0.c_str()));
    const std::string headText = item0.empty() ? std::string("-1") : std::to_string(std::atoi(item0.c_str()));
    const FramePos pos{static_cast<int16_t>(std::atoi(live->GetField(1).c_str())),
                       static_cast<int32_t>(std::strtol(live->GetField(2).c_str(), nullptr, 10))};
    platform::gdi::BitmapPtr bitmap = BitmapFromPicture(picture);
    if (CDevCtlDoc* headDoc = FindConnectedHeadDoc(devType, cid, headText)) {
      HandLivePicture(headDoc, live->text, picture);
      const std::string caption = FormatBarText("%s [%d]", {headDoc->GetNicknameText(), int64_t{head}});
      DrawLayoutHead(devType, cid, head, bitmap.get(), caption, true);
      if (ICameraChildFrame* frame = m_hosts.frameOf ? m_hosts.frameOf(*headDoc) : nullptr) frame->Redraw();
      const auto headNode = static_cast<int16_t>(headDoc->m_nNode);
      ctl->Signal(headNode, kIdLive, 0);
      ctl->SignalFrame(headNode, pos.block, pos.frame);
    } else {
      // A head without a document of its own: the owning document marks the image's frame when
      // it is an event frame. The bitmap is this image's own, so the mark goes straight onto it.
      owner->DrawMarkIfMarked(bitmap.get(), pos);
      DrawLayoutHead(devType, cid, head, bitmap.get(), std::string(), true);
    }
  }
  ctl->ReleaseAllLiveData(node, images);
  return any;
}

void CZeloBar::PollLiveImages(CDevCtlDoc* active) {
  PauseLivePoll();
  const uint32_t stamp = LiveStampNow();
  std::vector<CDevCtlDoc*> docs;
  for (const CameraMap* map : {&m_qvCameras, &m_wkCameras})
    for (const auto& [node, entry] : *map)
      if (entry.doc) docs.push_back(entry.doc);
  CSameDataCheckStr bodies;
  bool activeFrameResumes = false;
  for (CDevCtlDoc* doc : docs) {
    ICameraChildFrame* frame = m_hosts.frameOf ? m_hosts.frameOf(*doc) : nullptr;
    bool fetched = false;
    if (IsMultiHeadDoc(doc) && doc->ShowsImage()) {
      if (!bodies.Add(doc->m_tableEntry.devType, doc->m_tableEntry.cid)) continue;
      fetched = FetchMultiHeadLiveImages(doc);
      if (frame) frame->Redraw();
    } else {
      fetched = FetchLiveImage(doc);
    }
    if (!fetched) continue;
    if (doc == active && frame) {
      frame->PostFrameMessage(kFrameLiveRedraw, static_cast<WPARAM>(doc->m_nNode), static_cast<LPARAM>(stamp));
      activeFrameResumes = true;
    } else if (frame) {
      frame->Redraw();
    }
  }
  if (!activeFrameResumes) {
    ResumeLivePoll();
    return;
  }
  // The timer runs again once the frame has drawn the image: the resume is queued behind the
  // frame's redraw message.
  QMetaObject::invokeMethod(this, [this] { ResumeLivePoll(); }, Qt::QueuedConnection);
}

void CZeloBar::StartWindowLives() {
  std::vector<CDevCtlDoc*> docs, wk;
  GetConnectedQvDocs(docs);
  GetConnectedWkDocs(wk);
  docs.insert(docs.end(), wk.begin(), wk.end());
  // A body of several heads streams the pictures of all its heads once one head's live runs.
  std::set<std::pair<std::string, std::string>> bodiesLive;
  for (CDevCtlDoc* doc : docs)
    if (IsMultiHeadDoc(doc) && doc->IsPkvdLive()) bodiesLive.insert({doc->m_tableEntry.devType, doc->m_tableEntry.cid});
  for (CDevCtlDoc* doc : docs) {
    if (!doc->ShowsImage() || !(m_hosts.frameOf && m_hosts.frameOf(*doc))) continue;
    if (IsMultiHeadDoc(doc) && !bodiesLive.insert({doc->m_tableEntry.devType, doc->m_tableEntry.cid}).second) continue;
    doc->SetPkvdLive(true, false);
  }
}

void CZeloBar::AddLoopNotice(CDevCtlDoc* doc, const std::string& text) {
  if (doc == nullptr || !IsAutoSequence()) return;
  if (m_hosts.isOneShotRunning && m_hosts.isOneShotRunning()) return;
  AddWarnings({FormatBarText("[%s]%s\n", {doc->GetDisplayName(), text})});
}

void CZeloBar::AddNotice(const std::string& text, int stringId) {
  const bool oneShot = m_hosts.isOneShotRunning && m_hosts.isOneShotRunning();
  if (!IsAutoSequence() || oneShot) {
    m_failedDocNames.push_back(text);
    return;
  }
  const std::string line = LoadString(stringId) + text;
  AddWarnings({line});
  if (m_hosts.autoSeqLog) m_hosts.autoSeqLog(line);
}

void CZeloBar::AddCameraError(CDevCtlDoc* doc, const std::string& text) {
  const bool oneShot = m_hosts.isOneShotRunning && m_hosts.isOneShotRunning();
  if (m_singleSceneDownload || oneShot || doc == nullptr) {
    m_downloadErrors.push_back(text);
    return;
  }
  m_downloadErrors.push_back(FormatBarText(
      "%s %s %s %s", {doc->GetDisplayName(), doc->m_tableEntry.devType, doc->m_tableEntry.cid, text}));
}

void CZeloBar::AddFolderError(CDevCtlDoc* doc, const std::string& folder) {
  const bool oneShot = m_hosts.isOneShotRunning && m_hosts.isOneShotRunning();
  if (m_singleSceneDownload || oneShot || doc == nullptr) {
    m_folderErrors.push_back(folder);
    return;
  }
  m_folderErrors.push_back(FormatBarText("%s %s %s \t %s %s", {doc->GetDisplayName(), doc->m_tableEntry.devType,
                                                               doc->m_tableEntry.cid, LoadString(4311), folder}));
}

}  // namespace pelmora
