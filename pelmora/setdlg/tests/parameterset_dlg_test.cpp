// The JD Detail settings dialog on a scripted camera document: filling, enable rules by camera
// mode and features, the refresh by parameter, and every send with its refusal and adjustment.
#include <gtest/gtest.h>

#include <tuple>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>

#include "common/ui/DialogControls.h"
#include "common/ui/UiHooks.h"
#include "pelmora/setdlg/ParameterSetDlg.h"
#include "pelmora/setdlg/ParameterSetHosts.h"
#include "pelmora/setdlg/tests/ParameterSetTestDoc.h"
#include "platform/window/MessageBox.h"

namespace setdlg_test {
namespace {

using namespace pelmora;
namespace pw = platform::window;
using P = CParameterSetDlg;

// A JD camera in READY with a recording of two blocks.
void JdCamera(SetDlgTestDoc& d) {
  d.m_nDocType = 6;
  d.v = {{"ID", "3"},           {"Scene", "10"},        {"Comment", "rec"},     {"Rate", "1000"},
         {"Size", "512x512"},   {"Gain", "0db"},        {"Trigger", "START"},   {"Shutter", "1/1000"},
         {"Gamma", "1.0"},      {"WB", "5100K"},        {"Enhance", "OFF"},     {"Chroma", "NORMAL"},
         {"LowLight", "OFF"},   {"Knee", "OFF"},        {"Est", "OFF"},         {"Mode", "NORMAL"},
         {"Blocks", "1"},       {"PlayComment", "play"}, {"PlayKnee", "OFF"},   {"PlayGain", "0db"},
         {"PlayGamma", "1.0"},  {"PlayWB", "5100K"},    {"PlayEnhance", "OFF"}, {"PlayChroma", "NORMAL"},
         {"Colour", "COLOR"},   {"Event", "OFF"},       {"PlayAE", "ON FULL HIGH 250"}};
  d.lists = {{"Rate", {"500", "1000", "2000"}},  {"Size", {"512x512", "256x256"}},
             {"Gain", {"0db", "+6db", "+12db"}}, {"Trigger", {"START", "CENTER", "END", "CUSTOM"}},
             {"Shutter", {"1/1000", "1/2000"}},  {"Gamma", {"1.0", "0.45"}},
             {"WB", {"5100K", "3200K", "SET"}},  {"PlayWB", {"5100K", "3200K"}},
             {"Enhance", {"OFF", "ON"}},         {"Chroma", {"NORMAL", "HIGH"}},
             {"PlayChroma", {"NORMAL", "HIGH"}}, {"LowLight", {"OFF", "100pps", "200pps"}},
             {"Knee", {"OFF", "ON"}},            {"Event", {"OFF", "ON"}},
             {"BlockNo", {"1", "2"}},            {"AE", {"LOW", "NORMAL", "HIGH"}},
             {"AOI", {"FULL", "CENTER"}},        {"Segment", {"1", "2"}},
             {"SegmentCount", {"1", "2", "4"}}};
  d.m_aeSetting.Parse("ON FULL NORMAL 500");
  d.currentPos = {0, 10};
  d.rangeStart = {0, -100};
  d.rangeEnd = {1, 200};
  SBILIST& list = d.GetBlockList();
  list.kind = 2;
  list.declaredCount = 2;
  SBIITEM b0, b1;
  b0.blockNo = 0, b0.recStart = -500, b0.recEnd = 499;
  b1.blockNo = 1, b1.recStart = -300, b1.recEnd = 300;
  list.blocks = {b0, b1};
}

struct DetailFixture {
  explicit DetailFixture(uint32_t features = P::kFeatureSegments | P::kFeatureKnee) {
    JdCamera(doc);
    hosts = CurrentParameterSetHosts();
    CurrentParameterSetHosts() = ParameterSetHosts{};
    CurrentParameterSetHosts().lastLowLight = [] { return std::string("200pps"); };
    CurrentParameterSetHosts().setLastLowLight = [this](const std::string& t) { lastLowLight = t; };
    pdoc = &doc;
    dialog = std::make_unique<P>(&pdoc, nullptr);
    dialog->featureBits = [features](CDevCtlDoc*) { return features; };
  }
  ~DetailFixture() { CurrentParameterSetHosts() = hosts; }
  void Open() { dialog->EnsureInitialised(); }
  QComboBox* Combo(int id) { return Control<QComboBox>(dialog.get(), id); }
  std::string Selected(int id) { return dialog->GetComboText(id); }
  bool Enabled(int id) { return IsControlEnabled(dialog.get(), id); }

  SetDlgTestDoc doc;
  CDevCtlDoc* pdoc = nullptr;
  std::unique_ptr<P> dialog;
  ParameterSetHosts hosts;
  std::string lastLowLight;
};

TEST(ParameterSetDlg, OpensWithTheCameraValues) {
  DetailFixture f;
  f.Open();
  EXPECT_EQ(f.Selected(1134), "1000");
  EXPECT_EQ(f.Selected(1135), "0db");
  EXPECT_EQ(f.Combo(1135)->count(), 3) << "the document's list replaces the template's";
  EXPECT_EQ(ControlText(f.dialog.get(), 1191), "3");
  EXPECT_EQ(ControlText(f.dialog.get(), 1128), "rec");
  EXPECT_EQ(ControlText(f.dialog.get(), 1554), "500");
  EXPECT_EQ(ControlText(f.dialog.get(), 1147), "10");
  EXPECT_EQ(ControlText(f.dialog.get(), 1157), "-100");
  EXPECT_EQ(ControlText(f.dialog.get(), 1159), "200");
  EXPECT_EQ(ControlText(f.dialog.get(), 1557), "HIGH");
  EXPECT_EQ(ControlText(f.dialog.get(), 1559), "250");
  EXPECT_EQ(f.Selected(1241), "2");
  EXPECT_EQ(f.Selected(1143), "200pps") << "low light off shows the last low-light value";
  EXPECT_FALSE(f.Enabled(1143));
  EXPECT_FALSE(f.Enabled(P::kIdApply));
  EXPECT_FALSE(ControlWidget(f.dialog.get(), 1228)->isVisibleTo(f.dialog.get())) << "EST option off";
  EXPECT_EQ(f.dialog->m_spinRanges[1188], (std::pair<int32_t, int32_t>{-500, 499}));
  EXPECT_EQ(f.dialog->m_spinRanges[1190], (std::pair<int32_t, int32_t>{-300, 300}));
  const QString dir = qEnvironmentVariable("TORMAVEX_TEST_OUTPUT");
  if (!dir.isEmpty()) {
    QDir().mkpath(dir);
    f.dialog->grab().save(dir + QStringLiteral("/detail-settings-dialog.png"));
  }
}

TEST(ParameterSetDlg, EnableRulesByModeAndFeatures) {
  struct Row {
    int mode;
    bool recording;
    bool playback;
    bool lowLightBox;
    bool ae;
  } rows[] = {{3, true, true, false, true},    {4, false, false, false, false}, {5, true, false, true, true},
              {6, false, false, false, false}, {7, false, false, false, false}, {18, false, false, false, false}};
  const std::map<int, std::string> states = {{3, "READY"}, {4, "PLAY"}, {5, "VIEW"},
                                             {6, "ARM"},   {7, "REC"},  {18, "LOOP"}};
  for (const Row& r : rows) {
    DetailFixture f;
    f.doc.mode = r.mode;
    f.doc.SetState(states.at(r.mode));
    f.Open();
    for (int id : {1134, 1135, 1138, 1191, 1129, 1128, 1581, P::kIdRatePriority, P::kIdSizePriority})
      EXPECT_EQ(f.Enabled(id), r.recording) << "mode " << r.mode << " id " << id;
    EXPECT_EQ(f.Enabled(1245), r.recording) << "trigger-mode labels, mode " << r.mode;
    for (int id : {1150, 1146, 1147, 1157, 1144, 1239})
      EXPECT_EQ(f.Enabled(id), r.playback) << "mode " << r.mode << " id " << id;
    EXPECT_EQ(f.Enabled(P::kIdLowLightCheck), r.lowLightBox) << "mode " << r.mode;
    EXPECT_EQ(f.Enabled(1550), r.ae) << "mode " << r.mode;
    EXPECT_EQ(f.Enabled(1232), r.mode == 3) << "segments, mode " << r.mode;
  }
  DetailFixture noSegments(0);
  noSegments.Open();
  noSegments.dialog->OnParamChanged(noSegments.doc.m_nNode, 0);
  EXPECT_FALSE(noSegments.Enabled(1232)) << "without the segment feature";

  DetailFixture burst;
  burst.doc.v["Mode"] = "BURST";
  burst.Open();
  EXPECT_FALSE(burst.Enabled(1136));
  EXPECT_FALSE(burst.Enabled(P::kIdCustomTriggerCheck));

  DetailFixture withII;
  withII.doc.hasII = true;
  withII.Open();
  EXPECT_FALSE(withII.Enabled(1137));
  EXPECT_FALSE(withII.Enabled(P::kIdCustomShutterCheck));
  EXPECT_TRUE(withII.Enabled(P::kIdInfo));
}

TEST(ParameterSetDlg, MonochromeOfflineAndUnblockedRecordings) {
  DetailFixture mono;
  mono.doc.v["Colour"] = "BW";
  mono.doc.v["WB"] = "---";
  mono.doc.v["Chroma"] = "---";
  mono.doc.lists.erase("WB");
  mono.doc.lists.erase("Chroma");
  mono.Open();
  EXPECT_FALSE(mono.Enabled(1140));
  EXPECT_FALSE(mono.Enabled(1142));
  EXPECT_TRUE(mono.Enabled(1135));

  // The recording's colour type rules the playback side: a colour camera's monochrome
  // recording disables only the playback White Balance and Chroma, and a monochrome camera's
  // colour recording keeps them.
  struct ColourRow {
    const char* camera;
    const char* recording;
    bool playWbChroma;
  } colourRows[] = {{"COLOR", "BW", false}, {"BW", "COLOR", true}};
  for (const ColourRow& r : colourRows) {
    DetailFixture f;
    f.doc.v["Colour"] = r.camera;
    // Each side's White Balance and Chroma read "---" and offer nothing where it is monochrome.
    for (const auto& [type, wb, chroma] : {std::tuple<std::string, const char*, const char*>{r.camera, "WB", "Chroma"},
                                           {r.recording, "PlayWB", "PlayChroma"}}) {
      if (type != "BW") continue;
      f.doc.v[wb] = f.doc.v[chroma] = "---";
      f.doc.lists.erase(wb);
      f.doc.lists.erase(chroma);
    }
    const std::string recording = r.recording;
    f.dialog->playColourType = [recording](CDevCtlDoc*) { return recording; };
    f.Open();
    EXPECT_EQ(f.Enabled(1153), r.playWbChroma) << r.camera << "/" << r.recording;
    EXPECT_EQ(f.Enabled(1155), r.playWbChroma) << r.camera << "/" << r.recording;
    EXPECT_TRUE(f.Enabled(1150)) << r.camera << "/" << r.recording;
    EXPECT_TRUE(f.Enabled(1135)) << r.camera << "/" << r.recording;
  }

  DetailFixture offline;
  offline.doc.connected = false;
  offline.Open();
  EXPECT_EQ(offline.Combo(1135)->count(), 3) << "the offline list is shown";
  EXPECT_EQ(offline.Combo(1135)->currentIndex(), -1) << "with nothing selected";
  EXPECT_FALSE(offline.Enabled(1135));

  DetailFixture unblocked;
  unblocked.doc.GetBlockList().kind = 1;
  unblocked.Open();
  EXPECT_TRUE(unblocked.Enabled(1150));
  EXPECT_FALSE(unblocked.Enabled(1239)) << "a recording without block numbers";
}

TEST(ParameterSetDlg, NoticeRefreshesOnlyTheActiveDocument) {
  DetailFixture f;
  f.Open();
  f.doc.v["Gain"] = "+12db";
  f.doc.SetActiveInFrame(false);
  f.dialog->OnParamChanged(f.doc.m_nNode, 2010);
  EXPECT_EQ(f.Selected(1135), "0db");
  f.doc.SetActiveInFrame(true);
  f.dialog->OnParamChanged(f.doc.m_nNode, 2010);
  EXPECT_EQ(f.Selected(1135), "+12db");
  f.doc.v["Blocks"] = "4";
  f.doc.v["Mode"] = "MULTI(A)";
  f.dialog->OnParamChanged(f.doc.m_nNode, 69);
  EXPECT_EQ(ControlText(f.dialog.get(), 1245), "4");
  EXPECT_EQ(ControlText(f.dialog.get(), 1244), "MULTI(A)");
  f.doc.memoryEmpty = true;
  f.dialog->OnParamChanged(f.doc.m_nNode, 3022);
  EXPECT_EQ(ControlText(f.dialog.get(), 1200), "---");
  EXPECT_FALSE(f.Enabled(1150));
}

TEST(ParameterSetDlg, EachSendAcceptedRefusedOrAdjusted) {
  struct Row {
    int id;
    const char* key;  // the document value the control sends
    const char* text;
  } rows[] = {{1191, "ID", "4"},          {1129, "Scene", "11"},        {1128, "Comment", "new"},
              {1134, "Rate", "2000"},     {1138, "Size", "256x256"},    {1135, "Gain", "+6db"},
              {1136, "Trigger", "END"},   {1137, "Shutter", "1/2000"},  {1139, "Gamma", "0.45"},
              {1140, "WB", "3200K"},      {1141, "Enhance", "ON"},      {1142, "Chroma", "HIGH"},
              {1145, "Knee", "ON"},       {1244, "Mode", "BURST"},      {1144, "PlayComment", "p2"},
              {1146, "PlayKnee", "ON"},   {1150, "PlayGain", "+6db"},   {1152, "PlayGamma", "0.45"},
              {1153, "PlayWB", "3200K"},  {1154, "PlayEnhance", "ON"},  {1155, "PlayChroma", "HIGH"},
              {1156, "Event", "ON"}};
  for (const Row& r : rows) {
    for (int outcome = 0; outcome < 3; ++outcome) {  // accepted, refused, adjusted
      DetailFixture f;
      f.Open();
      const std::string old = f.doc.V(r.key);
      if (outcome == 1) f.doc.refuse.insert(r.key);
      if (outcome == 2) f.doc.adjust[r.key] = old;  // the camera keeps its value
      const int result = f.dialog->SetParam(r.id, r.text);
      EXPECT_EQ(f.doc.sets, (std::vector<std::string>{std::string(r.key) + "=" + r.text})) << r.id;
      EXPECT_EQ(result, outcome == 1 ? 0 : 1) << r.id << " outcome " << outcome;
      // The recorded data's white balance is sent again as the camera holds it.
      if (r.id == 1153) EXPECT_EQ(f.doc.resends, std::vector<std::string>{f.doc.V("PlayWB")}) << outcome;
      const std::string shown =
          Control<QComboBox>(f.dialog.get(), r.id) ? f.Selected(r.id) : ControlText(f.dialog.get(), r.id);
      // Refused: the old value comes back; adjusted: the camera's value is shown.
      EXPECT_EQ(shown, outcome == 0 ? std::string(r.text) : old) << r.id << " outcome " << outcome;
      EXPECT_TRUE(IsControlEnabled(f.dialog.get(), P::kIdClose)) << "the busy section ended";
    }
  }
}

TEST(ParameterSetDlg, SendsWithRulesOfTheirOwn) {
  DetailFixture f;
  f.Open();
  // Block count the camera does not keep: the kept count is shown.
  f.doc.adjust["Blocks"] = "2";
  EXPECT_EQ(f.dialog->SetParam(1245, "4"), 0);
  EXPECT_EQ(ControlText(f.dialog.get(), 1245), "2");
  // Segment the camera does not switch to: the one it stays on is shown.
  f.doc.adjust["Segment"] = "1";
  EXPECT_EQ(f.dialog->SetParam(1232, "2"), 0);
  EXPECT_EQ(f.Selected(1232), "1");
  EXPECT_EQ(f.dialog->m_bSegmentChange, 0);
  // AE level, area and cycle each send the whole setting.
  f.doc.sets.clear();
  f.dialog->SetParam(1550, "HIGH");
  f.dialog->SetParam(1552, " CENTER ");
  f.dialog->SetParam(1554, "750");
  EXPECT_EQ(f.doc.sets, (std::vector<std::string>{"AE=ON FULL HIGH 500", "AE=ON CENTER HIGH 500",
                                                  "AE=ON CENTER HIGH 750"}));
  // Low light: an accepted value becomes the last low-light value.
  f.dialog->SetParam(1143, "100pps");
  EXPECT_EQ(f.lastLowLight, "100pps");
  // A start frame without a selected block sends nothing and empties the edit.
  f.Combo(1240)->setCurrentIndex(-1);
  f.doc.sets.clear();
  EXPECT_EQ(f.dialog->SetParam(1157, "5"), 0);
  EXPECT_TRUE(f.doc.sets.empty());
  EXPECT_EQ(ControlText(f.dialog.get(), 1157), "");
  // A start frame the camera moves shows where the camera put it.
  f.Combo(1240)->setCurrentIndex(0);
  f.doc.startFloor = -50;
  EXPECT_EQ(f.dialog->SetParam(1157, "-80"), 0);
  EXPECT_EQ(ControlText(f.dialog.get(), 1157), "-50");
  EXPECT_EQ(CurrentParameterSetHosts().rememberedStart, -80);
  // A block change keeps the typed frame clamped into the block.
  f.doc.sets.clear();
  f.dialog->SetParam(1240, "2");
  EXPECT_EQ(f.doc.sets, (std::vector<std::string>{"Start=1,-80"}));
  // EST without the option: nothing is sent.
  f.doc.sets.clear();
  EXPECT_EQ(f.dialog->SetParam(1228, "ON"), 0);
  EXPECT_TRUE(f.doc.sets.empty());
  // The rate narrows the size and shutter lists: both are refilled after the send.
  f.doc.lists["Size"] = {"256x256"};
  f.doc.v["Size"] = "256x256";
  f.dialog->SetParam(1134, "2000");
  EXPECT_EQ(f.Combo(1138)->count(), 1);
  EXPECT_EQ(f.Selected(1138), "256x256");
}

TEST(ParameterSetDlg, ApplySendsEveryEditAndReturnOnlyTheFocusedOne) {
  DetailFixture f;
  f.Open();
  SetControlText(f.dialog.get(), 1129, "12");
  f.dialog->OnEditChange();
  EXPECT_TRUE(f.Enabled(P::kIdApply));
  f.doc.sets.clear();
  f.dialog->ApplyEdits(false);
  std::vector<std::string> keys;
  for (const std::string& s : f.doc.sets) keys.push_back(s.substr(0, s.find('=')));
  EXPECT_EQ(keys, (std::vector<std::string>{"ID", "Scene", "Comment", "Start", "End", "PlayComment", "Pos", "AE"}));
  EXPECT_FALSE(f.Enabled(P::kIdApply));

  auto* scene = Control<QLineEdit>(f.dialog.get(), 1129);
  scene->setFocus();
  SetControlText(f.dialog.get(), 1129, "13");
  SetControlText(f.dialog.get(), 1191, "9");
  f.dialog->OnEditChange();
  f.doc.sets.clear();
  f.dialog->ApplyEdits(true);
  EXPECT_EQ(f.doc.sets, (std::vector<std::string>{"Scene=13"}));
  EXPECT_TRUE(f.Enabled(P::kIdApply)) << "Return leaves Apply as it was";
}

TEST(ParameterSetDlg, WaveInputWarningAndEscape) {
  DetailFixture f;
  int checked = 0;
  CurrentParameterSetHosts().checkWaveInput = [&](CDevCtlDoc*, int id) {
    ++checked;
    return id != 2020;
  };
  f.Open();
  pw::MessageBoxScript boxes;
  f.dialog->SetParam(1136, "END");
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text,
            "The BURST recording\nThere is a camera that is these settings.The wave input cannot be done. \nWhen "
            "recording, the wave input is not done. ");
  EXPECT_EQ(f.doc.V("Trigger"), "END") << "the change stays sent";
  f.dialog->SetParam(1135, "+6db");
  EXPECT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(checked, 2);
  f.dialog->setResult(0);
  f.dialog->OnCancel();
  EXPECT_EQ(f.dialog->result(), 0) << "Escape never closes the dialog";

  // The window's close box closes like "&Close", except inside a send.
  EnableControl(f.dialog.get(), P::kIdClose, false);
  QCloseEvent busy;
  QApplication::sendEvent(f.dialog.get(), &busy);
  EXPECT_FALSE(busy.isAccepted());
  EXPECT_EQ(f.dialog->result(), 0);
  EnableControl(f.dialog.get(), P::kIdClose, true);
  QCloseEvent idle;
  QApplication::sendEvent(f.dialog.get(), &idle);
  EXPECT_EQ(f.dialog->result(), kIdOk) << "the close box closes the dialog";
}

TEST(ParameterSetDlg, WhiteBalanceSetUpShowsTheMessageWindowAroundTheSend) {
  DetailFixture f;
  std::vector<std::string> steps;
  CurrentParameterSetHosts().openMessageWindow = [&](const std::string& text, QWidget*) {
    steps.push_back("open " + text);
  };
  CurrentParameterSetHosts().closeMessageWindow = [&] { steps.push_back("close"); };
  f.doc.refuse.insert("WB");
  f.Open();
  f.Combo(1140)->setCurrentIndex(2);  // "SET"
  f.dialog->OnComboSelChange(1140);
  EXPECT_EQ(steps, (std::vector<std::string>{"open calicurating white balanse...", "close"}));
  EXPECT_EQ(f.Selected(1140), "5100K") << "refused: the old value";
}

}  // namespace
}  // namespace setdlg_test

namespace setdlg_test {
namespace {

TEST(ParameterSetDlg, CheckBoxesOpenTheCustomDialogs) {
  DetailFixture f;
  f.doc.m_tableEntry.name = "CAM1";
  f.doc.triggerValue = 100;
  f.Open();
  std::vector<std::string> opened;
  int answer = kIdCancel;
  UiHooks h = GetUiHooks();
  h.runModal = [&](QDialog& d) {
    opened.push_back(d.windowTitle().toStdString());
    return answer;
  };
  ScopedUiHooks hooks(h);
  auto check = [&](int id) {
    auto* box = Control<QCheckBox>(f.dialog.get(), id);
    box->setChecked(true);
    return box;
  };

  // Custom trigger cancelled: the trigger value and timing come back.
  QCheckBox* trigger = check(P::kIdCustomTriggerCheck);
  f.doc.sets.clear();
  f.dialog->OnCustomTriggerCheck();
  EXPECT_EQ(opened.back(), "Custom Trigger");
  EXPECT_EQ(f.doc.sets, (std::vector<std::string>{"Trigger=CUSTOM", "TriggerValue=100", "Trigger=START"}));
  EXPECT_FALSE(trigger->isChecked());

  // Custom shutter on a camera without one: the message names the camera.
  f.doc.customShutterValid = false;
  {
    pw::MessageBoxScript boxes;
    QCheckBox* shutter = check(P::kIdCustomShutterCheck);
    f.dialog->OnCustomShutterCheck();
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, "CAM1 cannot use a custom-shutter.");
    EXPECT_FALSE(shutter->isChecked());
  }
  // A shutter range that cannot be built (the longest time below the shortest) is reported
  // and the check box cleared; the failure does not leave the dialog.
  f.doc.customShutterValid = true;
  f.doc.m_shutterValues.unit = 1000000000;
  f.doc.m_shutterValues.limits = {{2, 300}};
  f.doc.m_shutterValues.key = 2;
  f.doc.minExposure = 1.0;
  {
    pw::MessageBoxScript boxes;
    QCheckBox* shutter = check(P::kIdCustomShutterCheck);
    f.doc.sets.clear();
    EXPECT_NO_THROW(f.dialog->OnCustomShutterCheck());
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_NE(boxes.calls()[0].text.find("minimum"), std::string::npos) << boxes.calls()[0].text;
    EXPECT_TRUE(f.doc.sets.empty());
    EXPECT_FALSE(shutter->isChecked());
  }
  // Low light on a camera without it.
  f.doc.v.erase("LowLight");
  {
    pw::MessageBoxScript boxes;
    QCheckBox* lowLight = check(P::kIdLowLightCheck);
    f.dialog->OnLowLightCheck();
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, "CAM1 cannot use a lowlight.");
    EXPECT_FALSE(lowLight->isChecked());
    EXPECT_FALSE(f.Enabled(1143));
  }
  // Trigger mode: the blocks dialog with its caption; nothing is sent by the Detail settings.
  f.doc.sets.clear();
  check(P::kIdTriggerModeCheck);
  f.dialog->OnTriggerModeCheck();
  EXPECT_EQ(opened.back(), "Setting of RecTrigMode and Number of Blocks");
  EXPECT_TRUE(f.doc.sets.empty());
  EXPECT_FALSE(Control<QCheckBox>(f.dialog.get(), P::kIdTriggerModeCheck)->isChecked());
}

}  // namespace
}  // namespace setdlg_test
