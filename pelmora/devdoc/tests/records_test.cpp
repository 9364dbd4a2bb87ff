// The offline REC_PARAM and PLAY_PARAM records against a document that records every setter
// call: whose record it is, the order of the sends, results, and the play-record writers.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "pelmora/devdoc/testing/FakeCamDoc.h"
#include "pelmora/devdoc/tests/DevDocTestHosts.h"

namespace pelmora {
namespace {

using testing::RecordingHosts;

class SettingRecorder : public testing::FakeCamDoc {
 public:
  std::vector<std::string> sent;  // "Setter(text)" in call order
  std::set<std::string> refuse;   // setters that fail

  SettingRecorder() {
    m_tableEntry.name = "NICK";
    m_tableEntry.cid = "12";
    m_tableEntry.devType = "DA-8";
    SetConnected(true);
    SetMemoryEmpty(false);
  }
  std::string GetModelCodeText() override { return m_tableEntry.devType; }

#define RECORD_SETTER(name)                             \
  int name(const std::string& text) override {          \
    sent.push_back(std::string(#name) + "(" + text + ")"); \
    return refuse.count(#name) ? 0 : 1;                 \
  }
  RECORD_SETTER(SetLowLightText)
  RECORD_SETTER(SetChromaText)
  RECORD_SETTER(SetRecMessageText)
  RECORD_SETTER(SetEnhanceText)
  RECORD_SETTER(SetFrameSizeText)
  RECORD_SETTER(SetRecordRateText)
  RECORD_SETTER(SetGainText)
  RECORD_SETTER(SetGammaText)
  RECORD_SETTER(SetKneeText)
  RECORD_SETTER(SetShutterText)
  RECORD_SETTER(SetTriggerPosText)
  RECORD_SETTER(SetWhiteBalanceText)
  RECORD_SETTER(SetPlayChromaText)
  RECORD_SETTER(SetPlayRecMessageText)
  RECORD_SETTER(SetPlayEnhanceText)
  RECORD_SETTER(SetPlayGainText)
  RECORD_SETTER(SetPlayGammaText)
  RECORD_SETTER(SetPlayKneeText)
#undef RECORD_SETTER
  int SetEventRecording(bool on) override {
    sent.push_back(std::string("SetEventRecording(") + (on ? "1" : "0") + ")");
    return 1;
  }

  void Own(CItemParamFile& record) {
    record.SetItem(0, "NICK");
    record.SetItem(2, "12");
    record.SetItem(4, "DA-8");
  }
};

TEST(DevCtlDocRecords, OwnershipComparesExactly) {
  SettingRecorder doc;
  CRecParam rec;
  doc.Own(rec);
  EXPECT_TRUE(doc.IsOwnRecParam(rec));
  rec.SetItem(4, "da-8");  // differs only in case
  EXPECT_FALSE(doc.IsOwnRecParam(rec));
  rec.SetItem(4, "");
  EXPECT_FALSE(doc.IsOwnRecParam(rec));

  CPlayParam play;
  doc.Own(play);
  EXPECT_TRUE(doc.IsOwnPlayParam(play));
  doc.SetMemoryEmpty(true);
  EXPECT_FALSE(doc.IsOwnPlayParam(play));
}

TEST(DevCtlDocRecords, RecordSendsInItsOrderWithTheMessageWindow) {
  RecordingHosts hosts;
  SettingRecorder doc;
  doc.Own(doc.m_recParam);
  const char* items[][2] = {{"WB", "AUTO"},        {"TRIGGER", "END"},   {"SHUTTER", "1/1000"},
                            {"SHUTTER_VAL", "5us"}, {"KNEE", "ON"},       {"GAMMA", "LOW"},
                            {"GAIN", "HIGH"},       {"FRAME_RATE_STR", "1000"},
                            {"FRAME_SIZE_STR", "640x480"}, {"ENHANCE", "MID"},
                            {"COMMENT", "c"},       {"CHROMA", "100%"},   {"LOWLIGHT", "OFF"},
                            {"EVTFRM_ENB", "TRUE"}, {"ID", "7"},          {"SCENE", "2"}};
  const std::vector<std::string> keys = {"NICKNAME", "IPADDRESS", "CID", "ID", "DEV_TYPE",
                                         "DRP_VERSION", "SCENE", "EVTFRM_ENB", "LOWLIGHT",
                                         "CHROMA", "COMMENT", "ENHANCE", "FRAME_RATE_STR",
                                         "FRAME_SIZE_STR", "GAIN", "GAMMA", "KNEE", "SHUTTER",
                                         "SHUTTER_VAL", "TRIGGER", "TRIGGER_VAL", "WB"};
  for (auto& [key, value] : items) {
    const auto at = std::find(keys.begin(), keys.end(), key);
    doc.m_recParam.SetItem(static_cast<int>(at - keys.begin()), value);
  }
  EXPECT_EQ(doc.SendRecParam(true), 1);
  const std::vector<std::string> order = {
      "SetEventRecording(1)", "SetLowLightText(OFF)",    "SetChromaText(100%)",
      "SetRecMessageText(c)", "SetEnhanceText(MID)",     "SetFrameSizeText(640x480)",
      "SetRecordRateText(1000)", "SetGainText(HIGH)",    "SetGammaText(LOW)",
      "SetKneeText(ON)",      "SetShutterText(5us)",     "SetShutterText(1/1000)",
      "SetTriggerPosText(END)", "SetWhiteBalanceText(AUTO)"};
  EXPECT_EQ(doc.sent, order);
  // A sample of the record as the document keeps it.
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    std::filesystem::create_directories(out);
    EXPECT_TRUE(doc.m_recParam.Save(std::string(out) + "/rec_param_sample.rec"));
  }
  ASSERT_EQ(hosts.events.size(), 2u);
  EXPECT_EQ(hosts.events[0], "show:Setting parameters to 'NICK' ...");
  EXPECT_EQ(hosts.events[1], "close");
}

TEST(DevCtlDocRecords, ShutterValueAloneSendsOneShutterWrite) {
  SettingRecorder doc;
  doc.Own(doc.m_recParam);
  doc.m_recParam.SetItem(18, "5us");
  EXPECT_EQ(doc.SendRecParam(false), 1);
  EXPECT_EQ(doc.sent, std::vector<std::string>{"SetShutterText(5us)"});
}

TEST(DevCtlDocRecords, AnotherCamerasRecordSendsNothingAndOneRefusalFailsTheSend) {
  SettingRecorder doc;
  doc.m_recParam.SetItem(0, "OTHER");
  doc.m_recParam.SetItem(2, "12");
  doc.m_recParam.SetItem(4, "DA-8");
  doc.m_recParam.SetItem(14, "HIGH");
  EXPECT_EQ(doc.SendRecParam(false), -1);
  EXPECT_TRUE(doc.sent.empty());

  doc.Own(doc.m_recParam);
  doc.m_recParam.SetItem(15, "LOW");
  doc.refuse = {"SetGainText"};
  EXPECT_EQ(doc.SendRecParam(false), 0);  // the later success does not hide the refusal
  EXPECT_EQ(doc.sent, (std::vector<std::string>{"SetGainText(HIGH)", "SetGammaText(LOW)"}));

  CPlayParam& play = doc.m_playParam;
  doc.Own(play);
  play.SetItem(11, "OFF");  // KNEE
  play.SetItem(6, "50%");   // CHROMA
  play.SetItem(12, "AUTO");  // WB is not sent
  doc.sent.clear();
  EXPECT_EQ(doc.SendPlayParam(false), 1);
  EXPECT_EQ(doc.sent, (std::vector<std::string>{"SetPlayChromaText(50%)", "SetPlayKneeText(OFF)"}));
  doc.SetMemoryEmpty(true);
  EXPECT_EQ(doc.SendPlayParam(false), -1);
}

TEST(DevCtlDocRecords, PlayRecordWritersAndOfflineTexts) {
  testing::FakeCamDoc doc;
  doc.SetConnected(false);
  EXPECT_EQ(doc.SetPlayParamBeginTime(1.23456), 1);
  EXPECT_EQ(doc.SetPlayParamTrgOffset(-12), 1);
  std::string text;
  ASSERT_TRUE(doc.m_playParam.GetItem(13, text));
  EXPECT_EQ(text, "1.235");
  ASSERT_TRUE(doc.m_playParam.GetItem(16, text));
  EXPECT_EQ(text, "-12");

  EXPECT_EQ(doc.GetRecGainText(), "---");
  doc.m_recParam.SetItem(14, "HIGH");
  EXPECT_EQ(doc.GetRecGainText(), "HIGH");
  doc.SetConnected(true);  // a connected camera is read by its generation, not the record
  EXPECT_EQ(doc.GetRecGainText(), "---");
}

}  // namespace
}  // namespace pelmora

namespace pelmora {
namespace {

class EntryRecorder : public SettingRecorder {
 public:
  int SetDeviceId(const std::string& t) override { return Note("SetDeviceId", t); }
  int SetCustomShutterText(const std::string& t) override { return Note("SetCustomShutterText", t); }
  int SetTriggerValue(int32_t v) override { return Note("SetTriggerValue", std::to_string(v)); }
  int SetRecMethodAndBlocks(const std::string& m, const std::string& c) override {
    return Note("SetRecMethodAndBlocks", m + "/" + c);
  }
  int SelectSegmentText(const std::string& t, bool withProgress) override {
    return Note("SelectSegmentText", t + (withProgress ? "/progress" : ""));
  }
  int SetEstModeText(const std::string& t) override { return Note("SetEstModeText", t); }
  int SetLutSelect(const std::string& t) override { return Note("SetLutSelect", t); }
  int SetCustomLut(const CCustomLutParam& lut) override { return Note("SetCustomLut", lut.Format()); }
  std::string GetLowLightRateText() override { return lowLight; }
  std::string lowLight;

 private:
  int Note(const char* name, const std::string& text) {
    sent.push_back(std::string(name) + "(" + text + ")");
    return 1;
  }
};

TEST(DevCtlDocRecords, RecordingFileEntryOfThisCameraIsApplied) {
  RecordingHosts hosts;
  EntryRecorder doc;
  doc.m_tableEntry.ipAddress = "10.0.0.9";
  CZeloParam other;
  other.nickname = "NICK";
  other.cid = "12";
  other.ipAddress = "10.0.0.8";  // another address: not this camera
  other.gain = "LOW";
  CZeloParam own = other;
  own.ipAddress = "10.0.0.9";
  own.gain = "HIGH";
  own.shutterValue = "5us";
  own.shutter = "CUSTOM";
  own.triggerValue = 40;
  own.recMethod = "NORMAL";
  own.recBlockCount = "1";
  own.lowLight = "OFF";
  own.lutCustomMin = 1;
  own.lutCustomMax = 2;
  own.lutCustomGamma = -1;  // unset: no custom LUT
  hosts.recEntries = {other, own};
  EXPECT_EQ(doc.ApplyRecFileEntry("/rec/cams.rec"), 1);
  EXPECT_EQ(hosts.events.front(), "load:/rec/cams.rec");
  // Only the settings the entry holds, in their order: an empty text sets nothing; no low-light
  // rate reported, no LUT values.
  const std::vector<std::string> expected = {"SetGainText(HIGH)", "SetCustomShutterText(5us)",
                                             "SetShutterText(CUSTOM)", "SetTriggerValue(40)",
                                             "SetRecMethodAndBlocks(NORMAL/1)"};
  EXPECT_EQ(doc.sent, expected);

  EXPECT_TRUE(doc.m_recFileUnsetKeys.empty());

  // A setting the camera refuses makes the load partial and is named.
  doc.sent.clear();
  doc.refuse = {"SetShutterText", "SetGainText", "SetChromaText"};
  EXPECT_EQ(doc.ApplyRecFileEntry("/rec/cams.rec"), CDevCtlDoc::kPartlySetRecFile);
  EXPECT_EQ(doc.m_recFileUnsetKeys, (std::vector<std::string>{"GAIN", "SHUTTER"}));
  EXPECT_EQ(doc.sent, expected);  // every setting is still tried
  doc.refuse.clear();

  // An entry read from a file holds the keys the file has only: a number the file lacks (read as
  // 0), the block count it was given by default and the LUT values read as 0 are not sent.
  doc.sent.clear();
  doc.refuse.clear();
  CZeloParam read = own;
  read.fromFile = true;
  read.fileKeys = {"NICKNAME", "IPADDRESS", "CID", "GAIN", "SHUTTER"};
  read.lutCustomMin = read.lutCustomMax = read.lutCustomGamma = 0;
  hosts.recEntries = {read};
  EXPECT_EQ(doc.ApplyRecFileEntry("/rec/cams.rec"), 1);
  EXPECT_EQ(doc.sent, (std::vector<std::string>{"SetGainText(HIGH)", "SetShutterText(CUSTOM)"}));

  // A file that cannot be read applies nothing, not the entries of the file loaded before.
  doc.sent.clear();
  hosts.recFileReadable = false;
  EXPECT_EQ(doc.ApplyRecFileEntry("/rec/missing.rec"), 0);
  EXPECT_TRUE(doc.sent.empty());

  CZeloParam filled;
  doc.FillCameraRecord(filled);
  EXPECT_EQ(filled.nickname, "NICK");
  EXPECT_EQ(filled.ipAddress, "10.0.0.9");
  EXPECT_EQ(filled.devType, "DA-8");
  EXPECT_EQ(filled.cid, "12");
}

}  // namespace
}  // namespace pelmora
