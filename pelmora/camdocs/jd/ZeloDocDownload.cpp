// Downloads of a JD camera: the conversion settings sent to the V3 control before a converting
// download, the converting download itself, the range and scene downloads the control bar asks
// for (each step under the bar's busy dialog), and the camera's property text, control version,
// AE menu marks and the custom reticle's points in live-image pixels.

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/camctl/ZeloAx3Wrap.h"
#include "common/camctl/ZeloCtl.h"
#include "common/registry_settings.h"
#include "common/PropetyBase.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/cambar/ZeloBusyDlg.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "pelmora/camdocs/jd/ZeloDocDownloadHosts.h"
#include "pelmora/devdoc/docparams/CamPropety.h"
#include "pelmora/devdoc/BlockFrameRanges.h"
#include "pelmora/devdoc/SceneParam.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/MainFrameAccess.h"
#include "pelmora/shell/StringTable.h"
#include "platform/com/dispatch_driver.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/IniFile.h"

namespace pelmora {

namespace {

namespace com = platform::com;
namespace axid = zeloax3_dispid;

constexpr int kStringSetSaveRange = 4363;   // "The save range is set as %s..."
constexpr int kStringCheckCorrection = 872;  // "Checking Image Correction Data [%s]..."
constexpr int kStringDownloadFailed = 664;   // "%s Download failed"
constexpr int kParamPlayBlock = 3044;        // P_CURFN
constexpr int kParamPlayFrameRange = 3037;   // P_PLAYFRMRANGE
constexpr int kCommandUsbSave = 33053;
constexpr int kAeSubMenuPosition = 9;

std::string JdDlFormatName(int stringId, const std::string& name) {
  return FormatText(LoadString(stringId).c_str(), name.c_str());
}

// An integer of the application's options file; the default without one.
int JdDlOption(const char* section, const char* key, int def) {
  IDevDocApp* app = CurrentDevDocHosts().app;
  if (app == nullptr) return def;
  const std::string path = app->OptionsFilePath();
  if (path.empty()) return def;
  return ulvo::RIniFile(path).GetInt(section, key, def);
}

int JdDlRunBusy(const std::string& text, const std::function<int()>& job) {
  const ZeloDownloadHosts& hosts = CurrentZeloDownloadHosts();
  if (hosts.runBusy) return hosts.runBusy(text, job);
  CMainFrame* frame = GetMainFrame();
  auto* bar = frame != nullptr ? dynamic_cast<CZeloBar*>(frame->ZeloBar()) : nullptr;
  if (bar == nullptr) return job();
  CZeloBusyDlg dialog(text, *bar);
  return dialog.RunJob(job);
}

// The JD-compatible layout: on only for exactly 1; without the key the machine-wide registry
// switch decides.
bool JdDlGuiCompatible() {
  constexpr int kMissing = -9999;
  const int value = JdDlOption("PROGRAM", "JD_GUI_COMPATI", kMissing);
  return value == kMissing ? ReadJdGuiCompatFromRegistry() : value == 1;
}

bool JdDlAutoSequence() {
  const ZeloDownloadHosts& hosts = CurrentZeloDownloadHosts();
  return hosts.isAutoSequenceRunning && hosts.isAutoSequenceRunning();
}

// While the automatic sequence runs: false when the bar finds the camera's destination unfit.
bool JdDlDestinationRefuses(CZeloDoc& doc) {
  const ZeloDownloadHosts& hosts = CurrentZeloDownloadHosts();
  return JdDlAutoSequence() && hosts.checkDestination && !hosts.checkDestination(doc);
}

}  // namespace

ZeloDownloadHosts& CurrentZeloDownloadHosts() {
  static ZeloDownloadHosts hosts;
  return hosts;
}

// ---- conversion download ----

int CZeloDoc::SetConversionProps() {
  m_bConversionRefused = 1;
  if (m_pZeloCtl == nullptr || !m_pZeloCtl->HasControl()) return 0;
  const CFcParams& p = m_fcParams;
  CZeloCtl& ctl = *m_pZeloCtl;
  auto put = [&ctl](com::DISPID id, com::Variant value) { ctl.PutFcSetting(id, std::move(value)); };
  auto i4 = [](int64_t v) { return com::Variant(static_cast<int32_t>(v)); };
  try {
    ctl.SetSelect(Node());
    put(axid::FcCutSw, i4(p.cutSwitch));
    put(axid::FcCutX, i4(p.cutX));
    put(axid::FcCutY, i4(p.cutY));
    put(axid::FcCutW, i4(p.cutWidth));
    put(axid::FcCutH, i4(p.cutHeight));
    put(axid::FcAviFcc, i4(static_cast<int32_t>(p.aviFourcc)));
    put(axid::FcAviQuality, i4(p.aviQuality));
    put(axid::FcAviKeyFrm, i4(p.aviKeyFrame));
    put(axid::FcAviBPS, i4(p.aviBytesPerSecond));
    put(axid::FcAviState, i4(p.aviState));
    put(axid::FcAviSoftMjpg, i4(p.aviSoftMjpeg));
    put(axid::FcAviFpsScale, i4(p.aviFpsScale));
    put(axid::FcAviFpsRate, i4(p.aviFpsRate));
    put(axid::FcAviVer, i4(p.aviVersion));
    put(axid::FcAviCompState, com::Variant(p.aviCompState));
    put(axid::FcSiImgSw, i4(p.siImageSwitch));
    put(axid::FcSiImgFname, com::Variant(p.siImageFile));
    put(axid::FcSiImgSize, i4(p.siImageSize));
    put(axid::FcSiImgWS, i4(p.siImageWidthS));
    put(axid::FcSiImgWM, i4(p.siImageWidthM));
    put(axid::FcSiImgWL, i4(p.siImageWidthL));
    put(axid::FcSiImgPos, i4(p.siImagePos));
    put(axid::FcSiImgOff, i4(p.siImageOffset));
    put(axid::FcSiType, i4(p.siType));
    put(axid::FcSiFrmType, i4(p.siFrameType));
    put(axid::FcSiFontSize, i4(p.siFontSize));
    put(axid::FcSiComment, i4(p.siComment));
    put(axid::FcSiCommentPos, i4(p.siCommentPos));
    static constexpr com::DISPID kItems[] = {
        axid::FcSiID,  axid::FcSiScene, axid::FcSiTrg,  axid::FcSiTrgTim,  axid::FcSiFrame,
        axid::FcSiName, axid::FcSiCID,  axid::FcSiRRate, axid::FcSiShut, axid::FcSiDevType,
        axid::FcSiEvMark, axid::FcSiT0Mark};
    for (size_t i = 0; i < std::size(kItems); ++i) put(kItems[i], i4(p.siItems[i]));
    // The relative-time type rides in the last item slot of the set.
    put(axid::FcSiRelTimType, i4(p.siItems[12]));
    put(axid::FcFileType, i4(p.fileType));
    put(axid::FcType, i4(p.convType));
    put(axid::FcResizeType, i4(p.resizeType & 0xFF));
    put(axid::FcPRate, i4(p.playRate));
    put(axid::FcConvPps, i4(p.convPps));
    put(axid::FcTxtOut, i4(p.textOutput));
    // The colour matrix follows the application's option, whatever the set holds.
    put(axid::FcRGBMatrix, i4(JdDlOption("CONVERSION", "RGB_MATRIX", 0)));
  } catch (const com::ComException& error) {
    ulvo::DebugOutput("CZeloDoc::SetConversionProps: the control refused a setting (%s)\n",
                      error.what());
    return 0;
  }
  m_bConversionRefused = 0;
  return 1;
}

int CZeloDoc::FCSaveStart() {
  ulvo::DebugOutput("CZeloDoc::FCSaveStart()--->>Camera[%s]CID[%s]Time[%d]\n",
                    GetModelCodeText().c_str(), m_tableEntry.cid.c_str(),
                    static_cast<int>(TickCount()));
  // The conversion settings did not reach the control: a download now would convert with
  // whatever the control held before.
  if (m_bConversionRefused != 0) return 0;
  std::string folder, name;
  GetSavePathParts(folder, name);
  if (m_pZeloCtl == nullptr || !IsCameraConnected()) return 0;
  return m_pZeloCtl->FcSaveAndWait(Node(), folder, name) ? 1 : 0;
}

// ---- property text, version, AE menu ----

std::string CZeloDoc::GetPropertyInfoText() {
  CCamPropetyJd properties(this);
  properties.Update();
  return properties.FormatText();
}

std::string CZeloDoc::GetControlVersion() {
  if (m_pZeloCtl == nullptr || !m_pZeloCtl->HasControl()) return {};
  try {
    return m_pZeloCtl->GetVersion();
  } catch (const com::ComException& error) {
    ulvo::DebugOutput("CZeloDoc::GetControlVersion: %s\n", error.what());
    return {};
  }
}

bool CZeloDoc::HasAeSetting() { return IsCameraConnected() && !m_aeSetting.area.empty(); }

int CZeloDoc::GetAutoExposureAreaChoices(std::vector<std::string>& list) {
  if (!HasAeSetting()) return 0;
  return CAESettingParam::GetAreaChoices(list) ? 1 : 0;
}

void CZeloDoc::PrepareContextMenu(void* menuHandle) {
  auto* menu = static_cast<QMenu*>(menuHandle);
  if (menu == nullptr) return;
  const auto& locked = CurrentZeloLiveHosts().controlsLocked;
  const bool barLocked = locked && locked();
  if (IsCameraConnected() && !barLocked && (IsIdle() || IsStateView()) && HasAeSetting()) {
    const QList<QAction*> items = menu->actions();
    QMenu* ae = items.size() > kAeSubMenuPosition ? items[kAeSubMenuPosition]->menu() : nullptr;
    if (ae != nullptr) {
      const int position = m_aeSetting.on == 0 ? 0 : m_aeSetting.GetLevel() + 1;
      const QList<QAction*> aeItems = ae->actions();
      for (int i = 0; i < aeItems.size(); ++i) {
        aeItems[i]->setCheckable(true);
        aeItems[i]->setChecked(i == position);
      }
    }
  }
  if (JdDlGuiCompatible()) {
    const QString name = QStringLiteral("id%1").arg(kCommandUsbSave);
    for (QAction* action : menu->findChildren<QAction*>(name)) {
      if (QWidget* owner = qobject_cast<QWidget*>(action->parent())) owner->removeAction(action);
      delete action;
    }
  }
}

// ---- range and scene downloads ----

int CZeloDoc::SaveFrameRange(const std::string& path, const FramePos& start, const FramePos& end) {
  const FramePos kept = GetCurrentPos();
  const std::string name = GetDisplayName();
  const int set = JdDlRunBusy(JdDlFormatName(kStringSetSaveRange, name),
                              [&] { return SetPlayRange(start, end); });
  SetCurrentPos(kept);
  if (set == 0) {
    platform::window::messageBox(JdDlFormatName(kStringDownloadFailed, name), {},
                                 platform::window::MB_OK | platform::window::MB_ICONERROR);
    return 0;
  }
  if (JdDlDestinationRefuses(*this)) return 0;
  SetSaveFolder(path);
  return JdDlRunBusy(JdDlFormatName(kStringCheckCorrection, name), [&] { return SaveStart(); });
}

int CZeloDoc::DownloadRange(const FramePos& first, const FramePos& last) {
  return SaveFrameRange(GetSavePath(), first, last);
}

int CZeloDoc::SaveSceneBlocks(const SceneParam& scene, bool showProgress) {
  if (!IsCameraConnected()) return 0;
  const FramePos kept = GetCurrentPos();
  double startTime = scene.saveRange.start;
  double endTime = scene.saveRange.end;
  const bool automatic = JdDlAutoSequence();
  if (automatic) {
    const ZeloDownloadHosts& hosts = CurrentZeloDownloadHosts();
    if (hosts.isOneShotControl && hosts.isOneShotControl()) {
      startTime = endTime = 0.0;
    } else if (JdDlOption("ZELO", "ALLRANGE", 0) != 0) {
      startTime = scene.recordedRange.start;
      endTime = scene.recordedRange.end;
    } else if (hosts.computeSyncTimes) {
      hosts.computeSyncTimes(*this, startTime, endTime);
    }
  }
  const SBILIST blocks = GetBlockList();
  // A burst recording is one range over all its blocks: only the first block is prepared.
  const int count = blocks.kind == SBILIST::kBurst ? std::min(1, blocks.GetCount()) : blocks.GetCount();
  if (count < 1) {
    SetCurrentPos(kept);
    return 0;
  }
  const bool byTime = automatic || JdDlOption("OPTION", "FRAME_DISP", 0) != 0;
  // The scene's own record of its blocks says how its frames map onto them: a burst scene is
  // bounded by all valid blocks together, any other by each block's own recorded range.
  const bool boundedByAll = scene.blocks.kind == SBILIST::kBurst;
  IDevDocMainFrame* frame = CurrentDevDocHosts().mainFrame;
  bool anyPrepared = false;
  bool anyRange = false;
  for (int i = 0; i < count; ++i) {
    const SBIITEM& block = blocks.GetBlock(i);
    int32_t first = 0, last = -1;
    bool prepared = true;
    if (byTime) {
      prepared = TimesToFrameRange(blocks, scene.recordRate, i, startTime, endTime, first, last);
      // Times that miss the block save nothing of it (not its nearest first or last frame).
      if (!prepared) first = 0, last = -1;
    } else if (block.IsRangeValid()) {
      int32_t lower = block.recStart, upper = block.recEnd;
      if (boundedByAll) blocks.GetFrameBounds(lower, upper);
      first = std::max(scene.saveFrames.start, lower);
      last = std::min(scene.saveFrames.end, upper);
      // The scene's frames miss this block: it saves nothing (a reversed range is no range).
      if (last < first) first = 0, last = -1;
    } else {
      first = -1;
      last = 0;
    }
    anyPrepared = anyPrepared || prepared;
    if (showProgress && frame != nullptr)
      frame->ShowMessageWindow(JdDlFormatName(kStringSetSaveRange, scene.documentText));
    if (SetParamLong(kParamPlayBlock, block.blockNo)) SetParamRange(kParamPlayFrameRange, first, last);
    if (showProgress && frame != nullptr) frame->CloseMessageWindow();
    anyRange = anyRange || !(first == 0 && last == -1);
  }
  if (!anyPrepared) {
    SetCurrentPos(kept);
    return 0;
  }
  if (JdDlDestinationRefuses(*this)) return 0;
  const int liveOff = SetLiveStream(false);
  SetCurrentPos(kept);
  if (liveOff == 0 || !anyRange) return 0;
  SetSaveFolder(scene.filePath.empty() ? scene.fileName : scene.filePath);
  return JdDlRunBusy(JdDlFormatName(kStringCheckCorrection, GetDisplayName()),
                     [&] { return SaveStart(); });
}

bool CZeloDoc::GetFramePoints(int* selected, std::list<CPointData>* out) const {
  std::list<CPointData> points;
  if (!CLuvexDoc::GetFramePoints(selected, &points)) return !out->empty();
  const double divisor = LiveDivisor();
  for (CPointData point : points) {
    point.SetX(point.GetX() / divisor);
    point.SetY(point.GetY() / divisor);
    point.SetX0(point.GetX0() / divisor);
    point.SetY0(point.GetY0() / divisor);
    out->push_back(point);
  }
  return !out->empty();
}

}  // namespace pelmora
