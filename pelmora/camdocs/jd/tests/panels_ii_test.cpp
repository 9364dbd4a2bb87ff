// The JD frame's parameter panels (items by camera state, segments outside READY, the custom
// shutter's Cancel, rotation with a flip), the I.I. tool bar (Frequency and Interval checks,
// Enter, custom gate items, the I.I. warnings) and the recording-parameter load command with a
// file of another camera.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include <fstream>

#include "pelmora/camdocs/jd/JdParamIds.h"
#include "pelmora/camdocs/jd/ZeloChildFramePanelsHosts.h"
#include "pelmora/camdocs/jd/tests/frame_fixture.h"
#include "pelmora/devdoc/tests/DevDocTestHosts.h"

namespace jd_test {
namespace {

using pelmora::CZeloChildFrame;
using Strings = std::vector<std::string>;
namespace jdid = pelmora::jdid;

class PanelFixture : public FrameFixture {
 protected:
  PanelFixture() {
    pelmora::CurrentDevFrameHosts().bars = pelmora::DevFrameParamBars{&panel, &toolBar, nullptr};
    pelmora::CurrentZeloPanelHosts() = pelmora::ZeloPanelHosts{};
    pelmora::CurrentZeloPanelHosts().iiBar = &iiBar;
    camera->numbers[jdid::kRecIntensifier] = 1;
    camera->texts[jdid::kRecMultiExposure] = "4 1000";
  }
  ~PanelFixture() override {
    pelmora::CurrentZeloPanelHosts() = pelmora::ZeloPanelHosts{};
  }
  template <typename W>
  W* Add(QWidget& parent, int id) {
    auto* widget = new W(&parent);
    widget->setObjectName(QStringLiteral("id%1").arg(id));
    return widget;
  }
  QComboBox* Combo(QWidget& parent, int id, const QStringList& items) {
    auto* combo = Add<QComboBox>(parent, id);
    combo->addItems(items);
    return combo;
  }
  bool HasSetOf(int id) const {
    const std::string prefix = std::to_string(id) + "=";
    return std::any_of(camera->sets.begin(), camera->sets.end(),
                       [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
  }

  QWidget panel, toolBar, iiBar;
  pelmora::testing::RecordingDialogFactory dialogs;
};

TEST_F(PanelFixture, WhiteBalanceComboSetsTheItemOfTheCameraState) {
  Combo(panel, 1358, {"AUTO", "5000K"})->setCurrentIndex(1);
  Combo(toolBar, 1367, {"AUTO", "5000K"})->setCurrentIndex(1);
  const struct {
    int mode;
    int control;
    int cameraParam;       // set on this camera (panel)
    const char* barEvent;  // asked of the bar (tool bar)
  } cases[] = {
      {5, 1358, jdid::kRecWhiteBalance, nullptr},
      {4, 1358, jdid::kPlayWhiteBalance, nullptr},
      {5, 1367, 0, "ApplyToAll 8 5000K"},
      {4, 1367, 0, "ApplyToAll 17 5000K"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control * 10 + c.mode);
    doc.SetCameraMode(c.mode);
    camera->sets.clear();
    devBar.events.clear();
    frame->OnCmdMsg(c.control, nullptr);
    if (c.cameraParam != 0) {
      EXPECT_TRUE(HasSetOf(c.cameraParam));
    }
    if (c.barEvent != nullptr) {
      EXPECT_NE(std::find(devBar.events.begin(), devBar.events.end(), c.barEvent), devBar.events.end());
      EXPECT_FALSE(HasSetOf(jdid::kRecWhiteBalance) || HasSetOf(jdid::kPlayWhiteBalance));
    }
    EXPECT_TRUE(panel.isEnabled() && toolBar.isEnabled());
    EXPECT_EQ(devMain.waitDepth, 0);
  }
}

TEST_F(PanelFixture, ASegmentOutsideReadyAppliesNothing) {
  Combo(panel, 1352, {"1", "2"})->setCurrentIndex(1);
  doc.SetCameraMode(5);
  camera->sets.clear();
  frame->OnCmdMsg(1352, nullptr);
  EXPECT_TRUE(camera->sets.empty());
  EXPECT_TRUE(bar.Has("RefreshSegmentPanels"));
  EXPECT_EQ(devMain.waitDepth, 0);
}

TEST_F(PanelFixture, CancelledCustomShutterGivesValueThenSelectionBack) {
  camera->numbers[jdid::kRecIntensifier] = 0;  // a camera with a shutter
  camera->texts[jdid::kShutterInfo] = "1 5 10";
  camera->numbers[jdid::kRecCustomShutter] = 20;
  camera->numbers[jdid::kRecCustomShutterDen] = 1000000;
  camera->numbers[jdid::kRecShutter] = 2000;
  doc.RefreshShutterInfo();
  Add<QComboBox>(toolBar, 1365);
  auto* box = Add<QCheckBox>(toolBar, 1375);
  box->setChecked(true);
  // The dialog changes the camera before it is cancelled.
  struct ChangingFactory : pelmora::IDevDialogFactory {
    ScriptedAx3* camera;
    pelmora::DevDialogResult Run(const pelmora::DevDialogRequest&) override {
      camera->numbers[jdid::kRecCustomShutter] = 50;
      camera->numbers[jdid::kRecShutter] = -1;
      return {};
    }
  } changing;
  changing.camera = camera.get();
  pelmora::IDevDialogFactory* before = pelmora::SetDevDialogFactory(&changing);
  camera->sets.clear();
  frame->OnCmdMsg(1375, nullptr);
  pelmora::SetDevDialogFactory(before);
  EXPECT_EQ(camera->sets, (Strings{"2030=20", "2019=2000"}));
  EXPECT_FALSE(box->isChecked());
}

TEST_F(PanelFixture, RotationWithOneFlipSendsTheOtherQuarter) {
  doc.flipTopBottom = 1;
  camera->sets.clear();
  frame->OnCmdMsg(32964, nullptr);  // 90
  EXPECT_EQ(camera->sets, Strings{"1076=270"});
  EXPECT_EQ(doc.rotationAngle, 90);
  // Taking the flip back: the camera's 270 becomes 90.
  camera->numbers[jdid::kRotation] = 270;
  camera->sets.clear();
  frame->OnCmdMsg(32974, nullptr);
  ASSERT_FALSE(camera->sets.empty());
  EXPECT_EQ(camera->sets.front(), "1076=90");
  EXPECT_EQ(doc.flipTopBottom, 0);
  EXPECT_EQ(CZeloChildFrame::CameraRotationFor(180, true, false), 180);
  EXPECT_EQ(CZeloChildFrame::CameraRotationFor(90, true, true), 90);
}

TEST_F(PanelFixture, ASegmentSizeChangeAsksFirstAndTakesTheCountTheCameraReports) {
  camera->numbers[jdid::kMemoryTotal] = 16384;
  camera->numbers[jdid::kSegmentCount] = 1;
  doc.m_nOptionFlags = 1;
  frame->m_nSegmentCount = 1;
  boxes.answer(platform::window::IDCANCEL);
  camera->sets.clear();
  frame->OnCmdMsg(32929, nullptr);  // x2
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text.rfind("Segment size change: 17GBx1 -> 8.5GBx2\n", 0), 0u);
  EXPECT_EQ(boxes.calls()[0].caption, "Warning");
  EXPECT_TRUE(camera->sets.empty());
  EXPECT_FALSE(bar.Has("RemoveSegmentRows"));

  boxes.answer(platform::window::IDOK);
  frame->m_bCamBusy = 0;  // a recording in the camera before the change
  frame->OnCmdMsg(32929, nullptr);
  EXPECT_EQ(camera->sets, Strings{"1025=2"});
  EXPECT_EQ(frame->m_nSegmentCount, 2);
  EXPECT_EQ(frame->m_bCamBusy, 1);  // the change loses the recordings
  EXPECT_TRUE(bar.Has("RemoveSegmentRows") && bar.Has("UpdateDocStates"));
  EXPECT_EQ(doc.m_strSaveStatus, "Unsaved");
}

// ---- I.I. tool bar ----

TEST_F(PanelFixture, FrequencyAndIntervalOutsideTheirRangesAreRefused) {
  auto* frequency = Add<QLineEdit>(iiBar, 1524);
  auto* interval = Add<QLineEdit>(iiBar, 1525);
  const struct {
    QLineEdit* edit;
    const char* typed;
    const char* box;  // null: accepted
    const char* sent;
  } cases[] = {
      {frequency, "0", "0\nInput Error. [ 1 to 16 ] ", nullptr},
      {frequency, "17", "17\nInput Error. [ 1 to 16 ] ", nullptr},
      {frequency, "8", nullptr, "2055=8 1000"},
      {interval, "499", "499\nInput Error. [ 500 to 9990000 ] ", nullptr},
      {interval, "500", nullptr, "2055=8 500"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    boxes.clear();
    camera->sets.clear();
    c.edit->setText(c.typed);
    frame->OnCmdMsg(c.edit == frequency ? 1524 : 1525, nullptr);  // the end of the entry
    if (c.box != nullptr) {
      ASSERT_EQ(boxes.calls().size(), 1u);
      EXPECT_EQ(boxes.calls()[0].text, c.box);
      // The camera's value comes back (the frequency 8 set by an earlier row).
      EXPECT_EQ(c.edit->text().toStdString(), c.edit == frequency ? "4" : "1000");
      EXPECT_TRUE(camera->sets.empty());
    } else {
      EXPECT_TRUE(boxes.calls().empty());
      EXPECT_EQ(camera->sets, Strings{c.sent});
    }
  }
}

TEST_F(PanelFixture, EnterInTheFrequencyEditAppliesBothValues) {
  auto* frequency = Add<QLineEdit>(iiBar, 1524);
  auto* interval = Add<QLineEdit>(iiBar, 1525);
  QLineEdit elsewhere;
  frequency->setText("3");
  interval->setText("2000");
  EXPECT_FALSE(frame->CZeloChildFrame::ApplyExposureOnEnter(&elsewhere));
  EXPECT_TRUE(camera->sets.empty());
  EXPECT_FALSE(frame->CZeloChildFrame::ApplyExposureOnEnter(frequency));  // the base goes on
  EXPECT_EQ(camera->sets, Strings{"2055=3 2000"});
  camera->sets.clear();
  interval->setText("100");
  EXPECT_TRUE(frame->CZeloChildFrame::ApplyExposureOnEnter(frequency));  // consumed by the error
  EXPECT_EQ(interval->text().toStdString(), "2000");  // the camera's interval again
  EXPECT_TRUE(camera->sets.empty());
  EXPECT_EQ(frame->m_bExposureInputError, 0);
}

// The I.I. tool bar's gain list offers each value once: a custom gain equal to a fixed one is
// offered as the entry before "CUSTOM" only, and any other custom gain beside the fixed ones.
TEST_F(PanelFixture, TheGainListOffersEachValueOnce) {
  // A custom value that repeats a fixed value is offered once, as the fixed value, which sets
  // its own gain mode; a custom value of its own keeps its entry before "CUSTOM".
  QComboBox* gain = Combo(iiBar, 1473, {});
  const struct {
    int custom;
    int current;  // the gain, -1 for CUSTOM
    Strings items;
    const char* shown;
    const char* chosen;
    Strings sent;
  } cases[] = {
      {0, 0, {"100", "90", "80", "70", "60", "50", "40", "30", "20", "10", "0", "CUSTOM"}, "0", "0", {"2052=0"}},
      {50, -1, {"100", "90", "80", "70", "60", "50", "40", "30", "20", "10", "0", "CUSTOM"}, "50", "0", {"2052=0"}},
      {50, -1, {"100", "90", "80", "70", "60", "50", "40", "30", "20", "10", "0", "CUSTOM"}, "50", "50", {"2052=50"}},
      {35, -1, {"100", "90", "80", "70", "60", "50", "40", "30", "20", "10", "0", "35", "CUSTOM"}, "35", "35",
       {"2052=-1", "2053=35"}},
      {35, -1, {"100", "90", "80", "70", "60", "50", "40", "30", "20", "10", "0", "35", "CUSTOM"}, "35", "0",
       {"2052=0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.custom) + " " + c.chosen);
    camera->numbers[jdid::kRecIiGainCustom] = c.custom;
    camera->numbers[jdid::kRecIiGain] = c.current;
    frame->RefreshIIControl(1473);
    Strings items;
    for (int i = 0; i < gain->count(); ++i) items.push_back(gain->itemText(i).toStdString());
    EXPECT_EQ(items, c.items);
    EXPECT_EQ(gain->currentText().toStdString(), c.shown);
    gain->setCurrentIndex(gain->findText(QString::fromStdString(c.chosen)));
    camera->sets.clear();
    frame->OnCmdMsg(1473, nullptr);
    EXPECT_EQ(camera->sets, c.sent);
  }
}

TEST_F(PanelFixture, GateItemsCarryTheirTimeInNanoseconds) {
  const struct {
    const char* text;
    bool ok;
    int64_t ns;
  } cases[] = {{"2ms", true, 2000000},   {"500us", true, 500000}, {"700ns", true, 700},
               {"1.25us", true, 1250},   {"0.5ms", true, 500000}, {"us", false, 0},
               {"99999999999ms", false, 0}};
  for (const auto& c : cases) {
    int64_t ns = 0;
    EXPECT_EQ(CZeloChildFrame::ParseGateItem(c.text, ns), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(ns, c.ns) << c.text;
    }
  }
  QComboBox* gate = Combo(iiBar, 1472, {"100ns", "0.5ms", "CUSTOM"});
  gate->setCurrentIndex(1);
  camera->sets.clear();
  frame->OnCmdMsg(1472, nullptr);
  EXPECT_EQ(camera->sets, (Strings{"2050=-1", "2051=500000"}));

  // The gate dialog's time goes out, and its unit is kept for the custom item.
  gate->clear();
  gate->addItems({"100ns", "20ns", "CUSTOM"});
  gate->setCurrentIndex(2);
  dialogs.Answer({platform::window::IDOK, "us", 1500});
  camera->sets.clear();
  frame->OnCmdMsg(1472, nullptr);
  ASSERT_EQ(dialogs.requests.size(), 1u);
  EXPECT_EQ(dialogs.requests[0].text, "ns");  // preset with the camera's unit
  EXPECT_EQ(camera->sets, (Strings{"2050=-1", "2051=1500"}));
  EXPECT_EQ(doc.GetTimeUnitText(), "us");
}

TEST_F(PanelFixture, IntensifierWarningsShowTheirTextAndEmptyTheList) {
  frame->m_pendingList = {"9"};
  Deliver(CZeloChildFrame::kMsgCameraWarning, 1, 6);
  EXPECT_TRUE(boxes.calls().empty());
  EXPECT_TRUE(frame->m_pendingList.empty());
  frame->m_pendingList = {"2"};
  Deliver(CZeloChildFrame::kMsgCameraWarning, 1, 6);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text.rfind("The I.I. unit over light protected.", 0), 0u);
  EXPECT_TRUE(frame->m_pendingList.empty());
}

TEST_F(PanelFixture, ThisCamerasFileIsSentOnlyInReadyOrView) {
  pelmora::testing::TempFolder folder;
  const std::string path = folder.path() + "a.rec";
  std::ofstream(path) << "[REC_PARAM]\nNICKNAME=cam-a\nIPADDRESS=192.168.0.10\nCID=0042\nDEV_TYPE=jdr5\n"
                         "COMMENT=run 12\nSCENE=scene 4\n";
  doc.m_tableEntry.name = "cam-a";
  doc.m_tableEntry.ipAddress = "192.168.0.10";
  doc.m_tableEntry.cid = "0042";
  doc.m_tableEntry.devType = "jdr5";
  pelmora::CurrentZeloPanelHosts().chooseLoadFile = [&](const std::string&, const std::string&) { return path; };
  // How the load ended is told in the status bar, naming the file and the camera.
  const std::string name = doc.GetDisplayName();
  const struct {
    int mode;
    bool sent;
    std::string told;
  } cases[] = {
      {6, false, "status:Recording settings not set to '" + name + "': the camera is neither READY nor in VIEW."},
      {3, true, "status:Recording settings of a.rec set to '" + name + "'."},
  };  // ARM, READY
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    doc.SetCameraMode(c.mode);
    pelmora::CZeloDoc::AppRecParam().Clear();
    camera->sets.clear();
    devMain.events.clear();
    frame->OnCmdMsg(32900, nullptr);
    EXPECT_EQ(!camera->sets.empty(), c.sent);
    EXPECT_EQ(std::count(devMain.events.begin(), devMain.events.end(), "close"), c.sent ? 1 : 0);
    EXPECT_EQ(std::count(devMain.events.begin(), devMain.events.end(), c.told), 1);
    EXPECT_TRUE(boxes.calls().empty());
    EXPECT_EQ(devMain.waitDepth, 0);
    // The file stays loaded either way.
    std::string scene;
    EXPECT_TRUE(pelmora::CZeloDoc::AppRecParam().GetItem(6, scene) && scene == "scene 4");
  }
}

TEST_F(PanelFixture, AFileThatCannotBeReadIsReportedAndSetsNothing) {
  pelmora::testing::TempFolder folder;
  const std::string path = folder.path() + "gone.rec";
  pelmora::CurrentZeloPanelHosts().chooseLoadFile = [&](const std::string&, const std::string&) { return path; };
  doc.SetCameraMode(3);
  camera->sets.clear();
  frame->OnCmdMsg(32900, nullptr);
  EXPECT_TRUE(camera->sets.empty());
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_NE(boxes.calls()[0].text.find("cannot be read: " + path + ": no such file"), std::string::npos);
  EXPECT_NE(boxes.calls()[0].text.find("Nothing was set to '" + doc.GetDisplayName() + "'"), std::string::npos);
  EXPECT_EQ(devMain.waitDepth, 0);
}

TEST_F(PanelFixture, LoadingAFileOfAnotherCameraTellsWhichCameraItNames) {
  pelmora::testing::TempFolder folder;
  const std::string path = folder.path() + "b.rec";
  std::ofstream(path) << "[REC_PARAM]\nNICKNAME=cam-b\nIPADDRESS=192.168.0.20\nCID=0007\nDEV_TYPE=jdr5\nGAIN=+6db\n";
  pelmora::CurrentZeloPanelHosts().chooseLoadFile = [&](const std::string&, const std::string&) { return path; };
  doc.m_tableEntry.name = "cam-a";
  camera->sets.clear();
  frame->OnCmdMsg(32900, nullptr);
  EXPECT_TRUE(camera->sets.empty());
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_NE(boxes.calls()[0].text.find("cam-b (jdr5, 192.168.0.20, CID 0007)"), std::string::npos);
  EXPECT_EQ(devMain.waitDepth, 0);
  EXPECT_EQ(pelmora::CZeloDoc::AppRecParamFolder(), folder.path().substr(0, folder.path().size() - 1));
}

}  // namespace
}  // namespace jd_test
