// The information texts of QV recordings: golden property and conversion-information texts of
// a QV-1, a DE-5 and a DA-8 fixture recording, the value tables (trigger selection, shutter
// texts, the DE-5 head type by serial number, the camera clock by model and version, the frame
// rate under a conversion rate), a missing anchor, and the timing tables (layout by record
// mode, blocks without downloaded frames, the burst table's reference switch).
// TORMAVEX_UPDATE_GOLDEN=1 rewrites the golden files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "zelov56/FcDL/QvCnvPrmsText.h"
#include "zelov56/FcDL/QvFrmInfo.h"
#include "zelov56/FcDL/QvPkvProp.h"
#include "zelov56/FcDL/QvPkvdHedBuf.h"
#include "zelov56/FcDL/QvRecInf.h"
#include "zelov56/FcDL/QvSI.h"
#include "zelov56/tests/qv_fixture.h"

namespace zelov56 {
namespace {

namespace fs = std::filesystem;
using jd_pkvd_fc::testing::RecordBuilder;
using testing::QvBlockSpec;
using testing::QvHeaderBytes;
using testing::QvHeaderOptions;

std::string QvLine(const std::string& text, const std::string& label) {
  size_t at = 0;
  for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    if (text.compare(at, label.size(), label) == 0) return text.substr(at + label.size(), end - at - label.size());
  return "<none>";
}

void ExpectQvGolden(const std::string& name, const std::string& text) {
  const fs::path path = fs::path(ZELO_QV_GOLDEN_DIR) / name;
  if (const char* update = std::getenv("TORMAVEX_UPDATE_GOLDEN"); update && *update == '1') {
    std::ofstream(path, std::ios::binary) << text;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream golden;
  golden << in.rdbuf();
  EXPECT_EQ(text, golden.str()) << name;
}

// A recording and its frame information, ready for the texts.
template <class Header, class Info>
struct QvRecording {
  explicit QvRecording(const QvHeaderOptions& o) {
    const auto bytes = QvHeaderBytes(o);
    header.Append(bytes.data(), bytes.size());
    info.Attach(header.GetQvGen(), header.GetQvPlay(), header.GetQvFsz(), header.GetBlocks());
    sources.header = &header;
    sources.info = &info;
    sources.width = 64;
    sources.height = 48;
    sources.fileInformation = "FileType: AVI";
  }
  Header header;
  Info info;
  QvPropSources sources;
};

// Play settings by byte offset.
QvHeaderOptions Options(const std::string& type, uint8_t mode, std::function<void(RecordBuilder&)> play = {}) {
  QvHeaderOptions o;
  o.deviceType = type;
  o.recordMode = mode;
  o.version = 0x20000;
  o.gen = [](RecordBuilder& g) { g.U8(337, 1).U8(92, 2).BE16(328, 15).BE16(330, 3).U8(344, 1); };
  o.play = std::move(play);
  return o;
}

TEST(ZeloQvTexts, GoldenPropertyAndConversionTexts) {
  {
    // QV-1, NORMAL, custom shutter 1/3000 s, camera clock from 0x10101.
    QvHeaderOptions o = Options("qv1 ", 0, [](RecordBuilder& p) {
      p.BE32(1736, 0xFFFFFFFFu).BE32(1668, 1).BE32(1664, 3000).BE16(162, 1234).U8(171, 0).BE16(1692, 90);
    });
    o.version = 0x10101;
    o.blocks = {QvBlockSpec{-50, 49, -50, 49, -50, 49}};
    QvRecording<Qv1PkvHed, QvFrameInfo> r(o);
    CPkvPropQv prop;
    const std::string text = prop.MakeText(r.sources);
    ExpectQvGolden("qvinfo-qv1-property.txt", text);
    EXPECT_EQ(QvLine(text, "ShutterSpeed: "), "CUSTOM(333us)");
    EXPECT_EQ(QvLine(text, "CameraTime: "), "Internal Time");
  }
  {
    // DE-5, EVENT with two event blocks, trigger mode 5, shutter 1/1500 s, Q-HED at serial
    // 6000, converted at half the rate.
    QvHeaderOptions o = Options("qv5 ", 3, [](RecordBuilder& p) {
      p.U8(170, 5).BE32(1736, 1500).BE16(162, 6000).BE16(160, 0x0012).U8(1722, 2);
    });
    o.blockCount = 3;
    o.blocks = {QvBlockSpec{-100, 99, -100, 99, -100, 99}, QvBlockSpec{20, 20, 20, 20, 20, 20, 1},
                QvBlockSpec{41, 41, 41, 41, 41, 41, 1}};
    o.blocks[1].second = 31;
    o.blocks[2].second = 32;
    QvRecording<Qv5_P1V1PkvHed, Qv5FrameInfo> r(o);
    r.sources.params.FcConvPps = 500;
    r.sources.codecName = "Motion JPEG";
    r.sources.fccHandler = "MJPG";
    r.sources.quality = 7500;
    r.sources.fileType = "avi";
    CPkvCnvInfoQv5 prop;
    const std::string text = prop.MakeConversionText(r.sources);
    ExpectQvGolden("qvinfo-de5-conversion.txt", text);
    EXPECT_EQ(QvLine(text, "TriggerSelect: "), "???");
    EXPECT_EQ(QvLine(text, "ShutterSpeed: "), "1.5k(666us)");
    EXPECT_EQ(QvLine(text, "Camera head Type: "), "K-HED");
    EXPECT_EQ(QvLine(text, "Frame_Rate: "), "500");
    EXPECT_EQ(QvLine(text, "EventFrameList: "), "10 21");
    EXPECT_NE(text.find("\n[CONV_PARAM]\nRESIZE_SEL=0\n"), std::string::npos);
    EXPECT_EQ(QvLine(text, "FRAME_RATE="), "500");
    EXPECT_EQ(QvLine(text, "FILE_TYPE="), "avi");
  }
  {
    // DA-8, BURST with three blocks, the second without downloaded frames; shutter 1/500 s.
    QvHeaderOptions o = Options("qv8 ", 6, [](RecordBuilder& p) { p.U8(170, 4).BE32(1736, 500); });
    o.blockCount = 3;
    o.timeInfoLevel = 3;
    o.blocks = {QvBlockSpec{0, 9, 0, 9, 0, 9}, QvBlockSpec{0, 9, 0, 9, 0, -1}, QvBlockSpec{0, 9, 0, 9, 2, 7}};
    o.blocks[1].second = 40;
    o.blocks[2].second = 50;
    o.blocks[2].millisecond = 500;
    QvRecording<Qv8PkvHed, Qv8FrameInfo> r(o);
    CPkvCnvInfoQv8 prop;
    const std::string text = prop.MakeConversionText(r.sources);
    ExpectQvGolden("qvinfo-da8-conversion.txt", text);
    EXPECT_EQ(QvLine(text, "ShutterSpeed: "), "500(2000.0us)");
    EXPECT_EQ(QvLine(text, "Frame Straddling: "), "OFF");
    // The saved part's table leaves out the block of which nothing was downloaded.
    const std::string saved = text.substr(text.find("; File Information"));
    EXPECT_NE(saved.find("Block(1),"), std::string::npos);
    EXPECT_EQ(saved.find("Block(2),"), std::string::npos);
    EXPECT_NE(saved.find("Block(3),10,"), std::string::npos);
  }
}

TEST(ZeloQvTexts, ValueTables) {
  const struct {
    int32_t code;
    int64_t n, d;
    const char* text;
    const char* da8;
  } shutters[] = {
      {-1, 1, 3000, "CUSTOM(333us)", "CUSTOM(333.3us)"}, {1500, 0, 0, "1.5k(666us)", "1.5k(666.0us)"},
      {500, 0, 0, "500(2000us)", "500(2000.0us)"},       {-9999, 0, 0, "---(---)", "---(---)"},
      {0, 0, 0, "OPEN(250000us)", "OPEN(250.0us)"},      {3000, 0, 0, "3k(333us)", "3k(333.0us)"},
  };
  for (const auto& s : shutters) {
    EXPECT_EQ(CPkvPropQv::ShutterValueText(s.code, s.n, s.d, 250000), s.text);
    EXPECT_EQ(CPkvPropQv8::Da8ShutterText(s.code, s.n, s.d, 250000), s.da8);
  }
  EXPECT_EQ(CPkvPropQv::InfoShutterText(0, 0, 0, 2000, 1000), "2k");
  EXPECT_EQ(CPkvPropQv::InfoShutterText(0, 0, 0, 2000, 0), "OPEN");
  EXPECT_EQ(CPkvPropQv::InfoShutterText(-1, 1, 3000, 2000, 0), "333us");
  EXPECT_EQ(CPkvPropQv::InfoShutterText(-1, 333333, 1000000000, 2000, 0), "333.3us");

  EXPECT_EQ(CPkvPropQv5::HeadTypeText("Q-HED", "5999"), "Q-HED");
  EXPECT_EQ(CPkvPropQv5::HeadTypeText("Q-HED", "6000"), "K-HED");
  EXPECT_EQ(CPkvPropQv5::HeadTypeText("YS-HED", "6000"), "YS-HED");

  const struct {
    const char* type;
    int64_t version;
    bool clock;
  } clocks[] = {{"qv1 ", 0x10100, false}, {"qv1 ", 0x10101, true}, {"qv5 ", 0x11703, false}, {"qv5 ", 0x11704, true},
                {"qv8 ", 0x5A01, false},  {"qv8 ", 0x5A02, true},  {"qv1f", 0, true},         {"qv3 ", 0x99999, false}};
  for (const auto& c : clocks) EXPECT_EQ(CPkvPropQv::HasCameraClock(c.type, c.version), c.clock) << c.type;

  // Each model's name and camera clock in its text (the V5 names).
  const struct {
    const char* type;
    uint32_t version;
    const char *name, *cameraTime;
  } models[] = {{"qv1 ", 0x10100, "QV-1", ""},        {"qv1 ", 0x10101, "QV-1", "Internal Time"},
                {"qv3 ", 0x20000, "QV-3", ""},        {"qv1f", 0x10000, "QV-1F", "Internal Time"},
                {"qv8f", 0x10000, "DA-8F", "Internal Time"}};
  for (const auto& m : models) {
    QvHeaderOptions o = Options(m.type, 0);
    o.version = m.version;
    QvRecording<Qv1PkvHed, QvFrameInfo> r(o);
    CPkvPropQv prop;
    const std::string text = prop.MakeText(r.sources);
    EXPECT_EQ(QvLine(text, "Type: "), m.name) << m.type;
    EXPECT_EQ(QvLine(text, "CameraTime: "), m.cameraTime) << m.type << std::hex << m.version;
  }

  // Through a recording: trigger selections, the head type by serial and the frame rate.
  const struct {
    uint8_t trigger;
    int16_t serial;
    uint32_t conv;
    const char* select;
    const char* head;
    const char* rate;
  } cases[] = {{4, 5999, 0, "BURST", "Q-HED", "1000"},
               {5, 6000, 2000, "???", "K-HED", "1000"},
               {0, 6001, 1000, "START", "K-HED", "1000"},
               {3, 100, 250, "CUSTOM", "Q-HED", "250"}};
  for (const auto& c : cases) {
    QvHeaderOptions o = Options("qv5 ", 0, [&](RecordBuilder& p) {
      p.U8(170, c.trigger).BE16(162, static_cast<uint16_t>(c.serial)).BE16(160, 0x0010);
    });
    QvRecording<Qv5_B1S4PkvHed, Qv5FrameInfo> r(o);
    r.sources.params.FcConvPps = c.conv;
    CPkvPropQv5 prop;
    const std::string text = prop.MakeText(r.sources);
    EXPECT_EQ(QvLine(text, "TriggerSelect: "), c.select);
    EXPECT_EQ(QvLine(text, "Camera head Type: "), c.head);
    EXPECT_EQ(QvLine(text, "Frame_Rate: "), c.rate);
    EXPECT_EQ(text.find("Camera head DRP Port: "), 0u);  // the DE-5 lines lead
  }
}

// A QV-1 property whose base list has no "AEC: " line.
class QvPropWithoutAec : public CPkvPropQv {
 public:
  void BuildBaseEntries() override {
    CPkvPropQv::BuildBaseEntries();
    RemoveProperty("AEC: ");
  }
};

TEST(ZeloQvTexts, AMissingAnchorLeavesOnlyItsLineOut) {
  QvRecording<Qv1PkvHed, QvFrameInfo> r(Options("qv1 ", 0));
  QvPropWithoutAec prop;
  const std::string text = prop.MakeText(r.sources);
  EXPECT_EQ(QvLine(text, "CameraSync: "), "<none>");
  EXPECT_EQ(QvLine(text, "Trigger Filter: "), "1.5us");
  EXPECT_EQ(QvLine(text, "TimeStamp:  "), "OFF");
  EXPECT_EQ(QvLine(text, "Black Balance State: "), "VALID");
  // Without event records the event lists are empty, also in an event recording.
  QvRecording<Qv1PkvHed, QvFrameInfo> events(Options("qv1 ", 3));
  CPkvPropQv plain;
  const std::string eventText = plain.MakeText(events.sources);
  EXPECT_EQ(QvLine(eventText, "EventFrameList: "), "");
  EXPECT_EQ(QvLine(eventText, "EventTimeList: "), "");
  // Without a complete header there is no text.
  QvPropSources none;
  EXPECT_EQ(plain.MakeText(none), "");
}

TEST(ZeloQvTexts, TimingTables) {
  QvHeaderOptions o = Options("qv1 ", 0);
  o.blockCount = 3;
  o.blocks = {QvBlockSpec{0, 9, 0, 9, 0, 9}, QvBlockSpec{10, 19, 10, 19, 0, -1}, QvBlockSpec{20, 29, 20, 29, 20, 29}};
  QvRecording<Qv1PkvHed, QvFrameInfo> r(o);
  const QvGnBlks& blocks = *r.header.GetBlocks();
  const struct {
    int mode;
    const char* first;
  } layouts[] = {{0, "Normal"}, {2, "Normal"}, {3, "Event"}, {5, "Event"}, {6, "Burst"}, {8, "Burst"},
                 {9, "Multi-Trigger"}, {12, "Multi-Trigger"}, {13, "Normal"}, {20, "Normal"}, {-1, "Normal"}};
  for (const auto& l : layouts) {
    qvrecinf table(blocks, r.info);
    EXPECT_EQ(QvLine(table.MakeHeader(l.mode), "Recording Mode: "), l.first) << l.mode;
  }
  // The saved part: the block without downloaded frames gets no line; the recorded table lists
  // every block.
  for (const int mode : {6, 9}) {
    const bool second = r.info.UseSecondReference();
    qvsaveinf saved(blocks, r.info, 1000, 0);
    const std::string s = saved.MakeText(mode);
    EXPECT_NE(s.find("Block(1),"), std::string::npos);
    EXPECT_EQ(s.find("Block(2),"), std::string::npos) << s;
    EXPECT_NE(s.find("Block(3),"), std::string::npos);
    qvrecinf recorded(blocks, r.info);
    EXPECT_NE(recorded.MakeText(mode).find("Block(2),"), std::string::npos);
    EXPECT_EQ(r.info.UseSecondReference(), second);
  }
  // A burst table leaves the reference switch as it found it.
  r.info.SetUseSecondReference(true);
  qvrecinf burst(blocks, r.info);
  burst.MakeText(7);
  EXPECT_TRUE(r.info.UseSecondReference());

  qvrecinf normal(blocks, r.info);
  EXPECT_EQ(normal.MakeText(13),
            "Recording Mode: Normal\nField,Frame No.,Absolute Time,Relative Time\n"
            "Top Frame,0,11/06/15 10:20:30.000000,+0000.000000\n"
            "Bottom Frame,9,11/06/15 10:20:30.009000,+0000.009000\n"
            "Trigger Frame,0,11/06/15 10:20:30.000000,+0000.000000\n"
            "T0 Frame,0,11/06/15 10:20:30.000000,+0000.000000\n");
}

// A host-form stamp record of an exposure from `start` to `end` (time codes) on a frame date word.
std::vector<uint8_t> QvTextStamp(uint32_t start, uint32_t end, uint16_t frameDate) {
  std::vector<uint8_t> r(kQvStampBytes, 0);
  std::memcpy(r.data() + 4, &start, 4);
  std::memcpy(r.data() + 8, &end, 4);
  std::memcpy(r.data() + 20, &frameDate, 2);
  return r;
}
constexpr uint32_t QvTextCode(int minute, int second, int ms, int us) {
  return uint32_t(minute) | uint32_t(second) << 6 | uint32_t(ms) << 12 | uint32_t(us) << 22;
}

TEST(ZeloQvTexts, BurstTableWithStampsCountsFromTheFirstBlocksTrigger) {
  // A burst recording with usable stamps: block 0's trigger at 10:20:29.999050 (the middle of
  // its stamp), each block's top and bottom frames stamped 50 us after the millisecond.
  QvHeaderOptions o = Options("qv1 ", 6, [](RecordBuilder& p) { p.U8(1720, 1); });
  o.blockCount = 2;
  o.timeInfoLevel = 3;
  o.blocks = {QvBlockSpec{0, 9, 0, 9, 0, 9}, QvBlockSpec{0, 9, 0, 9, 0, 9}};
  o.blocks[1].second = 40;
  QvRecording<Qv1PkvHed, QvFrameInfo> r(o);
  ASSERT_TRUE(r.info.StampsUsable());
  QvGnBlks& b = *r.header.GetBlocks();
  b.stampsValid = true;
  const uint16_t date = uint16_t(1 | 166 << 2 | 10 << 11);  // 15 June, 10:15
  auto put = [&](int block, int slot, int second, int ms) {
    const auto s = QvTextStamp(QvTextCode(20, second, ms, 0), QvTextCode(20, second, ms, 100), date);
    std::memcpy(b.Stamps(block)[slot].record.data(), s.data(), kQvStampBytes);
    b.Stamps(block)[slot].present = true;
  };
  put(0, 4, 29, 999);  // block 0's trigger
  put(0, 0, 30, 0);
  put(0, 1, 30, 9);
  put(1, 0, 40, 0);
  put(1, 1, 40, 9);
  qvrecinf table(b, r.info);
  EXPECT_EQ(table.MakeText(6),
            "Recording Mode: Burst\n"
            "Field,Top Frame,Top Time,Bottom Frame,Bottom Time,Burst Start Time,Burst Interval,Top Absolute Time,"
            "Burst Relative Time\n"
            "Block(1),0,+0000.001000,9,+0000.010000,11/06/15 10:20:30.000000,+0000.000000,"
            "11/06/15 10:20:30.000050,+0000.000050\n"
            "Block(2),0,+0010.001000,9,+0010.010000,11/06/15 10:20:40.000000,+0010.000000,"
            "11/06/15 10:20:40.000050,+0010.000050\n\n");
}

// The "[CONV_PARAM]" block of a recording as "key=value" lines.
template <class Rec>
std::string ParamBlock(Rec& r, const CFcParams& params) {
  QvCnvSources c;
  c.params = &params;
  c.header = &r.header;
  c.info = &r.info;
  c.fileType = "bmp";
  return QvCnvPrmsStr(c).Text();
}

TEST(ZeloQvTexts, ConversionParameterValues) {
  // Output types: monochrome, raw and colour.
  const struct {
    int32_t type;
    const char *chroma, *channels, *image, *bits;
  } types[] = {{3, "0", "1", "BW", "8"}, {6, "100", "1", "RAW2", "16"}, {4, "100", "3", "RGB", "8"},
               {10, "0", "1", "BW", "8"}, {8, "100", "3", "RGB", "16"}};
  QvRecording<Qv1PkvHed, QvFrameInfo> plain(Options("qv1 ", 0, [](RecordBuilder& p) { p.U8(1624, 100); }));
  for (const auto& t : types) {
    CFcParams params;
    params.FcFileType = t.type;
    const std::string text = ParamBlock(plain, params);
    EXPECT_EQ(QvLine(text, "CHROMA="), t.chroma) << t.type;
    EXPECT_EQ(QvLine(text, "CHGAIN_NUM="), "0") << t.type;  // no colour converter
    EXPECT_EQ(QvLine(text, "CH_COUNT="), t.channels) << t.type;
    EXPECT_EQ(QvLine(text, "IMAGE_TYPE="), t.image) << t.type;
    EXPECT_EQ(QvLine(text, "BPC="), t.bits) << t.type;
  }
  // The segment selection is the recording's own (general section byte 248).
  {
    QvHeaderOptions o = Options("qv1 ", 0);
    o.gen = [](RecordBuilder& g) { g.U8(337, 1).U8(248, 2); };
    QvRecording<Qv1PkvHed, QvFrameInfo> segment(o);
    EXPECT_EQ(QvLine(ParamBlock(segment, CFcParams{}), "SEG_SEL="), "2");
  }
  // The white-balance lines take 128 characters together.
  {
    CFcParams params;
    const std::string text = ParamBlock(plain, params);
    const size_t from = text.find("WB_YRGAIN="), to = text.find("SOFT_MJPEG=");
    ASSERT_NE(from, std::string::npos);
    EXPECT_EQ(to - from, QvCnvPrmsStr::kWhiteBalanceArea);
    EXPECT_EQ(QvLine(text, "WB_YRGAIN="), "1.0000000");
  }
  // Frame rate under a conversion rate; LUT selection 3; the custom curve by bit depth.
  const struct {
    uint32_t rate, conv;
    int bits;
    const char *frameRate, *lutMin, *lutMax;
  } rates[] = {{2000, 0, 10, "2000", "25", "250"}, {2000, 500, 10, "500", "25", "250"},
               {250, 500, 12, "250", "100", "1000"}};
  for (const auto& c : rates) {
    QvHeaderOptions o = Options("qv1 ", 0, [&](RecordBuilder& p) {
      p.U8(1721, 3).BE16(1740, 100).BE16(1742, 1000).BE16(1744, 0xFFF6).BE16(1536 + 60, uint16_t(c.bits));
    });
    o.frameRate = c.rate;
    QvRecording<Qv1PkvHed, QvFrameInfo> r(o);
    CFcParams params;
    params.FcConvPps = c.conv;
    const std::string text = ParamBlock(r, params);
    EXPECT_EQ(QvLine(text, "FRAME_RATE="), c.frameRate) << c.rate << "/" << c.conv;
    EXPECT_EQ(QvLine(text, "LUT_SEL="), "NORMAL");
    EXPECT_EQ(QvLine(text, "CUSTOM_LUT_MIN="), c.lutMin);
    EXPECT_EQ(QvLine(text, "CUSTOM_LUT_MAX="), c.lutMax);
    EXPECT_EQ(QvLine(text, "CUSTOM_LUT_GAMMA="), "-10");
  }
}

TEST(ZeloQvTexts, ConversionRangeByRecordMode) {
  EXPECT_EQ(QvCnvPrmsStr::TimeText(1500000, 1), "+1.500000");
  EXPECT_EQ(QvCnvPrmsStr::TimeText(1500000, 4), "+0001.500000");
  EXPECT_EQ(QvCnvPrmsStr::TimeText(-250000, 1), "-0.250000");
  EXPECT_EQ(QvCnvPrmsStr::TimeText(0, 1), "+0.000000");

  const auto blocks = [](QvHeaderOptions& o) {
    o.blockCount = 3;
    o.blocks = {QvBlockSpec{0, 1999, 0, 1999, 1500, 1999}, QvBlockSpec{0, 9, 0, 9, 0, -1},
                QvBlockSpec{0, 9, 0, 9, 3, 7}};
    o.blocks[2].second = 40;
    o.gen = [](RecordBuilder& g) { g.U8(337, 0); };
  };
  const struct {
    uint8_t mode;
    const char* text;
  } cases[] = {
      {9, "BEGIN_FRAME1=1500\nEND_FRAME1=1999\nBEGIN_TIME1=+0001.500000\nEND_TIME1=+0001.999000\n"
          "BEGIN_FRAME3=3\nEND_FRAME3=7\nBEGIN_TIME3=+0000.003000\nEND_TIME3=+0000.007000\n"},
      {0, "BEGIN_FRAME=1500\nEND_FRAME=1999\nBEGIN_TIME=+1.500000\nEND_TIME=+1.999000"},
      {13, "BEGIN_FRAME=1500\nEND_FRAME=1999\nBEGIN_TIME=+1.500000\nEND_TIME=+1.999000"},
      {4, "BEGIN_FRAME=1500\nEND_FRAME=1999\nBEGIN_TIME=+1.500000\nEND_TIME=+1.999000"},
      // Burst: from the first to the last block with frames, times from block 0's reference.
      {7, "BEGIN_FRAME=1500\nEND_FRAME=7\nBEGIN_TIME=+1.500000\nEND_TIME=+10.007000"},
  };
  for (const auto& c : cases) {
    QvHeaderOptions o = Options("qv1 ", c.mode);
    blocks(o);
    if (c.mode == 7) o.timeInfoLevel = 3;
    QvRecording<Qv1PkvHed, QvFrameInfo> r(o);
    r.info.SetStampsUsable(true);
    r.info.SetUseSecondReference(true);
    EXPECT_EQ(QvCnvPrmsStr::RangeText(r.header, r.info), c.text) << int(c.mode);
    // The frame information's switches are as before.
    EXPECT_TRUE(r.info.StampsUsable());
    EXPECT_TRUE(r.info.UseSecondReference());
  }
}

TEST(ZeloQvTexts, SuperimposedRateAndTimeItems) {
  const struct {
    uint32_t rate, conv;
    int est;
    const char* text;
  } rates[] = {{1000, 500, 1, "500"},  {1000, 1000, 0, "1000"}, {1000, 0, 2, "EST1"},
               {1000, 2000, 3, "EST2"}, {1000, 0, 1, "EST1"},   {2000, 0, 0, "2000"}};
  for (const auto& r : rates) EXPECT_EQ(QvSI::RateItemText(r.rate, r.conv, r.est), r.text) << r.conv;
  // An open shutter converted at a lower rate shows the recorded rate, as the WK build does.
  const struct {
    const char* shutter;
    uint32_t rate, conv;
    const char* text;
  } shutters[] = {{"OPEN", 20000, 5000, "20k"}, {"OPEN", 2500, 1000, "2.5k"}, {"OPEN", 20000, 0, "OPEN"},
                  {"OPEN", 1000, 1000, "OPEN"}, {"1.5k", 20000, 5000, "1.5k"}};
  for (const auto& s : shutters)
    EXPECT_EQ(QvSI::ShutterItemText(s.shutter, s.rate, s.conv), s.text) << s.shutter << "/" << s.conv;

  // Frame -1500 at 1000 frames per second: 1.5 s before the reference.
  QvHeaderOptions o = Options("qv1 ", 0);
  o.blocks = {QvBlockSpec{-2000, 99, -2000, 99, -2000, 99}};
  o.gen = [](RecordBuilder& g) { g.U8(337, 0); };
  QvRecording<Qv1PkvHed, QvFrameInfo> r(o);
  r.info.SetFrame(0, -1500, nullptr, nullptr, nullptr, r.header.GetBlocks(), 0);
  ASSERT_TRUE(r.info.Compute(false));
  const struct {
    int mode;
    const char* label;
    const char* value;
  } items[] = {{1, "Time", "-0001.500000"},
               {2, "Time", "10:20:28.500000"},
               {3, "Time", "-00001500.000"},
               {0, "Frame", "-00000750"}};
  for (const auto& i : items) {
    const auto [label, value] = QvSI::FrameItemText(i.mode, r.info, -750);
    EXPECT_EQ(label, i.label) << i.mode;
    EXPECT_EQ(value, i.value) << i.mode;
  }
}

}  // namespace
}  // namespace zelov56
