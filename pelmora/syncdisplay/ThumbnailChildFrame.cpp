#include "pelmora/syncdisplay/ThumbnailChildFrame.h"

#include <QMetaObject>

#include <algorithm>
#include <exception>

#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/src/DocServices.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/docview/LuvexView.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/syncdisplay/ThumbnailDoc.h"

namespace pelmora {

namespace {

// Commands that make no sense for a grid of documents.
constexpr int kAlwaysDisabled[] = {1045, 1046, 1088, 1125, 1127, 32872, 32919, 32869, 57642, 32871,
                                   57602, 32823, 57601, 57616, 32892, 32824, 32825, 32827};
constexpr int kFullScreen = 32973;
constexpr int kSyncDisplay = 1126;
constexpr int kPlayCommands[] = {1037, 32981, 1112};
// The playback bar's position fields and rate list, and its zoom ratio with its spin.
constexpr int kPositionControls[] = {1015, 1107, 1105, 1233, 1234, 1235, 1295};
constexpr int kZoomControls[] = {1032, 1050};

}  // namespace

CThumbnailChildFrame::CThumbnailChildFrame(QWidget* parent) : CLuvexChildFrame(parent) {
  refreshTimer_.setSingleShot(true);
  connect(&refreshTimer_, &QTimer::timeout, this, [this] {
    StopRefreshTimer();
    // The refresh runs as a message of its own, after what is queued now.
    QMetaObject::invokeMethod(this, [this] { RefreshCameraMembers(); }, Qt::QueuedConnection);
  });
  RegisterThumbnailCommands();
}

CThumbnailChildFrame::~CThumbnailChildFrame() {
  StopRefreshTimer();
  ReleaseMainBars();
}

void CThumbnailChildFrame::HoldMainBars() {
  CDocManager* manager = CDocManager::Get();
  CMainFrame* main = manager ? MainFrameOf(*manager) : nullptr;
  if (!main) return;
  // The camera list bar with its command buttons and the multi-camera control bar act on
  // single cameras and documents, which the members of a running sync display are not.
  for (QWidget* bar : {static_cast<QWidget*>(main->CamCtrl()), static_cast<QWidget*>(main->ZeloBar())}) {
    if (!bar) continue;
    const bool known = std::any_of(heldBars_.begin(), heldBars_.end(), [bar](const HeldBar& h) { return h.bar == bar; });
    if (known) continue;
    heldBars_.push_back(HeldBar{bar, bar->isEnabled()});
    bar->setEnabled(false);
  }
}

void CThumbnailChildFrame::ReleaseMainBars() {
  // Each bar gets back the state it had, so a lock another part of the program holds stays.
  for (const HeldBar& held : heldBars_) {
    if (held.bar) held.bar->setEnabled(held.wasEnabled);
  }
  heldBars_.clear();
}

int CThumbnailChildFrame::ShowPlayedFrame(const FramePos& pos, CLuvexDoc* document) {
  auto* doc = dynamic_cast<CThumbnailDoc*>(document);
  if (!doc) return 0;
  const double t = doc->FrameToTime(pos.frame, doc->GetRecordRate());
  if (!doc->ShowAtTime(pos, t)) return 0;
  if (pos.block != 0) RefreshDocumentDisplay(doc);
  else ShowFramePosition(doc, t);
  return 1;
}

CThumbnailDoc* CThumbnailChildFrame::GetThumbnailDoc() const {
  return dynamic_cast<CThumbnailDoc*>(GetActiveLuvexDoc());
}

void CThumbnailChildFrame::RegisterThumbnailCommands() {
  for (int id : kAlwaysDisabled) OnUpdateCommand(id, [](CCmdUI& ui) { ui.Enable(false); });
  OnUpdateCommand(kFullScreen, [](CCmdUI& ui) {
    ui.SetCheck(0);
    ui.Enable(false);
  });
  OnUpdateCommand(kSyncDisplay, [this](CCmdUI& ui) {
    ui.SetCheck(1);
    CThumbnailDoc* doc = GetThumbnailDoc();
    ui.Enable(doc && doc->IsDataReady() && !doc->IsPlayActive() && !doc->busy.load());
  });
  for (int id : kPlayCommands) {
    OnUpdateCommand(id, [this](CCmdUI& ui) { ui.Enable(CanPlay()); });
  }
}

bool CThumbnailChildFrame::CameraMembersReady() const {
  CThumbnailDoc* doc = GetThumbnailDoc();
  return !doc || doc->CameraMembersReady();
}

bool CThumbnailChildFrame::CanPlay() const {
  CThumbnailDoc* doc = GetThumbnailDoc();
  if (!doc) return false;
  if (!CameraMembersReady()) return false;
  return doc->playRequested.load() == 0 && !doc->IsPlayActive() && doc->IsDataReady() &&
         !doc->HasNoImageData() && !doc->busy.load();
}

bool CThumbnailChildFrame::MembersAtRest() const {
  CThumbnailDoc* doc = GetThumbnailDoc();
  return CameraMembersReady() && !(doc && doc->busy.load());
}

bool CThumbnailChildFrame::CanStep(CCmdUI* ui) {
  if (!CLuvexChildFrame::CanStep(ui)) return false;
  if (MembersAtRest()) return true;
  if (ui) ui->Enable(false);
  return false;
}

bool CThumbnailChildFrame::CheckIdle(CCmdUI* ui) {
  if (!CLuvexChildFrame::CheckIdle(ui)) return false;
  if (MembersAtRest()) return true;
  if (ui) ui->Enable(false);
  return false;
}

void CThumbnailChildFrame::UpdateShortcutCommand(CCmdUI* ui) {
  CLuvexChildFrame::UpdateShortcutCommand(ui);
  if (ui && !MembersAtRest()) ui->Enable(false);
}

FramePos CThumbnailChildFrame::ShowFrameAt(CLuvexDoc* document, const FramePos& pos) {
  if (auto* doc = dynamic_cast<CThumbnailDoc*>(document)) doc->Seek(pos);
  return pos;
}

void CThumbnailChildFrame::OnMDIActivate(bool activate) {
  CLuvexChildFrame::OnMDIActivate(activate);
  CThumbnailDoc* doc = GetThumbnailDoc();
  if (activate) HoldMainBars();
  else ReleaseMainBars();
  if (activate) {
    if (CLuvexView* view = GetLuvexView()) {
      view->displayMode = CPosInView::kDisplayNormal;
      // The view takes the focus before the camera members' live images are switched (their
      // waits run the event loop): a focus given back meanwhile stays in this window.
      view->GetWidget()->setFocus(Qt::OtherFocusReason);
    }
    if (doc && CameraMembersReady()) {
      for (CLuvexDoc* member : doc->CameraMembers()) {
        if (ISyncDisplayCamera* camera = CThumbnailDoc::CameraOf(member)) camera->SetPkvdLive(true, false);
      }
    } else {
      // The members cannot follow a typed position while their cameras show live images.
      for (int id : kPositionControls) EnableBarControl(id, false);
    }
  }
  for (int id : kZoomControls) EnableBarControl(id, !activate);
  if (activate) {
    StartRefreshTimer();
  } else {
    StopRefreshTimer();
  }
}

void CThumbnailChildFrame::StartRefreshTimer() {
  int jd = 133;
  int qv = 10;
  if (CDocManager* manager = CDocManager::Get(); manager && manager->Options()) {
    jd = manager->Options()->zelo.livePolingRateJd;
    qv = manager->Options()->zelo.livePolingRateQv;
  }
  refreshTimer_.start(std::max(jd, qv) + kRefreshSlackMs);
}

void CThumbnailChildFrame::StopRefreshTimer() { refreshTimer_.stop(); }

bool CThumbnailChildFrame::RefreshCameraMembers() {
  CThumbnailDoc* doc = GetThumbnailDoc();
  CDocManager* manager = CDocManager::Get();
  if (!doc) return false;
  if (!manager || manager->ActiveChildFrame() != this) {
    StopRefreshTimer();
    return false;
  }
  bool result = true;
  if (!doc->IsPlayActive()) {
    doc->liveRefreshRunning.store(true);
    try {
      const AppOptions* options = manager->Options();
      bool drawn = false;
      for (CLuvexDoc* member : doc->CameraMembers()) {
        ISyncDisplayCamera* camera = CThumbnailDoc::CameraOf(member);
        if (!camera || !camera->IsCameraConnected() || camera->GetStateString() == "READY") continue;
        camera->SetSyncRefreshing(true);
        try {
          camera->SetPkvdLive(true, true);
        } catch (...) {
          camera->SetSyncRefreshing(false);
          throw;
        }
        camera->SetSyncRefreshing(false);
        if (doc->stopRequested.load()) break;
        if (options && camera->NeedsLiveThinning())
          camera->DiscardLiveFrames(options->zelo.qv5LiveThrowTime, options->zelo.qv5LiveThrowFrame);
        doc->DrawMember(member, false);
        drawn = true;
        camera->SetPkvdLive(false, true);
      }
      if (drawn) {
        doc->PublishComposite();
        doc->UpdateAllViews(nullptr);
      }
    } catch (const std::exception&) {
      result = false;
    }
  }
  doc->liveRefreshRunning.store(false);
  if (!doc->stopRequested.load()) {
    StartRefreshTimer();
  } else if (doc->IsDataReady()) {
    // A close of the sync display waited for this refresh: it goes on now.
    QMetaObject::invokeMethod(manager, [manager] { manager->RouteCommand(kSyncDisplay); }, Qt::QueuedConnection);
    result = false;
    StartRefreshTimer();
  }
  return result;
}

}  // namespace pelmora
