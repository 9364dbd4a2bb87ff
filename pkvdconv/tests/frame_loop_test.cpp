// The job's frame loop on frames from memory: reshaping a frame (cut, mirrors, turn, resize,
// icon, margins) allocates nothing once the job is prepared, a stop requested during the
// last frame wins over the end, and the event indicator's values come from a frame's event word.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "pkvdconv/ConvParam.h"
#include "pkvdconv/ConverterBase.h"
#include "pkvdconv/converters/ConverterFromBase.h"
#include "pkvdconv/converters/ConverterToBase.h"
#include "pkvdconv/tests/TestFiles.h"
#include "platform/gdi/Dib.h"

namespace {
std::atomic<long> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// The no-throw form too: memory it gives is freed by the delete above, so it must come from
// the same allocator (a sanitizer's own operator new would not match that free).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace pkvdconv {
namespace {

namespace gdi = platform::gdi;

// Frames of a fixed picture from memory; an AVI-like source, which the job cuts itself.
class MemorySource : public ConverterFromBase {
 public:
  MemorySource(int w, int h) : packed_(gdi::Dib(w, h, 24).toPacked()) {
    width = static_cast<uint16_t>(w);
    height = static_cast<uint16_t>(h);
    frameRate = 1000;
    firstFrame = 0;
    lastFrame = 99;
    frameSize = static_cast<uint32_t>(packed_.size());
    for (size_t i = 40; i < packed_.size(); ++i) packed_[i] = static_cast<uint8_t>(i * 13);
  }
  bool ReadFrame(int32_t&, uint8_t* buffer, uint32_t& size) override {
    if (size < packed_.size()) return false;
    std::memcpy(buffer, packed_.data(), packed_.size());
    size = static_cast<uint32_t>(packed_.size());
    return true;
  }

 private:
  std::vector<uint8_t> packed_;
};

class NullDestination : public ConverterToBase {
 public:
  bool WriteFrame(int32_t frame, const uint8_t*, uint32_t size) override {
    currentOutput = frame;
    lastSize = size;
    return true;
  }
  uint32_t lastSize = 0;
};

TEST(FrameLoop, ReshapingAllocatesNothingPerFrame) {
  test::TempFolder dir;
  struct Case {
    const char* name;
    const char* lines;
    int conversionType;
    uint32_t outputBytes;
  };
  const Case cases[] = {
      {"as it comes", "", 0, 40 + 640 * 480 * 3},
      {"cut, mirrors, turn, half", "CUT_SEL=2\nCRECT_X=16\nCRECT_Y=8\nCRECT_W=320\nCRECT_H=200\nTB_REVERS=1\nLR_REVERS=1\n"
                                   "CONVERT_ANGLE=270\nRESIZE_SEL=1\n", 0, 40 + 320 * 200 * 3},  // halved onto the cut-out
      {"margins", "CUT_SEL=2\nCRECT_X=-20\nCRECT_Y=-10\nCRECT_W=800\nCRECT_H=600\n", 0, 40 + 800 * 600 * 3},
      {"icon", "", 1, 40 + 120 * 90 * 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto destination = std::make_unique<NullDestination>();
    NullDestination* out = destination.get();
    ConverterBase job(std::make_unique<MemorySource>(640, 480), std::move(destination));
    job.conversionType = c.conversionType;
    ASSERT_TRUE(job.LoadParameters(test::WriteFcv(dir.File("loop.fcv"), c.lines)));
    job.SetParameters();
    ASSERT_TRUE(job.Prepare());
    const ConvFno entry = job.frameList.records.front();
    ASSERT_TRUE(job.ConvertFrame(entry, false));  // the first frame may settle what it needs
    const long before = gAllocations.load();
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(job.ConvertFrame(entry, false));
    EXPECT_EQ(gAllocations.load() - before, 0);
    EXPECT_EQ(out->lastSize, c.outputBytes);
  }
}

// Stops the job while it writes its last frame.
class StoppingDestination : public NullDestination {
 public:
  bool WriteFrame(int32_t frame, const uint8_t* dib, uint32_t size) override {
    if (frame == lastOutput && job) job->RequestStop();
    return NullDestination::WriteFrame(frame, dib, size);
  }
  ConverterBase* job = nullptr;
};

TEST(FrameLoop, AStopDuringTheLastFrameWins) {
  test::TempFolder dir;
  auto destination = std::make_unique<StoppingDestination>();
  StoppingDestination* out = destination.get();
  out->path = dir.File("stop.avi");  // its information text goes beside it, in the test's folder
  ConverterBase job(std::make_unique<MemorySource>(64, 48), std::move(destination));
  out->job = &job;
  ASSERT_TRUE(job.LoadParameters(test::WriteFcv(dir.File("stop.fcv"), "BEGIN_FRAME=0\nEND_FRAME=4\n")));
  job.SetParameters();
  ASSERT_TRUE(job.Prepare());
  EXPECT_EQ(job.frameList.records.size(), 5u);
  bool ended = false;
  job.onWorkerEnd = [&](ConverterBase&) { ended = true; };
  ASSERT_TRUE(job.Start());
  EXPECT_FALSE(job.Start());  // one worker per job
  job.Join();
  EXPECT_TRUE(ended);
  EXPECT_EQ(job.GetState(), kJobStopped);
  EXPECT_EQ(out->currentOutput.load(), 4);
}

// A source whose frames all carry one event word.
class FlaggedSource : public MemorySource {
 public:
  explicit FlaggedSource(int16_t flags) : MemorySource(64, 48), flags_(flags) {}
  bool GetFrameEvents(int16_t, int32_t, int16_t& status) override {
    status = flags_;
    return true;
  }

 private:
  int16_t flags_;
};

TEST(FrameLoop, EventIndicatorValuesFromTheFrameEventWord) {
  test::TempFolder dir;
  struct Case {
    int16_t flags;
    const char* lines;
    const char* lock;
    const char* event;
    const char* bit4;
    const char* bit32;
  };
  // The word's two lowest bits are the lock state; 4 to 64 are single flags.
  const Case cases[] = {
      {0, "IRIG_LOCK_EVENT2=1\n", "0", "0", "", "0"},
      {1, "IRIG_LOCK_EVENT2=1\n", "1", "0", "", "0"},
      {2, "IRIG_LOCK_EVENT2=1\n", "2", "0", "", "0"},
      {3, "IRIG_LOCK_EVENT2=1\n", "0", "0", "", "0"},
      {1 | 64, "IRIG_LOCK_EVENT2=1\n", "1", "1", "", "0"},
      {4 | 32, "IRIG_LOCK_EVENT2=1\nSPI_EVENT_DEBUG=1\n", "0", "0", "1", "1"},
      {1 | 4, "", "", "0", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    ConverterBase job(std::make_unique<FlaggedSource>(c.flags), std::make_unique<NullDestination>());
    ASSERT_TRUE(job.LoadParameters(test::WriteFcv(dir.File("events.fcv"), c.lines)));
    job.SetParameters();
    ASSERT_TRUE(job.Prepare());
    job.ComposeSuperimpose(job.frameList.records.at(5), true);
    EXPECT_EQ(job.superimpose.lockValue, c.lock);
    EXPECT_EQ(job.superimpose.eventValue, c.event);
    EXPECT_EQ(job.superimpose.bit4Value, c.bit4);
    EXPECT_EQ(job.superimpose.bit32Value, c.bit32);
  }
}

}  // namespace
}  // namespace pkvdconv

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
