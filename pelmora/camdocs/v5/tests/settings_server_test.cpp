// The QV document's setting writers end to end: ZeloV5.so from the build drives the QV camera
// stand-in on loopback; a value written through a writer is read back through its text, and
// the recording-parameter record goes back only to a camera of the same identity.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/camctl/tests/CamCtlTestEnv.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camdocs/v5/tests/QvCameraFixture.h"
#include "pelmora/settings/PlayRecParam.h"

namespace pelmora {
namespace {

using camctl_test::CamCtlTestEnv;

class QvSettingsOnV5Camera : public camdocs_test::QvOnV5CameraBase<> {
 protected:
  void SetUp() override { Connect(true); }
  void PrepareDocument(CZeloV5Doc& d) override {
    d.m_tableEntry.name = "QV-A";
    d.m_tableEntry.ipAddress = "127.0.0.1";
    d.m_tableEntry.cid = "0012";
    d.m_tableEntry.devType = "qv5 ";
  }
};

TEST_F(QvSettingsOnV5Camera, WrittenValuesReadBackThroughTheirTexts) {
  struct Row {
    const char* name;
    std::function<int()> write;
    std::function<std::string()> read;
    std::string expected;
  } rows[] = {
      {"IRIG switch", [&] { return doc->SetIrigSyncText("ON"); },
       [&] { return doc->GetIrigSyncText(); }, "ON"},
      {"exposure polarity", [&] { return doc->SetExposurePolarityCaption("Nega"); },
       [&] { return doc->GetExposurePolarityCaption(); }, "Nega"},
      {"server mode", [&] { return doc->SetServerModeText("SETTING"); },
       [&] { return doc->GetServerModeText(); }, "SETTING"},
      {"exposure phase", [&] { return doc->SetExposurePhase("180"); },
       [&] { return doc->GetExposurePhaseText(); }, "180"},
      {"depth", [&] { return doc->SetDepth("12"); }, [&] { return doc->GetDepthText(); }, "12bit"},
      {"warning display", [&] { return doc->SetWarningDisplay("3"); },
       [&] { return doc->GetWarningDisplayText(); }, "3"},
      {"CAFM", [&] { return doc->SetCafm("ON"); }, [&] { return doc->GetCafmText(); }, "ON"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.write(), 1) << r.name;
    EXPECT_EQ(r.read(), r.expected) << r.name;
  }
  const std::vector<std::string> written = TakeSets();
  // Captions reached the camera as its words.
  for (const char* line : {"G_EXPPOLAR NEGATIVE", "L_SVRMODE PRESERVE", "R_DEPTH 12"})
    EXPECT_NE(std::find(written.begin(), written.end(), line), written.end()) << line;
  // Written again, nothing reaches the camera, except for a caption: it is compared as given,
  // so the polarity's and the server mode's words are sent again.
  for (const Row& r : rows) {
    EXPECT_EQ(r.write(), 1) << r.name;
    const std::vector<std::string> again = TakeSets();
    if (std::string(r.name) == "exposure polarity")
      EXPECT_EQ(again, (std::vector<std::string>{"G_EXPPOLAR NEGATIVE"}));
    else if (std::string(r.name) == "server mode")
      EXPECT_EQ(again, (std::vector<std::string>{"L_SVRMODE PRESERVE"}));
    else
      EXPECT_TRUE(again.empty()) << r.name;
  }
}

TEST_F(QvSettingsOnV5Camera, RecordGoesBackOnlyToTheSameCamera) {
  const std::string folder = CamCtlTestEnv::Get().Folder("camdocs-v5-settings");
  const std::string path = folder + "/qv-settings.rec";
  ASSERT_EQ(doc->SetParamText(2014, "CAMDOC-A"), 1);  // R_RMSG, the record's comment
  ASSERT_TRUE(doc->StoreRecParam(path));
  CRecParam stored;
  ASSERT_TRUE(stored.Load(path));
  std::string text;
  EXPECT_TRUE(stored.GetItem(0, text));
  EXPECT_EQ(text, "QV-A");
  EXPECT_TRUE(stored.GetItem(10, text));
  EXPECT_EQ(text, "CAMDOC-A");
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    std::filesystem::create_directories(out);
    std::filesystem::copy_file(path, std::string(out) + "/qv-settings.rec",
                               std::filesystem::copy_options::overwrite_existing);
  }
  // Applied to the same camera, the record's comment comes back.
  ASSERT_EQ(doc->SetParamText(2014, "OTHER"), 1);
  EXPECT_EQ(doc->ApplyRecParam(path), 1);
  EXPECT_EQ(doc->GetParamText(2014), "CAMDOC-A");

  // The same record to a camera of another identity: refused, nothing sent.
  ASSERT_EQ(doc->SetParamText(2014, "OTHER"), 1);
  TakeSets();
  doc->m_tableEntry.ipAddress = "127.0.0.2";
  EXPECT_EQ(doc->ApplyRecParam(path), CZeloV5Doc::kRejectedRecParam);
  EXPECT_TRUE(TakeSets().empty());
  EXPECT_EQ(doc->GetParamText(2014), "OTHER");
}

TEST_F(QvSettingsOnV5Camera, TheLowLightSwitchComesBackAsItWasWhenTheRecordIsLoaded) {
  const std::string path = CamCtlTestEnv::Get().Folder("camdocs-v5-settings") + "/low-light.rec";
  constexpr int kLowLightItem = 8;
  struct Case {
    const char* name;
    std::function<int()> prepare;  // the camera's low-light setting when the record is saved
    const char* switchSaved;
    const char* switchMeanwhile;   // changed before the record is loaded back
  } cases[] = {
      {"switched off", [&] { return doc->SetLowLightText("OFF"); }, "OFF", "ON"},
      {"on at 30pps", [&] { return doc->SetLowLightText("30pps"); }, "ON", "OFF"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.prepare(), 1) << c.name;
    ASSERT_EQ(doc->GetLowLightSwitchText(), c.switchSaved) << c.name;
    ASSERT_TRUE(doc->StoreRecParam(path)) << c.name;
    CRecParam stored;
    ASSERT_TRUE(stored.Load(path)) << c.name;
    std::string lowLight;
    EXPECT_TRUE(stored.GetItem(kLowLightItem, lowLight)) << c.name;
    if (std::string(c.switchSaved) == "OFF") EXPECT_EQ(lowLight, "OFF") << c.name;
    else EXPECT_EQ(lowLight, "30pps") << c.name;
    ASSERT_EQ(doc->SetLowLightSwitch(c.switchMeanwhile), 1) << c.name;
    // The low-light setting is taken back; the shutter may not be: this camera's shutter list is
    // never read here (the program reads it when it connects), and a refused setting is named.
    EXPECT_NE(doc->ApplyRecParam(path), CZeloV5Doc::kRejectedRecParam) << c.name;
    const std::vector<std::string>& unset = doc->RecParam().unsetKeys;
    EXPECT_EQ(std::find(unset.begin(), unset.end(), "LOWLIGHT"), unset.end()) << c.name;
    EXPECT_EQ(doc->GetLowLightSwitchText(), c.switchSaved) << c.name;
  }
}

}  // namespace
}  // namespace pelmora
