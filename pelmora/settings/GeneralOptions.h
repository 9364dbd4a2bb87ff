#pragma once
// The general sections of the options file: OPTION, COLOR and CONVERSION. Every member holds
// the built-in default that stays in force when its key is missing.

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "pelmora/settings/ColorText.h"
#include "pelmora/settings/FcTypeParam.h"
#include "pelmora/settings/SpiParam.h"

namespace pelmora {

// "DIB " read as a little-endian 32-bit number: the uncompressed AVI codec.
inline constexpr int kFourCcDib = 541215044;

// The working folders of the file dialogs by what they hold (0 is the general one).
enum WorkingFolderIndex : std::size_t { kCameraParamFolder = 1, kRecParamFolder = 2, kConvParamFolder = 3 };

// Section OPTION.
struct OptionSettings {
  std::string rootFolder;           // ROOT_FOLDER (empty: the data folder)
  std::string batchConvFolder;      // BATCH_CONV_FOLDER (empty: the data folder)
  // The four working folders of the file dialogs, set to ROOT_FOLDER when the options are read
  // (indexed by WorkingFolderIndex).
  std::array<std::string, 4> workingFolders;
  int connectJdType = 0;            // CONNECT_JD_TYPE
  int connectQvType = 0;            // CONNECT_QV_TYPE
  int convertType = 2;              // CONVERT_TYPE, 0..8
  int convInterTypeSdc = 0;         // CONV_INTERTYPE_SDC
  int convInterTypeGpu = 0;         // CONV_INTERTYPE_GPU
  int dispCenterMark = 255;         // DISP_CENTER_MARK (not written)
  int frameRatePriority = 1;        // FRATE_PRIORITY
  int bbTimeout = 160000;           // BB_TIMEOUT
  std::string inputFolder;          // INPUT_FOLDER (empty: the data folder)
  std::string snapRootFolder;       // SNAP_ROOT_FOLDER (empty: the data folder)
  int autoConv = 0;                 // AUTO_CONV
  std::string defAutoConvFile;      // DEF_AUTO_CONV_FILE
  std::string dataCartridge;        // DataCartridge
  int frameDisp = 0;                // FRAME_DISP
  int basicMode = 1;                // BASIC_MODE
  std::string oneConnectSettingDlg = "SINGLE";  // ONE_CONNECT_SETTING_DLG
  int frameTime = 0;                // FRAME_TIME
  int camFrameTime = 0;             // CAM_FRAME_TIME (missing: the FRAME_TIME value)
  int relativeTime = 0;             // RELATIVE_TIME
  std::string timeStamp = "ON";     // TIME_STAMP
  int autoSavingCamParam = 0;       // AUTOSAVING_CAMPARAM
  int saveSelectFolderPath = 0;     // SAVE_SELECT_FOLDER_PATH
  int qvExpTiming = 2;              // QV_EXP_TIMING
  int jdExpTiming = 1;              // JD_EXP_TIMING
  int pkvdDownloadRange = 0;        // PKVD_DOWNLOAD_RANGE
  std::string dloadPrefix = "VWF";  // DLOAD_PREFIX
  int imgSplitSize = 300;           // IMG_SPLIT_SIZE
  int waveSplitSize = 300;          // WAVE_SPLIT_SIZE
  int warningDisp = 28;             // WARNING_DISP
  int warningDispEnable = 0;        // WARNING_DISP_ENABLE, 0 or 1
  int warningDispPositionX = 0;     // WARNING_DISP_POSITION_X, not negative
  int warningDispPositionY = 0;     // WARNING_DISP_POSITION_Y, not negative
  int warningDispSizeX = 301;       // WARNING_DISP_SIZE_X, not negative
  int warningDispSizeY = 246;       // WARNING_DISP_SIZE_Y, not negative
  int warningDispCount = 100;       // WARNING_DISP_COUNT, above 0
  int warningSoundEnable = 1;       // WARNING_SOUND_ENABLE, 0 or 1
  int warningTimelyDisp = 1;        // WARNING_TIMELY_DISP, 0 or 1
  int warnCommentEdit = 0;          // WARN_COMMENTEDIT, 0 or 1
  int thumbImagePri = 1;            // THUMB_IMAGE_PRI
  int lowLightDispMarkClr = 2;      // LOWLIGHT_DISP_MARK_CLR
  ColorRef customAeAreaDispMarkClr = 0x0014EB;     // CUSTOM_AEAREA_DISP_MARK_CLR
  ColorRef customAeAreaDragMarkClr = 0x6464FF;     // CUSTOM_AEAREA_DRAG_MARK_CLR
  ColorRef customAeAreaSettingMarkClr = 0x6464FF;  // CUSTOM_AEAREA_SETTING_MARK_CLR
  int customAeAreaDragSize = 4;     // CUSTOM_AEAREA_DRAG_SIZE (not written)
  int customAeAreaMiniSideSize = 25;  // CUSTOM_AEAREA_MINI_SIDE_SIZE (not written)
  int customAeAreaDragPosEx = 11;   // CUSTOM_AEAREA_DRAG_POS_EX (not written)
  int customAeAreaMoveAddSize = 4;  // CUSTOM_AEAREA_MOVE_ADD_SIZE (not written)
  int compositeFileType = 3;        // COMPOSITE_FILE_TYPE, 0..5 (not written)
  int closeConvPkvd = 0;            // CLOSE_CONV_PKVD
  int multiDlCnt = 3;               // MULTI_DL_CNT, 1..128
  int batchConvEnable = 1;          // BATCH_CONV_ENABLE
  int thumLayoutCustom = 0;         // THUM_LAYOUT_CUSTOM
  int thumLayoutMax = 16;           // THUM_LAYOUT_MAX (not written)
  int thumLayoutColumn = 4;         // THUM_LAYOUT_COLUMN, 1..THUM_LAYOUT_MAX
  int thumLayoutRow = 4;            // THUM_LAYOUT_ROW, 1..THUM_LAYOUT_MAX
  int shortcutKey = 0;              // SHORTCUTKEY
  int imgProtect = 0;               // IMG_PROTECT
  int measurement = 0;              // MEASUREMENT
  int itemToolBarSizeSaved = 0;     // ITEM_TOOL_BAR_SIZE as read
  int itemToolBarSize = 0;          // ITEM_TOOL_BAR_SIZE in use (this one is written)
  int useQarn = 0;                  // UseQarn
  bool convImgWave = false;         // CONV_IMG_WAVE
  int connectParamSet = 1;          // CONNECT_PARAM_SET
  int ptRate = 0;                   // PT_RATE
};

// The three colours of one camera mode or document type (section COLOR).
struct ModeColors {
  ColorRef background = 0;
  ColorRef textBackground = 0;
  ColorRef text = 0;
  bool operator==(const ModeColors&) const = default;
};
using ModeColorMap = std::map<std::string, ModeColors>;

// Most MODE%d entries read from section COLOR; a larger REGCOUNT reads this many.
inline constexpr int kMaxModeColorCount = 1024;

// The built-in mode colours used when COLOR has no entries.
ModeColorMap BuiltInModeColors();

// Section CONVERSION.
struct ConversionSettings {
  int applyMjpeg = 0;                            // APPLY_MJPEG
  std::string compStr = "全フレーム(未圧縮)";  // COMPSTR, the last codec's display name
  int quality = 7500;                            // QUALITY
  int fcc = kFourCcDib;                          // FCC
  int compKeyFrm = 15;                           // COMP_KEYFRM
  int compBps = 0;                               // COMP_BPS
  std::string compState;                         // COMP_STATE
  std::string lastCompType;                      // LASTCOMPTYPE
  int defConvType = 1;                           // DEFCONVTYPE
  int saveRange = 1;                             // SAVE_RANGE
  ColorRef crectColor = 0;                       // CRECT_COLOR
  ColorRef spiBkColor = 0x808080;                // SPI_BKCOLOR
  std::int16_t siType = 0;                       // SI_TYPE
  CSpiParam spi;                                 // section SPI_CUSTOM
  int siRecComment = 0;                          // SI_REC_COMMENT
  int spiCommentPosition = 4;                    // SPI_COMMENT_POSITION, 1..4
  std::int16_t siFrameType = 0;                  // SI_FRAME_TYPE
  int siCheck = 0;                               // SI_CHECK
  int siFontSizeType = 0;                        // SI_FONTSIZE_TYPE
  std::string spiImgFilename;                    // SPI_IMG_FILENAME
  int spiImgSet = 0;                             // SPI_IMG_SET, 0 or 1
  int spiImgSize = 0;                            // SPI_IMG_SIZE, 0..3
  int spiImgPosition = 4;                        // SPI_IMG_POSITION, 1..4
  int spiImgCornorPt = 4;                        // SPI_IMG_CORNOR_PT
  int spiImgSWidth = 78;                         // SPI_IMG_S_WIDTH, above 1
  int spiImgMWidth = 118;                        // SPI_IMG_M_WIDTH, above 1
  int spiImgLWidth = 176;                        // SPI_IMG_L_WIDTH, above 1
  int ciOpenA = 0;                               // CI_OPEN_A (not written)
  int rgbMatrix = 0;                             // RGB_MATRIX
  int convPps = 0;                               // CONV_PPS
  int burstWritePkv = 1;                         // BURST_WRITE_PKV
  int applyAvi2 = 1;                             // APPLY_AVI2
  int avi2ChkDisp = 1;                           // AVI2_CHK_DISP
  int aviFpsScale = 1;                           // AVI_FPS_SCALE
  int aviFpsRate = 30;                           // AVI_FPS_RATE
  FCTypeParam fcSave;                            // the FCSAVE_ keys: download conversion type
  std::int16_t compRatio = 10;                   // COMP_RATIO, 1..100
};

}  // namespace pelmora
