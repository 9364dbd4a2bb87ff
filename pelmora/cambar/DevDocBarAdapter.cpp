#include "pelmora/cambar/DevDocBarAdapter.h"

#include <QObject>

#include <memory>

#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/cambar/ZeloBarMessages.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/SceneParam.h"

namespace pelmora {

namespace {

using cambar::kDocTypeJd;
using cambar::kDocTypeQv;
using cambar::kDocTypeWk;

// The grid group of the recording method and block count, whose last setting the bar checks.
constexpr int kDdbGroupRecordMode = 34;
constexpr int kDdbParamBlockCount = 2047;  // JD cameras
constexpr int kDdbParamRecMethod = 2038;   // QV and WK cameras

struct DdbInstalled {
  std::unique_ptr<DevDocBarAdapter> adapter;
  QMetaObject::Connection barGone;
};

DdbInstalled& DdbState() {
  static DdbInstalled state;
  return state;
}

// The documents' interface is const where the bar's lookups are not; they only read.
CDevCtlDoc* DdbDoc(const CDevCtlDoc& doc) { return const_cast<CDevCtlDoc*>(&doc); }

}  // namespace

DevDocBarAdapter::DevDocBarAdapter(CZeloBar& bar) : bar_(&bar) {}

CZeloBar* DevDocBarAdapter::Bar() const { return bar_.data(); }

bool DevDocBarAdapter::IsOneShotLoopRunning() const {
  const CZeloBar* bar = Bar();
  return bar != nullptr && bar->IsAutoSequence() && bar->IsOneShot();
}

void DevDocBarAdapter::SetOpenedRecDoc(CLuvexDoc* doc) {
  if (CZeloBar* bar = Bar()) bar->SetOpenedRecDoc(doc);
}

void DevDocBarAdapter::AppendNotice(const std::string& line) {
  if (CZeloBar* bar = Bar()) bar->ShowWarning(line);
}

bool DevDocBarAdapter::PopUpForNotice() {
  CZeloBar* bar = Bar();
  // Only a hidden log is brought up; one already shown is not a pop-up.
  if (bar == nullptr || bar->IsWarningDispVisible()) return false;
  bar->ToggleWarningDisp(true);
  return bar->IsWarningDispVisible();
}

void DevDocBarAdapter::RestartSequenceAll() {
  if (CZeloBar* bar = Bar()) bar->ReleaseActivityBarrier();
}

void DevDocBarAdapter::OnModeStepsChanged() {
  if (CZeloBar* bar = Bar()) bar->UpdateStateDisplay();
}

int DevDocBarAdapter::CheckParamResult(const CDevCtlDoc& doc, int item, std::string& error) {
  error.clear();
  CZeloBar* bar = Bar();
  if (bar == nullptr || item != kDdbGroupRecordMode) return 1;
  int paramId = 0;
  switch (doc.GetDocType()) {
    case kDocTypeJd: paramId = kDdbParamBlockCount; break;
    case kDocTypeQv:
    case kDocTypeWk: paramId = kDdbParamRecMethod; break;
    default: return 1;
  }
  if (bar->CheckAcqRecordMode(DdbDoc(doc), paramId)) return 1;
  bar->GetAcqRefusalText(paramId, error);
  return 0;
}

int DevDocBarAdapter::CanChangeItem(const CDevCtlDoc& doc, int item, std::string& message) {
  CZeloBar* bar = Bar();
  return bar == nullptr ? 1 : bar->CheckWaveInputSetting(DdbDoc(doc), item, message);
}

int DevDocBarAdapter::SelectDocSegment(CDevCtlDoc& doc, int segment, bool withProgress) {
  if (doc.GetCurrentSegment() == segment) return 1;
  CZeloBar* bar = Bar();
  if (bar == nullptr) return doc.SelectSegment(segment);
  return bar->SelectDocSegment(segment, &doc, withProgress ? 1 : 0);
}

std::unique_ptr<CamListRowItem> DevDocBarAdapter::NoteSegmentChange(const CDevCtlDoc& doc) {
  CZeloBar* bar = Bar();
  return bar ? bar->NoteSegmentChange(doc) : nullptr;
}

bool DevDocBarAdapter::GetDownloadPlan(const CDevCtlDoc& doc, int& kind, std::string& folder) {
  CZeloBar* bar = Bar();
  if (bar == nullptr) return false;
  CDevCtlDoc* d = DdbDoc(doc);
  const int segment = d->GetCurrentSegment();
  SceneParam* scene = nullptr;
  // The plan's last scene of this camera (its generation and node) at the shown segment.
  switch (doc.GetDocType()) {
    case kDocTypeQv: scene = bar->FindQvScene(d->m_nNode, segment); break;
    case kDocTypeWk: scene = bar->FindWkScene(d->m_nNode, segment); break;
    case kDocTypeJd: scene = bar->FindJdScene(d->m_nNode, segment); break;
    default: break;
  }
  if (scene == nullptr) return false;
  kind = scene->convType.type;
  folder = scene->targetFolder;
  return true;
}

void DevDocBarAdapter::RemoveDocument(CDevCtlDoc& doc) {
  if (CZeloBar* bar = Bar()) bar->UnregisterCameraDoc(&doc);
}

void ClearDevDocControlBar() {
  DdbInstalled& state = DdbState();
  QObject::disconnect(state.barGone);
  DevDocHosts& hosts = CurrentDevDocHosts();
  if (state.adapter && hosts.controlBar == state.adapter.get()) hosts.controlBar = nullptr;
  state.adapter.reset();
}

void InstallDevDocControlBar(CZeloBar& bar) {
  ClearDevDocControlBar();
  DdbInstalled& state = DdbState();
  state.adapter = std::make_unique<DevDocBarAdapter>(bar);
  state.barGone = QObject::connect(&bar, &QObject::destroyed, [] { ClearDevDocControlBar(); });
  CurrentDevDocHosts().controlBar = state.adapter.get();
}

}  // namespace pelmora
