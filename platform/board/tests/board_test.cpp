// The software board: lifecycle, memory, registers, conversion, fixed-pattern tables, logic
// update and the test hooks its callers rely on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/board/ktrb.h"
#include "platform/board/src/Convert.h"
#include "platform/board/LogicFile.h"
#include "platform/board/tests/BoardTestSupport.h"
#include "platform/dynlib/dynlib.h"

namespace {

using board_test::pack10;

std::string takeLog() {
  std::string text(ktrbTestLog(nullptr, 0) + 1, '\0');
  ktrbTestLog(text.data(), static_cast<uint32_t>(text.size()));
  text.pop_back();
  ktrbTestClearLog();
  return text;
}

class Board : public ::testing::Test {
 protected:
  void SetUp() override {
    ktrbTestFail(nullptr, 0);
    board = ktrbOpen(0);
    ASSERT_NE(board, 0);
    ASSERT_EQ(ktrbAllocateMemory(board, 0x190000, &input), KTRB_OK);
    ASSERT_EQ(ktrbAllocateMemory(board, 0x3c0000, &output), KTRB_OK);
    ASSERT_EQ(ktrbAllocateMemory(board, 0x280000, &fpn), KTRB_OK);
  }
  void TearDown() override {
    ktrbTestFail(nullptr, 0);
    ktrbTestRecord(0);
    ktrbTestClearLog();
    EXPECT_EQ(ktrbClose(board), KTRB_OK);
  }
  void frameSize(int w, int h) {
    ASSERT_EQ(ktrbSetParam(board, KTRB_REG_WIDTH, static_cast<uint16_t>(w)), KTRB_OK);
    ASSERT_EQ(ktrbSetParam(board, KTRB_REG_HEIGHT, static_cast<uint16_t>(h)), KTRB_OK);
  }
  // Converts `samples` (w x h) and returns the output pixels.
  std::vector<uint8_t> convert(const std::vector<uint16_t>& samples, int w, int h) {
    const auto packed = pack10(samples);
    std::memcpy(input.address, packed.data(), packed.size());
    EXPECT_EQ(ktrbConvert(board, &input, &output), KTRB_OK);
    const auto* p = static_cast<const uint8_t*>(output.address);
    return {p, p + static_cast<size_t>(w) * h * 3};
  }
  void setFpn(int kind, const std::vector<uint16_t>& words) {
    auto* p = static_cast<uint8_t*>(fpn.address);
    for (size_t i = 0; i < words.size(); ++i) {
      p[2 * i] = static_cast<uint8_t>(words[i] >> 8);
      p[2 * i + 1] = static_cast<uint8_t>(words[i]);
    }
    ASSERT_EQ(ktrbSetFPN(board, &fpn, kind), KTRB_OK);
  }

  ktrb_handle board = 0;
  ktrb_memory input{}, output{}, fpn{};
};

TEST(BoardLibrary, LoadsByPathWithVersionAndTheBoardCalls) {
  platform::dynlib::Library lib = platform::dynlib::Library::load(KTRB_SO_PATH);
  ASSERT_TRUE(lib.version().has_value());
  EXPECT_EQ(*lib.version(), "2.0.0.0");
  for (const char* name :
       {"ktrbOpen", "ktrbClose", "ktrbAllocateMemory", "ktrbFreeMemory", "ktrbSetParam", "ktrbSetLUT",
        "ktrbConvert", "ktrbSetFPN", "ktrbGetFPN", "ktrbSetAlignment", "ktrbGetRevision",
        "ktrbWritePLDFile", "ktrbGetPLDWriteStatus", "ktrbSetPLDWriteStatus", "ktrbReadIO", "ktrbWriteIO",
        "ktrbReadEeprom", "ktrbWriteEeprom", "ktrbTestFail", "ktrbTestLog"})
    EXPECT_NE(lib.symbol(name), nullptr) << name;
  EXPECT_EQ(lib.symbol("_ZN8platform5board12convertFrameERKNS0_12ConvertSetupESt4spanIKhLm18446744073709551615EES3_ItLm18446744073709551615EES3_IhLm18446744073709551615EE"), nullptr);
}

TEST(BoardUnpack, GroupsRoundTripAndShortInputReadsZero) {
  std::vector<uint16_t> samples(32 * 3);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<uint16_t>((i * 37 + 5) & 0x3ff);
  samples[0] = 1023;
  samples[31] = 0;
  const auto packed = pack10(samples);
  ASSERT_EQ(packed.size(), samples.size() * 10 / 8);
  std::vector<uint16_t> back(samples.size());
  platform::board::unpack10(packed, back);
  EXPECT_EQ(back, samples);
  // Input cut inside the last group: the missing bytes read as 0, nothing beyond is touched.
  std::vector<uint16_t> cut(32);
  platform::board::unpack10(std::span(packed).first(20), cut);
  EXPECT_EQ(cut[0], samples[0]);
  EXPECT_EQ(cut[31], 0);
}

TEST(BoardLifecycle, HandlesAndMemoryAreChecked) {
  EXPECT_EQ(ktrbOpen(1), 0);  // only board 0 exists
  const ktrb_handle b = ktrbOpen(0);
  ASSERT_NE(b, 0);
  ktrb_memory block{};
  EXPECT_EQ(ktrbAllocateMemory(b + 1000, 16, &block), KTRB_ERR_HANDLE);
  EXPECT_EQ(ktrbAllocateMemory(b, 0, &block), KTRB_ERR_ARGUMENT);
  EXPECT_EQ(ktrbAllocateMemory(b, 0x1000001, &block), KTRB_ERR_MEMORY);
  ASSERT_EQ(ktrbAllocateMemory(b, 64, &block), KTRB_OK);
  EXPECT_EQ(block.size, 64u);
  ktrb_memory foreign{64, &block};
  EXPECT_EQ(ktrbFreeMemory(b, &foreign), KTRB_ERR_MEMORY);
  EXPECT_EQ(ktrbFreeMemory(b, &block), KTRB_OK);
  EXPECT_EQ(block.address, nullptr);
  EXPECT_EQ(ktrbSetParam(b, 0x02, 1), KTRB_ERR_ARGUMENT);
  EXPECT_EQ(ktrbSetParam(b, 0x100, 1), KTRB_ERR_ARGUMENT);
  EXPECT_EQ(ktrbSetAlignment(b, 2), KTRB_ERR_ARGUMENT);
  EXPECT_EQ(ktrbSetAlignment(b, 1), KTRB_OK);
  EXPECT_EQ(ktrbTestRegister(b, -1), 1);
  char small[8];
  EXPECT_EQ(ktrbGetRevision(b, small, sizeof small), KTRB_OK);
  EXPECT_EQ(std::strlen(small), 7u);
  EXPECT_EQ(ktrbClose(b), KTRB_OK);
  EXPECT_EQ(ktrbClose(b), KTRB_ERR_HANDLE);
  EXPECT_EQ(ktrbSetParam(b, 0, 1), KTRB_ERR_HANDLE);
}

TEST_F(Board, MosaicCellsGiveTheirColoursThroughTheToneTable) {
  const int w = 8, h = 4;
  frameSize(w, h);
  // R 400, G 200, B 100 in every cell, R at the top-left (register value 2).
  std::vector<uint16_t> raw(w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) raw[y * w + x] = (x % 2 == 0 && y % 2 == 0) ? 400 : (x % 2 && y % 2) ? 100 : 200;
  const auto px = convert(raw, w, h);
  for (int i = 0; i < w * h; ++i) {
    EXPECT_EQ(px[3 * i], 100 >> 2);
    EXPECT_EQ(px[3 * i + 1], 200 >> 2);
    EXPECT_EQ(px[3 * i + 2], 400 >> 2);
  }
  // Phase register 3: R at (1, 1); the same frame now reads R 100 and B 400.
  ASSERT_EQ(ktrbSetParam(board, KTRB_REG_FILTER_PTN, 3), KTRB_OK);
  const auto swapped = convert(raw, w, h);
  EXPECT_EQ(swapped[0], 400 >> 2);
  EXPECT_EQ(swapped[2], 100 >> 2);
  // Gains (x128), a tone table and a black offset of -16 (9-bit two's complement).
  ASSERT_EQ(ktrbSetParam(board, KTRB_REG_FILTER_PTN, 2), KTRB_OK);
  ASSERT_EQ(ktrbSetParam(board, KTRB_REG_GAIN_R, 64), KTRB_OK);
  ASSERT_EQ(ktrbSetParam(board, KTRB_REG_BLACK, 512 - 16), KTRB_OK);
  std::vector<uint32_t> lut(1024);
  for (uint32_t n = 0; n < 1024; ++n) lut[n] = std::min<uint32_t>(n / 2, 255) * 0x10101u;
  ASSERT_EQ(ktrbSetLUT(board, lut.data()), KTRB_OK);
  const auto toned = convert(raw, w, h);
  EXPECT_EQ(toned[0], (100 - 16) / 2);
  EXPECT_EQ(toned[1], (200 - 16) / 2);
  EXPECT_EQ(toned[2], (400 - 16) * 64 / 128 / 2);
}

TEST_F(Board, MonochromeRowsComeOutBottomUp) {
  const int w = 8, h = 4;
  frameSize(w, h);
  ASSERT_EQ(ktrbSetParam(board, KTRB_REG_COLORF, 3), KTRB_OK);
  std::vector<uint16_t> raw(w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) raw[y * w + x] = static_cast<uint16_t>(100 * (y + 1) + 4 * x);
  const auto px = convert(raw, w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      EXPECT_EQ(px[((h - 1 - y) * w + x) * 3], (100 * (y + 1) + 4 * x) >> 2) << x << "," << y;
}

TEST_F(Board, FixedPatternTablesCorrectAndReadBack) {
  const int w = 16, h = 2;
  frameSize(w, h);
  ASSERT_EQ(ktrbSetParam(board, KTRB_REG_COLORF, 3), KTRB_OK);
  std::vector<uint16_t> offsets(w * h, 0), gains(w * h, 512);
  offsets[1] = 40;                 // subtract 40 at pixel 1
  offsets[3] = 0x800 | (0x7ff & static_cast<uint16_t>(-8));  // defect, offset -8
  gains[4] = 256;                  // half gain at pixel 4
  setFpn(KTRB_FPN_OFFSET, offsets);
  setFpn(KTRB_FPN_GAIN, gains);
  const std::vector<uint16_t> raw(w * h, 400);
  const auto px = convert(raw, w, h);
  const uint8_t* top = px.data() + (h - 1) * w * 3;  // frame row 0 is the last output row
  EXPECT_EQ(top[0], 400 >> 2);
  EXPECT_EQ(top[3], 360 >> 2);
  EXPECT_EQ(top[9], (400 + 200) / 2 >> 2);  // defect: mean of its neighbours 2 and 4
  EXPECT_EQ(top[12], 200 >> 2);
  std::memset(fpn.address, 0, 64);
  ASSERT_EQ(ktrbGetFPN(board, &fpn, KTRB_FPN_OFFSET), KTRB_OK);
  const auto* p = static_cast<const uint8_t*>(fpn.address);
  EXPECT_EQ(p[6] << 8 | p[7], offsets[3]);
  EXPECT_EQ(p[2] << 8 | p[3], 40);
  // A frame size the tables were not loaded for converts without them.
  frameSize(16, 4);
  const auto plain = convert(std::vector<uint16_t>(64, 400), 16, 4);
  EXPECT_EQ(plain[3], 400 >> 2);
}

TEST_F(Board, ConversionRefusesUnfitFramesAndBlocks) {
  frameSize(1281, 1024);
  EXPECT_EQ(ktrbConvert(board, &input, &output), KTRB_ERR_FRAME);
  frameSize(1, 8);
  EXPECT_EQ(ktrbConvert(board, &input, &output), KTRB_ERR_FRAME);
  frameSize(1280, 1024);
  EXPECT_EQ(ktrbConvert(board, &input, &fpn), KTRB_ERR_MEMORY);  // 0x280000 < 1280 x 1024 x 3
  ktrb_memory stranger{0x3c0000, output.address};
  stranger.address = static_cast<uint8_t*>(output.address) + 1;
  EXPECT_EQ(ktrbConvert(board, &input, &stranger), KTRB_ERR_MEMORY);
  EXPECT_EQ(ktrbConvert(board, nullptr, &output), KTRB_ERR_MEMORY);
  EXPECT_EQ(ktrbConvert(board, &input, &output), KTRB_OK);
  EXPECT_EQ(ktrbSetFPN(board, &fpn, 2), KTRB_ERR_ARGUMENT);
  EXPECT_EQ(ktrbSetFPN(board, &input, 0), KTRB_ERR_MEMORY);  // 0x190000 < 1280 x 1024 x 2
}

TEST_F(Board, InjectedFailuresAndRecordedCalls) {
  frameSize(4, 2);
  ktrbTestFail("ktrbConvert", 1);
  EXPECT_EQ(ktrbConvert(board, &input, &output), KTRB_OK);
  EXPECT_EQ(ktrbConvert(board, &input, &output), KTRB_ERR_INJECTED);
  EXPECT_EQ(ktrbConvert(board, &input, &output), KTRB_ERR_INJECTED);
  ktrbTestFail("", 0);
  EXPECT_EQ(ktrbConvert(board, &input, &output), KTRB_OK);

  ::setenv("TORMAVEX_KTRB_FAIL", "ktrbSetLUT,ktrbOpen", 1);
  EXPECT_EQ(ktrbOpen(0), 0);
  std::vector<uint32_t> lut(1024);
  EXPECT_EQ(ktrbSetLUT(board, lut.data()), KTRB_ERR_INJECTED);
  EXPECT_EQ(ktrbSetParam(board, 0, 4), KTRB_OK);
  ::unsetenv("TORMAVEX_KTRB_FAIL");

  ktrbTestClearLog();
  ktrbTestRecord(1);
  ktrbSetParam(board, 0x0c, 2);
  ktrbConvert(board, &input, &output);
  ktrbSetFPN(board, &fpn, 1);
  ktrbTestRecord(0);
  ktrbSetParam(board, 0x10, 1);
  const std::string b = std::to_string(board);
  EXPECT_EQ(takeLog(), "ktrbSetParam(" + b + ", 0xc, 2)\nktrbConvert(" + b +
                           ", 0x190000, 0x3c0000)\nktrbSetFPN(" + b + ", 0x280000, 1)\n");
}

std::vector<uint8_t> logicNow() {
  std::vector<uint8_t> contents(ktrbTestLogic(nullptr, 0));
  ktrbTestLogic(contents.data(), static_cast<uint32_t>(contents.size()));
  return contents;
}

TEST(LogicFile, CheckValueIsTheCommonCrc32) {
  const std::string digits = "123456789";
  EXPECT_EQ(board_test::crc32({digits.begin(), digits.end()}), 0xCBF43926u);
  EXPECT_EQ(platform::board::LogicCrc32(std::span(reinterpret_cast<const uint8_t*>(digits.data()), digits.size())),
            0xCBF43926u);
}

// A file is checked whole before the device is erased: every file refused leaves the board's
// logic as it was, and a good one replaces it.
TEST_F(Board, LogicFileUpdate) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("ktrb-pld-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
    return (dir / name).string();
  };
  const std::vector<uint8_t> image = board_test::logicImage(3000, 1);
  const std::string good = board_test::logicFileText(image);
  EXPECT_EQ(ktrbWritePLDFile(board, write("good.pld", good).c_str()), KTRB_OK);
  EXPECT_EQ(ktrbGetPLDWriteStatus(), -1);
  EXPECT_EQ(logicNow(), image);
  // Blanks, tabs, empty lines, digits run together and LF line ends are all one layout.
  const std::vector<uint8_t> loose{0x00, 0xff, 0x1a, 0x2b, 0x7f};
  char check[16];
  std::snprintf(check, sizeof check, "%08X", board_test::crc32(loose));
  const std::string looseText = std::string("KTRB-PLD\n\n00 ff\t1A2b\n\n7f\n  END 5 ") + check + " \n\n";
  EXPECT_EQ(ktrbWritePLDFile(board, write("loose.pld", looseText).c_str()), KTRB_OK);
  EXPECT_EQ(logicNow(), loose);
  // Empty lines and runs of blanks, however many, never make a file too large.
  const size_t firstLine = good.find('\n') + 1;
  const std::string spread = good.substr(0, firstLine) + std::string(3u << 20, '\n') + std::string(2u << 20, ' ') +
                             " \t\r\n" + good.substr(firstLine);
  EXPECT_EQ(ktrbWritePLDFile(board, write("spread.pld", spread).c_str()), KTRB_OK);
  EXPECT_EQ(logicNow(), image);

  std::string flipped = good;
  char& digit = flipped[flipped.find('\n') + 2];
  digit = digit == '0' ? '1' : '0';
  const std::vector<uint8_t> noise = board_test::logicImage(4096, 7);
  const std::string random(noise.begin(), noise.end());
  const std::vector<uint8_t> tooLarge = board_test::logicImage(platform::board::kLogicCapacity + 1, 3);
  const struct {
    const char* what;
    std::string text;
    int32_t code;
  } refused[] = {
      {"random bytes", random, KTRB_ERR_FILE_LAYOUT},
      {"empty", "", KTRB_ERR_FILE_LAYOUT},
      {"another header", "KTRB-PL\n00\nEND 1 d202ef8d\n", KTRB_ERR_FILE_LAYOUT},
      {"cut in its bytes", good.substr(0, good.size() / 2), KTRB_ERR_FILE_LAYOUT},
      {"cut in its END line", good.substr(0, good.size() - 4), KTRB_ERR_FILE_LAYOUT},
      {"half a byte", "KTRB-PLD\n00 f\nEND 1 d202ef8d\n", KTRB_ERR_FILE_LAYOUT},
      {"bytes after the END line", good + "00\n", KTRB_ERR_FILE_LAYOUT},
      {"a zero byte", good.substr(0, 20) + std::string(1, '\0') + good.substr(21), KTRB_ERR_FILE_LAYOUT},
      {"one byte flipped", flipped, KTRB_ERR_FILE_CHECK},
      {"a byte missing", good.substr(0, good.find('\n') + 1) + good.substr(good.find('\n') + 4), KTRB_ERR_FILE_SIZE},
      {"no bytes", "KTRB-PLD\nEND 0 00000000\n", KTRB_ERR_FILE_SIZE},
      {"larger than the device", board_test::logicFileText(tooLarge), KTRB_ERR_FILE_SIZE},
      {"a blank header line", "KTRB-PLD \r\n00\nEND 1 d202ef8d\n", KTRB_ERR_FILE_LAYOUT},
      {"a header line with two line ends", "KTRB-PLD\r\r\n00\nEND 1 d202ef8d\n", KTRB_ERR_FILE_LAYOUT},
  };
  for (const auto& c : refused) {
    const std::string path = write("refused.pld", c.text);
    EXPECT_EQ(ktrbWritePLDFile(board, path.c_str()), c.code) << c.what;
    EXPECT_EQ(ktrbGetPLDWriteStatus(), -1) << c.what;
    EXPECT_EQ(logicNow(), image) << c.what;
  }
  for (const std::string path : {(dir / "missing.pld").string(), std::string("relative.pld"), dir.string()}) {
    EXPECT_EQ(ktrbWritePLDFile(board, path.c_str()), KTRB_ERR_FILE) << path;
    EXPECT_EQ(logicNow(), image) << path;
  }
  EXPECT_EQ(ktrbWritePLDFile(board, nullptr), KTRB_ERR_FILE);
  // The logic stays on the board while it is closed.
  ASSERT_EQ(ktrbClose(board), KTRB_OK);
  board = ktrbOpen(0);
  EXPECT_EQ(logicNow(), image);
  std::filesystem::remove_all(dir);

  uint32_t io = 0;
  EXPECT_EQ(ktrbWriteIO(board, 8, 0xdeadbeef), KTRB_OK);
  EXPECT_EQ(ktrbReadIO(board, 8, &io), KTRB_OK);
  EXPECT_EQ(io, 0xdeadbeefu);
  EXPECT_EQ(ktrbReadIO(board, 1024, &io), KTRB_ERR_ARGUMENT);
  uint16_t word = 0;
  EXPECT_EQ(ktrbWriteEeprom(board, 127, 0x1234), KTRB_OK);
  EXPECT_EQ(ktrbReadEeprom(board, 127, &word), KTRB_OK);
  EXPECT_EQ(word, 0x1234);
  EXPECT_EQ(ktrbWriteEeprom(board, 128, 1), KTRB_ERR_ARGUMENT);
}

}  // namespace
