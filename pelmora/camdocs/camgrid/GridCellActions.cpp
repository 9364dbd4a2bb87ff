#include "pelmora/camdocs/camgrid/GridCellActions.h"

#include <algorithm>
#include <cstdlib>

#include "pelmora/cambar/CameraBarHosts.h"
#include "pelmora/camdocs/camgrid/CameraGridHosts.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevCtrlDialogFactory.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {

constexpr int kIdOk = 1;
constexpr int kDocTypeVoka = 0;
constexpr int kDocTypeQv = 1;
constexpr int kDocTypeWk = 5;
constexpr int kDocTypeJdSeries = 6;
constexpr int kStringBlocksTitle = 4277;
constexpr int kStringBlackBalanceTitle = 431;
constexpr uint32_t kJdOptionEst = 2;
constexpr platform::window::UINT kMsgParamChanged = platform::window::WM_APP + 4;
constexpr int kJdPlayRangeId = 3037;
constexpr int kServerPlayRangeId = 3012;

std::string ActionString(int id, const char* english) {
  std::string text = LoadString(id);
  return text.empty() ? std::string(english) : text;
}

bool IsVoka(const CDevCtlDoc* doc) { return doc->m_tableEntry.devType.find("voka") != std::string::npos; }
bool IsQv(const CDevCtlDoc* doc) { return doc->m_tableEntry.IsQvSeries(); }
bool IsJd(const CDevCtlDoc* doc) { return doc->m_tableEntry.IsJdSeries(); }
bool IsWk(const CDevCtlDoc* doc) { return doc->m_tableEntry.IsWkSeries(); }
bool IsQv3(const CDevCtlDoc* doc) { return doc->m_tableEntry.devType.find("qv3") != std::string::npos; }

template <typename Pred>
bool AnyCamera(const std::vector<CDevCtlDoc*>& cameras, Pred pred) {
  return std::any_of(cameras.begin(), cameras.end(), pred);
}

bool AnyOfType(const std::vector<CDevCtlDoc*>& cameras, std::initializer_list<int> types) {
  return AnyCamera(cameras, [&](CDevCtlDoc* d) {
    return std::find(types.begin(), types.end(), d->GetDocType()) != types.end();
  });
}

bool HasRecIntensifier(CDevCtlDoc& doc) {
  const CameraGridHosts& hosts = CurrentCameraGridHosts();
  if (hosts.hasRecIntensifier) return hosts.hasRecIntensifier(doc);
  auto* bar = dynamic_cast<IBarCameraDoc*>(&doc);
  return bar != nullptr && bar->HasImageIntensifier();
}

bool HasEstFeature(CDevCtlDoc& doc) {
  const CameraGridHosts& hosts = CurrentCameraGridHosts();
  if (hosts.hasEstFeature) return hosts.hasEstFeature(doc);
  auto* jd = dynamic_cast<CZeloDoc*>(&doc);
  return jd != nullptr && (jd->m_nOptionFlags & kJdOptionEst) != 0;
}

int PlayRate(CDevCtlDoc& doc) { return std::atoi(doc.GetPlayRecRateText().c_str()); }

bool ShowsTimes(CDevCtlDoc& doc) { return doc.GetFrameDisplayMode() != 0; }

DevDialogResult RunGridDialog(const char* dialog, int headerId, int cellId, const std::vector<CDevCtlDoc*>& cameras,
                              int collective, CMultiCameraTabList& grid, int extra = 0, std::string title = {}) {
  DevDialogRequest request;
  request.dialog = DevDialog::GridCell;
  request.text = dialog;
  request.docs = cameras;
  request.doc = cameras.empty() ? nullptr : cameras.front();
  request.parent = &grid;
  request.option = collective;
  request.headerId = headerId;
  request.cellId = cellId;
  request.caption = BuildSetupCaption(collective != 0, true);
  request.title = std::move(title);
  request.extra = extra;
  request.grid = &grid;
  return RunDevDialog(request);
}

// The camera list bar's selected document allows the I.I. actions.
bool IntensifierActionAllowed(int collective) {
  if (!collective) return false;
  const CameraGridHosts& hosts = CurrentCameraGridHosts();
  CDevCtlDoc* selected = hosts.selectedCameraDoc ? hosts.selectedCameraDoc() : nullptr;
  return selected != nullptr && selected->GetDocType() == kDocTypeJdSeries && HasRecIntensifier(*selected) &&
         (selected->IsStateView() || selected->IsStateReady());
}

}  // namespace

std::string BuildSetupCaption(bool collective, bool online) {
  return FormatGridText(ActionString(535, "%sSetup(%s)"),
                        {online ? ActionString(533, "Online") : ActionString(534, "Offline"),
                         collective ? ActionString(542, "Collective") : ActionString(544, "Individual")});
}

bool IsEstAllowed(const std::vector<CDevCtlDoc*>& cameras) {
  bool allowed = false;
  for (CDevCtlDoc* doc : cameras) {
    if (doc->IsStateView()) return false;
    if (IsQv(doc) && doc->IsStateReady()) return true;
    if (IsJd(doc)) {
      if (HasEstFeature(*doc)) allowed = true;
    } else {
      allowed = false;
    }
  }
  return allowed;
}

bool AreAllQv3(const std::vector<CDevCtlDoc*>& cameras) {
  return std::all_of(cameras.begin(), cameras.end(), [](CDevCtlDoc* d) { return IsQv3(d); });
}

std::vector<GridBlockRange> ComputePlayRanges(const std::vector<CDevCtlDoc*>& cameras) {
  int count = 0;
  for (CDevCtlDoc* doc : cameras) count = std::max(count, doc->IsBurstMethod() ? 1 : doc->GetBlockList().GetCount());
  std::vector<GridBlockRange> ranges;
  double lastStart = 0, lastEnd = 0;
  for (int k = 0; k < count; ++k) {
    GridBlockRange range;
    bool found = false;
    for (CDevCtlDoc* doc : cameras) {
      if (!doc->IsCameraConnected() || doc->IsMemoryEmpty()) continue;
      const int rate = PlayRate(*doc);
      SBIITEM record;
      bool has = false;
      const SBILIST& blocks = doc->GetBlockList();
      if (doc->IsBurstMethod()) {
        has = k == 0 && blocks.GetBlockByNumber(blocks.GetCount() - 1, record);
      } else {
        has = blocks.GetBlockByNumber(k, record);
      }
      if (!has) continue;
      double start = record.recStart, end = record.recEnd;
      if (ShowsTimes(*doc)) {
        start = doc->FrameToTime(record.recStart, rate) / 1000.0;
        end = doc->FrameToTime(record.recEnd, rate) / 1000.0;
      }
      lastStart = start;
      lastEnd = end;
      if (!found) {
        range = {start, end};
        found = true;
      } else {
        range.start = std::min(range.start, start);
        range.end = std::max(range.end, end);
      }
    }
    if (!found) range = {lastStart, lastEnd};
    ranges.push_back(range);
  }
  return ranges;
}

// ---- actions ----

void CellActionNone(int, int, const std::vector<CDevCtlDoc*>&, int, CMultiCameraTabList&) {}

#define TVX_SIMPLE_GRID_ACTION(name, dialog)                                                          \
  void name(int headerId, int cellId, const std::vector<CDevCtlDoc*>& cameras, int collective,         \
            CMultiCameraTabList& grid) {                                                               \
    RunGridDialog(dialog, headerId, cellId, cameras, collective, grid);                                \
  }
TVX_SIMPLE_GRID_ACTION(CellActionDeviceId, "DevIdDlg")
TVX_SIMPLE_GRID_ACTION(CellActionScene, "RecSceneDlg")
TVX_SIMPLE_GRID_ACTION(CellActionSegmentCount, "CSegCountDlg")
TVX_SIMPLE_GRID_ACTION(CellActionPicker, "CRadioBtnDlg")
TVX_SIMPLE_GRID_ACTION(CellActionYcLivePicker, "CYCLiveRadioDlg")
TVX_SIMPLE_GRID_ACTION(CellActionChromaPicker, "CChromaRadioBtnDlg")
TVX_SIMPLE_GRID_ACTION(CellActionAoi, "CAoiRadioDlg")
TVX_SIMPLE_GRID_ACTION(CellActionComment, "CCommentDlg")
TVX_SIMPLE_GRID_ACTION(CellActionExposureTiming, "CExpRadioBtnDlg")
TVX_SIMPLE_GRID_ACTION(CellActionFrameStraddling, "CFramaStraddlingDlg")
TVX_SIMPLE_GRID_ACTION(CellActionPixelBitDepth, "CPixelBitDepthDlg")
TVX_SIMPLE_GRID_ACTION(CellActionCameraSync, "CCamSyncSignalDlg")
#undef TVX_SIMPLE_GRID_ACTION

void CellActionFrameNo(int headerId, int cellId, const std::vector<CDevCtlDoc*>& cameras, int collective,
                       CMultiCameraTabList& grid) {
  // The dialog takes "individual": the inverse of the collective flag.
  RunGridDialog("CurFrmDlg", headerId, cellId, cameras, collective, grid, collective ? 0 : 1);
}

void CellActionVariableRate(int headerId, int cellId, const std::vector<CDevCtlDoc*>& cameras, int collective,
                            CMultiCameraTabList& grid) {
  if (collective || cameras.empty()) return;
  const std::string text = cameras.front()->GetTrecSwText();
  if (text == "---") return;
  RunGridDialog("CRecRateVariableDlg", headerId, cellId, {cameras.front()}, collective, grid, text == "ON" ? 1 : 0);
}

void CellActionSegment(int headerId, int cellId, const std::vector<CDevCtlDoc*>& cameras, int collective,
                       CMultiCameraTabList& grid) {
  if (!AnyCamera(cameras, [](CDevCtlDoc* d) { return !IsVoka(d); })) return;
  RunGridDialog("CurSegmentDlg", headerId, cellId, cameras, collective, grid);
}

void CellActionAeCycle(int headerId, int cellId, const std::vector<CDevCtlDoc*>& cameras, int collective,
                       CMultiCameraTabList& grid) {
  if (cameras.empty()) return;
  RunGridDialog("RecAECycleDlg", headerId, cellId, cameras, collective, grid);
}

void CellActionExposurePhase(int headerId, int cellId, const std::vector<CDevCtlDoc*>& cameras, int collective,
                             CMultiCameraTabList& grid) {
  if (cameras.empty()) return;
  RunGridDialog("RecEXPPHSDlg", headerId, cellId, cameras, collective, grid);
}

void CellActionAutoView(int headerId, int cellId, const std::vector<CDevCtlDoc*>& cameras, int collective,
                        CMultiCameraTabList& grid) {
  if (!collective && grid.Documents().size() != 1) return;
  RunGridDialog("CAutoViewRadioBtnDlg", headerId, cellId, cameras, collective, grid);
}

void CellActionPcLock(int headerId, int cellId, const std::vector<CDevCtlDoc*>& cameras, int collective,
                      CMultiCameraTabList& grid) {
  if (!collective && grid.Documents().size() != 1) return;
  if (!AnyOfType(cameras, {kDocTypeQv, kDocTypeWk})) return;
  RunGridDialog("CPcLockDlg", headerId, cellId, cameras, collective, grid);
}

void CellActionScrollPosition(int headerId, int cellId, const std::vector<CDevCtlDoc*>& cameras, int collective,
                              CMultiCameraTabList& grid) {
  if (!AnyOfType(cameras, {kDocTypeQv, kDocTypeWk})) return;
  RunGridDialog("CVScrollSettingDlg", headerId, cellId, cameras, collective, grid);
}

void CellActionSaveRangeMode(int headerId, int cellId, const std::vector<CDevCtlDoc*>& cameras, int collective,
                             CMultiCameraTabList& grid) {
  if (!AnyOfType(cameras, {kDocTypeQv, kDocTypeWk, kDocTypeVoka})) return;
  RunGridDialog("CRadioBtnDlg", headerId, cellId, cameras, collective, grid);
}

void CellActionFrameTime(int headerId, int cellId, const std::vector<CDevCtlDoc*>& cameras, int collective,
                         CMultiCameraTabList& grid) {
  if (!AnyCamera(cameras, [](CDevCtlDoc* d) { return d->GetDocType() != kDocTypeVoka; })) return;
  RunGridDialog("CRadioBtnDlg", headerId, cellId, cameras, collective, grid);
}

void CellActionCameraTime(int headerId, int cellId, const std::vector<CDevCtlDoc*>& cameras, int collective,
                          CMultiCameraTabList& grid) {
  const DevDialogResult result = RunGridDialog("CCamSyncTimeDlg", headerId, cellId, cameras, collective, grid);
  if (result.code != kIdOk || !collective) return;
  const CameraGridHosts& hosts = CurrentCameraGridHosts();
  if (hosts.requestRefresh) hosts.requestRefresh(1);
  grid.NotifyParamChanged(true);
}

void CellActionEst(int headerId, int cellId, const std::vector<CDevCtlDoc*>& cameras, int collective,
                   CMultiCameraTabList& grid) {
  if (!IsEstAllowed(cameras)) return;
  RunGridDialog(AreAllQv3(cameras) ? "CIOParamQV3EstDlg" : "CIOParamEstDlg", headerId, cellId, cameras, collective,
                grid);
}

void CellActionTrigger(int headerId, int cellId, const std::vector<CDevCtlDoc*>& cameras, int collective,
                       CMultiCameraTabList& grid) {
  if (cellId == 71 || cellId == 73 || cellId == 95) {
    if (!AnyCamera(cameras, [](CDevCtlDoc* d) { return !IsJd(d) && !IsVoka(d); })) return;
  } else if (cellId == 143) {
    if (!AnyCamera(cameras, [](CDevCtlDoc* d) { return !IsQv(d) && !IsJd(d); })) return;
  }
  const bool qv = AnyCamera(cameras, IsQv);
  const bool voka = AnyCamera(cameras, IsVoka);
  if (!qv && !voka) return;
  const char* dialog = qv && voka ? "CIOParamTrigExDlg" : qv ? "CIOParamTrigDlg" : "CIOParamVokaTrigDlg";
  RunGridDialog(dialog, headerId, cellId, cameras, collective, grid);
}

void CellActionDio(int headerId, int cellId, const std::vector<CDevCtlDoc*>& cameras, int collective,
                   CMultiCameraTabList& grid) {
  if (!AnyCamera(cameras, IsQv)) return;
  const bool otherThanQv3 = AnyCamera(cameras, [](CDevCtlDoc* d) { return IsQv(d) && !IsQv3(d); });
  RunGridDialog(otherThanQv3 ? "CIOParamDioDlg" : "CIOParamQV3DioDlg", headerId, cellId, cameras, collective, grid);
}

void CellActionWarning(int headerId, int cellId, const std::vector<CDevCtlDoc*>& cameras, int collective,
                       CMultiCameraTabList& grid) {
  if (!AnyCamera(cameras, IsQv)) return;
  RunGridDialog("CWarningSetDlg", headerId, cellId, cameras, collective, grid);
}

void CellActionFrameSetting(int headerId, int cellId, const std::vector<CDevCtlDoc*>& cameras, int collective,
                            CMultiCameraTabList& grid) {
  const char* dialog = "CFrameSettingDlg";
  if (cameras.size() == 1 && IsVoka(cameras.front())) dialog = "CFrameSettingV4Dlg";
  else if (cameras.size() == 1 && IsWk(cameras.front())) dialog = "CFrameSettingWKDlg";
  const CameraGridHosts& hosts = CurrentCameraGridHosts();
  const int priority = hosts.frameRatePriority ? hosts.frameRatePriority() : 1;
  grid.SetFrameSettingOpen(true);
  RunGridDialog(dialog, headerId, cellId, cameras, collective, grid, priority);
  grid.SetFrameSettingOpen(false);
}

void CellActionBlocks(int headerId, int cellId, const std::vector<CDevCtlDoc*>& cameras, int collective,
                      CMultiCameraTabList& grid) {
  if (!AnyCamera(cameras, [](CDevCtlDoc* d) { return d->GetDocType() != kDocTypeVoka; })) return;
  RunGridDialog("CBlockChgDlg", headerId, cellId, cameras, collective, grid, 1,
                ActionString(kStringBlocksTitle, "Rec Trigger Mode / Blocks"));
}

void CellActionTriggerTiming(int headerId, int cellId, const std::vector<CDevCtlDoc*>& cameras, int collective,
                             CMultiCameraTabList& grid) {
  if (!collective && cameras.size() == 1 && IsJd(cameras.front()) &&
      cameras.front()->GetRecTriggerSelectText() == "BURST")
    return;
  RunGridDialog("CTriggerDlg", headerId, cellId, cameras, collective, grid);
}

void CellActionShutter(int headerId, int cellId, const std::vector<CDevCtlDoc*>& cameras, int collective,
                       CMultiCameraTabList& grid) {
  if (!AnyCamera(cameras, [](CDevCtlDoc* d) { return !HasRecIntensifier(*d); })) return;
  RunGridDialog("CShutterDlg", headerId, cellId, cameras, collective, grid);
}

void CellActionLowLight(int headerId, int cellId, const std::vector<CDevCtlDoc*>& cameras, int collective,
                        CMultiCameraTabList& grid) {
  std::vector<CDevCtlDoc*> thinned = cameras;
  const CameraGridHosts& hosts = CurrentCameraGridHosts();
  if (hosts.checkSameSettings) hosts.checkSameSettings(thinned);
  RunGridDialog("CLowLightDlg", headerId, cellId, thinned, collective, grid);
}

void CellActionImageTrigger(int headerId, int cellId, const std::vector<CDevCtlDoc*>& cameras, int collective,
                            CMultiCameraTabList& grid) {
  const DevDialogResult result = RunGridDialog("CImgTrgSelDlg", headerId, cellId, cameras, collective, grid);
  // The dialog answers a non-zero value when it changed the setting.
  if (result.code == kIdOk && result.value != 0) grid.NotifyParamChanged(false);
}

void CellActionAe(int headerId, int cellId, const std::vector<CDevCtlDoc*>& cameras, int collective,
                  CMultiCameraTabList& grid) {
  const DevDialogResult result = RunGridDialog("CAECSelDlg", headerId, cellId, cameras, collective, grid);
  if (result.code == kIdOk && result.value != 0) grid.NotifyParamChanged(false);
}

void CellActionIiGate(int headerId, int cellId, const std::vector<CDevCtlDoc*>& cameras, int collective,
                      CMultiCameraTabList& grid) {
  if (!IntensifierActionAllowed(collective)) return;
  RunGridDialog("CIIGateRadioDlg", headerId, cellId, cameras, collective, grid);
}

void CellActionIiGain(int headerId, int cellId, const std::vector<CDevCtlDoc*>& cameras, int collective,
                      CMultiCameraTabList& grid) {
  if (!IntensifierActionAllowed(collective)) return;
  RunGridDialog("CIIGainRadioDlg", headerId, cellId, cameras, collective, grid);
}

void CellActionMultiExposure(int headerId, int cellId, const std::vector<CDevCtlDoc*>& cameras, int collective,
                             CMultiCameraTabList& grid) {
  if (!IntensifierActionAllowed(collective)) return;
  RunGridDialog("CMultiExposureSettingDlg2", headerId, cellId, cameras, collective, grid);
}

void CellActionBlackBalance(int headerId, int cellId, const std::vector<CDevCtlDoc*>& cameras, int collective,
                            CMultiCameraTabList& grid) {
  if (!AnyCamera(cameras, [](CDevCtlDoc* d) { return d->GetDocType() != kDocTypeJdSeries; })) return;
  const DevDialogResult result = RunGridDialog("CBBDlg", headerId, cellId, cameras, collective, grid, 0,
                                               ActionString(kStringBlackBalanceTitle, "Black Balance Update"));
  const CameraGridHosts& hosts = CurrentCameraGridHosts();
  if (result.code == kIdOk && hosts.runBlackBalance) hosts.runBlackBalance(cameras);
}

void CellActionLuminanceEncoding(int headerId, int cellId, const std::vector<CDevCtlDoc*>& cameras, int collective,
                                 CMultiCameraTabList& grid) {
  if (collective)
    RunGridDialog("CRadioBtnDlg", headerId, cellId, cameras, 1, grid, 1);  // without "CUSTOM"
  else
    RunGridDialog("CCustomLutRadioDlg", headerId, cellId, cameras, 0, grid);
}

void CellActionPlayRange(int headerId, int cellId, const std::vector<CDevCtlDoc*>& cameras, int collective,
                         CMultiCameraTabList& grid) {
  if (cameras.empty()) return;
  const std::vector<GridBlockRange> ranges = ComputePlayRanges(cameras);
  DevDialogRequest request;
  request.dialog = DevDialog::GridPlayRange;
  request.docs = cameras;
  request.doc = cameras.front();
  request.parent = &grid;
  request.option = collective ? 0 : 1;
  request.headerId = headerId;
  request.cellId = cellId;
  request.caption = BuildSetupCaption(collective != 0, true);
  request.grid = &grid;
  request.frameNumbers = !ShowsTimes(*cameras.front());
  for (const GridBlockRange& r : ranges) request.blockRanges.emplace_back(r.start, r.end);
  if (!collective) {
    CDevCtlDoc& doc = *cameras.front();
    // The rate is the one read while the ranges were built: none for a camera that is not
    // connected, holds no recording or has no blocks.
    const int rate = !ranges.empty() && doc.IsCameraConnected() && !doc.IsMemoryEmpty() ? PlayRate(doc) : 0;
    if (rate < 1) return;
    const FramePos start = doc.GetRangeStart(), end = doc.GetRangeEnd();
    request.startBlock = start.block;
    request.endBlock = end.block;
    request.startValue = start.frame;
    request.endValue = end.frame;
    if (ShowsTimes(doc)) {
      request.startValue = doc.FrameToTime(start.frame, rate) / 1000.0;
      request.endValue = doc.FrameToTime(end.frame, rate) / 1000.0;
    }
  }
  const DevDialogResult result = RunDevDialog(request);
  if (result.code != kIdOk) return;
  const CameraGridHosts& hosts = CurrentCameraGridHosts();
  for (CDevCtlDoc* doc : cameras) {
    const int rate = PlayRate(*doc);
    const bool burst = doc->IsBurstMethod();
    FramePos first{static_cast<int16_t>(burst ? 0 : result.startBlock), 0};
    FramePos last{static_cast<int16_t>(burst ? 0 : result.endBlock), 0};
    if (ShowsTimes(*doc)) {
      first.frame = doc->TimeToFrame(result.startValue * 1000.0, rate);
      last.frame = doc->TimeToFrame(result.endValue * 1000.0, rate);
    } else {
      first.frame = static_cast<int32_t>(result.startValue);
      last.frame = static_cast<int32_t>(result.endValue);
    }
    doc->NormalizePlayRange(first, last);
    if (doc->SetPlayRange(first, last) == 0) continue;
    if (hosts.postToFrame)
      hosts.postToFrame(*doc, kMsgParamChanged, doc->m_nNode, IsJd(doc) ? kJdPlayRangeId : kServerPlayRangeId);
  }
}

}  // namespace pelmora
