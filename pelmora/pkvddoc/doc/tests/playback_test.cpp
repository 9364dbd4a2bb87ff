// Playing a generated recording in repeat and stopping it: the document's Stop returns however
// often it is called, before and after the playback thread has run, and a document plays again
// after a stop. A watchdog ends the program when a stop never returns, so that a hang fails.
#include <gtest/gtest.h>

#include <QApplication>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "pelmora/docview/PlayThread.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/pkvddoc/doc/tests/DocumentWorld.h"
#include "pelmora/pkvdfiles/testing/RecordingMaker.h"

namespace pelmora {
namespace {

using testkit::DocumentTest;

const auto* const kServers = ::testing::AddGlobalTestEnvironment(new testkit::ServersEnvironment);

constexpr int kLoopPlayback = 32980;
constexpr auto kWatchdogTimeout = std::chrono::seconds(60);

// Ends the program with a failure when it is not dismissed in time: a stop that waits forever
// cannot be bounded from the thread it blocks.
class Watchdog {
 public:
  explicit Watchdog(const char* what)
      : thread_([this, what] {
          std::unique_lock lock(mutex_);
          if (!done_.wait_for(lock, kWatchdogTimeout, [this] { return dismissed_; })) {
            std::fprintf(stderr, "Watchdog: %s did not return\n", what);
            std::fflush(stderr);
            std::_Exit(1);
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      dismissed_ = true;
    }
    done_.notify_all();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool dismissed_ = false;
  std::thread thread_;
};

class PlaybackTest : public DocumentTest {
 protected:
  CPkvdDoc* Open(int width, int height) {
    testkit::JdRecordingSpec spec;
    spec.width = width;
    spec.height = height;
    spec.blocks = {{0, 5}};
    const std::string name = "play" + std::to_string(width) + ".pkv";
    const std::string path = testkit::WriteJdRecording(File(name), spec);
    auto* doc = dynamic_cast<CPkvdDoc*>(M().OpenDocument(path));
    for (const auto& box : boxes.calls()) ADD_FAILURE() << box.text;
    return doc;
  }
  void Run(int id) const {
    EXPECT_TRUE(M().RouteCommand(id)) << "nobody took " << id;
    QApplication::processEvents();
  }
  // Plays in repeat until the position has wrapped at least once. A tick that takes longer than
  // the frame period steps over frames to keep the rate (a large frame on a slow machine), so the
  // wrap shows as the position going back rather than as the last and first frames in turn.
  void PlayAround(CPkvdDoc* doc) const {
    doc->SetPlayRateText("60");
    Run(kLoopPlayback);
    ASSERT_TRUE(testkit::WaitFor([&] { return doc->PlayThread()->IsInPlay(); }));
    int32_t furthest = doc->GetCurrentPos().frame;
    ASSERT_TRUE(testkit::WaitFor([&] {
      const int32_t frame = doc->GetCurrentPos().frame;
      if (frame < furthest) return true;
      furthest = frame;
      return false;
    }));
  }
};

TEST_F(PlaybackTest, StopOfARepeatReturnsBeforeTheDocumentCloses) {
  for (const auto& [width, height] : {std::pair{128, 96}, std::pair{1024, 1024}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    CPkvdDoc* doc = Open(width, height);
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(doc->PlayThread(), nullptr);
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      PlayAround(doc);
      Watchdog watchdog("Stop");
      doc->Stop();
      EXPECT_FALSE(doc->PlayThread()->IsInPlay());
      doc->Stop();  // the repeat is still requested: a second stop returns too
    }
    Watchdog watchdog("closing the document");
    doc->OnCloseDocument();
    QApplication::processEvents();
  }
}

// The frame the server develops at a position, as the display road builds it from the packed
// picture.
platform::gdi::Dib Developed(CPkvdDoc& doc, const FramePos& pos) {
  std::vector<uint8_t> packed(static_cast<size_t>(doc.GetFrameBufferSize()));
  platform::gdi::Dib dib;
  EXPECT_EQ(doc.SelectFrame(pos.block, pos.frame, false), 1);
  EXPECT_EQ(doc.GetClient()->ConvertBitmap(pos.block, pos.frame, packed.data(), static_cast<int32_t>(packed.size())), 1);
  EXPECT_TRUE(platform::gdi::Dib::fromPacked(packed.data(), packed.size(), dib));
  return dib;
}

void ExpectSameFrame(const platform::gdi::Dib& shown, const platform::gdi::Dib& expected) {
  EXPECT_EQ(std::memcmp(&shown.header(), &expected.header(), sizeof(platform::gdi::BITMAPINFOHEADER)), 0);
  ASSERT_EQ(shown.sizeImage(), expected.sizeImage());
  EXPECT_EQ(std::memcmp(shown.bits(), expected.bits(), shown.sizeImage()), 0);
}

// Frames shown one after another reuse the memory of a frame nobody shows any more, and every
// shown frame is still exactly the developed one; a frame someone still holds (a view drawing
// it, a caller keeping it) is never written over, and a frame of another size takes memory of
// its own.
TEST_F(PlaybackTest, ShownFramesAreTheDevelopedOnesWhateverMemoryTheyReuse) {
  CPkvdDoc* doc = Open(128, 96);
  ASSERT_NE(doc, nullptr);
  const FramePos first = doc->GetFirstPos();
  auto show = [&](int32_t offset) {
    const FramePos pos{first.block, first.frame + offset};
    doc->SetCurrentPos(pos);
    std::shared_ptr<platform::gdi::Bitmap> shown = doc->GetFrameBitmapShared();
    EXPECT_NE(shown, nullptr);
    if (shown) ExpectSameFrame(shown->dib(), Developed(*doc, pos));
    return shown;
  };
  std::vector<const uint8_t*> memory;
  for (int32_t offset : {0, 1, 2, 3, 4, 5, 0, 1}) {
    SCOPED_TRACE("frame " + std::to_string(offset));
    if (auto shown = show(offset)) memory.push_back(shown->dib().bits());
  }
  // From the third frame on, a frame takes the memory of the one shown two before it.
  ASSERT_EQ(memory.size(), 8u);
  for (size_t i = 2; i < memory.size(); ++i) EXPECT_EQ(memory[i], memory[i - 2]) << "frame " << i;

  // A frame kept by a caller keeps its pixels while the following frames are shown.
  std::shared_ptr<platform::gdi::Bitmap> kept = show(2);
  ASSERT_NE(kept, nullptr);
  const std::vector<uint8_t> keptBits(kept->dib().bits(), kept->dib().bits() + kept->dib().sizeImage());
  for (int32_t offset : {3, 4, 5, 0}) {
    SCOPED_TRACE("after frame " + std::to_string(offset));
    auto shown = show(offset);
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown->dib().bits(), kept->dib().bits());
    EXPECT_EQ(std::memcmp(kept->dib().bits(), keptBits.data(), keptBits.size()), 0);
  }
  kept.reset();

  // A quarter turn develops frames of another size: they are built anew, and right.
  doc->SetRotation(90);
  for (int32_t offset : {1, 2, 3}) {
    SCOPED_TRACE("turned frame " + std::to_string(offset));
    if (auto shown = show(offset)) {
      EXPECT_EQ(shown->width(), 96);
      EXPECT_EQ(shown->height(), 128);
    }
  }
  doc->OnCloseDocument();
}

TEST_F(PlaybackTest, StopBeforeThePlaybackThreadRanReturns) {
  CPkvdDoc* doc = Open(128, 96);
  ASSERT_NE(doc, nullptr);
  doc->SetPlayRequested(true);  // asked to repeat, not yet started
  {
    Watchdog watchdog("Stop");
    doc->Stop();
  }
  doc->SetPlayRequested(false);
  Watchdog watchdog("closing the document");
  doc->OnCloseDocument();
}

}  // namespace
}  // namespace pelmora
