// The BB Update/SensorGain window: the bound camera's gain and black-balance status, the gain
// sent only while the camera is idle or live, the black-balance button, the debugging figures.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>
#include <filesystem>

#include "common/ui/DialogControls.h"
#include "pelmora/devdoc/testing/FakeCamDoc.h"
#include "pelmora/camdocs/voka/V4ChildFrame.h"
#include "pelmora/setdlg/SetBBSensorGainDlg.h"
#include "pelmora/setdlg/SetBBSensorGainLink.h"
#include "pelmora/settings/AppOptions.h"

namespace {

using pelmora::AppOptions;
using pelmora::CDevCtlDoc;
using pelmora::Control;
using pelmora::CSetBBSensorGainDlg;

class SetBBGainDoc : public pelmora::testing::FakeCamDoc {
 public:
  explicit SetBBGainDoc(const std::string& state) { m_strState = state; }
  void SetStateText(const std::string& state) override { m_strState = state; }
  std::string liveCode = "1", playCode = "2", bbText = "VALID";
  std::vector<std::string> sent;
  std::string GetRecSensorGainCode() override { return liveCode; }
  std::string GetPlaySensorGainCode() override { return playCode; }
  std::string GetBlackBalanceStateText() override { return bbText; }
  int SetRecSensorGain(const std::string& text) override {
    sent.push_back(text);
    return 1;
  }
};

struct SetBBFixture {
  AppOptions options;
  std::vector<std::vector<CDevCtlDoc*>> calculated;
  std::unique_ptr<CSetBBSensorGainDlg> dialog;
  void Make(CDevCtlDoc* doc) {
    dialog = std::make_unique<CSetBBSensorGainDlg>(doc, options,
                                                   [this](std::vector<CDevCtlDoc*>& docs) { calculated.push_back(docs); });
    ASSERT_TRUE(dialog->CreateModeless());
  }
  QComboBox* Gain() const { return Control<QComboBox>(dialog.get(), CSetBBSensorGainDlg::kSensorGain); }
};

TEST(CSetBBSensorGainDlg, ShowsTheCameraAndSendsTheGainOnlyWhileReadyOrLive) {
  SetBBGainDoc live("VIEW");
  SetBBFixture f;
  f.Make(&live);
  EXPECT_EQ(f.Gain()->currentIndex(), 1) << "live: the live gain";
  EXPECT_FALSE(f.Gain()->isEnabled()) << "disabled until the frame enables it";
  EXPECT_EQ(f.dialog->ItemText(CSetBBSensorGainDlg::kBlackBalanceStatus), "VALID");
  EXPECT_TRUE(live.sent.empty()) << "showing the camera's gain sends nothing";

  SetBBGainDoc idle("READY");
  idle.bbText = "BUSY";
  f.dialog->SetDocument(&idle);
  EXPECT_EQ(f.dialog->Document(), &idle);
  EXPECT_EQ(f.Gain()->currentIndex(), 2) << "idle: the recorded gain";
  EXPECT_EQ(f.dialog->ItemText(CSetBBSensorGainDlg::kBlackBalanceStatus), "BUSY");
  f.dialog->SetDocument(nullptr);
  EXPECT_EQ(f.dialog->Document(), &idle) << "null keeps the bound document";

  struct Case {
    const char* state;
    int index;
    std::vector<std::string> sent;
  } cases[] = {{"READY", 0, {"0"}}, {"VIEW", 2, {"2"}}, {"REC", 1, {}}, {"ARM", 0, {}}};
  for (const Case& c : cases) {
    idle.SetStateText(c.state);
    f.dialog->SelectSensorGain((c.index + 1) % 3);
    idle.sent.clear();
    f.Gain()->setCurrentIndex(c.index);
    EXPECT_EQ(idle.sent, c.sent) << c.state;
  }

  // A camera without the setting answers "---": no gain is selected for it.
  SetBBGainDoc none("VIEW");
  none.liveCode = "---";
  f.dialog->SelectSensorGain(2);
  f.dialog->SetDocument(&none);
  EXPECT_EQ(f.Gain()->currentIndex(), 2);
  EXPECT_TRUE(none.sent.empty());
}

TEST(CSetBBSensorGainDlg, TheButtonCalculatesTheBoundCameraAndTheDebugControlsFollowTheSwitch) {
  SetBBGainDoc doc("READY");
  SetBBFixture f;
  f.Make(&doc);
  auto* button = Control<QPushButton>(f.dialog.get(), CSetBBSensorGainDlg::kBlackBalanceButton);
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->isEnabled());
  f.dialog->EnableBlackBalance(true);
  f.dialog->EnableSensorGain(true);
  button->click();
  ASSERT_EQ(f.calculated.size(), 1u);
  EXPECT_EQ(f.calculated[0], std::vector<CDevCtlDoc*>{&doc});
  EXPECT_FALSE(button->isChecked()) << "the box is unchecked again";
  f.dialog->DisableBBControls();
  EXPECT_FALSE(button->isEnabled());
  EXPECT_FALSE(f.Gain()->isEnabled());
  f.dialog->show();
  EXPECT_FALSE(Control<QLineEdit>(f.dialog.get(), CSetBBSensorGainDlg::kPrateCoeffEdit)->isVisible());

  SetBBFixture debug;
  debug.options.debug.debugLiveSpeed = 1;
  debug.options.program.autoLivePrateCoeff = 0;
  debug.Make(&doc);
  debug.dialog->ShowInFront();
  auto* coeff = Control<QLineEdit>(debug.dialog.get(), CSetBBSensorGainDlg::kPrateCoeffEdit);
  ASSERT_TRUE(coeff->isVisible());
  EXPECT_EQ(coeff->text(), "100") << "a coefficient below 1 reads as 100";
  EXPECT_GE(debug.dialog->height(), f.dialog->height() + CSetBBSensorGainDlg::kDebugExtraHeight);
  coeff->setText("-7");
  Control<QPushButton>(debug.dialog.get(), CSetBBSensorGainDlg::kPrateCoeffSet)->click();
  EXPECT_EQ(debug.options.program.autoLivePrateCoeff, -7);
  debug.dialog->SetLiveFigures(33, 8, 0);
  EXPECT_EQ(debug.dialog->ItemText(CSetBBSensorGainDlg::kLivePollingRate), "33");
  EXPECT_EQ(debug.dialog->ItemText(CSetBBSensorGainDlg::kRedrawTimeRate), "125.00");
  EXPECT_EQ(debug.dialog->ItemText(CSetBBSensorGainDlg::kRedrawCycleRate), "---") << "no division by a zero cycle";
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    std::filesystem::create_directories(out);
    debug.dialog->grab().save(QString::fromStdString(std::string(out) + "/bb_sensor_gain.png"));
  }
}

TEST(CSetBBSensorGainDlg, TheVokaFramesReachTheWindowBesideTheHooksBeforeIt) {
  SetBBGainDoc doc("VIEW");
  SetBBFixture f;
  f.Make(&doc);
  pelmora::V4FrameHosts& hosts = pelmora::CurrentV4FrameHosts();
  const pelmora::V4FrameHosts saved = hosts;
  std::vector<std::string> before;
  hosts.enableBlackBalance = [&](bool on) { before.push_back(on ? "bb on" : "bb off"); };
  hosts.enableSensorGain = nullptr;
  hosts.selectSensorGain = [&](int index) { before.push_back("gain " + std::to_string(index)); };
  {
    pelmora::SetBBSensorGainLink link(*f.dialog);
    hosts.enableBlackBalance(true);
    hosts.enableSensorGain(true);
    hosts.selectSensorGain(2);
    EXPECT_TRUE(Control<QPushButton>(f.dialog.get(), CSetBBSensorGainDlg::kBlackBalanceButton)->isEnabled());
    EXPECT_TRUE(f.Gain()->isEnabled());
    EXPECT_EQ(f.Gain()->currentIndex(), 2);
    EXPECT_TRUE(doc.sent.empty()) << "the frame's selection is the camera's value: nothing is sent";
    EXPECT_EQ(before, (std::vector<std::string>{"bb on", "gain 2"}));
  }
  EXPECT_FALSE(hosts.enableSensorGain) << "the hooks before the link are back";
  hosts.enableBlackBalance(false);
  EXPECT_EQ(before.back(), "bb off");
  hosts = saved;
}

}  // namespace
