#pragma once
// Recordings of every family at a frame size a test chooses, opened for conversion, with one
// frame of a vertical-bar mosaic (or flat grey where the family's coding cannot hold bars), and
// the bitmap of a converter read back through the bitmap header's row stride.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/fc/FcRecording.h"
#include "jd_pkvd_fc/fc/tests/ConverterTestUtil.h"
#include "jd_pkvd_fc/fc/testing/QvWkFixture.h"
#include "jd_pkvd_fc/fc/testing/RawFixture.h"
#include "jd_pkvd_fc/fc/testing/V4Fixture.h"
#include "jd_pkvd_fc/fc/testing/ViFixture.h"
#include "platform/gdi/Dib.h"
#include "platform/gpu/DeviceRuntime.h"

#include <gtest/gtest.h>

namespace jd_pkvd_fc::testing {

// An open recording of one family holding one frame (block 0, frame 0).
class FamilyFrame {
 public:
  virtual ~FamilyFrame() = default;
  virtual std::span<const uint8_t> Frame() = 0;
  virtual std::unique_ptr<BaseFc> Converter(int conversionClass) = 0;
};

// A family: its name, the conversion classes of its converters (processor first), whether
// widths must be a multiple of 32 (packed JD frames) or 4 (Vi), the one frame height of
// cameras that always show the same rows (0: any), and its recording.
struct FamilyCase {
  const char* name;
  std::vector<int> classes;
  int widthStep;
  int fixedHeight;
  std::function<std::unique_ptr<FamilyFrame>(int width, int height)> make;
};

namespace detail {

template <class Fixture>
class PkvdFamilyFrame : public FamilyFrame {
 public:
  explicit PkvdFamilyFrame(std::unique_ptr<Fixture> f) : fixture(std::move(f)), file(fixture->path) {}
  std::span<const uint8_t> Frame() override { return file.ReadFrame(0, 0); }
  std::unique_ptr<BaseFc> Converter(int cls) override { return Make(file, cls); }
  std::unique_ptr<Fixture> fixture;
  FcRecording file;
};

class RawFamilyFrame : public FamilyFrame {
 public:
  explicit RawFamilyFrame(std::unique_ptr<RawRecording> f) : fixture(std::move(f)), file(fixture->path) {}
  std::span<const uint8_t> Frame() override { return file.ReadFrame(1); }
  std::unique_ptr<BaseFc> Converter(int cls) override { return file.CreateConverter(cls); }
  std::unique_ptr<RawRecording> fixture;
  FcRawRecording file;
};

template <class Fixture>
std::unique_ptr<FamilyFrame> Open(std::unique_ptr<Fixture> f) {
  return std::make_unique<PkvdFamilyFrame<Fixture>>(std::move(f));
}

// A JD-layout recording (JD, pen camera, F2) of w x h whose sensor area is 8 pixels larger,
// with a fixed-pattern section of zero offsets and without defects (the board's and the
// processor's corrections of either would disturb the bars differently).
inline std::unique_ptr<FamilyFrame> JdFamily(int w, int h, const char* type, bool f2) {
  JdFixtureOptions o;
  o.withDefects = false;
  o.flatFpn = true;
  o.width = w;
  o.height = h;
  o.sensorWidth = w + 8;
  o.sensorHeight = h + 8;
  o.deviceType = type;
  if (f2) {
    o.layout = 0x20000;
    o.f2Coding = true;
    o.withFpn = false;
  }
  JdRecording probe(o);
  o.frames = {probe.Mosaic(kBars)};
  return Open(std::make_unique<JdRecording>(o));
}

inline std::unique_ptr<FamilyFrame> QvWkFamily(int w, int h, bool wk) {
  QvWkOptions o;
  o.wk = wk;
  o.deviceType = wk ? "wk1 " : "qv2 ";
  o.width = w;
  o.height = h;
  QvWkRecording probe(o);
  o.frames = {probe.Mosaic(kBars)};
  return Open(std::make_unique<QvWkRecording>(o));
}

}  // namespace detail

// Every family with the classes of its processor, Develix, board and graphics-card converters.
inline std::vector<FamilyCase> AllFamilies() {
  using namespace detail;
  return {
      {"JD", {1, 2, 3, 4}, 32, 0, [](int w, int h) { return JdFamily(w, h, "jdr5", false); }},
      {"JD pen", {1, 2}, 32, 240, [](int w, int h) { return JdFamily(w, h, "jdp5", false); }},
      {"F2", {1, 2}, 1, 0, [](int w, int h) { return JdFamily(w, h, "qva0", true); }},
      {"QV", {1, 2, 4}, 1, 0, [](int w, int h) { return QvWkFamily(w, h, false); }},
      {"WK", {1, 2, 4}, 1, 0, [](int w, int h) { return QvWkFamily(w, h, true); }},
      {"raw", {1, 2}, 1, 0,
       [](int w, int h) -> std::unique_ptr<FamilyFrame> {
         RawOptions o;
         o.width = w;
         o.height = h;
         RawRecording probe(o);
         o.frames = {probe.Mosaic({{100, 100, 100}, {175, 75, 62}, {62, 162, 75}, {50, 75, 175}})};
         return std::make_unique<RawFamilyFrame>(std::make_unique<RawRecording>(o));
       }},
      {"vi", {1, 2}, 4, 0,
       [](int w, int h) {
         ViOptions o;
         o.width = w;
         o.height = h;
         o.frames = {std::vector<uint8_t>(size_t(w) * h, 120)};
         return Open(std::make_unique<ViRecording>(o));
       }},
      {"ZR2", {1, 2}, 4, 240,
       [](int w, int h) {
         ViOptions o;
         o.zr2 = true;
         o.width = w;
         o.height = h;
         o.frames = {std::vector<uint8_t>(size_t(w) * h, 120)};
         return Open(std::make_unique<ViRecording>(o));
       }},
      {"V4", {2}, 1, 0,
       [](int w, int h) {
         V4Options o;
         o.width = w;
         o.height = h;
         V4Recording probe(o);
         o.frames = {probe.Mosaic(kBars)};
         return Open(std::make_unique<V4Recording>(o));
       }},
  };
}

// The rows of a converter's bitmap as its header describes them: |biHeight| rows of the DIB
// stride of biWidth pixels.
struct BitmapRows {
  int width = 0;
  int height = 0;
  size_t stride = 0;
  size_t Bytes() const { return stride * static_cast<size_t>(height); }
};

inline BitmapRows RowsOf(BaseFc& fc) {
  BitmapInfoHeader header;
  fc.GetBitmapInfo(header);
  BitmapRows r;
  r.width = std::abs(header.biWidth);
  r.height = std::abs(header.biHeight);
  r.stride = static_cast<size_t>(platform::gdi::dibStride(r.width, 24));
  return r;
}

// Tests over every family: the server registered in a private registry and the graphics-card
// converters on the emulated device, kept loaded for the whole test.
class AllFamiliesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::gpu::setRuntimeFolder(BinFolder());
    ASSERT_TRUE(platform::gpu::emulation::active());
  }
  RegistryScope registry;
};

}  // namespace jd_pkvd_fc::testing
