// Developments whose bitmap rows are not a multiple of 4 bytes long (a halved development 30 or
// 26 pixels wide): the sizes the server states count the padded rows, a buffer of that size is
// filled without a byte beyond it, and a buffer of the unpadded count is refused untouched.
#include <algorithm>
#include <cstring>
#include <tuple>
#include <vector>

#include "jd_pkvd_fc/com/JdPkvdFc.h"
#include "jd_pkvd_fc/com/tests/ServerFixture.h"
#include "jd_pkvd_fc/fc/tests/JdFixture.h"

namespace jd_pkvd_fc::server_test {
namespace {

using jd_pkvd_fc::testing::JdFixtureOptions;
using jd_pkvd_fc::testing::JdRecording;

constexpr uint8_t kGuardByte = 0xA5;
constexpr size_t kGuardBytes = 64;

// Two frames of colour bars `width` pixels wide.
JdFixtureOptions PaddingRecordingOptions(int width) {
  JdFixtureOptions o;
  o.width = width;
  o.sensorWidth = width + 8;
  const JdRecording probe(o);
  const std::vector<uint16_t> bars = probe.Mosaic({{600, 300, 200}, {200, 600, 300}});
  o.frames = {bars, bars};
  return o;
}

// A buffer of `size` bytes followed by guard bytes.
struct GuardedBuffer {
  explicit GuardedBuffer(size_t size) : size(size), bytes(size + kGuardBytes, kGuardByte) {}
  bool GuardIntact() const {
    return std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(size), bytes.end(),
                       [](uint8_t b) { return b == kGuardByte; });
  }
  bool Untouched() const {
    return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == kGuardByte; });
  }
  size_t size;
  std::vector<uint8_t> bytes;
};

class ServerRowPadding : public ServerTest {};

TEST_F(ServerRowPadding, HalvedDevelopmentsOfOddRowLengthStayInsideTheCallersBuffer) {
  struct Case {
    int frameWidth;
    int16_t right;  // last column of the development rectangle
    int32_t width;  // developed width after halving
  };
  const Case cases[] = {{60, 59, 30}, {64, 51, 26}};
  for (const Case& c : cases) {
    SCOPED_TRACE("developed width " + std::to_string(c.width));
    const JdRecording recording(PaddingRecordingOptions(c.frameWidth));
    DispatchDriver d(Create());
    d.setProperty(DISPID_JdPkvdFc_ConversionClass, Variant(int16_t{2}));
    d.call(DISPID_JdPkvdFc_Open, {Variant(recording.path)});
    d.call(DISPID_JdPkvdFc_SetConvertRect, {Variant(int16_t{0}), Variant(int16_t{0}), Variant(c.right), Variant(int16_t{47})});
    d.setProperty(DISPID_JdPkvdFc_BinningType, Variant(int32_t{1}));
    ASSERT_EQ(d.getProperty(DISPID_JdPkvdFc_BinningType).i4(), 1);
    d.call(DISPID_JdPkvdFc_SetCurrentFrame, {Variant(0), Variant(1)});

    const int32_t rows = 24;
    const size_t stride = (3 * static_cast<size_t>(c.width) + 3) & ~size_t{3};
    const size_t padded = stride * rows, unpadded = 3 * static_cast<size_t>(c.width) * rows;
    ASSERT_NE(padded, unpadded);
    EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_BitmapSize).i4(), static_cast<int32_t>(padded + 40));

    // With the header: filled up to the stated size and not beyond.
    GuardedBuffer dib(padded + 40);
    d.call(DISPID_JdPkvdFc_ConvertDIBitmap, {Variant::byRef(dib.bytes.data()), Variant(static_cast<int32_t>(dib.size))});
    EXPECT_TRUE(dib.GuardIntact());
    platform::gdi::BITMAPINFOHEADER header;
    std::memcpy(&header, dib.bytes.data(), sizeof header);
    EXPECT_EQ(std::tuple(header.biWidth, header.biHeight), std::tuple(c.width, rows));
    // Pixels only: the same rows.
    GuardedBuffer bits(padded);
    d.call(DISPID_JdPkvdFc_Pkvd2BmBits, {Variant::byRef(bits.bytes.data()), Variant(static_cast<int32_t>(bits.size))});
    EXPECT_TRUE(bits.GuardIntact());
    for (int32_t r = 0; r < rows; ++r)
      EXPECT_EQ(std::memcmp(bits.bytes.data() + r * stride, dib.bytes.data() + 40 + r * stride, 3 * c.width), 0) << r;

    // The unpadded count is too small: refused, nothing written.
    GuardedBuffer shortDib(unpadded + 40), shortBits(unpadded);
    EXPECT_EQ(ErrorCodeOf([&] {
                d.call(DISPID_JdPkvdFc_ConvertDIBitmap,
                       {Variant::byRef(shortDib.bytes.data()), Variant(static_cast<int32_t>(shortDib.size))});
              }),
              216);
    EXPECT_EQ(ErrorCodeOf([&] {
                d.call(DISPID_JdPkvdFc_Pkvd2BmBits,
                       {Variant::byRef(shortBits.bytes.data()), Variant(static_cast<int32_t>(shortBits.size))});
              }),
              216);
    EXPECT_TRUE(shortDib.Untouched());
    EXPECT_TRUE(shortBits.Untouched());
  }
}

}  // namespace
}  // namespace jd_pkvd_fc::server_test
