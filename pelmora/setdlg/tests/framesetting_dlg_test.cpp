// The frame rate and frame size dialog of the camera grid, the spin-step strategies and the
// dialog factory's frame dialogs.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>

#include "FrameSettingTestDoc.h"
#include "common/ui/DialogControls.h"
#include "common/ui/UiHooks.h"
#include "pelmora/devdoc/DevCtrlDialogFactory.h"
#include "pelmora/setdlg/CustomFrameSetDlg.h"
#include "pelmora/setdlg/FrameSettingCameras.h"
#include "pelmora/setdlg/FrameSettingDlg.h"
#include "pelmora/setdlg/FrameSettingFactory.h"
#include "pelmora/setdlg/FrameSpinProc.h"
#include "pelmora/setdlg/ParameterSetHosts.h"

namespace {

using framedlg_test::FrameTestDoc;
using pelmora::CFrameSettingDlg;
using pelmora::Control;

std::vector<std::string> ComboItems(QWidget* dialog, int id) {
  std::vector<std::string> out;
  auto* combo = Control<QComboBox>(dialog, id);
  for (int i = 0; i < combo->count(); ++i) out.push_back(combo->itemText(i).toStdString());
  return out;
}

void Choose(CFrameSettingDlg& dialog, int id, const std::string& text) {
  auto* combo = Control<QComboBox>(&dialog, id);
  combo->setCurrentIndex(combo->findText(QString::fromStdString(text)));
  if (id == CFrameSettingDlg::kIdRate) dialog.OnRateChosen();
  else dialog.OnSizeChosen();
}

struct HostsGuard {
  pelmora::FrameSettingHosts frame = pelmora::CurrentFrameSettingHosts();
  pelmora::ParameterSetHosts param = pelmora::CurrentParameterSetHosts();
  ~HostsGuard() {
    pelmora::CurrentFrameSettingHosts() = frame;
    pelmora::CurrentParameterSetHosts() = param;
  }
};

TEST(CFrameSettingDlg, ListsMergeTheCamerasInTheirOrder) {
  FrameTestDoc a("1"), b("2"), off("3");
  a.rateChoices = {"1000", "500", "2000*", "CUSTOM", "500"};
  b.rateChoices = {"250", "1000", "10000"};
  a.sizeChoices = {"512x512", "CUSTOM", "1024x512", "640x480*", "1024x1024"};
  b.sizeChoices = {"512x256", "1024x512"};
  off.SetConnected(false);
  off.rateChoices = {"7"};
  CFrameSettingDlg dialog(1, 1, {&a, &b, &off});
  dialog.EnsureInitialised();
  EXPECT_EQ(ComboItems(&dialog, CFrameSettingDlg::kIdRate),
            (std::vector<std::string>{"250", "500", "1000", "10000", "2000*", "CUSTOM"}));
  EXPECT_EQ(ComboItems(&dialog, CFrameSettingDlg::kIdSize),
            (std::vector<std::string>{"1024x1024", "1024x512", "512x512", "512x256", "640x480*", "CUSTOM"}));
  // Collective: nothing is chosen yet.
  EXPECT_EQ(Control<QComboBox>(&dialog, CFrameSettingDlg::kIdRate)->currentIndex(), -1);
  EXPECT_EQ(pelmora::ControlText(&dialog, CFrameSettingDlg::kIdCaption), "CollectiveSetting");
}

// On opening: a custom rate equal to a standard one is the custom slot "1000*", listed after the
// plain rates beside "1000"; one camera shows its own rate and size, several show no choice.
TEST(CFrameSettingDlg, OpensWithTheCamerasValuesForOneCameraAndNoneCollectively) {
  FrameTestDoc a("1"), b("2");
  for (FrameTestDoc* d : {&a, &b}) {
    d->rateChoices = {"1000*", "500", "1000", "CUSTOM"};
    d->sizeChoices = {"512x512*", "512x512", "1024x1024", "CUSTOM"};
  }
  a.customOn = true;
  a.customRate = 1000;
  a.customWidth = a.customHeight = 512;
  const std::vector<std::string> rates{"500", "1000", "1000*", "CUSTOM"};
  const struct {
    int collective;
    std::vector<pelmora::CDevCtlDoc*> cameras;
    const char* caption;
    const char* rate;
    const char* size;
  } cases[] = {
      {0, {&a}, "IndividualSetting", "1000*", "512x512*"},
      {1, {&a, &b}, "CollectiveSetting", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    CFrameSettingDlg dialog(c.collective, 1, c.cameras);
    dialog.EnsureInitialised();
    EXPECT_EQ(pelmora::ControlText(&dialog, CFrameSettingDlg::kIdCaption), c.caption);
    EXPECT_EQ(ComboItems(&dialog, CFrameSettingDlg::kIdRate), rates);
    EXPECT_EQ(Control<QComboBox>(&dialog, CFrameSettingDlg::kIdRate)->currentText().toStdString(), c.rate);
    EXPECT_EQ(Control<QComboBox>(&dialog, CFrameSettingDlg::kIdSize)->currentText().toStdString(), c.size);
  }
}

TEST(CFrameSettingDlg, ChoiceGoesOncePerCameraAndCancelPutsTheOpeningBack) {
  HostsGuard guard;
  std::vector<int> priorities;
  pelmora::CurrentParameterSetHosts().setFrameRatePriority = [&](int p) { priorities.push_back(p); };
  FrameTestDoc a("1"), again("1"), c("2");
  for (FrameTestDoc* d : {&a, &again, &c}) {
    d->rateChoices = {"500", "1000", "2000"};
    d->sizeChoices = {"512x512", "256x256"};
  }
  CFrameSettingDlg dialog(1, 1, {&a, &again, &c});
  dialog.EnsureInitialised();
  Choose(dialog, CFrameSettingDlg::kIdRate, "500");
  Choose(dialog, CFrameSettingDlg::kIdSize, "256x256");
  EXPECT_EQ(a.sets, (std::vector<std::string>{"Rate=500", "Size=256x256"}));
  EXPECT_TRUE(again.sets.empty());  // the same camera as a
  EXPECT_EQ(c.sets, a.sets);
  EXPECT_EQ(dialog.rateText, "500");
  dialog.SetPriority(0);

  // A rate no camera takes leaves nothing remembered.
  a.refuse.insert("Rate");
  c.refuse.insert("Rate");
  Choose(dialog, CFrameSettingDlg::kIdRate, "2000");
  EXPECT_EQ(dialog.rateText, "");
  a.refuse.clear();
  c.refuse.clear();

  EXPECT_TRUE(dialog.DoCancel());
  for (FrameTestDoc* d : {&a, &c}) {
    EXPECT_EQ(d->GetRecRateText(), "1000");
    EXPECT_EQ(d->GetFrameSizeText(), "512x512");
  }
  EXPECT_EQ(priorities, (std::vector<int>{0, 1}));
}

TEST(CFrameSettingDlg, HeadMixtureSendsToThePrioritisedHeadOnly) {
  HostsGuard guard;
  FrameTestDoc qHed("1"), ysHed("1"), other("2");
  const std::map<pelmora::CDevCtlDoc*, int> types{{&qHed, 2}, {&ysHed, 4}, {&other, 1}};
  pelmora::CurrentFrameSettingHosts().headType = [types](pelmora::CDevCtlDoc* d) { return types.at(d); };
  // Both heads of camera "1" are in the list.
  pelmora::CurrentFrameSettingHosts().hasHeadMixture = [&qHed](const std::vector<pelmora::CDevCtlDoc*>&,
                                                               const std::string& cid) { return cid == qHed.GetCidText(); };
  ysHed.m_tableEntry.devType = "qv5y";  // another table key: the walk would serve it
  int mixPriority = 0;
  pelmora::CurrentFrameSettingHosts().mixPriority = [&] { return mixPriority; };
  pelmora::CurrentFrameSettingHosts().setMixPriority = [&](int p) { mixPriority = p; };
  for (FrameTestDoc* d : {&qHed, &ysHed, &other}) d->rateChoices = {"500", "1000"};
  // Frame-rate priority: the head is chosen by the mixture priority alone.
  CFrameSettingDlg dialog(1, 1, {&qHed, &ysHed, &other});
  dialog.EnsureInitialised();
  EXPECT_TRUE(dialog.headMixture);
  EXPECT_TRUE(pelmora::ControlWidget(&dialog, CFrameSettingDlg::kIdQHed)->isVisibleTo(&dialog));
  Choose(dialog, CFrameSettingDlg::kIdRate, "500");
  EXPECT_EQ(qHed.sets, (std::vector<std::string>{"Rate=500"}));
  EXPECT_TRUE(ysHed.sets.empty());
  EXPECT_EQ(other.sets, (std::vector<std::string>{"Rate=500"}));
  // YS-HED priority chosen in the dialog: now only the YS-HED head and the third camera.
  dialog.SetHeadPriority(1);
  EXPECT_EQ(mixPriority, 1);
  for (FrameTestDoc* d : {&qHed, &ysHed, &other}) d->sets.clear();
  Choose(dialog, CFrameSettingDlg::kIdRate, "1000");
  EXPECT_TRUE(qHed.sets.empty());
  EXPECT_EQ(ysHed.sets, (std::vector<std::string>{"Rate=1000"}));
  EXPECT_EQ(other.sets, (std::vector<std::string>{"Rate=1000"}));
}

// The size list of two heads of one camera (a Q-HED and a YS-HED head) and a third camera: with
// the heads running together, only the head the mixture priority leads offers sizes, from its
// table of the heads together; otherwise every camera offers its usual sizes.
TEST(CFrameSettingDlg, TheLeadingHeadOfMixedHeadsOffersTheSizesOfItsMixedTable) {
  const struct {
    const char* name;
    int collective, mixPriority;
    bool runTogether;
    std::set<int> qHedFlags, ysHedFlags;  // the table flags each head was asked with (none: not asked)
    std::vector<std::string> sizes;
  } cases[] = {
      {"Q-HED leads", 1, 0, true, {1}, {}, {"1024x1024", "256x256"}},
      {"YS-HED leads", 1, 1, true, {}, {1}, {"512x512", "256x256"}},
      {"heads apart", 1, 0, false, {0}, {0}, {"1024x1024", "512x512", "256x256"}},
      {"individual", 0, 0, true, {0}, {0}, {"1024x1024", "512x512", "256x256"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HostsGuard guard;
    FrameTestDoc qHed("1"), ysHed("1"), other("2");
    const std::map<pelmora::CDevCtlDoc*, int> types{{&qHed, 2}, {&ysHed, 4}, {&other, 1}};
    pelmora::FrameSettingHosts& hosts = pelmora::CurrentFrameSettingHosts();
    hosts.headType = [types](pelmora::CDevCtlDoc* d) { return types.at(d); };
    hosts.hasHeadMixture = [&qHed](const std::vector<pelmora::CDevCtlDoc*>&, const std::string& key) {
      return key == qHed.GetTableKeyText();
    };
    hosts.mixedHeads = [&, together = c.runTogether](pelmora::CDevCtlDoc* d) { return together && d != &other; };
    hosts.mixPriority = [p = c.mixPriority] { return p; };
    qHed.sizeChoices = {"1024x1024"};
    ysHed.sizeChoices = {"512x512"};
    other.sizeChoices = {"256x256"};
    CFrameSettingDlg dialog(c.collective, 1, {&qHed, &ysHed, &other});
    dialog.EnsureInitialised();
    EXPECT_EQ(std::set<int>(qHed.sizeTableFlags.begin(), qHed.sizeTableFlags.end()), c.qHedFlags);
    EXPECT_EQ(std::set<int>(ysHed.sizeTableFlags.begin(), ysHed.sizeTableFlags.end()), c.ysHedFlags);
    EXPECT_EQ(std::set<int>(other.sizeTableFlags.begin(), other.sizeTableFlags.end()), std::set<int>{0});
    EXPECT_EQ(ComboItems(&dialog, CFrameSettingDlg::kIdSize), c.sizes);
  }
}

TEST(CFrameSettingDlg, CustomChoiceOpensTheCustomDialog) {
  FrameTestDoc a("1");
  a.rateChoices = {"1000", "CUSTOM"};
  a.table = "1 1000 1000 512x512 0 512 512 0";
  CFrameSettingDlg dialog(0, 1, {&a});
  dialog.EnsureInitialised();
  std::vector<std::string> opened;
  pelmora::UiHooks hooks = pelmora::GetUiHooks();
  hooks.runModal = [&](QDialog& d) {
    opened.push_back(d.windowTitle().toStdString());
    return pelmora::kIdCancel;
  };
  pelmora::ScopedUiHooks scoped(hooks);
  Choose(dialog, CFrameSettingDlg::kIdRate, "CUSTOM");
  EXPECT_EQ(opened, (std::vector<std::string>{"Custom Setting(Frame Rate, Frame Size)"}));
  EXPECT_FALSE(Control<QAbstractButton>(&dialog, CFrameSettingDlg::kIdCustomRate)->isChecked());
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    dialog.RefreshRateList();
    EXPECT_TRUE(dialog.grab().save(QString::fromStdString(std::string(out) + "/frame-setting-dialog.png")));
  }
}

class MsConverter : public pelmora::IFrameTimeConverter {
 public:
  int32_t TimeToFrame(double ms, int rate) const override {
    return static_cast<int32_t>(std::floor(ms * rate / 1000.0 + 0.5));
  }
  double FrameToTime(int32_t frame, int rate) const override { return frame * 1000.0 / rate; }
};

TEST(CFrameSpinProc, NextTextsInFramesAndInTime) {
  pelmora::CFrameSpinProc frames(0, 100, false);
  EXPECT_EQ(frames.NextText(100, -1), "100");  // the up arrow at the top
  EXPECT_EQ(frames.NextText(50, 1), "49");
  EXPECT_EQ(frames.NextText(0, 1), "0");
  pelmora::CFrameSpinProc time(-1, 1, true);
  EXPECT_EQ(time.NextText(0.5, 1), "+0.499999");
  EXPECT_EQ(time.GetFormat(), "%+.6lf");

  MsConverter view;
  pelmora::CFrameSpinProc2 byFrame(-0.01, 0.02, 1000, &view);
  EXPECT_EQ(byFrame.FirstFrame(), -10);
  EXPECT_EQ(byFrame.LastFrame(), 20);
  EXPECT_EQ(byFrame.NextText(0.005, -1), "+0.006000");
  EXPECT_EQ(byFrame.NextText(0.020, -1), "+0.020000");  // clamped at the last frame
  EXPECT_EQ(byFrame.NextText(-0.010, 1), "-0.010000");
  byFrame.SetRange({0.0, 0.001});
  EXPECT_EQ(byFrame.NextText(0.0, -3), "+0.001000");
  EXPECT_EQ(byFrame.GetFormat(), "%+.6lf");
}

TEST(FrameSettingFactory, CustomFrameRequestOfTheCameraWindow) {
  HostsGuard guard;
  pelmora::RegisterFrameSettingDialogs();
  FrameTestDoc a("1");
  a.table = "1 1000 1000 512x512 0 512 512 0";
  pelmora::UiHooks hooks = pelmora::GetUiHooks();
  hooks.runModal = [](QDialog& d) {
    auto& custom = dynamic_cast<pelmora::CustomFrameSetDlg&>(d);
    EXPECT_EQ(custom.customRate, 500);
    EXPECT_EQ(custom.openRate, 1000);
    custom.SetPriority(0);
    custom.WriteEntries(1000, 256, 128);
    custom.OnOK();
    return custom.result();
  };
  pelmora::ScopedUiHooks scoped(hooks);
  pelmora::DevDialogRequest request;
  request.dialog = pelmora::DevDialog::CustomFrame;
  request.doc = &a;
  request.docs = {&a};
  request.list = {"1", "500 256 256", "OFF", "1000", "512x512", "0"};
  const pelmora::DevDialogResult result = pelmora::RunDevDialog(request);
  EXPECT_EQ(result.code, pelmora::kIdOk);
  EXPECT_EQ(result.value, 0);
  EXPECT_EQ(a.GetRecRateText(), "1000*");
  EXPECT_EQ(a.GetFrameSizeText(), "256x128*");
}

}  // namespace

TEST(FindVariableRateCamera, FirstWithTheSwitchElseTheLastCamera) {
  FrameTestDoc plain1("1"), with("2"), plain2("3"), with2("4");
  with.hasTrec = true;
  with2.hasTrec = true;
  using List = std::vector<pelmora::CDevCtlDoc*>;
  const struct {
    List cameras;
    pelmora::CDevCtlDoc* expected;
  } cases[] = {
      {{}, nullptr},
      {{&plain1}, &plain1},
      {{&plain1, &plain2}, &plain2},
      {{&plain1, &with, &plain2, &with2}, &with},
      {{&plain2, &with2}, &with2},
  };
  for (const auto& c : cases) EXPECT_EQ(pelmora::FindVariableRateCamera(c.cameras), c.expected) << c.cameras.size();
}
