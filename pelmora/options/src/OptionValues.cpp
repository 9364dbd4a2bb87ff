#include "pelmora/options/src/OptionValues.h"

#include "pelmora/convdlg/ConvDlgTexts.h"
#include "pelmora/convdlg/FcTypeDlg.h"
#include "pelmora/options/FolderPages.h"
#include "pelmora/options/ProgramPages.h"

namespace pelmora::options_detail {

void FillModeChangePage(CModeChangePage& page, const AppOptions& options) {
  page.basicMode = options.option.basicMode ? 1 : 0;
  page.fcDispType = options.program.fcDispType;
  page.dlDispType = options.program.dlDispType;
  page.oneConnect = options.option.oneConnectSettingDlg;
  page.compatNext = options.jdGuiCompatSaved ? 1 : 0;
  page.compatNow = options.jdGuiCompat ? 1 : 0;
  page.toolBarNow = options.option.itemToolBarSizeSaved;
  page.toolBarNext = options.option.itemToolBarSize;
}

void FillFolderPage(CPrescriptFolderPage& page, const AppOptions& options) {
  const OptionSettings& o = options.option;
  auto orData = [&options](const std::string& folder) { return folder.empty() ? options.dataFolder : folder; };
  page.loadFolder = orData(o.inputFolder);
  page.saveFolder = orData(o.rootFolder);
  page.snapFolder = orData(o.snapRootFolder);
  page.convFolder = orData(o.batchConvFolder);
  page.autoSaveParams = o.autoSavingCamParam;
  page.keepLastFolder = o.saveSelectFolderPath;
  page.showConvFolder = o.batchConvEnable;
}

FCTypeParam ConversionType(const AppOptions& options) {
  const ConversionSettings& c = options.conversion;
  FCTypeParam type;
  type.type = c.defConvType;
  type.codecName = c.compStr;
  type.codecCode = static_cast<std::uint32_t>(c.fcc);
  type.quality = c.quality;
  type.keyFrameInterval = c.compKeyFrm;
  type.dataRate = c.compBps;
  type.codecState = c.compState;
  type.aviRateScale = c.aviFpsScale;
  type.aviRate = c.aviFpsRate;
  type.convFrameRate = c.convPps;
  type.softwareMjpeg = c.applyMjpeg;
  type.secondAviFormat = c.applyAvi2;
  type.waveformOverlay = options.option.convImgWave ? 1 : 0;
  return type;
}

void StoreConversionType(AppOptions& options, const FCTypeParam& type) {
  ConversionSettings& c = options.conversion;
  c.defConvType = type.type;
  c.compStr = type.codecName;
  c.fcc = static_cast<int>(type.codecCode);
  c.quality = type.quality;
  c.compKeyFrm = type.keyFrameInterval;
  c.compBps = type.dataRate;
  c.compState = type.codecState;
  c.aviFpsScale = type.aviRateScale;
  c.aviFpsRate = type.aviRate;
  c.applyMjpeg = type.softwareMjpeg;
  c.applyAvi2 = type.secondAviFormat;
  options.option.convImgWave = type.waveformOverlay != 0;
}

// "Default Conversion", in the user's language.
constexpr int kDefaultConversionText = 672;

std::string FcTypeCaption(const CFcTypeDlg& page) { return page.caption.empty() ? ConvDlgText(kDefaultConversionText) : page.caption; }

}  // namespace pelmora::options_detail
