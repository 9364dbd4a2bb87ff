// Settings of several values through each server and its camera stand-in. The server cuts the
// text of such a setting into one tt value per word (or per comma-separated piece) and refuses a
// command whose parameter table lists fewer values than the text holds; the camera takes every
// value, and its next inquiry answers the setting whole. The playback copies, which only the
// camera sets, read back whole as well.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zelov56/tests/ConnectedControl.h"

namespace zelov56 {
namespace {

using namespace platform::com;

struct SetCase {
  int16_t id;
  const char* name;
  const char* text;     // as the program sets it and reads it back
  const char* inquiry;  // the inquiry's argument (a LUT block's "offset,count"), else empty
};

struct CameraCase {
  int16_t id;
  const char* name;
  std::vector<std::string> pieces;  // the camera's values
  const char* text;                 // what the server reads
};

// The camera's values of a setting, joined by blanks, as the program's text with its commas
// (the separators of the comma-separated settings) read as blanks.
std::string AsCameraHolds(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (c == ',') c = ' ';
  return out;
}

template <class Control>
class MultiValueParams : public testing::ConnectedControlOf<Control> {
 protected:
  using Base = testing::ConnectedControlOf<Control>;

  void SetAndReadBack(const std::vector<SetCase>& cases) {
    for (const SetCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " \"" + c.text + "\"");
      int32_t seq = 0;
      ASSERT_EQ(this->control->Set(c.id, c.text, &seq), S_OK);
      ASSERT_EQ(this->Status(seq), 0);
      EXPECT_EQ(this->camera->tt.Value(c.name), AsCameraHolds(c.text));
      ASSERT_EQ(this->control->Inquiry(c.id, c.inquiry, &seq), S_OK);
      ASSERT_EQ(this->Status(seq), 0);
      EXPECT_EQ(this->Get(c.id), c.text);
    }
  }

  void ReadFromCamera(const std::vector<CameraCase>& cases) {
    for (const CameraCase& c : cases) {
      SCOPED_TRACE(c.name);
      this->camera->tt.SetValue(c.name, c.pieces);
      int32_t seq = 0;
      ASSERT_EQ(this->control->Inquiry(c.id, "", &seq), S_OK);
      ASSERT_EQ(this->Status(seq), 0);
      EXPECT_EQ(this->Get(c.id), c.text);
    }
  }

  // The network setting is written without the MAC address, which the camera keeps.
  void NetworkSettingKeepsTheMac() {
    this->camera->tt.SetValue("G_ETHCFG", {"0011223344AA 192.168.0.10/255.255.255.0 -"});
    int32_t seq = 0;
    ASSERT_EQ(this->control->Set(1048, "10.1.2.3/255.255.0.0 10.1.0.1", &seq), S_OK);
    ASSERT_EQ(this->Status(seq), 0);
    ASSERT_EQ(this->control->Inquiry(1048, "", &seq), S_OK);
    ASSERT_EQ(this->Status(seq), 0);
    EXPECT_EQ(this->Get(1048), "0011223344AA 10.1.2.3/255.255.0.0 10.1.0.1");
    // Without a gateway.
    ASSERT_EQ(this->control->Set(1048, "10.1.2.4/255.255.0.0 -", &seq), S_OK);
    ASSERT_EQ(this->Status(seq), 0);
    ASSERT_EQ(this->control->Inquiry(1048, "", &seq), S_OK);
    ASSERT_EQ(this->Status(seq), 0);
    EXPECT_EQ(this->Get(1048), "0011223344AA 10.1.2.4/255.255.0.0 -");
  }
};

using WkCameraParams = MultiValueParams<CZeloV6Ctrl>;
using QvCameraParams = MultiValueParams<CZeloV5Ctrl>;

TEST_F(WkCameraParams, EveryValueOfASettingReachesTheCameraAndReadsBack) {
  NetworkSettingKeepsTheMac();
  SetAndReadBack({
      {2063, "R_IMAGETRIG", "ON MID", ""},
      {2052, "R_AUTOEXP", "ON CENTER HIGH 5", ""},
      {2062, "R_PHOTOAREA", "-16 -12 32 24", ""},
      {1066, "G_TRIGIF", "TRIG2 NEGA POSI", ""},
      {1105, "G_TRIGIFEX", "BOTH POSI NEGA", ""},
      {1091, "G_DIO", "NEGA POSI NEGA", ""},
      {2036, "R_ESTMODE", "EST1 NEGA POSI", ""},
      {2033, "R_SH_CUSTOM", "250 2 0", ""},
      {1079, "G_VIDEODISP", "0 0 640 480 32768 32768", ""},
      {1070, "G_CHP_SEL", "1 00000101", ""},
      {1089, "G_VSCROLL", "16 8", ""},
      {2086, "R_ITCUSTOM", "DIST 5 6", ""},
      {3086, "P_ITCUSTOM", "RATE 10 20", ""},
      {1111, "G_DISPMODE", "1920 1080 32 60", ""},
      {2082, "R_DUALREC_PRI", "1,2,10 20 30 11 21 31 ", ""},
      {2083, "R_DUALREC_SEC", "0,1,5 6 7 ", ""},
      {2085, "R_IFSZW", "0,ON,1,0 0 640 480 ", ""},
      {2093, "R_LUTDATA", "128,3,10 20 30 ", "128,3"},
      {3093, "P_LUTDATA", "0,2,4095 0 ", "0,2"},
  });
  ReadFromCamera({
      {3063, "P_IMAGETRIG", {"ON", "HIGH"}, "ON HIGH"},
      {3052, "P_AUTOEXP", {"ON", "FULL", "NORMAL", "3"}, "ON FULL NORMAL 3"},
      {3062, "P_PHOTOAREA", {"0", "0", "64", "48"}, "0 0 64 48"},
      {3036, "P_ESTMODE", {"EST2", "POSI", "NEGA"}, "EST2 POSI NEGA"},
      {3033, "P_SH_CUSTOM", {"500", "1", "0"}, "500 1 0"},
      {3082, "P_DUALREC_PRI", {"1", "2", "10 20 30 "}, "1,2,10 20 30 "},
      {3083, "P_DUALREC_SEC", {"3", "4", ""}, "3,4,"},
      {3085, "P_IFSZW", {"1", "OFF", "1", "8 8 32 24 "}, "1,OFF,1,8 8 32 24 "},
  });
}

TEST_F(QvCameraParams, EveryValueOfASettingReachesTheCameraAndReadsBack) {
  NetworkSettingKeepsTheMac();
  SetAndReadBack({
      {2063, "R_IMAGETRIG", "ON LOW", ""},
      {2052, "R_AUTOEXP", "ON UPPER LOW 2", ""},
      {2062, "R_PHOTOAREA", "-8 -6 16 12", ""},
      {2033, "R_SH_CUSTOM", "250 2 0", ""},
      {1079, "G_VIDEODISP", "0 0 320 240 16384 16384", ""},
      {1070, "G_CHP_SEL", "1 00000011", ""},
      {1089, "G_VSCROLL", "4 12", ""},
  });
  ReadFromCamera({
      {3063, "P_IMAGETRIG", {"ON", "HIGH"}, "ON HIGH"},
      {3052, "P_AUTOEXP", {"ON", "FULL", "NORMAL", "3"}, "ON FULL NORMAL 3"},
      {3062, "P_PHOTOAREA", {"0", "0", "64", "48"}, "0 0 64 48"},
      {3036, "P_ESTMODE", {"EST2", "POSI", "NEGA"}, "EST2 POSI NEGA"},
      {3033, "P_SH_CUSTOM", {"500", "1", "0"}, "500 1 0"},
  });
}

}  // namespace
}  // namespace zelov56
