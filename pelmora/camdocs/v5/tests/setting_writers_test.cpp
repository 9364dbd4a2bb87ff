// The writers of the QV document's recording and playback settings: what each one sends to a
// camera whose parameters are a table of texts, and what it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pelmora/camdocs/v5/tests/SettingsFixture.h"

namespace pelmora {
namespace {

using camdocs_test::WriteList;
using QvSettingWriters = camdocs_test::QvSettingsFixture<>;
using Writer = int (CZeloV5Doc::*)(const std::string&);

TEST_F(QvSettingWriters, TextsAreCheckedConvertedAndWrittenOnlyWhenChanged) {
  struct Row {
    Writer writer;
    int id;
    const char* camera;  // the camera's value before
    const char* given;
    int result;
    const char* written;  // nullptr: nothing written
  } rows[] = {
      {&CZeloV5Doc::SetWhiteBalanceText, 2021, "3100", "5000K", 1, "5000"},
      {&CZeloV5Doc::SetWhiteBalanceText, 2021, "3100", " AUTO ", 1, "AUTO"},
      {&CZeloV5Doc::SetWhiteBalanceText, 2021, "3100", "4500K", 0, nullptr},
      {&CZeloV5Doc::SetWhiteBalanceText, 2021, "5000", "5000K", 1, nullptr},
      {&CZeloV5Doc::SetKneeText, 2025, "NORMAL", "ON", 1, "NORMAL"},  // always written
      {&CZeloV5Doc::SetEnhanceText, 2022, "LOW", "NORMAL", 1, "MID"},
      {&CZeloV5Doc::SetEnhanceText, 2022, "MID", "NORMAL", 1, nullptr},
      {&CZeloV5Doc::SetGainText, 2020, "LOW", " HIGH", 1, "HIGH"},
      {&CZeloV5Doc::SetGainText, 2020, "HIGH", "HIGH", 1, nullptr},
      {&CZeloV5Doc::SetGammaText, 2023, "OFF", "LOW ", 1, "LOW"},
      {&CZeloV5Doc::SetChromaText, 2024, "50", "100%", 1, "100"},
      {&CZeloV5Doc::SetChromaText, 2024, "50", " 50%", 1, nullptr},
      {&CZeloV5Doc::SetChromaText, 2024, "50", "75%", 0, nullptr},
      {&CZeloV5Doc::SetScene, 2004, "3", "12 outdoor", 1, "12"},
      {&CZeloV5Doc::SetRecMessageText, 2014, "old", " new ", 1, "new"},
      {&CZeloV5Doc::SetDeviceId, 1016, "A", " B", 1, " B"},
      {&CZeloV5Doc::SetTriggerPosText, 2005, "START", "CENTER", 1, "CENTER"},
      {&CZeloV5Doc::SetTriggerPosText, 2005, "START", "middle", 0, nullptr},
      {&CZeloV5Doc::SetPlayGammaText, 3023, "OFF", "HIGH", 0, nullptr},
      {&CZeloV5Doc::SetPlayEnhanceText, 3022, "MID", "NORMAL", 1, nullptr},
      {&CZeloV5Doc::SetPlayEnhanceText, 3022, "LOW", "NORMAL", 1, "MID"},
      {&CZeloV5Doc::SetPlayWhiteBalanceText, 3021, "AUTO", "9000K", 1, "9000"},
      {&CZeloV5Doc::SetPlayKneeText, 3025, "OFF", "ON", 1, "NORMAL"},
  };
  for (const Row& r : rows) {
    cam().values[r.id] = r.camera;
    ClearSets();
    EXPECT_EQ((doc.*r.writer)(r.given), r.result) << r.id << " '" << r.given << "'";
    const WriteList expected =
        r.written ? WriteList{{r.id, r.written}} : WriteList{};
    EXPECT_EQ(Sets(), expected) << r.id << " '" << r.given << "'";
  }
}

TEST_F(QvSettingWriters, TriggerPercentBecomesAFrameOffsetAfterCustom) {
  cam().values[2512] = "1001";
  struct Row {
    const char* given;
    const char* offset;
  } rows[] = {{"50%", "500"}, {"-50", "-500"}, {"1%", "10"}, {"100%", "1000"}};
  for (const Row& r : rows) {
    ClearSets();
    EXPECT_EQ(doc.SetTriggerPosText(r.given), 1) << r.given;
    EXPECT_EQ(Sets(), (WriteList{{2005, "CUSTOM"}, {2006, r.offset}})) << r.given;
  }
  // A refused selection writes no offset.
  cam().refused = {2005};
  ClearSets();
  EXPECT_EQ(doc.SetTriggerPosText("50%"), 0);
  EXPECT_EQ(Sets(), (WriteList{{2005, "CUSTOM"}}));
}

TEST_F(QvSettingWriters, EventRecordingIsTheRecordMethodWithOneBlock) {
  cam().values[2038] = "NORMAL";
  EXPECT_EQ(doc.SetEventRecording(true), 1);
  cam().values[2038] = "EVENT";
  EXPECT_EQ(doc.SetEventRecording(false), 1);
  EXPECT_EQ(Sets(), (WriteList{{2038, "EVENT"}, {2038, "NORMAL"}}));
  // Off while the camera records by another method, or on while it records events, changes
  // nothing: the method and its blocks stay.
  for (auto [method, on] : {std::pair{"SINGLE", false}, std::pair{"MULTI_BLOCK", false}, std::pair{"EVENT", true}}) {
    cam().values[2038] = method;
    ClearSets();
    EXPECT_EQ(doc.SetEventRecording(on), 1) << method;
    EXPECT_TRUE(Sets().empty()) << method;
  }
  cam().values[2038] = "NORMAL";
  // A method the camera refuses is no success.
  cam().refused = {2038};
  EXPECT_EQ(doc.SetEventRecording(true), 0);
  Disconnect();
  ClearSets();
  EXPECT_EQ(doc.SetEventRecording(true), 0);
  EXPECT_TRUE(Sets().empty());
}

TEST_F(QvSettingWriters, CustomShutterInTheCamerasUnitWithinItsLimit) {
  cam().values[1064] = "5 1000000";  // the limit of the current rate and size: 1000000
  struct Row {
    const char* current;
    const char* given;
    const char* written;
  } rows[] = {
      {"100 1000000000 10", "12.5us", "12500 1000000000 10"},
      {"100 1000000000 10", "0.0015us", "1 1000000000 10"},  // truncated nanoseconds
      {"100 1000000 1", "12.5us", "12 1000000 1"},
      {"100 1000000 1", "2000000us", "1000000 1000000 1"},  // clamped to the limit
  };
  for (const Row& r : rows) {
    cam().values[2033] = r.current;
    doc.m_shutterValues = jdShtVal{};
    ClearSets();
    EXPECT_EQ(doc.SetCustomShutterText(r.given), 1) << r.given;
    EXPECT_EQ(Sets(), (WriteList{{2033, r.written}})) << r.given;
  }
  // The same value again is not written.
  cam().values[2033] = "12500 1000000000 10";
  ClearSets();
  EXPECT_EQ(doc.SetCustomShutterText("12.5us"), 1);
  EXPECT_TRUE(Sets().empty());
}

TEST_F(QvSettingWriters, ShutterFromTheListOrAsACustomExposure) {
  cam().values[1027] = "OPEN 1/1000 1/2000";
  cam().values[2509] = "0";
  cam().values[2026] = "1/1000";
  cam().values[2033] = "100 1000000 1";
  EXPECT_EQ(doc.SetShutterText("1/1000"), 1);
  EXPECT_TRUE(Sets().empty());
  EXPECT_EQ(doc.SetShutterText("1/2000"), 1);
  EXPECT_EQ(doc.SetShutterText("1/3000"), 0);
  EXPECT_EQ(Sets(), (WriteList{{2026, "1/2000"}}));
  ClearSets();
  EXPECT_EQ(doc.SetShutterText("20us"), 1);
  EXPECT_EQ(Sets(), (WriteList{{2033, "20 1000000 1"}, {2026, "CUSTOM"}}));
  // The shutter stays when the custom exposure cannot be written.
  cam().values[2026] = "1/1000";
  cam().refused = {2033};
  ClearSets();
  EXPECT_EQ(doc.SetShutterText("30us"), 0);
  EXPECT_EQ(Sets(), (WriteList{{2033, "30 1000000 1"}}));
}

TEST_F(QvSettingWriters, EveryPlaybackWriterRefusesAnEmptyMemory) {
  cam().values[3020] = "LOW";
  EmptyMemory();
  for (Writer w : {&CZeloV5Doc::SetPlayWhiteBalanceText, &CZeloV5Doc::SetPlayKneeText,
                   &CZeloV5Doc::SetPlayGainText, &CZeloV5Doc::SetPlayGammaText,
                   &CZeloV5Doc::SetPlayChromaText, &CZeloV5Doc::SetPlayRecMessageText,
                   &CZeloV5Doc::SetPlayEnhanceText})
    EXPECT_EQ((doc.*w)("LOW"), 0);
  EXPECT_TRUE(Sets().empty());
}

TEST_F(QvSettingWriters, NothingIsWrittenWithoutACameraOrToAMonochromeColour) {
  Monochrome();
  EXPECT_EQ(doc.SetWhiteBalanceText("AUTO"), 0);
  EXPECT_EQ(doc.SetChromaText("100%"), 0);
  EXPECT_EQ(doc.SetPlayWhiteBalanceText("AUTO"), 0);
  Disconnect();
  for (Writer w : {&CZeloV5Doc::SetGainText, &CZeloV5Doc::SetKneeText,
                   &CZeloV5Doc::SetTriggerPosText, &CZeloV5Doc::SetShutterText,
                   &CZeloV5Doc::SetCustomShutterText, &CZeloV5Doc::SetRecordRateText,
                   &CZeloV5Doc::SetFrameSizeText, &CZeloV5Doc::SetDeviceId})
    EXPECT_EQ((doc.*w)("---"), 0);
  EXPECT_EQ(doc.SetTriggerValue(5), 0);
  EXPECT_TRUE(Sets().empty());
}

// A camera with a custom entry and four standard entries; rate 1000 and size 640x480 now.
class QvRateAndSizeWriters : public QvSettingWriters {
 protected:
  void SetUp() override {
    QvSettingWriters::SetUp();
    cam().values[4003] =
        "0 500 500 512x256 0 256 512 0,"
        "1 1000 1000 1280x1024 0 1024 1280 0,2 1000 1000 640x480 0 480 640 0,"
        "3 1000 1000 1280x512 0 512 1280 0,4 2000 2000 640x480 0 480 640 0";
    cam().values[2502] = "1000";
    cam().values[2503] = "640x480";
    cam().values[2514] = "FALSE";
    cam().values[2054] = "800 800 320x240 320 240 320 240";
    cam().values[2005] = "START";
  }
};

TEST_F(QvRateAndSizeWriters, StandardPairsAreWrittenAsTheirCode) {
  EXPECT_EQ(doc.SetRecordRateText("1000"), 1);
  EXPECT_TRUE(Sets().empty());
  EXPECT_EQ(doc.SetRecordRateText("2000"), 1);
  EXPECT_EQ(doc.SetRecordRateText("3000"), 0);
  EXPECT_EQ(Sets(), (WriteList{{2002, "4"}}));
  ClearSets();
  EXPECT_EQ(doc.SetFrameSizeText("1280x512"), 1);
  EXPECT_EQ(doc.SetFrameSizeText("512x256"), 0);  // the custom entry is no standard size
  EXPECT_EQ(Sets(), (WriteList{{2002, "3"}}));
  ClearSets();
  EXPECT_EQ(doc.SetRateAndSizeText("1000", "640x480"), 1);
  EXPECT_EQ(doc.SetRateAndSizeText("1000", "1280x1024"), 1);
  EXPECT_EQ(doc.SetRateAndSizeText("500*", "1280x1024"), 0);  // custom rate, standard size
  EXPECT_EQ(Sets(), (WriteList{{2002, "1"}}));
}

TEST_F(QvRateAndSizeWriters, CustomRateAndSizeGoToTheCustomFrame) {
  EXPECT_EQ(doc.SetRecordRateText("600*"), 1);
  ASSERT_EQ(Sets().size(), 2u);
  EXPECT_EQ(Sets()[0].first, 2054);
  EXPECT_EQ(Sets()[0].second.rfind("600 600 320x240", 0), 0u) << Sets()[0].second;
  EXPECT_EQ(Sets()[1], (std::pair<int, std::string>{2514, "TRUE"}));
  ClearSets();
  cam().values[2054] = "600 600 320x240 320 240 320 240";
  EXPECT_EQ(doc.SetFrameSizeText("256x128*"), 1);
  ASSERT_FALSE(Sets().empty());
  EXPECT_EQ(Sets()[0].second.rfind("600 600 256x128", 0), 0u) << Sets()[0].second;
  ClearSets();
  EXPECT_EQ(doc.SetRateAndSizeText("700*", "128x64*"), 1);
  ASSERT_FALSE(Sets().empty());
  EXPECT_EQ(Sets()[0].second.rfind("700 700 128x64", 0), 0u) << Sets()[0].second;
}

TEST_F(QvRateAndSizeWriters, TextsAreTrimmedAndACustomTextNeedsItsNumbers) {
  struct Row {
    const char* rate;  // nullptr: the size alone
    const char* size;  // nullptr: the rate alone
    int result;
    int id;  // the first write, 0 for none
  } rows[] = {
      {" 2000 ", nullptr, 1, 2002},
      {nullptr, " 1280x512", 1, 2002},
      {" 1000", "1280x1024 ", 1, 2002},
      {" 600* ", nullptr, 1, 2054},
      {"*", nullptr, 0, 0},
      {"fast*", nullptr, 0, 0},
      {nullptr, "x*", 0, 0},
      {nullptr, "256*", 0, 0},
      {nullptr, "256x128x2*", 0, 0},
      {"700*", "big*", 0, 0},
  };
  for (const Row& r : rows) {
    cam().values[2002] = "2";
    cam().values[2502] = "1000";
    cam().values[2503] = "640x480";
    cam().values[2514] = "FALSE";
    ClearSets();
    const int result = r.size == nullptr   ? doc.SetRecordRateText(r.rate)
                       : r.rate == nullptr ? doc.SetFrameSizeText(r.size)
                                           : doc.SetRateAndSizeText(r.rate, r.size);
    const std::string label = std::string(r.rate ? r.rate : "-") + "/" + (r.size ? r.size : "-");
    EXPECT_EQ(result, r.result) << label;
    EXPECT_EQ(Sets().empty() ? 0 : Sets()[0].first, r.id) << label;
  }
}

TEST_F(QvRateAndSizeWriters, ACustomFrameTheCameraRefusesIsNoSuccess) {
  // The custom frame is taken but the custom mode is not switched on.
  cam().refused = {2514};
  EXPECT_EQ(doc.SetRecordRateText("600*"), 0);
  // The custom frame is refused: the frame-size mode stays as it was.
  cam().values[2514] = "FALSE";
  cam().refused = {2054};
  for (const auto& [rate, size] : {std::pair{"600*", ""}, {"", "256x128*"}, {"700*", "128x64*"}}) {
    ClearSets();
    const int result = !*size ? doc.SetRecordRateText(rate)
                       : !*rate ? doc.SetFrameSizeText(size)
                                : doc.SetRateAndSizeText(rate, size);
    EXPECT_EQ(result, 0) << rate << size;
    ASSERT_EQ(Sets().size(), 1u) << rate << size;
    EXPECT_EQ(Sets()[0].first, 2054);
  }
  EXPECT_EQ(cam().values[2514], "FALSE");
}

// A camera that moves its trigger selection when the frame size changes.
class MovingTriggerDoc : public CZeloV5Doc {
 public:
  std::vector<std::string> selections;  // answered in turn
  size_t reads = 0;
  std::string GetRecTriggerSelectText() override {
    return reads < selections.size() ? selections[reads++] : CZeloV5Doc::GetRecTriggerSelectText();
  }
};
using QvTriggerKept = camdocs_test::QvSettingsFixture<MovingTriggerDoc>;

TEST_F(QvTriggerKept, TheSelectionBeforeAFrameSizeChangeIsPutBack) {
  cam().values[4003] = "0 500 500 512x256 0 256 512 0,1 1000 1000 640x480 0 480 640 0,"
                       "2 2000 2000 640x480 0 480 640 0";
  cam().values[2502] = "1000";
  cam().values[2503] = "640x480";
  doc.selections = {"END", "START"};  // before and after the write
  EXPECT_EQ(doc.SetRecordRateText("2000"), 1);
  EXPECT_EQ(Sets(), (WriteList{{2002, "2"}, {2005, "END"}}));
  ClearSets();
  doc.reads = 0;
  doc.selections = {"END", "END"};
  cam().values[2502] = "2000";
  EXPECT_EQ(doc.SetRecordRateText("1000"), 1);
  EXPECT_EQ(Sets(), (WriteList{{2002, "1"}}));
}

}  // namespace
}  // namespace pelmora
