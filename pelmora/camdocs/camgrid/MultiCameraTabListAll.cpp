#include "pelmora/camdocs/camgrid/MultiCameraTabListAll.h"

#include <cstdio>
#include <cstdlib>

#include "pelmora/camdocs/camgrid/CameraGridHosts.h"
#include "pelmora/camdocs/camgrid/GridCellActions.h"
#include "pelmora/camdocs/camgrid/GridColumnGroups.h"
#include "pelmora/camdocs/camgrid/GridRowTexts.h"
#include "pelmora/camparam/KeywordTexts.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

using namespace gridcolumns;
using namespace gridrows;

namespace {

constexpr int kStringTriggerReset = 1934;

std::string AllGridString(int id, const char* english) {
  std::string text = LoadString(id);
  return text.empty() ? std::string(english) : text;
}

// "Trigger Reset" while the camera's time is reset by the trigger, else its camera time text.
std::string CameraTimeText(CDevCtlDoc& doc) {
  if (doc.IsTriggerResetMode() && doc.IsTriggerResetShown()) return AllGridString(kStringTriggerReset, "Trigger Reset");
  return doc.GetTimeSourceCaption();
}

// A filter of a QV camera: its number times 0.1.
std::string FilterText(CDevCtlDoc& doc, const std::string& text) {
  if (!doc.IsCameraConnected() || !doc.m_tableEntry.IsQvSeries()) return kDash;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%0.1f", std::atof(text.c_str()) * 0.1);
  return buffer;
}

}  // namespace

std::string CMultiCameraTabListAll::GetProfilePath() const {
  const CameraGridHosts& hosts = CurrentCameraGridHosts();
  return hosts.settingsPath ? hosts.settingsPath() : std::string();
}

void CMultiCameraTabListAll::InitColumns() {
  ClearColumns();
  auto add = [this](int page, auto... column) { AddGridColumn(*this, page, column...); };
  // Connection page.
  const int p0 = kGridPageConnect;
  AddConnectColumns(*this);
  add(p0, 167, "BATT.STATUS", 90, 58, kNoKind, CellActionNone);
  add(p0, 168, "Video", 70, 76, kNoKind, CellActionNone);
  add(p0, 169, "AllCamera AutoView", 70, 75, 0, CellActionAutoView);
  add(p0, 195, "PC Lock", 53, 80, 0, CellActionPcLock);
  add(p0, 196, "Lock ZIve", 70, 79, 0, CellActionPcLock);
  add(p0, 431, "Black Balance Update", 80, 83, 11, CellActionBlackBalance);
  add(p0, 226, "Zoom", 70, 89, 0, CellActionPicker);
  add(p0, 227, "X Scroll Position", 70, 90, 12, CellActionScrollPosition);
  add(p0, 228, "Y Scroll Position", 70, 91, 12, CellActionScrollPosition);
  add(p0, 4203, "Video Rotation", 70, 138, 0, CellActionYcLivePicker);
  // Camera environment page.
  const int p8 = kGridPageCamEnvironment;
  AddIdentityColumns(*this, p8, 62, 51);
  add(p8, 204, "SaveRangeMode", 86, 82, 0, CellActionSaveRangeMode);
  add(p8, 4047, "FrameTime", 77, 117, 0, CellActionFrameTime);
  add(p8, 4048, "Time Stamp", 68, 98, 0, CellActionPicker);
  add(p8, 216, "Camera Time", 87, 88, 0, CellActionCameraTime);
  add(p8, 4154, "Camera Sync", 86, 35, 14, CellActionEst);
  add(p8, 4153, "EST Select", 86, 35, 14, CellActionEst);
  add(p8, 4050, "EST1 Input", 72, 35, 14, CellActionEst);
  add(p8, 4051, "EST2 Input", 69, 35, 14, CellActionEst);
  add(p8, 265, "EST Filter", 69, 100, 14, CellActionEst);
  add(p8, 4090, "QV EST VIEW Sync", 158, 35, 14, CellActionEst);
  add(p8, 4053, "Trigger Select", 83, 71, 13, CellActionTrigger);
  add(p8, 4054, "TRIG1 Input", 80, 72, 13, CellActionTrigger);
  add(p8, 4055, "TRIG2 Input", 76, 73, 13, CellActionTrigger);
  add(p8, 242, "Trigger Filter", 85, 95, 13, CellActionTrigger);
  add(p8, 4278, "Trigger delay", 85, 143, 13, CellActionTrigger);
  add(p8, 4056, "ARM Status", 80, 118, 15, CellActionDio);
  add(p8, 4057, "FAULT Status", 92, 118, 15, CellActionDio);
  add(p8, 4058, "ARM Command", 78, 118, 15, CellActionDio);
  add(p8, 4052, "EPO", 56, 74, 15, CellActionDio);
  add(p8, 4061, "Warning", 64, 120, 16, CellActionWarning);
  add(p8, 4062, "On screen display", 107, 122, 0, CellActionPicker);
  add(p8, 4066, "Frame Counter Display", 100, 121, 0, CellActionPicker);
  add(p8, 4059, "Reticule", 88, 119, 0, CellActionPicker);
  add(p8, 4060, "DATETIME Display when recording", 121, 102, 0, CellActionPicker);
  add(p8, 4064, "OSD Display Mode", 72, 110, 0, CellActionPicker);
  add(p8, 4089, "Standard at frame relative time", 121, 126, 0, CellActionPicker);
  // Record page: the sensor gain and the image trigger beside the auto exposure, and the
  // dynamic range, black balance, exposure phase, matrix, encoding, variable rate and
  // straddling columns after the shared ones.
  const int p1 = kGridPageRec;
  AddRecSceneColumns(*this);
  add(p1, 4282, "Sensor Gain", 70, 144, 0, CellActionPicker);
  add(p1, 1014, "AOI", 66, 65, 0, CellActionAoi);
  add(p1, 4127, "ImageTrigger", 50, 128, 0, CellActionImageTrigger);
  add(p1, 1013, "AE", 50, 63, 0, CellActionAe);
  add(p1, 1016, "AE CYCLE", 68, 67, 1, CellActionAeCycle);
  AddRecImageColumns(*this);
  add(p1, 164, "DRES Mode", 70, 61, 0, CellActionPicker);
  add(p1, 183, "Exposure Timing", 80, 78, 0, CellActionExposureTiming);
  add(p1, 163, "Pixel Bit Depth", 90, 59, 0, CellActionPixelBitDepth);
  add(p1, 205, "Black Balance", 80, 84, 0, CellActionPicker);
  add(p1, 4154, "Camera Sync", 95, 86, 0, CellActionCameraSync);
  add(p1, 225, "Exposure phase", 75, 93, 1, CellActionExposurePhase);
  add(p1, 310, "RGB Matrix", 50, 104, 0, CellActionPicker);
  add(p1, 326, "Luminance encoding", 65, 107, 0, CellActionLuminanceEncoding);
  add(p1, 4262, "Variable Frame Rate", 90, 142, 0, CellActionVariableRate);
  add(p1, 4263, "Speed Ratio", 75, 142, 0, CellActionVariableRate);
  add(p1, 4264, "High Speed Recording Frame", 90, 142, 0, CellActionVariableRate);
  add(p1, 4155, "Frame Straddling", 90, 130, 0, CellActionFrameStraddling);
  add(p1, 4157, "Frame Straddling Disp", 90, 134, 0, CellActionPicker);
  AddRecIIPage(*this);
  AddPlay1Page(*this, true);
  AddPlay2Page(*this);
  // Play parameters page, with the same extra columns as the record page.
  const int p4 = kGridPagePlay3;
  AddPlaySceneColumns(*this);
  add(p4, 4282, "Sensor Gain", 70);
  add(p4, 1014, "AOI", 66);
  add(p4, 4127, "ImageTrigger", 50);
  add(p4, 1013, "AE", 50);
  add(p4, 1016, "AE CYCLE", 68);
  add(p4, 82, "Comment", 120, 23, 2, CellActionComment);
  add(p4, 164, "DRES Mode", 70);
  add(p4, 183, "Exposure Timing", 80);
  add(p4, 163, "Pixel Bit Depth", 90, 60, kNoKind, CellActionPixelBitDepth);
  add(p4, 205, "Black Balance", 80, 85, 0, CellActionPicker);
  add(p4, 4154, "Camera Sync", 120, 87, kNoKind, CellActionNone);
  add(p4, 225, "Exposure phase", 75, 92, kNoKind, CellActionNone);
  add(p4, 4262, "Variable Frame Rate", 90);
  add(p4, 4263, "Speed Ratio", 75);
  add(p4, 4264, "High Speed Recording Frame", 90);
  add(p4, 4155, "Frame Straddling", 90);
  add(p4, 4157, "Frame Straddling Disp", 90, 135, kNoKind, CellActionPicker);
  AddPlayIIPage(*this);
  AddCompsPage(*this);
  CMultiCameraTabList::InitColumns();
}

void CMultiCameraTabListAll::SetConnectRow(int row, CDevCtlDoc& doc) {
  std::vector<std::string> t = ConnectTexts(doc);
  t.insert(t.end(), {doc.GetBatteryStatusText(), doc.GetVideoOutText(), doc.GetAllCameraAutoViewText(), doc.GetPcLockText(),
                     doc.GetZIveLockText(), doc.GetBlackBalanceStateText(), doc.GetZoomText(),
                     doc.GetXScrollText(), doc.GetYScrollText(), DashWhenEmpty(doc.GetVideoRotationText())});
  SetRowTexts(row, t);
}

void CMultiCameraTabListAll::SetCamEnvironmentRow(int row, CDevCtlDoc& doc) {
  std::vector<std::string> t = IdentityAndState(doc);
  const bool qv3 = doc.m_tableEntry.devType.find("qv3") != std::string::npos;
  const std::string est1 = doc.GetEstPolarity1Text();
  const std::string est2 = doc.GetEstPolarity2Text();
  const std::string estView = doc.GetEstViewSyncText();
  std::string warning = kDash;
  if (doc.m_tableEntry.IsQvSeries()) {
    warning = doc.GetWarningText();
    if (warning != kDash) warning = std::atoi(warning.c_str()) < 1 ? "OFF" : "ON";
  }
  auto polarity = [](const std::string& text) {
    return text.empty() ? std::string(kDash) : PolarityToDisplay(text);
  };
  t.insert(t.end(),
           {doc.GetServerModeText(), doc.GetFrameTimeDisplayText(), DashWhenEmpty(doc.GetTimeStampEnableText()),
            CameraTimeText(doc), doc.GetRecCameraSyncText(), EstSelectText(doc),
            qv3 ? std::string(kDash) : polarity(est1), polarity(est2), FilterText(doc, doc.GetEstFilterText()),
            estView.empty() ? std::string(kDash) : ExtSyncSourceOnOff(estView), doc.GetTrigIfTypeText(),
            PolarityToDisplay(doc.GetTrigIfPolarity1Text()), CurrentToDisplay(doc.GetTrigger2InputText()),
            FilterText(doc, doc.GetTrigFilterText()), DashWhenEmpty(doc.GetVokaSettingText()),
            polarity(doc.GetDio1Text()), polarity(doc.GetDio2Text()), polarity(doc.GetDio3Text()),
            doc.GetExposurePolarityCaption(), warning, EventMarkToDisplay(doc.GetOsdText()),
            FrameInfoKindToDisplay(doc.GetFrameCounterText()), TextColorToDisplay(doc.GetReticuleText()),
            ParseTriggerText(doc.GetDateTimeDisplayText()), DisplayTimingToDisplay(doc.GetOsdModeText()),
            DashWhenEmpty(TriggerTimeRefToDisplay(doc.GetRelativeTimeBaseText()))});
  SetRowTexts(row, t);
}

void CMultiCameraTabListAll::SetRecRow(int row, CDevCtlDoc& doc) {
  std::vector<std::string> t = RecSceneTexts(doc);
  const AeTexts ae =
      AutoExposureTexts(doc.GetRecAeSettingText(), doc.GetRecImageTriggerText(), doc.GetDocType() == 6);
  t.insert(t.end(), {doc.GetRecSensorGainText(), ae.aoi, ae.imageTrigger, ae.ae, ae.cycle});
  const std::vector<std::string> image = RecImageTexts(doc);
  t.insert(t.end(), image.begin(), image.end());
  std::string ratio = kDash, frames = kDash;
  doc.GetRecSpeedTexts(ratio, frames);
  t.insert(t.end(),
           {DashWhenEmpty(doc.GetRecDresText()), doc.GetRecExposureTimingLabel(), doc.GetDepthText(),
            doc.GetRecBlackBalanceText(), doc.GetRecCameraSyncText(), doc.GetRecExposurePhaseText(),
            doc.GetRecRgbMatrixText(), doc.GetRecLuminanceText(), doc.GetTrecSwText(), ratio, frames,
            doc.GetRecStraddlingText(), doc.GetRecStraddlingDispText()});
  SetRowTexts(row, t);
}

void CMultiCameraTabListAll::SetRecIIRow(int row, CDevCtlDoc& doc) { SetRowTexts(row, RecIIRow(doc)); }

void CMultiCameraTabListAll::SetPlay1Row(int row, CDevCtlDoc& doc) { SetRowTexts(row, Play1Row(doc, true)); }

void CMultiCameraTabListAll::SetPlay2Row(int row, CDevCtlDoc& doc) {
  SetRowTexts(row, Play2Row(doc, doc.GetRecordTimeText()));
}

void CMultiCameraTabListAll::SetPlay3Row(int row, CDevCtlDoc& doc) {
  if (IsPlayDataMissing(doc)) {
    SetRowTexts(row, MissingPlay3Row(doc, 23));
    return;
  }
  std::vector<std::string> t = PlaySceneTexts(doc);
  const AeTexts ae =
      AutoExposureTexts(doc.GetPlayAeSettingText(), doc.GetPlayImageTriggerText(), doc.GetDocType() == 6);
  std::string ratio = kDash, frames = kDash;
  doc.GetPlaySpeedTexts(ratio, frames);
  t.insert(t.end(),
           {doc.GetPlaySensorGainText(), ae.aoi, ae.imageTrigger, ae.ae, ae.cycle, doc.GetPlayMessageText(),
            DashWhenEmpty(doc.GetPlayDynamicRangeText()), doc.GetPlayExposureTimingLabel(), doc.GetPlayDepthText(),
            doc.GetPlayBlackBalanceText(), doc.GetPlayCameraSyncText(), doc.GetPlayExposurePhaseText(),
            doc.GetPlayVariableRateText(), ratio, frames, doc.GetPlayStraddlingText(), doc.GetPlayStraddlingDispText()});
  SetRowTexts(row, t);
}

void CMultiCameraTabListAll::SetPlayIIRow(int row, CDevCtlDoc& doc) { SetRowTexts(row, PlayIIRow(doc)); }

void CMultiCameraTabListAll::SetCompsRow(int row, CDevCtlDoc& doc) { SetRowTexts(row, CompsRow(doc)); }

}  // namespace pelmora
