#include <gtest/gtest.h>

#include <cstring>

#include "jd_pkvd_fc/pkvd/ByteOrder.h"
#include "jd_pkvd_fc/pkvd/RawCameraFile.h"
#include "jd_pkvd_fc/pkvd/tests/WkFixture.h"
#include "ulvolib/Utility/ulvoException.h"

namespace jd_pkvd_fc {
namespace {

using testing::NumberedFrames;
using testing::TempDir;
using testing::WriteFile;

std::vector<uint8_t> RawFile(bool bigEndian, uint32_t first, uint32_t count, uint32_t frameSize,
                             uint32_t dataOffset = 256, const char* tag = "veyRAWIM") {
  std::vector<uint8_t> f(256, 0);
  std::memcpy(f.data(), tag, 8);
  std::memcpy(f.data() + 8, bigEndian ? "MMMM" : "IIII", 4);
  std::memcpy(f.data() + 20, "qv2 ", 4);
  auto put = [&](size_t o, uint32_t v) { Store32(f.data() + o, v, bigEndian); };
  put(12, 0x11223344);
  put(24, dataOffset);
  put(28, first);
  put(32, count);
  put(36, 0x00010008);  // the frame-size object keeps the low 16 bits
  put(40, 4);
  put(44, frameSize);
  f[49] = 1;
  f.resize(dataOffset, 0xEE);
  const std::vector<uint8_t> frames = NumberedFrames(static_cast<int>(count), frameSize);
  f.insert(f.end(), frames.begin(), frames.end());
  return f;
}

TEST(RawCameraFile, OpensInEitherByteOrderAndReadsFramesByNumber) {
  TempDir dir;
  for (bool be : {true, false}) {
    SCOPED_TRACE(be);
    const std::string path = dir.File(be ? "be.raw" : "le.raw");
    WriteFile(path, RawFile(be, 100, 3, 32, 300));
    veyRowFile raw(path);
    EXPECT_TRUE(raw.IsBuilt());
    EXPECT_EQ(raw.GetWord12(), 0x11223344u);
    EXPECT_EQ(raw.GetGen()->GetDrpType(), "qv2 ");
    EXPECT_EQ(raw.GetPlay()->GetFirstFrame(0), 100);
    EXPECT_EQ(raw.GetPlay()->GetRecLastFrame(0), 102);
    EXPECT_EQ(raw.GetPlay()->GetMode(), 0);
    EXPECT_EQ(raw.GetFsz()->GetWidth(), 8);
    EXPECT_EQ(raw.GetFsz()->GetHeight(), 4);
    EXPECT_EQ(raw.GetFsz()->GetFrameLength(), 32u);
    EXPECT_EQ(raw.GetFpn()->GetFpnMode(), 0);
    for (uint32_t n : {100u, 102u, 101u}) {
      const uint8_t* p = raw.GetFrame(n);
      const std::vector<uint8_t> expected = NumberedFrames(1, 32, static_cast<int>(n - 100));
      EXPECT_EQ(std::vector<uint8_t>(p, p + 32), expected) << n;
    }
    // Frames outside the file's range are refused.
    for (uint32_t n : {99u, 103u, 0xFFFFFFFFu}) {
      try {
        raw.GetFrame(n);
        ADD_FAILURE() << n;
      } catch (const ulvo::ulvoException& e) {
        EXPECT_EQ(e.code, 3);
      }
    }
  }
}

TEST(RawCameraFile, HeaderErrors) {
  TempDir dir;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int code;
    const char* text;
  };
  std::vector<uint8_t> shortHeader = RawFile(true, 0, 0, 0);
  shortHeader.resize(255);
  std::vector<uint8_t> bigFrame = RawFile(true, 0, 0, 0);
  Store32(bigFrame.data() + 44, 0x80000000u, true);
  const Case cases[] = {
      {"short", shortHeader, 3, "RawFile read error "},
      {"case", RawFile(true, 0, 1, 8, 256, "veyRAWIm"), 6, "RawFile tag check error "},
      {"tag", RawFile(true, 0, 1, 8, 256, "XeyRAWIM"), 6, "RawFile tag check error "},
      {"frame size beyond the file", bigFrame, 3, "RawFile read error "},
  };
  for (const Case& c : cases) {
    const std::string path = dir.File(c.name);
    WriteFile(path, c.bytes);
    try {
      veyRowFile raw(path);
      ADD_FAILURE() << c.name;
    } catch (const ulvo::ulvoException& e) {
      EXPECT_EQ(e.code, c.code) << c.name;
      EXPECT_EQ(e.message, c.text) << c.name;
      EXPECT_STREQ(e.file, "BaseRawFile");
    }
  }
  try {
    veyRowFile raw(dir.File("missing"));
    ADD_FAILURE();
  } catch (const ulvo::ulvoException& e) {
    EXPECT_EQ(e.code, 1);
    EXPECT_EQ(e.message, "can't open " + dir.File("missing"));
  }
  // A header alone opens: no frames.
  WriteFile(dir.File("empty"), RawFile(true, 0, 0, 0));
  veyRowFile empty(dir.File("empty"));
  EXPECT_EQ(empty.GetPlay()->GetTotalFrames(), 0);
}

TEST(RawCameraFile, ShortFrameReadFails) {
  TempDir dir;
  std::vector<uint8_t> f = RawFile(false, 0, 2, 16);
  f.resize(f.size() - 4);
  WriteFile(dir.File("cut"), f);
  veyRowFile raw(dir.File("cut"));
  EXPECT_NO_THROW(raw.GetFrame(0));
  uint8_t buffer[16];
  EXPECT_EQ(raw.ReadFrame(1, buffer), 12u);
  EXPECT_THROW(raw.GetFrame(1), ulvo::ulvoException);
}

}  // namespace
}  // namespace jd_pkvd_fc
