// The JD converter's rows developed in bands on several threads: a band filters the rows it
// demosaiced and turns the rows it coloured into pixels at once, and the rows whose filter or
// enhancement reads the rows of the band beside wait until every band is done with them. Frames one after another (each finding the planes
// of the frame before) develop to the bytes of one thread however the bands meet in time.

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <utility>

#include "develix/src/WorkerPool.h"
#include "jd_pkvd_fc/fc/src/ProcessorPasses.h"
#include "jd_pkvd_fc/fc/tests/ConverterTestUtil.h"
#include "jd_pkvd_fc/fc/tests/Fingerprint.h"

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

TEST(JdFcBands, RowsBesideOtherBandsGetTheBytesOfOneThread) {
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
    bool cutOut;  // a rectangle inside the frame
    int reach;    // rows above and below that the enhancement of a row reads
  };
  for (const Case& c : {Case{"enhanced", 6, 0, false, 2}, Case{"enhanced upside down", 11, 180, false, 2},
                        Case{"cut out", 6, 0, true, 2}}) {
    SCOPED_TRACE(c.name);
    // The bitmap and a fingerprint of every buffer the converter leaves, for each frame.
    auto develop = [&](int threads, int rounds) {
      ThreadLimit limit(threads);
      auto conv = rec.CreateConverter(1);
      conv->SetEnh(c.enhancement);
      conv->SetRotate(c.rotation);
      if (c.cutOut) {
        conv->SetConvOffs(8, 6);
        conv->SetConvSize(48, 160);
      }
      BitmapInfoHeader header;
      conv->GetBitmapInfo(header);
      EXPECT_EQ(EnhanceRows::Reach(conv->enhancer.get(), conv->GetYData(), header.biWidth, std::abs(header.biHeight)),
                c.reach);
      std::vector<std::pair<std::vector<uint8_t>, uint64_t>> out;
      for (int r = 0; r < rounds; ++r)
        for (const auto& frame : frames) {
          std::vector<uint8_t> bits(size_t(header.biWidth) * std::abs(header.biHeight) * 3 + 64, 0xA5);
          conv->SetImage(frame);
          conv->conv(bits.data());
          out.emplace_back(std::move(bits), FnvOfBuffers(*conv, kFnvStart));
        }
      return out;
    };
    const auto one = develop(1, 1);
    for (int threads : {2, 4}) {
      const auto many = develop(threads, 20);
      for (size_t i = 0; i < many.size(); ++i) {
        ASSERT_TRUE(many[i].first == one[i % 2].first) << threads << " threads, run " << i;
        ASSERT_EQ(many[i].second, one[i % 2].second) << threads << " threads, run " << i;
      }
    }
  }
}

}  // namespace
