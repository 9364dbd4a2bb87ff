#include "pelmora/camdocs/camgrid/MultiCameraTabListAll.h"

#include <cstdio>
#include <cstdlib>

#include "pelmora/camdocs/camgrid/CameraGridHosts.h"
#include "pelmora/camdocs/camgrid/GridCellActions.h"
#include "pelmora/camdocs/camgrid/GridRowTexts.h"
#include "pelmora/camparam/KeywordTexts.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

using namespace gridrows;

namespace {

constexpr int kNoCell = -1;
constexpr int kNoKind = -1;

constexpr int kStringTriggerReset = 1934;

std::string AllGridString(int id, const char* english) {
  std::string text = LoadString(id);
  return text.empty() ? std::string(english) : text;
}

// "Trigger Reset" while the camera's time is reset by the trigger, else its camera time text.
std::string CameraTimeText(CDevCtlDoc& doc) {
  if (doc.IsTrigSyncOn() && doc.HasTrigSync()) return AllGridString(kStringTriggerReset, "Trigger Reset");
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
  auto add = [this](int page, int id, const char* caption, int width, int cell = kNoCell, int kind = kNoKind,
                    GridCellAction action = nullptr) { AddColumn(page, id, width, cell, kind, kNoKind, action, caption); };
  auto head = [&](int page, int nicknameWidth, int statusWidth) {
    add(page, 39, "ID", 25, 0, 1, CellActionDeviceId);
    add(page, 42, "TYPE", 40);
    add(page, 43, "Nickname", nicknameWidth);
    if (statusWidth > 0) add(page, 50, "Status", statusWidth);
  };
  // Connection page.
  const int p0 = kGridPageConnect;
  head(p0, 59, 0);
  if (ConnectionKind() == 1 || ConnectionKind() == 4) add(p0, 45, "IP Address", 90);
  else add(p0, 85, "FC-AL Node Name", 140);
  add(p0, 46, "MAC Address", 150);
  add(p0, 48, "CID", 38);
  add(p0, 540, "DRP Version", 80);
  add(p0, 49, "Memory", 60);
  add(p0, 201, "Master/Slave", 80);
  add(p0, 4071, "Memory Segment", 80, 30, 0, CellActionSegmentCount);
  add(p0, 589, "Live Image Resolution", 80, 38, 0, CellActionPicker);
  add(p0, 851, "Rotate Image", 70, 56, 0, CellActionYcLivePicker);
  add(p0, 154, "Reverse", 70, 57, 0, CellActionYcLivePicker);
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
  head(p8, 62, 51);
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
  // Record page.
  const int p1 = kGridPageRec;
  head(p1, 62, 51);
  add(p1, 573, "Seg", 50, 29, 1, CellActionSegment);
  add(p1, 51, "Scene No.", 50, 1, 1, CellActionScene);
  add(p1, 52, "Frame Rate", 60, 2, 10, CellActionFrameSetting);
  add(p1, 53, "Frame Size", 70, 4, 10, CellActionFrameSetting);
  add(p1, 584, "Blocks", 55, 34, 4, CellActionBlocks);
  add(p1, 162, "Rec Trigger Mode", 93, 70, 4, CellActionBlocks);
  add(p1, 54, "TriggerTiming", 65, 15, 0, CellActionTriggerTiming);
  add(p1, 55, "Shutter", 60, 6, 0, CellActionShutter);
  add(p1, 572, "LowLight", 60, 24, 0, CellActionLowLight);
  add(p1, 4282, "Sensor Gain", 70, 144, 0, CellActionPicker);
  add(p1, 1014, "AOI", 66, 65, 0, CellActionAoi);
  add(p1, 4127, "ImageTrigger", 50, 128, 0, CellActionImageTrigger);
  add(p1, 1013, "AE", 50, 63, 0, CellActionAe);
  add(p1, 1016, "AE CYCLE", 68, 67, 1, CellActionAeCycle);
  add(p1, 56, "Gain", 50, 10, 0, CellActionPicker);
  add(p1, 57, "Gamma", 50, 11, 0, CellActionPicker);
  add(p1, 58, "White Balance", 76, 8, 0, CellActionPicker);
  add(p1, 59, "Edge Enhance", 50, 14, 0, CellActionPicker);
  add(p1, 549, "Knee", 50, 9, 0, CellActionPicker);
  add(p1, 60, "Chroma", 50, 12, 0, CellActionChromaPicker);
  add(p1, 82, "Comment", 120, 13, 2, CellActionComment);
  add(p1, 561, "Rec possible Frame", 95);
  add(p1, 562, "Custom Trigger value", 105);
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
  // Record I.I. page.
  const int p2 = kGridPageRecII;
  head(p2, 90, 60);
  add(p2, 763, "I.I.Gate", 50, 40, 7, CellActionIiGate);
  add(p2, 764, "I.I.Gain", 50, 41, 8, CellActionIiGain);
  add(p2, 765, "Multiple exposure setting", 90, 42, 9, CellActionMultiExposure);
  // Play image-quality page.
  const int p3 = kGridPagePlay1;
  head(p3, 90, 60);
  add(p3, 541, "Frame No.", 100, 28, 5, CellActionFrameNo);
  add(p3, 56, "Gain", 50, 19, 0, CellActionPicker);
  add(p3, 57, "Gamma", 50, 20, 0, CellActionPicker);
  add(p3, 58, "White Balance", 76, 17, 0, CellActionPicker);
  add(p3, 59, "Edge Enhance", 50, 22, 0, CellActionPicker);
  add(p3, 549, "Knee", 50, 18, 0, CellActionPicker);
  add(p3, 60, "Chroma", 50, 21, 0, CellActionChromaPicker);
  add(p3, 310, "RGB Matrix", 50, 105, 0, CellActionPicker);
  add(p3, 326, "Luminance encoding", 65, 106, 0, CellActionLuminanceEncoding);
  // Play range page.
  const int p7 = kGridPagePlay2;
  head(p7, 90, 60);
  add(p7, 54, "TriggerTiming", 65);
  add(p7, 61, "Trigger Time", 142);
  add(p7, 83, "Play Start", 80, 26, 6, CellActionPlayRange);
  add(p7, 84, "Play End", 80, 27, 6, CellActionPlayRange);
  add(p7, 538, "Rec. Start", 80);
  add(p7, 539, "Rec. End", 80);
  add(p7, 585, "Save Status", 60);
  // Play parameters page.
  const int p4 = kGridPagePlay3;
  head(p4, 90, 62);
  add(p4, 541, "Frame No.", 100, 28, 5, CellActionFrameNo);
  add(p4, 573, "Seg", 50, 29, 1, CellActionSegment);
  add(p4, 51, "Scene No.", 50);
  add(p4, 52, "Frame Rate", 60);
  add(p4, 53, "Frame Size", 70);
  add(p4, 584, "Blocks", 55);
  add(p4, 162, "Rec Trigger Mode", 93);
  add(p4, 55, "Shutter", 60);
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
  // Play I.I. page.
  const int p5 = kGridPagePlayII;
  head(p5, 90, 60);
  add(p5, 541, "Frame No.", 100, 28, 5, CellActionFrameNo);
  add(p5, 763, "I.I.Gate", 50);
  add(p5, 764, "I.I.Gain", 50);
  add(p5, 765, "Multiple exposure setting", 90);
  // Connection configuration page.
  const int p6 = kGridPageComps;
  head(p6, 90, 0);
  add(p6, 87, "Sync", 40);
  add(p6, 500, "IRIG", 40);
  add(p6, 687, "I-M Sync", 64);
  add(p6, 91, "M S/N", 75);
  add(p6, 685, "M Port No.", 72);
  add(p6, 689, "M Port ID", 63);
  add(p6, 688, "M-S Connect", 65);
  add(p6, 684, "M-S Sync", 65);
  add(p6, 92, "S S/N", 75);
  add(p6, 681, "S Port No.", 60);
  add(p6, 682, "S Port ID", 67);
  add(p6, 683, "S-C Connect", 63);
  add(p6, 680, "S-C Sync", 67);
  add(p6, 501, "CID", 75);
  CMultiCameraTabList::InitColumns();
}

void CMultiCameraTabListAll::SetConnectRow(int row, CDevCtlDoc& doc) {
  std::vector<std::string> t = IdentityTexts(doc);
  t.insert(t.end(), {doc.GetIpAddressText(), doc.GetMacAddressText(), doc.GetSerialNumberText(),
                     doc.GetDeviceVersionText(), doc.GetMemorySizeText(), doc.GetSyncRoleText(),
                     doc.GetMemoryPartitionText(), LiveDecimationText(doc), RotationText(doc), doc.GetFlipText(),
                     doc.GetBatteryStatusText(), doc.GetVideoOutText(), doc.GetAutoViewText(), doc.GetPcLockText(),
                     doc.GetPadLockText(), doc.GetBlackBalanceStateText(), doc.GetVideoMagText(),
                     doc.GetVideoScrollXText(), doc.GetVideoScrollYText(), DashWhenEmpty(doc.GetRotationText())});
  SetRowTexts(row, t);
}

void CMultiCameraTabListAll::SetCamEnvironmentRow(int row, CDevCtlDoc& doc) {
  std::vector<std::string> t = IdentityAndState(doc);
  const bool qv3 = doc.m_tableEntry.devType.find("qv3") != std::string::npos;
  const std::string est1 = doc.GetEstPolarity1Text();
  const std::string est2 = doc.GetEstPolarity2Text();
  const std::string estView = doc.GetEstViewText();
  std::string warning = kDash;
  if (doc.m_tableEntry.IsQvSeries()) {
    warning = doc.GetWarningDisplayText();
    if (warning != kDash) warning = std::atoi(warning.c_str()) < 1 ? "OFF" : "ON";
  }
  auto polarity = [](const std::string& text) {
    return text.empty() ? std::string(kDash) : PolarityToDisplay(text);
  };
  t.insert(t.end(),
           {doc.GetServerModeText(), doc.GetFrameTimeDisplayText(), DashWhenEmpty(doc.GetTimeStampEnableText()),
            CameraTimeText(doc), doc.GetRecSyncCaption(), EstSelectText(doc),
            qv3 ? std::string(kDash) : polarity(est1), polarity(est2), FilterText(doc, doc.GetEstFilterText()),
            estView.empty() ? std::string(kDash) : ExtSyncSourceOnOff(estView), doc.GetTrigIfTypeText(),
            PolarityToDisplay(doc.GetTrigIfPolarity1Text()), CurrentToDisplay(doc.GetTrigIfPolarity2Text()),
            FilterText(doc, doc.GetTrigFilterText()), DashWhenEmpty(doc.GetVokaSettingText()),
            polarity(doc.GetDio1Text()), polarity(doc.GetDio2Text()), polarity(doc.GetDio3Text()),
            doc.GetExposurePolarityCaption(), warning, EventMarkToDisplay(doc.GetCharDisplayText()),
            FrameInfoKindToDisplay(doc.GetFrameDisplayText()), TextColorToDisplay(doc.GetCafmText()),
            ParseTriggerText(doc.GetDateTimeText()), DisplayTimingToDisplay(doc.GetInfoDisplayText()),
            DashWhenEmpty(TriggerTimeRefToDisplay(doc.GetRelTimeBaseText()))});
  SetRowTexts(row, t);
}

void CMultiCameraTabListAll::SetRecRow(int row, CDevCtlDoc& doc) {
  std::vector<std::string> t = IdentityAndState(doc);
  const AeTexts ae =
      AutoExposureTexts(doc.GetRecAutoExposureText(), doc.GetImageTriggerText(), doc.GetDocType() == 6);
  std::string ratio = kDash, frames = kDash;
  doc.GetTrecRatePair(ratio, frames);
  t.insert(t.end(),
           {doc.GetCurrentSegmentText(), doc.GetRecSceneText(), doc.GetRecRateText(), doc.GetFrameSizeText(),
            doc.IsCameraConnected() ? doc.GetMultiBlockCountText() : std::string(kDash), doc.GetRecMethodText(),
            doc.GetRecTriggerSelectText(), doc.GetRecShutterText(), LowLightText(doc), doc.GetRecSensorGainText(),
            ae.aoi, ae.imageTrigger, ae.ae, ae.cycle, doc.GetRecGainText(), doc.GetRecGammaText(),
            doc.GetRecWhiteBalanceText(), doc.GetRecEnhanceText(), DashWhenEmpty(doc.GetRecKneeText()),
            doc.GetRecChromaText(), doc.GetRecMessageText(), RecPossibleText(doc), CustomTriggerText(doc),
            DashWhenEmpty(doc.GetDynamicRangeText()), doc.GetRecExposureModeCaption(), doc.GetDepthText(),
            doc.GetRecBlackBalanceText(), doc.GetRecSyncCaption(), doc.GetExposurePhaseText(),
            doc.GetRgbMatrixEnableText(), doc.GetLutSelectText(), doc.GetTrecSwText(), ratio, frames,
            doc.GetWFrameText(), doc.GetWFrameSelText()});
  SetRowTexts(row, t);
}

void CMultiCameraTabListAll::SetRecIIRow(int row, CDevCtlDoc& doc) { SetRowTexts(row, RecIIRow(doc)); }

void CMultiCameraTabListAll::SetPlay1Row(int row, CDevCtlDoc& doc) { SetRowTexts(row, Play1Row(doc, true)); }

void CMultiCameraTabListAll::SetPlay2Row(int row, CDevCtlDoc& doc) {
  SetRowTexts(row, Play2Row(doc, doc.GetRecordTimeText()));
}

void CMultiCameraTabListAll::SetPlay3Row(int row, CDevCtlDoc& doc) {
  std::vector<std::string> t = IdentityAndState(doc);
  if (IsPlayDataMissing(doc)) {
    t.push_back(kMissing);
    t.push_back(doc.GetCurrentSegmentText());
    t.insert(t.end(), 23, kMissing);
    SetRowTexts(row, t);
    return;
  }
  const AeTexts ae =
      AutoExposureTexts(doc.GetPlayAutoExposureText(), doc.GetPlayImageTriggerText(), doc.GetDocType() == 6);
  std::string ratio = kDash, frames = kDash;
  doc.GetPlayTrecRatePair(ratio, frames);
  t.insert(t.end(),
           {PositionText(doc), doc.GetCurrentSegmentText(), doc.GetPlaySceneText(), doc.GetPlayRecRateText(),
            doc.GetPlayFrameSizeText(), doc.GetBlockCountText(), doc.GetPlayRecMethodText(),
            doc.GetPlayShutterText(), doc.GetPlaySensorGainText(), ae.aoi, ae.imageTrigger, ae.ae, ae.cycle,
            doc.GetPlayMessageText(), DashWhenEmpty(doc.GetPlayDynamicRangeText()),
            doc.GetPlayExposureModeCaption(), doc.GetPlayDepthText(), doc.GetPlayBlackBalanceText(),
            doc.GetPlaySyncCaption(), doc.GetPlayExposurePhaseText(), doc.GetPlayTrecSwText(), ratio, frames,
            doc.GetPlayWFrameText(), doc.GetPlayWFrameSelText()});
  SetRowTexts(row, t);
}

void CMultiCameraTabListAll::SetPlayIIRow(int row, CDevCtlDoc& doc) { SetRowTexts(row, PlayIIRow(doc)); }

void CMultiCameraTabListAll::SetCompsRow(int row, CDevCtlDoc& doc) { SetRowTexts(row, CompsRow(doc)); }

}  // namespace pelmora
