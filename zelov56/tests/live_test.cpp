// The live channel: the live header's texts, the turned bitmaps, and live images of every kind
// from the camera stand-in arriving turned by the head's rotation; images that do not fit are
// dropped, a refused start leaves the channel ready for the next one.

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/gdi/Dib.h"
#include "testpeers/v6cam/Recording.h"
#include "zelov56/LIVE/LiveHeader.h"
#include "zelov56/LIVE/LiveImage.h"
#include "zelov56/LIVE/LiveInfoBlock.h"
#include "zelov56/LIVE/ToneCurve.h"
#include "zelov56/tests/ConnectedControl.h"

namespace zelov56 {
namespace {

namespace gdi = platform::gdi;
using namespace platform::com;

// The visual pixel (x, y) from the top-left of a packed 24-bit DIB.
const uint8_t* PixelAt(const std::vector<uint8_t>& dib, int x, int y) {
  const gdi::BITMAPINFOHEADER h = gdi::decodeInfoHeader(dib.data());
  const uint64_t stride = gdi::dibStride(h.biWidth, 24);
  return dib.data() + gdi::kInfoHeaderSize + stride * uint64_t(h.biHeight - 1 - y) + uint64_t(x) * 3;
}

// Writes a packed DIB as the .bmp sample `name` into the folder `out`.
void WriteBmpSample(const char* out, const std::string& name, const std::vector<uint8_t>& dib) {
  std::filesystem::create_directories(out);
  gdi::BITMAPFILEHEADER file;
  file.bfSize = static_cast<uint32_t>(gdi::kFileHeaderSize + dib.size());
  file.bfOffBits = static_cast<uint32_t>(gdi::kFileHeaderSize + gdi::kInfoHeaderSize);
  uint8_t bytes[gdi::kFileHeaderSize];
  gdi::encodeFileHeader(file, bytes);
  std::ofstream bmp(std::string(out) + "/" + name, std::ios::binary);
  bmp.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
  bmp.write(reinterpret_cast<const char*>(dib.data()), static_cast<std::streamsize>(dib.size()));
}

// Where the pixel (nx, ny) of a picture of w × h turned counter-clockwise by `angle` came from.
std::pair<int, int> SourceOf(int nx, int ny, int w, int h, int angle) {
  switch (angle) {
    case 90: return {w - 1 - ny, nx};
    case 180: return {w - 1 - nx, h - 1 - ny};
    case 270: return {ny, h - 1 - nx};
    default: return {nx, ny};
  }
}

TEST(ZeloLiveHeader, TextsOfTheHeader) {
  CBdpLiveDataRespCmnd h;
  h.year = 2024, h.month = 1, h.day = 2, h.hour = 3, h.minute = 4, h.second = 5;
  h.millisecond = 123, h.microsecond = 456, h.nanosecond = 700;
  const std::pair<int, std::string> digits[] = {{7, "24/01/02 03:04:05.1234567"},
                                                {2, "24/01/02 03:04:05.12"},
                                                {9, "24/01/02 03:04:05.123456700"},
                                                {1, "**/**/** **:**:**.*******"},
                                                {0, "**/**/** **:**:**.*******"}};
  for (const auto& [n, text] : digits) EXPECT_EQ(LiveDateTimeText(h, n), text) << n;
  h.year = 0;
  EXPECT_EQ(LiveDateTimeText(h, 7), "**/**/** **:**:**.*******");
  h.year = 0xFFFF;
  EXPECT_EQ(LiveDateTimeText(h, 7), "--/--/-- --:--:--.-------");
  EXPECT_STREQ(LiveStateText(2), "READY");
  EXPECT_STREQ(LiveStateText(9), "ERROR");
  EXPECT_STREQ(LiveStateText(10), "PAUSE");
  EXPECT_STREQ(LiveStateText(11), "");

  // Written big-endian and read back; the block takes the values and the bit field apart.
  h.year = 2024;
  h.head = 0x23, h.valueA = -2, h.valueB = 70000, h.valueC = -5, h.valueK = 200, h.stateCode = 5;
  h.flagL = 9, h.fieldM = 0x5E, h.headerLength = 40, h.pixelLength = 1234;
  uint8_t bytes[64];
  EXPECT_EQ(h.Write(bytes, true), 64u);
  EXPECT_EQ(bytes[9], 0x23);
  CBdpLiveDataRespCmnd back;
  back.Read(bytes, true);
  EXPECT_TRUE(back.IsDrep());
  EXPECT_EQ(back.Head(), 3);
  EXPECT_EQ(back.valueB, 70000);
  EXPECT_EQ(back.pixelLength, 1234);
  LiveInfoBlock block;
  back.FillBlock(block, 2);
  EXPECT_EQ(block.LiveDataText(), "3,-2,70000,24/01/02 03:04:05.12,65531,0,0,0,0,0,-1,-1,-56,REC,1,2,1,1,1,0,1");
}

// The QV cameras' 60-byte header: no nanoseconds, every later field 4 bytes earlier, six
// sub-second digits and state 10 "SAVE". Both layouts read back what they wrote, and the same
// values land at their own offsets.
TEST(ZeloLiveHeader, BothLayoutsAndTheQvTexts) {
  CBdpLiveDataRespCmnd h;
  h.year = 2024, h.month = 1, h.day = 2, h.hour = 3, h.minute = 4, h.second = 5;
  h.millisecond = 123, h.microsecond = 456, h.nanosecond = 700;
  h.valueC = 7, h.stateCode = 10, h.headerLength = 40, h.pixelLength = 99;
  struct Layout {
    size_t size, valueC, state, pixels;
    const char* stateText;
    const char* time;
  } layouts[] = {{64, 32, 53, 60, "PAUSE", "24/01/02 03:04:05.1234567"},
                 {60, 28, 49, 56, "SAVE", "24/01/02 03:04:05.123456"}};
  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.size);
    uint8_t bytes[64] = {};
    h.layout = l.size;
    EXPECT_EQ(h.Write(bytes, true), l.size);
    EXPECT_EQ(bytes[l.valueC + 1], 7);
    EXPECT_EQ(bytes[l.state], 10);
    EXPECT_EQ(bytes[l.pixels + 3], 99);
    CBdpLiveDataRespCmnd back;
    EXPECT_EQ(back.Read(bytes, true, l.size), l.size);
    EXPECT_EQ(back.nanosecond, l.size == 64 ? 700 : 0);
    EXPECT_EQ(back.valueC, 7);
    EXPECT_EQ(back.headerLength, 40);
    EXPECT_EQ(back.pixelLength, 99);
    LiveInfoBlock block;
    back.FillBlock(block, 7);
    EXPECT_STREQ(block.state, l.stateText);
    EXPECT_STREQ(block.dateTime, l.time);
  }
  const std::pair<uint16_t, std::string> years[] = {{0, "**/**/** **:**:**.******"},
                                                    {0xFFFF, "--/--/-- --:--:--.------"},
                                                    {12345, "**/**/** **:**:**.******"}};  // too long
  for (const auto& [year, text] : years) {
    h.year = year;
    EXPECT_EQ(LiveQvDateTimeText(h), text) << year;
  }
  h.year = 2024, h.millisecond = 1000;  // four digits: the text is too long
  EXPECT_EQ(LiveQvDateTimeText(h), "**/**/** **:**:**.******");
}

TEST(ZeloLiveImage, PicturesAreTurnedCounterClockwise) {
  // 3 × 2 pixels, rows from the top, in 24 and 4 bits.
  const uint8_t rgb[2][12] = {{1, 1, 1, 2, 2, 2, 3, 3, 3, 0, 0, 0}, {4, 4, 4, 5, 5, 5, 6, 6, 6, 0, 0, 0}};
  const uint8_t nibbles[2][4] = {{0x12, 0x30, 0, 0}, {0x45, 0x60, 0, 0}};
  for (int bits : {24, 4}) {
    for (int angle : {0, 90, 180, 270}) {
      SCOPED_TRACE(std::to_string(bits) + "/" + std::to_string(angle));
      LivePixels source;
      source.rows = bits == 24 ? rgb[0] : nibbles[0];
      source.stride = bits == 24 ? 12 : 4;
      source.width = 3, source.height = 2, source.bits = bits;
      std::vector<uint8_t> dib;
      ASSERT_TRUE(PackRotatedDib(source, angle, {}, dib));
      const gdi::BITMAPINFOHEADER h = gdi::decodeInfoHeader(dib.data());
      const bool turned = angle % 180 != 0;
      ASSERT_EQ(h.biWidth, turned ? 2 : 3);
      ASSERT_EQ(h.biHeight, turned ? 3 : 2);
      EXPECT_EQ(h.biBitCount, 24);
      EXPECT_EQ(h.biSizeImage, gdi::dibStride(h.biWidth, 24) * uint32_t(h.biHeight));
      for (int ny = 0; ny < h.biHeight; ++ny)
        for (int nx = 0; nx < h.biWidth; ++nx) {
          const auto [x, y] = SourceOf(nx, ny, 3, 2, angle);
          const int expected = y * 3 + x + 1;
          const uint8_t* p = PixelAt(dib, nx, ny);
          // Palette pictures come out in the colours of their index (a grey ramp here).
          EXPECT_EQ(p[0], bits == 24 ? expected : expected * 17) << nx << "," << ny;
        }
    }
  }
  LivePixels source;
  source.rows = rgb[0], source.stride = 12, source.width = 3, source.height = 2;
  std::vector<uint8_t> dib;
  EXPECT_FALSE(PackRotatedDib(source, 45, {}, dib));
}

TEST(ZeloLiveImage, BitmapHeadersAreCheckedBeforeUse) {
  auto header = [](uint32_t width, uint32_t height, uint16_t bits, uint32_t compression) {
    std::vector<uint8_t> h(40, 0);
    auto be32 = [&](size_t at, uint32_t v) {
      for (int i = 0; i < 4; ++i) h[at + i] = uint8_t(v >> (24 - 8 * i));
    };
    be32(0, 40), be32(4, width), be32(8, height), be32(16, compression);
    h[12] = 0, h[13] = 1, h[14] = uint8_t(bits >> 8), h[15] = uint8_t(bits);
    return h;
  };
  const std::vector<uint8_t> pixels(64, 7);
  std::vector<uint8_t> dib;
  struct Case {
    std::vector<uint8_t> header;
    bool made;
  };
  const Case cases[] = {
      {header(4, 4, 24, 0), true},
      {header(4, 4, 24, 1), false},       // compressed
      {header(4, 4, 12, 0), false},       // no such depth
      {header(4000, 4, 24, 0), false},    // wider than the sensor
      {header(2560, 1921, 8, 0), false},  // more pixels than the sensor
      {header(0, 4, 24, 0), false},
      {std::vector<uint8_t>(39, 0), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MakeBitmapDib(c.header.data(), c.header.size(), pixels.data(), pixels.size(), false, 0, dib), c.made);
  // A short pixel part leaves the rest of the picture black.
  ASSERT_TRUE(MakeBitmapDib(cases[0].header.data(), 40, pixels.data(), 16, false, 0, dib));
  EXPECT_EQ(PixelAt(dib, 0, 3)[0], 7);  // the first row sent is the bottom row
  EXPECT_EQ(PixelAt(dib, 0, 0)[0], 0);
}

class ZeloLive : public testing::ConnectedControl {
 protected:
  void SetUp() override {
    testing::ZeloTestEnv::Get().SetDword("SOFTWARE\\VEY\\ZELO_V6\\Live", "LivePolingTime", 50);
    testing::ConnectedControl::SetUp();
    camera->live.mark = false;  // the pictures compared are the camera's still picture
  }
  // Starts live, waits for an image (or its absence) and stops again; the image or empty.
  std::vector<uint8_t> OneImage(bool expectImage = true) {
    const size_t mark = log.Size();
    EXPECT_EQ(control->LiveStart(), S_OK);
    const int at = log.WaitFor("LiveRedraw(", mark);
    EXPECT_GE(at, 0);
    std::vector<uint8_t> image;
    if (at >= 0) {
      const std::string event = log.Events()[size_t(at)];
      EXPECT_EQ(event.find(",image)") != std::string::npos, expectImage) << event;
      EXPECT_NE(event.find("READY"), std::string::npos) << event;
      int32_t size = 0, copied = 0;
      control->GetLiveSize(&size);
      image.resize(size_t(size));
      if (expectImage) control->GetCurrentLive(image.data(), size, &copied);
    }
    Stop(mark);
    return image;
  }
  void Stop(size_t mark) {
    EXPECT_EQ(control->LiveStop(), S_OK);
    EXPECT_GE(log.WaitFor("CommandEnd(5003,0,", mark), 0);
    for (int i = 0; i < 300 && control->ThreadManager()->StateName("LIVE") != "Idle"; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  void Rotate(int angle, int expectedStatus = 0) {
    int32_t seq = 0;
    ASSERT_EQ(control->Set(1802, std::to_string(angle), &seq), S_OK);
    EXPECT_EQ(Status(seq), expectedStatus) << angle;
  }
};

TEST_F(ZeloLive, ImagesOfEveryKindArriveTurned) {
  struct Kind {
    int mode, bits, angle;
  };
  const Kind kinds[] = {{0, 24, 90}, {4, 24, 270}, {1, 24, 90}, {2, 24, 180}, {1, 8, 270}, {0, 24, 0}};
  const int w = camera->live.width, h = camera->live.height;
  for (const Kind& k : kinds) {
    SCOPED_TRACE(std::to_string(k.mode) + "/" + std::to_string(k.bits) + "/" + std::to_string(k.angle));
    camera->live.mode = k.mode;
    camera->live.bits = k.bits;
    Rotate(k.angle);
    const std::vector<uint8_t> dib = OneImage();
    ASSERT_GE(dib.size(), gdi::kInfoHeaderSize);
    const gdi::BITMAPINFOHEADER header = gdi::decodeInfoHeader(dib.data());
    const bool turned = k.angle % 180 != 0;
    ASSERT_EQ(header.biWidth, turned ? h : w);
    ASSERT_EQ(header.biHeight, turned ? w : h);
    ASSERT_EQ(header.biBitCount, 24);
    int wrong = 0;
    for (int ny = 0; ny < header.biHeight; ++ny)
      for (int nx = 0; nx < header.biWidth; ++nx) {
        const auto [x, y] = SourceOf(nx, ny, w, h, k.angle);
        const uint8_t* p = PixelAt(dib, nx, ny);
        const v6cam::LiveColour c = v6cam::LivePixel(x, y);
        const uint8_t level = v6cam::LiveLevel(x, y);
        const bool grey = k.bits == 8 || k.mode == 0 || k.mode == 4;
        const bool right = grey ? p[0] == level && p[1] == level && p[2] == level
                                : p[0] == c.blue && p[1] == c.green && p[2] == c.red;
        wrong += right ? 0 : 1;
      }
    EXPECT_EQ(wrong, 0);
    if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT"); out && k.mode == 0 && k.angle == 90) {
      WriteBmpSample(out, "live_yc_turned.bmp", dib);
    }
  }
}

TEST_F(ZeloLive, ImagesThatDoNotFitAreDroppedAndEmptyOnesRaiseNothing) {
  camera->live.mode = 1;
  camera->live.badLengths = true;  // lengths beyond the reply
  OneImage(false);
  camera->live.badLengths = false;
  camera->live.width = 3000;  // wider than the sensor
  OneImage(false);
  camera->live.width = 64;

  camera->live.noPicture = true;
  const size_t mark = log.Size();
  const int sent = camera->live.images;
  ASSERT_EQ(control->LiveStart(), S_OK);
  for (int i = 0; i < 500 && camera->live.images < sent + 3; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_GE(camera->live.images, sent + 3);
  Stop(mark);
  const auto events = log.Events();
  EXPECT_EQ(std::count_if(events.begin() + static_cast<long>(mark), events.end(),
                          [](const std::string& e) { return e.rfind("LiveRedraw(", 0) == 0; }),
            0);
}

TEST_F(ZeloLive, ARefusedStartLeavesTheChannelReadyAndBadAnglesAreRefused) {
  Rotate(45, 11);
  int32_t seq = 0;
  ASSERT_EQ(control->Set(1801, "0", &seq), S_OK);  // the registry's period again
  EXPECT_EQ(Status(seq), 0);

  camera->live.refuseOpen = true;
  const size_t mark = log.Size();
  ASSERT_EQ(control->LiveStart(), S_OK);
  EXPECT_GE(log.WaitFor("CommandEnd(5002,100,", mark), 0);
  for (int i = 0; i < 300 && control->ThreadManager()->StateName("LIVE") != "Idle"; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(control->ThreadManager()->StateName("LIVE"), "Idle");
  camera->live.refuseOpen = false;
  camera->live.mode = 0;
  EXPECT_FALSE(OneImage().empty());
}

// The V5 server reads the QV camera's 60-byte header: the picture and the QV time text arrive.
class ZeloLiveV5 : public testing::ConnectedControlOf<CZeloV5Ctrl> {
 protected:
  void SetUp() override {
    testing::ZeloTestEnv::Get().SetDword(config.liveKey, "LivePolingTime", 50);
    ConnectedControlOf::SetUp();
    camera->live.mark = false;  // the pictures compared are the camera's still picture
  }
};

TEST_F(ZeloLiveV5, QvHeadersCarryThePictureAndTheirTime) {
  camera->live.mode = 1;
  const size_t mark = log.Size();
  ASSERT_EQ(control->LiveStart(), S_OK);
  const int at = log.WaitFor("LiveRedraw(", mark);
  ASSERT_GE(at, 0);
  // The header tells the picture's place on the sensor: its 64 x 48 size from the first pixel,
  // scale 1:1 (65536) both ways and the optical centre at its middle.
  EXPECT_EQ(log.Events()[size_t(at)],
            "LiveRedraw(1,-1,0,24/01/02 03:04:05.123456,64,48,0,0,65536,65536,32,24,0,READY,0,0,0,0,0,0,0,image)");
  int32_t size = 0;
  control->GetLiveSize(&size);
  EXPECT_EQ(size, int32_t(gdi::kInfoHeaderSize + 64 * 48 * 3));
  EXPECT_EQ(control->LiveStop(), S_OK);
  EXPECT_GE(log.WaitFor("CommandEnd(5003,0,", mark), 0);
}

// The QV camera's pictures of both kinds: YC pictures as they are, palette pictures (kind 2)
// through the tone curve of LiveGamma and LiveF2BlackLevel; bad angles refused, the poll time
// restored by 0.
TEST_F(ZeloLiveV5, PicturesOfBothKindsAndThePaletteOfTheToneCurve) {
  testing::ZeloTestEnv& env = testing::ZeloTestEnv::Get();
  struct Row {
    const char* gamma;
    uint32_t black;
    double value;
    int32_t level;
  } rows[] = {{"low", 16, 0.65, 16}, {"FAST", 200, 0.45, 127}};
  const int w = camera->live.width, h = camera->live.height;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.gamma);
    env.SetText(config.liveKey, "LiveGamma", row.gamma);
    env.SetDword(config.liveKey, "LiveF2BlackLevel", row.black);
    size_t mark = log.Size();
    ASSERT_EQ(control->Disconnect(), S_OK);  // the channel reads its settings when it is made
    ASSERT_GE(log.WaitFor("Disconnected(", mark), 0);
    mark = log.Size();
    ASSERT_EQ(control->Connect(StandIn::kDevice, 1), S_OK);
    ASSERT_GE(log.WaitFor("Connected(0)", mark), 0);
    const auto palette = LiveTonePalette(row.value, row.level);
    for (int mode : {2, 0}) {
      SCOPED_TRACE(mode);
      camera->live.mode = mode;
      camera->live.bits = mode == 2 ? 8 : 24;
      mark = log.Size();
      ASSERT_EQ(control->LiveStart(), S_OK);
      const int at = log.WaitFor("LiveRedraw(", mark);
      ASSERT_GE(at, 0);
      EXPECT_NE(log.Events()[size_t(at)].find(",image)"), std::string::npos);
      int32_t size = 0, copied = 0;
      control->GetLiveSize(&size);
      std::vector<uint8_t> dib(size_t(size > 0 ? size : 0));
      control->GetCurrentLive(dib.data(), size, &copied);
      ASSERT_EQ(control->LiveStop(), S_OK);
      EXPECT_GE(log.WaitFor("CommandEnd(5003,0,", mark), 0);
      ASSERT_GE(dib.size(), gdi::kInfoHeaderSize + size_t(w * h * 3));
      int wrong = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const uint8_t level = v6cam::LiveLevel(x, y);
          const uint8_t expected = mode == 2 ? palette[level].rgbRed : level;
          const uint8_t* p = PixelAt(dib, x, y);
          wrong += p[0] == expected && p[1] == expected && p[2] == expected ? 0 : 1;
        }
      EXPECT_EQ(wrong, 0);
      if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT"); out && mode == 2 && row.black == 16) {
        WriteBmpSample(out, "v5-live.bmp", dib);
      }
    }
  }
  env.DeleteValue(config.liveKey, "LiveGamma");
  env.DeleteValue(config.liveKey, "LiveF2BlackLevel");
  // Each connection numbers its requests from 1 again: the answers of the connections before
  // carry the same numbers, so each answer is looked for from its own request on.
  int32_t seq = 0;
  size_t mark = log.Size();
  ASSERT_EQ(control->Set(1802, "45", &seq), S_OK);
  EXPECT_EQ(Status(seq, mark), 11);
  mark = log.Size();
  ASSERT_EQ(control->Set(1802, "90", &seq), S_OK);
  EXPECT_EQ(Status(seq, mark), 0);
  mark = log.Size();
  ASSERT_EQ(control->Set(1801, "0", &seq), S_OK);  // the registry's poll time again
  EXPECT_EQ(Status(seq, mark), 0);
}

// The QV camera may send a YC picture over two replies, cut in the middle of a row: the first
// reply's record goes without a picture, the second's carries the whole one, turned by the head's
// rotation of 90 degrees.
TEST_F(ZeloLiveV5, AYcPictureInTwoRepliesArrivesWholeAndTurned) {
  camera->live.mode = 0;
  camera->live.splitYc = true;
  int32_t seq = 0;
  ASSERT_EQ(control->Set(1802, "90", &seq), S_OK);
  ASSERT_EQ(Status(seq), 0);
  const size_t mark = log.Size();
  ASSERT_EQ(control->LiveStart(), S_OK);
  const int first = log.WaitFor("LiveRedraw(", mark);
  ASSERT_GE(first, 0);
  const int second = log.WaitFor("LiveRedraw(", size_t(first) + 1);
  ASSERT_GE(second, 0);
  ASSERT_EQ(control->LiveStop(), S_OK);
  EXPECT_GE(log.WaitFor("CommandEnd(5003,0,", mark), 0);
  const auto events = log.Events();
  EXPECT_NE(events[size_t(first)].find(",none)"), std::string::npos) << events[size_t(first)];
  EXPECT_NE(events[size_t(second)].find(",image)"), std::string::npos) << events[size_t(second)];

  int32_t size = 0, copied = 0;
  control->GetLiveSize(&size);
  std::vector<uint8_t> dib(size_t(size > 0 ? size : 0));
  control->GetCurrentLive(dib.data(), size, &copied);
  ASSERT_GE(dib.size(), gdi::kInfoHeaderSize);
  const gdi::BITMAPINFOHEADER header = gdi::decodeInfoHeader(dib.data());
  const int w = camera->live.width, h = camera->live.height;
  ASSERT_EQ(header.biWidth, h);
  ASSERT_EQ(header.biHeight, w);
  int wrong = 0;
  for (int ny = 0; ny < header.biHeight; ++ny)
    for (int nx = 0; nx < header.biWidth; ++nx) {
      const auto [x, y] = SourceOf(nx, ny, w, h, 90);
      const uint8_t level = v6cam::LiveLevel(x, y);
      const uint8_t* p = PixelAt(dib, nx, ny);
      wrong += p[0] == level && p[1] == level && p[2] == level ? 0 : 1;
    }
  EXPECT_EQ(wrong, 0);
}

// A refused live start takes the QV server's API thread through Live back to Ready, and the
// next start works.
TEST_F(ZeloLiveV5, ARefusedStartReturnsToReady) {
  CZeloTcpThreadManager* node = control->ThreadManager();
  camera->live.refuseOpen = true;
  size_t mark = log.Size();
  ASSERT_EQ(control->LiveStart(), S_OK);
  EXPECT_GE(log.WaitFor("CommandEnd(5002,100,", mark), 0);
  for (int i = 0; i < 300 && node->StateName("API") != "Ready"; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(node->StateName("API"), "Ready");
  camera->live.refuseOpen = false;
  camera->live.mode = 1;
  mark = log.Size();
  ASSERT_EQ(control->LiveStart(), S_OK);
  EXPECT_GE(log.WaitFor("LiveRedraw(", mark), 0);
  EXPECT_EQ(node->StateName("API"), "Live");
  ASSERT_EQ(control->LiveStop(), S_OK);
  EXPECT_GE(log.WaitFor("CommandEnd(5003,0,", mark), 0);
}

}  // namespace
}  // namespace zelov56
