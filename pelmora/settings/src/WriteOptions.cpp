// Writing of the options file at exit, in the file's fixed order. Sections that come again
// continue the same section of the file.

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "pelmora/settings/src/OptionsIo.h"

namespace pelmora::detail {

void OptionsWriter::Int(const char* section, const char* key, long long value) {
  if (!ini_.WriteString(section, key, std::to_string(value))) {
    Fail(std::string(section) + "/" + key);
  }
}

void OptionsWriter::Text(const char* section, const char* key, const std::string& value) {
  if (!ini_.WriteString(section, key, value)) Fail(std::string(section) + "/" + key);
}

void OptionsWriter::Note(bool ok, const char* what) {
  if (!ok) Fail(what);
}

void OptionsWriter::Fail(const std::string& what) {
  if (failures_++ == 0) {
    firstErrno_ = errno;
    firstFailure_ = what;
  }
}

namespace {

constexpr const char* kOption = "OPTION";
constexpr const char* kZelo = "ZELO";
constexpr const char* kConversion = "CONVERSION";
constexpr const char* kProgram = "PROGRAM";

// A folder key as the file keeps it. The data folder is each user's own, and the file beside the
// program may serve several users: a folder that is the writing user's data folder is written
// empty (read back as the reader's own data folder); a folder the user chose is written as it is.
std::string FolderText(const AppOptions& o, const std::string& folder) {
  const auto bare = [](std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
  };
  return !o.dataFolder.empty() && bare(folder) == bare(o.dataFolder) ? std::string() : folder;
}

void WriteOptionFirstPart(const AppOptions& o, OptionsWriter& w) {
  const OptionSettings& p = o.option;
  w.Text(kOption, "ROOT_FOLDER", FolderText(o, p.rootFolder));
  w.Text(kOption, "BATCH_CONV_FOLDER", FolderText(o, p.batchConvFolder));
  w.Int(kOption, "CONNECT_JD_TYPE", p.connectJdType);
  w.Int(kOption, "CONNECT_QV_TYPE", p.connectQvType);
  w.Int(kOption, "CONVERT_TYPE", p.convertType);
  w.Int(kOption, "CONV_INTERTYPE_SDC", p.convInterTypeSdc);
  w.Int(kOption, "CONV_INTERTYPE_GPU", p.convInterTypeGpu);
  w.Text(kOption, "DEF_AUTO_CONV_FILE", p.defAutoConvFile);
  w.Int(kOption, "AUTO_CONV", p.autoConv);
  w.Text(kOption, "DataCartridge", p.dataCartridge);
  w.Text(kOption, "INPUT_FOLDER", FolderText(o, p.inputFolder));
  w.Text(kOption, "SNAP_ROOT_FOLDER", FolderText(o, p.snapRootFolder));
  w.Int(kOption, "FRAME_DISP", p.frameDisp);
  w.Int(kOption, "BASIC_MODE", p.basicMode);
  w.Text(kOption, "ONE_CONNECT_SETTING_DLG", p.oneConnectSettingDlg);
  w.Int(kOption, "UseQarn", p.useQarn);
  w.Int(kOption, "FRAME_TIME", p.frameTime);
  w.Int(kOption, "CAM_FRAME_TIME", p.camFrameTime);
  w.Int(kOption, "RELATIVE_TIME", p.relativeTime);
  w.Text(kOption, "TIME_STAMP", p.timeStamp);
  w.Int(kOption, "AUTOSAVING_CAMPARAM", p.autoSavingCamParam);
  w.Int(kOption, "SAVE_SELECT_FOLDER_PATH", p.saveSelectFolderPath);
  w.Note(o.ioSignal.WriteIni(w.path()), "input-signal assignments");
  w.Note(o.osd.WriteIni(w.path()), "on-screen display settings");
  w.Int(kOption, "QV_EXP_TIMING", p.qvExpTiming);
  w.Int(kOption, "JD_EXP_TIMING", p.jdExpTiming);
  w.Int(kOption, "PKVD_DOWNLOAD_RANGE", p.pkvdDownloadRange);
  w.Int(kOption, "FRATE_PRIORITY", p.frameRatePriority);
  w.Int(kOption, "BB_TIMEOUT", p.bbTimeout);
  w.Text(kOption, "DLOAD_PREFIX", p.dloadPrefix);
  w.Int(kOption, "IMG_SPLIT_SIZE", p.imgSplitSize);
  w.Int(kOption, "WAVE_SPLIT_SIZE", p.waveSplitSize);
  w.Int(kOption, "WARNING_DISP", p.warningDisp);
  w.Int(kOption, "WARNING_DISP_ENABLE", p.warningDispEnable);
  w.Int(kOption, "WARNING_SOUND_ENABLE", p.warningSoundEnable);
  w.Int(kOption, "WARNING_DISP_POSITION_X", p.warningDispPositionX);
  w.Int(kOption, "WARNING_DISP_POSITION_Y", p.warningDispPositionY);
  w.Int(kOption, "WARNING_DISP_SIZE_X", p.warningDispSizeX);
  w.Int(kOption, "WARNING_DISP_SIZE_Y", p.warningDispSizeY);
  w.Int(kOption, "WARNING_DISP_COUNT", p.warningDispCount);
  w.Int(kOption, "WARNING_TIMELY_DISP", p.warningTimelyDisp);
  w.Int(kOption, "WARN_COMMENTEDIT", p.warnCommentEdit);
  w.Int(kOption, "THUMB_IMAGE_PRI", p.thumbImagePri);
  w.Int(kOption, "LOWLIGHT_DISP_MARK_CLR", p.lowLightDispMarkClr);
  w.Text(kOption, "CUSTOM_AEAREA_DISP_MARK_CLR", FormatColorHex(p.customAeAreaDispMarkClr));
  w.Text(kOption, "CUSTOM_AEAREA_DRAG_MARK_CLR", FormatColorHex(p.customAeAreaDragMarkClr));
  w.Text(kOption, "CUSTOM_AEAREA_SETTING_MARK_CLR", FormatColorHex(p.customAeAreaSettingMarkClr));
  w.Int(kOption, "CLOSE_CONV_PKVD", p.closeConvPkvd);
  w.Int(kOption, "MULTI_DL_CNT", p.multiDlCnt);
  w.Int(kOption, "BATCH_CONV_ENABLE", p.batchConvEnable);
  w.Int(kOption, "THUM_LAYOUT_CUSTOM", p.thumLayoutCustom);
  w.Int(kOption, "THUM_LAYOUT_COLUMN", p.thumLayoutColumn);
  w.Int(kOption, "THUM_LAYOUT_ROW", p.thumLayoutRow);
  w.Int(kOption, "SHORTCUTKEY", p.shortcutKey);
  w.Int(kOption, "IMG_PROTECT", p.imgProtect);
  w.Int(kOption, "MEASUREMENT", p.measurement);
}

void WriteZelo(const AppOptions& o, OptionsWriter& w) {
  const ZeloSettings& z = o.zelo;
  w.Text(kZelo, "LOWLIGHT_JD", z.lowLightJd);
  w.Int(kZelo, "LIVEPOLINGRATE_JD", z.livePolingRateJd);
  w.Int(kZelo, "LIVEPOLINGRATE_QV", z.livePolingRateQv);
  w.Int(kZelo, "JD_IRIGUSE", z.jdIrigUse);
  w.Int(kZelo, "LENSCTLTIMEOUT", z.lensCtlTimeout);
  w.Int(kZelo, "LENSCTLRETRYCOUNT", z.lensCtlRetryCount);
  w.Int(kZelo, "TIMETRIG_TIMEOUT", z.timeTrigTimeout);
  w.Int(kZelo, "TIMETRIG", z.timeTrig);
  w.Int(kZelo, "VIEW_DELAY", z.viewDelay);
  w.Int(kZelo, "SYNC_DELAY", z.syncDelay);
  w.Int(kZelo, "VIDEOSEL", o.videoSelect);
  w.Int(kZelo, "SINKRETRY", z.sinkRetry);
  w.Int(kZelo, "KELV_LIVE_EVENT_COUNT", z.kelvLiveEventCount);
  w.Int(kZelo, "LOG_SAVE_DAYS", z.logSaveDays);
  w.Int(kZelo, "R_CAMSEL_ENB", z.rCamSelDisabled ? 0 : 1);
  w.Int(kZelo, "CHGSEG_DELAY", z.chgSegDelay);
  w.Text(kZelo, "DLOADRANGE_BEG", z.dloadRangeBeg);
  w.Text(kZelo, "DLOADRANGE_END", z.dloadRangeEnd);
  w.Int(kZelo, "INVALID_DLOADRANGEBEG", z.invalidDloadRangeBeg);
  w.Int(kZelo, "INVALID_DLOADRANGEEND", z.invalidDloadRangeEnd);
  w.Text(kZelo, "AUTO_DLOADRANGE_BEG", z.autoDloadRangeBeg);
  w.Text(kZelo, "AUTO_DLOADRANGE_END", z.autoDloadRangeEnd);
  w.Int(kZelo, "AUTODLOAD", z.autoDload);
  w.Int(kZelo, "DLOADED_OPEN", z.dloadedOpen);
  w.Int(kZelo, "QV_SYNC_TIME", z.qvSyncTime);
  w.Int(kZelo, "QV_SYNC_SIGNAL", z.qvSyncSignal);
  w.Int(kZelo, "JD_SYNC_SIGNAL", z.jdSyncSignal);
  w.Int(kZelo, "QV_SYNC_TIME_EST_VIEW", z.qvSyncTimeEstView);
  w.Int(kZelo, "QV_WFRAME", z.qvWFrame);
  w.Int(kZelo, "QV_WFRM_SEL", z.qvWFrmSel);
  w.Int(kZelo, "LIVE_ENABLE", o.liveEnableStored);
  w.Int(kZelo, "SPI_LIVE_ZOOM_ENABLE", z.spiLiveZoomEnable);
  w.Color(kZelo, "SPI_LIVE_ZOOM_BK_COLOR", z.spiLiveZoomBkColor);
  w.Color(kZelo, "SPI_LIVE_ZOOM_TXT_COLOR", z.spiLiveZoomTxtColor);
  w.Int(kZelo, "CUSTOM_RATE_MAX", z.customRateMax);
  w.Int(kZelo, "CUSTOM_RATE_MIN", z.customRateMin);
  w.Int(kZelo, "CUSTOM_RATE_P1V1_MAX", z.customRateP1V1Max);
  w.Int(kZelo, "CUSTOM_RATE_P1V1_MIN", z.customRateP1V1Min);
  w.Int(kZelo, "CHG_IRIGBOX_MASTER", z.chgIrigBoxMaster);
  w.Int(kZelo, "VIDEO_OUT", z.videoOut);
  w.Int(kZelo, "LIVE_TIME_DISP", z.liveTimeDisp);
  w.Int(kZelo, "IRIG_LOCK_EVENT2", z.irigLockEvent2);
  w.Int(kZelo, "OPERATION_MENU_NOT_WARN", z.operationMenuNotWarn);
  w.Text(kZelo, "MIX_PRIORITY", z.mixPriority ? "B1S4" : "P1V1");
  w.Int(kZelo, "AUTOSEQ", z.autoSeq);
  w.Int(kZelo, "AUTOSEQCOUNT", z.autoSeqCount);
  w.Int(kZelo, "ALLRANGE", z.allRange);
  w.Int(kZelo, "AUTOSEQDELAY", z.autoSeqDelay);
}

void WriteConversion(const AppOptions& o, OptionsWriter& w) {
  const ConversionSettings& c = o.conversion;
  w.Int(kConversion, "APPLY_MJPEG", c.applyMjpeg);
  w.Text(kConversion, "COMPSTR", c.compStr);
  w.Int(kConversion, "QUALITY", c.quality);
  w.Int(kConversion, "FCC", c.fcc);
  w.Int(kConversion, "COMP_KEYFRM", c.compKeyFrm);
  w.Int(kConversion, "COMP_BPS", c.compBps);
  w.Text(kConversion, "COMP_STATE", c.compState);
  w.Text(kConversion, "LASTCOMPTYPE", c.lastCompType);
  w.Int(kConversion, "DEFCONVTYPE", c.defConvType);
  w.Int(kConversion, "SAVE_RANGE", c.saveRange);
  w.Color(kConversion, "CRECT_COLOR", c.crectColor);
  w.Color(kConversion, "SPI_BKCOLOR", c.spiBkColor);
  w.Int(kConversion, "SI_TYPE", c.siType);
  w.Note(c.spi.WriteIni(w.path(), "SPI_CUSTOM") == 1, "SPI_CUSTOM");
  w.Int(kConversion, "SI_REC_COMMENT", c.siRecComment);
  w.Int(kConversion, "SPI_COMMENT_POSITION", c.spiCommentPosition);
  w.Int(kConversion, "SI_FRAME_TYPE", c.siFrameType);
  w.Int(kConversion, "SI_CHECK", c.siCheck);
  w.Int(kConversion, "SI_FONTSIZE_TYPE", c.siFontSizeType);
  w.Text(kConversion, "SPI_IMG_FILENAME", c.spiImgFilename);
  w.Int(kConversion, "SPI_IMG_SET", c.spiImgSet);
  w.Int(kConversion, "SPI_IMG_SIZE", c.spiImgSize);
  w.Int(kConversion, "SPI_IMG_POSITION", c.spiImgPosition);
  w.Int(kConversion, "SPI_IMG_CORNOR_PT", c.spiImgCornorPt);
  w.Int(kConversion, "SPI_IMG_S_WIDTH", c.spiImgSWidth);
  w.Int(kConversion, "SPI_IMG_M_WIDTH", c.spiImgMWidth);
  w.Int(kConversion, "SPI_IMG_L_WIDTH", c.spiImgLWidth);
  w.Int(kConversion, "CONV_PPS", c.convPps);
}

void WriteConversionSecondPart(const AppOptions& o, OptionsWriter& w) {
  const ConversionSettings& c = o.conversion;
  const FCTypeParam& f = c.fcSave;
  w.Int(kConversion, "AVI_FPS_SCALE", c.aviFpsScale);
  w.Int(kConversion, "AVI_FPS_RATE", c.aviFpsRate);
  w.Int(kConversion, "BURST_WRITE_PKV", c.burstWritePkv);
  w.Int(kConversion, "APPLY_AVI2", c.applyAvi2);
  w.Int(kConversion, "AVI2_CHK_DISP", c.avi2ChkDisp);
  w.Int(kConversion, "FCSAVE_DEFCONVTYPE", f.type);
  w.Text(kConversion, "FCSAVE_COMPSTR", f.codecName);
  w.Int(kConversion, "FCSAVE_AVI_FPS_SCALE", f.aviRateScale);
  w.Int(kConversion, "FCSAVE_AVI_FPS_RATE", f.aviRate);
  w.Int(kConversion, "FCSAVE_FCC", static_cast<std::int32_t>(f.codecCode));
  w.Int(kConversion, "FCSAVE_QUALITY", f.quality);
  w.Int(kConversion, "FCSAVE_COMP_KEYFRM", f.keyFrameInterval);
  w.Int(kConversion, "FCSAVE_COMP_BPS", f.dataRate);
  w.Int(kConversion, "FCSAVE_CONV_PPS", f.convFrameRate);
  w.Text(kConversion, "FCSAVE_COMP_STATE", f.codecState);
  w.Int(kConversion, "FCSAVE_APPLY_MJPEG", f.softwareMjpeg);
  w.Int(kConversion, "COMP_RATIO", c.compRatio);
  w.Int(kConversion, "RGB_MATRIX", c.rgbMatrix);
}

void WriteProgram(const AppOptions& o, OptionsWriter& w) {
  const ProgramSettings& p = o.program;
  w.Color(kProgram, "PTCS_COLOR_SEL", p.ptcsColorSel);
  w.Color(kProgram, "PTCS_COLOR_OTHER", p.ptcsColorOther);
  w.Color(kProgram, "AXIS_COLOR", p.axisColor);
  w.Int(kProgram, "POINT_SEL_TYPE", p.pointSelType);
  w.Int(kProgram, "POINT_SAVE_RGB", p.pointSaveRgb);
  w.Text(kProgram, "PLAY_RATE", p.playRate);
  w.Text(kProgram, "STEP_PLAY_RATE", p.stepPlayRate);
  w.Int(kProgram, "DSP_EVTMK", p.dspEvtMk);
  w.Int(kProgram, "CNVED_FOPEN", p.cnvedFopen);
  w.Int(kProgram, "FC_DISPTYPE", p.fcDispType);
  w.Int(kProgram, "DL_DISPTYPE", p.dlDispType);
  w.Int(kProgram, "FIT_ON_OFF", p.fitOnOff);
  w.Int(kProgram, "LOOPMODE", p.loopMode);
  w.Int(kProgram, "JD_GUI_COMPATI", o.jdGuiCompatSaved ? 1 : 0);
}

std::string FormatReal(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", v);
  return text;
}

void WriteWindowSections(const AppOptions& o, OptionsWriter& w) {
  w.Int(kOption, "ITEM_TOOL_BAR_SIZE", o.option.itemToolBarSize);
  const WaveViewSettings& v = o.waveView;
  w.Int("WAVE_VIEW", "GCS_TYPE", v.gcsType);
  w.Text("WAVE_VIEW", "SGC_NAMYAXIS", v.sgcNamYAxis);
  w.Int("WAVE_VIEW", "SGC_TYPMINMAX", v.sgcTypMinMax);
  w.Text("WAVE_VIEW", "SGC_YMIN", FormatReal(v.sgcYMin));
  w.Text("WAVE_VIEW", "SGC_YMAX", FormatReal(v.sgcYMax));
  w.Int("WAVE_VIEW", "LGND_DISP", v.lgndDisp);
  w.Int("WAVE_VIEW", "DISP_NSEC", v.dispNsec);
  w.Int(kOption, "CONV_IMG_WAVE", o.option.convImgWave ? 1 : 0);
  // An empty SAVEFOLDER reads as ROOT_FOLDER: written empty only when that gives the same folder.
  w.Text("TUMBLEVOX", "SAVEFOLDER",
         FolderText(o, o.option.rootFolder).empty() ? FolderText(o, o.tumbleVox.saveFolder) : o.tumbleVox.saveFolder);
  w.Int("TUMBLEVOX", "CONVTYPE", o.tumbleVox.convType);
  w.Int("TUMBLEVOX", "QUALITY", o.tumbleVox.quality);
  w.Int("ATTENTION", "UPDTDRV_TIME_OUT", o.attention.updtDrvTimeout);
  w.Int(kOption, "CONNECT_PARAM_SET", o.option.connectParamSet);
  w.Int(kOption, "PT_RATE", o.option.ptRate);
  const RectI& rc = o.statusWindowRect;
  w.Int("ZADEZA0", "CSTS_DISP_ENABLE", o.statusWindow.enable);
  w.Int("ZADEZA0", "CSTS_DISP_POSITION_X", rc.left);
  w.Int("ZADEZA0", "CSTS_DISP_POSITION_Y", rc.top);
  w.Int("ZADEZA0", "CSTS_DISP_SIZE_X", static_cast<long long>(rc.right) - rc.left);
  w.Int("ZADEZA0", "CSTS_DISP_SIZE_Y", static_cast<long long>(rc.bottom) - rc.top);
  w.Int("DEBUG", "PKVD_INTERPOLATE_QV_COMPATI", o.debug.pkvdInterpolateQvCompati);
}

}  // namespace

void WriteAll(const AppOptions& o, OptionsWriter& w) {
  WriteOptionFirstPart(o, w);
  WriteZelo(o, w);
  WriteConversion(o, w);
  w.Int("ZOOM", "RECTMODE_X", o.zoom.rectModeX);
  w.Int("ZOOM", "RECTMODE_Y", o.zoom.rectModeY);
  w.Int("ZOOM", "INTERVAL", o.zoom.interval);
  w.Int("SLIDER", "UPDATE", o.slider.update);
  WriteConversionSecondPart(o, w);
  WriteProgram(o, w);
  WriteWindowSections(o, w);
  for (std::size_t i = 0; i < o.userSettings.size(); ++i) {
    w.Note(o.userSettings[i].Write(w.path(), std::to_string(i + 1), ""), "USER_SETTING");
  }
}

}  // namespace pelmora::detail
