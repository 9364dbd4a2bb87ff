// The WK new-function dialog's reading of the camera and its three "適用" groups.
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "pelmora/camparam/DisplayParams.h"
#include "pelmora/wkdlg/WkFiles.h"
#include "pelmora/wkdlg/WkNewFuncDlg.h"

namespace pelmora {
namespace {

// Parameter ids the dialog reads and writes.
enum WkApplyId : int {
  kNetworkConfig = 1048,
  kSegmentCount = 1069,
  kSegmentDivision = 1110,
  kDisplayMode = 1111,
  kReboot = 1536,
  kDisplayList = 1616,
  kRecBlocks = 2034,
  kRecMethod = 2038,
  kRecDres = 2053,
  kRecImageTrig = 2063,
  kRecLutSelect = 2064,
  kRecDualPri = 2082,
  kRecDualSec = 2083,
  kRecWindowing = 2084,
  kRecWindowSize = 2085,
  kRecItCustom = 2086,
  kRecDresCustom = 2087,
  kRecOb = 2088,
  kRecSensorGain = 2090,
  kRecSensorFpn = 2091,
  kRecObRec = 2092,
  kRecLutData = 2093,
  kRecItRule = 2094,
  kRecSegment = 2500,
  kPlayMethod = 3038,
  kPlayDres = 3053,
  kPlayImageTrig = 3063,
  kPlayLutSelect = 3064,
  kPlayWindowing = 3084,
  kPlayWindowSize = 3085,
  kPlayItCustom = 3086,
  kPlayDresCustom = 3087,
  kPlayOb = 3088,
  kPlaySensorGain = 3090,
  kPlaySensorFpn = 3091,
  kPlayObRec = 3092,
  kPlayLutData = 3093,
  kPlayItRule = 3094,
  kPlaySegment = 3500,
};

constexpr const char* kWkApplyDash = "---";

std::vector<std::string> WkApplyNumbers(int from, int to) {
  std::vector<std::string> out;
  for (int i = from; i <= to; ++i) out.push_back(std::to_string(i));
  return out;
}

std::string WkApplyModeText(const CDispModeParam& mode) {
  char text[128];
  std::snprintf(text, sizeof text, "%ux%u Bpp:%u , Frep:%u", static_cast<unsigned>(mode.width),
                static_cast<unsigned>(mode.height), static_cast<unsigned>(mode.bitsPerPixel),
                static_cast<unsigned>(mode.refreshRate));
  return text;
}

WindowingSetting WkApplyToSetting(const CWindowingParam& p) {
  WindowingSetting s;
  s.frameRate = static_cast<uint32_t>(p.number);
  s.highSensitivity = p.on;
  for (const WindowingRect& r : p.windows) s.windows.push_back({r.x, r.y, r.width, r.height});
  return s;
}

}  // namespace

CWindowingParam WkWindowingParamOf(const WindowingSetting& s) {
  CWindowingParam p;
  p.number = static_cast<int32_t>(s.frameRate);
  p.on = s.highSensitivity == 1 ? 1 : 0;
  for (const WindowRect& r : s.windows)
    p.windows.push_back({static_cast<uint32_t>(r.x), static_cast<uint32_t>(r.y), static_cast<uint32_t>(r.width),
                         static_cast<uint32_t>(r.height)});
  return p;
}

WindowingSetting WkWindowingSettingOf(const CWindowingParam& p) { return WkApplyToSetting(p); }

bool CWkNewFuncDlg::OnInitDialog() {
  FillCombo(IDC_REC_SEG, WkApplyNumbers(1, 16));
  FillCombo(IDC_PLAY_SEG, WkApplyNumbers(1, 16));
  std::vector<std::string> methods = document ? document->GetRecMethodList() : std::vector<std::string>();
  methods.emplace_back("DUAL");
  FillCombo(IDC_REC_METHOD, methods);
  FillCombo(IDC_REC_BLOCKS, WkApplyNumbers(1, 16));
  for (int id : {IDC_REC_WINDOWING, IDC_REC_OB, IDC_REC_FPN}) FillCombo(id, {"OFF", "ON"});
  FillCombo(IDC_REC_IT_MODE, {"OFF", "ON", "HW"});
  FillCombo(IDC_REC_IT_RULE, {"固定", "追従"});
  FillCombo(IDC_REC_IT_LEVEL, {"LOW", "MID", "HIGH", "CUSTOM"});
  std::vector<std::string> dres = document ? document->GetDresList() : std::vector<std::string>();
  dres.insert(dres.end(), {"MORE", "CUSTOM"});
  FillCombo(IDC_REC_DRES, dres);
  FillCombo(IDC_REC_OBREC, {"NONE", "VALID"});
  FillCombo(IDC_REC_LUTSEL, {"NORMAL", "LINEAR", "CUSTOM", "TABLE"});
  FillCombo(IDC_REC_GAIN, {"1.0", "1.5", "2.0", "2.5", "3.0", "3.5", "4.0", "5.0", "6.0", "7.0", "8.0"});
  const bool empty = !document || document->IsRecordingMemoryEmpty();
  if (empty) {
    EnablePlaybackControls(false);
  } else {
    FillCombo(IDC_PLAY_OB, {"OFF", "ON"});
    FillCombo(IDC_PLAY_LUTSEL, {"NORMAL", "LINEAR", "CUSTOM", "TABLE"});
  }
  FillCombo(IDC_SEG_COUNT, {"1", "2", "4", "8", "16", "32"});
  recLut = wkfiles::EmptyLutChunks();
  playLut = wkfiles::EmptyLutChunks();
  if (!document) {
    UpdateSegmentDivisionControls();
    return true;
  }

  std::string text;
  if (document->ReadParam(kSegmentDivision, text)) segmentSizes.Parse(text);
  std::string countText;
  const bool custom = document->ReadParam(kSegmentCount, countText) &&
                      segmentSizes.count == std::atoi(countText.c_str()) && segmentSizes.AnyDiffers();
  WkDlgRadio(IDC_SEG_CUSTOM, custom);
  WkDlgRadio(IDC_SEG_EQUAL, !custom);

  std::vector<CDispModeLstParam> modes;
  if (document->ReadParam(kDisplayList, text) && ParseDispModeList(text, modes)) {
    std::vector<std::string> texts;
    for (const CDispModeLstParam& m : modes) texts.push_back(WkApplyModeText(m));
    FillCombo(IDC_DISPLAY_MODE, texts);
  }

  ReadRecordGroup();
  ReadPlayGroup();
  const bool network = ReadDeviceGroup();
  UpdateSegmentDivisionControls();
  if (!network) ShowError("Error getting command [G_ETHCFG]");
  return true;
}

void CWkNewFuncDlg::WkDlgRadio(int id, bool checked) {
  if (auto* r = findChild<QRadioButton*>(QStringLiteral("id%1").arg(id))) r->setChecked(checked);
}

std::string CWkNewFuncDlg::CameraText(int id) {
  std::string text;
  if (!document || !document->ReadParam(id, text)) return kWkApplyDash;
  return text;
}

bool CWkNewFuncDlg::ReadWindowing(int id, WindowingSetting& out) {
  std::string text;
  CWindowingParam parsed;
  if (!document || !document->ReadParam(id, text) || !parsed.Parse(text)) return false;
  out = WkApplyToSetting(parsed);
  return true;
}

void CWkNewFuncDlg::ReadRecordGroup() {
  if (!document) return;
  std::string text;
  SelectComboText(IDC_REC_SEG, document->ReadParam(kRecSegment, text) ? std::to_string(std::atoi(text.c_str())) : kWkApplyDash);
  SelectComboText(IDC_REC_METHOD, CameraText(kRecMethod));
  SelectComboText(IDC_REC_BLOCKS, std::to_string(document->GetRecBlockCount()));
  {
    CDualRecParam pri, sec;
    recTrigKnown_ = document->ReadParam(kRecDualPri, text) && pri.Parse(text) &&
                    document->ReadParam(kRecDualSec, text) && sec.Parse(text);
    if (recTrigKnown_) {
      recTrigPri = pri;
      recTrigSec = sec;
    }
  }
  SelectComboText(IDC_REC_WINDOWING, CameraText(kRecWindowing));
  recWindowingKnown_ = ReadWindowing(kRecWindowSize, recWindowing);
  const WKImgTrgParam trigger(CameraText(kRecImageTrig));
  SelectComboText(IDC_REC_IT_MODE, trigger.mode);
  SelectComboText(IDC_REC_IT_LEVEL, trigger.level);
  {
    CItCustomParam value;
    recItKnown_ = document->ReadParam(kRecItCustom, text) && value.Parse(text);
    if (recItKnown_) recImgTrg = value;
  }
  SelectComboText(IDC_REC_IT_RULE, RuleNameOfCamera(CameraText(kRecItRule)));
  SelectComboText(IDC_REC_DRES, CameraText(kRecDres));
  {
    CCustomDresParam value;
    recDresKnown_ = document->ReadParam(kRecDresCustom, text) && value.Parse(text);
    if (recDresKnown_) recDres = value;
  }
  SelectComboText(IDC_REC_OBREC, CameraText(kRecObRec));
  SelectComboText(IDC_REC_OB, CameraText(kRecOb));
  SelectComboText(IDC_REC_LUTSEL, CameraText(kRecLutSelect));
  SelectComboText(IDC_REC_GAIN, CameraText(kRecSensorGain));
  SelectComboText(IDC_REC_FPN, CameraText(kRecSensorFpn));
  UpdateTriggerCountEnable();
}

void CWkNewFuncDlg::ReadPlayGroup() {
  if (!document || document->IsRecordingMemoryEmpty()) {
    SelectComboText(IDC_PLAY_SEG, kWkApplyDash);
    for (int id : {IDC_PLAY_METHOD, IDC_PLAY_BLOCKS, IDC_PLAY_WINDOWING, IDC_PLAY_IT_MODE, IDC_PLAY_IT_RULE,
                   IDC_PLAY_IT_LEVEL, IDC_PLAY_DRES, IDC_PLAY_OBREC, IDC_PLAY_GAIN, IDC_PLAY_FPN})
      SetStaticText(id, kWkApplyDash);
    SelectComboText(IDC_PLAY_OB, kWkApplyDash);
    SelectComboText(IDC_PLAY_LUTSEL, kWkApplyDash);
    return;
  }
  std::string text;
  SelectComboText(IDC_PLAY_SEG, document->ReadParam(kPlaySegment, text) ? std::to_string(std::atoi(text.c_str())) : kWkApplyDash);
  SetStaticText(IDC_PLAY_METHOD, CameraText(kPlayMethod));
  SetStaticText(IDC_PLAY_BLOCKS, std::to_string(document->GetBlockListCount()));
  SetStaticText(IDC_PLAY_WINDOWING, CameraText(kPlayWindowing));
  ReadWindowing(kPlayWindowSize, playWindowing);
  const WKImgTrgParam trigger(CameraText(kPlayImageTrig));
  SetStaticText(IDC_PLAY_IT_MODE, trigger.mode);
  SetStaticText(IDC_PLAY_IT_LEVEL, trigger.level);
  if (document->ReadParam(kPlayItCustom, text)) playImgTrg.Parse(text);
  SetStaticText(IDC_PLAY_IT_RULE, RuleNameOfCamera(CameraText(kPlayItRule)));
  SetStaticText(IDC_PLAY_DRES, CameraText(kPlayDres));
  if (document->ReadParam(kPlayDresCustom, text)) playDres.Parse(text);
  SetStaticText(IDC_PLAY_OBREC, CameraText(kPlayObRec));
  SelectComboText(IDC_PLAY_OB, CameraText(kPlayOb));
  SelectComboText(IDC_PLAY_LUTSEL, CameraText(kPlayLutSelect));
  SetStaticText(IDC_PLAY_GAIN, CameraText(kPlaySensorGain));
  SetStaticText(IDC_PLAY_FPN, CameraText(kPlaySensorFpn));
}

bool CWkNewFuncDlg::ReadDeviceGroup() {
  if (!document) return false;
  std::string text;
  auto* equal = findChild<QRadioButton*>(QStringLiteral("id%1").arg(IDC_SEG_EQUAL));
  if (equal && equal->isChecked()) {
    SelectComboText(IDC_SEG_COUNT, document->ReadParam(kSegmentCount, text)
                                       ? std::to_string(std::strtoul(text.c_str(), nullptr, 10))
                                       : kWkApplyDash);
  } else if (document->ReadParam(kSegmentDivision, text)) {
    segmentSizes.Parse(text);
  }
  CDispModeParam mode;
  if (document->ReadParam(kDisplayMode, text) && mode.Parse(text)) SelectComboText(IDC_DISPLAY_MODE, WkApplyModeText(mode));
  EthConfig config;
  if (!document->ReadEthConfig(config)) return false;
  ethConfig = config;
  ethConfigRead = config;
  ethChanged = false;
  return true;
}

void CWkNewFuncDlg::OnReadCameraState() {
  ReadRecordGroup();
  ReadPlayGroup();
  if (!ReadDeviceGroup()) ShowError("Error getting command [G_ETHCFG]");
}

void CWkNewFuncDlg::OnRecSegChange() {
  std::string text;
  if (!document || !GetComboSelText(IDC_REC_SEG, text)) return;
  std::vector<int> refused;
  ApplyText(kRecSegment, text, refused);
  ReportRefused(refused);
  ReadRecordGroup();
}

void CWkNewFuncDlg::OnPlaySegChange() {
  std::string text;
  if (!document || !GetComboSelText(IDC_PLAY_SEG, text)) return;
  std::vector<int> refused;
  ApplyText(kPlaySegment, text, refused);
  ReportRefused(refused);
  ReadPlayGroup();
}

void CWkNewFuncDlg::ApplyText(int id, const std::string& text, std::vector<int>& refused) {
  if (!document || document->WriteParam(id, text) == 0) refused.push_back(id);
}

void CWkNewFuncDlg::ApplyChoice(int id, int control, std::vector<int>& refused) {
  // Nothing chosen (the camera's value is in no list): nothing to send.
  const std::string text = ControlText(control);
  if (!text.empty()) ApplyText(id, text, refused);
}

void CWkNewFuncDlg::ReportRefused(const std::vector<int>& refused) {
  if (refused.empty()) return;
  std::string ids;
  for (int id : refused) ids += (ids.empty() ? "" : " ") + std::to_string(id);
  ShowError("Command Configuration Error [" + ids + "]");
}

namespace {
// The texts of the chunks that hold an entry. A chunk without any (no table loaded) is not sent:
// it would empty that part of the camera's table.
std::vector<std::string> WkApplyLutTexts(const std::vector<CLutDataTable>& chunks) {
  std::vector<std::string> texts;
  for (const CLutDataTable& chunk : chunks) {
    bool any = false;
    for (const std::string& v : chunk.values) any = any || !v.empty();
    if (any) texts.push_back(chunk.Format());
  }
  return texts;
}
}  // namespace

void CWkNewFuncDlg::OnApplyRecord() {
  std::vector<int> refused;
  const std::string rule = RuleNameToCamera(ControlText(IDC_REC_IT_RULE));
  if (!rule.empty()) ApplyText(kRecItRule, rule, refused);
  ApplyChoice(kRecMethod, IDC_REC_METHOD, refused);
  // The block count only while the record method records in blocks: otherwise the control shows
  // 1 for the single block, which is not the camera's count and would replace it.
  auto* blocks = findChild<QWidget*>(QStringLiteral("id%1").arg(IDC_REC_BLOCKS));
  if (blocks && blocks->isEnabled())
    ApplyText(kRecBlocks, std::to_string(std::atoi(ControlText(IDC_REC_BLOCKS).c_str())), refused);
  if (recTrigKnown_) {
    ApplyText(kRecDualPri, recTrigPri.Format(), refused);
    ApplyText(kRecDualSec, recTrigSec.Format(), refused);
  }
  std::string windowing;
  if (GetComboSelText(IDC_REC_WINDOWING, windowing)) ApplyText(kRecWindowing, windowing, refused);
  if (recWindowingKnown_) ApplyText(kRecWindowSize, WkWindowingParamOf(recWindowing).Format(), refused);
  const std::string mode = ControlText(IDC_REC_IT_MODE), level = ControlText(IDC_REC_IT_LEVEL);
  if (!mode.empty() && !level.empty()) ApplyText(kRecImageTrig, mode + " " + level, refused);
  if (!rule.empty()) ApplyText(kRecItRule, rule, refused);
  if (recItKnown_) ApplyText(kRecItCustom, recImgTrg.Format(), refused);
  ApplyChoice(kRecDres, IDC_REC_DRES, refused);
  if (recDresKnown_) ApplyText(kRecDresCustom, recDres.Format(), refused);
  ApplyChoice(kRecObRec, IDC_REC_OBREC, refused);
  ApplyChoice(kRecOb, IDC_REC_OB, refused);
  ApplyChoice(kRecLutSelect, IDC_REC_LUTSEL, refused);
  ApplyChoice(kRecSensorGain, IDC_REC_GAIN, refused);
  ApplyChoice(kRecSensorFpn, IDC_REC_FPN, refused);
  for (const std::string& chunk : WkApplyLutTexts(recLut)) ApplyText(kRecLutData, chunk, refused);
  ReportRefused(refused);
}

void CWkNewFuncDlg::OnApplyPlay() {
  std::vector<int> refused;
  ApplyChoice(kPlayOb, IDC_PLAY_OB, refused);
  ApplyChoice(kPlayLutSelect, IDC_PLAY_LUTSEL, refused);
  for (const std::string& chunk : WkApplyLutTexts(playLut)) ApplyText(kPlayLutData, chunk, refused);
  ReportRefused(refused);
}

void CWkNewFuncDlg::OnApplyDevice() {
  if (!document) return;
  std::vector<int> refused;
  auto* equal = findChild<QRadioButton*>(QStringLiteral("id%1").arg(IDC_SEG_EQUAL));
  if (equal && equal->isChecked())
    ApplyText(kSegmentCount, std::to_string(std::strtoul(ControlText(IDC_SEG_COUNT).c_str(), nullptr, 10)), refused);
  else
    ApplyText(kSegmentDivision, segmentSizes.Format(), refused);
  std::string text;
  CDispModeParam current;
  if (document->ReadParam(kDisplayMode, text) && current.Parse(text)) {
    unsigned w = 0, h = 0, bpp = 0, rate = 0;
    CDispModeParam wanted;
    if (std::sscanf(ControlText(IDC_DISPLAY_MODE).c_str(), "%ux%u Bpp:%u , Frep:%u", &w, &h, &bpp, &rate) == 4) {
      wanted.width = static_cast<int32_t>(w);
      wanted.height = static_cast<int32_t>(h);
      wanted.bitsPerPixel = static_cast<int32_t>(bpp);
      wanted.refreshRate = static_cast<int32_t>(rate);
      ApplyText(kDisplayMode, wanted.Format(), refused);
    } else {
      refused.push_back(kDisplayMode);
    }
  }
  ReportRefused(refused);
  if (!ethChanged) return;
  if (document->WriteEthConfig(ethConfig) == 0) {
    ShowError("Command Configuration Error [G_ETHCFG]");
    return;
  }
  ethConfigRead = ethConfig;
  ethChanged = false;
  auto* reboot = findChild<QCheckBox*>(QStringLiteral("id%1").arg(IDC_REBOOT));
  if (reboot && reboot->isChecked() && document->SendParam(kReboot, std::string()) == 0)
    ShowError("Command Configuration Error [L_REBOOT]");
}

}  // namespace pelmora
