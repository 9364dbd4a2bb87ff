#include "pelmora/camdocs/camgrid/MultiCameraTabListJd.h"

#include "pelmora/camdocs/camgrid/CameraGridHosts.h"
#include "pelmora/camdocs/camgrid/GridCellActions.h"
#include "pelmora/camdocs/camgrid/GridRowTexts.h"
#include "pelmora/devdoc/DevCtlDoc.h"

namespace pelmora {

using namespace gridrows;

namespace {

constexpr int kJdNoCell = -1;
constexpr int kJdNoKind = -1;

// AE, AOI and AE CYCLE of the JD screen: the cycle for every document type but 1 and 5.
std::vector<std::string> JdAeTexts(CDevCtlDoc& doc, const std::string& aeText) {
  const int type = doc.GetDocType();
  const AeTexts ae = AutoExposureTexts(aeText, std::string(), type != 1 && type != 5);
  return {ae.ae, ae.aoi, ae.cycle};
}

}  // namespace

std::string CMultiCameraTabListJd::GetProfilePath() const {
  const CameraGridHosts& hosts = CurrentCameraGridHosts();
  return hosts.jdSettingsPath ? hosts.jdSettingsPath() : std::string();
}

void CMultiCameraTabListJd::InitColumns() {
  ClearColumns();
  auto add = [this](int page, int id, const char* caption, int width, int cell = kJdNoCell, int kind = kJdNoKind,
                    GridCellAction action = nullptr) {
    AddColumn(page, id, width, cell, kind, kJdNoKind, action, caption);
  };
  auto head = [&](int page, int nicknameWidth, int statusWidth) {
    add(page, 39, "ID", 25, 0, 1, CellActionDeviceId);
    add(page, 42, "TYPE", 40);
    add(page, 43, "Nickname", nicknameWidth);
    if (statusWidth > 0) add(page, 50, "Status", statusWidth);
  };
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
  const int p8 = kGridPageCamEnvironment;
  head(p8, 62, 51);
  add(p8, 4047, "FrameTime", 77, 117, 0, CellActionFrameTime);
  add(p8, 216, "Camera Time", 87, 88, 0, CellActionCameraTime);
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
  add(p1, 1013, "AE", 50, 63, 0, CellActionAe);
  add(p1, 1014, "AOI", 66, 65, 0, CellActionAoi);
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
  add(p1, 183, "Exposure Timing", 80, 78, 0, CellActionExposureTiming);
  add(p1, 163, "Pixel Bit Depth", 90, 59, 0, CellActionPixelBitDepth);
  add(p1, 4154, "Camera Sync", 95, 86, 0, CellActionCameraSync);
  const int p2 = kGridPageRecII;
  head(p2, 90, 60);
  add(p2, 763, "I.I.Gate", 50, 40, 7, CellActionIiGate);
  add(p2, 764, "I.I.Gain", 50, 41, 8, CellActionIiGain);
  add(p2, 765, "Multiple exposure setting", 90, 42, 9, CellActionMultiExposure);
  const int p3 = kGridPagePlay1;
  head(p3, 90, 60);
  add(p3, 541, "Frame No.", 100, 28, 5, CellActionFrameNo);
  add(p3, 56, "Gain", 50, 19, 0, CellActionPicker);
  add(p3, 57, "Gamma", 50, 20, 0, CellActionPicker);
  add(p3, 58, "White Balance", 76, 17, 0, CellActionPicker);
  add(p3, 59, "Edge Enhance", 50, 22, 0, CellActionPicker);
  add(p3, 549, "Knee", 50, 18, 0, CellActionPicker);
  add(p3, 60, "Chroma", 50, 21, 0, CellActionChromaPicker);
  const int p7 = kGridPagePlay2;
  head(p7, 90, 60);
  add(p7, 54, "TriggerTiming", 65);
  add(p7, 61, "Trigger Time", 142);
  add(p7, 83, "Play Start", 80, 26, 6, CellActionPlayRange);
  add(p7, 84, "Play End", 80, 27, 6, CellActionPlayRange);
  add(p7, 538, "Rec. Start", 80);
  add(p7, 539, "Rec. End", 80);
  add(p7, 585, "Save Status", 60);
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
  add(p4, 1013, "AE", 50);
  add(p4, 1014, "AOI", 66);
  add(p4, 1016, "AE CYCLE", 68);
  add(p4, 82, "Comment", 120, 23, 2, CellActionComment);
  add(p4, 183, "Exposure Timing", 80);
  add(p4, 163, "Pixel Bit Depth", 90, 60, kJdNoKind, CellActionPixelBitDepth);
  add(p4, 4154, "Camera Sync", 120, 87, kJdNoKind, CellActionNone);
  const int p5 = kGridPagePlayII;
  head(p5, 90, 60);
  add(p5, 541, "Frame No.", 100, 28, 5, CellActionFrameNo);
  add(p5, 763, "I.I.Gate", 50);
  add(p5, 764, "I.I.Gain", 50);
  add(p5, 765, "Multiple exposure setting", 90);
  const int p6 = kGridPageComps;
  head(p6, 90, 0);
  static constexpr struct {
    int id;
    const char* caption;
    int width;
  } kComps[] = {{87, "Sync", 40},        {500, "IRIG", 40},       {687, "I-M Sync", 64},    {91, "M S/N", 75},
                {685, "M Port No.", 72}, {689, "M Port ID", 63},  {688, "M-S Connect", 65}, {684, "M-S Sync", 65},
                {92, "S S/N", 75},       {681, "S Port No.", 60}, {682, "S Port ID", 67},  {683, "S-C Connect", 63},
                {680, "S-C Sync", 67},   {501, "CID", 75}};
  for (const auto& c : kComps) add(p6, c.id, c.caption, c.width);
  CMultiCameraTabList::InitColumns();
}

void CMultiCameraTabListJd::SetConnectRow(int row, CDevCtlDoc& doc) {
  std::vector<std::string> t = IdentityTexts(doc);
  t.insert(t.end(), {doc.GetIpAddressText(), doc.GetMacAddressText(), doc.GetSerialNumberText(),
                     doc.GetDeviceVersionText(), doc.GetMemorySizeText(), doc.GetSyncRoleText(),
                     doc.GetMemoryPartitionText(), LiveDecimationText(doc), RotationText(doc), doc.GetFlipText()});
  SetRowTexts(row, t);
}

void CMultiCameraTabListJd::SetCamEnvironmentRow(int row, CDevCtlDoc& doc) {
  std::vector<std::string> t = IdentityAndState(doc);
  t.push_back(doc.GetFrameTimeDisplayText());
  t.push_back(doc.GetTimeSourceCaption());
  SetRowTexts(row, t);
}

void CMultiCameraTabListJd::SetRecRow(int row, CDevCtlDoc& doc) {
  std::vector<std::string> t = IdentityAndState(doc);
  t.insert(t.end(), {doc.GetCurrentSegmentText(), doc.GetRecSceneText(), doc.GetRecRateText(), doc.GetFrameSizeText(),
                     doc.IsCameraConnected() ? doc.GetMultiBlockCountText() : std::string(kDash),
                     doc.GetRecMethodText(), doc.GetRecTriggerSelectText(), doc.GetRecShutterText(),
                     LowLightText(doc)});
  const std::vector<std::string> ae = JdAeTexts(doc, doc.GetRecAutoExposureText());
  t.insert(t.end(), ae.begin(), ae.end());
  t.insert(t.end(), {doc.GetRecGainText(), doc.GetRecGammaText(), doc.GetRecWhiteBalanceText(),
                     doc.GetRecEnhanceText(), DashWhenEmpty(doc.GetRecKneeText()), doc.GetRecChromaText(),
                     doc.GetRecMessageText(), RecPossibleText(doc), CustomTriggerText(doc),
                     doc.GetRecExposureModeCaption(), doc.GetDepthText(), doc.GetRecSyncCaption()});
  SetRowTexts(row, t);
}

void CMultiCameraTabListJd::SetRecIIRow(int row, CDevCtlDoc& doc) { SetRowTexts(row, RecIIRow(doc)); }

void CMultiCameraTabListJd::SetPlay1Row(int row, CDevCtlDoc& doc) { SetRowTexts(row, Play1Row(doc, false)); }

void CMultiCameraTabListJd::SetPlay2Row(int row, CDevCtlDoc& doc) {
  SetRowTexts(row, Play2Row(doc, doc.GetTriggerTimeText()));
}

void CMultiCameraTabListJd::SetPlay3Row(int row, CDevCtlDoc& doc) {
  std::vector<std::string> t = IdentityAndState(doc);
  if (IsPlayDataMissing(doc)) {
    t.push_back(kMissing);
    t.push_back(doc.GetCurrentSegmentText());
    t.insert(t.end(), 13, kMissing);
    SetRowTexts(row, t);
    return;
  }
  t.insert(t.end(), {PositionText(doc), doc.GetCurrentSegmentText(), doc.GetPlaySceneText(), doc.GetPlayRecRateText(),
                     doc.GetPlayFrameSizeText(), doc.GetBlockCountText(), doc.GetPlayRecMethodText(),
                     doc.GetPlayShutterText()});
  const std::vector<std::string> ae = JdAeTexts(doc, doc.GetPlayAutoExposureText());
  t.insert(t.end(), ae.begin(), ae.end());
  t.insert(t.end(), {doc.GetPlayMessageText(), doc.GetPlayExposureModeCaption(), doc.GetPlayDepthText(),
                     doc.GetPlaySyncCaption()});
  SetRowTexts(row, t);
}

void CMultiCameraTabListJd::SetPlayIIRow(int row, CDevCtlDoc& doc) { SetRowTexts(row, PlayIIRow(doc)); }

void CMultiCameraTabListJd::SetCompsRow(int row, CDevCtlDoc& doc) { SetRowTexts(row, CompsRow(doc)); }

}  // namespace pelmora
