// The QV, DA-8 and VOKA Eye Detail settings on a scripted camera document: the enable lists by
// camera state text, each send accepted, refused or adjusted, the DA-8 rotation and the VOKA
// Eye's trigger delay, trigger input, sensor gain and frame rules.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>

#include <memory>

#include "common/ui/DialogControls.h"
#include "pelmora/setdlg/ParameterSetHosts.h"
#include "pelmora/setdlg/QvParameterSetDlg.h"
#include "pelmora/setdlg/tests/QvParameterSetTestDoc.h"
#include "platform/window/MessageBox.h"

namespace setdlg_test {

using namespace pelmora;
namespace pw = platform::window;

void QvCamera(QvTestDoc& d) {
  d.m_nDocType = 1;
  d.v = {{"ID", "3"},          {"Scene", "10"},      {"Comment", "rec"},    {"Rate", "1000"},
         {"Size", "512x512"},  {"Gain", "0db"},      {"Trigger", "START"},  {"Shutter", "1/1000"},
         {"Gamma", "1.0"},     {"WB", "5100K"},      {"Enhance", "OFF"},    {"Chroma", "NORMAL"},
         {"LowLight", "100pps"}, {"LowLightSw", "OFF"}, {"Knee", "OFF"},   {"Mode", "NORMAL"},
         {"Blocks", "1"},      {"PlayComment", "play"}, {"PlayKnee", "OFF"}, {"PlayGain", "0db"},
         {"PlayGamma", "1.0"}, {"PlayWB", "5100K"},  {"PlayEnhance", "OFF"}, {"PlayChroma", "NORMAL"},
         {"Colour", "COLOR"},  {"Depth", "8bit"},    {"Dres", "OFF"},       {"BB", "ON"},
         {"PlayBB", "ON"},     {"Rgb", "OFF"},       {"Rotation", "0"},     {"Trec", "OFF"},
         {"AutoView", "OFF"},  {"Zoom", "FIT1"},     {"X", "0"},            {"Y", "0"},
         {"Phase", "0"},       {"Delay", "12.5"},    {"Trig1", "POSI"},     {"SensorGain", "1"},
         {"PlayAE", "ON FULL HIGH"}};
  d.lists = {{"Rate", {"500", "1000", "2000", "CUSTOM"}}, {"Size", {"512x512", "256x256", "CUSTOM"}},
             {"Gain", {"0db", "+6db"}},                  {"Trigger", {"START", "END", "CUSTOM"}},
             {"Shutter", {"1/1000", "1/2000"}},          {"Gamma", {"1.0", "0.45"}},
             {"WB", {"5100K", "3200K", "SET"}},          {"PlayWB", {"5100K", "3200K"}},
             {"Enhance", {"OFF", "ON"}},                 {"Chroma", {"NORMAL", "HIGH"}},
             {"PlayChroma", {"NORMAL", "HIGH"}},         {"LowLight", {"100pps", "200pps", "CUSTOM"}},
             {"Knee", {"OFF", "ON"}},                    {"Depth", {"8bit", "10bit"}},
             {"Dres", {"OFF", "ON"}},                    {"BB", {"ON", "OFF"}},
             {"Rgb", {"OFF", "ON"}},                     {"Rotation", {"0", "270"}},
             {"AutoView", {"OFF", "ON"}},                {"Zoom", {"FIT1", "x1"}},
             {"BlockNo", {"1", "2"}},                    {"AE", {"LOW", "NORMAL", "HIGH"}},
             {"AOI", {"FULL", "CENTER"}},                {"Segment", {"1", "2"}}};
  d.m_aeSetting.Parse("ON FULL NORMAL");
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

namespace {

template <typename Dialog>
struct QvFixture {
  QvFixture() {
    QvCamera(doc);
    hosts = CurrentParameterSetHosts();
    qvHosts = CurrentQvParameterSetHosts();
    CurrentParameterSetHosts() = ParameterSetHosts{};
    CurrentQvParameterSetHosts() = QvParameterSetHosts{};
  }
  ~QvFixture() {
    dialog.reset();
    CurrentParameterSetHosts() = hosts;
    CurrentQvParameterSetHosts() = qvHosts;
  }
  void Open() {
    dialog = std::make_unique<Dialog>(&doc, nullptr);
    dialog->EnsureInitialised();
  }
  QComboBox* Combo(int id) { return Control<QComboBox>(dialog.get(), id); }
  std::string Selected(int id) { return dialog->GetComboText(id); }
  std::string Text(int id) { return ControlText(dialog.get(), id); }
  bool Enabled(int id) { return IsControlEnabled(dialog.get(), id); }

  QvTestDoc doc;
  std::unique_ptr<Dialog> dialog;
  ParameterSetHosts hosts;
  QvParameterSetHosts qvHosts;
};

using QvF = QvFixture<CQvParameterSetDlg>;
using QvP = CQvParameterSetDlg;

TEST(QvParameterSetDlg, OpensWithTheCameraValues) {
  QvF f;
  f.Open();
  EXPECT_EQ(f.Selected(1134), "1000");
  EXPECT_EQ(f.Selected(1577), "8bit");
  EXPECT_EQ(f.Selected(1094), "FIT1");
  EXPECT_EQ(f.Text(1128), "rec");
  EXPECT_EQ(f.Text(1157), "-100");
  EXPECT_EQ(f.Text(1558), "FULL");
  EXPECT_EQ(f.Selected(1241), "2");
  EXPECT_FALSE(f.Enabled(QvP::kIdRotation)) << "the rotation belongs to the DA-8 form";
  EXPECT_EQ(f.Combo(QvP::kIdRotation)->count(), 0);
  EXPECT_FALSE(f.Enabled(QvP::kIdApply));
  EXPECT_EQ(f.dialog->m_spinRanges[1190], (std::pair<int32_t, int32_t>{-300, 300}));
  // The push-like check boxes carry their icons.
  for (const auto& [control, icon] : {std::pair{1374, 201}, std::pair{1370, 214}, std::pair{1397, 200}})
    EXPECT_EQ(ControlWidget(f.dialog.get(), control)->property("iconId").toInt(), icon) << control;
  const QString dir = qEnvironmentVariable("TORMAVEX_TEST_OUTPUT");
  if (!dir.isEmpty()) {
    QDir().mkpath(dir);
    f.dialog->grab().save(dir + QStringLiteral("/qv-detail-settings.png"));
  }
}

TEST(QvParameterSetDlg, EnableListsFollowTheStateText) {
  struct Row {
    const char* state;
    bool empty, recording, playback, lowLightBox, ae;
  };
  const Row rows[] = {
      {"READY", false, true, true, false, true},  {"READY", true, true, false, false, true},
      {"VIEW", false, true, false, true, true},   {"ARM", false, false, false, false, false},
      {"REC", false, false, false, false, false}, {"SAVE", false, false, false, false, false},
      {"PLAY", false, false, false, false, false}, {"LOOP", false, false, false, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.state) + (row.empty ? " without recorded data" : ""));
    QvF f;
    f.doc.SetState(row.state);
    f.doc.memoryEmpty = row.empty;
    f.doc.qv = true;
    f.doc.customFrame = false;  // a QV camera on a standard frame can still choose a custom one
    f.Open();
    for (int id : {1135, 1137, 1577, 1130, 1002, 1003}) EXPECT_EQ(f.Enabled(id), row.recording) << id;
    for (int id : {1094, 1149, 1148}) EXPECT_EQ(f.Enabled(id), row.recording) << "video " << id;
    for (int id : {1150, 1147, 1157, 1239}) EXPECT_EQ(f.Enabled(id), row.playback) << id;
    EXPECT_EQ(f.Enabled(QvP::kIdLowLight), row.lowLightBox);
    EXPECT_EQ(f.Enabled(1550), row.ae);
    EXPECT_TRUE(f.Enabled(QvP::kIdCustomRate)) << "custom frame follows the camera's capability only";
    EXPECT_EQ(f.Enabled(QvP::kIdBlackBalance), std::string(row.state) == "READY");
    if (row.empty) {
      EXPECT_EQ(f.Text(1201), "---");
    }
  }
}

TEST(QvParameterSetDlg, AutoExposureGoesToTheQvDocument) {
  QvF f;
  f.doc.m_aeSetting.Parse("ON FULL NORMAL 500");
  f.Open();
  f.doc.sets.clear();
  EXPECT_EQ(f.dialog->SetParam(1550, "HIGH"), 1);
  EXPECT_EQ(f.doc.sets, (std::vector<std::string>{"AE=ON FULL HIGH 500"}));
  EXPECT_EQ(f.doc.m_aeSetting.level, "HIGH");
}

TEST(QvParameterSetDlg, MonochromeAndUnblockedRecordings) {
  QvF f;
  f.doc.v["Colour"] = "BW";
  f.doc.v["WB"] = "---";
  f.doc.lists.erase("WB");
  f.doc.v["Rgb"] = "---";
  f.doc.lists.erase("Rgb");
  f.Open();
  EXPECT_FALSE(f.Enabled(1140)) << "a monochrome camera's white balance keeps its fill";
  EXPECT_FALSE(f.Enabled(1795)) << "nor does the list enable the RGB matrix";

  EXPECT_FALSE(f.Enabled(QvP::kIdCustomRate)) << "a camera without custom frames";
  EXPECT_FALSE(f.Enabled(QvP::kIdCustomSize));

  QvF unblocked;
  unblocked.doc.GetBlockList().kind = 1;
  unblocked.Open();
  EXPECT_TRUE(unblocked.Enabled(1150));
  EXPECT_FALSE(unblocked.Enabled(1240)) << "a recording without block numbers";
}

TEST(QvParameterSetDlg, EachSendAcceptedRefusedOrAdjusted) {
  struct Row {
    int id;
    const char* key;
    const char* text;
  };
  const Row rows[] = {{1135, "Gain", "+6db"}, {1577, "Depth", "10bit"}, {1576, "Dres", "ON"},
                      {1578, "BB", "OFF"},    {1094, "Zoom", "x1"},     {1150, "PlayGain", "+6db"},
                      {1129, "Scene", "12"},  {1130, "Phase", "5"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    QvF f;
    f.Open();
    const std::string old = f.doc.V(row.key);
    EXPECT_EQ(f.dialog->SetParam(row.id, row.text), 1);
    EXPECT_EQ(f.doc.V(row.key), row.text);
    EXPECT_EQ(ControlText(f.dialog.get(), row.id), row.text);
    f.doc.refuse.insert(row.key);
    EXPECT_EQ(f.dialog->SetParam(row.id, old == row.text ? "x" : old + "?"), 0);
    EXPECT_EQ(ControlText(f.dialog.get(), row.id), row.text) << "a refused value goes back";
  }
  QvF f;
  f.Open();
  // The camera keeps another segment: the combo shows the camera's.
  f.doc.adjust["Segment"] = "1";
  EXPECT_EQ(f.dialog->SetParam(1232, "2"), 0);
  // A refused scroll position puts both old texts back.
  f.doc.refuse.insert("Y");
  SetControlText(f.dialog.get(), 1149, "20");
  SetControlText(f.dialog.get(), 1151, "30");
  EXPECT_EQ(f.dialog->SetParam(1151, "30"), 1);
  EXPECT_EQ(f.Text(1149), "0");
  EXPECT_EQ(f.Text(1151), "0");
  // A new rate narrows the size list.
  f.doc.lists["Size"] = {"256x256"};
  f.doc.v["Size"] = "256x256";
  f.dialog->SetParam(1134, "2000");
  EXPECT_EQ(f.Combo(1138)->count(), 1);
  // A start frame without a block selected sends nothing and empties the edit.
  f.Combo(1240)->setCurrentIndex(-1);
  f.doc.sets.clear();
  EXPECT_EQ(f.dialog->SetParam(1157, "5"), 0);
  EXPECT_TRUE(f.doc.sets.empty());
  EXPECT_EQ(f.Text(1157), "");
}

TEST(QvParameterSetDlg, LowLightAndWaveInputWarning) {
  QvF f;
  f.doc.SetState("VIEW");
  f.doc.v["LowLightSw"] = "ON";
  int checked = 0;
  CurrentParameterSetHosts().checkWaveInput = [&](CDevCtlDoc*, int id) {
    ++checked;
    return id != 2055;
  };
  f.Open();
  EXPECT_TRUE(f.Enabled(1143));
  // Switching low light off sends "OFF" and keeps the rate shown.
  f.doc.sets.clear();
  Control<QCheckBox>(f.dialog.get(), QvP::kIdLowLight)->setChecked(false);
  f.dialog->OnLowLightCheck();
  EXPECT_EQ(f.doc.sets, (std::vector<std::string>{"LowLight=OFF"}));
  EXPECT_EQ(f.Selected(1143), "100pps");
  pw::MessageBoxScript boxes;
  f.dialog->SetParam(1577, "10bit");
  ASSERT_EQ(boxes.calls().size(), 1u) << "the bit depth rules out wave input";
  EXPECT_EQ(f.doc.V("Depth"), "10bit") << "the change stays sent";
  f.dialog->SetParam(1135, "+6db");
  EXPECT_EQ(boxes.calls().size(), 1u);
}

TEST(Qv8ParameterSetDlg, RotationRestartsLiveOnlyAfterAcceptance) {
  QvFixture<CQv8ParameterSetDlg> f;
  f.Open();
  ASSERT_EQ(f.Combo(QvP::kIdRotation)->count(), 2);
  EXPECT_TRUE(f.Enabled(QvP::kIdRotation));
  EXPECT_TRUE(ControlWidget(f.dialog.get(), QvP::kIdVariableRate)->isVisibleTo(f.dialog.get()));
  f.Combo(QvP::kIdRotation)->setCurrentIndex(1);
  f.dialog->OnComboSelChange(QvP::kIdRotation);
  EXPECT_EQ(f.doc.sets, (std::vector<std::string>{"Rotation=270", "RestartLive"}));
  f.doc.sets.clear();
  f.doc.refuse.insert("Rotation");
  f.Combo(QvP::kIdRotation)->setCurrentIndex(0);
  f.dialog->OnComboSelChange(QvP::kIdRotation);
  EXPECT_EQ(f.doc.sets, (std::vector<std::string>{"Rotation=0"})) << "no restart after a refusal";
  EXPECT_EQ(f.Selected(QvP::kIdRotation), "270");
  f.dialog->SetParam(1137, "1/2000");
  EXPECT_EQ(f.Selected(QvP::kIdRotation), "270");

  QvFixture<CQv8ParameterSetDlg> offline;
  offline.doc.connected = false;
  offline.Open();
  EXPECT_FALSE(offline.Enabled(QvP::kIdRotation));
  EXPECT_EQ(offline.Combo(QvP::kIdRotation)->currentIndex(), -1);
  QvFixture<CQv8ParameterSetDlg> none;
  none.doc.v["Rotation"] = "";
  none.Open();
  EXPECT_FALSE(none.Enabled(QvP::kIdRotation));
}

TEST(Qv8ParameterSetDlg, VariableRateButtonShowsTheSwitch) {
  QvFixture<CQv8ParameterSetDlg> f;
  f.doc.v["Trec"] = "ON";
  f.Open();
  auto* box = Control<QCheckBox>(f.dialog.get(), QvP::kIdVariableRate);
  EXPECT_TRUE(box->isChecked());
  box->setChecked(false);
  f.dialog->OnVariableRateCheck();
  EXPECT_EQ(f.doc.V("Trec"), "OFF");
  EXPECT_FALSE(box->isChecked());
  EXPECT_TRUE(box->isEnabled());
}

using V4F = QvFixture<CV4ParameterSetDlg>;

TEST(V4ParameterSetDlg, TriggerDelayRules) {
  struct Row {
    const char* typed;
    bool sent;
  };
  const Row rows[] = {{"1234.5", true}, {"0", true}, {"15999999.9", true}, {"16000000", false},
                      {"1.25", false},  {"", false}, {"1e3", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.typed);
    V4F f;
    f.Open();
    EXPECT_EQ(f.Text(1765), "12.5");
    f.doc.adjust["Delay"] = "7.0";  // the camera's own text
    f.doc.sets.clear();
    SetControlText(f.dialog.get(), 1765, row.typed);
    ControlWidget(f.dialog.get(), 1765)->setFocus();
    f.dialog->ApplyEdits(true);
    if (row.sent) {
      EXPECT_EQ(f.doc.sets, (std::vector<std::string>{std::string("Delay=") + row.typed}));
      EXPECT_EQ(f.Text(1765), "7.0") << "the refresh shows the camera's text";
    } else {
      EXPECT_TRUE(f.doc.sets.empty());
      EXPECT_EQ(f.Text(1765), "12.5");
    }
  }
}

TEST(V4ParameterSetDlg, OwnControlsAndFrames) {
  V4F f;
  f.Open();
  for (int id : {1145, 1142, 1232, 1146, 1155}) {
    EXPECT_FALSE(f.Enabled(id)) << id;
    EXPECT_EQ(f.Combo(id)->currentIndex(), 0) << id;
  }
  EXPECT_FALSE(f.Enabled(1138));
  EXPECT_FALSE(f.Enabled(1143));
  EXPECT_EQ(f.Selected(1151), "Posi");
  EXPECT_EQ(f.Selected(1148), "6db");
  f.Combo(1151)->setCurrentIndex(1);
  f.dialog->OnComboSelChange(1151);
  EXPECT_EQ(f.doc.V("Trig1"), "NEGA");
  // A refused sensor gain shows the camera's gain again.
  f.doc.refuse.insert("SensorGain");
  f.Combo(1148)->setCurrentIndex(2);
  f.dialog->OnComboSelChange(1148);
  EXPECT_EQ(f.Selected(1148), "6db");
  // The start frame moves in block 0 and reports the camera's answer.
  f.doc.sets.clear();
  EXPECT_EQ(f.dialog->SetParam(1157, "40"), 1);
  EXPECT_EQ(f.doc.sets, (std::vector<std::string>{"Start=0,40"}));
  f.doc.startFloor = 50;
  EXPECT_EQ(f.dialog->SetParam(1157, "20"), 0);
  EXPECT_EQ(f.Text(1157), "50") << "the frame the camera kept";
  // The frame rate refills the shutter list.
  f.doc.lists["Shutter"] = {"1/2000"};
  f.doc.v["Shutter"] = "1/2000";
  f.dialog->SetParam(1134, "2000");
  EXPECT_EQ(f.Combo(1137)->count(), 1);
}

}  // namespace
}  // namespace setdlg_test
