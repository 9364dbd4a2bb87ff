// The JD converter's rows developed in bands on several threads: a band filters the rows it
// demosaiced and turns the rows it coloured into pixels at once, and the rows whose filter or
// enhancement reads the rows of the band beside wait until every band is done with them. Frames one after another (each finding the planes
// of the frame before) develop to the bytes of one thread however the bands meet in time.

#include <gtest/gtest.h>

#include <random>

#include "develix/src/WorkerPool.h"
#include "jd_pkvd_fc/fc/src/ProcessorPasses.h"
#include "jd_pkvd_fc/fc/tests/ConverterTestUtil.h"

using namespace jd_pkvd_fc;
using namespace jd_pkvd_fc::testing;

namespace {

std::vector<uint16_t> Noise(int w, int h, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> v(0, 1023);
  std::vector<uint16_t> s(size_t(w) * h);
  for (auto& x : s) x = static_cast<uint16_t>(v(rng));
  return s;
}

struct ThreadLimit {
  explicit ThreadLimit(int n) { develix::WorkerPool::instance().setThreadLimit(n); }
  ~ThreadLimit() { develix::WorkerPool::instance().setThreadLimit(0); }
};

TEST(JdFcBands, EnhancedRowsBesideOtherBandsGetTheBytesOfOneThread) {
  RegistryScope registry{false};
  JdFixtureOptions o;
  o.width = 64;
  o.height = 200;  // several bands on two threads and more
  o.sensorWidth = 72;
  o.sensorHeight = 204;
  JdRecording rec(o);
  const std::vector<uint8_t> frames[2] = {rec.PackFrame(Noise(o.width, o.height, 1)),
                                          rec.PackFrame(Noise(o.width, o.height, 2))};
  struct Case {
    const char* name;
    int enhancement, rotation;
  };
  for (const Case& c : {Case{"enhanced", 6, 0}, Case{"enhanced upside down", 11, 180}, Case{"not enhanced", 0, 0}}) {
    SCOPED_TRACE(c.name);
    auto develop = [&](int threads, int rounds) {
      ThreadLimit limit(threads);
      auto conv = rec.CreateConverter(1);
      conv->SetEnh(c.enhancement);
      conv->SetRotate(c.rotation);
      if (c.enhancement != 0) {  // the enhancement reads two rows above and below
        EXPECT_EQ(EnhanceRows::Reach(conv->enhancer.get(), conv->GetYData(), o.width, o.height), 2);
      }
      BitmapInfoHeader header;
      conv->GetBitmapInfo(header);
      std::vector<std::vector<uint8_t>> out;
      for (int r = 0; r < rounds; ++r)
        for (const auto& frame : frames) {
          std::vector<uint8_t> bits(size_t(header.biWidth) * header.biHeight * 3 + 64, 0xA5);
          conv->SetImage(frame);
          conv->conv(bits.data());
          out.push_back(std::move(bits));
        }
      return out;
    };
    const std::vector<std::vector<uint8_t>> one = develop(1, 1);
    for (int threads : {2, 4}) {
      const std::vector<std::vector<uint8_t>> many = develop(threads, 20);
      for (size_t i = 0; i < many.size(); ++i) ASSERT_TRUE(many[i] == one[i % 2]) << threads << " threads, run " << i;
    }
  }
}

}  // namespace
