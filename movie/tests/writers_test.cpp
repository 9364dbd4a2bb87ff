// The movie library's writers and streams: files written by CMjpegAvi, CVideoAvi and CCarsAvi
// read back through the AVIFile stand-in; the size guard with a small injected limit; notes
// read from stream lists; 24-bit conversion; JFIF frame sources; software motion JPEG.
#include "movie/Avi.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/window/MessageBox.h"

using namespace movie;
using namespace platform::vfw;

namespace {

std::vector<uint8_t> Frame(int width, int height, int n) {
  std::vector<uint8_t> f(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &f[(static_cast<size_t>(y) * width + x) * 3];
      p[0] = static_cast<uint8_t>(40 + (x + n * 5) % 120);
      p[1] = static_cast<uint8_t>(30 + (y * 2 + n * 3) % 120);
      p[2] = static_cast<uint8_t>(90 + n % 50);
    }
  return f;
}

double MeanDifference(const uint8_t* a, const uint8_t* b, size_t n) {
  double s = 0;
  for (size_t i = 0; i < n; ++i) s += std::abs(int{a[i]} - int{b[i]});
  return s / static_cast<double>(n);
}

class Writers : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("movie-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    ICResetBuiltIns();
    std::filesystem::remove_all(dir_);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void Keep(const std::string& path, const std::string& name) {
    const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
    if (out == nullptr) return;
    std::filesystem::create_directories(out);
    std::filesystem::copy_file(path, std::filesystem::path(out) / name,
                               std::filesystem::copy_options::overwrite_existing);
  }
  // Decoded frames of the first video stream.
  std::vector<std::vector<uint8_t>> ReadFrames(const std::string& path) {
    CAvi avi(path, OF_READ);
    CAviStream s(avi.FileHandle(), streamtypeVIDEO, true);
    CAviStream::CGetFrame getter(s.GetHandle(), nullptr);
    std::vector<std::vector<uint8_t>> frames;
    for (int32_t p = 0; p < static_cast<int32_t>(s.GetHeader().dwLength); ++p) {
      const uint8_t* f = getter.GetFrame(p);
      EXPECT_NE(f, nullptr);
      if (f == nullptr) break;
      const VideoFormatInfo h = ReadVideoFormat(f, 40);
      frames.emplace_back(f + 40, f + 40 + h.biSizeImage);
    }
    return frames;
  }
  std::filesystem::path dir_;
};

TEST_F(Writers, SizeAccounting) {
  EXPECT_EQ(CSizeLimitAviBase::ChunkBytes(0), 1024u);
  EXPECT_EQ(CSizeLimitAviBase::ChunkBytes(1000), 2048u);
  EXPECT_EQ(CSizeLimitAviBase::ChunkBytes(784), 2048u);
  EXPECT_EQ(CSizeLimitAviBase::ChunkBytes(783), 1024u);
  EXPECT_EQ(CMjpegAvi::JpegQuality(7500), 76);
  EXPECT_EQ(CMjpegAvi::JpegQuality(0), 1);
}

TEST_F(Writers, MotionJpegWriterAndItsSizeLimit) {
  const std::string path = Path("mjpeg.avi");
  const int w = 64, h = 48;
  std::vector<std::vector<uint8_t>> written;
  {
    CMjpegAvi avi;
    ASSERT_EQ(avi.Create(path, 0, w, h, 30, 9000, 1), AVIERR_OK);
    // Header 1024 + frame allowance 9216 + bytes: a limit that three frames cross.
    avi.SetSizeLimit(1024 + w * h * 3 + 5000);
    HRESULT hr = AVIERR_OK;
    int n = 0;
    for (; n < 10 && hr == AVIERR_OK; ++n) {
      written.push_back(Frame(w, h, n));
      hr = avi.WriteDib(n, written.back().data(), nullptr);
    }
    EXPECT_EQ(hr, kSizeLimitReached);
    EXPECT_LT(n, 10);
    EXPECT_GT(avi.BytesWritten(), 5000u);
    // Further writes keep answering the limit while they succeed.
    EXPECT_EQ(avi.WriteDib(n, written.back().data(), nullptr), kSizeLimitReached);
    written.push_back(written.back());
  }
  const auto frames = ReadFrames(path);
  ASSERT_EQ(frames.size(), written.size());  // the frame that crossed the limit is in the file
  for (size_t k = 0; k < frames.size(); ++k)
    EXPECT_LT(MeanDifference(frames[k].data(), written[k].data(), written[k].size()), 6.0) << k;
  Keep(path, "movie_mjpeg_writer_64x48.avi");
}

// The writer keeps one coder for a file's frames: each frame's bytes are those a coder made for
// that frame alone gives, whatever was coded before it.
TEST_F(Writers, MotionJpegFramesAreThoseOfAFreshCoder) {
  const std::string path = Path("mjpeg-coder.avi");
  const int w = 96, h = 40;
  std::vector<std::vector<uint8_t>> written;
  {
    CMjpegAvi avi;
    ASSERT_EQ(avi.Create(path, 0, w, h, 30, 7500, 1), AVIERR_OK);
    for (int n = 0; n < 4; ++n) {
      written.push_back(Frame(w, h, n * 37));
      ASSERT_EQ(avi.WriteDib(n, written.back().data(), nullptr), AVIERR_OK);
    }
  }
  CAvi avi(path, OF_READ);
  CAviStream s(avi.FileHandle(), streamtypeVIDEO, true);
  ASSERT_EQ(s.GetHeader().dwLength, 4u);
  for (int n = 0; n < 4; ++n) {
    ulvo::CJpeg fresh;
    ASSERT_EQ(fresh.Compress(written[n].data(), w, h, CMjpegAvi::JpegQuality(7500), 1, ulvo::kJpegDctFloat), 0);
    std::vector<uint8_t> sample(fresh.GetLength() + 4096);
    int32_t size = static_cast<int32_t>(sample.size());
    ASSERT_EQ(s.ReadSample(sample.data(), &size, n), AVIERR_OK) << n;
    sample.resize(static_cast<size_t>(size));
    EXPECT_EQ(sample, std::vector<uint8_t>(fresh.GetData(), fresh.GetData() + fresh.GetLength())) << "frame " << n;
  }
}

TEST_F(Writers, CodecWriterUncompressedAndMjpg) {
  for (const FOURCC handler : {kFccDIB, kFccMJPG}) {
    const std::string path = Path(FourCCText(handler) + ".avi");
    {
      CVideoAvi avi;
      AVISTREAMINFO info;
      info.fccType = streamtypeVIDEO;
      info.dwScale = 1;
      info.dwRate = 25;
      info.rcFrame = {0, 0, 32, 16};
      AVICOMPRESSOPTIONS options;
      options.fccType = streamtypeVIDEO;
      options.fccHandler = handler;
      options.dwQuality = 9500;
      ASSERT_EQ(avi.Create(path, &info, &options, 32, 16), AVIERR_OK);
      const char text[] = "conversion text";
      ASSERT_EQ(avi.WriteStreamData(kFccTxts, text, sizeof text), AVIERR_OK);
      for (int n = 0; n < 4; ++n) ASSERT_EQ(avi.Write(n, Frame(32, 16, n).data(), 32 * 16 * 3), AVIERR_OK);
    }
    const auto frames = ReadFrames(path);
    ASSERT_EQ(frames.size(), 4u);
    for (int n = 0; n < 4; ++n) {
      if (handler == kFccDIB) EXPECT_EQ(frames[n], Frame(32, 16, n));
      else EXPECT_LT(MeanDifference(frames[n].data(), Frame(32, 16, n).data(), frames[n].size()), 6.0);
    }
    PAVIFILE f = nullptr;
    ASSERT_EQ(AVIFileOpen(&f, path, OF_READ), AVIERR_OK);
    PAVISTREAM s = nullptr;
    ASSERT_EQ(AVIFileGetStream(f, &s, 0, 0), AVIERR_OK);
    char back[32] = {};
    int32_t size = sizeof back;
    EXPECT_EQ(AVIStreamReadData(s, kFccTxts, back, &size), AVIERR_OK);
    EXPECT_STREQ(back, "conversion text");
    AVIStreamRelease(s);
    AVIFileRelease(f);
    Keep(path, handler == kFccDIB ? "movie_video_writer_dib_32x16.avi" : "movie_video_writer_mjpg_32x16.avi");
  }
}

TEST_F(Writers, MultiStreamFileWithNotesAndStatus) {
  const std::string path = Path("cars.avi");
  CstNote::Note note;
  note.ResetDefault();
  note.SetTitle("Run A");
  const CstNote::Bytes notePayload = note.Serialize();
  CstNote::Bytes status(CstNote::kCstHeadSize, 0);
  CstNote::AppendLongEntry(status, 1009, 77);
  uint8_t zero[4] = {};
  CstNote::AppendEntry(status, CstNote::kTagCstEnd, 4, 1, zero);
  {
    CCarsAvi avi;
    ASSERT_EQ(avi.Create(path), AVIERR_OK);
    ASSERT_EQ(avi.AddVideoStream(30), AVIERR_OK);
    ASSERT_EQ(avi.CreateDataStreams(30), AVIERR_OK);
    for (int n = 0; n < 3; ++n)
      ASSERT_EQ(avi.WriteSample(CCarsAvi::kVideo, Frame(640, 480, n).data(), 921600, n, 0), AVIERR_OK);
    ASSERT_EQ(avi.WriteSample(CCarsAvi::kNote, notePayload.data(), static_cast<int32_t>(notePayload.size()), 0, 0), AVIERR_OK);
    ASSERT_EQ(avi.WriteSample(CCarsAvi::kStatus, status.data(), static_cast<int32_t>(status.size()), 0, 0), AVIERR_OK);
    EXPECT_THROW(avi.WriteSample(2, status.data(), 4, 1, 0), CMovieException);
    EXPECT_THROW(avi.WriteSample(CCarsAvi::kVideo, status.data(), 4, 3, 1), CMovieException);
  }
  Keep(path, "movie_multistream_vmjp_640x480.avi");
  CCarsAvi reader(path, OF_READ);
  ASSERT_EQ(reader.OpenStreams(), 1);
  ASSERT_NE(reader.NoteStream(), nullptr);
  EXPECT_EQ(reader.NoteStream()->GetBuffer(), notePayload);
  EXPECT_EQ(reader.StatusStream()->GetBuffer(), status);
  ASSERT_EQ(reader.VideoStreamCount(), 1u);
  EXPECT_EQ(reader.VideoStream(0)->GetHeader().fccHandler, kFccVMJP);
  uint32_t size = 0;
  EXPECT_EQ(reader.GetFrameSize(1, &size, 0), 0);
  EXPECT_EQ(size, 921600u);
  size = 5;
  reader.GetFrameSize(1, &size, 1);  // no such stream: unchanged
  EXPECT_EQ(size, 5u);
  const auto frames = ReadFrames(path);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_LT(MeanDifference(frames[2].data(), Frame(640, 480, 2).data(), 921600), 6.0);
}

TEST_F(Writers, ReadNotesFromStreamLists) {
  const std::string path = Path("notes.avi");
  CstNote::Note note;
  note.ResetDefault();
  note.SetYear(2004);
  const CstNote::Bytes n = note.Serialize();
  CstNote::Bytes status(CstNote::kCstHeadSize + 12, 1);
  CstNote::Bytes block;
  AppendChunk(block, mmioFOURCC('C', 'S', 'T', 'S'), status.data(), static_cast<uint32_t>(status.size()));
  AppendChunk(block, mmioFOURCC('N', 'O', 'T', 'E'), n.data(), static_cast<uint32_t>(n.size()));
  {
    CMjpegAvi avi;
    ASSERT_EQ(avi.Create(path, 0, 16, 8, 30, 7500, 1), AVIERR_OK);
    ASSERT_EQ(avi.WriteStreamData(kFccStrd, block.data(), static_cast<int32_t>(block.size())), AVIERR_OK);
    ASSERT_EQ(avi.WriteDib(0, Frame(16, 8, 0).data(), nullptr), AVIERR_OK);
  }
  std::vector<CstNote::Bytes> statusList;
  std::vector<CstNote::Note> notes;
  ASSERT_EQ(CMjpegAvi::ReadNotes(path, statusList, notes), 0);
  ASSERT_EQ(statusList.size(), 1u);
  EXPECT_EQ(statusList[0], status);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].GetYear(), 2004);
  // A file whose stream lists carry no such chunks, and a missing file.
  const std::string plain = Path("plain.avi");
  {
    CMjpegAvi avi;
    ASSERT_EQ(avi.Create(plain, 0, 16, 8, 30, 7500, 1), AVIERR_OK);
  }
  EXPECT_EQ(CMjpegAvi::ReadNotes(plain, statusList, notes), -1);
  platform::window::MessageBoxScript boxes;
  EXPECT_EQ(CMjpegAvi::ReadNotes(Path("missing.avi"), statusList, notes), -1);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].caption, "Error");
}

TEST_F(Writers, OpeningFailuresAndStreamLists) {
  try {
    CAvi missing(Path("missing.avi"), OF_READ);
    FAIL() << "no exception";
  } catch (const CMovieException& e) {
    EXPECT_EQ(static_cast<uint32_t>(e.code), 0x8004406Fu);
    EXPECT_STREQ(e.text, "Fail to AVIFileOpen. file open error");
    EXPECT_EQ(std::strlen(e.text), 36u);
  }
  // A file with an audio and a video stream: EnumStreams by type.
  const std::string path = Path("av.avi");
  {
    CAvi avi;
    ASSERT_EQ(avi.Create(path), AVIERR_OK);
    AVISTREAMINFO a;
    a.fccType = streamtypeAUDIO;
    a.dwScale = 1;
    a.dwRate = 8000;
    a.dwSampleSize = 1;
    CAviStream audio(avi.FileHandle());
    ASSERT_EQ(audio.CreateStream(&a), AVIERR_OK);
    const uint8_t wave[18] = {1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x40, 0x1F, 0, 0, 1, 0, 8, 0, 0, 0};
    ASSERT_EQ(audio.SetFormat(wave, 18, 0), AVIERR_OK);
    ASSERT_EQ(audio.Write(0, "abcdefgh", 8, AVIIF_KEYFRAME), AVIERR_OK);
    CAviStream video(avi.FileHandle());
    AVISTREAMINFO v;
    v.fccType = streamtypeVIDEO;
    v.dwScale = 1;
    v.dwRate = 30;
    ASSERT_EQ(video.CreateStream(&v), AVIERR_OK);
    const Format f = MakeDibFormat(4, 2, 24);
    ASSERT_EQ(video.SetFormat(f.data(), 40, 0), AVIERR_OK);
    ASSERT_EQ(video.Write(0, Frame(4, 2, 0).data(), 24, AVIIF_KEYFRAME), AVIERR_OK);
  }
  CAvi avi(path, OF_READ);
  AVIFILEINFO info;
  ASSERT_EQ(avi.GetInfo(&info), AVIERR_OK);
  std::vector<std::unique_ptr<CAviStream>> list;
  EXPECT_EQ(avi.EnumStreams(info, list, streamtypeVIDEO), AVIERR_OK);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->GetHeader().fccType, streamtypeVIDEO);
  EXPECT_EQ(list[0]->GetSampleSize(0), 24);
  EXPECT_EQ(list[0]->GetFormatSize(), 40);
  EXPECT_THROW(list[0]->GetSampleSize(5), CMovieException);
  list.clear();
  CarsStream audio(avi.FileHandle(), streamtypeAUDIO);
  audio.ReadLastSample();
  EXPECT_EQ(audio.GetBufferSize(), 1u);  // one-byte samples: the last one
  EXPECT_THROW(CAviStream(avi.FileHandle(), mmioFOURCC('N', 'O', 'T', 'E'), true), CMovieException);
}

TEST_F(Writers, ConvertToDib24) {
  std::vector<uint8_t> src = MakeDibFormat(3, 2, 8);
  PutLE32(src.data() + 32, 2);  // two colours
  const uint8_t palette[8] = {10, 20, 30, 0, 40, 50, 60, 0};
  src.insert(src.end(), palette, palette + 8);
  const uint8_t rows[8] = {0, 1, 0, 0, 1, 1, 0, 0};
  src.insert(src.end(), rows, rows + 8);
  std::vector<uint8_t> out(40 + 18);
  uint32_t size = 0;
  ASSERT_EQ(CMovie::ConvertToDib24(src.data(), nullptr, out.data(), &size), 1);
  EXPECT_EQ(size, 58u);
  EXPECT_EQ(ReadVideoFormat(out.data(), 40).biBitCount, 24);
  EXPECT_EQ(out[40 + 3], 40);  // pixel 1: colour 1
  EXPECT_EQ(out[40 + 9 + 5], 60);
  std::vector<uint8_t> deep = MakeDibFormat(1, 1, 32);
  EXPECT_EQ(CMovie::ConvertToDib24(deep.data(), nullptr, out.data(), &size), 0);
}

TEST_F(Writers, JfifSourcesAndSoftwareMotionJpeg) {
  const std::string path = Path("small.avi");
  {
    CMjpegAvi avi;
    ASSERT_EQ(avi.Create(path, 0, 320, 240, 30, 9000, 1), AVIERR_OK);
    for (int n = 0; n < 2; ++n) ASSERT_EQ(avi.WriteDib(n, Frame(320, 240, n).data(), nullptr), AVIERR_OK);
  }
  ASSERT_TRUE(ICRemove(ICTYPE_VIDEO, kFccMJPG));  // no codec: the software decoder
  CAvi avi(path, OF_READ);
  CAviStream s(avi.FileHandle(), streamtypeVIDEO, true);
  {
    CAviStream::CGetFrameSoftMJPEG getter(s.GetHandle(), nullptr);
    EXPECT_TRUE(getter.IsSoftware());
    const uint8_t* f = getter.GetFrame(1);
    ASSERT_NE(f, nullptr);
    EXPECT_LT(MeanDifference(f + 40, Frame(320, 240, 1).data(), 320 * 240 * 3), 6.0);
  }
  CAviJFIFStream jfif(s);
  const uint8_t* data = nullptr;
  uint32_t length = 0;
  ASSERT_NE(jfif.GetJFIF(0, &data, &length), nullptr);
  ulvo::JpegInfo info;
  ASSERT_EQ(ulvo::JpegReadHeader(data, length, info), 0);
  EXPECT_EQ(info.width, 640);
  EXPECT_EQ(info.height, 480);
  EXPECT_EQ(info.fields, 2);
  std::vector<uint8_t> canvas(921600);
  ASSERT_EQ(ulvo::JpegDecodeToDib(data, canvas.data(), length, 1, canvas.size()), 0);
  // The 320 × 240 frame sits centred: black around it.
  EXPECT_LT(canvas[0] + canvas[1] + canvas[2], 10);
  const size_t centre = (240 * 640 + 320) * 3;
  EXPECT_GT(canvas[centre + 2], 60);
  ICResetBuiltIns();
  // Another compression and no codec: refused.
  ICRemove(ICTYPE_VIDEO, kFccDIB);
  const std::string raw = Path("raw.avi");
  {
    CVideoAvi w;
    AVISTREAMINFO i;
    i.fccType = streamtypeVIDEO;
    i.dwScale = 1;
    i.dwRate = 30;
    AVICOMPRESSOPTIONS o;
    o.fccHandler = kFccVMJP;
    ASSERT_EQ(w.Create(raw, &i, &o, 16, 8), AVIERR_OK);
    ASSERT_EQ(w.Write(0, Frame(16, 8, 0).data(), 16 * 8 * 3), AVIERR_OK);
  }
  ICRemove(ICTYPE_VIDEO, kFccVMJP);
  CAvi r(raw, OF_READ);
  CAviStream vs(r.FileHandle(), streamtypeVIDEO, true);
  EXPECT_THROW(CAviStream::CGetFrameSoftMJPEG(vs.GetHandle(), nullptr), CMovieException);
  EXPECT_THROW(CAviStream::CGetFrame(vs.GetHandle(), nullptr), CMovieException);
}

TEST_F(Writers, JfifSourcesOfTwoScanFrames) {
  // Frames stored as one JPEG image with two scans inside nominally uncompressed 640 × 480 frames.
  ulvo::CJpeg coded;
  ASSERT_EQ(coded.Encode(Frame(640, 480, 3).data(), 640, 480, 90, 2, ulvo::kJpegDctIslow), 0);
  std::vector<uint8_t> jpeg(coded.GetData(), coded.m_SOF.pData + coded.m_SOF.length);
  jpeg[10] = 0;
  jpeg[jpeg.size() - coded.m_SOF.length + 5] = 480 >> 8;
  jpeg[jpeg.size() - coded.m_SOF.length + 6] = 480 & 0xFF;
  jpeg.insert(jpeg.end(), coded.m_SOF.pData + coded.m_SOF.length, coded.m_SOS.pData + coded.m_SOS.length);
  jpeg.insert(jpeg.end(), coded.m_Odd.pData, coded.m_Odd.pData + coded.m_Odd.length);
  jpeg.insert(jpeg.end(), {0xFF, 0xD0});
  jpeg.insert(jpeg.end(), coded.m_Even.pData, coded.m_Even.pData + coded.m_Even.length);
  jpeg.insert(jpeg.end(), {0xFF, 0xD9});
  const std::string path = Path("twoscan.avi");
  {
    CAvi avi;
    ASSERT_EQ(avi.Create(path), AVIERR_OK);
    CAviStream s(avi.FileHandle());
    AVISTREAMINFO i;
    i.fccType = streamtypeVIDEO;
    i.fccHandler = kFccVMJG;
    i.dwScale = 1;
    i.dwRate = 30;
    ASSERT_EQ(s.CreateStream(&i), AVIERR_OK);
    const Format f = MakeDibFormat(640, 480, 24);
    ASSERT_EQ(s.SetFormat(f.data(), 40, 0), AVIERR_OK);
    ASSERT_EQ(s.Write(0, jpeg.data(), static_cast<int32_t>(jpeg.size()), AVIIF_KEYFRAME), AVIERR_OK);
  }
  CAvi avi(path, OF_READ);
  CAviStream s(avi.FileHandle(), streamtypeVIDEO, true);
  CCarsJFIFStream cars(s);
  const uint8_t* data = nullptr;
  uint32_t length = 0;
  ASSERT_NE(cars.GetJFIF(0, &data, &length), nullptr);
  ulvo::JpegInfo info;
  ASSERT_EQ(ulvo::JpegReadHeader(data, length, info), 0);
  EXPECT_EQ(info.fields, 2);
  EXPECT_EQ(info.height, 480);
  EXPECT_EQ(data[10], 1);
  std::vector<uint8_t> pixels(921600);
  ASSERT_EQ(ulvo::JpegDecodeToDib(data, pixels.data(), length, 1, pixels.size()), 0);
  EXPECT_LT(MeanDifference(pixels.data(), Frame(640, 480, 3).data(), pixels.size()), 6.0);
  // 640 × 480 frames are read raw: the stored JPEG bytes, then the zeros of the frame.
  COrvaJFIFStream orva(s);
  ASSERT_NE(orva.GetJFIF(0, &data, &length), nullptr);
  ASSERT_GE(length, jpeg.size());
  EXPECT_EQ(0, std::memcmp(data, jpeg.data(), jpeg.size()));
}

}  // namespace
