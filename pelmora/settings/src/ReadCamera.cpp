// Reading of the camera, program and window sections, in the order their rules depend on.

#include <algorithm>
#include <cstdlib>
#include <string>

#include "common/registry_settings.h"
#include "pelmora/settings/LineColors.h"
#include "pelmora/settings/src/OptionsIo.h"

namespace pelmora::detail {

namespace {

constexpr const char* kZelo = "ZELO";
constexpr const char* kDebug = "DEBUG";
constexpr const char* kProgram = "PROGRAM";
constexpr const char* kOption = "OPTION";
constexpr const char* kClientDll = "CLIENT_DLL";
constexpr const char* kWaveView = "WAVE_VIEW";
constexpr const char* kTumbleVox = "TUMBLEVOX";
constexpr const char* kAttention = "ATTENTION";
constexpr const char* kZadeza = "ZADEZA0";

constexpr std::int64_t kMaxAutoSeqCount = 4294967295LL;

// The folder part of a path, with its trailing '/'; empty when it has none.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void ReadTextIfNotEmpty(const OptionsReader& r, const char* section, const char* key,
                        std::string& member) {
  std::string text = r.GetText(section, key, "");
  if (!text.empty()) member = std::move(text);
}

void ReadColorText(const OptionsReader& r, const char* section, const char* key,
                   ColorRef& member) {
  const std::string text = r.GetText(section, key, "");
  if (text.empty()) return;
  if (const auto c = ParseColorText(text)) member = *c;
}

// AUTOSEQCOUNT: a 64-bit decimal text; 1 to 4294967295 taken, more limited, 0 or less (and no
// number at all) becomes 1.
std::int64_t ParseAutoSeqCount(const std::string& text) {
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (end == text.c_str()) v = 0;
  if (v > kMaxAutoSeqCount) return kMaxAutoSeqCount;
  if (v < 1) return 1;
  return v;
}

void ReadZelo(AppOptions& o, const OptionsReader& r) {
  ZeloSettings& z = o.zelo;
  z.lowLightJd = r.GetText(kZelo, "LOWLIGHT_JD", "100pps");
  if (z.lowLightJd.find("pps") == std::string::npos) z.lowLightJd = "100pps";
  r.Int(kZelo, "LIVEPOLINGRATE_JD", z.livePolingRateJd);
  r.Int(kZelo, "LIVEPOLINGRATE_QV", z.livePolingRateQv);
  r.Int(kZelo, "LIVEOFFDELAY", z.liveOffDelay);
  r.Int(kZelo, "LIVEONDELAY", z.liveOnDelay);
  r.Int(kZelo, "SAVE_LIVESTOP_DELAY", z.saveLiveStopDelay);
  r.Int(kZelo, "KELV_LIVE_EVENT_COUNT", z.kelvLiveEventCount);
  if (z.kelvLiveEventCount == 0) z.kelvLiveEventCount = 1;
  r.Int(kZelo, "JD_IRIGUSE", z.jdIrigUse);
  r.Int(kZelo, "LENSCTLTIMEOUT", z.lensCtlTimeout);
  r.Int(kZelo, "LENSCTLRETRYCOUNT", z.lensCtlRetryCount);
  r.Text(kZelo, "LENSCTL_CMDLINE", z.lensCtlCmdLine);
  r.Int(kZelo, "TIMETRIG_TIMEOUT", z.timeTrigTimeout);
  r.Int(kZelo, "TIMETRIG", z.timeTrig);
  r.Int(kZelo, "VIEW_DELAY", z.viewDelay);
  r.Int(kZelo, "SYNC_DELAY", z.syncDelay);
  r.Int(kZelo, "SINKRETRY", z.sinkRetry);
  r.Int(kZelo, "LOG_SAVE_DAYS", z.logSaveDays);
  z.rCamSelDisabled = r.GetInt(kZelo, "R_CAMSEL_ENB", z.rCamSelDisabled ? 0 : 1) == 0;
  r.Int(kZelo, "CHGSEG_DELAY", z.chgSegDelay);
  r.Text(kZelo, "DLOADRANGE_BEG", z.dloadRangeBeg);
  r.Text(kZelo, "DLOADRANGE_END", z.dloadRangeEnd);
  r.Int(kZelo, "INVALID_DLOADRANGEBEG", z.invalidDloadRangeBeg);
  r.Int(kZelo, "INVALID_DLOADRANGEEND", z.invalidDloadRangeEnd);
  r.Text(kZelo, "AUTO_DLOADRANGE_BEG", z.autoDloadRangeBeg);
  r.Text(kZelo, "AUTO_DLOADRANGE_END", z.autoDloadRangeEnd);
  r.Int(kZelo, "AUTODLOAD", z.autoDload);
  r.Int(kZelo, "DLOADED_OPEN", z.dloadedOpen);
  r.Int(kZelo, "QV_SYNC_TIME", z.qvSyncTime);
  r.Int(kZelo, "QV_SYNC_SIGNAL", z.qvSyncSignal);
  r.Int(kZelo, "JD_SYNC_SIGNAL", z.jdSyncSignal);
  r.Int(kZelo, "QV_SYNC_TIME_EST_VIEW", z.qvSyncTimeEstView);
  r.Int(kZelo, "QV_WFRAME", z.qvWFrame);
  r.Int(kZelo, "QV_WFRM_SEL", z.qvWFrmSel);
  // The live display itself starts on at every start; only the stored value is kept.
  o.liveEnableStored = r.GetInt(kZelo, "LIVE_ENABLE", o.liveDisplay ? 1 : 0);
  ReadTextIfNotEmpty(r, kZelo, "PKVD_CORRESPOND_VER", z.pkvdCorrespondVer);
  ReadTextIfNotEmpty(r, kZelo, "ZELOV5_CORRESPOND_VER", z.zeloV5CorrespondVer);
  r.Int(kZelo, "SPI_LIVE_ZOOM_ENABLE", z.spiLiveZoomEnable);
  r.Color(kZelo, "SPI_LIVE_ZOOM_BK_COLOR", z.spiLiveZoomBkColor);
  r.Color(kZelo, "SPI_LIVE_ZOOM_TXT_COLOR", z.spiLiveZoomTxtColor);
  r.Int(kZelo, "CUSTOM_RATE_MAX", z.customRateMax);
  r.Int(kZelo, "CUSTOM_RATE_MIN", z.customRateMin);
  r.Int(kZelo, "CUSTOM_RATE_P1V1_MAX", z.customRateP1V1Max);
  r.Int(kZelo, "CUSTOM_RATE_P1V1_MIN", z.customRateP1V1Min);
  r.Int(kZelo, "CHG_IRIGBOX_MASTER", z.chgIrigBoxMaster);
  r.Int(kZelo, "VIDEO_OUT", z.videoOut);
  r.Int(kZelo, "LIVE_TIME_DISP", z.liveTimeDisp);
  r.Int(kZelo, "IRIG_LOCK_EVENT2", z.irigLockEvent2);
  const int waitTime = r.GetInt(kZelo, "CMODE_IMAGE_WAIT_TIME", z.cmodeImageWaitTime);
  if (waitTime > 0) z.cmodeImageWaitTime = waitTime;
  r.Int(kZelo, "QV5_LIVE_THROW_FRAME", z.qv5LiveThrowFrame);
  r.Int(kZelo, "QV5_LIVE_THROW_TIME", z.qv5LiveThrowTime);
  r.Int(kZelo, "AUTOSEQ", z.autoSeq);
  r.Int(kZelo, "ALLRANGE", z.allRange);
  z.autoSeqCount = ParseAutoSeqCount(r.GetText(kZelo, "AUTOSEQCOUNT", ""));
  const std::string seqName = r.GetText(kZelo, "AUTOSEQFNAME", "");
  o.autoSeqFile = seqName.empty() ? FolderOf(o.optionsPath) + "AutoSeq.ini" : seqName;
  r.Int(kZelo, "AUTOSEQDELAY", z.autoSeqDelay);
  r.Int(kZelo, "DLOADMARGIN", z.dloadMargin);
  r.Int(kZelo, "FILESYSTEM_MRGN", z.fileSystemMrgn);
  r.Int(kDebug, "AUTOSEQ_AUTO_TRIG", o.debug.autoSeqAutoTrig);
  o.readyStopDelay = r.GetInt(kZelo, "READY_STOP_DELAY", 0);
  z.operationMenuNotWarn = r.GetInt(kZelo, "OPERATION_MENU_NOT_WARN", z.operationMenuNotWarn) == 1;
  if (r.GetText(kZelo, "MIX_PRIORITY", "") == "P1V1") z.mixPriority = false;
  r.Int(kZelo, "POST_TRIG_FRAME_LIMIT", z.postTrigFrameLimit);
  if (z.postTrigFrameLimit <= 0) z.postTrigFrameLimit = 65536;
  r.Int(kZelo, "CMDEND_TIME_OUT", z.cmdEndTimeout);
  r.Int(kZelo, "INQALL_QV_TIME_OUT", z.inqAllQvTimeout);
  r.Int(kZelo, "INQALL_JD_TIME_OUT", z.inqAllJdTimeout);
  r.Int(kZelo, "DISK_CHECK_TIME", z.diskCheckTime);
  r.Int(kZelo, "CONNECT_LSTOP_COUNT", z.connectLstopCount);
}

void ReadDebugZoomSlider(AppOptions& o, const OptionsReader& r) {
  DebugSettings& d = o.debug;
  r.Int(kDebug, "DEBUG", d.debug);
  r.Int(kDebug, "SPI_EVENT_DEBUG", d.spiEventDebug);
  r.Int(kDebug, "CHECK_SPEED", d.checkSpeed);
  r.Int(kDebug, "HIDE_RING_PIX_NUM_1", d.hideRingPixNum1);
  r.Int(kDebug, "HIDE_RING_PIX_NUM_2", d.hideRingPixNum2);
  r.Int(kDebug, "HIDE_RING_PIX_NUM_4", d.hideRingPixNum4);
  r.Int(kDebug, "ENABLE_II_SENSOR", d.enableIISensor);
  r.Int("ZOOM", "RECTMODE_X", o.zoom.rectModeX);
  r.Int("ZOOM", "RECTMODE_Y", o.zoom.rectModeY);
  r.Int("ZOOM", "INTERVAL", o.zoom.interval);
  r.Int("SLIDER", "UPDATE", o.slider.update);
}

void ReadProgram(AppOptions& o, const OptionsReader& r) {
  ProgramSettings& p = o.program;
  r.Color(kProgram, "PTCS_COLOR_SEL", p.ptcsColorSel);
  r.Color(kProgram, "PTCS_COLOR_OTHER", p.ptcsColorOther);
  r.Color(kProgram, "AXIS_COLOR", p.axisColor);
  r.Int(kProgram, "POINT_SEL_TYPE", p.pointSelType);
  r.Int(kProgram, "POINT_SAVE_RGB", p.pointSaveRgb);
  r.Text(kProgram, "PLAY_RATE", p.playRate);
  r.Text(kProgram, "STEP_PLAY_RATE", p.stepPlayRate);
  r.Int(kProgram, "SOFT_MJ_DE", p.softMjDe);
  r.Int(kProgram, "DSP_EVTMK", p.dspEvtMk);
  r.Int(kProgram, "CNVED_FOPEN", p.cnvedFopen);
  r.Int(kProgram, "REGCHK_WARNENB", p.regChkWarnEnb);
  r.Int(kProgram, "SAVE_LIVEIMG", p.saveLiveImg);
  r.Int(kProgram, "CWB_W", p.cwbW);
  r.Int(kProgram, "CWB_H", p.cwbH);
  r.Int(kProgram, "FC_DISPTYPE", p.fcDispType);
  r.Int(kProgram, "DL_DISPTYPE", p.dlDispType);
  ReadColorText(r, kProgram, "LIST_ITEM0_COLOR", p.listItem0Color);
  ReadColorText(r, kProgram, "LIST_NOSEL_COLOR", p.listNoSelColor);
  r.Int(kProgram, "CHGSEG_DELAY", p.chgSegDelay);
  r.Int(kProgram, "CHGSEG_RETRY", p.chgSegRetry);
  r.Int(kProgram, "PKVD_T0SET", p.pkvdT0Set);
  // Without the key the machine-wide registry switch decides.
  constexpr int kMissing = -9999;
  const int compat = r.GetInt(kProgram, "JD_GUI_COMPATI", kMissing);
  const bool on = compat == kMissing ? ReadJdGuiCompatFromRegistry() : compat == 1;
  o.jdGuiCompatSaved = on;
  o.jdGuiCompat = on;
  o.jdCompatFile = FolderOf(o.optionsPath) + "Pelmora_JdCompati.ini";
  if (on) o.zelo.irigLockEvent2 = 0;
  o.option.itemToolBarSizeSaved = r.GetInt(kOption, "ITEM_TOOL_BAR_SIZE", o.option.itemToolBarSizeSaved);
  o.option.itemToolBarSize = o.option.itemToolBarSizeSaved;
}

void ReadClientDll(AppOptions& o, const OptionsReader& r) {
  ClientDllSettings& c = o.clientDll;
  r.Text(kClientDll, "PATH", c.path);
  r.Int(kClientDll, "TIMER", c.timer);
  const int count = r.GetInt(kClientDll, "ERR_CHECK_CNT", 0);
  o.clientErrorCodes.clear();
  if (count < 1) {
    o.clientErrorCodes.push_back(99);
  } else {
    for (int n = 0; n < std::min(count, kMaxClientErrorCodes); ++n) {
      const int code = r.GetInt(kClientDll, ("ERR_CODE" + std::to_string(n)).c_str(), 0);
      if (code > 0) o.clientErrorCodes.push_back(code);
    }
  }
  // Waits are given in seconds; a value too large for milliseconds in 32 bits is limited.
  const auto millis = [&](const char* key, int defSeconds) {
    const long long ms = 1000LL * r.GetInt(kClientDll, key, defSeconds);
    return static_cast<int>(std::clamp<long long>(ms, INT32_MIN, INT32_MAX));
  };
  r.Int(kClientDll, "ERR_RETRY", c.errRetry);
  c.errWaitMs = millis("ERR_WAIT", c.errWaitMs / 1000);
  c.saveEndWaitMs = millis("SAVEEND_WAIT", c.saveEndWaitMs / 1000);
  r.Int(kClientDll, "NETWORK_ERR_RETRY", c.networkErrRetry);
  c.networkErrWaitMs = millis("NETWORK_ERR_WAIT", c.networkErrWaitMs / 1000);
}

void ReadWindowSections(AppOptions& o, const OptionsReader& r) {
  WaveViewSettings& w = o.waveView;
  r.Int(kWaveView, "GCS_TYPE", w.gcsType);
  r.Text(kWaveView, "SGC_NAMYAXIS", w.sgcNamYAxis);
  r.Int(kWaveView, "SGC_TYPMINMAX", w.sgcTypMinMax);
  w.sgcYMin = std::atof(r.GetText(kWaveView, "SGC_YMIN", "0.0").c_str());
  w.sgcYMax = std::atof(r.GetText(kWaveView, "SGC_YMAX", "0.0").c_str());
  r.Int(kWaveView, "LGND_DISP", w.lgndDisp);
  r.Int(kWaveView, "DISP_NSEC", w.dispNsec);
  o.option.convImgWave = r.GetInt(kOption, "CONV_IMG_WAVE", o.option.convImgWave ? 1 : 0) == 1;
  TumbleVoxSettings& t = o.tumbleVox;
  t.saveFolder = r.GetText(kTumbleVox, "SAVEFOLDER", "");
  if (t.saveFolder.empty()) t.saveFolder = o.option.rootFolder;
  r.Int(kTumbleVox, "CONVTYPE", t.convType);
  r.Int(kTumbleVox, "QUALITY", t.quality);
  r.Int(kTumbleVox, "TUMBLEVOX_ENABLE", t.enable);
  o.program.localizationUs = r.GetInt(kProgram, "LocalizationUS", 0);
  AttentionSettings& a = o.attention;
  r.Int(kAttention, "UPDTDRV_TIME_OUT", a.updtDrvTimeout);
  r.Int(kAttention, "SYNCMODE_TIME_OUT", a.syncModeTimeout);
  r.Int(kAttention, "LOWLIGHT_TIME_OUT", a.lowLightTimeout);
  r.Int(kAttention, "DEFAULT_TIME_OUT", a.defaultTimeout);
  r.Int(kOption, "CONNECT_PARAM_SET", o.option.connectParamSet);
  r.Int("CAMCFG", "CONNECT_DELAY_TIME", o.connectDelayTime);
  r.Int(kOption, "PT_RATE", o.option.ptRate);
  r.Text(kZadeza, "CSTS_DISP_FILE", o.statusWindow.fileName);
  r.Int(kZadeza, "CSTS_DISP_ENABLE", o.statusWindow.enable);
  if (o.statusWindow.enable != 0) o.statusWindow.enable = 1;
  RectI& rc = o.statusWindowRect;
  const int x = r.GetInt(kZadeza, "CSTS_DISP_POSITION_X", rc.left);
  const int y = r.GetInt(kZadeza, "CSTS_DISP_POSITION_Y", rc.top);
  const int width = r.GetInt(kZadeza, "CSTS_DISP_SIZE_X", 512);
  const int height = r.GetInt(kZadeza, "CSTS_DISP_SIZE_Y", 264);
  rc = RectI{x, y, x + width, y + height};
}

void ReadLastKeys(AppOptions& o, const OptionsReader& r) {
  r.Text("LKB", "LKB_EXE_PATH", o.lkb.exePath);
  r.Text("LKB", "LKB_TITLE", o.lkb.title);
  ProgramSettings& p = o.program;
  p.wk1FuncEnable = r.GetInt(kProgram, "WK1_FUNC_ENABLE", p.wk1FuncEnable ? 1 : 0) == 1;
  r.Int(kDebug, "DEBUG_LIVE_SPEED", o.debug.debugLiveSpeed);
  r.Int(kProgram, "AUTO_LIVE_PRATE", p.autoLivePrate);
  r.Int(kProgram, "AUTO_LIVE_PRATE_COEFF", p.autoLivePrateCoeff);
  if (p.autoLivePrateCoeff <= 0) p.autoLivePrateCoeff = 100;
  r.Int(kProgram, "AUTO_LIVE_PRATE_COUNT", p.autoLivePrateCount);
  r.Int(kProgram, "APP_LIVE_POLINGTIMER", p.appLivePolingTimer);
  if (p.appLivePolingTimer <= 0) p.appLivePolingTimer = 100;
  r.Int(kDebug, "INIT_LIVE_REDRAW", o.debug.initLiveRedraw);
}

}  // namespace

void ReadCameraAndWindowSections(AppOptions& o, const OptionsReader& r) {
  ReadZelo(o, r);
  ReadDebugZoomSlider(o, r);
  const int maxOpen = GetMaxOpenCount();
  if (maxOpen > 0) o.maxOpenCount = maxOpen;
  ReadProgram(o, r);
  CamCtrlSettings& cc = o.camCtrl;
  r.Int("CAMCTRL", "BASE_CTRL_X", cc.baseCtrlX);
  r.Int("CAMCTRL", "BASE_CTRL_Y", cc.baseCtrlY);
  r.Int("CAMCTRL", "CAMCTRL_BASIC_HEIGHT", cc.basicHeight);
  r.Int("CAMCTRL", "CAMCTRL_EXPERT_HEIGHT", cc.expertHeight);
  r.Int(kOption, "UseQarn", o.option.useQarn);
  ReadClientDll(o, r);
  r.Int(kProgram, "FIT_ON_OFF", o.program.fitOnOff);
  r.Int(kProgram, "LOOPMODE", o.program.loopMode);
  o.channelLineColors.clear();
  ReadLineColors(r.path(), o.channelLineColors);
  if (o.channelLineColors.empty()) FillDefaultLineColors(o.channelLineColors);
  ReadWindowSections(o, r);
  o.userSettings.clear();
  const int count = std::clamp(o.userSettingCount, 0, 64);
  for (int i = 1; i <= count; ++i) {
    CUserSetting record;
    record.Read(r.path(), std::to_string(i), "");
    o.userSettings.push_back(record);
  }
  ReadLastKeys(o, r);
}

}  // namespace pelmora::detail
