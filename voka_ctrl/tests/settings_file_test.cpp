// The per-camera settings file: what a save writes and a load restores, the keys whose reading
// changes or refuses a value, and where the file goes when the controller's folder cannot take it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "telgar/tests/TelgarTestEnv.h"
#include "ulvolib/Utility/IniFile.h"
#include "ulvolib/Utility/ulvoException.h"
#include "voka_ctrl/SettingsFile.h"

namespace voka_ctrl {
namespace {

namespace fs = std::filesystem;
using telgar::testing::TelgarTestEnv;

std::string Fresh(const std::string& name) {
  const std::string folder = TelgarTestEnv::Get().Folder("settings-" + name);
  for (const auto& e : fs::directory_iterator(folder)) fs::remove_all(e.path());
  return folder;
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path);
  out << text;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

CV4Settings Camera() {
  CV4Settings s;
  const uint8_t mac[6] = {0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};
  std::copy(mac, mac + 6, s.cinfo.begin() + Cinfo::kMac);
  return s;
}

TEST(VokaSettingsFile, ASavedCameraLoadsBackAsItWas) {
  const std::string folder = Fresh("roundtrip");
  CV4Settings a = Camera();
  a.drpId = 7;
  a.lgtMode = false;
  a.plyRate = -3;
  a.plyBeg = 10;
  a.plyEnd = 20;
  a.svrMode = 1;
  a.saveBeg = 11;
  a.saveEnd = 19;
  a.rec.trgSel = CV4::kEnd;
  a.rec.trgFrames = {1, 2, 3, 4};
  a.rec.trgNega = false;
  a.rec.SetTriggerDelay(2, 12);
  a.rec.SetTriggerDelay(3, 5);
  a.rec.SetGainSelect(2);
  a.rec.WhiteBalances()[3].red = 90;
  a.rec.Gains()[1] = {"+6db", 1, 3, 2};
  a.rec.SelectWhiteBalance("9000K");
  a.rec.SelectEnhancement("HIGH");
  a.rec.SelectGain("+12db");
  a.rec.SelectFrameRate("60");
  a.rec.SelectShutter("100");
  a.rec.SetCustomExposure(123400);
  a.rec.comment = "a comment, with commas";
  a.rec.nscene = 4;
  a.rec.rotation = 0x21;
  a.rec.PutSetdWord(Setd::kRedPaint, 0xFFFF);  // -1
  a.rec.PutSetdWord(Setd::kBluePaint, 5);
  a.rec.PutSetdWord(Setd::kRedWhiteClip, 200);
  a.rec.PutSetdWord(Setd::kGreenWhiteClip, 201);
  a.rec.PutSetdWord(Setd::kBlueWhiteClip, 202);
  a.rec.PutSetdWord(Setd::kGammaMode, 2);  // only a stored 1 is written as set
  a.rec.PutSetdWord(Setd::kPedestalLevel, static_cast<uint16_t>(-30));
  a.play.trgSel = CV4::kCenter;
  uint8_t* when = a.play.image.data() + FrameHead::kTriggerDate;
  const uint8_t stamp[7] = {0x07, 0xDC, 9, 5, 14, 28, 34};
  std::copy(stamp, stamp + 7, when);

  const SettingsFolders folders{folder, ""};
  const std::string path = CV4WIniFile(folders).SaveCamera(a);
  EXPECT_EQ(path, folder + "/voka_001B2C3D4E5F.ini");
  const ulvo::RIniFile ini(path);
  EXPECT_EQ(ini.GetString("GEN", "MAC_ADR", ""), "001B2C3D4E5F");
  EXPECT_EQ(ini.GetString("REC", "R_PAINT", ""), "65535");
  EXPECT_EQ(ini.GetString("REC", "GAMA_MODE", ""), "0");
  EXPECT_EQ(ini.GetString("REC", "B_WCLIP", ""), "202");
  EXPECT_EQ(ini.GetString("PLAY", "TRGTIME", ""), "2012/9/5 14:28:34");
  EXPECT_EQ(ini.GetString("REC", "CUR_SHTSEL", ""), "100");

  CV4Settings b = Camera();
  EXPECT_EQ(CV4RIniFile(folders).LoadCamera(b), path);
  EXPECT_EQ(b.drpId, 7);
  EXPECT_FALSE(b.lgtMode);
  EXPECT_EQ(b.plyRate, -3);
  EXPECT_EQ(b.plyBeg, 10);
  EXPECT_EQ(b.plyEnd, 20);
  EXPECT_EQ(b.svrMode, 1);
  EXPECT_EQ(b.saveBeg, 11);
  EXPECT_EQ(b.saveEnd, 19);
  EXPECT_EQ(b.rec.trgSel, CV4::kEnd);
  EXPECT_EQ(b.rec.trgFrames, a.rec.trgFrames);
  EXPECT_FALSE(b.rec.trgNega);
  EXPECT_EQ(b.rec.TriggerDelay(2), 12);
  EXPECT_EQ(b.rec.TriggerDelay(3), 5);
  EXPECT_EQ(b.rec.GainSelect(), 2u);
  EXPECT_EQ(b.rec.WhiteBalances()[3].red, 90);
  EXPECT_EQ(b.rec.Gains()[1].numerator, 3);
  EXPECT_EQ(b.rec.Gains()[1].denominator, 2);
  EXPECT_EQ(b.rec.WhiteBalance().name, "9000K");
  EXPECT_EQ(b.rec.Enhancement().name, "HIGH");
  EXPECT_EQ(b.rec.Gain().name, "+12db");
  EXPECT_EQ(b.rec.FrameRate().name, "60");
  EXPECT_EQ(b.rec.Shutter().name, "100");
  EXPECT_EQ(b.rec.Shutters()[0].exposure, 123400u);
  EXPECT_EQ(b.rec.comment, a.rec.comment);
  EXPECT_EQ(b.rec.nscene, 4);
  EXPECT_EQ(b.rec.rotation, 0x21);
  EXPECT_EQ(static_cast<int16_t>(b.rec.SetdWord(Setd::kRedPaint)), -1);
  EXPECT_EQ(b.rec.SetdWord(Setd::kBluePaint), 5);
  EXPECT_EQ(b.rec.SetdWord(Setd::kRedWhiteClip), 200);
  EXPECT_EQ(b.rec.SetdWord(Setd::kGreenWhiteClip), 201);
  EXPECT_EQ(b.rec.SetdWord(Setd::kBlueWhiteClip), 202);
  EXPECT_EQ(b.rec.SetdWord(Setd::kGammaMode), 0);
  EXPECT_EQ(static_cast<int16_t>(b.rec.SetdWord(Setd::kPedestalLevel)), -30);
  EXPECT_EQ(b.play.trgSel, CV4::kCenter);
  // The trigger time of the play set's frame image comes back as the saved trigger time.
  const std::array<uint8_t, 8> saved = {0x07, 0xDC, 0x09, 0x05, 0x0E, 0x1C, 0x22, 0x00};
  EXPECT_EQ(b.play.savedTriggerTime, saved);
}

TEST(VokaSettingsFile, KeysThatAreReadDifferently) {
  const std::string folder = Fresh("keys");
  const SettingsFolders folders{folder, ""};
  const std::string path = folder + "/voka_001B2C3D4E5F.ini";
  struct Case {
    const char* text;
    void (*check)(const CV4Settings&);
  } cases[] = {
      {"[REC]\nTRG_SEL=7\n[PLAY]\nTRG_SEL=-1\nTRGTIME=2012/9/5\n",
       [](const CV4Settings& s) {
         EXPECT_EQ(s.rec.trgSel, CV4::kStart);
         EXPECT_EQ(s.play.trgSel, CV4::kStart);
         std::array<uint8_t, 8> none;
         none.fill(0xFF);
         EXPECT_EQ(s.play.savedTriggerTime, none);  // fewer than six numbers
       }},
      {"[REC]\nGALOW_COEFDENO=0\nR_PAINT=65535\nB_PAINT=383\nLNRMSKK2=300\nGAMA_MODE=5\n",
       [](const CV4Settings& s) {
         EXPECT_EQ(s.rec.Gains()[0].denominator, 1);
         EXPECT_EQ(static_cast<int16_t>(s.rec.SetdWord(Setd::kRedPaint)), -1);
         EXPECT_EQ(s.rec.SetdWord(Setd::kBluePaint), 0x7F);  // low 8 bits, signed
         EXPECT_EQ(s.rec.SetdWord(Setd::kMaskCoefficient1 + 2), 300 & 0xFF);
         EXPECT_EQ(s.rec.SetdWord(Setd::kGammaMode), 1);
       }},
      {"",  // no keys at all: the defaults
       [](const CV4Settings& s) {
         EXPECT_TRUE(s.lgtMode);
         EXPECT_EQ(s.rec.trgFrames[CV4::kCustom], 100);
         EXPECT_EQ(s.rec.SetdWord(Setd::kRedWhiteClip), 214);
         EXPECT_EQ(s.rec.SetdWord(Setd::kMaskCoefficient1), 128);
         EXPECT_EQ(s.rec.SetdWord(Setd::kMaskCoefficient1 + 10), 0);
         EXPECT_EQ(s.play.WhiteBalance().name, "5000K");
         EXPECT_EQ(s.play.Enhancement().name, "LOW");
         EXPECT_EQ(s.play.Shutter().name, "OPEN");
         EXPECT_EQ(s.play.WhiteBalances()[0].red, 64);  // the file's defaults, not the table's
       }},
      // A range outside the memory or reversed is not taken.
      {"[GEN]\nPLY_BEG=30\nPLY_END=20\nSAVE_BEG=5\nSAVE_END=120\n",
       [](const CV4Settings& s) {
         EXPECT_EQ(s.plyBeg, 0);
         EXPECT_EQ(s.plyEnd, 119);
         EXPECT_EQ(s.saveBeg, 0);
         EXPECT_EQ(s.saveEnd, 119);
       }},
  };
  for (const Case& c : cases) {
    WriteText(path, c.text);
    CV4Settings s = Camera();
    CV4RIniFile(folders).LoadCamera(s);
    c.check(s);
  }
}

TEST(VokaSettingsFile, AFolderThatCannotBeWrittenSendsTheFileToThePerUserFolder) {
  const std::string user = Fresh("user") + "/tormavex";
  std::string module = Fresh("readonly");
  if (geteuid() == 0) {
    module = "/proc";  // permission bits do not stop the administrator; this folder takes no file
  } else {
    ::chmod(module.c_str(), 0555);
  }
  const SettingsFolders folders{module, user};
  CV4Settings a = Camera();
  a.drpId = 9;
  const std::string path = CV4WIniFile(folders).SaveCamera(a);
  EXPECT_EQ(path, user + "/voka_001B2C3D4E5F.ini");
  EXPECT_TRUE(fs::is_regular_file(path));
  CV4Settings b = Camera();
  EXPECT_EQ(CV4RIniFile(folders).LoadCamera(b), path);
  EXPECT_EQ(b.drpId, 9);

  // A file beside the module is read first when there is one.
  const std::string writable = Fresh("module");
  const SettingsFolders both{writable, user};
  WriteText(writable + "/voka_001B2C3D4E5F.ini", "[GEN]\nDRP_ID=3\n");
  CV4RIniFile(both).LoadCamera(b);
  EXPECT_EQ(b.drpId, 3);

  // Neither folder: the save fails and says where.
  const SettingsFolders none{module, "/proc/no-such-folder"};
  try {
    CV4WIniFile(none).SaveCamera(a);
    FAIL() << "saved into a folder that takes no file";
  } catch (const ulvo::ulvoException& e) {
    EXPECT_EQ(e.message, "VokaIF settings file write error. /proc/no-such-folder/voka_001B2C3D4E5F.ini");
    EXPECT_NE(e.osError, 0);
  }
  if (geteuid() != 0) ::chmod(module.c_str(), 0755);
}

TEST(VokaSettingsFile, ACommentWithALineBreakFailsTheSaveButKeepsTheOtherKeys) {
  const std::string folder = Fresh("linebreak");
  CV4Settings a = Camera();
  a.drpId = 5;
  a.rec.comment = "two\nlines";
  EXPECT_THROW(CV4WIniFile(SettingsFolders{folder, ""}).SaveCamera(a), ulvo::ulvoException);
  const std::string text = ReadText(folder + "/voka_001B2C3D4E5F.ini");
  EXPECT_NE(text.find("DRP_ID=5"), std::string::npos);
  EXPECT_EQ(text.find("lines"), std::string::npos);
}

}  // namespace
}  // namespace voka_ctrl
