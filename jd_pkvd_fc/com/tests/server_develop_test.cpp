// Developing through the server's dispatch interface: the same pixels as the converter gives
// directly for every angle and rectangle, the bitmap announced by Converted and its lifetime,
// the image types, the raw sensor data and the rectangles' checks.
#include <cstring>
#include <filesystem>

#include "jd_pkvd_fc/com/JdPkvdFc.h"
#include "jd_pkvd_fc/com/src/PointMapping.h"
#include "jd_pkvd_fc/com/tests/ServerFixture.h"
#include "jd_pkvd_fc/com/tests/ServerRecordings.h"
#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/fc/FcRecording.h"
#include "jd_pkvd_fc/fc/tests/JdFixture.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/BmpFile.h"

namespace jd_pkvd_fc::server_test {
namespace {

using jd_pkvd_fc::testing::JdFixtureOptions;
using jd_pkvd_fc::testing::JdRecording;

// A JD recording of two frames of vertical colour bars (64 x 48), developed by the processor
// converter (class 1) or through Develix (class 2).
JdFixtureOptions BarOptions() {
  JdFixtureOptions o;
  JdRecording probe(o);
  const std::vector<std::array<uint16_t, 3>> bars = {{600, 300, 200}, {200, 600, 300}, {300, 200, 600},
                                                     {500, 500, 500}};
  o.frames = {probe.Mosaic(bars), probe.Mosaic({{700, 700, 700}, {100, 100, 100}})};
  return o;
}

class ServerDevelop : public ServerTest {
 protected:
  ServerDevelop() : recording(BarOptions()) {}

  DispatchDriver Open(int16_t conversionClass) {
    DispatchDriver d(Create());
    d.setProperty(DISPID_JdPkvdFc_ConversionClass, Variant(conversionClass));
    d.call(DISPID_JdPkvdFc_Open, {Variant(recording.path)});
    return d;
  }

  // The bits the converter gives for frame `frame` at `angle` over the rectangle (display
  // coordinates of a recording without sensor rotation).
  std::vector<uint8_t> Direct(int16_t conversionClass, int32_t frame, int angle, int x, int y, int w, int h) {
    FcRecording file(recording.path);
    std::unique_ptr<BaseFc> fc = file.CreateConverter(conversionClass);
    const std::span<const uint8_t> stored = file.ReadFrame(0, frame);
    fc->SetConvOffs(x, y);
    fc->SetConvSize(w, h);
    fc->SetRotate(angle);
    fc->UpdateOutputSize();
    fc->SetImage(stored);
    std::vector<uint8_t> bits(3 * static_cast<size_t>(w) * h + 64, 0);
    fc->conv(bits.data());
    bits.resize(3 * static_cast<size_t>(w) * h);
    return bits;
  }

  JdRecording recording;
};

TEST_F(ServerDevelop, PixelsEqualTheConvertersForEveryAngleAndRectangle) {
  struct Rect {
    int16_t left, top, right, bottom;
  };
  const Rect rects[] = {{0, 0, 63, 47}, {8, 4, 39, 35}};
  for (int16_t cls : {int16_t{1}, int16_t{2}}) {
    DispatchDriver d = Open(cls);
    for (const Rect& r : rects) {
      for (int16_t angle : {int16_t{0}, int16_t{90}, int16_t{180}, int16_t{270}}) {
        SCOPED_TRACE("class " + std::to_string(cls) + " angle " + std::to_string(angle) + " left " +
                     std::to_string(r.left));
        d.call(DISPID_JdPkvdFc_SetConvertRect,
               {Variant(r.left), Variant(r.top), Variant(r.right), Variant(r.bottom)});
        d.setProperty(DISPID_JdPkvdFc_ConvertAngle, Variant(angle));
        d.call(DISPID_JdPkvdFc_SetCurrentFrame, {Variant(0), Variant(1)});
        const int w = r.right - r.left + 1, h = r.bottom - r.top + 1;
        std::vector<uint8_t> bits(3 * static_cast<size_t>(w) * h, 0);
        d.call(DISPID_JdPkvdFc_Pkvd2BmBits,
               {Variant::byRef(bits.data()), Variant(static_cast<int32_t>(bits.size()))});
        EXPECT_EQ(bits, Direct(cls, 1, angle, r.left, r.top, w, h));
        const int32_t size = d.getProperty(DISPID_JdPkvdFc_BitmapSize).i4();
        EXPECT_EQ(size, 3 * w * h + 40);
        int16_t back[4] = {};
        d.call(DISPID_JdPkvdFc_GetConvertRect, {Variant::byRef(&back[0]), Variant::byRef(&back[1]),
                                                Variant::byRef(&back[2]), Variant::byRef(&back[3])});
        EXPECT_EQ(std::vector<int16_t>(back, back + 4),
                  (std::vector<int16_t>{r.left, r.top, r.right, r.bottom}));
      }
    }
  }
}

TEST_F(ServerDevelop, ConvertedBringsTheServersBitmapUntilTheNextDevelopment) {
  DispatchDriver d = Open(1);
  ComPtr<ConvertedSink> first = makeObject<ConvertedSink>(), second = makeObject<ConvertedSink>();
  std::vector<std::string> order;
  std::vector<uint8_t> copied;
  first->onConverted = [&](int64_t handle) {
    order.push_back("first");
    // A client copies the image while it is told.
    auto* bitmap = reinterpret_cast<platform::gdi::Bitmap*>(static_cast<intptr_t>(handle));
    ASSERT_NE(bitmap, nullptr);
    copied.assign(bitmap->bits(), bitmap->bits() + 3 * 64 * 48);
  };
  second->onConverted = [&](int64_t) { order.push_back("second"); };
  uint32_t c1 = 0, c2 = 0;
  ASSERT_EQ(advise(d.dispatch(), DIID__IJdPkvdFcEvents, first.get(), &c1), S_OK);
  ASSERT_EQ(advise(d.dispatch(), DIID__IJdPkvdFcEvents, second.get(), &c2), S_OK);

  d.call(DISPID_JdPkvdFc_Convert);
  ASSERT_EQ(first->handles.size(), 1u);
  const void* handle1 = reinterpret_cast<const void*>(static_cast<intptr_t>(first->handles[0]));
  EXPECT_EQ(copied, Direct(1, 0, 0, 0, 0, 64, 48));
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    std::filesystem::create_directories(out);
    platform::gdi::writeBmpFile(std::string(out) + "/server-converted-colour-bars.bmp",
                                reinterpret_cast<const platform::gdi::Bitmap*>(handle1)->dib());
  }

  d.call(DISPID_JdPkvdFc_Convert);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "first", "second"}));

  // A header and the same pixels in the caller's memory; too little room is refused.
  std::vector<uint8_t> dib(3 * 64 * 48 + 40, 0);
  d.call(DISPID_JdPkvdFc_ConvertDIBitmap, {Variant::byRef(dib.data()), Variant(static_cast<int32_t>(dib.size()))});
  platform::gdi::BITMAPINFOHEADER header;
  std::memcpy(&header, dib.data(), sizeof header);
  EXPECT_EQ(std::tuple(header.biWidth, header.biHeight, header.biBitCount), std::tuple(64, 48, 24));
  EXPECT_TRUE(std::equal(copied.begin(), copied.end(), dib.begin() + 40));
  std::string text;
  EXPECT_EQ(ErrorCodeOf([&] {
              d.call(DISPID_JdPkvdFc_ConvertDIBitmap,
                     {Variant::byRef(dib.data()), Variant(static_cast<int32_t>(dib.size() - 1))});
            }, &text),
            216);
  EXPECT_EQ(text, "An enough memory domain is not got in conversion.");
  EXPECT_EQ(ErrorCodeOf([&] {
              d.call(DISPID_JdPkvdFc_Pkvd2BmBits, {Variant::byRef(dib.data()), Variant(int32_t{100})});
            }),
            216);
  EXPECT_EQ(first->handles.size(), 2u);  // developments into memory fire nothing
}

// The bitmap belongs to the server: the next development deletes it (seen in this process's
// own object, whose bitmaps this program can tell apart).
TEST_F(ServerDevelop, NextDevelopmentDeletesTheBitmap) {
  auto server = makeObject<CJdPkvdFc>();
  server->Open(recording.path);
  ComPtr<ConvertedSink> sink = makeObject<ConvertedSink>();
  uint32_t cookie = 0;
  ASSERT_EQ(advise(server.get()->asUnknown(), DIID__IJdPkvdFcEvents, sink.get(), &cookie), S_OK);
  server->Convert();
  ASSERT_EQ(sink->handles.size(), 1u);
  const void* first = reinterpret_cast<const void*>(static_cast<intptr_t>(sink->handles[0]));
  EXPECT_TRUE(platform::gdi::Bitmap::isBitmap(first));
  server->Convert();
  const void* second = reinterpret_cast<const void*>(static_cast<intptr_t>(sink->handles[1]));
  EXPECT_TRUE(platform::gdi::Bitmap::isBitmap(second));
  if (second != first) {
    EXPECT_FALSE(platform::gdi::Bitmap::isBitmap(first));
  }
  server->Close();
  EXPECT_FALSE(platform::gdi::Bitmap::isBitmap(second));
}

TEST_F(ServerDevelop, ImageTypesRawDataAndPixels) {
  DispatchDriver d = Open(1);
  auto imageSize = [&](int16_t type) {
    int32_t length = -1;
    uint8_t* none = nullptr;
    d.call(DISPID_JdPkvdFc_GetConvImage, {Variant(type), Variant::byRef(&length), Variant::byRef(none)});
    return length;
  };
  // Processor converter: raw values and the bitmap; the developed planes need a back end.
  const int32_t sizes[] = {64 * 48 * 2, 0, 64 * 48 * 3 + 40, 0, 0, 0, 0, 0};
  for (int16_t t = 0; t <= 7; ++t) EXPECT_EQ(imageSize(t), sizes[t]) << t;
  {
    DispatchDriver develix = Open(2);
    const int32_t planes[] = {64 * 48, 64 * 48 * 2, 64 * 48 * 3, 64 * 48 * 6};
    for (int16_t t = 3; t <= 6; ++t) {
      int32_t length = -1;
      uint8_t* none = nullptr;
      develix.call(DISPID_JdPkvdFc_GetConvImage, {Variant(t), Variant::byRef(&length), Variant::byRef(none)});
      EXPECT_EQ(length, planes[t - 3]) << t;
    }
  }

  std::vector<uint8_t> raw(64 * 48 * 2);
  int32_t length = static_cast<int32_t>(raw.size());
  d.call(DISPID_JdPkvdFc_GetConvImage, {Variant(int16_t{0}), Variant::byRef(&length), Variant::byRef(raw.data())});
  std::vector<uint8_t> bayer(64 * 48 * 2);
  int32_t need = 0;
  d.call(DISPID_JdPkvdFc_GetBayerBits, {Variant::byRef(bayer.data()), Variant(static_cast<int32_t>(bayer.size())),
                                        Variant::byRef(&need)});
  EXPECT_EQ(need, 64 * 48 * 2);
  for (size_t i = 0; i < raw.size(); i += 2) {
    uint16_t a, b;
    std::memcpy(&a, &raw[i], 2);
    std::memcpy(&b, &bayer[i], 2);
    ASSERT_EQ(a, static_cast<uint16_t>(b + 128)) << i;  // type 0 adds 128 to every value
  }
  uint8_t* none = nullptr;
  d.call(DISPID_JdPkvdFc_GetBayerBits, {Variant::byRef(none), Variant(int32_t{0}), Variant::byRef(&need)});
  EXPECT_EQ(need, 64 * 48 * 2);
  EXPECT_EQ(ErrorCodeOf([&] {
              d.call(DISPID_JdPkvdFc_GetBayerBits, {Variant::byRef(bayer.data()), Variant(need - 1),
                                                    Variant::byRef(&need)});
            }),
            216);

  // Raw data of a position: the whole stored frame, or the work image without corrections.
  int32_t copied = 0;
  auto frameData = [&](DISPID id, int32_t block, int32_t frame, uint8_t* buffer, int32_t room) {
    return d.call(id, {Variant(block), Variant(frame), Variant::byRef(buffer), Variant(room),
                       Variant::byRef(&copied)}).i4();
  };
  EXPECT_EQ(frameData(DISPID_JdPkvdFc_GetPkvFrame, 0, 1, none, 0), 0);
  EXPECT_EQ(copied, 64 * 48 * 10 / 8);
  std::vector<uint8_t> stored(copied);
  EXPECT_EQ(frameData(DISPID_JdPkvdFc_GetPkvFrame, 0, 1, stored.data(), copied), 0);
  FcRecording source(recording.path);
  const std::span<const uint8_t> want = source.ReadFrame(0, 1);
  EXPECT_EQ(stored, std::vector<uint8_t>(want.begin(), want.end()));
  EXPECT_EQ(frameData(DISPID_JdPkvdFc_GetBayerData, 0, 0, bayer.data(), 10), 0);
  EXPECT_EQ(copied, 10);
  // A position the selection clamps (frame 5 of a recording of frames 0 and 1): status -1,
  // the position stays where the clamping put it.
  EXPECT_EQ(frameData(DISPID_JdPkvdFc_GetBayerData, 0, 5, bayer.data(), 10), -1);
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_CurrentFrame).i4(), 1);
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_EnableLPF).i4(), 1);  // corrections put back
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_EnableFPN).i4(), 1);

  // Stored and corrected pixels: those of the converter at the same point.
  FcRecording file(recording.path);
  std::unique_ptr<BaseFc> fc = file.CreateConverter(1);
  const std::span<const uint8_t> frame0 = file.ReadFrame(0, 0);
  fc->SetImage(frame0);
  d.call(DISPID_JdPkvdFc_SetCurrentFrame, {Variant(0), Variant(0)});
  int16_t pixel = 0, filter = 0;
  d.call(DISPID_JdPkvdFc_GetPkvdPixel, {Variant(int16_t{5}), Variant(int16_t{7}), Variant::byRef(&pixel),
                                        Variant::byRef(&filter)});
  EXPECT_EQ(pixel, fc->GetPkvdPixel(5, 7));
  EXPECT_EQ(filter, fc->GetPixelFilter(5, 7));
  d.call(DISPID_JdPkvdFc_GetFpnPixel, {Variant(int16_t{5}), Variant(int16_t{7}), Variant::byRef(&pixel),
                                       Variant::byRef(&filter)});
  EXPECT_EQ(pixel, fc->GetFpnPixel(5, 7));
}

// The raw members copy the first bytes of the converter's work image, whatever rectangle is
// set: GetBayerBits as they are, image type 0 each value raised by 128, GetBayerData the frame
// loaded without corrections.
TEST_F(ServerDevelop, RawDataIsTheStartOfTheWorkImageForEveryRectangle) {
  FcRecording file(recording.path);
  std::unique_ptr<BaseFc> fc = file.CreateConverter(1);
  fc->SetImage(file.ReadFrame(0, 1));
  const auto* corrected = reinterpret_cast<const uint8_t*>(fc->GetWorkFrame());
  const std::vector<uint8_t> work(corrected, corrected + fc->GetWorkFrameBytes());
  fc->SetFpnEnabled(false);
  fc->SetImage(file.ReadFrame(0, 1));
  const auto* plain = reinterpret_cast<const uint8_t*>(fc->GetWorkFrame());
  const std::vector<uint8_t> uncorrected(plain, plain + fc->GetWorkFrameBytes());

  DispatchDriver d = Open(1);
  struct Rect {
    int16_t left, top, right, bottom;
  } rects[] = {{0, 0, 63, 47}, {8, 4, 39, 35}, {16, 8, 63, 47}};
  for (const Rect& r : rects) {
    SCOPED_TRACE("left " + std::to_string(r.left) + " top " + std::to_string(r.top));
    d.call(DISPID_JdPkvdFc_SetConvertRect, {Variant(r.left), Variant(r.top), Variant(r.right), Variant(r.bottom)});
    d.call(DISPID_JdPkvdFc_SetCurrentFrame, {Variant(0), Variant(1)});
    const size_t need = 2 * static_cast<size_t>(r.right - r.left + 1) * (r.bottom - r.top + 1);
    std::vector<uint8_t> bayer(need, 0xEE);
    int32_t size = 0;
    d.call(DISPID_JdPkvdFc_GetBayerBits, {Variant::byRef(bayer.data()), Variant(static_cast<int32_t>(need)),
                                          Variant::byRef(&size)});
    ASSERT_EQ(static_cast<size_t>(size), need);
    EXPECT_TRUE(std::equal(bayer.begin(), bayer.end(), work.begin()));
    std::vector<uint8_t> raw(need, 0xEE);
    int32_t length = static_cast<int32_t>(need);
    d.call(DISPID_JdPkvdFc_GetConvImage, {Variant(int16_t{0}), Variant::byRef(&length), Variant::byRef(raw.data())});
    for (size_t i = 0; i < need; i += 2) {
      uint16_t a, b;
      std::memcpy(&a, &raw[i], 2);
      std::memcpy(&b, &work[i], 2);
      ASSERT_EQ(a, static_cast<uint16_t>(b + 128)) << i;
    }
    std::vector<uint8_t> data(need, 0xEE);
    int32_t copied = 0;
    EXPECT_EQ(d.call(DISPID_JdPkvdFc_GetBayerData, {Variant(int32_t{0}), Variant(int32_t{1}), Variant::byRef(data.data()),
                                                    Variant(static_cast<int32_t>(need)), Variant::byRef(&copied)})
                  .i4(),
              0);
    EXPECT_EQ(static_cast<size_t>(copied), need);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), uncorrected.begin()));
  }
}

// A frame the converter cannot develop (here the board refuses the conversion) is no error of
// Convert: it returns, and no Converted is raised; the next frame that develops brings one.
TEST_F(ServerDevelop, AConvertTheConverterRefusesRaisesNoErrorAndNoEvent) {
  DispatchDriver d = Open(3);
  ComPtr<ConvertedSink> sink = makeObject<ConvertedSink>();
  uint32_t cookie = 0;
  ASSERT_EQ(advise(d.dispatch(), DIID__IJdPkvdFcEvents, sink.get(), &cookie), S_OK);
  d.call(DISPID_JdPkvdFc_Convert);
  ASSERT_EQ(sink->handles.size(), 1u);
  ::setenv("TORMAVEX_KTRB_FAIL", "ktrbConvert", 1);
  EXPECT_EQ(ErrorCodeOf([&] { d.call(DISPID_JdPkvdFc_Convert); }), 0);
  ::unsetenv("TORMAVEX_KTRB_FAIL");
  EXPECT_EQ(sink->handles.size(), 1u);
  d.call(DISPID_JdPkvdFc_Convert);
  EXPECT_EQ(sink->handles.size(), 2u);
}

// A recording whose sensor is turned (a DA-8 camera, by 90 degrees): a developed plane of a
// rectangle smaller than the frame comes turned like the rectangle, the same pixels as that
// part of the whole frame's plane; the raw data of a position comes as the sensor delivered it.
TEST_F(ServerDevelop, TurnedPlanesOfARectangleArePartsOfTheWholeFrame) {
  jd_pkvd_fc::testing::TempDir dir;
  const std::string path = QvFile64("qv8 ", false).WriteTo(dir.File("qv8.pkv"));
  DispatchDriver d(Create());
  d.setProperty(DISPID_JdPkvdFc_ConversionClass, Variant(int16_t{2}));
  d.call(DISPID_JdPkvdFc_Open, {Variant(path)});

  FcRecording file(path);
  std::unique_ptr<BaseFc> fc = file.CreateConverter(2);
  fc->SetFpnEnabled(false);
  fc->SetImage(file.ReadFrame(0, 0));
  const auto* work = reinterpret_cast<const uint8_t*>(fc->GetWorkFrame());
  std::vector<uint8_t> data(64 * 64 * 2, 0xEE);
  int32_t copied = 0;
  EXPECT_EQ(d.call(DISPID_JdPkvdFc_GetBayerData, {Variant(int32_t{0}), Variant(int32_t{0}), Variant::byRef(data.data()),
                                                  Variant(static_cast<int32_t>(data.size())), Variant::byRef(&copied)})
                .i4(),
            0);
  ASSERT_EQ(static_cast<size_t>(copied), data.size());
  EXPECT_TRUE(std::equal(data.begin(), data.end(), work));

  auto plane = [&](int32_t bytes) {
    std::vector<uint8_t> out(static_cast<size_t>(bytes) + 16, 0xEE);
    int32_t length = bytes;
    d.call(DISPID_JdPkvdFc_GetConvImage, {Variant(int16_t{3}), Variant::byRef(&length), Variant::byRef(out.data())});
    return out;
  };
  const std::vector<uint8_t> whole = plane(64 * 64);
  // Displayed columns 16..47, rows 8..39 (the rectangle is given in the displayed orientation).
  d.call(DISPID_JdPkvdFc_SetConvertRect,
         {Variant(int16_t{16}), Variant(int16_t{8}), Variant(int16_t{47}), Variant(int16_t{39})});
  int16_t back[4] = {};
  d.call(DISPID_JdPkvdFc_GetConvertRect, {Variant::byRef(&back[0]), Variant::byRef(&back[1]),
                                          Variant::byRef(&back[2]), Variant::byRef(&back[3])});
  EXPECT_EQ(std::vector<int16_t>(back, back + 4), (std::vector<int16_t>{16, 8, 47, 39}));
  d.call(DISPID_JdPkvdFc_SetCurrentFrame, {Variant(0), Variant(0)});
  const std::vector<uint8_t> part = plane(32 * 32);
  EXPECT_EQ(part[32 * 32], 0xEE);  // nothing past the rectangle
  int differing = 0;
  // Inside a margin of 4 pixels the development of the part sees what the whole frame's does.
  for (int y = 4; y < 28; ++y)
    for (int x = 4; x < 28; ++x) differing += part[size_t(y) * 32 + x] != whole[size_t(8 + y) * 64 + 16 + x];
  EXPECT_EQ(differing, 0);
}

TEST_F(ServerDevelop, RectanglesAreCheckedBeforeTheyChangeAnything) {
  DispatchDriver d = Open(1);
  struct Case {
    int16_t l, t, r, b;
    const char* text;
  } cases[] = {
      {-4, 0, 31, 31, "Offset-X range error."}, {0, 48, 31, 47, "Offset-Y range error."},
      {8, 0, 8, 31, "Size-X range error."},     {0, 0, 31, 48, "Size-Y range error."},
      {2, 0, 33, 31, "Offset-X alignment error."}, {0, 2, 31, 33, "Offset-Y alignment error."},
      {0, 0, 30, 31, "Size-X alignment error."},  {0, 0, 31, 30, "Size-Y alignment error."},
  };
  for (const Case& c : cases) {
    std::string text;
    EXPECT_EQ(ErrorCodeOf([&] {
                d.call(DISPID_JdPkvdFc_SetConvertRect, {Variant(c.l), Variant(c.t), Variant(c.r), Variant(c.b)});
              }, &text),
              215);
    EXPECT_EQ(text, c.text);
  }
  // A size that reaches the frame's edge needs no alignment; the cutting rectangle starts as
  // the whole frame and follows the same checks.
  EXPECT_NO_THROW(d.call(DISPID_JdPkvdFc_SetConvertRect,
                         {Variant(int16_t{4}), Variant(int16_t{4}), Variant(int16_t{63}), Variant(int16_t{47})}));
  int16_t r[4] = {};
  auto cutting = [&] {
    d.call(DISPID_JdPkvdFc_GetCuttingRect,
           {Variant::byRef(&r[0]), Variant::byRef(&r[1]), Variant::byRef(&r[2]), Variant::byRef(&r[3])});
    return std::vector<int16_t>(r, r + 4);
  };
  EXPECT_EQ(cutting(), (std::vector<int16_t>{0, 0, 63, 47}));
  EXPECT_EQ(ErrorCodeOf([&] {
              d.call(DISPID_JdPkvdFc_SetCuttingRect,
                     {Variant(int16_t{2}), Variant(int16_t{0}), Variant(int16_t{33}), Variant(int16_t{31})});
            }),
            215);
  d.call(DISPID_JdPkvdFc_SetCuttingRect,
         {Variant(int16_t{8}), Variant(int16_t{4}), Variant(int16_t{31}), Variant(int16_t{23})});
  EXPECT_EQ(cutting(), (std::vector<int16_t>{8, 4, 31, 23}));
  // An angle other than a right angle is ignored.
  d.setProperty(DISPID_JdPkvdFc_ConvertAngle, Variant(int16_t{45}));
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_ConvertAngle).i2(), 0);
}

TEST(PointMapping, TurnsWithTheTwelveBitFactors) {
  const std::tuple<int, Point16, Point16> turns[] = {
      {90, {0, 2048}, {-2047, 0}}, {90, {0, -4096}, {4095, 0}}, {180, {10, 20}, {-10, -20}},
      {270, {10, 0}, {0, -10}},    {0, {7, -3}, {7, -3}},
  };
  for (const auto& [angle, in, out] : turns) {
    const Point16 p = RotatePoint(angle, in);
    EXPECT_EQ(std::pair(p.x, p.y), std::pair(out.x, out.y)) << angle;
  }
  // Frame and display coordinates at every right angle: each point of the displayed image
  // lands in the frame and comes back. Beyond 2048 the turn's factor 4095 rounds (a frame of
  // the WK cameras): what comes back maps onto the same frame point, the neighbour where the
  // factor gives one value for two (2048 and 2049).
  for (const auto& [w, h] : {std::pair(64, 48), std::pair(2624, 1928)})
    for (int angle : {0, 90, 180, 270}) {
      const bool across = angle == 90 || angle == 270;
      const int dw = across ? h : w, dh = across ? w : h;
      int outside = 0, elsewhere = 0, changed = 0;
      for (int y = 0; y < dh; y += dh > 100 ? 7 : 1)
        for (int x = 0; x < dw; x += dw > 100 ? 5 : 1)
          for (Point16 p : {Point16{int16_t(x), int16_t(y)}, Point16{int16_t(dw - 1 - x), int16_t(dh - 1 - y)}}) {
            const Point16 f = DisplayToFrame(angle, w, h, p);
            outside += f.x < 0 || f.x >= w || f.y < 0 || f.y >= h;
            const Point16 back = FrameToDisplay(angle, w, h, f);
            const Point16 again = DisplayToFrame(angle, w, h, back);
            elsewhere += again.x != f.x || again.y != f.y;
            changed += back.x != p.x || back.y != p.y;
          }
      EXPECT_EQ(outside, 0) << w << " x " << h << " at " << angle;
      EXPECT_EQ(elsewhere, 0) << w << " x " << h << " at " << angle;
      if (w < 2048) {
        EXPECT_EQ(changed, 0) << w << " x " << h << " at " << angle;
      }
    }

  const Point16 m = MirrorPoint(270, 64, 48, {3, 5});
  EXPECT_EQ(m.x, 3 + 1 - 64);
  EXPECT_EQ(m.y, 48 - 5 - 1);
  // A 2 x 1 image of pairs turned by 90 becomes 1 x 2, each element raised by 128.
  const uint16_t src[] = {1, 2, 3, 4};
  uint16_t dst[4] = {};
  RotatedCopy<uint16_t>(90, 2, 1, 2, src, dst, 128);
  EXPECT_EQ(std::vector<uint16_t>(dst, dst + 4), (std::vector<uint16_t>{129, 130, 131, 132}));
}

}  // namespace
}  // namespace jd_pkvd_fc::server_test
