// The AVI filter server end to end: registered into a temporary registry store, created by
// ProgID, opening files of every writer of the suite (AVI2 plain and OpenDML, the movie
// library's writers, the multi-stream own format) and reading them back frame for frame; the
// choice of frame source; failures with their texts in English and Japanese.
#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "movie/Avi.h"
#include "platform/com/activation.h"
#include "platform/com/com_ptr.h"
#include "platform/com/dispatch_driver.h"
#include "platform/com/error_info.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DeviceContext.h"
#include "reelscope/AviReaders.h"
#include "reelscope/IAVIFilter.h"
#include "reelscope/Messages.h"
#include "ulvolib/avi/AVI2.h"

using namespace platform::com;
using namespace reelscope;
namespace vfw = platform::vfw;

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

const char kText[] = "recording comment";

class Reelscope : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char tmpl[] = "/tmp/tvx-reelscope-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    setenv("TORMAVEX_REGISTRY_DIR", (dir_ / "registry").c_str(), 1);
    char resolved[PATH_MAX];
    ASSERT_NE(realpath(TVX_REELSCOPE, resolved), nullptr);
    ASSERT_EQ(registerServerLibrary(resolved), S_OK);
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(dir_); }
  void SetUp() override { setenv("LANG", "C", 1); }

  static ComPtr<IAVIFilter> Create() {
    ComPtr<IAVIFilter> f;
    EXPECT_EQ(createInstance(kVersionIndependentProgId, f), S_OK);
    return f;
  }
  static std::string Path(const std::string& name) { return (dir_ / name).string(); }
  static void Keep(const std::string& path, const std::string& name) {
    const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
    if (out == nullptr) return;
    std::filesystem::create_directories(out);
    std::filesystem::copy_file(path, std::filesystem::path(out) / name,
                               std::filesystem::copy_options::overwrite_existing);
  }
  static std::string LastError() {
    const auto r = getErrorInfo();
    return r ? r->description : std::string();
  }

  // An AVI2 file of `frames` frames of w × h with a "txts" chunk.
  static std::string WriteAvi2(const std::string& name, int w, int h, int frames, int openDml,
                               vfw::FOURCC handler = 0) {
    const std::string path = Path(name);
    ulvo::AVI2 avi(path, ulvo::kOpenWrite);
    vfw::AVISTREAMINFO info;
    info.fccType = vfw::streamtypeVIDEO;
    info.fccHandler = handler;
    info.dwScale = 1;
    info.dwRate = 25;
    info.dwQuality = 9500;
    info.rcFrame = {0, 0, w, h};
    ulvo::CreateParams p;
    p.streamInfo = &info;
    p.openDml = openDml;
    p.builtInJpeg = 1;
    p.extraChunkId = vfw::kFccTxts;
    p.extraData = kText;
    p.extraSize = sizeof kText;
    EXPECT_EQ(avi.Create(p), 1);
    for (int n = 0; n < frames; ++n) {
      const auto f = Frame(w, h, n);
      EXPECT_EQ(avi.AddFrame(f.data(), static_cast<uint32_t>(f.size())), 1);
    }
    EXPECT_EQ(avi.Close(), 1);
    return path;
  }

  // Reads every frame through GetBitmap and GetImage and compares it with the source.
  static void ExpectFrames(IAVIFilter* f, int w, int h, int frames, double tolerance) {
    int32_t begin = -1, end = -1;
    ASSERT_EQ(f->GetRange(0, &begin, &end), S_OK);
    EXPECT_EQ(begin, 0);
    ASSERT_EQ(end, frames);
    int32_t width = 0, height = 0;
    ASSERT_EQ(f->GetImageSize(&width, &height), S_OK);
    EXPECT_EQ(width, w);
    EXPECT_EQ(height, h);
    int32_t size = 0;
    ASSERT_EQ(f->GetBitmapSize(0, &size), S_OK);
    ASSERT_GE(size, 40 + w * h * 3);
    std::vector<uint8_t> bitmap(static_cast<size_t>(size));
    for (int n = 0; n < frames; ++n) {
      int32_t got = size;
      ASSERT_EQ(f->GetBitmap(n, bitmap.data(), &got), S_OK) << n;
      ASSERT_EQ(got, size);
      const vfw::VideoFormatInfo hd = vfw::ReadVideoFormat(bitmap.data(), 40);
      EXPECT_EQ(hd.biWidth, w);
      EXPECT_EQ(hd.biBitCount, 24);
      const auto src = Frame(w, h, n);
      EXPECT_LE(MeanDifference(bitmap.data() + 40, src.data(), src.size()), tolerance) << n;
      std::vector<uint8_t> image(src.size());
      int32_t imageSize = static_cast<int32_t>(image.size());
      ASSERT_EQ(f->GetImage(n, image.data(), &imageSize), S_OK) << n;
      EXPECT_EQ(imageSize, w * h * 3);
      EXPECT_LE(MeanDifference(image.data(), src.data(), src.size()), tolerance) << n;
    }
  }

  static inline std::filesystem::path dir_;
};

TEST_F(Reelscope, RegisteredWithBothProgIds) {
  std::string path;
  CLSID clsid{};
  ASSERT_EQ(clsidFromProgId(kProgId, &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_AVIFilter);
  ASSERT_EQ(clsidFromProgId(kVersionIndependentProgId, &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_AVIFilter);
  ASSERT_EQ(serverPathOf(CLSID_AVIFilter, &path), S_OK);
  EXPECT_EQ(std::filesystem::path(path).filename(), "Reelscope.so");
  ComPtr<ISupportErrorInfo> errors;
  auto f = Create();
  ASSERT_EQ(f->QueryInterface(IID_ISupportErrorInfo, errors.put()), S_OK);
  EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IAVIFilter), S_OK);
  EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
}

TEST_F(Reelscope, Avi2PlainFileThroughVideoForWindows) {
  const std::string path = WriteAvi2("plain.avi", 32, 16, 6, 0);
  auto f = Create();
  ASSERT_EQ(f->Open(path), S_OK);
  int32_t kind = 9, avi2 = 9, rate = 0;
  f->get_UsingDx(&kind);
  f->get_GetUsingAVI2(&avi2);
  f->GetFrameRate(&rate);
  EXPECT_EQ(kind, kReaderVfw);
  EXPECT_EQ(avi2, 0);
  EXPECT_EQ(rate, 25);
  ExpectFrames(f.get(), 32, 16, 6, 0.0);
  int32_t length = 0;
  ASSERT_EQ(f->GetStreamOptionData(static_cast<int32_t>(vfw::kFccTxts), nullptr, &length), S_OK);
  std::vector<uint8_t> text(static_cast<size_t>(length) + 1, 0);
  ASSERT_EQ(f->GetStreamOptionData(static_cast<int32_t>(vfw::kFccTxts), text.data(), &length), S_OK);
  EXPECT_STREQ(reinterpret_cast<const char*>(text.data()), kText);
  int32_t count = 0;
  ASSERT_EQ(f->GetFrameCount(&count), S_OK);
  EXPECT_EQ(count, 6);
  EXPECT_EQ(f->Jump(3), S_FALSE);  // no device context yet
  // Drawing into a bitmap through a device context.
  platform::gdi::Bitmap target(platform::gdi::Dib(64, 32, 24));
  platform::gdi::DC dc;
  dc.SelectObject(&target);
  ASSERT_EQ(f->SetHandle(reinterpret_cast<intptr_t>(&dc)), S_OK);
  EXPECT_EQ(f->Jump(5), S_OK);
  EXPECT_EQ(f->Jump(6), DISP_E_EXCEPTION);
  EXPECT_EQ(LastError(), "The invalid frame was specified.");
  ASSERT_EQ(f->SetDrawRect(0, 0, 64, 32), S_OK);
  ASSERT_EQ(f->Draw(), S_OK);
  EXPECT_FALSE(getErrorInfo().has_value()) << "drawing reported a failure";
  dc.Flush();
  EXPECT_NE(dc.GetPixel(10, 10), platform::gdi::RGB(0, 0, 0));
  // A buffer smaller than the bitmap is refused.
  std::vector<uint8_t> small(100);
  int32_t capacity = 100;
  EXPECT_EQ(f->GetBitmap(0, small.data(), &capacity), DISP_E_EXCEPTION);
  EXPECT_EQ(LastError(), "A frame cannot be read.");
  EXPECT_EQ(f->put_SoftMJPEG(1), E_FAIL);
  EXPECT_EQ(LastError(), "It is already open.");
  EXPECT_EQ(f->Close(), S_OK);
  EXPECT_EQ(f->put_SoftMJPEG(1), S_OK);
  int32_t w = 0, h = 0;
  EXPECT_EQ(f->GetImageSize(&w, &h), S_OK);  // the last file's size
  EXPECT_EQ(w, 32);
  Keep(path, "reelscope_avi2_plain_32x16.avi");
}

TEST_F(Reelscope, OpenDmlFilesChooseTheirSource) {
  const std::string raw = WriteAvi2("odml.avi", 32, 16, 5, 1);
  auto f = Create();
  ASSERT_EQ(f->Open(raw), S_OK);
  int32_t kind = 9, avi2 = 0;
  f->get_UsingDx(&kind);
  f->get_GetUsingAVI2(&avi2);
  EXPECT_EQ(kind, kReaderAvi2);
  EXPECT_NE(avi2, 0);
  ExpectFrames(f.get(), 32, 16, 5, 0.0);
  int32_t length = 0;
  EXPECT_EQ(f->GetStreamOptionData(static_cast<int32_t>(vfw::kFccTxts), nullptr, &length), S_OK);
  EXPECT_EQ(length, static_cast<int32_t>(sizeof kText));
  f->Close();
  // Motion JPEG in an OpenDML file: the frame grabber, or the AVI2 reader with SoftMJPEG 1.
  const std::string mjpg = WriteAvi2("odml_mjpg.avi", 64, 48, 4, 1, vfw::kFccMJPG);
  ASSERT_EQ(f->Open(mjpg), S_OK);
  f->get_UsingDx(&kind);
  EXPECT_EQ(kind, kReaderGrabber);
  ExpectFrames(f.get(), 64, 48, 4, 6.0);
  f->Close();
  ASSERT_EQ(f->put_SoftMJPEG(1), S_OK);
  ASSERT_EQ(f->Open(mjpg), S_OK);
  f->get_UsingDx(&kind);
  EXPECT_EQ(kind, kReaderAvi2);
  ExpectFrames(f.get(), 64, 48, 4, 6.0);
  f->Close();
  Keep(mjpg, "reelscope_avi2_opendml_mjpg_64x48.avi");
}

TEST_F(Reelscope, MovieLibraryWritersReadBack) {
  {
    const std::string path = Path("mjpeg.avi");
    {
      movie::CMjpegAvi w;
      ASSERT_EQ(w.Create(path, 0, 64, 48, 30, 9500, 1), vfw::AVIERR_OK);
      const char text[] = "writer text";
      ASSERT_EQ(w.WriteStreamData(vfw::kFccTxts, text, sizeof text), vfw::AVIERR_OK);
      for (int n = 0; n < 5; ++n) ASSERT_EQ(w.WriteDib(n, Frame(64, 48, n).data(), nullptr), vfw::AVIERR_OK);
    }
    auto f = Create();
    ASSERT_EQ(f->Open(path), S_OK);
    ExpectFrames(f.get(), 64, 48, 5, 6.0);
    char text[16] = {};
    int32_t length = sizeof text;
    ASSERT_EQ(f->GetStreamOptionData(static_cast<int32_t>(vfw::kFccTxts), reinterpret_cast<uint8_t*>(text), &length), S_OK);
    EXPECT_STREQ(text, "writer text");
    int32_t soft = 9;
    f->get_SoftMJPEG(&soft);
    EXPECT_EQ(soft, 0);  // the registry's MJPG codec decodes
    f->Close();
    ASSERT_EQ(f->put_SoftMJPEG(1), S_OK);
    ASSERT_EQ(f->Open(path), S_OK);
    f->get_SoftMJPEG(&soft);
    EXPECT_EQ(soft, 1);
    ExpectFrames(f.get(), 64, 48, 5, 6.0);
    Keep(path, "reelscope_movie_mjpeg_64x48.avi");
  }
  {
    const std::string path = Path("video.avi");
    {
      movie::CVideoAvi w;
      vfw::AVISTREAMINFO info;
      info.fccType = vfw::streamtypeVIDEO;
      info.dwScale = 1;
      info.dwRate = 15;
      vfw::AVICOMPRESSOPTIONS o;
      o.fccHandler = vfw::kFccVMJP;
      o.dwQuality = 9500;
      ASSERT_EQ(w.Create(path, &info, &o, 48, 32), vfw::AVIERR_OK);
      for (int n = 0; n < 3; ++n) ASSERT_EQ(w.Write(n, Frame(48, 32, n).data(), 48 * 32 * 3), vfw::AVIERR_OK);
    }
    auto f = Create();
    ASSERT_EQ(f->Open(path), S_OK);
    int32_t rate = 0;
    f->GetFrameRate(&rate);
    EXPECT_EQ(rate, 15);
    ExpectFrames(f.get(), 48, 32, 3, 8.0);
    Keep(path, "reelscope_movie_video_vmjp_48x32.avi");
  }
}

TEST_F(Reelscope, OwnMultiStreamFiles) {
  const std::string path = Path("cars.avi");
  movie::CstNote::Note note;
  note.ResetDefault();
  const auto payload = note.Serialize();
  {
    movie::CCarsAvi w;
    ASSERT_EQ(w.Create(path), vfw::AVIERR_OK);
    ASSERT_EQ(w.AddVideoStream(30), vfw::AVIERR_OK);
    ASSERT_EQ(w.CreateDataStreams(30), vfw::AVIERR_OK);
    for (int n = 0; n < 2; ++n)
      ASSERT_EQ(w.WriteSample(movie::CCarsAvi::kVideo, Frame(640, 480, n).data(), 921600, n, 0), vfw::AVIERR_OK);
    ASSERT_EQ(w.WriteSample(movie::CCarsAvi::kNote, payload.data(), static_cast<int32_t>(payload.size()), 0, 0), vfw::AVIERR_OK);
    ASSERT_EQ(w.WriteSample(movie::CCarsAvi::kStatus, payload.data(), 64, 0, 0), vfw::AVIERR_OK);
  }
  auto f = Create();
  ASSERT_EQ(f->Open(path), S_OK);
  int32_t scenes = 0;
  ASSERT_EQ(f->get_SceneIndex(&scenes), S_OK);
  EXPECT_EQ(scenes, 1);
  ExpectFrames(f.get(), 640, 480, 2, 6.0);
}

// One JPEG image with two scans (first field, RST0, second field) of a 640 × 480 frame, as the
// suite's older JPEG AVI files store it inside nominally uncompressed frames.
std::vector<uint8_t> TwoScanFrame(const std::vector<uint8_t>& frame) {
  ulvo::CJpeg jpeg;
  EXPECT_EQ(jpeg.Encode(frame.data(), 640, 480, 90, 2, ulvo::kJpegDctIslow), 0);
  const uint8_t* data = jpeg.GetData();
  std::vector<uint8_t> out(data, jpeg.m_SOF.pData + jpeg.m_SOF.length);
  out[10] = 0;
  const size_t sof = out.size() - jpeg.m_SOF.length;
  out[sof + 5] = 480 >> 8;  // full-frame line count
  out[sof + 6] = 480 & 0xFF;
  out.insert(out.end(), jpeg.m_SOF.pData + jpeg.m_SOF.length, jpeg.m_SOS.pData + jpeg.m_SOS.length);
  out.insert(out.end(), jpeg.m_Odd.pData, jpeg.m_Odd.pData + jpeg.m_Odd.length);
  out.insert(out.end(), {0xFF, 0xD0});
  out.insert(out.end(), jpeg.m_Even.pData, jpeg.m_Even.pData + jpeg.m_Even.length);
  out.insert(out.end(), {0xFF, 0xD9});
  return out;
}

TEST_F(Reelscope, OlderOwnFilesWithJpegInsideUncompressedFrames) {
  const std::string path = Path("older.avi");
  {
    vfw::PAVIFILE file = nullptr;
    ASSERT_EQ(vfw::AVIFileOpen(&file, path, vfw::OF_CREATE | vfw::OF_WRITE), vfw::AVIERR_OK);
    vfw::AVISTREAMINFO vi;
    vi.fccType = vfw::streamtypeVIDEO;
    vi.fccHandler = vfw::kFccVMJG;
    vi.dwScale = 1;
    vi.dwRate = 30;
    vfw::PAVISTREAM video = nullptr, note = nullptr, status = nullptr;
    ASSERT_EQ(vfw::AVIFileCreateStream(file, &video, &vi), vfw::AVIERR_OK);
    const vfw::Format format = vfw::MakeDibFormat(640, 480, 24);
    ASSERT_EQ(vfw::AVIStreamSetFormat(video, 0, format.data(), 40), vfw::AVIERR_OK);
    for (int n = 0; n < 2; ++n) {
      const auto jpeg = TwoScanFrame(Frame(640, 480, n));
      ASSERT_EQ(vfw::AVIStreamWrite(video, n, 1, jpeg.data(), static_cast<int32_t>(jpeg.size()),
                                    vfw::AVIIF_KEYFRAME, nullptr, nullptr),
                vfw::AVIERR_OK);
    }
    for (auto [stream, type] : {std::pair{&note, vfw::mmioFOURCC('N', 'O', 'T', 'E')},
                                std::pair{&status, vfw::mmioFOURCC('C', 'S', 'T', 'S')}}) {
      vfw::AVISTREAMINFO di;
      di.fccType = di.fccHandler = type;
      di.dwScale = 1;
      di.dwRate = 30;
      ASSERT_EQ(vfw::AVIFileCreateStream(file, stream, &di), vfw::AVIERR_OK);
      const uint8_t zero[4] = {};
      ASSERT_EQ(vfw::AVIStreamSetFormat(*stream, 0, zero, 4), vfw::AVIERR_OK);
      ASSERT_EQ(vfw::AVIStreamWrite(*stream, 0, 1, "payload", 7, vfw::AVIIF_KEYFRAME, nullptr, nullptr),
                vfw::AVIERR_OK);
    }
    for (vfw::PAVISTREAM s : {video, note, status}) vfw::AVIStreamRelease(s);
    vfw::AVIFileRelease(file);
  }
  Keep(path, "reelscope_older_own_format_640x480.avi");
  auto f = Create();
  ASSERT_EQ(f->Open(path), S_OK);
  ExpectFrames(f.get(), 640, 480, 2, 6.0);
}

TEST_F(Reelscope, FailuresCarryTheirTextsInBothLanguages) {
  auto f = Create();
  const std::string text = Path("movie.mpg");
  std::ofstream(text) << "\x00\x00\x01\xBA not an AVI file";
  EXPECT_EQ(f->Open(text), E_FAIL);
  EXPECT_EQ(LastError(), LoadMessage(IDS_DAMAGED, kLangEnglish));
  EXPECT_EQ(f->Open(Path("missing.avi")), E_FAIL);
  EXPECT_EQ(LastError(), "The file was damaged, or since the format was unknown, it was not able to read and do.");
  int32_t count = 0;
  EXPECT_EQ(f->GetFrameCount(&count), DISP_E_EXCEPTION);
  EXPECT_EQ(LastError(), "not opened.");
  setenv("LANG", "ja_JP.UTF-8", 1);
  EXPECT_EQ(f->GetFrameCount(&count), DISP_E_EXCEPTION);
  EXPECT_EQ(LastError(), "オープンされていません。");
  EXPECT_EQ(f->SetHandle(0), DISP_E_EXCEPTION);
  EXPECT_EQ(LastError(), "無効なハンドルが指定されました。");
  int32_t value = 5;
  EXPECT_EQ(f->get_SceneIndex(&value), E_FAIL);
  EXPECT_EQ(value, 0);
  // Through dispatch, by name: an exception carrying the message and the ProgID.
  DispatchDriver driver(ComPtr<IDispatch>(static_cast<IDispatch*>(f.get())));
  int32_t frames = 0;
  try {
    driver.invoke("GetFrameCount", DISPATCH_METHOD, {Variant::byRef(&frames)});
    ADD_FAILURE() << "no exception";
  } catch (const DispatchException& e) {
    EXPECT_EQ(e.description(), "オープンされていません。");
    EXPECT_EQ(e.source(), kProgId);
  }
  setenv("LANG", "C", 1);
  EXPECT_EQ(driver.getProperty(DISPID_UsingDx).i4(), kReaderNone);
  // A file whose codec nobody has: no frame source.
  const std::string unknown = Path("unknown.avi");
  {
    vfw::PAVIFILE file = nullptr;
    ASSERT_EQ(vfw::AVIFileOpen(&file, unknown, vfw::OF_CREATE | vfw::OF_WRITE), vfw::AVIERR_OK);
    vfw::AVISTREAMINFO info;
    info.fccType = vfw::streamtypeVIDEO;
    info.dwScale = 1;
    info.dwRate = 30;
    vfw::PAVISTREAM s = nullptr;
    ASSERT_EQ(vfw::AVIFileCreateStream(file, &s, &info), vfw::AVIERR_OK);
    vfw::Format format = vfw::MakeDibFormat(16, 8, 24);
    vfw::PutLE32(format.data() + 16, vfw::mmioFOURCC('Q', 'Z', 'X', '9'));
    ASSERT_EQ(vfw::AVIStreamSetFormat(s, 0, format.data(), 40), vfw::AVIERR_OK);
    ASSERT_EQ(vfw::AVIStreamWrite(s, 0, 1, format.data(), 40, vfw::AVIIF_KEYFRAME, nullptr, nullptr), vfw::AVIERR_OK);
    vfw::AVIStreamRelease(s);
    vfw::AVIFileRelease(file);
  }
  EXPECT_EQ(f->Open(unknown), E_FAIL);
  EXPECT_EQ(LastError(), "Decoding of a stream went wrong. This format cannot be read.");
}


// Writes `value` over four bytes at `offset` after the first chunk tagged `tag` of the file.
void PatchAfterTag(const std::string& path, const char* tag, size_t offset, uint32_t value) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const size_t at = bytes.find(tag);
  ASSERT_NE(at, std::string::npos) << tag;
  uint8_t le[4];
  vfw::PutLE32(le, value);
  file.seekp(static_cast<std::streamoff>(at + offset));
  file.write(reinterpret_cast<const char*>(le), 4);
}

// Damaged headers: a frame rate beyond whole 32-bit frames per second is refused at Open like
// any other bad header; an image height that makes frames larger than the suite's largest
// image, or larger than the frames the stream holds, leaves no bitmap size to hand out.
TEST_F(Reelscope, DamagedHeadersAreRefused) {
  struct Case {
    const char* name;
    int openDml;
    const char* tag;
    size_t offset;
    uint32_t value;
    HRESULT open;      // Open's answer
    bool measurable;   // GetBitmapSize answers after a successful Open
  };
  const Case cases[] = {
      {"rate_plain.avi", 0, "strh", 8 + 24, 0xFFFFFFFFu, DISP_E_EXCEPTION, false},
      {"rate_odml.avi", 1, "strh", 8 + 24, 0xFFFFFFFFu, E_FAIL, false},
      {"rate_fits.avi", 1, "strh", 8 + 24, 2000000000u, S_OK, true},
      {"height_huge.avi", 1, "strf", 8 + 8, 0x01000008u, S_OK, false},
      {"height_beyond_frames.avi", 1, "strf", 8 + 8, 0x108u, S_OK, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = WriteAvi2(c.name, 16, 8, 2, c.openDml);
    PatchAfterTag(path, c.tag, c.offset, c.value);
    auto f = Create();
    ASSERT_EQ(f->Open(path), c.open);
    if (c.open != S_OK) {
      EXPECT_EQ(LastError(), LoadMessage(IDS_DAMAGED, kLangEnglish));
      int32_t size = 0;
      EXPECT_EQ(f->GetBitmapSize(0, &size), E_FAIL);  // stays closed
      EXPECT_EQ(LastError(), "not opened.");
      continue;
    }
    int32_t size = 0;
    if (c.measurable) {
      EXPECT_EQ(f->GetBitmapSize(0, &size), S_OK);
      EXPECT_EQ(size, 40 + 16 * 8 * 3);
      continue;
    }
    EXPECT_EQ(f->GetBitmapSize(0, &size), DISP_E_EXCEPTION);
    EXPECT_EQ(LastError(), "A frame cannot be read.");
    std::vector<uint8_t> bitmap(4096);
    int32_t capacity = static_cast<int32_t>(bitmap.size());
    EXPECT_EQ(f->GetBitmap(0, bitmap.data(), &capacity), DISP_E_EXCEPTION);
  }
}

// A top-down height of -2^31 has more rows than an int32_t holds: no frame of it is read, the
// plain file (through the AVIFile layer) is refused at Open and the OpenDML file's image is as
// tall as it can be, never negative.
TEST_F(Reelscope, TheLargestTopDownHeightGivesNoNegativeImage) {
  const std::string plain = WriteAvi2("top_down_plain.avi", 16, 8, 2, 0);
  const std::string odml = WriteAvi2("top_down_odml.avi", 16, 8, 2, 1);
  PatchAfterTag(plain, "strf", 8 + 8, 0x80000000u);
  PatchAfterTag(odml, "strf", 8 + 8, 0x80000000u);
  auto f = Create();
  EXPECT_EQ(f->Open(plain), E_FAIL);
  EXPECT_EQ(LastError(), LoadMessage(IDS_DECODE_FAILED, kLangEnglish));
  ASSERT_EQ(f->Open(odml), S_OK);
  int32_t width = 0, height = 0;
  ASSERT_EQ(f->GetImageSize(&width, &height), S_OK);
  EXPECT_EQ(width, 16);
  EXPECT_EQ(height, INT32_MAX);
  int32_t size = 0;
  EXPECT_EQ(f->GetBitmapSize(0, &size), DISP_E_EXCEPTION);
}

// A frame whose bitmap is shorter than its header declares is not drawn: an OpenDML file whose
// format says 8 bits a pixel but holds no colour table hands out the header and the pixels
// alone, and drawing it read a colour table and pixels past the bitmap's end.
TEST_F(Reelscope, FramesShorterThanTheirHeaderAreNotDrawn) {
  const std::string path = WriteAvi2("palette_missing.avi", 16, 8, 2, 1);
  PatchAfterTag(path, "strf", 8 + 14, 8);  // 8 bits, uncompressed
  auto f = Create();
  ASSERT_EQ(f->Open(path), S_OK);
  int32_t size = 0;
  ASSERT_EQ(f->GetBitmapSize(0, &size), S_OK);
  ASSERT_EQ(size, 40 + 16 * 8);
  platform::gdi::Bitmap target(platform::gdi::Dib(16, 16, 24));
  platform::gdi::DC dc;
  dc.SelectObject(&target);
  ASSERT_EQ(f->SetHandle(reinterpret_cast<intptr_t>(&dc)), S_OK);
  ASSERT_EQ(f->SetDrawRect(0, 0, 16, 16), S_OK);
  getErrorInfo();
  EXPECT_EQ(f->Draw(), S_OK);
  EXPECT_EQ(LastError(), "A frame cannot be read.");
}

// The reader's own motion-JPEG decoding refuses frames larger than the largest image before it
// allocates their bitmap (16000 x 16000 asked for 768 MB).
TEST_F(Reelscope, SoftJpegFramesLargerThanTheLargestImageAreRefused) {
  const std::string path = WriteAvi2("huge_mjpg.avi", 64, 48, 1, 0, vfw::kFccMJPG);
  PatchAfterTag(path, "strf", 8 + 4, 16000);
  PatchAfterTag(path, "strf", 8 + 8, 16000);
  CarsAvi reader;
  reader.SetSoftJpeg(1);
  ASSERT_EQ(reader.OpenFile(path), 1);
  EXPECT_EQ(reader.OpenStream(0), 0);
  EXPECT_EQ(reader.LastError(), kNoFileOrDecoder);
}

}  // namespace
