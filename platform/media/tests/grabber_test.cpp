// The frame grabber on AVI files written by the suite: motion JPEG and uncompressed frames by
// number, sequential grabs without seeking, range and time-out failures, unknown codecs.
#include "platform/media/FrameGrabber.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "movie/Avi.h"

using namespace platform::media;
using namespace platform::vfw;

namespace {

std::vector<uint8_t> Frame(int width, int height, int n) {
  std::vector<uint8_t> f(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &f[(static_cast<size_t>(y) * width + x) * 3];
      p[0] = static_cast<uint8_t>(40 + (x + n * 5) % 120);
      p[1] = static_cast<uint8_t>(30 + (y * 2 + n * 3) % 120);
      p[2] = static_cast<uint8_t>(90 + (n * 7) % 50);
    }
  return f;
}

double MeanDifference(const uint8_t* a, const uint8_t* b, size_t n) {
  double s = 0;
  for (size_t i = 0; i < n; ++i) s += std::abs(int{a[i]} - int{b[i]});
  return s / static_cast<double>(n);
}

class Grabber : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("grab-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const std::string& n) const { return (dir_ / n).string(); }
  // A file of `frames` frames through a compressed stream with the handler.
  std::string Write(const std::string& name, FOURCC handler, int frames, int w = 64, int h = 48) {
    const std::string path = Path(name);
    movie::CVideoAvi avi;
    AVISTREAMINFO info;
    info.fccType = streamtypeVIDEO;
    info.dwScale = 1;
    info.dwRate = 30;
    AVICOMPRESSOPTIONS options;
    options.fccHandler = handler;
    options.dwQuality = 9500;
    EXPECT_EQ(avi.Create(path, &info, &options, w, h), AVIERR_OK);
    for (int n = 0; n < frames; ++n) EXPECT_EQ(avi.Write(n, Frame(w, h, n).data(), w * h * 3), AVIERR_OK);
    return path;
  }
  std::filesystem::path dir_;
};

TEST_F(Grabber, MotionJpegFramesByNumber) {
  const std::string path = Write("mjpg.avi", kFccMJPG, 20);
  FrameGrabber g;
  ASSERT_EQ(g.Open(path), platform::com::S_OK);
  EXPECT_EQ(g.GetFrameCount(), 20);
  EXPECT_DOUBLE_EQ(g.GetFrameRate(), 30.0);
  int32_t w = 0, h = 0, open = 0;
  g.GetSize(w, h, open);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 48);
  EXPECT_EQ(open, 1);
  int64_t first = -1, last = -1;
  g.GetRange(first, last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 19);
  uint32_t size = 0;
  ASSERT_EQ(g.CopyBitmap(nullptr, &size), 1);
  EXPECT_EQ(size, 40u);  // no frame held yet
  ASSERT_EQ(g.Grab(0), platform::com::S_OK);
  EXPECT_EQ(g.Seeks(), 1);  // frame 0 after open seeks
  for (int64_t f : {10, 11, 12}) {
    ASSERT_EQ(g.Grab(f), platform::com::S_OK) << f;
    std::vector<uint8_t> bitmap(40 + 64 * 48 * 3);
    ASSERT_EQ(g.CopyBitmap(bitmap.data(), &size), 1);
    EXPECT_EQ(size, bitmap.size());
    EXPECT_EQ(bitmap[14], 24);
    EXPECT_LT(MeanDifference(bitmap.data() + 40, Frame(64, 48, static_cast<int>(f)).data(), 64 * 48 * 3), 6.0) << f;
  }
  EXPECT_EQ(g.Seeks(), 2);  // once for 10; 11 and 12 follow on
  ASSERT_EQ(g.Grab(3), platform::com::S_OK);  // backwards: a seek
  EXPECT_EQ(g.Seeks(), 3);
  EXPECT_EQ(g.Grab(20), platform::com::E_FAIL);
  EXPECT_EQ(g.Grab(-1), platform::com::E_FAIL);
  g.SetGrabTimeout(std::chrono::milliseconds(0));
  EXPECT_EQ(g.Grab(15), platform::com::E_FAIL);  // the wait is bounded
  g.Close();
  EXPECT_EQ(g.CopyPixels(nullptr, &size), 0);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(g.Grab(0), platform::com::E_FAIL);
}

TEST_F(Grabber, UncompressedOddWidthFrames) {
  const std::string path = Write("raw.avi", 0, 3, 37, 9);
  FrameGrabber g;
  ASSERT_EQ(g.Open(path), platform::com::S_OK);
  ASSERT_EQ(g.Grab(2), platform::com::S_OK);
  uint32_t size = 0;
  g.CopyPixels(nullptr, &size);
  const size_t stride = (37 * 3 + 3) & ~3;
  ASSERT_EQ(size, stride * 9);
  std::vector<uint8_t> pixels(size);
  g.CopyPixels(pixels.data(), &size);
  const auto src = Frame(37, 9, 2);
  for (int y = 0; y < 9; ++y)
    EXPECT_EQ(0, std::memcmp(pixels.data() + y * stride, src.data() + y * 37 * 3, 37 * 3)) << y;
}

TEST_F(Grabber, UnknownCodecsAndForeignFilesAreRefused) {
  // A stream whose frames claim a codec nobody has.
  const std::string path = Path("xxxx.avi");
  {
    PAVIFILE f = nullptr;
    ASSERT_EQ(AVIFileOpen(&f, path, OF_CREATE | OF_WRITE), AVIERR_OK);
    AVISTREAMINFO info;
    info.fccType = streamtypeVIDEO;
    info.fccHandler = mmioFOURCC('Q', 'Z', 'X', '9');
    info.dwScale = 1;
    info.dwRate = 30;
    PAVISTREAM s = nullptr;
    ASSERT_EQ(AVIFileCreateStream(f, &s, &info), AVIERR_OK);
    Format format = MakeDibFormat(16, 8, 24);
    PutLE32(format.data() + 16, mmioFOURCC('Q', 'Z', 'X', '9'));
    ASSERT_EQ(AVIStreamSetFormat(s, 0, format.data(), 40), AVIERR_OK);
    const auto bits = Frame(16, 8, 0);
    for (int n = 0; n < 3; ++n)
      ASSERT_EQ(AVIStreamWrite(s, n, 1, bits.data(), 100, AVIIF_KEYFRAME, nullptr, nullptr), AVIERR_OK);
    AVIStreamRelease(s);
    AVIFileRelease(f);
  }
  FrameGrabber g;
  EXPECT_EQ(g.Open(path), platform::com::E_FAIL);
  EXPECT_FALSE(g.IsOpen());
  std::ofstream(Path("text.avi")) << "not a movie at all";
  EXPECT_EQ(g.Open(Path("text.avi")), platform::com::E_FAIL);
  EXPECT_EQ(g.Open(Path("missing.avi")), platform::com::E_FAIL);
}

}  // namespace
