// The AVI2 container: plain and OpenDML files written and read back frame for frame, the
// header layout, the extra chunk, codec and built-in JPEG frames, index capacities and the
// refusals that keep sizes and reserved entries within bounds.
#include "ulvolib/avi/AVI2.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

using namespace ulvo;
using namespace platform::vfw;

namespace {

size_t Stride(int width, int bits) { return ((static_cast<size_t>(width) * bits + 31) / 32) * 4; }

std::vector<uint8_t> Frame(int width, int height, int n, int bits = 24) {
  const size_t stride = Stride(width, bits);
  std::vector<uint8_t> f(stride * height, 0);
  const int bpp = bits / 8;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width * bpp; ++x)
      f[y * stride + x] = static_cast<uint8_t>(40 + (x / bpp + y * 2 + n * 9 + (x % bpp) * 30) % 160);
  return f;
}

double MeanDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) sum += std::abs(int{a[i]} - int{b[i]});
  return sum / static_cast<double>(a.size());
}

AVISTREAMINFO Info(int width, int height, FOURCC handler = 0, uint32_t quality = 9000) {
  AVISTREAMINFO i;
  i.fccType = streamtypeVIDEO;
  i.fccHandler = handler;
  i.dwScale = 1;
  i.dwRate = 25;
  i.dwQuality = quality;
  i.rcFrame = {0, 0, width, height};
  return i;
}

std::vector<uint8_t> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class Avi2 : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("avi2-" + std::to_string(::getpid()) + "-" +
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
  // Writes n frames; returns the frames written.
  std::vector<std::vector<uint8_t>> Write(const std::string& path, CreateParams p, int n, int bits = 24) {
    AVI2 avi(path, kOpenWrite);
    EXPECT_EQ(avi.Create(p), 1);
    std::vector<std::vector<uint8_t>> frames;
    const int w = p.streamInfo->rcFrame.right, h = p.streamInfo->rcFrame.bottom;
    for (int k = 0; k < n; ++k) {
      frames.push_back(Frame(w, h, k, bits));
      uint32_t coded = 0;
      uint64_t total = 0;
      EXPECT_EQ(avi.AddFrame(frames.back().data(), static_cast<uint32_t>(frames.back().size()), coded, total), 1) << k;
      EXPECT_GT(coded, 0u);
    }
    EXPECT_EQ(avi.Close(), 1);
    return frames;
  }
  // Reads every frame of stream 0 through the output format.
  std::vector<std::vector<uint8_t>> Read(const std::string& path, AVI2* keep = nullptr) {
    AVI2 avi(path, kOpenRead);
    EXPECT_NE(avi.Parse(), 0);
    uint32_t size = 0;
    EXPECT_EQ(avi.GetOutputFormat(nullptr, size, 0), 1);
    std::vector<uint8_t> format(size);
    EXPECT_EQ(avi.GetOutputFormat(format.data(), size, 0), 1);
    const uint32_t image = GetLE32(format.data() + 20);
    EXPECT_EQ(avi.BeginDecompress(0), 1);
    std::vector<std::vector<uint8_t>> frames;
    for (int f = 0; f < avi.GetFrameCount(0); ++f) {
      std::vector<uint8_t> bits(image);
      EXPECT_EQ(avi.ReadFrame(0, f, format.data(), bits.data(), bits.size()), 1) << f;
      frames.push_back(std::move(bits));
    }
    EXPECT_EQ(avi.EndDecompress(0), 1);
    (void)keep;
    return frames;
  }
  std::filesystem::path dir_;
};

TEST_F(Avi2, PlainUncompressedLayoutAndReadBack) {
  const std::string path = Path("plain.avi");
  const AVISTREAMINFO info = Info(36, 10);
  CreateParams p;
  p.streamInfo = &info;
  p.extraChunkId = kFccTxts;
  const char text[] = "hello";  // 5 bytes + NUL = 6: even
  p.extraData = text;
  p.extraSize = 5;  // odd: a 6-byte chunk ending in 0
  const auto frames = Write(path, p, 7);
  const auto b = Bytes(path);
  ASSERT_GT(b.size(), 2048u);
  EXPECT_EQ(GetLE32(b.data()), kFccRIFF);
  EXPECT_EQ(GetLE32(b.data() + 4) + 8, b.size());  // RIFF size = everything after it
  EXPECT_EQ(GetLE32(b.data() + 8), kFccAVI);
  EXPECT_EQ(GetLE32(b.data() + 16), 152u + 40 + 8 + 6);  // hdrl size
  EXPECT_EQ(GetLE32(b.data() + 24), kFccAvih);
  EXPECT_EQ(GetLE32(b.data() + 32), 40000u);  // µs per frame at 25/s
  EXPECT_EQ(GetLE32(b.data() + 44), 0x830u);
  EXPECT_EQ(GetLE32(b.data() + 48), 7u);  // dwTotalFrames
  EXPECT_EQ(GetLE32(b.data() + 92), 76u + 40 + 8 + 6);  // strl size
  EXPECT_EQ(GetLE32(b.data() + 140), 7u);  // strh dwLength
  EXPECT_EQ(GetLE32(b.data() + 164), kFccStrf);
  EXPECT_EQ(GetLE32(b.data() + 212), kFccTxts);
  EXPECT_EQ(GetLE32(b.data() + 216), 6u);
  EXPECT_EQ(b[225], 0);
  EXPECT_EQ(GetLE32(b.data() + 226), kFccJUNK);
  EXPECT_EQ(GetLE32(b.data() + 2048), kFccLIST);
  EXPECT_EQ(GetLE32(b.data() + 2056), kFccMovi);
  EXPECT_EQ(GetLE32(b.data() + 2060), mmioFOURCC('0', '0', 'd', 'b'));
  // idx1: flags 0x11, offsets from the movi type field.
  const size_t idx1 = b.size() - 8 - 7 * 16;
  EXPECT_EQ(GetLE32(b.data() + idx1), kFccIdx1);
  EXPECT_EQ(GetLE32(b.data() + idx1 + 12), 0x11u);
  EXPECT_EQ(GetLE32(b.data() + idx1 + 16), 4u);
  Keep(path, "avi2_plain_uncompressed_36x10.avi");

  AVI2 avi(path, kOpenRead);
  ASSERT_EQ(avi.Parse(), 1);
  EXPECT_EQ(avi.IsAvi20(), 0);
  EXPECT_EQ(avi.GetFrameCount(0), 7);
  EXPECT_EQ(avi.GetFrameCount(1), 0);
  EXPECT_DOUBLE_EQ(avi.GetFrameRate(0), 25.0);
  int w = 0, h = 0;
  ASSERT_EQ(avi.GetImageSize(w, h), 1);
  EXPECT_EQ(w, 36);
  EXPECT_EQ(h, 10);
  uint32_t size = 0;
  ASSERT_EQ(avi.GetStreamChunk(0, kFccTxts, nullptr, size), 1);
  EXPECT_EQ(size, 6u);
  char back[6] = {1, 1, 1, 1, 1, 1};
  ASSERT_EQ(avi.GetStreamChunk(0, kFccTxts, back, size), 1);
  EXPECT_EQ(std::string(back, 6), std::string("hello\0", 6));
  size = 2;
  EXPECT_EQ(avi.GetStreamChunk(0, kFccTxts, back, size), 0);  // the buffer is too small
  EXPECT_EQ(avi.GetStreamChunk(0, kFccIndx, nullptr, size), 0);
  std::vector<uint8_t> small(100);
  EXPECT_EQ(avi.ReadFrame(0, 0, nullptr, small.data(), small.size()), 0);  // bounded
  EXPECT_EQ(avi.ReadFrame(0, 7, nullptr, small.data(), small.size()), 0);
  EXPECT_EQ(Read(path), frames);
}

TEST_F(Avi2, SecondMovieOnOneObjectLeavesNothingOfTheFirst) {
  const std::string path = Path("twice.avi");
  const AVISTREAMINFO info = Info(36, 10);
  CreateParams p;
  p.streamInfo = &info;
  AVI2 avi(path, kOpenWrite);
  for (const int n : {9, 2}) {
    ASSERT_EQ(avi.Create(p), 1);
    for (int k = 0; k < n; ++k) {
      const auto frame = Frame(36, 10, k, 24);
      uint32_t coded = 0;
      uint64_t total = 0;
      ASSERT_EQ(avi.AddFrame(frame.data(), static_cast<uint32_t>(frame.size()), coded, total), 1);
    }
    ASSERT_EQ(avi.Close(), 1);
  }
  const std::string fresh = Path("fresh.avi");
  Write(fresh, p, 2);
  EXPECT_EQ(Bytes(path), Bytes(fresh));
}

TEST_F(Avi2, GreyFramesCarryTheGreyPalette) {
  const std::string path = Path("grey.avi");
  const AVISTREAMINFO info = Info(7, 5);  // rows padded to 8 bytes
  CreateParams p;
  p.streamInfo = &info;
  p.grey = 1;
  const auto frames = Write(path, p, 3, 8);
  const auto b = Bytes(path);
  EXPECT_EQ(GetLE32(b.data() + 168), 1064u);  // strf size
  EXPECT_EQ(b[172 + 40 + 4 * 77], 77);       // palette entry 77
  AVI2 avi(path, kOpenRead);
  ASSERT_EQ(avi.Parse(), 1);
  uint32_t size = 0;
  avi.GetOutputFormat(nullptr, size, 0);
  EXPECT_EQ(size, 40u + 1024);
  EXPECT_EQ(Read(path), frames);
  Keep(path, "avi2_grey_7x5.avi");
}

// Rows of fewer than eight bits a pixel are padded to whole 32-bit words like any other: a
// 4-bit frame 9 pixels wide has rows of 8 bytes (read as 4 before, half the frame).
TEST_F(Avi2, SubByteRowsArePaddedToWholeWords) {
  const std::string path = Path("four_bits.avi");
  const AVISTREAMINFO info = Info(9, 5);
  CreateParams p;
  p.streamInfo = &info;
  p.grey = 1;
  Write(path, p, 1, 8);
  std::vector<uint8_t> b = Bytes(path);
  ASSERT_EQ(GetLE32(b.data() + 168), 1064u);  // strf size
  b[172 + 14] = 4;                            // biBitCount
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(b.data()),
                                                                static_cast<std::streamsize>(b.size()));
  AVI2 avi(path, kOpenRead);
  ASSERT_EQ(avi.Parse(), 1);
  uint32_t size = 0;
  ASSERT_EQ(avi.GetOutputFormat(nullptr, size, 0), 1);
  std::vector<uint8_t> format(size);
  ASSERT_EQ(avi.GetOutputFormat(format.data(), size, 0), 1);
  EXPECT_EQ(GetLE32(format.data() + 20), 8u * 5);
}

TEST_F(Avi2, BuiltInJpegAndCodecFrames) {
  for (const FOURCC handler : {kFccMJPG, kFccVMJP}) {
    const std::string path = Path(FourCCText(handler) + ".avi");
    const AVISTREAMINFO info = Info(64, 48, handler);
    CreateParams p;
    p.streamInfo = &info;
    p.builtInJpeg = 1;  // MJPG: the built-in coder; VMJP: the registry's codec
    const auto frames = Write(path, p, 5);
    const auto b = Bytes(path);
    EXPECT_EQ(GetLE32(b.data() + 168), handler == kFccMJPG ? 68u : 40u);
    const auto back = Read(path);
    ASSERT_EQ(back.size(), frames.size());
    for (size_t k = 0; k < frames.size(); ++k) EXPECT_LT(MeanDifference(frames[k], back[k]), 12.0) << k;
    AVI2 avi(path, kOpenRead);
    ASSERT_EQ(avi.Parse(), 1);
    EXPECT_EQ(avi.GetCompression(0), handler);
    EXPECT_EQ(avi.GetSoftJpeg(), 0);  // a decompressor is installed
    Keep(path, handler == kFccMJPG ? "avi2_mjpg_builtin_64x48.avi" : "avi2_vmjp_codec_64x48.avi");
  }
  // Without the MJPG codec the built-in decoder reads the frames.
  ASSERT_TRUE(ICRemove(ICTYPE_VIDEO, kFccMJPG));
  AVI2 avi(Path("MJPG.avi"), kOpenRead);
  ASSERT_EQ(avi.Parse(), 1);
  EXPECT_EQ(avi.GetSoftJpeg(), 1);
  std::vector<uint8_t> bits(Stride(64, 24) * 48);
  ASSERT_EQ(avi.ReadFrame(0, 2, nullptr, bits.data(), bits.size()), 1);
  EXPECT_LT(MeanDifference(Frame(64, 48, 2), bits), 12.0);
  // A codec that is not installed fails Create before anything is written.
  const AVISTREAMINFO cvid = Info(64, 48, mmioFOURCC('c', 'v', 'i', 'd'));
  AVI2 w(Path("cvid.avi"), kOpenWrite);
  EXPECT_EQ(w.Create(&cvid, 0, 0), 0);
  EXPECT_EQ(std::filesystem::file_size(Path("cvid.avi")), 0u);
}

// A codec whose frames are key frames every fifth frame; it counts its decodes.
int g_decodes = 0;
uint32_t g_lastFlags = 0;
class DeltaCodec : public Codec {
 public:
  ICINFO Info() const override {
    ICINFO i;
    i.fccType = ICTYPE_VIDEO;
    i.fccHandler = mmioFOURCC('T', 'D', 'L', 'T');
    return i;
  }
  Format CompressFormat(const Format& in) const override {
    Format out = in;
    PutLE32(out.data() + 16, mmioFOURCC('T', 'D', 'L', 'T'));
    return out;
  }
  bool Compress(const uint8_t* bits, size_t size, int32_t, std::vector<uint8_t>& out, bool& key) override {
    key = frame_++ % 5 == 0;
    out.assign(bits, bits + 16);
    return true;
  }
  bool DecompressQuery(const Format& in, const Format&) const override {
    return ReadVideoFormat(in).biCompression == mmioFOURCC('T', 'D', 'L', 'T');
  }
  int32_t Decompress(uint32_t flags, const Format&, const uint8_t*, size_t, const Format&, uint8_t*,
                     size_t) override {
    ++g_decodes;
    g_lastFlags = flags;
    return ICERR_OK;
  }
  int frame_ = 0;
};

TEST_F(Avi2, CodecStreamsDecodeFromTheNearestKeyFrame) {
  const FOURCC tdlt = mmioFOURCC('T', 'D', 'L', 'T');
  ICInstall(ICTYPE_VIDEO, tdlt, [] { return std::unique_ptr<Codec>(new DeltaCodec); });
  const std::string path = Path("delta.avi");
  const AVISTREAMINFO info = Info(8, 4, tdlt);
  {
    AVI2 avi(path, kOpenWrite);
    ASSERT_EQ(avi.Create(&info, 0, 0), 1);
    const auto f = Frame(8, 4, 0);
    for (int k = 0; k < 15; ++k) ASSERT_EQ(avi.AddFrame(f.data(), static_cast<uint32_t>(f.size())), 1);
    ASSERT_EQ(avi.WriteChunk(f.data(), 0, 1, 0), 1);  // an empty delta frame
    ASSERT_EQ(avi.Close(), 1);
  }
  const auto b = Bytes(path);
  EXPECT_EQ(GetLE32(b.data() + 2060), mmioFOURCC('0', '0', 'd', 'c'));
  AVI2 avi(path, kOpenRead);
  ASSERT_EQ(avi.Parse(), 1);
  ASSERT_EQ(avi.GetFrameCount(0), 16);
  std::vector<uint8_t> bits(Stride(8, 24) * 4);
  auto decodes = [&](int frame) {
    g_decodes = 0;
    EXPECT_EQ(avi.ReadFrame(0, frame, nullptr, bits.data(), bits.size()), 1);
    return g_decodes;
  };
  EXPECT_EQ(decodes(3), 4);   // 0, 1, 2, 3
  EXPECT_EQ(decodes(13), 4);  // 10 (key), 11, 12, 13
  EXPECT_EQ(decodes(14), 1);  // the next frame: one decode
  EXPECT_EQ(decodes(10), 1);  // a key frame
  EXPECT_EQ(decodes(15), 6);  // 10 .. 15, the last one empty
  EXPECT_EQ(g_lastFlags, 0x18000000u);
  uint32_t size = 99, flags = 0;
  ASSERT_EQ(avi.ReadChunk(1, 0, 15, nullptr, 0, size, flags), 1);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(flags, 0x18000000u);
  ASSERT_EQ(avi.ReadChunk(1, 0, 14, nullptr, 0, size, flags), 1);
  EXPECT_EQ(flags, ICDECOMPRESS_NOTKEYFRAME);
  ASSERT_EQ(avi.ReadChunk(1, 0, 10, nullptr, 0, size, flags), 1);
  EXPECT_EQ(flags, 0u);
  // Without its decompressor a codec stream reads but leaves the bits alone.
  ICRemove(ICTYPE_VIDEO, tdlt);
  AVI2 bare(path, kOpenRead);
  ASSERT_EQ(bare.Parse(), 1);
  EXPECT_EQ(bare.BeginDecompress(0), 0);
  EXPECT_EQ(bare.ReadFrame(0, 4, nullptr, bits.data(), bits.size()), 1);
}

TEST_F(Avi2, OpenDmlSegmentsAndIndexes) {
  const std::string path = Path("odml.avi");
  const AVISTREAMINFO info = Info(32, 16);
  CreateParams p;
  p.streamInfo = &info;
  p.openDml = 1;
  p.expectedFrames = 40;
  std::vector<std::vector<uint8_t>> frames;
  {
    AVI2 avi(path, kOpenWrite);
    ASSERT_EQ(avi.Create(p), 1);
    EXPECT_EQ(avi.GetStdIndexCapacity(), 40u);  // min(0xFFFFFFFF / 1536, 15000, 40)
    EXPECT_EQ(avi.GetSuperIndexCapacity(), 2u);
    avi.SetRiffSegmentLimit(8 * 1024);  // about five frames per segment
    for (int k = 0; k < 40; ++k) {
      frames.push_back(Frame(32, 16, k));
      ASSERT_EQ(avi.AddFrame(frames.back().data(), 1536), 1) << k;
    }
    ASSERT_EQ(avi.Close(), 1);
  }
  const auto b = Bytes(path);
  size_t avix = 0, riffs = 0;
  for (size_t pos = 0; pos + 12 <= b.size(); ++pos)
    if (GetLE32(b.data() + pos) == kFccRIFF && GetLE32(b.data() + pos + 8) == kFccAVIX) ++avix;
  for (size_t pos = 0; pos + 12 <= b.size();) {  // walk the RIFFs: sizes add up
    ASSERT_EQ(GetLE32(b.data() + pos), kFccRIFF) << pos;
    pos += 8 + GetLE32(b.data() + pos + 4);
    ++riffs;
    if (pos == b.size()) break;
  }
  EXPECT_GE(avix, 5u);
  EXPECT_EQ(riffs, avix + 1);
  Keep(path, "avi2_opendml_avix_32x16.avi");
  {
    AVI2 avi(path, kOpenRead);
    ASSERT_EQ(avi.Parse(), 1);
    EXPECT_EQ(avi.IsAvi20(), 1);
    EXPECT_EQ(avi.GetFrameCount(0), 40);
  }
  EXPECT_EQ(Read(path), frames);
  // The vfw reader reads the same file through the OpenDML indexes.
  PAVIFILE file = nullptr;
  ASSERT_EQ(AVIFileOpen(&file, path, OF_READ), AVIERR_OK);
  PAVISTREAM s = nullptr;
  ASSERT_EQ(AVIFileGetStream(file, &s, 0, 0), AVIERR_OK);
  EXPECT_EQ(AVIStreamLength(s), 40);
  PGETFRAME g = AVIStreamGetFrameOpen(s);
  ASSERT_NE(g, nullptr);
  const uint8_t* dib = AVIStreamGetFrame(g, 33);
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(0, std::memcmp(dib + 40, frames[33].data(), 1536));
  AVIStreamGetFrameClose(g);
  AVIStreamRelease(s);
  AVIFileRelease(file);
}

TEST_F(Avi2, OpenDmlRefusesFramesBeyondTheReservedEntries) {
  const std::string path = Path("full.avi");
  const AVISTREAMINFO info = Info(8, 4);
  CreateParams p;
  p.streamInfo = &info;
  p.openDml = 1;
  p.expectedFrames = 2;  // M = 2, N = 2: four frames fit
  {
    AVI2 avi(path, kOpenWrite);
    ASSERT_EQ(avi.Create(p), 1);
    const auto f = Frame(8, 4, 0);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(avi.AddFrame(f.data(), 96), 1) << k;
    EXPECT_EQ(avi.AddFrame(f.data(), 96), 0);
    ASSERT_EQ(avi.Close(), 1);
  }
  AVI2 r(path, kOpenRead);
  ASSERT_EQ(r.Parse(), 1);
  EXPECT_EQ(r.GetFrameCount(0), 4);
  const auto b = Bytes(path);
  EXPECT_EQ(GetLE32(b.data() + 140), 4u);  // strh dwLength counts written chunks only
}

TEST_F(Avi2, CapacitiesFromTheFrameSize) {
  const AVISTREAMINFO vga = Info(640, 480);
  AVI2 avi(Path("vga.avi"), kOpenWrite);
  ASSERT_EQ(avi.Create(&vga, 100000, 1), 1);
  EXPECT_EQ(avi.GetStdIndexCapacity(), 0xFFFFFFFFu / 921600);
  EXPECT_EQ(avi.GetSuperIndexCapacity(), 100000u / 4660 + 1);
  ASSERT_EQ(avi.Create(&vga, 0, 1), 1);  // Create again resets
  EXPECT_EQ(avi.GetStdIndexCapacity(), 8192u);
  EXPECT_EQ(avi.GetSuperIndexCapacity(), 256u);
  const AVISTREAMINFO empty = Info(0, 480);
  EXPECT_EQ(avi.Create(&empty, 10, 1), 0);
  EXPECT_EQ(avi.Close(), 0);  // not started
}

TEST_F(Avi2, NoChunkLeavesTotalFramesZero) {
  const std::string path = Path("empty.avi");
  const AVISTREAMINFO info = Info(8, 4);
  {
    AVI2 avi(path, kOpenWrite);
    ASSERT_EQ(avi.Create(&info, 0, 1), 1);
    ASSERT_EQ(avi.Close(), 1);
  }
  const auto b = Bytes(path);
  EXPECT_EQ(GetLE32(b.data() + 48), 0u);
  EXPECT_EQ(GetLE32(b.data() + 4) + 8, b.size());
}

TEST_F(Avi2, RewriteStreamChunkStatuses) {
  const std::string path = Path("rewrite.avi");
  const AVISTREAMINFO info = Info(8, 4);
  {
    AVI2 avi(path, kOpenWrite);
    EXPECT_EQ(avi.RewriteStreamChunk("x", 1), kRewriteNotStarted);
    CreateParams p;
    p.streamInfo = &info;
    ASSERT_EQ(avi.Create(p), 1);
    EXPECT_EQ(avi.RewriteStreamChunk("x", 1), kRewriteNoExtraChunk);
    p.extraChunkId = kFccTxts;
    p.extraData = "abcd";
    p.extraSize = 4;
    ASSERT_EQ(avi.Create(p), 1);
    const auto f = Frame(8, 4, 0);
    ASSERT_EQ(avi.AddFrame(f.data(), 96), 1);
    EXPECT_EQ(avi.RewriteStreamChunk("abcdefgh", 8), kRewriteTooLarge);
    EXPECT_EQ(avi.RewriteStreamChunk("WXYZ", 4), kRewriteOk);
    ASSERT_EQ(avi.AddFrame(f.data(), 96), 1);  // appending continues where it was
    ASSERT_EQ(avi.Close(), 1);
  }
  AVI2 r(path, kOpenRead);
  ASSERT_EQ(r.Parse(), 1);
  EXPECT_EQ(r.GetFrameCount(0), 2);
  char text[4];
  uint32_t size = 4;
  ASSERT_EQ(r.GetStreamChunk(0, kFccTxts, text, size), 1);
  EXPECT_EQ(std::string(text, 4), "WXYZ");
  EXPECT_EQ(r.RewriteStreamChunk("x", 1), kRewriteWrongMode);
}

TEST_F(Avi2, ForeignAndDamagedFiles) {
  std::ofstream(Path("short.avi")) << "RIFF";
  AVI2 shortFile(Path("short.avi"), kOpenRead);
  EXPECT_EQ(shortFile.Parse(), 0);
  std::ofstream(Path("wave.avi")) << "RIFF\x10\0\0\0WAVEfmt ";
  AVI2 wave(Path("wave.avi"), kOpenRead);
  EXPECT_EQ(wave.Parse(), 0);
  AVI2 missing(Path("missing.avi"), kOpenRead);
  EXPECT_THROW(missing.Parse(), ulvoRfile::XRead);
  // A first stream list that is not video or audio ends the scan.
  const std::string path = Path("text.avi");
  const AVISTREAMINFO info = Info(8, 4);
  CreateParams p;
  p.streamInfo = &info;
  Write(path, p, 2);
  auto b = Bytes(path);
  PutLE32(b.data() + 108, mmioFOURCC('t', 'x', 't', 's'));  // strh fccType
  std::ofstream(Path("txts.avi"), std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
  AVI2 txts(Path("txts.avi"), kOpenRead);
  EXPECT_EQ(txts.Parse(), 0);
  EXPECT_EQ(txts.GetFrameCount(0), 0);
  // Index entries past the end of a cut file are dropped.
  b = Bytes(path);
  b.resize(b.size() - 16 * 2 - 8 - 50);
  std::ofstream(Path("cut.avi"), std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
  AVI2 cut(Path("cut.avi"), kOpenRead);
  EXPECT_EQ(cut.Parse(), 0);
  EXPECT_EQ(cut.GetFrameCount(0), 0);
}

}  // namespace
