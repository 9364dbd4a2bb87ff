// The recorded-file converter's superimposition: the items are drawn on the picture that is
// written (the output surface after resize and mirror, at its size), not on the developed
// frame, and nothing is drawn on the 16-bit outputs. Leaves a superimposed converted frame as a
// sample.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <regex>

#include "fcdl/tests/PkvFcFixture.h"

namespace fcdl {
namespace {

using namespace pkvfc_testing;

// The surfaces' trace lines go to standard error only with the debug output on.
const int kDebugOutputOn = ::setenv("TORMAVEX_DEBUG_OUTPUT", "1", 1);

class FcdlPkvFcSuperimpose : public ::testing::Test {
 protected:
  void SetUp() override { UseRegistry(registry.Path(), BinFolder()); }
  TempDir registry;
};

size_t DifferingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  size_t n = 0;
  for (size_t i = 0; i + 2 < std::min(a.size(), b.size()); i += 3) n += std::memcmp(&a[i], &b[i], 3) != 0;
  return n;
}

TEST_F(FcdlPkvFcSuperimpose, ItemsAreDrawnOnTheWrittenPicture) {
  JdFixtureOptions o = OptionsForGroup(JdDeviceGroup::T3);
  o.width = 256, o.height = 128, o.sensorWidth = 264, o.sensorHeight = 132;
  const Recording r(o, 2);
  for (uint32_t resize : {0u, 1u}) {
    SCOPED_TRACE(resize);
    FcConvParams plain;
    plain.FcType = 2;
    plain.FcFileType = 4;
    plain.FcResizeType = resize;
    FcConvParams drawn = plain;
    drawn.FcSiType = 2;  // every item
    drawn.FcSiFontSize = 1;
    const Captured a = Convert<T3FcSDC>(r.file, plain, 0, 1);
    const Captured b = Convert<T3FcSDC>(r.file, drawn, 0, 1);
    ASSERT_EQ(b.frames.size(), 2u);
    EXPECT_EQ(b.frames[1].header.biWidth, o.width >> resize);
    EXPECT_EQ(b.frames[1].header.biHeight, o.height >> resize);
    EXPECT_GT(DifferingPixels(a.frames[1].bytes, b.frames[1].bytes), 50u);
  }
  // The 16-bit outputs are written as developed.
  FcConvParams raw;
  raw.FcType = 2;
  raw.FcFileType = 8;
  const Captured a = Convert<T3FcSDC>(r.file, raw);
  raw.FcSiType = 2;
  const Captured b = Convert<T3FcSDC>(r.file, raw);
  ASSERT_EQ(a.frames.size(), 2u);
  EXPECT_TRUE(a.frames[1].bytes == b.frames[1].bytes);
}

// Both drawing surfaces (the developed and the output picture) make their context when they are
// made, and each says so once, whether anything is drawn on them or not.
TEST_F(FcdlPkvFcSuperimpose, EachSurfaceMakesItsContextWithTheSurface) {
  (void)kDebugOutputOn;
  const Recording r(OptionsForGroup(JdDeviceGroup::T3), 2);
  const std::regex made("CreateCompatibleDC m_hdc = [0-9a-f]{8} GetLastError = 0\n");
  for (uint32_t items : {0u, 2u}) {
    SCOPED_TRACE(items);
    FcConvParams p;
    p.FcType = 2;
    p.FcFileType = 4;
    p.FcSiType = items;
    ::testing::internal::CaptureStderr();
    const Captured out = Convert<T3FcSDC>(r.file, p);
    const std::string trace = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.frames.size(), 2u);
    EXPECT_EQ(std::distance(std::sregex_iterator(trace.begin(), trace.end(), made), std::sregex_iterator()), 2)
        << trace;
  }
}

TEST_F(FcdlPkvFcSuperimpose, SampleConvertedFrame) {
  const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
  if (!out) GTEST_SKIP() << "no sample folder";
  std::filesystem::create_directories(out);
  JdFixtureOptions o = OptionsForGroup(JdDeviceGroup::T3);
  o.width = 640, o.height = 480, o.sensorWidth = 648, o.sensorHeight = 484;
  const Recording r(o, 1);
  const std::string name = "download_conversion_superimposed";
  for (const auto& e : std::filesystem::directory_iterator(out))
    if (e.path().filename().string().rfind(name, 0) == 0) std::filesystem::remove(e.path());
  FcConvParams p;
  p.FcType = 2;
  p.FcFileType = 4;
  p.FcSiType = 2;
  p.outputFolder = out;
  p.outputName = name;
  FcConverterMade made = CreateFcConverter("jdr5", p, 0, 0);
  ASSERT_TRUE(made.converter);
  Captured unused;
  RunConversion(*made.converter, unused, r.file);
  EXPECT_TRUE(std::filesystem::exists(std::string(out) + "/" + name + "_00000000.bmp"));
}

}  // namespace
}  // namespace fcdl
