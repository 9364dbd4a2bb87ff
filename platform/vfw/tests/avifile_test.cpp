// The AVIFile stand-in end to end: files written through streams (uncompressed, MJPG and VMJP
// through compressed streams, data streams, stream and file data chunks) read back frame for
// frame; frame getters; the codec registry; editable streams; damaged files.
#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>

#include "platform/vfw/tests/vfw_test_util.h"
#include "platform/vfw/vfw.h"

using namespace platform::vfw;
using vfw_test::Frame;
using vfw_test::Stride;

namespace {

AVISTREAMINFO VideoInfo(int width, int height, FOURCC handler = 0) {
  AVISTREAMINFO i;
  i.fccType = streamtypeVIDEO;
  i.fccHandler = handler;
  i.dwScale = 1;
  i.dwRate = 30;
  i.dwQuality = 7500;
  i.rcFrame = {0, 0, width, height};
  return i;
}

AVISTREAMINFO DataInfo(FOURCC type) {
  AVISTREAMINFO i;
  i.fccType = type;
  i.fccHandler = type;
  i.dwScale = 1;
  i.dwRate = 30;
  return i;
}

// Writes `frames` frames through a compressed stream with the given handler.
void WriteVideo(const std::string& path, int width, int height, int frames, FOURCC handler) {
  PAVIFILE file = nullptr;
  ASSERT_EQ(AVIFileOpen(&file, path, OF_CREATE | OF_WRITE), AVIERR_OK);
  PAVISTREAM raw = nullptr;
  const AVISTREAMINFO info = VideoInfo(width, height, handler);
  ASSERT_EQ(AVIFileCreateStream(file, &raw, &info), AVIERR_OK);
  AVICOMPRESSOPTIONS options;
  options.fccType = streamtypeVIDEO;
  options.fccHandler = handler;
  options.dwQuality = 9000;
  PAVISTREAM video = nullptr;
  ASSERT_EQ(AVIMakeCompressedStream(&video, raw, &options), AVIERR_OK);
  const Format dib = MakeDibFormat(width, height, 24);
  ASSERT_EQ(AVIStreamSetFormat(video, 0, dib.data(), static_cast<int32_t>(dib.size())), AVIERR_OK);
  const char text[] = "conversion information";
  ASSERT_EQ(AVIStreamWriteData(video, kFccTxts, text, sizeof text), AVIERR_OK);
  for (int n = 0; n < frames; ++n) {
    const auto bits = Frame(width, height, n);
    int32_t samples = 0, bytes = 0;
    ASSERT_EQ(AVIStreamWrite(video, n, 1, bits.data(), static_cast<int32_t>(bits.size()),
                             AVIIF_KEYFRAME, &samples, &bytes),
              AVIERR_OK);
    EXPECT_EQ(samples, 1);
  }
  AVIStreamRelease(video);
  AVIStreamRelease(raw);
  EXPECT_EQ(AVIFileRelease(file), 0u);
}

struct ReadBack {
  AVIFILEINFO file;
  AVISTREAMINFO stream;
  Format format;
  std::vector<std::vector<uint8_t>> frames;  // decoded pixels
  std::string text;
};

ReadBack Read(const std::string& path) {
  ReadBack r;
  PAVIFILE file = nullptr;
  EXPECT_EQ(AVIFileOpen(&file, path, OF_READ), AVIERR_OK);
  if (file == nullptr) return r;
  AVIFileInfo(file, &r.file, sizeof r.file);
  PAVISTREAM s = nullptr;
  EXPECT_EQ(AVIFileGetStream(file, &s, streamtypeVIDEO, 0), AVIERR_OK);
  AVIStreamInfo(s, &r.stream, sizeof r.stream);
  int32_t size = 0;
  AVIStreamReadFormat(s, 0, nullptr, &size);
  r.format.resize(static_cast<size_t>(size));
  AVIStreamReadFormat(s, 0, r.format.data(), &size);
  char text[64] = {};
  size = sizeof text;
  if (AVIStreamReadData(s, kFccTxts, text, &size) == AVIERR_OK) r.text = text;
  PGETFRAME g = AVIStreamGetFrameOpen(s);
  EXPECT_NE(g, nullptr);
  for (int32_t n = AVIStreamStart(s); g != nullptr && n < AVIStreamLength(s); ++n) {
    const uint8_t* dib = AVIStreamGetFrame(g, n);
    EXPECT_NE(dib, nullptr) << n;
    if (dib == nullptr) break;
    const VideoFormatInfo h = ReadVideoFormat(dib, 40);
    EXPECT_EQ(h.biSize, 40u);
    const size_t pixels = 40 + 4 * PaletteEntries(h);
    r.frames.emplace_back(dib + pixels, dib + pixels + h.biSizeImage);
  }
  AVIStreamGetFrameClose(g);
  AVIStreamRelease(s);
  AVIFileRelease(file);
  return r;
}

TEST(AviFile, UncompressedOddWidthReadsBackExactly) {
  vfw_test::TempDir dir;
  const std::string path = dir.File("raw.avi");
  WriteVideo(path, 37, 21, 5, 0);
  const ReadBack r = Read(path);
  EXPECT_EQ(r.file.dwStreams, 1u);
  EXPECT_EQ(r.file.dwWidth, 37u);
  EXPECT_EQ(r.file.dwLength, 5u);
  EXPECT_STREQ(r.file.szFileType, "AVI");
  EXPECT_EQ(r.stream.dwLength, 5u);
  EXPECT_EQ(r.stream.dwRate, 30u);
  EXPECT_EQ(r.text, "conversion information");
  ASSERT_EQ(r.frames.size(), 5u);
  for (int n = 0; n < 5; ++n) EXPECT_EQ(r.frames[n], Frame(37, 21, n)) << n;
  vfw_test::KeepSample(path, "vfw_uncompressed_37x21.avi");
}

TEST(AviFile, MotionJpegAndTwoFieldJpegReadBack) {
  vfw_test::TempDir dir;
  for (FOURCC handler : {kFccMJPG, kFccVMJP}) {
    const std::string path = dir.File(FourCCText(handler) + ".avi");
    WriteVideo(path, 64, 48, 4, handler);
    const ReadBack r = Read(path);
    EXPECT_EQ(r.stream.fccHandler, handler);
    EXPECT_EQ(ReadVideoFormat(r.format).biCompression, handler);
    if (handler == kFccMJPG) {
      EXPECT_EQ(r.format.size(), kMjpegFormatSize);
    }
    ASSERT_EQ(r.frames.size(), 4u);
    for (int n = 0; n < 4; ++n) {
      const auto src = Frame(64, 48, n);
      ASSERT_EQ(r.frames[n].size(), src.size());
      EXPECT_LT(vfw_test::MeanDifference(src.data(), r.frames[n].data(), src.size()), 4.0) << n;
    }
    vfw_test::KeepSample(path, "vfw_" + std::string(handler == kFccMJPG ? "mjpg" : "vmjp") + "_64x48.avi");
  }
}

TEST(AviFile, DataStreamsFileDataAndLayout) {
  vfw_test::TempDir dir;
  const std::string path = dir.File("multi.avi");
  PAVIFILE file = nullptr;
  ASSERT_EQ(AVIFileOpen(&file, path, OF_CREATE | OF_WRITE), AVIERR_OK);
  PAVISTREAM video = nullptr, note = nullptr;
  const AVISTREAMINFO vi = VideoInfo(8, 4);
  const AVISTREAMINFO ni = DataInfo(mmioFOURCC('N', 'O', 'T', 'E'));
  ASSERT_EQ(AVIFileCreateStream(file, &video, &vi), AVIERR_OK);
  ASSERT_EQ(AVIFileCreateStream(file, &note, &ni), AVIERR_OK);
  const Format dib = MakeDibFormat(8, 4, 24);
  ASSERT_EQ(AVIStreamSetFormat(video, 0, dib.data(), 40), AVIERR_OK);
  const uint8_t zero[4] = {};
  ASSERT_EQ(AVIStreamSetFormat(note, 0, zero, 4), AVIERR_OK);
  // Stream data chunks, a list among them (its data starts with its type), read back as written.
  const std::string strd = "codec data", list = "INFO any list data";
  ASSERT_EQ(AVIStreamWriteData(video, mmioFOURCC('s', 't', 'r', 'd'), strd.data(), 10), AVIERR_OK);
  ASSERT_EQ(AVIStreamWriteData(video, kFccLIST, list.data(), static_cast<int32_t>(list.size())), AVIERR_OK);
  const auto bits = Frame(8, 4, 0);
  for (int n = 0; n < 3; ++n) {
    ASSERT_EQ(AVIStreamWrite(video, n, 1, bits.data(), 96, AVIIF_KEYFRAME, nullptr, nullptr), AVIERR_OK);
    const std::string payload = "note " + std::to_string(n);
    ASSERT_EQ(AVIStreamWrite(note, n, 1, payload.data(), static_cast<int32_t>(payload.size()),
                             AVIIF_KEYFRAME, nullptr, nullptr),
              AVIERR_OK);
  }
  // Rewriting a written sample is refused; skipping ahead inserts empty samples.
  EXPECT_EQ(AVIStreamWrite(video, 1, 1, bits.data(), 96, 0, nullptr, nullptr), AVIERR_UNSUPPORTED);
  ASSERT_EQ(AVIStreamWrite(video, 5, 1, bits.data(), 96, AVIIF_KEYFRAME, nullptr, nullptr), AVIERR_OK);
  // A large file data chunk after the frames: the header outgrows its room and moves the data.
  std::vector<uint8_t> big(20000, 0x5A);
  ASSERT_EQ(AVIFileWriteData(file, mmioFOURCC('F', 'D', 'A', 'T'), big.data(), 20000), AVIERR_OK);
  AVIStreamRelease(note);
  EXPECT_EQ(AVIStreamRelease(video), 0u);
  EXPECT_EQ(AVIFileRelease(file), 0u);

  // Layout: RIFF "AVI ", the movi list on a 2048 boundary, RIFF size = file size - 8.
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_GT(bytes.size(), 20000u);
  EXPECT_EQ(GetLE32(bytes.data()), kFccRIFF);
  EXPECT_EQ(GetLE32(bytes.data() + 4) + 8, bytes.size());
  size_t movi = 0;
  for (size_t p = 0; p + 12 <= bytes.size(); p += 2048)
    if (GetLE32(bytes.data() + p) == kFccLIST && GetLE32(bytes.data() + p + 8) == kFccMovi) {
      movi = p;
      break;
    }
  EXPECT_GT(movi, 20000u);

  ASSERT_EQ(AVIFileOpen(&file, path, OF_READ), AVIERR_OK);
  AVIFILEINFO fi;
  AVIFileInfo(file, &fi, sizeof fi);
  EXPECT_EQ(fi.dwStreams, 2u);
  int32_t size = 0;
  ASSERT_EQ(AVIFileReadData(file, mmioFOURCC('F', 'D', 'A', 'T'), nullptr, &size), AVIERR_OK);
  EXPECT_EQ(size, 20000);
  PAVISTREAM s = nullptr;
  ASSERT_EQ(AVIFileGetStream(file, &s, mmioFOURCC('N', 'O', 'T', 'E'), 0), AVIERR_OK);
  EXPECT_EQ(AVIStreamLength(s), 3);
  char text[16] = {};
  int32_t got = 0, samples = 0;
  ASSERT_EQ(AVIStreamRead(s, 2, 1, nullptr, 0, &got, &samples), AVIERR_OK);
  EXPECT_EQ(got, 6);
  EXPECT_EQ(AVIStreamRead(s, 2, 1, text, 3, &got, &samples), AVIERR_BUFFERTOOSMALL);
  ASSERT_EQ(AVIStreamRead(s, 2, 1, text, sizeof text, &got, &samples), AVIERR_OK);
  EXPECT_EQ(std::string(text, 6), "note 2");
  EXPECT_EQ(AVIStreamRead(s, 3, 1, text, sizeof text, &got, &samples), AVIERR_NODATA);
  AVIStreamRelease(s);
  ASSERT_EQ(AVIFileGetStream(file, &s, streamtypeVIDEO, 0), AVIERR_OK);
  EXPECT_EQ(AVIStreamLength(s), 6);
  for (const auto& [id, expected] : {std::pair{mmioFOURCC('s', 't', 'r', 'd'), strd}, std::pair{kFccLIST, list}}) {
    char data[32] = {};
    int32_t dataSize = sizeof data;
    ASSERT_EQ(AVIStreamReadData(s, id, data, &dataSize), AVIERR_OK);
    EXPECT_EQ(std::string(data, static_cast<size_t>(dataSize)), expected);
  }
  EXPECT_FALSE(AVIStreamIsKeyFrame(s, 3));  // an inserted empty sample
  EXPECT_TRUE(AVIStreamIsKeyFrame(s, 5));
  PGETFRAME g = AVIStreamGetFrameOpen(s);
  ASSERT_NE(g, nullptr);
  const uint8_t* frame = AVIStreamGetFrame(g, 5);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(0, std::memcmp(frame + 40, bits.data(), 96));
  EXPECT_EQ(AVIStreamGetFrame(g, 6), nullptr);
  AVIStreamGetFrameClose(g);
  AVIStreamRelease(s);
  EXPECT_EQ(AVIFileGetStream(file, &s, streamtypeAUDIO, 0), AVIERR_NODATA);
  EXPECT_EQ(AVIFileRelease(file), 0u);
}

TEST(AviFile, CodecRegistry) {
  std::vector<FOURCC> handlers;
  ICINFO info;
  for (uint32_t i = 0; ICInfo(ICTYPE_VIDEO, i, &info); ++i) handlers.push_back(info.fccHandler);
  EXPECT_EQ(handlers, (std::vector<FOURCC>{kFccDIB, kFccMJPG, kFccVMJP}));
  EXPECT_EQ(ICOpen(ICTYPE_VIDEO, mmioFOURCC('c', 'v', 'i', 'd'), ICMODE_DECOMPRESS), nullptr);
  HIC hic = ICOpen(mmioFOURCC('V', 'I', 'D', 'C'), kFccMJPG, ICMODE_COMPRESS);
  ASSERT_NE(hic, nullptr);
  const Format in = MakeDibFormat(16, 8, 24);
  EXPECT_EQ(ICSendMessage(hic, ICM_COMPRESS_GET_FORMAT, reinterpret_cast<intptr_t>(&in), 0), 68);
  const uint8_t state[4] = {0x10, 0x27, 0, 0};  // 10000
  EXPECT_EQ(ICSendMessage(hic, ICM_SETSTATE, reinterpret_cast<intptr_t>(state), 4), 4);
  const uint8_t bad[4] = {0xFF, 0xFF, 0, 0};
  EXPECT_EQ(ICSendMessage(hic, ICM_SETSTATE, reinterpret_cast<intptr_t>(bad), 4), 0);
  ICClose(hic);
  const Format mjpg = MakeMjpegFormat(16, 8);
  hic = ICLocate(ICTYPE_VIDEO, 0, &mjpg, nullptr, ICMODE_DECOMPRESS);
  ASSERT_NE(hic, nullptr);
  ICGetInfo(hic, &info, sizeof info);
  EXPECT_EQ(info.fccHandler, kFccMJPG);
  // A frame buffer too small for the decoded frame is refused.
  std::vector<uint8_t> tiny(10);
  EXPECT_EQ(ICDecompress(hic, 0, mjpg, tiny.data(), 4, in, tiny.data(), tiny.size()), ICERR_BADSIZE);
  ICClose(hic);

  // Without the MJPG codec, an MJPG stream has no frame getter.
  vfw_test::TempDir dir;
  const std::string path = dir.File("m.avi");
  WriteVideo(path, 16, 8, 2, kFccMJPG);
  ASSERT_TRUE(ICRemove(ICTYPE_VIDEO, kFccMJPG));
  PAVIFILE file = nullptr;
  ASSERT_EQ(AVIFileOpen(&file, path, OF_READ), AVIERR_OK);
  PAVISTREAM s = nullptr;
  ASSERT_EQ(AVIFileGetStream(file, &s, 0, 0), AVIERR_OK);
  EXPECT_EQ(AVIStreamGetFrameOpen(s), nullptr);
  ICResetBuiltIns();
  PGETFRAME g = AVIStreamGetFrameOpen(s);
  EXPECT_NE(g, nullptr);
  AVIStreamGetFrameClose(g);
  // A wanted 8-bit output cannot be produced from MJPG.
  const Format grey = MakeGreyFormat(16, 8);
  EXPECT_EQ(AVIStreamGetFrameOpen(s, grey.data()), nullptr);
  AVIStreamRelease(s);
  AVIFileRelease(file);
  PAVISTREAM none = nullptr;
  AVICOMPRESSOPTIONS options;
  options.fccHandler = mmioFOURCC('c', 'v', 'i', 'd');
  PAVIFILE w = nullptr;
  ASSERT_EQ(AVIFileOpen(&w, dir.File("x.avi"), OF_CREATE | OF_WRITE), AVIERR_OK);
  const AVISTREAMINFO vi = VideoInfo(16, 8);
  ASSERT_EQ(AVIFileCreateStream(w, &s, &vi), AVIERR_OK);
  EXPECT_EQ(AVIMakeCompressedStream(&none, s, &options), AVIERR_NOCOMPRESSOR);
  AVIStreamRelease(s);
  AVIFileRelease(w);
}

TEST(AviFile, GreyUncompressedKeepsItsPalette) {
  vfw_test::TempDir dir;
  const std::string path = dir.File("grey.avi");
  PAVIFILE file = nullptr;
  ASSERT_EQ(AVIFileOpen(&file, path, OF_CREATE | OF_WRITE), AVIERR_OK);
  PAVISTREAM s = nullptr;
  const AVISTREAMINFO vi = VideoInfo(5, 3);
  ASSERT_EQ(AVIFileCreateStream(file, &s, &vi), AVIERR_OK);
  const Format grey = MakeGreyFormat(5, 3);
  ASSERT_EQ(AVIStreamSetFormat(s, 0, grey.data(), static_cast<int32_t>(grey.size())), AVIERR_OK);
  std::vector<uint8_t> bits(Stride(5, 8) * 3);
  for (size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<uint8_t>(i * 9);
  ASSERT_EQ(AVIStreamWrite(s, 0, 1, bits.data(), static_cast<int32_t>(bits.size()), AVIIF_KEYFRAME,
                           nullptr, nullptr),
            AVIERR_OK);
  AVIStreamRelease(s);
  AVIFileRelease(file);
  ASSERT_EQ(AVIFileOpen(&file, path, OF_READ), AVIERR_OK);
  ASSERT_EQ(AVIFileGetStream(file, &s, 0, 0), AVIERR_OK);
  PGETFRAME g = AVIStreamGetFrameOpen(s);
  ASSERT_NE(g, nullptr);
  const uint8_t* dib = AVIStreamGetFrame(g, 0);
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(ReadVideoFormat(dib, 40).biBitCount, 8);
  EXPECT_EQ(dib[40 + 4 * 200], 200);  // palette entry 200
  EXPECT_EQ(0, std::memcmp(dib + 40 + 1024, bits.data(), bits.size()));
  AVIStreamGetFrameClose(g);
  AVIStreamRelease(s);
  AVIFileRelease(file);
}

TEST(AviFile, EditableStreams) {
  vfw_test::TempDir dir;
  const std::string path = dir.File("edit.avi");
  WriteVideo(path, 8, 4, 10, 0);
  PAVIFILE file = nullptr;
  ASSERT_EQ(AVIFileOpen(&file, path, OF_READ), AVIERR_OK);
  PAVISTREAM source = nullptr, edit = nullptr, cut = nullptr, copy = nullptr, clone = nullptr;
  ASSERT_EQ(AVIFileGetStream(file, &source, 0, 0), AVIERR_OK);
  ASSERT_EQ(CreateEditableStream(&edit, source), AVIERR_OK);
  EXPECT_EQ(EditStreamCut(source, nullptr, nullptr, nullptr), AVIERR_UNSUPPORTED);
  int32_t start = 2, length = 3;
  ASSERT_EQ(EditStreamCut(edit, &start, &length, &cut), AVIERR_OK);  // frames 2, 3, 4
  EXPECT_EQ(AVIStreamLength(edit), 7);
  EXPECT_EQ(AVIStreamLength(cut), 3);
  start = 0;
  length = 1;
  ASSERT_EQ(EditStreamCopy(cut, &start, &length, &copy), AVIERR_OK);  // frame 2
  int32_t pos = 7, pasted = 0;
  ASSERT_EQ(EditStreamPaste(edit, &pos, &pasted, copy, 0, -1), AVIERR_OK);
  EXPECT_EQ(pasted, 1);
  ASSERT_EQ(EditStreamClone(edit, &clone), AVIERR_OK);
  ASSERT_EQ(EditStreamSetName(clone, "clip"), AVIERR_OK);
  AVISTREAMINFO info;
  ASSERT_EQ(AVIStreamInfo(clone, &info, sizeof info), AVIERR_OK);
  EXPECT_STREQ(info.szName, "clip");
  EXPECT_EQ(info.dwLength, 8u);
  info.dwRate = 60;
  ASSERT_EQ(EditStreamSetInfo(clone, &info, sizeof info), AVIERR_OK);
  AVIStreamInfo(clone, &info, sizeof info);
  EXPECT_EQ(info.dwRate, 60u);
  // The clone reads 0, 1, 5, 6, 7, 8, 9, 2.
  PGETFRAME g = AVIStreamGetFrameOpen(clone);
  ASSERT_NE(g, nullptr);
  const int expected[] = {0, 1, 5, 6, 7, 8, 9, 2};
  for (int n = 0; n < 8; ++n) {
    const uint8_t* dib = AVIStreamGetFrame(g, n);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(0, std::memcmp(dib + 40, Frame(8, 4, expected[n]).data(), 96)) << n;
  }
  AVIStreamGetFrameClose(g);
  // Pasting a stream of another format is refused.
  PAVISTREAM other = nullptr;
  const std::string greyPath = dir.File("other.avi");
  WriteVideo(greyPath, 16, 4, 1, 0);
  PAVIFILE otherFile = nullptr;
  ASSERT_EQ(AVIFileOpen(&otherFile, greyPath, OF_READ), AVIERR_OK);
  ASSERT_EQ(AVIFileGetStream(otherFile, &other, 0, 0), AVIERR_OK);
  pos = 0;
  EXPECT_EQ(EditStreamPaste(edit, &pos, &pasted, other, 0, 1), AVIERR_BADFORMAT);
  for (PAVISTREAM s : {other, clone, copy, cut, edit, source}) AVIStreamRelease(s);
  AVIFileRelease(otherFile);
  EXPECT_EQ(AVIFileRelease(file), 0u);
}

TEST(AviFile, TheLargestTopDownHeightGivesNoNegativeFrame) {
  // A header without a frame rectangle takes it from the format; a top-down height of -2^31 has
  // more rows than an int32_t holds: the rectangle is as tall as it can be, never negative.
  vfw_test::TempDir dir;
  const std::string path = dir.File("tall.avi");
  WriteVideo(path, 8, 4, 2, 0);
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  for (size_t p = 0; p + 8 <= bytes.size(); ++p) {
    if (GetLE32(bytes.data() + p) == kFccStrh) std::fill_n(bytes.begin() + p + 8 + 48, 8, 0);  // rcFrame
    if (GetLE32(bytes.data() + p) == kFccStrf) PutLE32(bytes.data() + p + 8 + 8, 0x80000000u);  // biHeight
  }
  const std::string tall = dir.File("tall-top-down.avi");
  std::ofstream(tall, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  PAVIFILE file = nullptr;
  ASSERT_EQ(AVIFileOpen(&file, tall, OF_READ), AVIERR_OK);
  PAVISTREAM s = nullptr;
  ASSERT_EQ(AVIFileGetStream(file, &s, 0, 0), AVIERR_OK);
  AVISTREAMINFO info{};
  ASSERT_EQ(AVIStreamInfo(s, &info, sizeof info), AVIERR_OK);
  EXPECT_EQ(info.rcFrame.right, 8);
  EXPECT_EQ(info.rcFrame.bottom, INT32_MAX);
  EXPECT_EQ(AVIStreamGetFrameOpen(s), nullptr);  // no frame of that many rows is made
  AVIStreamRelease(s);
  AVIFileRelease(file);
}

TEST(AviFile, AStreamStartNearTheLastPositionKeepsItsEndAPosition) {
  // Positions are 32-bit signed numbers and callers add a stream's length to its start: a
  // header's start near or beyond the last position leaves the samples whose positions fit.
  vfw_test::TempDir dir;
  const std::string path = dir.File("four.avi");
  WriteVideo(path, 8, 4, 4, 0);
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  struct Case {
    uint32_t start;
    int32_t expectedStart, expectedLength;
  };
  for (const Case c : {Case{0x7FFFFFFEu, INT32_MAX - 1, 1}, Case{0x7FFFFFFFu, INT32_MAX, 0},
                       Case{0xFFFFFFFFu, INT32_MAX, 0}, Case{0x7FFFFFF0u, INT32_MAX - 15, 4}}) {
    SCOPED_TRACE(c.start);
    std::vector<uint8_t> moved = bytes;
    for (size_t p = 0; p + 8 <= moved.size(); ++p)
      if (GetLE32(moved.data() + p) == kFccStrh) PutLE32(moved.data() + p + 8 + 28, c.start);  // dwStart
    const std::string late = dir.File("late.avi");
    std::ofstream(late, std::ios::binary).write(reinterpret_cast<const char*>(moved.data()), moved.size());
    PAVIFILE file = nullptr;
    ASSERT_EQ(AVIFileOpen(&file, late, OF_READ), AVIERR_OK);
    PAVISTREAM s = nullptr;
    ASSERT_EQ(AVIFileGetStream(file, &s, 0, 0), AVIERR_OK);
    const int32_t start = AVIStreamStart(s), length = AVIStreamLength(s);
    EXPECT_EQ(start, c.expectedStart);
    EXPECT_EQ(length, c.expectedLength);
    // The first sample is frame 0 and the end reads nothing, directly, through a frame getter
    // and through an editable stream (which counts from 0).
    int32_t got = 0, count = 0;
    EXPECT_EQ(AVIStreamRead(s, start, 1, nullptr, 0, &got, &count), length > 0 ? AVIERR_OK : AVIERR_NODATA);
    EXPECT_EQ(AVIStreamRead(s, start + length, 1, nullptr, 0, &got, &count), AVIERR_NODATA);
    PGETFRAME g = AVIStreamGetFrameOpen(s);
    ASSERT_NE(g, nullptr);
    if (length > 0) {
      const uint8_t* dib = AVIStreamGetFrame(g, start);
      ASSERT_NE(dib, nullptr);
      EXPECT_EQ(0, std::memcmp(dib + 40, Frame(8, 4, 0).data(), 96));
    }
    EXPECT_EQ(AVIStreamGetFrame(g, start + length), nullptr);
    AVIStreamGetFrameClose(g);
    PAVISTREAM edit = nullptr;
    ASSERT_EQ(CreateEditableStream(&edit, s), AVIERR_OK);
    int32_t at = 0, pasted = -1;
    ASSERT_EQ(EditStreamPaste(edit, &at, &pasted, s, start, -1), AVIERR_OK);
    EXPECT_EQ(pasted, length);
    EXPECT_EQ(AVIStreamLength(edit), 2 * length);
    for (int32_t p = 0; p < 2 * length; ++p) {
      EXPECT_EQ(AVIStreamRead(edit, p, 1, nullptr, 0, &got, &count), AVIERR_OK) << p;
      EXPECT_EQ(count, 1);
    }
    EXPECT_EQ(AVIStreamRead(edit, 2 * length, 1, nullptr, 0, &got, &count), AVIERR_NODATA);
    AVIStreamRelease(edit);
    AVIStreamRelease(s);
    EXPECT_EQ(AVIFileRelease(file), 0u);
  }
}

TEST(AviFile, DamagedAndForeignFilesFailOrReadWhatIsThere) {
  vfw_test::TempDir dir;
  PAVIFILE file = nullptr;
  EXPECT_EQ(AVIFileOpen(&file, dir.File("missing.avi"), OF_READ), AVIERR_FILEOPEN);
  const std::string text = dir.File("text.avi");
  std::ofstream(text) << "RIFF....WAVEfmt ";
  EXPECT_EQ(AVIFileOpen(&file, text, OF_READ), AVIERR_BADFORMAT);
  std::ofstream(dir.File("short.avi")) << "RIF";
  EXPECT_EQ(AVIFileOpen(&file, dir.File("short.avi"), OF_READ), AVIERR_BADFORMAT);

  const std::string path = dir.File("good.avi");
  WriteVideo(path, 8, 4, 6, 0);
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  // Without its idx1 (renamed to JUNK) the movi list is scanned.
  std::vector<uint8_t> noIndex = bytes;
  for (size_t p = 0; p + 4 <= noIndex.size(); ++p)
    if (GetLE32(noIndex.data() + p) == kFccIdx1) PutLE32(noIndex.data() + p, kFccJUNK);
  const std::string scanned = dir.File("noindex.avi");
  std::ofstream(scanned, std::ios::binary).write(reinterpret_cast<const char*>(noIndex.data()), noIndex.size());
  ReadBack r = Read(scanned);
  EXPECT_EQ(r.frames.size(), 6u);
  // Cut in the middle of the frames: the index entries beyond the end are dropped.
  const std::string cutPath = dir.File("cut.avi");
  std::ofstream(cutPath, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size() - 300));
  ASSERT_EQ(AVIFileOpen(&file, cutPath, OF_READ), AVIERR_OK);
  PAVISTREAM s = nullptr;
  ASSERT_EQ(AVIFileGetStream(file, &s, 0, 0), AVIERR_OK);
  EXPECT_LT(AVIStreamLength(s), 6);
  AVIStreamRelease(s);
  AVIFileRelease(file);
  // A file opened for reading refuses writes.
  ASSERT_EQ(AVIFileOpen(&file, path, OF_READ), AVIERR_OK);
  AVISTREAMINFO vi = VideoInfo(8, 4);
  EXPECT_EQ(AVIFileCreateStream(file, &s, &vi), AVIERR_READONLY);
  ASSERT_EQ(AVIFileGetStream(file, &s, 0, 0), AVIERR_OK);
  EXPECT_EQ(AVIStreamWrite(s, 6, 1, bytes.data(), 96, 0, nullptr, nullptr), AVIERR_READONLY);
  AVIStreamRelease(s);
  AVIFileRelease(file);
}

}  // namespace
