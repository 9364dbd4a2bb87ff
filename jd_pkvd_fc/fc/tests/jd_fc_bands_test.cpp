// The JD converter's rows developed in bands on several threads: a band filters the rows it
// demosaiced and turns the rows it coloured into pixels at once, and the rows whose filter or
// enhancement reads the rows of the band beside follow as soon as both bands are done with
// them. Frames one after another (each finding the planes of the frame before) develop to the
// bytes of one thread however the bands meet in time.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <random>
#include <utility>

#include "develix/src/WorkerPool.h"
#include "jd_pkvd_fc/fc/src/ProcessorPasses.h"
#include "jd_pkvd_fc/fc/src/RowBands.h"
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

// A pass of bands with seams: the bands cover the rows once, and each seam runs once, after both
// bands beside it (the last and the first beside the seam at 0 when the planes wrap).
TEST(RowBandsWithSeams, EverySeamRunsOnceAfterBothBandsBesideIt) {
  for (const long long count : {1LL, 31LL, 64LL, 100LL, 1000LL})
    for (const int threads : {1, 2, 3, 8})
      for (const bool wrap : {false, true}) {
        SCOPED_TRACE(::testing::Message() << count << " rows, " << threads << " threads" << (wrap ? ", wrapping" : ""));
        ThreadLimit limit(threads);
        std::mutex m;
        std::atomic<int> clock{0};
        std::vector<int> rowDone(static_cast<size_t>(count), -1);
        std::map<long long, std::vector<int>> seams;  // row -> when each run of it began
        jd_pkvd_fc::ForRowBandsWithSeams(
            count,
            [&](long long first, long long last, int) {
              const int now = clock.fetch_add(1);
              std::lock_guard<std::mutex> lock(m);
              for (long long r = first; r < last; ++r) {
                EXPECT_EQ(rowDone[static_cast<size_t>(r)], -1) << "row " << r << " twice";
                rowDone[static_cast<size_t>(r)] = now;
              }
            },
            [&](long long row, int) {
              const int now = clock.fetch_add(1);
              std::lock_guard<std::mutex> lock(m);
              seams[row].push_back(now);
            },
            wrap, 1, 8, threads);
        for (long long r = 0; r < count; ++r) ASSERT_GE(rowDone[static_cast<size_t>(r)], 0) << "row " << r;
        for (long long r = 1; r < count; ++r) {
          const bool start = rowDone[static_cast<size_t>(r)] != rowDone[static_cast<size_t>(r - 1)];
          ASSERT_EQ(seams.count(r), start ? 1u : 0u) << "seam at " << r;
          if (!start) continue;
          ASSERT_EQ(seams[r].size(), 1u) << "seam at " << r;
          EXPECT_GT(seams[r][0], rowDone[static_cast<size_t>(r)]);
          EXPECT_GT(seams[r][0], rowDone[static_cast<size_t>(r - 1)]);
        }
        ASSERT_EQ(seams.count(0), wrap ? 1u : 0u);
        if (wrap) {
          ASSERT_EQ(seams[0].size(), 1u);
          EXPECT_GT(seams[0][0], rowDone.front());
          EXPECT_GT(seams[0][0], rowDone.back());
        }
      }
}

// Two passes in one job: each pass covers the rows once, on the same bands; the first pass's
// seams run as in ForRowBandsWithSeams; a band's second pass begins only after the first pass's
// seams on both sides of it (or the band beside, where no seam lies), and its own seams follow
// both of its bands. Bands of uneven lengths of work, so that they end in many orders.
TEST(RowBandsTwice, ASecondBandBeginsOnlyAfterTheRowsItReadsAreDone) {
  for (const long long count : {1LL, 31LL, 64LL, 100LL, 1000LL})
    for (const int threads : {1, 2, 3, 8})
      for (const bool wrap : {false, true})
        for (int round = 0; round < (threads > 1 ? 20 : 1); ++round) {
          SCOPED_TRACE(::testing::Message() << count << " rows, " << threads << " threads" << (wrap ? ", wrapping" : "")
                                            << ", round " << round);
          ThreadLimit limit(threads);
          std::mutex m;
          std::atomic<int> clock{0};
          std::vector<int> firstEnd(static_cast<size_t>(count), -1), secondBegin(static_cast<size_t>(count), -1);
          std::vector<long long> firstBand(static_cast<size_t>(count), -1), secondBand(static_cast<size_t>(count), -1);
          std::map<long long, std::vector<std::pair<int, int>>> firstSeams, secondSeams;  // row -> (begin, end) of each run
          std::mt19937 rng(static_cast<uint32_t>(count * 131 + threads * 7 + round));
          std::vector<int> work(static_cast<size_t>(count));
          for (auto& w : work) w = static_cast<int>(rng() % 2000);
          auto busy = [&](long long row) {
            volatile int sink = 0;
            for (int i = 0; i < work[static_cast<size_t>(row)]; ++i) sink = sink + i;
          };
          jd_pkvd_fc::ForRowBandsTwice(
              count,
              [&](long long first, long long last, int) {
                busy(first);
                const int now = clock.fetch_add(1);
                std::lock_guard<std::mutex> lock(m);
                for (long long r = first; r < last; ++r) {
                  EXPECT_EQ(firstEnd[static_cast<size_t>(r)], -1) << "row " << r << " twice in the first pass";
                  firstEnd[static_cast<size_t>(r)] = now;
                  firstBand[static_cast<size_t>(r)] = first;
                }
              },
              [&](long long row, int) {
                const int begin = clock.fetch_add(1);
                busy(row);
                const int end = clock.fetch_add(1);
                std::lock_guard<std::mutex> lock(m);
                firstSeams[row].push_back({begin, end});
              },
              wrap,
              [&](long long first, long long last, int) {
                const int now = clock.fetch_add(1);
                busy(last - 1);
                std::lock_guard<std::mutex> lock(m);
                for (long long r = first; r < last; ++r) {
                  EXPECT_EQ(secondBegin[static_cast<size_t>(r)], -1) << "row " << r << " twice in the second pass";
                  secondBegin[static_cast<size_t>(r)] = now;
                  secondBand[static_cast<size_t>(r)] = first;
                }
              },
              [&](long long row, int) {
                const int begin = clock.fetch_add(1);
                std::lock_guard<std::mutex> lock(m);
                secondSeams[row].push_back({begin, begin});
              },
              8, threads);
          ASSERT_EQ(firstBand, secondBand) << "the passes' bands differ";
          for (long long r = 0; r < count; ++r) {
            ASSERT_GE(firstEnd[static_cast<size_t>(r)], 0) << "row " << r << " not in the first pass";
            ASSERT_GE(secondBegin[static_cast<size_t>(r)], 0) << "row " << r << " not in the second pass";
          }
          // The band starts, and for each seam the band before it and the band after it.
          std::vector<long long> starts;
          for (long long r = 0; r < count; ++r)
            if (r == 0 || firstBand[static_cast<size_t>(r)] != firstBand[static_cast<size_t>(r - 1)]) starts.push_back(r);
          const size_t bands = starts.size();
          auto endOf = [&](size_t b) { return firstEnd[static_cast<size_t>(starts[b])]; };
          auto beginOf = [&](size_t b) { return secondBegin[static_cast<size_t>(starts[b])]; };
          ASSERT_EQ(firstSeams.size(), bands - 1 + (wrap ? 1 : 0));
          ASSERT_EQ(secondSeams.size(), bands - 1);
          for (size_t b = 0; b + 1 < bands; ++b) {
            const long long row = starts[b + 1];
            ASSERT_EQ(firstSeams[row].size(), 1u) << "first seam at " << row;
            ASSERT_EQ(secondSeams[row].size(), 1u) << "second seam at " << row;
            EXPECT_GT(firstSeams[row][0].first, std::max(endOf(b), endOf(b + 1))) << "first seam at " << row;
            // The second pass of both bands beside waits for this seam's end.
            EXPECT_GT(beginOf(b), firstSeams[row][0].second) << "band at " << starts[b];
            EXPECT_GT(beginOf(b + 1), firstSeams[row][0].second) << "band at " << row;
            EXPECT_GT(secondSeams[row][0].first, std::max(beginOf(b), beginOf(b + 1))) << "second seam at " << row;
          }
          if (wrap) {
            ASSERT_EQ(firstSeams[0].size(), 1u);
            EXPECT_GT(firstSeams[0][0].first, std::max(endOf(0), endOf(bands - 1)));
            if (bands > 1) {
              EXPECT_GT(beginOf(0), firstSeams[0][0].second);
              EXPECT_GT(beginOf(bands - 1), firstSeams[0][0].second);
            }
          } else {
            // Without a seam at the ends, the end bands wait for themselves only there.
            EXPECT_GT(beginOf(0), endOf(0));
            EXPECT_GT(beginOf(bands - 1), endOf(bands - 1));
          }
        }
}
