// The QV document as a whole: the settings it keeps from its camera, the camera's information
// texts, the property text, the recording-parameter record of a ".rec" file in both
// directions, the camera's context menu and the status code the control bar keeps for it.
#include <QAction>
#include <QMenu>

#include <cstdlib>

#include "pelmora/camdocs/v5/SettingIds.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/devdoc/docparams/CamPropetyQv.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {
namespace {

constexpr int kPoInfoId = 1564;       // L_POINFO
constexpr int kCamInfoId = 1100;      // G_CAMINFO
constexpr int kCamConfigExId = 1103;  // G_CAMCFGEX
constexpr int kCamConfigModeId = 1104;  // G_CAMCFGMODE
constexpr int kCamConfigId = 1099;    // G_CAMCFG

// REC_PARAM items of the recording-parameter record.
enum InfoRecItem {
  kInfoNickname = 0, kInfoIpAddress = 1, kInfoCid = 2, kInfoId = 3, kInfoDevType = 4,
  kInfoDrpVersion = 5, kInfoEventFrame = 7, kInfoLowLight = 8, kInfoChroma = 9,
  kInfoComment = 10, kInfoEnhance = 11, kInfoFrameRate = 12, kInfoFrameSize = 13, kInfoGain = 14,
  kInfoGamma = 15, kInfoKnee = 16, kInfoShutter = 17, kInfoShutterValue = 18, kInfoTrigger = 19,
  kInfoTriggerValue = 20, kInfoWb = 21, kInfoCurSeg = 22, kInfoEstMode = 23,
};

// Positions of the camera context menu's items (the "QVCamera" pop-up).
enum InfoMenuPos {
  kMenuClose = 0, kMenuSeparator1 = 1, kMenuAttach = 2, kMenuControl = 3, kMenuSegmentScan = 4,
  kMenuDetail = 5, kMenuDownload = 6, kMenuUsbSave = 7, kMenuSeparator2 = 8, kMenuAe = 9,
  kMenuSeparator3 = 10, kMenuProperty = 11,
};

}  // namespace

ZeloV5SettingHosts& CurrentZeloV5SettingHosts() {
  static ZeloV5SettingHosts hosts;
  return hosts;
}

// ---- set-up ----

void CZeloV5Doc::FillCameraRecord(CZeloParam& entry) {
  CDevCtlDoc::FillCameraRecord(entry);
  entry.wb = GetRecordedWhiteBalanceText();
  entry.curSeg = std::to_string(GetCurrentSegment());
  entry.estMode = GetEstModeText();
  entry.lutSel = GetLutSelectText();
  const CCustomLutParam lut = GetCustomLut();
  entry.lutCustomMin = lut.value1;
  entry.lutCustomMax = lut.value2;
  entry.lutCustomGamma = lut.value3;
}

int CZeloV5Doc::LoadSettingParams() {
  m_nMemoryTotalSetting = GetMemoryTotal();
  m_videoSetting.Parse(GetVideoDisplayText(false));
  m_aeSetting.Parse(GetRecAutoExposureText());
  m_imageTrigger.Parse(GetImageTriggerText());
  return 1;
}

// ---- information texts ----

namespace {
std::string InfoText(CZeloV5Doc& doc, int id, bool refresh) {
  if (!doc.IsCameraConnected()) return {};
  if (refresh) doc.InquireParam(id, std::string());  // a failed inquiry still reads the last text
  return doc.GetParamText(id);
}
}  // namespace

std::string CZeloV5Doc::GetPoInfoText(bool refresh) { return InfoText(*this, kPoInfoId, refresh); }
std::string CZeloV5Doc::GetCamInfoText(bool refresh) { return InfoText(*this, kCamInfoId, refresh); }
std::string CZeloV5Doc::GetCamConfigExText(bool refresh) {
  return InfoText(*this, kCamConfigExId, refresh);
}
std::string CZeloV5Doc::GetCamConfigModeText(bool refresh) {
  return InfoText(*this, kCamConfigModeId, refresh);
}

void CZeloV5Doc::RefreshPoInfo() {
  const std::string text = GetPoInfoText(false);
  if (IsSplitDisplayCamera() && !text.empty()) m_poInfo.SetText(text);
}

void CZeloV5Doc::RefreshCamInfo() {
  const std::string text = GetCamInfoText(false);
  if (IsSplitDisplayCamera() && !text.empty()) m_camInfo.SetText(text);
}

int CZeloV5Doc::ApplyCameraConfig() {
  if (!IsCameraConnected() || !IsSplitDisplayCamera()) return 0;
  return SetParamText(kCamConfigId, std::string());
}

int CZeloV5Doc::SetCameraConfigEx(const std::string& text) {
  if (!IsCameraConnected() || !IsSplitDisplayCamera()) return 0;
  return SetParamText(kCamConfigExId, text);
}

std::string CZeloV5Doc::GetPropertyText() {
  CCamPropetyQv property(this);
  property.Update();
  return property.FormatText();
}

// ---- recording-parameter record ----

bool CZeloV5Doc::StoreRecParam(const std::string& fileName) {
  CRecParam& record = m_recParam;
  record.SetItem(kInfoNickname, m_tableEntry.name);
  record.SetItem(kInfoIpAddress, m_tableEntry.ipAddress);
  record.SetItem(kInfoCid, m_tableEntry.cid);
  record.SetItem(kInfoId, GetDeviceIdText());
  record.SetItem(kInfoDevType, m_tableEntry.devType);
  record.SetItem(kInfoDrpVersion, GetDeviceVersionText());
  record.SetItem(kInfoEventFrame, IsLiveCapable() ? "TRUE" : "FALSE");
  record.SetItem(kInfoLowLight, GetLowLightRecordText());
  record.SetItem(kInfoChroma, GetRecChromaText());
  record.SetItem(kInfoComment, GetRecMessageText());
  record.SetItem(kInfoEnhance, GetRecEnhanceText());
  record.SetItem(kInfoFrameRate, GetRecRateText());
  record.SetItem(kInfoFrameSize, GetFrameSizeText());
  record.SetItem(kInfoGain, GetRecGainText());
  record.SetItem(kInfoGamma, GetRecGammaText());
  record.SetItem(kInfoKnee, GetRecKneeText());
  record.SetItem(kInfoShutter, GetRecShutterText());
  record.SetItem(kInfoShutterValue, GetRecCustomShutterText());
  record.SetItem(kInfoTrigger, GetRecTriggerSelectText());
  record.SetItem(kInfoTriggerValue, std::to_string(static_cast<long>(GetTriggerValue())));
  record.SetItem(kInfoWb, GetRecordedWhiteBalanceText());
  record.SetItem(kInfoCurSeg, std::to_string(static_cast<long>(GetCurrentSegment())));
  record.SetItem(kInfoEstMode, GetEstModeText());
  return record.Save(fileName);
}

std::string CZeloV5Doc::GetRecordedWhiteBalanceText() {
  const std::string shown = GetRecWhiteBalanceText();
  if (IsCameraConnected() && shown != "---" && GetParamText(v5set::kRecWhiteBalance).empty()) return {};
  return shown;
}

int CZeloV5Doc::ApplyRecParam(const std::string& fileName) {
  CRecParam& record = m_recParam;
  if (!fileName.empty()) {
    // The file is read beside the document's own record, which holds the settings shown while
    // the camera is away: a file of another camera must not replace it.
    CRecParam loaded;
    if (!loaded.Load(fileName)) return 0;
    if (!IsOwnRecParam(loaded)) return kRejectedRecParam;
    record = loaded;
  }
  // A record of another camera is not applied, and that is no success: the caller tells the
  // user.
  if (!IsOwnRecParam(record)) return kRejectedRecParam;
  struct Step {
    int item;
    int (*apply)(CZeloV5Doc&, const std::string&);
  };
  // The custom shutter value before the shutter text, the rate before the size.
  static const Step kSteps[] = {
      {kInfoEventFrame, [](CZeloV5Doc& d, const std::string& t) { return d.SetEventRecording(t == "TRUE"); }},
      {kInfoLowLight, [](CZeloV5Doc& d, const std::string& t) { return d.SetLowLightText(t); }},
      {kInfoChroma, [](CZeloV5Doc& d, const std::string& t) { return d.SetChromaText(t); }},
      {kInfoComment, [](CZeloV5Doc& d, const std::string& t) { return d.SetRecMessageText(t); }},
      {kInfoEnhance, [](CZeloV5Doc& d, const std::string& t) { return d.SetEnhanceText(t); }},
      {kInfoFrameRate, [](CZeloV5Doc& d, const std::string& t) { return d.SetRecordRateText(t); }},
      {kInfoFrameSize, [](CZeloV5Doc& d, const std::string& t) { return d.SetFrameSizeText(t); }},
      {kInfoGain, [](CZeloV5Doc& d, const std::string& t) { return d.SetGainText(t); }},
      {kInfoGamma, [](CZeloV5Doc& d, const std::string& t) { return d.SetGammaText(t); }},
      {kInfoKnee, [](CZeloV5Doc& d, const std::string& t) { return d.SetKneeText(t); }},
      {kInfoShutterValue, [](CZeloV5Doc& d, const std::string& t) { return d.SetShutterText(t); }},
      {kInfoShutter, [](CZeloV5Doc& d, const std::string& t) { return d.SetShutterText(t); }},
      {kInfoTrigger, [](CZeloV5Doc& d, const std::string& t) { return d.SetTriggerPosText(t); }},
      {kInfoTriggerValue, [](CZeloV5Doc& d, const std::string& t) {
         return d.SetTriggerValue(static_cast<int32_t>(std::strtol(t.c_str(), nullptr, 10)));
       }},
      {kInfoWb, [](CZeloV5Doc& d, const std::string& t) { return d.SetWhiteBalanceText(t); }},
      {kInfoCurSeg, [](CZeloV5Doc& d, const std::string& t) { return d.SelectSegmentText(t, false); }},
      {kInfoEstMode, [](CZeloV5Doc& d, const std::string& t) { return d.SetEstModeText(t); }},
  };
  // Every setting is tried on its own; one the camera did not take (or a camera gone meanwhile)
  // makes the whole a failure, and the record names it.
  record.unsetKeys.clear();
  for (const Step& step : kSteps) {
    std::string text;
    // What the file does not hold leaves the camera's setting as it is.
    if (!record.GetItem(step.item, text) || !HoldsValue(text)) continue;
    if (step.apply(*this, text) == 0) record.unsetKeys.push_back(record.KeyName(step.item));
  }
  return record.unsetKeys.empty() ? 1 : kPartlySetRecParam;
}

// ---- state and small texts ----

std::string CZeloV5Doc::GetStateText() {
  return IsCameraConnected() ? GetStateString() : std::string("Detached");
}

int CZeloV5Doc::GetRecordRateNumber() {
  // Every user of this number turns the recording's times into its frames: while the camera
  // holds a recording that is the recording's own rate, which a rate set since then does not
  // change; without one, the rate the camera will record at.
  if (IsCameraConnected() && !IsMemoryEmpty()) {
    const int recorded = static_cast<int>(std::strtol(GetPlayRecRateText().c_str(), nullptr, 10));
    if (recorded > 0) return recorded;
  }
  return static_cast<int>(std::strtol(GetRecRateText().c_str(), nullptr, 10));
}

int CZeloV5Doc::GetPlayEstKind() {
  if (!IsCameraConnected()) return -1;
  const std::string mode = GetPlayEstModeText();
  if (mode == "ON") return 1;
  if (mode == "EST1") return 2;
  if (mode == "EST2") return 3;
  return 0;
}

// ---- warnings and menus ----

void CZeloV5Doc::UpdateWarningDisplay() {
  const ZeloV5SettingHosts& hosts = CurrentZeloV5SettingHosts();
  if (!hosts.timeStampWarning || !hosts.timeStampWarning()) return;
  const std::string text =
      FormatText(LoadString(kStringNoTimeStamps).c_str(), GetDisplayName().c_str());
  if (GetPlayTimeStampEnableText() != "OFF" || m_strLastNotice == text) return;
  if (hosts.showWarning) hosts.showWarning(text);
  m_strLastNotice = text;
}

void CZeloV5Doc::GetContextMenuItems(std::vector<int>& positions) {
  const ZeloV5SettingHosts& hosts = CurrentZeloV5SettingHosts();
  if (!IsCameraConnected()) {
    positions.insert(positions.end(), {kMenuControl, kMenuSegmentScan, kMenuDetail, kMenuDownload,
                                       kMenuUsbSave, kMenuSeparator2, kMenuAe});
    return;
  }
  if (hosts.mainFrameLocked && hosts.mainFrameLocked()) {
    positions.insert(positions.end(), {kMenuAttach, kMenuClose, kMenuControl, kMenuSegmentScan,
                                       kMenuDetail, kMenuDownload, kMenuUsbSave, kMenuAe,
                                       kMenuSeparator2, kMenuProperty});
    return;
  }
  const bool ready = IsStateReady();
  if (!ready || GetSegmentCount() <= 1) positions.push_back(kMenuSegmentScan);
  if (!ready || IsMemoryEmpty()) {
    positions.push_back(kMenuDownload);
    positions.push_back(kMenuUsbSave);
  }
  const bool status = ready ? HasStatusText() : IsStateView() && HasStatusText();
  if (!status) positions.push_back(kMenuAe);
}

void CZeloV5Doc::UpdateContextMenu(QMenu* menu) {
  if (menu == nullptr) return;
  const ZeloV5SettingHosts& hosts = CurrentZeloV5SettingHosts();
  const bool locked = hosts.mainFrameLocked && hosts.mainFrameLocked();
  if (IsCameraConnected() && !locked && (IsStateReady() || IsStateView()) && HasStatusText()) {
    const QList<QAction*> actions = menu->actions();
    if (kMenuPosAutoExposure < actions.size()) {
      if (QMenu* ae = actions[kMenuPosAutoExposure]->menu()) {
        const int level = m_aeSetting.on != 0 ? m_aeSetting.GetLevel() : -1;
        const int checked = level >= 0 ? level + 1 : 0;
        const QList<QAction*> items = ae->actions();
        for (int i = 0; i < items.size(); ++i) {
          items[i]->setCheckable(true);
          items[i]->setChecked(i == checked);
        }
      }
    }
  }
  if (hosts.hideUsbSave && hosts.hideUsbSave()) {
    const QString name = QStringLiteral("id%1").arg(kCommandUsbSave);
    for (QAction* action : menu->actions())
      if (action->objectName() == name) menu->removeAction(action);
  }
}

void CZeloV5Doc::RefreshStatusCode() {
  const ZeloV5SettingHosts& hosts = CurrentZeloV5SettingHosts();
  if (!hosts.barStatusCode) return;
  const int code = hosts.barStatusCode(*this);
  if (code == m_nStatusCode) return;
  SetStatusCode(code);
  if (hosts.refreshListRow) hosts.refreshListRow(*this);
  if (hosts.redrawCameraToolBar) hosts.redrawCameraToolBar();
}

}  // namespace pelmora
