// The conversion-board back end over the software board: JD recordings developed by the board
// through Brelic (colour bars, flat field, rotation and width rounding, setters), the device
// table, F2 recordings refused once the board library is started, and a missing Brelic.

#include <gtest/gtest.h>

#include <cstdio>

#include "jd_pkvd_fc/fc/PCBFc.h"
#include "jd_pkvd_fc/fc/tests/ConverterTestUtil.h"

using namespace jd_pkvd_fc;
using namespace jd_pkvd_fc::testing;

namespace {

class PCBFcTest : public ::testing::Test {
 protected:
  RegistryScope registry;  // Develix, Brelic and KTRB beside the registered server
};

TEST_F(PCBFcTest, BoardDevelopsColourBarsAndFlatFields) {
  JdFixtureOptions o;
  o.width = 128;
  o.sensorWidth = 136;
  JdRecording probe(o);
  o.frames = {probe.Mosaic(kBars), std::vector<uint16_t>(size_t(o.width) * o.height, 250)};
  JdRecording rec(o);
  FcRecording file(rec.path);
  auto fc = Make(file, 3);
  ASSERT_EQ(fc->kind, 3);
  EXPECT_TRUE(fc->IsFpnEnabled());
  fc->SetMatrixCorrect(0);
  std::vector<uint8_t> out(size_t(o.width) * o.height * 3);
  fc->SetImage(file.ReadFrame(0, 0));
  fc->conv(out.data());
  ExpectGreyAndBarColours(BarMeans(out, o.width, o.height, 4, 6), 3.0);
  fc->SetImage(file.ReadFrame(0, 1));
  fc->conv(out.data());
  const auto flat = BarMeans(out, o.width, o.height, 1, 8)[0];
  EXPECT_NEAR(flat[2], flat[1], 2.0);
  EXPECT_NEAR(flat[0], flat[1], 2.0);

  EXPECT_FALSE(fc->SetRotate(45));
  ASSERT_TRUE(fc->SetRotate(90));
  fc->SetConvSize(o.width, 42);
  BitmapInfoHeader header;
  fc->GetBitmapInfo(header);
  EXPECT_EQ(header.biWidth, 44);
  EXPECT_EQ(header.biHeight, o.width);
  fc->SetHue(400);
  EXPECT_EQ(fc->hue, 40);
  fc->SetWB(7);
  EXPECT_EQ(fc->wbSel, 6);
  EXPECT_EQ(fc->GetYMax(), 255);
}

TEST_F(PCBFcTest, ListedDefectsInSensorCoordinatesAreCorrectedOnTheBoard) {
  // The recording lists its defects in the 72 x 52 sensor area around the 64 x 48 frame; the
  // stored frame has them hot.
  JdFixtureOptions o;
  o.frames = {std::vector<uint16_t>(size_t(o.width) * o.height, 250)};
  JdRecording rec(o);
  FcRecording file(rec.path);
  auto fc = Make(file, 3);
  fc->SetMatrixCorrect(0);
  const int w = o.width, h = o.height;
  std::vector<uint8_t> out(size_t(w) * h * 3);
  fc->SetImage(file.ReadFrame(0, 0));
  fc->conv(out.data());
  const Bgr flat = PixelAt(out, OutIndex(0, h / 2 + 4, w / 2 + 4, w, h));  // channels vary by a few levels
  const int dx = (o.sensorWidth - w) / 2, dy = (o.sensorHeight - h) / 2;
  for (const DefectPoint& d : rec.defects) {
    const Bgr p = PixelAt(out, OutIndex(0, d.y - dy, d.x - dx, w, h));
    EXPECT_NEAR(p.g, flat.g, 16) << "defect at sensor " << d.x << "," << d.y;
    EXPECT_NEAR(p.r, flat.r, 16) << "defect at sensor " << d.x << "," << d.y;
    EXPECT_NEAR(p.b, flat.b, 16) << "defect at sensor " << d.x << "," << d.y;
  }
}

// The fixed-pattern switch is the flag the board was given: on only when asked for, with the
// two correction tables of the filter kinds 3 and 6 and a board that gave their size. The
// processor side corrects the working frame (what the white balance measures) only while it
// is on.
TEST_F(PCBFcTest, TheFixedPatternSwitchIsTheFlagTheBoardWasGiven) {
  JdFixtureOptions o;
  o.withDefects = false;
  o.frames = {std::vector<uint16_t>(size_t(o.width) * o.height, 250)};
  JdRecording rec(o);
  FcRecording file(rec.path);
  // The working frame's pixels minus the frame's values: the fixed-pattern offsets left in it.
  auto leftOffsets = [&](BaseFc& fc) {
    fc.SetImage(file.ReadFrame(0, 0));
    const int16_t* row0 = fc.workFrame.data() + o.width + 1;
    std::vector<int> left;
    for (int y = 0; y < o.height; ++y)
      for (int x = 0; x < o.width; ++x) left.push_back(row0[size_t(y) * o.width + x] - 250);
    return left;
  };
  std::vector<int> offsets;
  for (int y = 0; y < o.height; ++y)
    for (int x = 0; x < o.width; ++x) offsets.push_back(-rec.FrameOffset(x, y));
  const std::vector<int> none(offsets.size(), 0);

  auto fc = Make(file, 3);
  EXPECT_TRUE(fc->IsFpnEnabled());
  EXPECT_EQ(leftOffsets(*fc), none);
  fc->SetFpnEnabled(false);
  EXPECT_FALSE(fc->IsFpnEnabled());
  EXPECT_EQ(leftOffsets(*fc), offsets);
  fc->SetFpnEnabled(true);
  EXPECT_TRUE(fc->IsFpnEnabled());

  // A board that gives no table size is sent 0, and so is the switch, whatever is asked.
  JdPCBFc sizeless(rec.Sections());
  sizeless.p_sdp_get_width = nullptr;
  sizeless.init();
  EXPECT_FALSE(sizeless.IsFpnEnabled());
  sizeless.SetFpnEnabled(true);
  EXPECT_FALSE(sizeless.IsFpnEnabled());
  EXPECT_EQ(leftOffsets(sizeless), offsets);

  // Fixed-pattern data of a kind without the two tables (5: no kind the filters know) is not
  // sent either.
  o.fpnType = 5;
  JdRecording unknown(o);
  FcRecording unknownFile(unknown.path);
  auto noTables = Make(unknownFile, 3);
  EXPECT_FALSE(noTables->IsFpnEnabled());
  noTables->SetFpnEnabled(true);
  EXPECT_FALSE(noTables->IsFpnEnabled());
}

// The board's trace names the board's calls, in the board's forms: the gains sent in
// hexadecimal, the frame measurement under its own class name, the gain as given before the
// value sent, and the area measurement of a new sample size turned into red and blue gains.
TEST_F(PCBFcTest, TheTraceNamesTheBoardsCallsInTheBoardsForms) {
  TempDir state;
  setenv("XDG_STATE_HOME", state.Path().c_str(), 1);
  VeyFcDll::SetTraceEnabled(true);
  char measured[128] = {};
  {
    JdFixtureOptions o;
    o.frames = {std::vector<uint16_t>(size_t(o.width) * o.height, 300)};
    JdRecording rec(o);
    FcRecording file(rec.path);
    auto fc = Make(file, 3);
    fc->SetImage(file.ReadFrame(0, 0));
    fc->SetWB(7);
    fc->SetGain(6);
    fc->SetAwbFrame();
    fc->SetEnableLPF(1);
    fc->IsEnableLPF();
    fc->SetAwbSamplePos(8, 8);
    fc->SetAwbSampleRange(16, 8);
    int32_t in[3] = {int32_t(fc->wbPreset[0].red * 65536), int32_t(fc->wbPreset[0].green * 65536),
                     int32_t(fc->wbPreset[0].blue * 65536)};
    int32_t rb[3] = {0, 0, 0};
    auto& board = dynamic_cast<JdPCBFc&>(*fc);
    ASSERT_EQ(board.p_sdp_rgb2rbgain(board.handle, in, rb), 0);
    std::snprintf(measured, sizeof measured, "        sdp_rgb2rbgain(R = %x, G = %x, B = %x) = %x, %x\n",
                  unsigned(in[0]), unsigned(in[1]), unsigned(in[2]), unsigned(rb[0]), unsigned(rb[2]));
  }
  VeyFcDll::SetTraceEnabled(false);
  const std::vector<uint8_t> bytes = ReadFile(state.Path() + "/tormavex/log/SDC-IF.log");
  const std::string log(bytes.begin(), bytes.end());
  for (const char* line :
       {"        pcb_set_rgbgain = 10000, 10000, 10000\n", "        input gain = 6\n        SDP set gain = 6\n",
        "FBalancexSDCFc::SetAwbFrame()\n", "        pcb_set_lpf(val = 1)\n", "        pcb_get_lpf()\n",
        static_cast<const char*>(measured), "JdPCBFc::~JdPCBFc()\npcb_close()\npcb_term()\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
  for (const char* other : {"sdp_set_rgbgain", "sdp_get_lpf", "sdp_set_lpf", "sdp_close", "sdc_term"})
    EXPECT_EQ(log.find(other), std::string::npos) << other;
}

TEST_F(PCBFcTest, DeviceTableAndRefusals) {
  int code = 0, format = 0;
  const std::pair<const char*, int> codes[] = {{"jdr5", 1}, {"jhu5", 1}, {"jd6 ", 2}, {"jdt5", 5}};
  for (auto [type, c] : codes) {
    ASSERT_TRUE(JdPCBFc::DeviceCode(type, code, format)) << type;
    EXPECT_EQ(code, c);
    EXPECT_EQ(format, 1);
  }
  EXPECT_FALSE(JdPCBFc::DeviceCode("jdq5", code, format));

  JdFixtureOptions o;
  o.deviceType = "jdq5";
  o.frames = {std::vector<uint16_t>(size_t(o.width) * o.height, 300)};
  JdRecording jdq5(o);
  FcRecording jdq5File(jdq5.path);
  try {
    jdq5File.CreateConverter(3);
    FAIL() << "served";
  } catch (const BaseFcException& e) {
    EXPECT_EQ(e.code, 213);
  }
  // F2 recordings never develop on the board, even with a working one.
  o.deviceType = "qva0";
  o.layout = 0x20000;
  o.f2Coding = true;
  o.withFpn = false;
  JdRecording f2(o);
  FcRecording f2File(f2.path);
  try {
    f2File.CreateConverter(3);
    FAIL() << "served";
  } catch (const BaseFcException& e) {
    EXPECT_EQ(e.code, 213);
  }
}

// The environment check of the T4 and T5 cameras: Brelic must offer the second correction
// table or the alignment, and the board library beside the server must load and offer its
// revision query; each shortfall is refused with 218 and its reason.
TEST_F(PCBFcTest, EnvironmentCheckOfTheT4AndT5Cameras) {
  for (const char* type : {"jdt4", "jdt5"}) {
    JdFixtureOptions o;
    o.deviceType = type;
    o.frames = {std::vector<uint16_t>(size_t(o.width) * o.height, 300)};
    JdRecording rec(o);
    FcRecording file(rec.path);
    EXPECT_EQ(Make(file, 3)->kind, 3) << type << ": a working board passes the check";
  }
  JdFixtureOptions o;
  o.deviceType = "jdt5";
  JdRecording rec(o);
  JdPCBFc fc(rec.Sections());
  auto refusal = [&fc]() -> std::string {
    try {
      fc.CheckEnvironment();
      return "";
    } catch (const BaseFcException& e) {
      EXPECT_EQ(e.code, 218);
      return e.message;
    }
  };
  EXPECT_EQ(refusal(), "");
  // Either of the two Brelic exports will do; without both the check refuses.
  const auto fpn2 = fc.p_pcb_set_fpn2;
  const auto alignment = fc.p_pcb_set_alignment;
  fc.p_pcb_set_fpn2 = nullptr;
  EXPECT_EQ(refusal(), "");
  fc.p_pcb_set_alignment = nullptr;
  EXPECT_EQ(refusal(), "Brelic doesn't support the pcb_set_fpn2 function.");
  fc.p_pcb_set_fpn2 = fpn2;
  fc.p_pcb_set_alignment = alignment;
  // The board library is looked for in the registered server's folder.
  TempDir empty;
  UseRegistry(registry.dir.Path(), empty.Path());
  EXPECT_EQ(refusal(), "Ktrb.dll was not able to be loaded.");
  UseRegistry(registry.dir.Path(), FC_TEST_OLD_BOARD_DIR);  // an older board: no revision query
  EXPECT_EQ(refusal(), "Ktrb doesn't support the ktrbGetRevision function.");
  UseRegistry(registry.dir.Path(), BinFolder());
  EXPECT_EQ(refusal(), "");
}

TEST(PCBFcWithoutLibrary, BrelicMissingIsRefused) {
  RegistryScope registry(false);  // the test program's folder holds no Brelic.so
  TempDir state;
  setenv("XDG_STATE_HOME", state.Path().c_str(), 1);
  VeyFcDll::SetTraceEnabled(true);
  JdFixtureOptions o;
  o.frames = {std::vector<uint16_t>(size_t(o.width) * o.height, 300)};
  JdRecording rec(o);
  FcRecording file(rec.path);
  try {
    file.CreateConverter(3);
    FAIL() << "made";
  } catch (const BaseFcException& e) {
    EXPECT_EQ(e.code, 210);
    EXPECT_EQ(e.message, "Brelic Load error!");
  }
  VeyFcDll::SetTraceEnabled(false);
  const std::vector<uint8_t> log = ReadFile(state.Path() + "/tormavex/log/SDC-IF.log");
  EXPECT_EQ(std::string(log.begin(), log.end()), "Brelic Load error!");  // the log's last line
}

}  // namespace
