#include "pelmora/options/OptionsCommand.h"

#include "common/ui/DialogControls.h"
#include "pelmora/convdlg/ConvSettingDlg.h"
#include "pelmora/convdlg/FcTypeDlg.h"
#include "pelmora/options/AutoSeqPage.h"
#include "pelmora/options/DisplayPages.h"
#include "pelmora/options/FolderPages.h"
#include "pelmora/options/FrameTimePages.h"
#include "pelmora/options/InputSignalPage.h"
#include "pelmora/options/OptionSheets.h"
#include "pelmora/options/ProgramPages.h"
#include "pelmora/options/SyncPages.h"
#include "pelmora/options/src/OptionValues.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/IniFile.h"

namespace pelmora {

namespace pw = platform::window;

namespace {

constexpr int kStringOptionCaption = 510;
constexpr int kStringMethodB2 = 4377, kStringMethodD2 = 4381, kStringWarningCaption = 531;

// Selects the stored kind the cameras' assignment matches: 0 the factory set, 1 the user set,
// 2 (custom) otherwise.
int MatchingIoKind(const CQvIOSignalParam& set) {
  if (set.currentSet.IsEqualEx(set.systemSet)) return 0;
  if (set.currentSet.IsEqualEx(set.userSet)) return 1;
  return 2;
}

}  // namespace

COptionsCommand::COptionsCommand(AppOptions& options, OptionSheetEnv env, OptionsCommandHooks hooks, QWidget* parent)
    : options_(options), env_(std::move(env)), hooks_(std::move(hooks)), parent_(parent) {
  if (!env_.workingConnectSwitch) env_.workingConnectSwitch = &workingConnectSwitch_;
}

int COptionsCommand::CameraStateCode() const {
  IOptionCameraBar* bar = env_.bar;
  if (!bar || !bar->CamerasConnected()) return 4;
  if (bar->AllConnectedInState("READY")) return 1;
  if (bar->AllConnectedInState("VIEW")) return 2;
  if (bar->AllConnectedInState("ARM")) return 3;
  return 0;
}

int COptionsCommand::ShowOptions(int startPage) {
  COptionPropertySheet sheet(Q(LoadString(kStringOptionCaption)), parent_, startPage, env_, options_);
  sheet.m_bCamerasConnected = env_.bar && env_.bar->CamerasConnected();
  sheet.m_nCamState = CameraStateCode();
  sheet.BuildPages();
  // What only the bar knows: the cameras' current settings.
  CameraOptionValues cameras = env_.bar ? env_.bar->ReadCameraValues() : CameraOptionValues{};
  CConvertTypePage& convert = *sheet.convertType;
  if (!env_.boardPresent) convert.available[2] = 0;
  if (!env_.gpuAvailable) convert.available[3] = 0;
  if (hooks_.interpolationType) convert.newMethodType = hooks_.interpolationType();
  previousInterpolation_ = convert.newMethodType;
  const int previousLive = options_.liveDisplay ? 1 : 0;
  if (sheet.m_bCamerasConnected) sheet.live->live = previousLive;
  sheet.cameraFrameTime->frameTime = cameras.frameTime;
  sheet.cameraFrameTime->timeStamp = cameras.timeStamp;
  sheet.cameraFrameTime->irig = cameras.irig ? 1 : 0;
  sheet.expTiming->qvTiming = cameras.qvExpTiming;
  sheet.expTiming->jdTiming = cameras.jdExpTiming;
  sheet.expTiming->wFrame = cameras.wFrame;
  sheet.expTiming->wFrameSel = cameras.wFrameSel;
  if (sheet.m_bCamerasConnected) {
    if (!cameras.qvExpList.empty()) sheet.expTiming->qvList = cameras.qvExpList;
    if (!cameras.jdExpList.empty()) sheet.expTiming->jdList = cameras.jdExpList;
  }
  sheet.sync->qvTime = cameras.qvTime;
  sheet.sync->qvSync = cameras.qvSync;
  sheet.sync->qvEstView = cameras.qvEstView;
  sheet.sync->jdTime = cameras.jdTime;
  sheet.sync->jdSync = cameras.jdSync;
  if (sheet.inputSignal) {
    CQvIOSignalParam set = options_.ioSignal;
    set.currentSet.Assign(cameras.io);
    set.setting = MatchingIoKind(set);
    sheet.inputSignal->m_signalSet = set;
  }
  if (sheet.osd) {
    sheet.osd->display = cameras.osd.display;
    sheet.osd->displayMode = cameras.osd.displayMode;
    sheet.osd->frameCount = cameras.osd.frameCount;
    sheet.osd->cafm = cameras.osd.cafm;
    sheet.osd->dateTime = cameras.osd.iboxDateTime;
    sheet.osd->relTime = cameras.osd.relTime;
  }
  if (sheet.warning) sheet.warning->SetWarningStates(cameras.warningStates);
  sheet.modeChange->resetToolBarLayout = hooks_.resetToolBarLayout;
  sheet.autoFcv->chooseFile = hooks_.chooseAutoConvFile;
  if (hooks_.beforeModal) hooks_.beforeModal(sheet);
  const int result = sheet.DoModal();
  if (result == kIdOk) Apply(sheet);
  return result;
}

void COptionsCommand::Apply(COptionPropertySheet& sheet) {
  AppOptions& a = options_;
  OptionSettings& o = a.option;
  // 1. Folders.
  CPrescriptFolderPage& folders = *sheet.folders;
  o.rootFolder = folders.saveFolder;
  o.workingFolders.fill(folders.saveFolder);
  o.autoSavingCamParam = folders.autoSaveParams;
  o.saveSelectFolderPath = folders.keepLastFolder;
  o.inputFolder = folders.loadFolder;
  o.snapRootFolder = folders.snapFolder;
  if (o.batchConvEnable) o.batchConvFolder = folders.convFolder;
  // 2. Automatic conversion.
  o.defAutoConvFile = sheet.autoFcv->file;
  o.autoConv = sheet.autoFcv->autoApply;
  // 3. Conversion method variants (the method itself in step 16).
  const int chosenMethod = sheet.convertType->convertType;
  o.convInterTypeSdc = sheet.convertType->bVariant;
  o.convInterTypeGpu = sheet.convertType->dVariant;
  // 4. Default conversion output.
  FCTypeParam type = sheet.fcType->Settings().GetParam();
  options_detail::StoreConversionType(a, type);
  // 5. The automatic-conversion parameters.
  bool autoConvLoaded = false;
  if (o.autoConv) {
    autoConvLoaded = hooks_.loadAutoConvParam && hooks_.loadAutoConvParam();
  } else if (hooks_.clearAutoConvParam) {
    hooks_.clearAutoConvParam();
  }
  // 6. GUI setup; a changed compatibility is written to the file at once for the next start.
  CModeChangePage& mode = *sheet.modeChange;
  const int previousBasic = o.basicMode;
  o.basicMode = mode.basicMode ? 1 : 0;
  a.program.fcDispType = mode.fcDispType;
  a.program.dlDispType = mode.dlDispType;
  o.oneConnectSettingDlg = mode.oneConnect;
  a.jdGuiCompatSaved = mode.compatNext != 0;
  if (a.jdGuiCompatSaved != a.jdGuiCompat && !a.optionsPath.empty()) {
    ulvo::WIniFile ini(a.optionsPath);
    ini.WriteInt("PROGRAM", "JD_GUI_COMPATI", a.jdGuiCompatSaved ? 1 : 0);
  }
  o.itemToolBarSize = mode.toolBarNext;
  // 7. Recorded-file frame time, log days, automatic sequence.
  const int previousFrameTime = o.frameTime, previousRelative = o.relativeTime;
  o.frameTime = sheet.fileFrameTime->frameTime;
  o.relativeTime = sheet.fileFrameTime->relativeTime;
  a.zelo.logSaveDays = sheet.logSave->days;
  a.zelo.autoSeq = sheet.autoSeq->autoStart;
  a.zelo.autoSeqCount = sheet.autoSeq->count;
  a.zelo.allRange = sheet.autoSeq->allRanges;
  // 8. The automatic-conversion icon; 9. the basic or expert layout.
  if (hooks_.showAutoConvIcon) hooks_.showAutoConvIcon(autoConvLoaded ? kIconAutoConvOn : kIconAutoConvOff);
  if (previousBasic != o.basicMode && hooks_.switchBasicMode) hooks_.switchBasicMode(o.basicMode != 0);
  // 10. The output page's boxes.
  a.program.cnvedFopen = sheet.fcType->openAfterConversion;
  a.conversion.convPps = sheet.fcType->GetConvRate();
  o.closeConvPkvd = sheet.fcType->closeBeforeConversion;
  // 11. Live display and downloads.
  CLiveDispEnablePage& live = *sheet.live;
  const int previousLive = a.liveDisplay ? 1 : 0;
  if (live.live >= 0 && live.live != previousLive) {
    a.liveDisplay = live.live > 0;
    if (env_.bar) env_.bar->SetLiveDisplay(a.liveDisplay);
  }
  // Changed or not, a choice of on restarts the live images and off stops them.
  if (env_.bar && live.live == 1) env_.bar->RestartLiveDisplay();
  if (env_.bar && live.live == 0) env_.bar->StopLiveImages();
  o.multiDlCnt = live.downloads;
  a.zelo.dloadedOpen = live.openAfter;
  a.conversion.fcSave = live.SaveType();
  o.ptRate = a.conversion.fcSave.convFrameRate;
  if (live.keepRange >= 0) o.pkvdDownloadRange = live.keepRange;
  // 12. Busy while the rest is applied.
  if (hooks_.setBusy) hooks_.setBusy(true);
  // 13. One-shot conversion, connection types, camera frame time.
  if (sheet.tumblevox) {
    a.tumbleVox.saveFolder = sheet.tumblevox->folder;
    a.tumbleVox.convType = sheet.tumblevox->saveType;
    a.tumbleVox.quality = sheet.tumblevox->quality;
  }
  if (sheet.connectType) {
    o.connectJdType = sheet.connectType->jdType;
    o.connectQvType = sheet.connectType->qvType;
  }
  // 14. The camera settings of the pages.
  CameraOptionValues send;
  send.frameTime = sheet.cameraFrameTime->frameTime;
  send.timeStamp = sheet.cameraFrameTime->timeStamp;
  send.jdExpTiming = sheet.expTiming->jdTiming;
  send.jdTime = sheet.sync->jdTime;
  send.jdSync = sheet.sync->jdSync;
  if (a.jdGuiCompat) {
    if (send.jdTime == 1) send.jdExpTiming = 1;
  } else {
    send.qvTime = sheet.sync->qvTime;
    send.qvSync = sheet.sync->qvSync;
    send.qvEstView = sheet.sync->qvEstView;
    send.qvExpTiming = sheet.expTiming->qvTiming;
    send.wFrame = sheet.expTiming->wFrame;
    send.wFrameSel = sheet.expTiming->wFrameSel;
    if (sheet.inputSignal) {
      const CQvIOSignalParam& set = sheet.inputSignal->m_signalSet;
      send.io = set.GetIoParam(set.setting);
    }
    if (sheet.osd) {
      send.osd.display = sheet.osd->display;
      send.osd.displayMode = sheet.osd->displayMode;
      send.osd.frameCount = sheet.osd->frameCount;
      send.osd.cafm = sheet.osd->cafm;
      send.osd.iboxDateTime = sheet.osd->dateTime;
      send.osd.relTime = sheet.osd->relTime;
    }
    if (sheet.warning) {
      o.warningSoundEnable = sheet.warning->sound == 1 ? 1 : 0;
      o.warningTimelyDisp = sheet.warning->window == 1 ? 1 : 0;
      send.warningStates = sheet.warning->GetWarningStates();
    }
  }
  // 15. Times changed?  16. Conversion method.
  const bool timesChanged = previousFrameTime != o.frameTime || previousRelative != o.relativeTime;
  bool methodChanged = false;
  lastMethodMessage.clear();
  if (chosenMethod != o.convertType) {
    int refusal = 0;
    if ((chosenMethod == 5 || chosenMethod == 6) && !env_.develixNewEnough) refusal = kStringMethodB2;
    if ((chosenMethod == 7 || chosenMethod == 8) && !env_.serverNewEnough) refusal = kStringMethodD2;
    if (refusal) {
      lastMethodMessage = LoadString(refusal);
      pw::messageBox(lastMethodMessage, LoadString(kStringWarningCaption), pw::MB_OK | pw::MB_ICONWARNING, parent_);
    } else if (!hooks_.applyConversionMethod || hooks_.applyConversionMethod(chosenMethod)) {
      o.convertType = chosenMethod;
      methodChanged = true;
    }
  }
  // 17. A changed interpolation type reaches the open recordings, and the active view redraws
  // with it unless the method or the times redraw it anyway; 18. the times.
  const int interpolation = sheet.convertType->newMethodType;
  if (interpolation != previousInterpolation_) {
    if (hooks_.applyInterpolationType) hooks_.applyInterpolationType(interpolation);
    if (!methodChanged && !timesChanged && hooks_.redrawActiveView) hooks_.redrawActiveView();
  }
  if (timesChanged && !methodChanged && hooks_.refreshTimes) hooks_.refreshTimes();
  // 19. The cameras' servers keep the download range or not.
  if (env_.bar) env_.bar->TakeDownloadRange(o.pkvdDownloadRange != 0);
  // 20. The camera settings go out only when every connected camera is READY; the frame sizes
  // the user agreed to change come first, so that the cameras take the new timing.
  if (env_.bar && env_.bar->CamerasConnected() && CameraStateCode() == 1) {
    sheet.sync->ApplyFrameSizes();
    sheet.expTiming->ApplyFrameSizes();
    env_.bar->SendCameraValues(send, a.jdGuiCompat);
  }
  // 21. What the pages leave open in VIEW and ARM too (straddling display, camera frame time,
  // on-screen and warning display) the bar takes in any state.
  if (env_.bar) env_.bar->TakeDisplayValues(send, a.jdGuiCompat);
  // 22. MISC.
  COptionOthersPage& others = *sheet.others;
  o.imgProtect = others.imgProtect;
  o.warnCommentEdit = others.commentAlarm;
  o.shortcutKey = others.shortcutKey;
  o.measurement = others.measurement;
  a.conversion.rgbMatrix = others.rgbMatrix;
  // 23. Refresh and give the main window back.
  if (env_.bar && env_.bar->CamerasConnected() && CameraStateCode() == 1) env_.bar->RefreshCameras();
  if (env_.bar) env_.bar->Refresh();
  if (hooks_.setBusy) hooks_.setBusy(false);
}

int COptionsCommand::ShowCameraConnectSettings(const std::string& caption) {
  CCamConnectSettingSheet sheet(Q(caption), parent_, -1, env_, options_);
  sheet.BuildPages();
  return sheet.DoModal();
}

}  // namespace pelmora
