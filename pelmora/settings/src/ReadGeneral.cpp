// Reading of the sections OPTION, COLOR and CONVERSION.

#include <algorithm>
#include <string>
#include <vector>

#include "pelmora/settings/src/OptionsIo.h"
#include "ulvolib/Utility/UserFolders.h"
#include "ulvolib/Utility/IniFile.h"
#include "ulvolib/Utility/PathUtil.h"

namespace pelmora::detail {

namespace {

constexpr const char* kOption = "OPTION";
constexpr const char* kConversion = "CONVERSION";
constexpr const char* kColor = "COLOR";

// A folder key read with an empty default; empty means the data folder.
void ReadFolder(const OptionsReader& r, const char* key, const std::string& dataFolder,
                std::string& member) {
  member = r.GetText(kOption, key, "");
  if (member.empty()) member = dataFolder;
}

// Exactly 1 is on; anything else is off.
void ReadSwitch(const OptionsReader& r, const char* key, int& member) {
  member = r.GetInt(kOption, key, member) == 1 ? 1 : 0;
}

void ReadNotNegative(const OptionsReader& r, const char* key, int& member) {
  member = std::max(r.GetInt(kOption, key, member), 0);
}

// Taken only when the value satisfies `accept`.
template <typename Accept>
void ReadIf(const OptionsReader& r, const char* section, const char* key, int& member,
            Accept accept) {
  const int v = r.GetInt(section, key, member);
  if (accept(v)) member = v;
}

// A colour text, taken only when not empty and readable by the colour-text rule.
void ReadColorText(const OptionsReader& r, const char* section, const char* key,
                   ColorRef& member) {
  const std::string text = r.GetText(section, key, "");
  if (text.empty()) return;
  if (const auto c = ParseColorText(text)) member = *c;
}

}  // namespace

std::string DataFolderFor(const std::string& programFolder) {
  // Per user: the program's folder is no place for a user's recordings.
  if (const std::string user = ulvo::UserDataFolder(); !user.empty()) return user + "qvData";
  std::string folder = programFolder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const std::size_t slash = folder.rfind('/');
  const std::string parent = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
  return parent + "qvData";
}

void ReadOptionFirstPart(AppOptions& o, const OptionsReader& r, const OptionsReadHooks& hooks) {
  OptionSettings& p = o.option;
  ReadFolder(r, "ROOT_FOLDER", o.dataFolder, p.rootFolder);
  ReadFolder(r, "BATCH_CONV_FOLDER", o.dataFolder, p.batchConvFolder);
  r.Int(kOption, "CONNECT_JD_TYPE", p.connectJdType);
  r.Int(kOption, "CONNECT_QV_TYPE", p.connectQvType);
  r.Int(kOption, "CONVERT_TYPE", p.convertType);
  r.Int(kOption, "CONV_INTERTYPE_SDC", p.convInterTypeSdc);
  r.Int(kOption, "CONV_INTERTYPE_GPU", p.convInterTypeGpu);
  r.Int(kOption, "DISP_CENTER_MARK", p.dispCenterMark);
  // No document is open while the options are read, so storing the priority is all it takes.
  r.Int(kOption, "FRATE_PRIORITY", p.frameRatePriority);
  r.Int(kOption, "BB_TIMEOUT", p.bbTimeout);
  if (p.convertType < 0 || p.convertType > 8) p.convertType = 2;
  p.workingFolders.fill(p.rootFolder);
  ReadFolder(r, "INPUT_FOLDER", o.dataFolder, p.inputFolder);
  ReadFolder(r, "SNAP_ROOT_FOLDER", o.dataFolder, p.snapRootFolder);
  r.Int(kOption, "AUTO_CONV", p.autoConv);
  r.Text(kOption, "DEF_AUTO_CONV_FILE", p.defAutoConvFile);
  if (!p.defAutoConvFile.empty()) {
    if (ulvo::FileExistsByPattern(p.defAutoConvFile)) {
      if (p.autoConv != 0 && hooks.loadAutoConvParam) hooks.loadAutoConvParam(o);
    } else {
      // The remembered conversion file is gone: forget it and stop converting automatically.
      p.defAutoConvFile.clear();
      p.autoConv = 0;
    }
  }
  r.Text(kOption, "DataCartridge", p.dataCartridge);
  r.Int(kOption, "FRAME_DISP", p.frameDisp);
  r.Int(kOption, "BASIC_MODE", p.basicMode);
  r.Text(kOption, "ONE_CONNECT_SETTING_DLG", p.oneConnectSettingDlg);
  r.Int(kOption, "FRAME_TIME", p.frameTime);
  p.camFrameTime = r.GetInt(kOption, "CAM_FRAME_TIME", p.frameTime);
  r.Int(kOption, "RELATIVE_TIME", p.relativeTime);
  r.Text(kOption, "TIME_STAMP", p.timeStamp);
  r.Int(kOption, "AUTOSAVING_CAMPARAM", p.autoSavingCamParam);
  r.Int(kOption, "SAVE_SELECT_FOLDER_PATH", p.saveSelectFolderPath);
}

void ReadOptionSecondPart(AppOptions& o, const OptionsReader& r) {
  OptionSettings& p = o.option;
  r.Int(kOption, "QV_EXP_TIMING", p.qvExpTiming);
  r.Int(kOption, "JD_EXP_TIMING", p.jdExpTiming);
  r.Int(kOption, "PKVD_DOWNLOAD_RANGE", p.pkvdDownloadRange);
  r.Text(kOption, "DLOAD_PREFIX", p.dloadPrefix);
  r.Int(kOption, "IMG_SPLIT_SIZE", p.imgSplitSize);
  r.Int(kOption, "WAVE_SPLIT_SIZE", p.waveSplitSize);
  r.Int(kOption, "WARNING_DISP", p.warningDisp);
  ReadSwitch(r, "WARNING_DISP_ENABLE", p.warningDispEnable);
  ReadNotNegative(r, "WARNING_DISP_POSITION_X", p.warningDispPositionX);
  ReadNotNegative(r, "WARNING_DISP_POSITION_Y", p.warningDispPositionY);
  ReadNotNegative(r, "WARNING_DISP_SIZE_X", p.warningDispSizeX);
  ReadNotNegative(r, "WARNING_DISP_SIZE_Y", p.warningDispSizeY);
  ReadIf(r, kOption, "WARNING_DISP_COUNT", p.warningDispCount, [](int v) { return v > 0; });
  ReadSwitch(r, "WARNING_SOUND_ENABLE", p.warningSoundEnable);
  ReadSwitch(r, "WARNING_TIMELY_DISP", p.warningTimelyDisp);
  ReadSwitch(r, "WARN_COMMENTEDIT", p.warnCommentEdit);
  r.Int(kOption, "THUMB_IMAGE_PRI", p.thumbImagePri);
  r.Int(kOption, "LOWLIGHT_DISP_MARK_CLR", p.lowLightDispMarkClr);
  ReadColorText(r, kOption, "CUSTOM_AEAREA_DISP_MARK_CLR", p.customAeAreaDispMarkClr);
  ReadColorText(r, kOption, "CUSTOM_AEAREA_DRAG_MARK_CLR", p.customAeAreaDragMarkClr);
  ReadColorText(r, kOption, "CUSTOM_AEAREA_SETTING_MARK_CLR", p.customAeAreaSettingMarkClr);
  const auto notZero = [](int v) { return v != 0; };
  ReadIf(r, kOption, "CUSTOM_AEAREA_DRAG_SIZE", p.customAeAreaDragSize, notZero);
  ReadIf(r, kOption, "CUSTOM_AEAREA_MINI_SIDE_SIZE", p.customAeAreaMiniSideSize, notZero);
  ReadIf(r, kOption, "CUSTOM_AEAREA_DRAG_POS_EX", p.customAeAreaDragPosEx, notZero);
  ReadIf(r, kOption, "CUSTOM_AEAREA_MOVE_ADD_SIZE", p.customAeAreaMoveAddSize, notZero);
  ReadIf(r, kOption, "COMPOSITE_FILE_TYPE", p.compositeFileType,
         [](int v) { return v >= 0 && v <= 5; });
  r.Int(kOption, "CLOSE_CONV_PKVD", p.closeConvPkvd);
  r.Int(kOption, "MULTI_DL_CNT", p.multiDlCnt);
  if (p.multiDlCnt == 0) p.multiDlCnt = 1;
  if (static_cast<unsigned>(p.multiDlCnt) > 128u) p.multiDlCnt = 128;
  r.Int(kOption, "BATCH_CONV_ENABLE", p.batchConvEnable);
  r.Int(kOption, "THUM_LAYOUT_CUSTOM", p.thumLayoutCustom);
  r.Int(kOption, "THUM_LAYOUT_MAX", p.thumLayoutMax);
  for (auto [key, member] : {std::pair{"THUM_LAYOUT_COLUMN", &p.thumLayoutColumn},
                             std::pair{"THUM_LAYOUT_ROW", &p.thumLayoutRow}}) {
    r.Int(kOption, key, *member);
    if (*member < 1) *member = 1;
    if (*member > p.thumLayoutMax) *member = p.thumLayoutMax;
  }
  r.Int(kOption, "SHORTCUTKEY", p.shortcutKey);
  r.Int(kOption, "IMG_PROTECT", p.imgProtect);
  r.Int(kOption, "MEASUREMENT", p.measurement);
}

ModeColorMap BuiltInModeColorsImpl() {
  return {{"VIEW", {0x800000, 0x800000, 0xFFFFFF}},  {"ARM", {0x0000CF, 0x0000CF, 0xFFFFFF}},
          {"REC", {0x0000CF, 0x0000CF, 0xFFFFFF}},   {"READY", {0xFFFFFF, 0xFFFFFF, 0x000000}},
          {"AVI", {0x00FF00, 0x00FF00, 0xFFFFFF}},   {"PKV", {0x0080FF, 0x0080FF, 0x000000}}};
}

void ReadModeColors(AppOptions& o, const OptionsReader& r) {
  o.modeColors.clear();
  const int count = r.GetInt(kColor, "REGCOUNT", 0);
  if (count == 0) {
    o.modeColors = BuiltInModeColorsImpl();
    return;
  }
  // A colour text that is no number keeps the key's default.
  const auto colour = [&](const std::string& key, const char* def) {
    const std::string text = r.GetText(kColor, key.c_str(), def);
    const auto c = ParseColorText(text);
    return c ? *c : *ParseColorText(def);
  };
  for (int n = 0; n < std::min(count, kMaxModeColorCount); ++n) {
    const std::string index = std::to_string(n);
    const std::string mode = r.GetText(kColor, ("MODE" + index).c_str(), "");
    if (mode.empty()) continue;
    o.modeColors[mode] = ModeColors{colour("BKCOLOR" + index, "0x00FFFFFF"),
                                    colour("BKTEXT" + index, "0x00FFFFFF"),
                                    colour("TEXT" + index, "0x00000000")};
  }
}

void ReadConversion(AppOptions& o, const OptionsReader& r, const OptionsReadHooks& hooks) {
  ConversionSettings& c = o.conversion;
  r.Int(kConversion, "APPLY_MJPEG", c.applyMjpeg);
  r.Text(kConversion, "COMPSTR", c.compStr);
  r.Int(kConversion, "QUALITY", c.quality);
  r.Int(kConversion, "FCC", c.fcc);
  r.Int(kConversion, "COMP_KEYFRM", c.compKeyFrm);
  r.Int(kConversion, "COMP_BPS", c.compBps);
  r.Text(kConversion, "COMP_STATE", c.compState);
  r.Text(kConversion, "LASTCOMPTYPE", c.lastCompType);
  r.Int(kConversion, "DEFCONVTYPE", c.defConvType);
  r.Int(kConversion, "SAVE_RANGE", c.saveRange);
  r.Color(kConversion, "CRECT_COLOR", c.crectColor);
  r.Color(kConversion, "SPI_BKCOLOR", c.spiBkColor);
  c.siType = static_cast<std::int16_t>(r.GetInt(kConversion, "SI_TYPE", c.siType));
  c.spi.ReadIni(r.path(), "SPI_CUSTOM");
  r.Int(kConversion, "SI_REC_COMMENT", c.siRecComment);
  const auto oneToFour = [](int v) { return v >= 1 && v <= 4; };
  ReadIf(r, kConversion, "SPI_COMMENT_POSITION", c.spiCommentPosition, oneToFour);
  c.siFrameType = static_cast<std::int16_t>(r.GetInt(kConversion, "SI_FRAME_TYPE", c.siFrameType));
  r.Int(kConversion, "SI_CHECK", c.siCheck);
  r.Int(kConversion, "SI_FONTSIZE_TYPE", c.siFontSizeType);
  r.Text(kConversion, "SPI_IMG_FILENAME", c.spiImgFilename);
  r.Int(kConversion, "SPI_IMG_SET", c.spiImgSet);
  if (c.spiImgSet != 0) c.spiImgSet = 1;
  ReadIf(r, kConversion, "SPI_IMG_SIZE", c.spiImgSize, [](int v) { return v >= 0 && v <= 3; });
  ReadIf(r, kConversion, "SPI_IMG_POSITION", c.spiImgPosition, oneToFour);
  r.Int(kConversion, "SPI_IMG_CORNOR_PT", c.spiImgCornorPt);
  const auto aboveOne = [](int v) { return v > 1; };
  ReadIf(r, kConversion, "SPI_IMG_S_WIDTH", c.spiImgSWidth, aboveOne);
  ReadIf(r, kConversion, "SPI_IMG_M_WIDTH", c.spiImgMWidth, aboveOne);
  ReadIf(r, kConversion, "SPI_IMG_L_WIDTH", c.spiImgLWidth, aboveOne);
  r.Int(kConversion, "CI_OPEN_A", c.ciOpenA);
  r.Int(kConversion, "RGB_MATRIX", c.rgbMatrix);
  r.Int(kConversion, "CONV_PPS", c.convPps);
  r.Int(kConversion, "BURST_WRITE_PKV", c.burstWritePkv);
  r.Int(kConversion, "APPLY_AVI2", c.applyAvi2);
  r.Int(kConversion, "AVI2_CHK_DISP", c.avi2ChkDisp);
  r.Int(kConversion, "AVI_FPS_SCALE", c.aviFpsScale);
  r.Int(kConversion, "AVI_FPS_RATE", c.aviFpsRate);
  // The download conversion type: a missing key always gives the fixed default, not the value
  // the record held before.
  FCTypeParam& f = c.fcSave;
  f.type = r.GetInt(kConversion, "FCSAVE_DEFCONVTYPE", 5);
  f.codecName = r.GetText(kConversion, "FCSAVE_COMPSTR", hooks.uncompressedCodecName.c_str());
  f.aviRateScale = r.GetInt(kConversion, "FCSAVE_AVI_FPS_SCALE", 1);
  f.aviRate = r.GetInt(kConversion, "FCSAVE_AVI_FPS_RATE", 30);
  f.codecCode = static_cast<std::uint32_t>(r.GetInt(kConversion, "FCSAVE_FCC", kFourCcDib));
  f.quality = r.GetInt(kConversion, "FCSAVE_QUALITY", 7500);
  f.keyFrameInterval = r.GetInt(kConversion, "FCSAVE_COMP_KEYFRM", 15);
  f.dataRate = r.GetInt(kConversion, "FCSAVE_COMP_BPS", 0);
  f.convFrameRate = r.GetInt(kConversion, "FCSAVE_CONV_PPS", 0);
  f.codecState = r.GetText(kConversion, "FCSAVE_COMP_STATE", "");
  f.softwareMjpeg = r.GetInt(kConversion, "FCSAVE_APPLY_MJPEG", 0);
  // COMP_RATIO is kept in 16 bits: 0 becomes 1 and anything above 100 becomes 100.
  const auto ratio = static_cast<std::int16_t>(r.GetInt(kConversion, "COMP_RATIO", c.compRatio));
  c.compRatio = ratio > 100 ? std::int16_t{100} : ratio == 0 ? std::int16_t{1} : ratio;
}

}  // namespace pelmora::detail

namespace pelmora {

ModeColorMap BuiltInModeColors() { return detail::BuiltInModeColorsImpl(); }

}  // namespace pelmora
