// The two column sets: their pages and column counts, and the row texts that follow the
// camera kinds (missing data, QV-3 EST input, rotation, I.I. "CUSTOM", LowLight, AE CYCLE,
// the VOKA Eye's connection configuration row).
#include "pelmora/camdocs/camgrid/tests/GridTestEnv.h"
#include "pelmora/camdocs/jd/tests/ScriptedAx3.h"

namespace pelmora::grid_test {
namespace {

TEST_F(GridTest, ColumnSetsDefineTheirPagesAndTabs) {
  struct Case {
    bool jd;
    int controlMode;
    bool intensifier;
    int tabs;
    std::vector<int> columns;  // per page kind 0..8
  };
  const Case cases[] = {
      {false, 1, true, 9, {23, 40, 7, 13, 29, 8, 17, 11, 30}},
      {true, 1, true, 9, {13, 28, 7, 11, 19, 8, 17, 11, 6}},
      {true, 1, false, 7, {13, 28, 7, 11, 19, 8, 17, 11, 6}},
      {true, 0, false, 6, {13, 28, 7, 11, 19, 8, 17, 11, 6}},
  };
  for (const Case& c : cases) {
    CurrentCameraGridHosts().anyRecIntensifier = [&c] { return c.intensifier; };
    if (c.jd) MakeGrid<CMultiCameraTabListJd>({}, c.controlMode);
    else MakeGrid<CMultiCameraTabListAll>({}, c.controlMode);
    EXPECT_EQ(grid->Tabs()->count(), c.tabs) << "jd " << c.jd << " mode " << c.controlMode;
    for (int kind = 0; kind < kGridPageCount; ++kind)
      EXPECT_EQ(grid->PageColumns(kind).size(), static_cast<size_t>(c.columns[kind])) << "kind " << kind << " jd " << c.jd;
  }
  // The tab order and its captions.
  EXPECT_EQ(grid->Tabs()->tabText(0).toStdString(), "Camera Configuration Information");
  EXPECT_EQ(grid->Tabs()->tabText(1).toStdString(), "Camera Environmental Settings");
  EXPECT_EQ(grid->GetPageOfTab(3), kGridPagePlay3);
}

TEST_F(GridTest, ConnectionKindChoosesTheAddressColumn) {
  auto make = [this](int kind) {
    auto made = std::make_unique<CMultiCameraTabListAll>();
    made->SetConnectionKind(kind);
    made->Create(nullptr, 1000);
    grid = std::move(made);
    return grid->PageColumns(kGridPageConnect)[3].header;
  };
  EXPECT_EQ(make(1), "IP Address");
  EXPECT_EQ(make(4), "IP Address");
  EXPECT_EQ(make(2), "FC-AL Node Name / IP Address ");
}

TEST_F(GridTest, PlayPagesShowStarsWithoutRecordedDataOrInArm) {
  GridFakeDoc empty(6, "jdr5", "Empty");
  empty.SetMemoryEmpty(true);
  empty.Answer("GetCurrentSegmentText", "2");
  GridFakeDoc arm(1, "qv5 ", "Arming");
  arm.m_strState = "ARM";
  arm.Answer("GetCurrentSegmentText", "1");
  GridFakeDoc ready(1, "qv5 ", "Ready");
  ready.Answer("GetPlayGainText", "6dB");
  ready.Answer("GetPlaySceneText", "12");
  ready.Answer("GetRecGainText", "0dB");
  MakeGrid({&empty, &arm, &ready});
  ShowKind(kGridPagePlay3);
  EXPECT_EQ(Cell(1, "Frame No."), "***");
  EXPECT_EQ(Cell(1, "Seg"), "2");  // the segment still shows
  EXPECT_EQ(Cell(1, "Scene No."), "***");
  EXPECT_EQ(Cell(2, "Seg"), "1");
  EXPECT_EQ(Cell(2, "Frame Straddling Disp"), "***");
  EXPECT_EQ(Cell(3, "Scene No."), "12");
  ShowKind(kGridPagePlay1);
  EXPECT_EQ(Cell(1, "Gain"), "***");
  EXPECT_EQ(Cell(2, "Luminance encoding"), "***");
  EXPECT_EQ(Cell(3, "Gain"), "6dB");
  ShowKind(kGridPagePlay2);
  EXPECT_EQ(Cell(1, "Save Status"), "***");
  EXPECT_EQ(Cell(3, "Play Start"), "0");
  ShowKind(kGridPageRec);  // the record page shows values whatever the recording
  EXPECT_EQ(Cell(3, "Gain"), "0dB");
  EXPECT_EQ(Cell(0, "TYPE"), "Collective");
}

TEST_F(GridTest, RowTextsFollowTheCameraKinds) {
  GridFakeDoc jd(6, "jdr5", "Jd");
  jd.Answer("GetLowLightRateText", "100pps");
  jd.Answer("GetLowLightSwitchText", "OFF");
  jd.Answer("GetRecAutoExposureText", "ON CENTER NORMAL 500");
  jd.rotation = 90;
  jd.flipTopBottom = 1;
  GridFakeDoc qv5(1, "qv5 ", "Qv5");
  qv5.Answer("GetLowLightRateText", "60pps");
  qv5.Answer("GetLowLightSwitchText", "ON");
  qv5.Answer("GetRecAutoExposureText", "OFF FULL LOW 250");
  qv5.Answer("GetEstPolarity1Text", "POSI");
  qv5.rotation = 90;
  qv5.flipTopBottom = 1;
  qv5.flipLeftRight = 1;
  GridFakeDoc qv3(1, "qv3 ", "Qv3");
  qv3.Answer("GetLowLightRateText", "30pps");
  qv3.Answer("GetLowLightSwitchText", "OFF");
  qv3.Answer("GetEstPolarity1Text", "POSI");
  GridFakeDoc voka(0, "voka", "Voka");
  voka.Answer("GetRecAutoExposureText", "ON FULL HIGH 125");
  MakeGrid({&jd, &qv5, &qv3, &voka});
  ShowKind(kGridPageRec);
  EXPECT_EQ(Cell(1, "LowLight"), "100pps");  // JD: the rate itself
  EXPECT_EQ(Cell(2, "LowLight"), "60pps");
  EXPECT_EQ(Cell(3, "LowLight"), "OFF");
  EXPECT_EQ(Cell(1, "AE"), "NORMAL");
  EXPECT_EQ(Cell(1, "AOI"), "CENTER");
  EXPECT_EQ(Cell(1, "AE CYCLE"), "500");
  EXPECT_EQ(Cell(2, "AE"), "OFF");
  EXPECT_EQ(Cell(2, "AE CYCLE"), "---");  // the full set: JD documents only
  EXPECT_EQ(Cell(4, "AE CYCLE"), "---");
  ShowKind(kGridPageCamEnvironment);
  EXPECT_EQ(Cell(2, "EST1 Input"), "Posi");
  EXPECT_EQ(Cell(3, "EST1 Input"), "---");
  ShowKind(kGridPageConnect);
  EXPECT_EQ(Cell(1, "Rotate Image"), "270 ");  // one mirror flag: 90 shows 270
  EXPECT_EQ(Cell(2, "Rotate Image"), "90 ");   // both: unchanged
  ShowKind(kGridPageComps);
  const std::vector<std::string> vokaRow = {"1", "voka", "Voka", "---", "---", "---", "---", "---", "---",
                                            "---", "---", "---", "---", "---", "---", "---", "---"};
  for (size_t c = 0; c < vokaRow.size(); ++c)
    EXPECT_EQ(grid->Grid()->GetItemText(4, static_cast<int>(c)), vokaRow[c]) << "column " << c;
  EXPECT_EQ(Cell(2, "IRIG"), "---");  // QV: only "ON" is settled

  // The JD screen shows AE CYCLE for every type but 1 and 5.
  MakeGrid<CMultiCameraTabListJd>({&jd, &qv5, &qv3, &voka});
  ShowKind(kGridPageRec);
  EXPECT_EQ(Cell(1, "AE CYCLE"), "500");
  EXPECT_EQ(Cell(2, "AE CYCLE"), "---");
  EXPECT_EQ(Cell(4, "AE CYCLE"), "125");
  EXPECT_EQ(Cell(3, "LowLight"), "OFF");
}

TEST_F(GridTest, EnvironmentRowShowsTheCamerasCodesAsTheirTexts) {
  struct Case {
    int docType;
    const char* devType;
    const char* operation;
    const char* cameraText;
    const char* column;
    const char* shown;
  };
  const Case cases[] = {
      {1, "qv5 ", "GetFrameDisplayText", "P", "Frame Counter Display", "MEMORY%"},
      {1, "qv5 ", "GetFrameDisplayText", "A", "Frame Counter Display", "ABS.TIME"},
      {1, "qv5 ", "GetFrameDisplayText", "N", "Frame Counter Display", "FRAME"},
      {1, "qv5 ", "GetCafmText", "ON", "Reticule", "WHITE"},
      {1, "qv5 ", "GetCafmText", "BLK", "Reticule", "BLACK"},
      {1, "qv5 ", "GetCafmText", "OFF", "Reticule", "OFF"},
      {1, "qv5 ", "GetEstViewText", "EST", "QV EST VIEW Sync", "ON"},
      {1, "qv5 ", "GetEstViewText", "INT", "QV EST VIEW Sync", "OFF"},
      {1, "qv5 ", "GetEstViewText", "", "QV EST VIEW Sync", "---"},
      {1, "qv5 ", "GetDateTimeText", "CRNT", "DATETIME Display when recording", "Current"},
      {1, "qv5 ", "GetInfoDisplayText", "STOP", "OSD Display Mode", "STOP"},
      {1, "qv5 ", "GetRelTimeBaseText", "TRIG", "Standard at frame relative time", "Trigger signal time"},
      {0, "voka", "GetVokaSettingText", "12.5", "Trigger delay", "12.5"},  // the VOKA Eye's delay
      {1, "qv5 ", "GetVokaSettingText", "", "Trigger delay", "---"},
  };
  std::vector<std::unique_ptr<GridFakeDoc>> docs;
  std::vector<CDevCtlDoc*> list;
  for (const Case& c : cases) {
    docs.push_back(std::make_unique<GridFakeDoc>(c.docType, c.devType, "Cam"));
    docs.back()->Answer(c.operation, c.cameraText);
    list.push_back(docs.back().get());
  }
  MakeGrid(list);
  ShowKind(kGridPageCamEnvironment);
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(Cell(static_cast<int>(i) + 1, cases[i].column), cases[i].shown)
        << cases[i].operation << " " << cases[i].cameraText;
}

TEST_F(GridTest, RecordableFramesAndCustomTriggerShowAsTimesInTimeMode) {
  GridFakeDoc frames(6, "jdr5", "Frames"), times(6, "jdr5", "Times");
  for (GridFakeDoc* doc : {&frames, &times}) {
    doc->Answer("GetRecRateText", "1000");
    doc->Answer("GetRecFrameCount", 500);
    doc->Answer("GetTriggerValue", 250);
    doc->Answer("GetRecTimeValueText", "1ms");  // the I.I. gate: no part of these columns
  }
  times.frameDisplayMode = 1;
  for (bool jdSet : {false, true}) {
    if (jdSet) MakeGrid<CMultiCameraTabListJd>({&frames, &times});
    else MakeGrid({&frames, &times});
    ShowKind(kGridPageRec);
    EXPECT_EQ(Cell(1, "Rec possible Frame"), "500");
    EXPECT_EQ(Cell(1, "Custom Trigger value"), "250");
    EXPECT_EQ(Cell(2, "Rec possible Frame"), "0.500000") << "JD set " << jdSet;
    EXPECT_EQ(Cell(2, "Custom Trigger value"), "0.250000");
  }
}

TEST_F(GridTest, CameraTimeShowsTriggerResetOnTheFullScreenOnly) {
  GridFakeDoc reset(1, "qv8 ", "Reset"), plain(1, "qv5 ", "Plain");
  for (GridFakeDoc* doc : {&reset, &plain}) doc->Answer("GetTimeSourceCaption", "Internal Sync Time");
  reset.Answer("IsTrigSyncOn", 1);
  reset.Answer("HasTrigSync", 1);
  plain.Answer("HasTrigSync", 1);  // the setting exists but is off
  MakeGrid({&reset, &plain});
  ShowKind(kGridPageCamEnvironment);
  EXPECT_EQ(Cell(1, "Camera Time"), "Trigger Reset");
  EXPECT_EQ(Cell(2, "Camera Time"), "Internal Sync Time");
  MakeGrid<CMultiCameraTabListJd>({&reset, &plain});
  ShowKind(kGridPageCamEnvironment);
  EXPECT_EQ(Cell(1, "Camera Time"), "Internal Sync Time");
}

TEST_F(GridTest, JdCameraShowsItsLiveDecimationAndEstSelection) {
  // A JD document bound to a scripted V3 control whose live settings use 1/2.
  auto camera = jd_test::com::makeObject<jd_test::ScriptedAx3>();
  CZeloCtl ctl;
  ctl.AttachControl(jd_test::com::ComPtr<jd_test::com::IDispatch>(static_cast<jd_test::com::IDispatch*>(camera.get())));
  camera->ctl = &ctl;
  ctl.OnNodeState(1, 0);
  CZeloDoc jd;
  jd.m_nNode = 1;
  jd.BindController(&ctl, nullptr);
  camera->texts[1065] = "0 0 1280 1024 2 0";
  camera->numbers[2041] = 0;  // EST off, but the camera has it
  GridFakeDoc qv(1, "qv5 ", "Qv");
  qv.Answer("GetEstModeText", "OFF");
  qv.Answer("GetLastEstModeText", "EST2");  // the EST input chosen last
  for (bool jdSet : {false, true}) {
    if (jdSet) MakeGrid<CMultiCameraTabListJd>({&jd, &qv});
    else MakeGrid({&jd, &qv});
    ShowKind(kGridPageConnect);
    EXPECT_EQ(Cell(1, "Live Image Resolution"), "1/2") << "JD set " << jdSet;
    EXPECT_EQ(Cell(2, "Live Image Resolution"), "---");
  }
  MakeGrid({&jd, &qv});
  ShowKind(kGridPageCamEnvironment);
  EXPECT_EQ(Cell(1, "EST Select"), "EST");
  EXPECT_EQ(Cell(2, "EST Select"), "EST2");
  grid.reset();
  jd.BindController(nullptr, nullptr);
}

TEST_F(GridTest, IntensifierCustomShowsTheEntryBeforeIt) {
  CurrentCameraGridHosts().anyRecIntensifier = [] { return true; };
  GridFakeDoc before(6, "jdr5", "Before");
  before.Answer("GetRecTimeValueText", "CUSTOM");
  before.lists["40"] = {"100ns", "200ns", "CUSTOM"};
  before.Answer("GetRecAutoExpText", "CUSTOM");
  before.lists["41"] = {"CUSTOM", "50%"};
  GridFakeDoc noCustom(6, "jdr5", "NoCustom");
  noCustom.Answer("GetRecTimeValueText", "CUSTOM");
  noCustom.lists["40"] = {"1us", "2us"};
  noCustom.Answer("GetRecAutoExpText", "70%");
  // The multiple exposure setting is the exposure mode, not the frequency and interval.
  for (GridFakeDoc* doc : {&before, &noCustom}) {
    doc->Answer("GetRecSingleMultiText", "MULTI");
    doc->Answer("GetPlaySingleMultiText", "SINGLE");
    doc->Answer("GetRecDepthText", "3 100");
    doc->Answer("GetPlayDepthRawText", "2 50");
  }
  MakeGrid({&before, &noCustom});
  ShowKind(kGridPageRecII);
  EXPECT_EQ(Cell(1, "I.I.Gate"), "200ns");
  EXPECT_EQ(Cell(1, "I.I.Gain"), "---");  // "CUSTOM" first: nothing before it
  EXPECT_EQ(Cell(2, "I.I.Gate"), "1us");
  EXPECT_EQ(Cell(2, "I.I.Gain"), "70%");
  EXPECT_EQ(Cell(1, "Multiple exposure setting"), "MULTI");
  ShowKind(kGridPagePlayII);
  EXPECT_EQ(Cell(2, "Multiple exposure setting"), "SINGLE");
}

}  // namespace
}  // namespace pelmora::grid_test
