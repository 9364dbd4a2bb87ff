// Blocks, events, frame times and camera settings through the dispatch interface: the texts
// clients parse, for recordings of several families; frame selection and its clamping.
#include "jd_pkvd_fc/com/tests/ServerFixture.h"
#include "jd_pkvd_fc/com/tests/ServerRecordings.h"
#include "jd_pkvd_fc/pkvd/JdIPKVD.h"

namespace jd_pkvd_fc::server_test {
namespace {

using jd_pkvd_fc::testing::TempDir;

class ServerBlocks : public ServerTest {
 protected:
  DispatchDriver Open(const PkvdFileBuilder& file, const char* name = "file.pkv") {
    DispatchDriver d(Create());
    d.call(DISPID_JdPkvdFc_Open, {Variant(file.WriteTo(dir.File(name)))});
    return d;
  }
  static std::string Text(DispatchDriver& d, DISPID id) { return d.getProperty(id).bstr(); }
  TempDir dir;
};

TEST_F(ServerBlocks, JdBlockEventAndTimeTexts) {
  DispatchDriver d = Open(JdFile({{-2, 5}, {0, 3}, {10, 12}}));
  const std::string info = Text(d, DISPID_JdPkvdFc_BlockInfo);
  EXPECT_EQ(info,
            "3/0 240305060708 009 000 -2..5/1 240305060709 009 000 0..3/2 240305060710 009 000 10..12");
  EXPECT_EQ(Text(d, DISPID_JdPkvdFc_BlockInfo_ns), info);
  EXPECT_EQ(Text(d, DISPID_JdPkvdFc_BlockPlayRange), info);  // nothing cut: the same ranges
  EXPECT_EQ(Text(d, DISPID_JdPkvdFc_TriggerTimeList),
            "3/0 240305060708 009 000/1 240305060709 009 000/2 240305060710 009 000");
  EXPECT_EQ(Text(d, DISPID_JdPkvdFc_EventFrameList), "");
  EXPECT_EQ(Text(d, DISPID_JdPkvdFc_EventOffsetList), Text(d, DISPID_JdPkvdFc_EventFrameList));
  EXPECT_EQ(Text(d, DISPID_JdPkvdFc_EventInfo), "0/");
  EXPECT_EQ(Text(d, DISPID_JdPkvdFc_RecMethod), "MULTI(A)");  // several blocks
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_TriggerFrame).i4(), 0);

  // Frame times: the start, middle and end texts are an F2 ("qva0") matter; JD gives the long
  // date-time of the frame with its shutter.
  std::string start = "x", middle = "x", end = "x";
  d.call(DISPID_JdPkvdFc_GetFrameTime, {Variant(int16_t{0}), Variant(int32_t{1}), Variant::byRef(&start),
                                        Variant::byRef(&middle), Variant::byRef(&end)});
  EXPECT_EQ(std::tuple(start, middle, end), std::tuple("", "", ""));
  std::string time;
  int32_t num = 0, den = 0;
  d.call(DISPID_JdPkvdFc_GetFrameTime2, {Variant(int16_t{0}), Variant(int32_t{0}), Variant::byRef(&time),
                                         Variant::byRef(&num), Variant::byRef(&den)});
  EXPECT_EQ(time, "2024/03/05 06:07:08 009 000");
  EXPECT_EQ(std::pair(num, den), std::pair(1, 5000));

  // Time stamps are a QV and WK matter: a JD file answers quietly.
  int16_t length = 64;
  std::vector<uint8_t> record(64);
  d.call(DISPID_JdPkvdFc_GetTimeStampData, {Variant(int16_t{0}), Variant(int32_t{0}), Variant::byRef(&length),
                                            Variant::byRef(record.data())});
  EXPECT_EQ(length, 0);
  int16_t status = 9;
  d.call(DISPID_JdPkvdFc_GetTimeStampStatus, {Variant(int16_t{0}), Variant(int32_t{0}), Variant::byRef(&status)});
  EXPECT_EQ(status, 0);
}

// Flags_TimeStamp: 0 without time stamps (a version before 0x10001, or bit 0 of the header's
// flag word clear); else 1 for bit 4 of the word, or the low 16 bits of the version.
TEST_F(ServerBlocks, TimeStampFlagsOfTheHeader) {
  const struct {
    uint32_t version;
    uint8_t flags;
    int16_t expected;
  } cases[] = {{0x10000, 0x01, 0}, {0x10102, 0x00, 0}, {0x10102, 0x01, 0x102}, {0x10102, 0x11, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version * 256 + c.flags);
    PkvdFileBuilder file = JdFile();
    file.Version(c.version).FixedBytes(36, {0x00, c.flags});
    DispatchDriver d = Open(file);
    EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_Flags_TimeStamp).i2(), c.expected);
  }
}

TEST_F(ServerBlocks, QvAndWkBlockTexts) {
  testing::RecordBuilder qvPlay(1792);
  qvPlay.Bytes(0, jd_pkvd_fc::testing::QvPlayRecord({{0, 9}}));
  qvPlay.Stamp(180 + 40, 2024, 3, 5, 6, 7, 8, 9, 12);
  PkvdFileBuilder qv;
  qv.Add("GENP", 0x30001, jd_pkvd_fc::testing::GnGen(512, "qv2 ")).Add("PLAY", 0x30001, qvPlay.Build());
  qv.Add("FPNP", 0x30001, jd_pkvd_fc::testing::EmptyFpnRecord());
  qv.Add("FRAM", 0x30001, jd_pkvd_fc::testing::NumberedFrames(10, kFamilyFrameBytes));
  DispatchDriver q = Open(qv, "qv.pkv");
  EXPECT_EQ(Text(q, DISPID_JdPkvdFc_BlockInfo), "1/0 240305060708 009 012 0..9");
  EXPECT_EQ(Text(q, DISPID_JdPkvdFc_RecMethod), "NORMAL");
  EXPECT_EQ(Text(q, DISPID_JdPkvdFc_CameraTimeType), "");  // "qv2 " keeps no time source

  jd_pkvd_fc::testing::WkPlayRecord wkPlay(false);
  wkPlay.Blocks(1).Block(0, 0, 9).Frame(1000, 8, 8, kFamilyFrameBytes, 10).Stamp(0, 2024, 3, 5, 6, 7, 8, 9, 12, 345);
  PkvdFileBuilder wk;
  wk.Add("GENP", 0x50000, jd_pkvd_fc::testing::WkGenRecord()).Add("PLAY", 0x50000, wkPlay.Build());
  wk.Add("FPNP", 0x50000, jd_pkvd_fc::testing::EmptyFpnRecord());
  wk.Add("FRAM", 0x50000, jd_pkvd_fc::testing::NumberedFrames(10, kFamilyFrameBytes));
  DispatchDriver w = Open(wk, "wk.pkv");
  EXPECT_EQ(Text(w, DISPID_JdPkvdFc_BlockInfo), "1/0 240305060708 009 012 0..9");
  // Nanoseconds are rounded to the recording's time digits (100 ns by default).
  EXPECT_EQ(Text(w, DISPID_JdPkvdFc_BlockInfo_ns), "1/0 240305060708 009 012 300 0..9");
  EXPECT_EQ(Text(w, DISPID_JdPkvdFc_HDMag), "OFF");
}

TEST_F(ServerBlocks, CameraSettingsOfAJdRecording) {
  DispatchDriver d = Open(JdFile());
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_IISupport).i4(), 0);
  for (DISPID id : {DISPID_JdPkvdFc_IIExposure, DISPID_JdPkvdFc_IIGain, DISPID_JdPkvdFc_IITimeoutProtect,
                    DISPID_JdPkvdFc_ExpPulseOut, DISPID_JdPkvdFc_NumAECRecords})
    EXPECT_EQ(d.getProperty(id).i2(), -1) << id;
  EXPECT_EQ(Text(d, DISPID_JdPkvdFc_IIGate), "");
  EXPECT_EQ(Text(d, DISPID_JdPkvdFc_IIExposureInterval), "");
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_AERate).i4(), 0);
  EXPECT_EQ(Text(d, DISPID_JdPkvdFc_AEMode), "");  // no auto exposure in this recording
  EXPECT_EQ(Text(d, DISPID_JdPkvdFc_HDMag), "OFF");
  EXPECT_EQ(Text(d, DISPID_JdPkvdFc_SyncMode), "");
  EXPECT_EQ(Text(d, DISPID_JdPkvdFc_FTimeMode), "TRIGGER");
  int32_t first = 7, last = 7, num = 7, den = 7;
  d.call(DISPID_JdPkvdFc_GetAERecord, {Variant(int16_t{0}), Variant::byRef(&first), Variant::byRef(&last),
                                       Variant::byRef(&num), Variant::byRef(&den)});
  EXPECT_EQ(std::tuple(first, last, num, den), std::tuple(0, -1, -1, -1));
}

// A file cut inside its frames opens with the frames it holds; FramesInHeader still gives those
// its header announces.
TEST_F(ServerBlocks, FramesInHeaderCountTheFramesACutFileLacks) {
  const PkvdFileBuilder file = JdFile({{0, 9}, {0, 9}});
  DispatchDriver whole = Open(file, "whole.pkv");
  EXPECT_EQ(whole.getProperty(DISPID_JdPkvdFc_NumFrames).i4(), 20);
  EXPECT_EQ(whole.getProperty(DISPID_JdPkvdFc_FramesInHeader).i4(), 20);
  const std::string path = file.WriteTo(dir.File("cut.pkv"));
  uint64_t frames = 0;
  {
    JdIPKVD probe(path, false);
    frames = probe.GetFrameDataPosition();
  }
  std::filesystem::resize_file(path, frames + uint64_t{kJdFrameBytes} * 13 + 100);
  DispatchDriver cut(Create());
  cut.call(DISPID_JdPkvdFc_Open, {Variant(path)});
  EXPECT_EQ(cut.getProperty(DISPID_JdPkvdFc_NumFrames).i4(), 13);
  EXPECT_EQ(cut.getProperty(DISPID_JdPkvdFc_FramesInHeader).i4(), 20);
}

TEST_F(ServerBlocks, SelectionClampsIntoTheBlocks) {
  DispatchDriver d = Open(JdFile({{-100, 199}, {0, 49}, {3, 4}}));
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_NumFrames).i4(), 352);
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_NumBlocks).i2(), 3);
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_NumSegments).i4(), 1);
  d.setProperty(DISPID_JdPkvdFc_CurrentBlock, Variant(int16_t{7}));
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_CurrentBlock).i2(), 2);
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_CurrentFrame).i4(), 3);  // frame 0 clamped into 3..4
  d.setProperty(DISPID_JdPkvdFc_CurrentBlock, Variant(int16_t{0}));
  d.setProperty(DISPID_JdPkvdFc_CurrentFrame, Variant(int32_t{500}));
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_CurrentFrame).i4(), 199);
  d.setProperty(DISPID_JdPkvdFc_CurrentFrame, Variant(int32_t{-300}));
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_CurrentFrame).i4(), -100);
  // The information members read the current block of a multi-block recording.
  d.setProperty(DISPID_JdPkvdFc_CurrentBlock, Variant(int16_t{1}));
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_RecordedBegin).i4(), 0);
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_RecordedEnd).i4(), 49);
  // A position outside the recording is not corrected: the reader refuses it, and the
  // requested position is reported.
  EXPECT_EQ(ErrorCodeOf([&] { d.call(DISPID_JdPkvdFc_SetCurrentFrame, {Variant(1), Variant(60)}); }), 3);
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_CurrentFrame).i4(), 60);
  // A recorded file has one segment.
  EXPECT_NO_THROW(d.setProperty(DISPID_JdPkvdFc_CurrentSegment, Variant(int32_t{0})));
  std::string text;
  EXPECT_EQ(ErrorCodeOf([&] { d.setProperty(DISPID_JdPkvdFc_CurrentSegment, Variant(int32_t{1})); }, &text), 215);
  EXPECT_EQ(text, "DM-file not found scene index.");
}

}  // namespace
}  // namespace jd_pkvd_fc::server_test
