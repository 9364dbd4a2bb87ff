// What a connection hands the cameras and the main window beyond connecting them, on fakes: the
// program's on-screen display and warning display settings sent while a QV or WK pass finishes,
// the live-display switch put back to LIVE_ENABLE by the connection set-up, and the individual
// parameter control bar hidden when every camera is disconnected.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pelmora/cambar/tests/connect_fakes.h"
#include "platform/window/MessageBox.h"

namespace cambar_test {
namespace {

using namespace pelmora;
using namespace pelmora::cambar;
namespace pw = platform::window;

// A confirmed camera configuration dialog; afterwards it finds nothing to change.
struct SettingsConfigDialog : ICameraConfigRun {
  explicit SettingsConfigDialog(bool nothingToChange) : nothing(nothingToChange) {}
  bool NothingToChange() override { return nothing; }
  int DoModal() override { return 1; }
  int Choice() override { return 1; }
  std::map<std::string, std::string> NewConfigurations() override { return {}; }
  bool nothing;
};

// Sets the bar's configuration-changed mark as a confirmed configuration dialog does.
void MarkConfigurationChanged(BarFixture& f, CDevCtlDoc& doc) {
  auto confirmed = std::make_shared<bool>(false);
  f.bar->createCameraConfig = [confirmed](const std::vector<CDevCtlDoc*>&) {
    auto dialog = std::make_unique<SettingsConfigDialog>(*confirmed);
    *confirmed = true;
    return std::unique_ptr<ICameraConfigRun>(std::move(dialog));
  };
  ASSERT_EQ(f.bar->RunCameraConfiguration({&doc}, true), 1);
  ASSERT_TRUE(f.bar->IsConfigChanged());
}

bool SentParam(const ConnectDoc& doc, int id, const std::string& text) {
  return std::find(doc.params.begin(), doc.params.end(), std::make_pair(id, text)) != doc.params.end();
}
bool SentAnyOf(const ConnectDoc& doc, std::initializer_list<int> ids) {
  return std::any_of(doc.params.begin(), doc.params.end(), [&](const auto& p) {
    return std::find(ids.begin(), ids.end(), p.first) != ids.end();
  });
}

TEST(ZeloBarConnectSettings, DisplaySettingsGoToTheCamerasOfTheFinishingPass) {
  OsdParam osd;
  osd.cafm = "ON";
  osd.displayMode = "ALWAYS";
  osd.display = "ALL";
  osd.frameCount = "C";
  osd.iboxDateTime = "CRNT";
  osd.relTime = 1;
  const struct {
    const char* what;
    int type;
    int paramSet;
    bool given;
    bool sent;
  } rows[] = {
      {"QV", kDocTypeQv, 1, true, true},
      {"WK", kDocTypeWk, 1, true, true},
      {"WK without CONNECT_PARAM_SET", kDocTypeWk, 0, true, false},
      {"QV without the program's settings", kDocTypeQv, 1, false, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    pw::MessageBoxScript boxes;
    BarFixture f;
    f.options.connectParamSet = r.paramSet;
    if (r.given) {
      f.options.connectOsd = osd;
      f.options.warningDisp = 0x35;  // only the five warnings of the options are taken
    }
    ConnectDoc& doc = AddConnectDoc(f, r.type, 1, r.type == kDocTypeQv ? "qv5" : "wk3");
    doc.SetConnected(true);
    doc.m_strState = "READY";
    (r.type == kDocTypeQv ? f.v5 : f.v6)->connected.insert(1);
    if (r.type == kDocTypeQv) f.bar->FinishV5Connect();
    else f.bar->FinishV6Connect();
    if (r.sent) {
      EXPECT_TRUE(SentParam(doc, 1081, "ON"));
      EXPECT_TRUE(SentParam(doc, 1804, "ALWAYS"));
      EXPECT_TRUE(SentParam(doc, 1052, "ALL"));
      EXPECT_TRUE(SentParam(doc, 1024, "C"));
      EXPECT_TRUE(SentParam(doc, 1098, "CRNT"));
      EXPECT_TRUE(SentParam(doc, 1102, "TRIG"));
      EXPECT_TRUE(SentParam(doc, 1087, "21"));
    } else {
      EXPECT_FALSE(SentAnyOf(doc, {1081, 1804, 1052, 1024, 1098, 1102, 1087}));
    }
    EXPECT_TRUE(f.bar->RoundDone(r.type == kDocTypeQv ? kGenQv : kGenWk));
  }
}

TEST(ZeloBarConnectSettings, TheSetUpPutsTheLiveSwitchBackToLiveEnable) {
  const struct {
    int liveEnable;
    int paramSet;
    bool configChanged;
    std::vector<bool> expected;
  } rows[] = {{0, 1, false, {false}}, {1, 1, false, {true}}, {0, 0, false, {}}, {0, 1, true, {}}};
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.liveEnable) + std::to_string(r.paramSet) + std::to_string(r.configChanged));
    pw::MessageBoxScript boxes;
    BarFixture f;
    f.options.liveEnable = r.liveEnable;
    f.options.connectParamSet = r.paramSet;
    f.options.connectLStopCount = 0;
    ConnectDoc& doc = AddConnectDoc(f, kDocTypeWk, 1, "wk3");
    doc.SetConnected(true);
    f.bar->SetConnectedCounts(0, 0, 1, 0);
    if (r.configChanged) MarkConfigurationChanged(f, doc);
    std::vector<bool> switched;
    f.bar->setLiveSwitch = [&](bool on) { switched.push_back(on); };
    f.bar->CompleteConnection();
    EXPECT_EQ(switched, r.expected);
  }
}

TEST(ZeloBarConnectSettings, DisconnectingHidesTheParameterControlBar) {
  pw::MessageBoxScript boxes;
  BarFixture f;
  std::vector<bool> shown;
  f.bar->showParamControlBar = [&](bool show) { shown.push_back(show); };
  EXPECT_EQ(f.bar->DisconnectAll(), 1);
  EXPECT_EQ(shown, std::vector<bool>{false});
}

}  // namespace
}  // namespace cambar_test
