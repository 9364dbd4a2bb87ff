// The quick selects of the camera child frame: which settings each camera state shows, which
// combos are enabled, the collective trigger list, picking a value, and the custom trigger
// button's Cancel.
#include <gtest/gtest.h>

#include "pelmora/devdoc/tests/ChildFrameTestKit.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

using testing::FrameTestDoc;
using testing::FrameWorld;

std::vector<std::string> Items(QComboBox* combo) {
  std::vector<std::string> out;
  for (int i = 0; i < combo->count(); ++i) out.push_back(combo->itemText(i).toStdString());
  return out;
}

class QuickSelectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.frame->m_bCamBusy = 0;
    rate = world.AddCombo(world.cameraBar, 1353);
    white = world.AddCombo(world.cameraBar, 1358);
    trigger = world.AddCombo(world.cameraBar, 1355);
    collectiveTrigger = world.AddCombo(world.expertBar, 1364);
    customTrigger = world.AddCheck(world.cameraBar, 1372);
    FrameTestDoc& doc = world.doc;
    doc.itemLists[2] = {"1000", "2000"};  // recording frame rate
    doc.itemTexts[2] = "2000";
    doc.itemLists[3] = {"250", "500"};    // frame rate of the recording in memory
    doc.itemTexts[3] = "500";
    doc.itemLists[8] = {"AUTO", "5000K"};
    doc.itemTexts[8] = "5000K";
    doc.itemLists[17] = {"AUTO", "3200K"};
    doc.itemTexts[17] = "3200K";
    doc.itemLists[15] = {"START", "CENTER", "END", "CUSTOM"};
    doc.itemTexts[15] = "CENTER";
  }

  FrameWorld world;
  QComboBox* rate = nullptr;
  QComboBox* white = nullptr;
  QComboBox* trigger = nullptr;
  QComboBox* collectiveTrigger = nullptr;
  QCheckBox* customTrigger = nullptr;
};

TEST_F(QuickSelectTest, EachStateShowsItsSettings) {
  world.doc.m_strState = "VIEW";
  world.frame->UpdateAllQuickSelects();
  EXPECT_EQ(Items(rate), (std::vector<std::string>{"1000", "2000"}));
  EXPECT_EQ(rate->currentText().toStdString(), "2000");
  EXPECT_TRUE(rate->isEnabled());
  EXPECT_EQ(white->currentText().toStdString(), "5000K");

  world.doc.m_strState = "READY";
  world.frame->UpdateAllQuickSelects();
  EXPECT_EQ(Items(rate), (std::vector<std::string>{"250", "500"}));
  EXPECT_EQ(rate->currentText().toStdString(), "500");
  EXPECT_FALSE(rate->isEnabled()) << "the frame rate is chosen in VIEW";
  EXPECT_EQ(Items(white), (std::vector<std::string>{"AUTO", "3200K"}));
  EXPECT_TRUE(white->isEnabled()) << "white balance: idle and not busy";
  world.frame->m_bCamBusy = 1;
  world.frame->UpdateQuickSelect(1358);
  EXPECT_FALSE(white->isEnabled());

  for (const char* state : {"ARM", "REC"}) {
    world.doc.m_strState = state;
    world.frame->UpdateAllQuickSelects();
    EXPECT_EQ(Items(rate), (std::vector<std::string>{"2000"})) << state;
    EXPECT_FALSE(rate->isEnabled()) << state;
    EXPECT_EQ(Items(white), (std::vector<std::string>{"5000K"})) << state;
    EXPECT_FALSE(white->isEnabled()) << state;
  }

  world.doc.m_strState = "WAIT";
  world.frame->UpdateAllQuickSelects();
  EXPECT_EQ(Items(rate), (std::vector<std::string>{"2000"})) << "WAIT keeps the content";
  EXPECT_FALSE(rate->isEnabled());

  // An idle JD-series camera whose memory is not known yet still shows its segment number.
  QComboBox* segment = world.AddCombo(world.cameraBar, 1352);
  world.doc.m_tableEntry.devType = "jd500";
  world.doc.m_strState = "READY";
  world.doc.itemLists[29] = {"1", "2", "3"};
  world.doc.itemTexts[29] = "3";
  world.frame->m_bCamBusy = 1;
  world.frame->UpdateQuickSelect(1352);
  EXPECT_EQ(segment->currentText().toStdString(), "3");
  EXPECT_TRUE(segment->isEnabled());
}

// A camera document opens no file: its window fills the bars' setting controls while its camera
// is connected and the window is the one in front; a window behind leaves them to that one.
TEST_F(QuickSelectTest, TheConnectedCameraInFrontFillsTheSettingControls) {
  world.doc.fileOpened = 0;
  world.doc.m_strState = "VIEW";
  world.doc.SetActiveInFrame(true);
  world.frame->RefreshCameraControls();
  EXPECT_EQ(Items(rate), (std::vector<std::string>{"1000", "2000"}));
  EXPECT_EQ(rate->currentText().toStdString(), "2000");
  world.doc.SetActiveInFrame(false);
  world.doc.itemLists[2] = {"4000"};
  world.doc.itemTexts[2] = "4000";
  world.frame->RefreshCameraControls();
  EXPECT_EQ(Items(rate), (std::vector<std::string>{"1000", "2000"})) << "a window behind wrote the controls";
}

TEST_F(QuickSelectTest, AnEmptyListShowsDashesAndStaysDisabled) {
  world.doc.m_strState = "VIEW";
  world.doc.itemLists.erase(2);
  world.doc.itemTexts.erase(2);
  world.frame->UpdateQuickSelect(1353);
  EXPECT_EQ(Items(rate), (std::vector<std::string>{"---"}));
  EXPECT_FALSE(rate->isEnabled());
  // Disconnected: the list shows but nothing is selected or enabled.
  world.doc.itemLists[2] = {"1000", "2000"};
  world.doc.itemTexts[2] = "2000";
  world.doc.SetConnected(false);
  world.frame->UpdateQuickSelect(1353);
  EXPECT_EQ(Items(rate), (std::vector<std::string>{"1000", "2000"}));
  EXPECT_EQ(rate->currentIndex(), -1);
  EXPECT_FALSE(rate->isEnabled());
  // A current value that is not in the list selects nothing either.
  world.doc.SetConnected(true);
  world.doc.itemTexts[2] = "1500";
  world.frame->UpdateQuickSelect(1353);
  EXPECT_EQ(rate->currentIndex(), -1);
}

TEST_F(QuickSelectTest, CollectiveTriggerListNeverOffersBurst) {
  world.doc.m_strState = "VIEW";
  world.bar.collectiveLists[15] = {"START", "CENTER", "BURST", "CUSTOM"};
  world.frame->UpdateQuickSelect(1364);
  EXPECT_EQ(Items(collectiveTrigger), (std::vector<std::string>{"START", "CENTER", "CUSTOM"}));
  EXPECT_EQ(collectiveTrigger->currentText().toStdString(), "CENTER");
  EXPECT_TRUE(collectiveTrigger->isEnabled());
  EXPECT_EQ(trigger->count(), 0) << "the per-camera combo is left alone";
}

TEST_F(QuickSelectTest, AJdCameraWithAFixedShutterKeepsItsShutterControlsOff) {
  QComboBox* shutter = world.AddCombo(world.cameraBar, 1356);
  QCheckBox* customShutter = world.AddCheck(world.cameraBar, 1374);
  world.doc.m_strState = "VIEW";
  world.doc.itemLists[6] = {"OPEN", "1k", "2k"};
  world.doc.itemTexts[6] = "1k";
  struct Case {
    const char* devType;
    bool fixed;
    bool enabled;
  } cases[] = {{"jd500", false, true}, {"jd500", true, false}, {"qv8", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.devType) + (c.fixed ? " fixed" : ""));
    world.doc.m_tableEntry.devType = c.devType;
    world.doc.shutterFixed = c.fixed;
    world.frame->UpdateQuickSelect(1356);
    EXPECT_EQ(shutter->currentText().toStdString(), "1k");
    EXPECT_EQ(shutter->isEnabled(), c.enabled);
    EXPECT_EQ(customShutter->isEnabled(), c.enabled);
  }
}

TEST_F(QuickSelectTest, PickingAValueSetsTheRightItem) {
  world.doc.m_strState = "READY";
  world.frame->UpdateAllQuickSelects();
  white->setCurrentIndex(0);
  world.Run(1358);
  ASSERT_FALSE(world.doc.itemSets.empty());
  EXPECT_EQ(world.doc.itemSets.back(), (std::pair<int, std::string>{17, "AUTO"})) << "READY sets the playback item";

  world.doc.m_strState = "VIEW";
  world.frame->UpdateAllQuickSelects();
  white->setCurrentIndex(0);
  world.Run(1358);
  EXPECT_EQ(world.doc.itemSets.back(), (std::pair<int, std::string>{8, "AUTO"}));
  EXPECT_EQ(world.main.waitDepth, 0) << "the busy bracket closes";

  // A segment is only picked in READY.
  QComboBox* segment = world.AddCombo(world.cameraBar, 1352);
  segment->addItem("2");
  segment->setCurrentIndex(0);
  const size_t before = world.doc.itemSets.size();
  world.Run(1352);
  EXPECT_EQ(world.doc.itemSets.size(), before);
}

TEST_F(QuickSelectTest, CustomTriggerCancelRestoresEveryCamera) {
  FrameTestDoc other;
  other.m_strState = "VIEW";
  world.bar.docs.push_back(&other);
  world.doc.m_strState = "VIEW";
  world.doc.Answer("GetRecTriggerSelectText", std::string("CENTER"));
  world.doc.triggerValue = 40;
  other.Answer("GetRecTriggerSelectText", std::string("END"));
  other.triggerValue = 75;
  world.frame->UpdateQuickSelect(1355);
  world.dialogs.Answer(DevDialogResult{2, {}, 0});

  customTrigger->setChecked(true);
  world.Run(1372);

  ASSERT_EQ(world.dialogs.requests.size(), 1u);
  EXPECT_EQ(world.dialogs.requests[0].dialog, DevDialog::CustomTrigger);
  EXPECT_EQ(world.dialogs.requests[0].doc, &world.doc);
  EXPECT_EQ(world.doc.triggerValueSets, (std::vector<int32_t>{40}));
  EXPECT_EQ(world.doc.triggerPosSets, (std::vector<std::string>{"CENTER"}));
  EXPECT_EQ(other.triggerValueSets, (std::vector<int32_t>{75}));
  EXPECT_EQ(other.triggerPosSets, (std::vector<std::string>{"END"}));
  EXPECT_FALSE(customTrigger->isChecked());
  EXPECT_EQ(world.main.waitDepth, 0);

  // OK keeps the custom entry and undoes nothing.
  world.doc.triggerValueSets.clear();
  world.dialogs.Answer(DevDialogResult{1, {}, 0});
  customTrigger->setChecked(true);
  world.Run(1372);
  EXPECT_TRUE(world.doc.triggerValueSets.empty());
  EXPECT_EQ(world.doc.itemSets.back(), (std::pair<int, std::string>{15, "CUSTOM"}));
}

TEST_F(QuickSelectTest, LowLightNeedsARateAndAsksForACustomOne) {
  QComboBox* lowLight = world.AddCombo(world.cameraBar, 1357);
  QCheckBox* lowLightBox = world.AddCheck(world.cameraBar, 1370);
  QCheckBox* collectiveBox = world.AddCheck(world.expertBar, 1371);
  world.doc.m_strState = "VIEW";
  platform::window::MessageBoxScript boxes;

  // A camera without low light refuses the check box.
  lowLightBox->setChecked(true);
  world.Run(1370);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_NE(boxes.calls()[0].text.find("cannot use a lowlight."), std::string::npos);
  EXPECT_FALSE(lowLightBox->isChecked());
  EXPECT_FALSE(lowLight->isEnabled());

  // "CUSTOM" asks for the rate; Cancel applies nothing, OK applies the dialog's rate.
  world.doc.lowLightRate = "1000pps";
  lowLight->addItems({"500pps", "CUSTOM"});
  lowLight->setCurrentIndex(1);
  world.Run(1357);
  ASSERT_EQ(world.dialogs.requests.size(), 1u);
  EXPECT_EQ(world.dialogs.requests[0].dialog, DevDialog::CustomLowLight);
  EXPECT_EQ(world.dialogs.requests[0].docs, (std::vector<CDevCtlDoc*>{&world.doc}));
  EXPECT_TRUE(world.doc.itemSets.empty());
  world.dialogs.Answer(DevDialogResult{1, "750pps", 0});
  lowLight->clear();
  lowLight->addItems({"500pps", "CUSTOM"});
  lowLight->setCurrentIndex(1);
  world.Run(1357);
  ASSERT_FALSE(world.doc.itemSets.empty());
  EXPECT_EQ(world.doc.itemSets.back(), (std::pair<int, std::string>{24, "750pps"}));

  // Checking one bar's box checks the other's.
  lowLight->clear();
  lowLight->addItems({"500pps"});
  lowLight->setCurrentIndex(0);
  lowLightBox->setChecked(true);
  world.Run(1370);
  EXPECT_TRUE(collectiveBox->isChecked());
  EXPECT_EQ(world.doc.itemSets.back(), (std::pair<int, std::string>{24, "500pps"}));
  EXPECT_EQ(world.main.waitDepth, 0);
}

}  // namespace
}  // namespace pelmora
