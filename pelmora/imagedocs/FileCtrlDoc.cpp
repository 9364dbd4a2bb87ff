#include "pelmora/imagedocs/FileCtrlDoc.h"

#include <climits>
#include <cstdlib>

#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/links/LkbLink.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/LocalTime.h"

namespace pelmora {

namespace pw = platform::window;

void CFileCtrlDoc::GetDisabledMenuItems(std::vector<int>& list) const {
  list.clear();
  const std::string mode = GetInfoValue(infoLines, "Rec Trigger Mode: ");
  if (!(mode.empty() || mode == "NORMAL" || mode == "EVENT")) list.push_back(1);
  if (!CanMakeConvSettingFile()) list.push_back(2);
}

std::string CFileCtrlDoc::InformationBlockText() const {
  const std::string us = GetInfoValue(infoLines, "BlockInfoUS:");
  return us.empty() || blockTextUnit == 0 ? GetInfoValue(infoLines, "BlockInfo:") : us;
}

void CFileCtrlDoc::ParseInformationLines(const std::vector<std::string>& lines, std::string& recTimeText,
                                         bool typeLast) {
  auto positiveRate = [&](const std::string& key) {
    const std::string value = GetInfoValue(lines, key);
    const long rate = value.empty() ? 0 : std::strtol(value.c_str(), nullptr, 10);
    if (rate > 0 && rate <= INT32_MAX) SetFrameRate(static_cast<int>(rate));
  };
  positiveRate("Frame_Rate:");
  const std::string type = GetInfoValue(lines, "Type: ");
  positiveRate("FRAME_RATE=");
  const std::string trigger = GetInfoValue(lines, "Rec Trigger Mode: ");
  recTimeText = GetInfoValue(lines, "Rec_Time:");
  ApplyInformationLines(lines);
  if (!blockList.HasBlocks()) BuildDefaultBlocks();
  if (!typeLast) SetTypeText(type);
  recordMode = trigger.empty() ? "NORMAL" : trigger;
  if (const std::string est = GetInfoValue(lines, "ESTMode:"); !est.empty())
    estMode = static_cast<int16_t>(ParseEstMode(est));
  RebuildInfoText();
  if (const std::string filter = GetInfoValue(lines, "Sensor Filter: "); !filter.empty()) sensorType = filter;
  if (typeLast) SetTypeText(type);
}

bool CFileCtrlDoc::MakeConvSettingFile(int& messageId) {
  BatchJobSettings settings;
  if (CDocManager* manager = CDocManager::Get()) {
    if (AppOptions* options = manager->Options()) {
      settings.batchFolder = options->option.batchConvFolder.empty() ? options->dataFolder : options->option.batchConvFolder;
      settings.outputFolder = options->option.rootFolder.empty() ? options->dataFolder : options->option.rootFolder;
      settings.conversion = options->conversion;
    }
  }
  int errorCode = 0;
  ConvyFileMaker maker;
  const int written = maker.MakeJob(*this, settings, ulvo::currentLocalTime(), errorCode);
  if (written != 1) messageId = errorCode;
  return written == 1;
}

CFileCtrlChildFrame::CFileCtrlChildFrame(QWidget* parent) : CLuvexChildFrame(parent) {
  OnCommand(CFileCtrlDoc::ID_OUTPUT_CONV_SETTING, [this](int) { OnOutputConvSetting(); });
  // The item's state comes from the document's disabled positions.
  OnUpdateCommand(CFileCtrlDoc::ID_OUTPUT_CONV_SETTING, [](CCmdUI&) {});
  // Measurement goes to LKB when the link is on; the inherited command stays the fallback.
  builtInMeasurement_ = FindHandler(CToolBarjd::IDC_MEASURE);
  OnCommand(CToolBarjd::IDC_MEASURE, [this](int) { OnMeasurementCommand(); });
}

CFileCtrlChildFrame::~CFileCtrlChildFrame() = default;

std::function<CFileCtrlChildFrame::MeasurementParamsWriter(CFileCtrlChildFrame&)>&
CFileCtrlChildFrame::MeasurementParams() {
  static std::function<MeasurementParamsWriter(CFileCtrlChildFrame&)> params;
  return params;
}

void CFileCtrlChildFrame::OnMeasurementCommand() {
  CDocManager* manager = CDocManager::Get();
  const AppOptions* options = manager ? manager->Options() : nullptr;
  auto builtIn = [this] {
    if (builtInMeasurement_) builtInMeasurement_(CToolBarjd::IDC_MEASURE);
  };
  if (options == nullptr || options->option.measurement == 0) {
    builtIn();
    return;
  }
  if (!lkb_) {
    lkb_ = std::make_unique<CLkbLink>(options->lkb.exePath, options->lkb.title);
    lkb_->onReady = [this] { OnLkbReady(); };
  }
  CLuvexDoc* doc = GetActiveLuvexDoc();
  lkb_->RunMeasurementCommand(true, doc ? doc->GetFullPath() : std::string(), builtIn);
}

void CFileCtrlChildFrame::OnLkbReady() {
  CLuvexDoc* doc = GetActiveLuvexDoc();
  if (doc == nullptr || !lkb_) return;
  MeasurementParamsWriter writer;
  if (MeasurementParams()) writer = MeasurementParams()(*this);
  lkb_->SendFile(doc->GetBaseName(), doc->GetCurrentPos().frame, writer);
}

void CFileCtrlChildFrame::OnOutputConvSetting() {
  auto* doc = dynamic_cast<CFileCtrlDoc*>(GetActiveLuvexDoc());
  if (!doc) return;
  int messageId = CFileCtrlDoc::kIdsConvSettingMade;
  doc->MakeConvSettingFile(messageId);
  pw::messageBox(LoadString(messageId), LoadString(120), pw::MB_OK);
}

SBILIST& CFileCtrlDoc::GetBlockList() {
  if (!ownBlockList_.HasBlocks()) CopyBlockList();
  return ownBlockList_;
}

void CFileCtrlDoc::GetDefaultRange(FramePos& first, FramePos& last) const {
  first = last = FramePos{0, 0};
  GetRangeBlockPositions(first, last);
}

void CFileCtrlDoc::ShowDefaultRange() {
  FramePos first{}, last{};
  GetDefaultRange(first, last);
  SetFirstPos(first);
  SetLastPos(last);
  SetRangeStartPos(first);
  SetRangeEndPos(last);
  SetCurrentPos(first);
}

}  // namespace pelmora
