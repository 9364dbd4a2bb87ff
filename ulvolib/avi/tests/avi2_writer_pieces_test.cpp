// The AVI2 writer pieces the download conversion relies on: the in-place text rewrite that
// refuses a longer text without touching the file or its position, the stream formats of
// motion-JPEG and grey output, and which streams need no installed compressor.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/vfw/riff.h"
#include "ulvolib/avi/AVI2.h"

using namespace ulvo;
using namespace platform::vfw;

namespace {

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

AVISTREAMINFO StreamInfo(int w, int h, FOURCC handler) {
  AVISTREAMINFO i;
  i.fccType = streamtypeVIDEO;
  i.fccHandler = handler;
  i.dwScale = 1;
  i.dwRate = 30;
  i.dwQuality = 7500;
  i.rcFrame = {0, 0, w, h};
  return i;
}

class Avi2Pieces : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("avi2-pieces-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::filesystem::path dir_;
};

TEST_F(Avi2Pieces, TextRewriteStatusesInTheirOrder) {
  // Not writing comes first (before Create, and on a file opened for reading), then a file
  // without a reserved region.
  const std::string path = Path("plain.avi");
  const AVISTREAMINFO info = StreamInfo(8, 2, kFccDIB);
  {
    AVI2 avi(path, kOpenWrite);
    EXPECT_EQ(avi.RewriteReserved("x", 1), kReservedNotWriting);
    CreateParams p;
    p.streamInfo = &info;
    ASSERT_EQ(avi.Create(p), 1);
    EXPECT_EQ(avi.RewriteReserved("x", 1), kReservedNone);
    const std::vector<uint8_t> frame(8 * 2 * 3, 7);
    ASSERT_EQ(avi.AddFrame(frame.data(), static_cast<uint32_t>(frame.size())), 1);
    ASSERT_EQ(avi.Close(), 1);
    EXPECT_EQ(avi.RewriteReserved("x", 1), kReservedNotWriting);  // closed
  }
  AVI2 reader(path, kOpenRead);
  EXPECT_EQ(reader.RewriteReserved("x", 1), kReservedNotWriting);
}

TEST_F(Avi2Pieces, TextRewriteOfOneByteTooManyLeavesFileAndPosition) {
  const std::string path = Path("text.avi");
  const AVISTREAMINFO info = StreamInfo(8, 2, kFccDIB);
  {
  AVI2 avi(path, kOpenWrite);
  CreateParams p;
  p.streamInfo = &info;
  p.extraChunkId = kFccTxts;
  p.extraData = "File Type : .avi";
  p.extraSize = 16;
  p.openDml = 1;
  ASSERT_EQ(avi.Create(p), 1);
  const std::vector<uint8_t> frame(8 * 2 * 3, 7);
  ASSERT_EQ(avi.AddFrame(frame.data(), static_cast<uint32_t>(frame.size())), 1);
  const off_t position = ::lseek(avi.GetFd(), 0, SEEK_CUR);
  const std::vector<uint8_t> before = FileBytes(path);
  EXPECT_EQ(avi.RewriteReserved("File Type : .avi!", 17), kReservedTooLong);
  EXPECT_EQ(FileBytes(path), before);
  EXPECT_EQ(::lseek(avi.GetFd(), 0, SEEK_CUR), position);
  EXPECT_EQ(avi.RewriteReserved("File Type : .AVI", 16), kReservedWritten);
  EXPECT_EQ(::lseek(avi.GetFd(), 0, SEEK_CUR), position);
  // Wherever the caller left the position, it is there again; appending goes on at the end.
  ASSERT_EQ(::lseek(avi.GetFd(), 100, SEEK_SET), 100);
  EXPECT_EQ(avi.RewriteReserved("File Type : .AVI", 16), kReservedWritten);
  EXPECT_EQ(::lseek(avi.GetFd(), 0, SEEK_CUR), 100);
  ASSERT_EQ(avi.AddFrame(frame.data(), static_cast<uint32_t>(frame.size())), 1);
  ASSERT_EQ(avi.Close(), 1);
  }

  AVI2 back(path, kOpenRead);
  ASSERT_EQ(back.Parse(), 1);
  EXPECT_EQ(back.GetFrameCount(0), 2);
  char text[16];
  uint32_t size = sizeof text;
  ASSERT_EQ(back.GetStreamChunk(0, kFccTxts, text, size), 1);
  EXPECT_EQ(std::string(text, size), "File Type : .AVI");
}

TEST_F(Avi2Pieces, OnlyTheFirstSegmentSwitchWritesTheLegacyIndex) {
  const std::string path = Path("segments.avi");
  const AVISTREAMINFO info = StreamInfo(16, 8, kFccDIB);
  constexpr int kFrames = 30;
  {
    AVI2 avi(path, kOpenWrite);
    CreateParams p;
    p.streamInfo = &info;
    p.openDml = 1;
    p.expectedFrames = kFrames;
    ASSERT_EQ(avi.Create(p), 1);
    avi.SetRiffSegmentLimit(4096);  // a new segment every few frames
    const std::vector<uint8_t> frame(16 * 8 * 3, 7);
    for (int k = 0; k < kFrames; ++k) ASSERT_EQ(avi.AddFrame(frame.data(), static_cast<uint32_t>(frame.size())), 1);
    ASSERT_EQ(avi.Close(), 1);
  }
  const std::vector<uint8_t> b = FileBytes(path);
  std::vector<size_t> idx1, avix;
  for (size_t pos = 0; pos + 12 <= b.size(); ++pos) {
    if (GetLE32(b.data() + pos) == kFccIdx1) idx1.push_back(pos);
    if (GetLE32(b.data() + pos) == kFccRIFF && GetLE32(b.data() + pos + 8) == kFccAVIX) avix.push_back(pos);
  }
  ASSERT_GE(avix.size(), 2u);
  ASSERT_EQ(idx1.size(), 1u);
  EXPECT_LT(idx1[0], avix[0]);  // closing the first segment
  // 16 bytes an entry, one entry per frame of the first segment, whose count the main header's
  // total-frames field holds.
  size_t avih = 0;
  while (avih + 4 <= b.size() && GetLE32(b.data() + avih) != kFccAvih) ++avih;
  const uint32_t firstSegmentFrames = GetLE32(b.data() + avih + 24);
  EXPECT_GT(firstSegmentFrames, 0u);
  EXPECT_LT(firstSegmentFrames, uint32_t(kFrames));
  EXPECT_EQ(GetLE32(b.data() + idx1[0] + 4), 16 * firstSegmentFrames);
}

TEST_F(Avi2Pieces, MotionJpegAndGreyStreamFormats) {
  const AVISTREAMINFO mjpg = StreamInfo(640, 480, kFccMJPG);
  {
    AVI2 avi(Path("mjpg.avi"), kOpenWrite);
    CreateParams p;
    p.streamInfo = &mjpg;
    p.builtInJpeg = 1;
    p.openDml = 1;
    ASSERT_EQ(avi.Create(p), 1);
    const std::vector<uint8_t> frame(640 * 480 * 3, 90);
    ASSERT_EQ(avi.AddFrame(frame.data(), static_cast<uint32_t>(frame.size())), 1);
  }
  const AVISTREAMINFO grey = StreamInfo(4, 2, kFccDIB);
  {
    AVI2 avi(Path("grey.avi"), kOpenWrite);
    CreateParams p;
    p.streamInfo = &grey;
    p.grey = 1;
    ASSERT_EQ(avi.Create(p), 1);
    const std::vector<uint8_t> frame(8, 1);
    ASSERT_EQ(avi.AddFrame(frame.data(), 8), 1);
  }
  AVI2 m(Path("mjpg.avi"), kOpenRead);
  ASSERT_EQ(m.Parse(), 1);
  const std::vector<uint8_t>& f = m.VideoStreams().at(0).format;
  ASSERT_EQ(f.size(), 68u);
  EXPECT_EQ(GetLE32(f.data()), 68u);
  EXPECT_EQ(GetLE32(f.data() + 16), kFccMJPG);
  EXPECT_EQ(GetLE32(f.data() + 20), 921600u);
  const uint32_t extension[] = {44, 24, 0, 2, 8, 2, 1};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(GetLE32(f.data() + 40 + 4 * i), extension[i]) << i;

  AVI2 g(Path("grey.avi"), kOpenRead);
  ASSERT_EQ(g.Parse(), 1);
  const std::vector<uint8_t>& gf = g.VideoStreams().at(0).format;
  ASSERT_EQ(gf.size(), 40u + 1024u);
  EXPECT_EQ(GetLE16(gf.data() + 14), 8u);
  for (int i : {0, 1, 128, 255}) {
    const uint8_t* q = gf.data() + 40 + 4 * i;
    EXPECT_EQ((std::vector<uint8_t>(q, q + 4)), (std::vector<uint8_t>{uint8_t(i), uint8_t(i), uint8_t(i), 0})) << i;
  }
}

TEST_F(Avi2Pieces, WhichStreamsNeedNoInstalledCompressor) {
  struct Case {
    FOURCC handler;
    int builtIn;
    bool raw;
  };
  const Case cases[] = {
      {0, 0, true},                                   // no compression
      {kFccDIB, 0, true},                             // uncompressed
      {kFccMJPG, 1, true},                            // coded by the writer itself
      {kFccMJPG, 0, true},                            // the registry's coder accepts the frames
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handler);
    const AVISTREAMINFO info = StreamInfo(16, 8, c.handler);
    AVI2 avi(Path("kind.avi"), kOpenWrite);
    CreateParams p;
    p.streamInfo = &info;
    p.builtInJpeg = c.builtIn;
    ASSERT_EQ(avi.Create(p), 1);
    EXPECT_EQ(avi.IsRawOrSoftMjpeg(), c.raw);
  }
  AVI2 idle(Path("idle.avi"), kOpenWrite);
  EXPECT_TRUE(idle.IsRawOrSoftMjpeg());  // nothing set up: no compression

  // A file that cannot be opened in an unknown mode stays without a handle.
  ulvoRWfile none;
  none.Open(Path("mode0.bin"), 0);
  EXPECT_FALSE(none.IsValid());
}

}  // namespace
