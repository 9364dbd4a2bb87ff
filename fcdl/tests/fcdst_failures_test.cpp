// The writers' failure messages, each from an injected failure; the codec texts and the
// compressor-state decoding.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "fcdl/FcDst.h"
#include "fcdl/FcDstAvi.h"
#include "fcdl/FcDstBuf.h"
#include "fcdl/FcDstSeq.h"
#include "platform/vfw/riff.h"
#include "platform/vfw/vfw.h"
#include "ulvolib/Utility/ulvoException.h"
#include "ulvolib/avi/AVI2.h"

namespace {

using namespace fcdl;
namespace fs = std::filesystem;

// An AVI writer whose file object fails as a test asks.
class FailingAvi : public CFcDstAvi {
 public:
  FailingAvi(const FcDstParams& p, std::function<void()> fail) : CFcDstAvi(p), fail_(std::move(fail)) {}

 protected:
  std::unique_ptr<ulvo::AVI2> MakeAviFile(const std::string& path) override {
    fail_();
    return CFcDstAvi::MakeAviFile(path);
  }

 private:
  std::function<void()> fail_;
};

FrameHeader FailureHeader(int32_t w, int32_t h) {
  FrameHeader header;
  header.biWidth = w;
  header.biHeight = h;
  header.biBitCount = 24;
  header.biSizeImage = uint32_t(w * h * 3);
  return header;
}

TEST(FcDstFailures, EveryWriterFailureRaisesItsMessage) {
  const fs::path missing = fs::temp_directory_path() / ("fcdst-missing-" + std::to_string(::getpid())) / "no" / "";
  FcDstParams p;
  p.outputFolder = missing.string();
  p.outputName = "rec";
  const std::vector<uint8_t> frame(8 * 4 * 6, 50);
  const FrameHeader header = FailureHeader(8, 4);
  auto writeOne = [&](int32_t type) {
    return [&, type] {
      FcDstParams q = p;
      q.FcFileType = type;
      auto w = MakeFcDst(q, 8, 4);
      w->Open(8, 4, 1);
      w->WriteFrame(0, 0, header, frame.data());
    };
  };
  const std::string tif = missing.string() + "rec_00000000.tif";
  struct Case {
    const char* what;
    std::function<void()> run;
    std::string message;  // the whole message, or its start when `prefix`
    bool prefix;
  };
  const Case cases[] = {
      {"preview buffer", [] { CFcDstBuf(70000, 70000); }, "Memory Allocate Error.", false},
      {"AVI file object", [&] { FailingAvi(p, [] { throw ulvo::ulvoException("x", 1, 0, 5, "cannot create"); }).Open(8, 4, 1); },
       "CMovieException: cannot create", false},
      {"AVI other", [&] { FailingAvi(p, [] { throw std::runtime_error("other"); }).Open(8, 4, 1); },
       "CFcDstAvi::open Failed CreateStream", false},
      {"AVI frame", writeOne(0), "CFcDstAvi::Add flame failed !", false},
      {"grey AVI frame", writeOne(10), "CFcDstAvi::Add flame failed !", false},
      {"motion JPEG frame", [&] { FcDstParams q = p; q.FcAviSoftMjpg = 1; q.FcAviFcc = kFourCcMjpg;
                                  CFcDstMjpeg w(q); w.Open(8, 4, 1); w.WriteFrame(0, 0, header, frame.data()); },
       "CFcDstAvi::Add flame failed !", false},
      {"TIFF", writeOne(2), "Tiff write failed !" + tif, false},
      {"TIFF 8", writeOne(1), "Tiff8 write failed !" + tif, false},
      {"TIFF 16 raw", writeOne(6), "Tiff16Raw write failed !" + tif, false},
      {"TIFF 16 mono", writeOne(7), "Tiff16Mono write failed !" + tif, false},
      {"TIFF 48", writeOne(8), "Tiff48 write failed !" + tif, false},
      {"BMP", writeOne(4), "Bitmap write failed !", true},
      {"grey BMP", writeOne(3), "Bitmap Monochro write failed !", true},
      {"JPEG", writeOne(5), "Jpeg write failed !", true},
      {"information text", [&] { CFcDstBmp(p).WriteInfoText("x"); }, "Text write failed !", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.run();
      ADD_FAILURE() << "no exception";
    } catch (const ulvo::ulvoException& e) {
      EXPECT_STREQ(e.file, "fcdl\\FcDstFile");
      if (c.prefix) {
        EXPECT_EQ(e.message.rfind(c.message, 0), 0u) << e.message;
        EXPECT_GT(e.message.size(), c.message.size()) << "the cause follows";
      } else {
        EXPECT_EQ(e.message, c.message);
      }
    }
  }
}

TEST(FcDstFailures, UnknownHandlerFailsTheOpenWithoutAnException) {
  const fs::path dir = fs::temp_directory_path() / ("fcdst-xvid-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  FcDstParams p;
  p.outputFolder = dir.string();
  p.outputName = "x.avi";
  p.FcAviFcc = 0x44495658;  // "XVID": no such codec here
  CFcDstAvi avi(p);
  EXPECT_EQ(avi.Open(8, 4, 1), -1);
  EXPECT_FALSE(avi.IsOpen());
  const std::vector<uint8_t> frame(8 * 4 * 3, 1);
  EXPECT_THROW(avi.WriteFrame(0, 0, FailureHeader(8, 4), frame.data()), ulvo::ulvoException);
  // The grey writer refuses a frame of another size than it was opened with.
  CFcDstAviMono grey(p);
  grey.Open(8, 4, 1);
  EXPECT_THROW(grey.WriteFrame(0, 0, FailureHeader(4, 4), frame.data()), ulvo::ulvoException);
  fs::remove_all(dir);
}

// A codec that answers no description.
class SilentCodec : public platform::vfw::Codec {
 public:
  platform::vfw::ICINFO Info() const override { return {}; }
  platform::vfw::Format CompressFormat(const platform::vfw::Format&) const override { return {}; }
  bool Compress(const uint8_t*, size_t, int32_t, std::vector<uint8_t>&, bool&) override { return false; }
  bool DecompressQuery(const platform::vfw::Format&, const platform::vfw::Format&) const override { return false; }
  int32_t Decompress(uint32_t, const platform::vfw::Format&, const uint8_t*, size_t, const platform::vfw::Format&,
                     uint8_t*, size_t) override {
    return platform::vfw::ICERR_UNSUPPORTED;
  }
};

TEST(FcDstCodecTexts, DescriptionsHandlersAndState) {
  namespace vfw = platform::vfw;
  std::string text;
  EXPECT_EQ(CodecDescription(kFourCcDib, text), 1);
  EXPECT_EQ(text, "(uncompress)");
  EXPECT_EQ(CodecDescription(kFourCcMjpg, text), 1);
  EXPECT_EQ(text, "MJPEG");
  EXPECT_EQ(CodecDescription(0x44495658, text), 0);
  EXPECT_EQ(text, "");
  const uint32_t silent = vfw::mmioFOURCC('S', 'I', 'L', 'N');
  ASSERT_TRUE(vfw::ICInstall(vfw::ICTYPE_VIDEO, silent, [] { return std::make_unique<SilentCodec>(); }));
  EXPECT_EQ(CodecDescription(silent, text), 1);
  EXPECT_EQ(text, "(uncompress)");
  vfw::ICRemove(vfw::ICTYPE_VIDEO, silent);

  SetFcDstCodecTexts([](int id) { return id == 5 ? std::string("全フレーム(未圧縮)") : std::string("MJPEG"); });
  EXPECT_EQ(CodecDescription(kFourCcDib, text), 1);
  EXPECT_EQ(text, "全フレーム(未圧縮)");
  SetFcDstCodecTexts({});
  EXPECT_EQ(CodecDescription(kFourCcDib, text), 1);
  EXPECT_EQ(text, "(uncompress)");

  EXPECT_EQ(FourCCText(kFourCcMjpg), "MJPG");
  EXPECT_EQ(DecodeHexState("0A1B"), (std::vector<uint8_t>{0x0A, 0x1B}));
  EXPECT_EQ(DecodeHexState("FF0"), (std::vector<uint8_t>{0xFF}));
  EXPECT_TRUE(DecodeHexState("").empty());
}

}  // namespace
