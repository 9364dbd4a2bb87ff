// The parameter table against a host that records what the rows do: stored values, texts read
// back, the commands an apply sends in each state, the messages posted, the parameters
// reported as changed, and the failures with their texts.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "voka_ctrl/ParamTable.h"
#include "voka_ctrl/VokaErrors.h"

namespace voka_ctrl {
namespace {

constexpr int kReady = CVokaParamTable::kModeReady, kView = CVokaParamTable::kModeView,
              kLoop = CVokaParamTable::kModeLoop;

class Host : public CVokaParamHost, public CCameraWriter {
 public:
  CV4ParamData& ParamData() override { return data; }
  CCameraWriter& Camera() override { return *this; }
  std::string StateName() const override { return state; }
  void PostMessage(int id) override { posted.push_back(id); }
  void ParameterChanged(int id, const std::string& text) override { changed.emplace_back(id, text); }
  int Write(int id, uint32_t value) override {
    writes.emplace_back(id, value);
    // What a client reads and has been told while the camera has the command.
    if (watched >= 0) whileSent.push_back({Get(watched), changed.size()});
    return id == failingCommand ? -300 : 0;
  }
  int SetTriggerPosition(int frame) override { return Write(8, static_cast<uint32_t>(frame)); }
  int SetPlayPosition(int frame) override { return Write(21, static_cast<uint32_t>(frame)); }

  std::string Get(int id) { return CVokaParamTable::Read(id, *this); }
  void Set(int id, const std::string& text, int mode = kReady) { CVokaParamTable::Set(id, *this, text, mode); }

  CV4ParamData data;
  std::string state = "READY";
  int failingCommand = -1;
  int watched = -1;
  std::vector<std::pair<std::string, size_t>> whileSent;
  std::vector<int> posted;
  std::vector<std::pair<int, std::string>> changed;
  std::vector<std::pair<int, uint32_t>> writes;
};

// The text of the VokaIllegalParam a write raises ("" when it raises none).
std::string Refusal(Host& h, int id, const std::string& text, int mode = kReady) {
  try {
    h.Set(id, text, mode);
  } catch (const VokaIllegalParam& e) {
    EXPECT_EQ(e.code, 0);
    EXPECT_STREQ(e.file, "VokaPIF");
    return e.message;
  }
  return "";
}

TEST(VokaParamTable, HasTheControllersEightyFiveIdsAndEveryReadAnswers) {
  EXPECT_EQ(CVokaParamTable::Rows(), 85u);
  Host h;
  int readable = 0;
  for (int id = 1000; id < 7000; ++id) {
    if (!CVokaParamTable::Has(id)) continue;
    try {
      h.Get(id);
      ++readable;
    } catch (const VokaParamNotSupport& e) {
      EXPECT_EQ(e.message, "VokaIF Get not support.");
      EXPECT_EQ(e.code, id);
    }
  }
  EXPECT_EQ(readable, 84);  // all but 1557
  for (int id : {1557, 999, 2000, 9999}) EXPECT_THROW(h.Get(id), VokaParamNotSupport) << id;
  try {
    h.Set(1017, "voka");
    FAIL();
  } catch (const VokaParamNotSupport& e) {
    EXPECT_EQ(e.message, "VokaIF Set not support.");
  }
}

TEST(VokaParamTable, NumbersAreCheckedBeforeTheyAreStored) {
  Host h;
  EXPECT_EQ(Refusal(h, 1016, "128"), "Vokaif illegal param G_DEVID128");
  EXPECT_EQ(Refusal(h, 1016, "-1"), "Vokaif illegal param G_DEVID-1");
  EXPECT_EQ(Refusal(h, 1016, "127"), "");
  EXPECT_EQ(h.Get(1016), "127");
  EXPECT_EQ(Refusal(h, 2004, "70000"), "Vokaif illegal param R_SCENE70000");
  EXPECT_EQ(Refusal(h, 2004, "-1"), "");
  EXPECT_EQ(h.Get(2004), "65535");
  EXPECT_EQ(Refusal(h, 6201, "3"), "Vokaif illegal param RecSencorGain3");
  EXPECT_EQ(Refusal(h, 6201, "2"), "");
  EXPECT_EQ(h.Get(6201), "2");
  EXPECT_EQ(Refusal(h, 2026, "100"), "Vokaif illegal param R_SHUTTER100");  // not shorter than 1 ms
  EXPECT_EQ(Refusal(h, 2020, "+7db"), "Vokaif illegal param R_GAIN+7db");
  EXPECT_EQ(Refusal(h, 3021, "4000K"), "Vokaif illegal param P_WB4000K");
  EXPECT_EQ(Refusal(h, 2502, "1234"), "Vokaif illegal param R_FRATE1234");
  EXPECT_EQ(LeadingNumber("  -12abc"), -12);
  EXPECT_EQ(LeadingNumber("+7"), 7);
  EXPECT_EQ(LeadingNumber("x1"), 0);
  EXPECT_EQ(LeadingNumber("99999999999"), 2147483647);
  EXPECT_EQ(LeadingNumber("-99999999999"), -2147483647 - 1);
}

TEST(VokaParamTable, FramesAreRelativeToThePlayTrigger) {
  Host h;
  h.data.play.trgSel = CV4::kCenter;  // t = 60
  EXPECT_EQ(Refusal(h, 3001, "0"), "");
  EXPECT_EQ(h.data.playPosition, 60);
  EXPECT_EQ(Refusal(h, 3001, "-61"), "Vokaif illegal param P_CURFN-61");
  EXPECT_EQ(Refusal(h, 3001, "59"), "");
  EXPECT_EQ(h.Get(3001), "0 59");
  EXPECT_EQ(Refusal(h, 3001, "60"), "Vokaif illegal param P_CURFN60");
  EXPECT_EQ(h.writes, (std::vector<std::pair<int, uint32_t>>{{21, 60}, {21, 119}}));  // applied in READY

  // Ranges: with SVR_MODE 0 the play and save ranges move together.
  EXPECT_EQ(Refusal(h, 3012, "0 -10 10"), "");
  EXPECT_EQ(h.data.plyBeg, 50);
  EXPECT_EQ(h.data.plyEnd, 70);
  EXPECT_EQ(h.data.saveBeg, 50);
  EXPECT_EQ(h.data.saveEnd, 70);
  EXPECT_EQ(h.changed, (std::vector<std::pair<int, std::string>>{{3047, "0 -10 10"}}));
  h.changed.clear();
  h.data.svrMode = 1;
  EXPECT_EQ(Refusal(h, 3012, "0 -20 0"), "");
  EXPECT_EQ(h.data.plyBeg, 40);
  EXPECT_EQ(h.data.saveBeg, 50);
  EXPECT_TRUE(h.changed.empty());
  EXPECT_EQ(Refusal(h, 3012, "0 10 5"), "Vokaif illegal param P_PLAYFRAMRANGE0 10 5");
  EXPECT_EQ(Refusal(h, 3047, "0 -61 0"), "Vokaif illegal param P_SAVEFRMRANGE0 -61 0");
  EXPECT_EQ(Refusal(h, 3047, "0 0 60"), "Vokaif illegal param P_SAVEFRMRANGE0 0 60");
  EXPECT_EQ(Refusal(h, 3047, "0 -5"), "Vokaif illegal param P_SAVEFRMRANGE0 -5");
  EXPECT_EQ(h.Get(3998), "-60 59");
  EXPECT_EQ(h.Get(3047), "0 -10 10");

  // "PLAY" takes the play range as the save range.
  h.Set(1553, "PLAY");
  EXPECT_EQ(h.data.svrMode, 0);
  EXPECT_EQ(h.data.saveBeg, 40);
  EXPECT_EQ(h.changed, (std::vector<std::pair<int, std::string>>{{3047, "0 -20 0"}}));
  EXPECT_EQ(h.Get(1553), "PLAY");
  h.Set(1553, "play");
  EXPECT_EQ(h.Get(1553), "SETTING");
}

TEST(VokaParamTable, RotationTexts) {
  Host h;
  struct Case {
    const char* text;
    bool accepted;
    uint8_t stored;
    const char* readBack;
  } cases[] = {{"90 v", true, 0x11, "90 V"},   {"270 Both", true, 0x34, "270 B"}, {"45 N", false, 0x00, "0 N"},
               {"90 X", false, 0x01, "90 N"},  {"180 H", true, 0x22, "180 H"},   {"90", false, 0x22, "180 H"},
               {"  0   n ", true, 0x00, "0 N"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Refusal(h, 2072, c.text).empty(), c.accepted) << c.text;
    EXPECT_EQ(h.data.rec.rotation, c.stored) << c.text;
    EXPECT_EQ(h.Get(2072), c.readBack) << c.text;
  }
  EXPECT_EQ(Refusal(h, 3072, "90"), "Vokaif illegal param P_ROTATION90");
}

TEST(VokaParamTable, AppliesRunOnlyInTheirStates) {
  Host h;
  h.Set(2020, "+6db", kReady);
  EXPECT_TRUE(h.writes.empty());
  h.Set(2020, "+6db", kView);  // 3100K at twice its gains
  EXPECT_EQ(h.writes, (std::vector<std::pair<int, uint32_t>>{{28, 112}, {29, 128}, {30, 252}}));
  h.writes.clear();
  h.Set(3022, "HIGH", kReady);
  h.Set(6202, "12.5", kView);
  EXPECT_EQ(h.writes, (std::vector<std::pair<int, uint32_t>>{{33, 160}, {34, 160}, {10, 0}, {11, 0}, {12, 12}, {13, 5}}));
  EXPECT_EQ(h.Get(6202), "12.5");
  h.Set(6202, "2.3", kLoop);  // to the nearest nanosecond
  EXPECT_EQ(h.Get(6202), "2.3");
  h.Set(6202, "1500000.25");
  EXPECT_EQ(h.data.rec.TriggerDelay(0), 1);
  EXPECT_EQ(h.data.rec.TriggerDelay(1), 500);
  EXPECT_EQ(h.data.rec.TriggerDelay(2), 0);
  EXPECT_EQ(h.data.rec.TriggerDelay(3), 2);
  h.writes.clear();
  h.Set(2502, "60", kView);
  ASSERT_TRUE(h.data.rec.SelectShutter("100"));
  h.Set(2026, "100", kView);
  EXPECT_EQ(h.writes, (std::vector<std::pair<int, uint32_t>>{
                          {5, 0}, {14, 1}, {15, 15}, {16, 833}, {17, 3}, {14, 1}, {15, 10}, {16, 0}, {17, 0}}));

  // A failing command: the failure names the id and the result, and the set keeps the value
  // the camera has.
  h.failingCommand = 29;
  try {
    h.Set(2020, "0db", kView);
    FAIL();
  } catch (const VokaRemoteError& e) {
    EXPECT_EQ(e.code, 2020);
    EXPECT_EQ(e.osError, -300);
    EXPECT_EQ(e.message, "VokaIF comunication error.");
  }
  EXPECT_EQ(h.Get(2020), "+6db");
}

TEST(VokaParamTable, AValueIsReadOnlyOnceTheCameraTookIt) {
  struct Case {
    int id;
    const char* before;
    const char* sent;
    int mode;
    int failingCommand;
  } cases[] = {
      {6202, "1234.5", "1000000.5", kReady, 10},  // the first of the four delay words
      {6202, "1234.5", "2345.6", kView, 12},      // a later word: the earlier ones went out
      {3001, "5", "9", kReady, 21},
      {6201, "2", "0", kView, 7},
      {1066, "TRIG1 NEGA", "TRIG1 POSI", kReady, 9},  // sent by the write itself
      {1097, "OFF", "ON", kReady, 4},
      {2502, "1000", "1500000", kView, 17},  // tells the custom exposure it changes
  };
  for (const Case& c : cases) {
    Host h;
    ASSERT_TRUE(h.data.rec.SelectShutter("CUSTOM"));
    h.Set(c.id, c.before, c.mode);
    const std::string kept = h.Get(c.id);
    const size_t told = h.changed.size();
    h.watched = c.id;
    // Refused: no read and no change told ever shows the value.
    h.failingCommand = c.failingCommand;
    EXPECT_THROW(h.Set(c.id, c.sent, c.mode), VokaRemoteError) << c.id;
    EXPECT_EQ(h.Get(c.id), kept) << c.id << " " << c.sent;
    EXPECT_EQ(h.changed.size(), told) << c.id;
    // Taken: stored, and its changes told, once the camera answered.
    h.failingCommand = -1;
    h.Set(c.id, c.sent, c.mode);
    EXPECT_NE(h.Get(c.id), kept) << c.id;
    ASSERT_FALSE(h.whileSent.empty()) << c.id;
    for (const auto& [read, changes] : h.whileSent) {
      EXPECT_EQ(read, kept) << c.id << " " << c.sent;
      EXPECT_EQ(changes, told) << c.id;
    }
    if (c.id == 2502) EXPECT_EQ(h.changed.size(), told + 1);
  }
}

TEST(VokaParamTable, FrameRateChangesReportTheShutterAndCustomExposure) {
  Host h;
  ASSERT_TRUE(h.data.rec.SelectShutter("CUSTOM"));
  h.Set(2502, "1500000");
  EXPECT_EQ(h.changed, (std::vector<std::pair<int, std::string>>{{2033, "600 1000000000 600"}}));
  h.changed.clear();
  h.Set(2502, "1000");  // the custom exposure stays 600
  EXPECT_EQ(h.changed, (std::vector<std::pair<int, std::string>>{{2033, "600 1000000000 950000"}}));
  h.changed.clear();
  ASSERT_TRUE(h.data.rec.SelectShutter("2k"));
  h.Set(2502, "1000");  // nothing changed
  EXPECT_TRUE(h.changed.empty());
  h.Set(2502, "5000");  // 2k (500 us) is longer than a 200 us period
  EXPECT_EQ(h.changed, (std::vector<std::pair<int, std::string>>{{2033, "600 1000000000 190000"}, {2026, "OPEN"}}));
  h.changed.clear();
  h.Set(2033, "50");
  EXPECT_EQ(h.changed, (std::vector<std::pair<int, std::string>>{{2033, "0 1000000000 190000"}}));  // 50 ns, read in steps of 100
  h.changed.clear();
  h.Set(2033, "150000 ignored");
  EXPECT_TRUE(h.changed.empty());
  EXPECT_EQ(h.Get(2033), "150000 1000000000 190000");
  EXPECT_EQ(h.Get(3033), "950000 1000000000 950000");  // the play set is another set
}

TEST(VokaParamTable, TextsWithTooFewWordsAreRefusedAndChangeNothing) {
  Host h;
  h.data.rec.SetCustomExposure(4242);
  EXPECT_EQ(Refusal(h, 2033, ""), "Vokaif illegal param R_SH_CUSTOM");
  EXPECT_EQ(Refusal(h, 2033, "   "), "Vokaif illegal param R_SH_CUSTOM   ");
  EXPECT_EQ(h.data.rec.Shutters()[0].exposure, 4242u);
  EXPECT_EQ(Refusal(h, 1066, "TRIG1"), "Vokaif illegal param G_TRIGIFTRIG1");
  EXPECT_TRUE(h.data.rec.trgNega);
  EXPECT_TRUE(h.writes.empty());
  // With both words the polarity goes to the camera at once, in any state.
  h.Set(1066, "TRIG1 POSI", kLoop);
  EXPECT_FALSE(h.data.rec.trgNega);
  EXPECT_EQ(h.writes, (std::vector<std::pair<int, uint32_t>>{{9, 0}}));
  EXPECT_EQ(h.Get(1066), "TRIG1 POSI POSI");
  h.failingCommand = 9;
  try {
    h.Set(1066, "TRIG1 NEGA");
    FAIL();
  } catch (const VokaRemoteError& e) {
    EXPECT_EQ(e.code, 1066);
  }
  EXPECT_FALSE(h.data.rec.trgNega);  // the camera kept POSI
  EXPECT_EQ(h.Get(1066), "TRIG1 POSI POSI");
}

TEST(VokaParamTable, ModesMessagesAndBalances) {
  Host h;
  struct Case {
    int id;
    const char* text;
    std::vector<int> posted;
  } cases[] = {{1502, "READY", {16}}, {1502, "VIEW", {2}}, {1502, "ARM", {3}}, {1502, "REC", {4}},
               {1502, "PLAY", {5}},   {1502, "LOOP", {5}}, {1502, "view", {}}, {1557, "anything", {16}},
               {2057, "ON", {21}},    {3057, "ON", {21}},  {2057, "OFF", {}},  {3021, "SET", {20}}};
  for (const Case& c : cases) {
    h.posted.clear();
    h.Set(c.id, c.text, kReady);
    EXPECT_EQ(h.posted, c.posted) << c.id << " " << c.text;
  }
  h.state = "LOOP";
  EXPECT_EQ(h.Get(1502), "LOOP");
  for (auto [id, mode] : {std::pair{2021, kReady}, std::pair{3021, kView}, std::pair{2057, kLoop}, std::pair{3057, kLoop}}) {
    try {
      h.Set(id, id == 2021 || id == 3021 ? "SET" : "ON", mode);
      FAIL() << id;
    } catch (const VokaModeError& e) {
      const int named = id == 3057 ? 2057 : id;
      EXPECT_EQ(e.message, "VokaIF mode error. state =LOOP cmd Id[" + std::to_string(named) + "]");
    }
  }
  h.posted.clear();
  h.writes.clear();
  h.Set(2021, "SET", kView);  // the balance starts; the gains go to the camera as well
  EXPECT_EQ(h.posted, std::vector<int>{20});
  EXPECT_EQ(h.writes.size(), 3u);
  h.data.live = true;
  h.Set(1801, "-1");
  EXPECT_FALSE(h.data.live);
  EXPECT_EQ(h.Get(1801), "500");
  h.Set(1801, "250");
  EXPECT_EQ(h.Get(1801), "250");
}

TEST(VokaParamTable, ReadTextsOfTheCamera) {
  Host h;
  const uint8_t cinfo[] = {0, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F, 0, 0, 1, 0, 2, 0};
  std::copy(cinfo, cinfo + 12, h.data.cinfo.begin() + Cinfo::kMac);
  const uint8_t net[] = {192, 168, 0, 10, 255, 255, 255, 0};
  std::copy(net, net + 8, h.data.cinfo.begin() + Cinfo::kIpAddress);
  h.data.play.trgSel = CV4::kCenter;
  const uint8_t when[] = {0x07, 0xDC, 9, 5, 14, 28, 34};
  std::copy(when, when + 7, h.data.play.image.begin() + FrameHead::kTriggerDate);
  EXPECT_EQ(h.Get(1018), "001B2C3D4E5F");
  EXPECT_EQ(h.Get(1032), "1.2");
  EXPECT_EQ(h.Get(1048), "001B2C3D4E5F 192.168.0.10/255.255.255.0 --.--.--.--");
  EXPECT_EQ(h.Get(1058), "HD-SDI");
  EXPECT_EQ(h.Get(2037), "RGB2");
  EXPECT_EQ(h.Get(1027), "OPEN 2k 5k 10k 20k 50k 100k 200k 333k 950.0us");
  EXPECT_EQ(h.Get(1064).substr(0, 29), "1000000000 15833300 9500000 4");
  EXPECT_EQ(h.Get(1559), "1 12/09/05/ 14:28:34.000");
  EXPECT_EQ(h.Get(3015), "1/0 120905142834 000 000 -60...59");
  EXPECT_EQ(h.Get(3046), "0");
  EXPECT_EQ(h.Get(3501), "1");
  h.data.status = Status::kMemory;
  EXPECT_EQ(h.Get(3046), "1/0 120905142834 0 0");
  EXPECT_EQ(h.Get(3501), "0");
  EXPECT_EQ(h.Get(2998).substr(0, 7), "60 100 ");
  EXPECT_EQ(h.Get(2509), "6");
  EXPECT_EQ(h.Get(3005), "CENTER");
  EXPECT_EQ(h.Get(2005), "CUSTOM");
  h.Set(2005, "SOMETHING");
  EXPECT_EQ(h.Get(2005), "CENTER");
}

}  // namespace
}  // namespace voka_ctrl
