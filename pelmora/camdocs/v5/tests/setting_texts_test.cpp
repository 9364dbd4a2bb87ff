// The recording and playback setting texts and the identity and status texts of the QV
// document, read from a camera whose parameters are a table of texts.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pelmora/camdocs/v5/tests/SettingsFixture.h"

namespace pelmora {
namespace {

using QvSettingTexts = camdocs_test::QvSettingsFixture<>;
using Getter = std::string (CZeloV5Doc::*)();

TEST_F(QvSettingTexts, CameraValuesBecomeTheShownTexts) {
  struct Row {
    int id;
    const char* camera;
    Getter getter;
    const char* shown;
  } rows[] = {
      {2021, "3100", &CZeloV5Doc::GetRecWhiteBalanceText, "3100K"},
      {2021, "AUTO", &CZeloV5Doc::GetRecWhiteBalanceText, "AUTO"},
      {2021, "SET", &CZeloV5Doc::GetRecWhiteBalanceText, "SET"},
      {2021, "", &CZeloV5Doc::GetRecWhiteBalanceText, "K"},
      {3021, "9000", &CZeloV5Doc::GetPlayWhiteBalanceText, "9000K"},
      {2025, "NORMAL", &CZeloV5Doc::GetRecKneeText, "ON"},
      {2025, "OFF", &CZeloV5Doc::GetRecKneeText, "OFF"},
      {3025, "NORMAL", &CZeloV5Doc::GetPlayKneeText, "ON"},
      {2022, "MID", &CZeloV5Doc::GetRecEnhanceText, "NORMAL"},
      {2022, "HIGH", &CZeloV5Doc::GetRecEnhanceText, "HIGH"},
      {3022, "MID", &CZeloV5Doc::GetPlayEnhanceText, "NORMAL"},
      {2024, "50", &CZeloV5Doc::GetRecChromaText, " 50%"},
      {3024, "150", &CZeloV5Doc::GetPlayChromaText, "150%"},
      {2004, "7", &CZeloV5Doc::GetRecSceneText, "7"},
      {2033, "1 100000 0", &CZeloV5Doc::GetRecCustomShutterText, "10us"},
      {2033, "125 1000000000 0", &CZeloV5Doc::GetRecCustomShutterText, "0.1us"},
      {2033, "1 3 0", &CZeloV5Doc::GetRecCustomShutterText, "333333us"},
      {2033, "", &CZeloV5Doc::GetRecCustomShutterText, "0us"},
      {2026, "1/1000", &CZeloV5Doc::GetRecShutterText, "1/1000"},
      {2052, "  ON NORMAL FULL 0 ", &CZeloV5Doc::GetRecAutoExposureText, "ON NORMAL FULL 0"},
  };
  for (const Row& r : rows) {
    cam().values[r.id] = r.camera;
    EXPECT_EQ((doc.*r.getter)(), r.shown) << r.id << " '" << r.camera << "'";
  }
  // A custom shutter shows its exposure instead of the keyword, on either side.
  cam().values[2026] = "CUSTOM";
  cam().values[2033] = "2500 1000000 0";
  EXPECT_EQ(doc.GetRecShutterText(), "2500us");
  EXPECT_EQ(doc.GetRecShutterNumber(), 2);
  cam().values[2026] = "1/2k";
  EXPECT_EQ(doc.GetRecShutterNumber(), 1000);
  doc.m_shutterValues.valid = 0;  // the play side shows its custom shutter only once read
  cam().values[3026] = "CUSTOM";
  EXPECT_EQ(doc.GetPlayShutterText(), "---");
  doc.m_shutterValues.valid = 1;
  cam().values[3033] = "125 1000000000 0";
  EXPECT_EQ(doc.GetPlayShutterText(), "0.1us");
  EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(QvSettingTexts, CustomRateAndSizeWhileTheCameraUsesACustomFrame) {
  cam().values[2502] = "2000";
  cam().values[2503] = "640x480";
  cam().values[2054] = "500 1 512x256 0 0 0 0 0";
  cam().values[2514] = "TRUE";
  EXPECT_EQ(doc.GetRecRateText(), "500*");
  EXPECT_EQ(doc.GetFrameSizeText(), "512x256*");
  cam().values[2514] = "FALSE";
  EXPECT_EQ(doc.GetRecRateText(), "2000");
  EXPECT_EQ(doc.GetFrameSizeText(), "640x480");
}

TEST_F(QvSettingTexts, LowLightPeriodAsARate) {
  struct Row {
    const char* period;
    const char* rate;
  } rows[] = {{"4000", "250pps"}, {"0", "0pps"}, {"3", "333333pps"}, {"-1", ""}};
  for (const Row& r : rows) {
    cam().values[1065] = r.period;
    EXPECT_EQ(doc.GetLowLightRateText(), r.rate) << r.period;
  }
  Disconnect();
  EXPECT_EQ(doc.GetLowLightPeriod(), 0);
  EXPECT_EQ(doc.GetLowLightRateText(), "0pps");
}

TEST_F(QvSettingTexts, MonochromeAndEmptyMemory) {
  cam().values[2021] = "3100";
  cam().values[2024] = "100";
  cam().values[3005] = "START";
  cam().values[3046] = "12:00:00";
  Monochrome();
  EXPECT_EQ(doc.GetRecWhiteBalanceText(), "---");
  EXPECT_EQ(doc.GetRecChromaText(), "---");
  EXPECT_EQ(doc.GetPlayChromaText(), "---");
  EXPECT_EQ(doc.GetPlayWhiteBalanceText(), "---");
  EXPECT_EQ(doc.GetPlayTriggerSelectText(), "START");
  EmptyMemory();
  EXPECT_EQ(doc.GetPlayTriggerSelectText(), "");  // empty, not "---"
  EXPECT_EQ(doc.GetPlayRecTimeText(), "");
  Disconnect();
  // The monochrome recording and camera still show "---" without a camera.
  EXPECT_EQ(doc.GetPlayWhiteBalanceText(), "---");
  EXPECT_EQ(doc.GetRecChromaText(), "---");
}

TEST_F(QvSettingTexts, WithoutACameraTheKeptTextsOrDashes) {
  Disconnect();
  doc.RecParam().SetItem(14, "HIGH");  // GAIN of the last parameter set
  EXPECT_EQ(doc.GetRecGainText(), "HIGH");
  for (Getter g : {&CZeloV5Doc::GetPlaySceneText, &CZeloV5Doc::GetPlayShutterText,
                   &CZeloV5Doc::GetPlayTriggerSelectText, &CZeloV5Doc::GetPlayRecRateText,
                   &CZeloV5Doc::GetRecAutoExposureText, &CZeloV5Doc::GetPlayRecTimeText,
                   &CZeloV5Doc::GetRecRateText, &CZeloV5Doc::GetEstModeText,
                   &CZeloV5Doc::GetMemorySizeText, &CZeloV5Doc::GetDeviceVersionText,
                   &CZeloV5Doc::GetBatteryStatusText, &CZeloV5Doc::GetZeroCountText,
                   &CZeloV5Doc::GetIpAddressText, &CZeloV5Doc::GetConnectedMacAddressText})
    EXPECT_EQ((doc.*g)(), "---");
  EXPECT_EQ(doc.GetRecCustomShutterText(), "0us");
  EXPECT_EQ(doc.GetRecShutterNumber(), -1);
  EXPECT_EQ(doc.GetTriggerValue(), 0);
  EXPECT_EQ(doc.GetDeviceSubVersionText(), "");
  EXPECT_EQ(doc.GetHardwareRevisionText(), "");
  EXPECT_EQ(doc.GetSystemTimeText(), "");
  EXPECT_EQ(doc.GetMacAddressText(), "--:--:--:--:--:--");
  doc.m_tableEntry.cid = "0042";
  EXPECT_EQ(doc.GetSerialNumberText(), "0042");
  EXPECT_EQ(doc.GetModelCodeText(), "qv5 ");
  EXPECT_TRUE(Sets().empty());
}

TEST_F(QvSettingTexts, IdentityAndStatusTexts) {
  struct Row {
    int id;
    const char* camera;
    Getter getter;
    const char* shown;
  } rows[] = {
      {1048, "0011AABBCCDD 192.168.0.10", &CZeloV5Doc::GetMacAddressText, "00-11-AA-BB-CC-DD"},
      {1048, "   ", &CZeloV5Doc::GetMacAddressText, "   "},
      {1048, "ABC", &CZeloV5Doc::GetMacAddressText, "AB-C"},
      {1032, "1.03 2.10", &CZeloV5Doc::GetDeviceVersionText, "1.03"},
      {1032, "1.03 2.10", &CZeloV5Doc::GetDeviceSubVersionText, "2.10"},
      {1032, "1.03", &CZeloV5Doc::GetDeviceSubVersionText, "1.03"},
      {1032, "1.03 2.10 x", &CZeloV5Doc::GetDeviceVersionText, "1.03 2.10 x"},
      {1033, "953", &CZeloV5Doc::GetMemorySizeText, "999 MB"},
      {1033, "954", &CZeloV5Doc::GetMemorySizeText, "1.0 GB"},
      {1033, "1465", &CZeloV5Doc::GetMemorySizeText, "1.5 GB"},
      {1033, "15625", &CZeloV5Doc::GetMemorySizeText, "16.3 GB"},
      {1051, "AC 80%", &CZeloV5Doc::GetBatteryStatusText, "80%"},
      {1051, "AC", &CZeloV5Doc::GetBatteryStatusText, ""},
      {1017, " qv8 ", &CZeloV5Doc::GetModelCodeText, "qv8"},
      {1017, " qv8 ", &CZeloV5Doc::GetDeviceTypeText, " qv8 "},
      {1092, "B", &CZeloV5Doc::GetHardwareRevText, "B"},
  };
  for (const Row& r : rows) {
    cam().values[r.id] = r.camera;
    EXPECT_EQ((doc.*r.getter)(), r.shown) << r.id << " '" << r.camera << "'";
  }
  EXPECT_EQ(doc.GetZeroCountText(), "0");
  for (bool connected : {true, false}) {
    cam().connected = connected;
    doc.m_tableEntry.camNo = 0;
    EXPECT_EQ(doc.GetHeadNumberLabel(), "---");
    doc.m_tableEntry.camNo = 3;
    EXPECT_EQ(doc.GetHeadNumberLabel(), "3");
  }
}

TEST_F(QvSettingTexts, OwnRecordingRecordByNameAddressCidAndType) {
  doc.m_tableEntry.name = "cam-a";
  doc.m_tableEntry.ipAddress = "192.168.0.10";
  doc.m_tableEntry.cid = "0042";
  const auto record = [](const char* name, const char* ip, const char* cid, const char* type) {
    CRecParam r;
    if (name) r.SetItem(0, name);
    if (ip) r.SetItem(1, ip);
    if (cid) r.SetItem(2, cid);
    if (type) r.SetItem(4, type);
    return r;
  };
  EXPECT_TRUE(doc.IsOwnRecParam(record("cam-a", "192.168.0.10", "0042", "qv5 ")));
  EXPECT_FALSE(doc.IsOwnRecParam(record("cam-a", "192.168.0.11", "0042", "qv5 ")));
  EXPECT_FALSE(doc.IsOwnRecParam(record("cam-a", "192.168.0.10", "0042", "qv8 ")));
  EXPECT_FALSE(doc.IsOwnRecParam(record("cam-b", "192.168.0.10", "0042", "qv5 ")));
  // A record read back from its file has lost the blanks around its texts.
  EXPECT_TRUE(doc.IsOwnRecParam(record("cam-a", "192.168.0.10", "0042", "qv5")));
  EXPECT_FALSE(doc.IsOwnRecParam(record("cam-a", nullptr, "0042", "qv5 ")));
  Disconnect();  // no camera needed
  EXPECT_TRUE(doc.IsOwnRecParam(record("cam-a", "192.168.0.10", "0042", "qv5 ")));
}

}  // namespace
}  // namespace pelmora
