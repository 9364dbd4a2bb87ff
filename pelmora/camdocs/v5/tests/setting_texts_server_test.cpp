// The QV document's recording setting writers and texts end to end: ZeloV5.so from the build
// drives the QV camera stand-in on loopback; what a writer takes as the shown text reaches the
// camera as the camera's value and reads back as the same shown text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camdocs/v5/tests/QvCameraFixture.h"

namespace pelmora {
namespace {

class QvSettingTextsOnV5Camera : public camdocs_test::QvOnV5CameraBase<> {
 protected:
  void SetUp() override { Connect(true); }
  void PrepareDocument(CZeloV5Doc& d) override { d.m_tableEntry.devType = "qv5 "; }
};

TEST_F(QvSettingTextsOnV5Camera, WrittenSettingsReadBackAsTheirTexts) {
  using Write = int (CZeloV5Doc::*)(const std::string&);
  using Read = std::string (CZeloV5Doc::*)();
  struct Row {
    Write write;
    const char* given;
    Read read;
    const char* shown;
    const char* sent;  // what reached the camera
  } rows[] = {
      {&CZeloV5Doc::SetGainText, "HIGH", &CZeloV5Doc::GetRecGainText, "HIGH", "R_GAIN HIGH"},
      {&CZeloV5Doc::SetKneeText, "ON", &CZeloV5Doc::GetRecKneeText, "ON", "R_KNEE NORMAL"},
      {&CZeloV5Doc::SetEnhanceText, "NORMAL", &CZeloV5Doc::GetRecEnhanceText, "NORMAL", "R_ENH MID"},
      {&CZeloV5Doc::SetChromaText, "150%", &CZeloV5Doc::GetRecChromaText, "150%", "R_CHROMA 150"},
      {&CZeloV5Doc::SetRecMessageText, " take 2 ", &CZeloV5Doc::GetRecMessageText, "take 2",
       "R_RMSG take 2"},
      {&CZeloV5Doc::SetTriggerPosText, "CENTER", &CZeloV5Doc::GetRecTriggerSelectText, "CENTER",
       "R_TSEL CENTER"},
  };
  for (const Row& r : rows) {
    TakeSets();
    EXPECT_EQ((doc.get()->*r.write)(r.given), 1) << r.given;
    EXPECT_EQ((doc.get()->*r.read)(), r.shown) << r.given;
    const std::vector<std::string> sent = TakeSets();
    EXPECT_NE(std::find(sent.begin(), sent.end(), r.sent), sent.end()) << r.sent;
  }
  // The EST mode keeps the camera's polarities, and is not written again when it holds.
  ASSERT_EQ(doc->SetParamText(2036, "OFF POSI NEGA"), 1);
  TakeSets();
  EXPECT_EQ(doc->SetEstModeText("EST1"), 1);
  EXPECT_EQ(doc->GetEstModeText(), "EST1");
  EXPECT_EQ(doc->GetEstPolarity2Text(), "NEGA");
  EXPECT_EQ(doc->SetEstModeText("EST1"), 1);
  EXPECT_EQ(TakeSets(), (std::vector<std::string>{"R_ESTMODE EST1 POSI NEGA"}));
  EXPECT_TRUE(boxes.calls().empty());
}

}  // namespace
}  // namespace pelmora
