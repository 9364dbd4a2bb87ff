// The conversion output writers: the writer of each output type, the names of outputs and
// information texts, sequence numbers continuing after the highest one in the folder, every
// writer's file read back (TIFF through the TIFF model, BMP and JPEG decoded, AVI through
// AVI2's reader with its frames and "txts" chunk), and the in-place text rewrite.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "fcdl/FcDst.h"
#include "fcdl/FcDstAvi.h"
#include "fcdl/FcDstSeq.h"
#include "platform/gdi/BmpFile.h"
#include "platform/vfw/riff.h"
#include "ulvolib/Utility/ulvoException.h"
#include "ulvolib/avi/AVI2.h"
#include "ulvolib/image/JpegCodec.h"
#include "ulvolib/image/VeyTiffFile.h"
#include "ulvolib/image/VeyTiffVariants.h"

namespace {

using namespace fcdl;
namespace fs = std::filesystem;

constexpr int32_t kW = 64;
constexpr int32_t kH = 48;

// A 24-bit frame of packed rows, the bottom row first: picture pixel (x, y from the top) is
// blue 4x, green 5y, red 128 + n.
std::vector<uint8_t> ColourFrame(int n = 0) {
  std::vector<uint8_t> f(size_t(kW) * kH * 3);
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x) {
      uint8_t* p = &f[(size_t(kH - 1 - y) * kW + x) * 3];
      p[0] = uint8_t(4 * x);
      p[1] = uint8_t(5 * y);
      p[2] = uint8_t(128 + n);
    }
  return f;
}

FrameHeader Header(int32_t w = kW, int32_t h = kH, uint16_t bits = 24) {
  FrameHeader header;
  header.biWidth = w;
  header.biHeight = h;
  header.biBitCount = bits;
  header.biSizeImage = uint32_t(w) * uint32_t(h) * bits / 8;
  return header;
}

std::vector<uint8_t> FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Records which builder form each writer asked for; its text names the extension.
struct RecordingBuilder : FcDstInfoTextBuilder {
  std::string CreateText(const std::string& extension) override { return "File Type : ." + extension + "\n"; }
};

class FcDstWriters : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("fcdst-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  FcDstParams Params(const std::string& name, int32_t type = 0) const {
    FcDstParams p;
    p.outputFolder = dir_.string() + "/";
    p.outputName = name;
    p.FcFileType = type;
    return p;
  }
  // One sample of each output beside the other V3 control samples.
  static void Keep(const fs::path& file, const std::string& name) {
    const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
    if (out == nullptr) return;
    const fs::path folder = fs::path(out).parent_path() / "zeloax3";
    fs::create_directories(folder);
    fs::copy_file(file, folder / name, fs::copy_options::overwrite_existing);
  }
  fs::path dir_;
};

TEST_F(FcDstWriters, WriterExtensionAndTextFormOfEveryOutputType) {
  struct Case {
    int32_t type;
    uint8_t softMjpg;
    const char* extension;
    InfoTextForm form;
    bool (*is)(CFcDst*);
  };
  auto is = []<class T>(T*) { return +[](CFcDst* d) { return dynamic_cast<T*>(d) != nullptr; }; };
  const Case cases[] = {
      {0, 0, "avi", InfoTextForm::kAvi, is((CFcDstAvi*)nullptr)},
      {0, 1, "avi", InfoTextForm::kAvi, is((CFcDstMjpeg*)nullptr)},
      {1, 0, "tif", InfoTextForm::kPlain, is((CFcDstTif8*)nullptr)},
      {2, 0, "tif", InfoTextForm::kPlain, is((CFcDstTif*)nullptr)},
      {3, 0, "bmp", InfoTextForm::kPlain, is((CFcDstBmpMono*)nullptr)},
      {4, 0, "bmp", InfoTextForm::kPlain, is((CFcDstBmp*)nullptr)},
      {5, 0, "jpg", InfoTextForm::kJpeg, is((CFcDstJpg*)nullptr)},
      {6, 0, "tif", InfoTextForm::kPlain, is((CFcDstTif16Raw*)nullptr)},
      {7, 0, "tif", InfoTextForm::kPlain, is((CFcDstTif16Mono*)nullptr)},
      {8, 0, "tif", InfoTextForm::kPlain, is((CFcDstTif48*)nullptr)},
      {9, 0, "avi", InfoTextForm::kAvi, is((CFcDstAvi*)nullptr)},
      {10, 0, "avi", InfoTextForm::kAvi, is((CFcDstAviMono*)nullptr)},
      {11, 0, "avi", InfoTextForm::kAvi, is((CFcDstAvi*)nullptr)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    FcDstParams p = Params("rec", c.type);
    p.FcAviSoftMjpg = c.softMjpg;
    p.FcAviFcc = kFourCcMjpg;
    InfoTextForm asked = InfoTextForm::kPlain;
    int calls = 0;
    auto dst = MakeFcDst(p, kW, kH, [&](InfoTextForm form) {
      asked = form;
      ++calls;
      return std::make_unique<RecordingBuilder>();
    });
    ASSERT_TRUE(c.is(dst.get()));
    EXPECT_EQ(dst->GetExtension(), c.extension);
    EXPECT_EQ(FcDstExtension(c.type), c.extension);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(asked, c.form);
    ASSERT_NE(dst->GetInfoTextBuilder(), nullptr);
    // The grey AVI writer forces the uncompressed handler.
    EXPECT_EQ(dst->GetParams().FcAviFcc, c.type == 10 ? kFourCcDib : kFourCcMjpg);
  }
  EXPECT_EQ(FcDstBitsPerPixel(1), 8);
  EXPECT_EQ(FcDstBitsPerPixel(6), 16);
  EXPECT_EQ(FcDstBitsPerPixel(8), 48);
  EXPECT_EQ(FcDstBitsPerPixel(0), 24);
  EXPECT_EQ(MakeFcDst(Params("rec", 4), kW, kH)->GetInfoTextBuilder(), nullptr);  // no provider
}

TEST_F(FcDstWriters, OutputAndInformationTextNames) {
  CFcDstAvi avi(Params("a.avi"));
  EXPECT_EQ(avi.GetOutputPath(), (dir_ / "a.avi").string());
  EXPECT_EQ(avi.InfoPath(), (dir_ / "a_avi.txt").string());
  CFcDstBmp bmp(Params("seq"));
  EXPECT_EQ(bmp.InfoPath(), (dir_ / "seq_bmp.txt").string());
  // A folder without its closing separator gets one; a name without a dot keeps all of it.
  FcDstParams bare = Params("movie", 0);
  bare.outputFolder = dir_.string();
  CFcDstAvi plain(bare);
  EXPECT_EQ(plain.GetOutputPath(), (dir_ / "movie").string());
  EXPECT_EQ(plain.InfoName(), "movie_avi.txt");
  CFcDstTif tif(bare);
  tif.Open(kW, kH, 1);
  EXPECT_EQ(tif.NextFileName(), (dir_ / "movie_00000000.tif").string());
  EXPECT_EQ(tif.NextFileName(), (dir_ / "movie_00000001.tif").string());

  // Quality, handler and codec texts each writer reports.
  long quality = 0;
  std::string text;
  EXPECT_EQ(avi.GetQuality(quality), 1);
  EXPECT_EQ(quality, 7500);
  EXPECT_EQ(avi.GetFourCC(text), 1);
  EXPECT_EQ(text, "DIB ");
  EXPECT_EQ(avi.GetCodecDescription(text), 1);
  EXPECT_EQ(text, "(uncompress)");
  EXPECT_EQ(CFcDstMjpeg(Params("m.avi")).GetFourCC(text), 1);
  EXPECT_EQ(text, "");
  EXPECT_EQ(bmp.GetQuality(quality), 0);
  EXPECT_EQ(bmp.GetFourCC(text), 0);
  EXPECT_EQ(bmp.GetCodecDescription(text), 0);
  FcDstParams jpg = Params("j", 5);
  jpg.FcAviQuality = 90;
  EXPECT_EQ(CFcDstJpg(jpg, kW, kH).GetQuality(quality), 1);
  EXPECT_EQ(quality, 90);
}

TEST_F(FcDstWriters, SequenceContinuesAfterTheHighestNumberInTheFolder) {
  struct Case {
    std::vector<std::string> present;
    int32_t first;
  };
  const Case cases[] = {
      {{}, 0},
      {{"rec_00000003.tif", "rec_00000010.tif"}, 11},
      {{"recx_00000005.tif", "rec_.tif", "rec_00000007.bmp", "xrec_00000009.tif"}, 0},
      {{"rec_+0000004.tif", "rec_-0000009.tif", "rec_99999999999.tif"}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const std::string& name : c.present) std::ofstream(dir_ / name) << "x";
    fs::create_directories(dir_ / "rec_00000050.tif");  // a folder does not count
    CFcDstTif8 writer(Params("rec", 1));
    EXPECT_EQ(writer.Open(kW, kH, 0), 1);
    EXPECT_EQ(writer.GetSequenceNumber(), c.first);
  }
  // A second conversion into the same folder and name goes on where the first ended.
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  const std::vector<uint8_t> frame = ColourFrame();
  for (int run = 0; run < 2; ++run) {
    CFcDstTif8 writer(Params("rec", 1));
    writer.Open(kW, kH, 2);
    writer.WriteFrame(0, 0, Header(), frame.data());
    writer.WriteFrame(0, 1, Header(), frame.data());
  }
  for (int n = 0; n < 4; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "rec_%08d.tif", n);
    EXPECT_TRUE(fs::exists(dir_ / name)) << name;
  }
}

TEST_F(FcDstWriters, SequenceFilesReadBack) {
  const std::vector<uint8_t> frame = ColourFrame();
  std::vector<uint8_t> words(size_t(kW) * kH * 6);
  for (size_t i = 0; i < words.size(); ++i) words[i] = uint8_t(i * 13);

  // TIFF: the form's file through the TIFF model.
  struct TiffCase {
    int32_t type;
    const std::vector<uint8_t>* pixels;
    int64_t bytes;
    uint32_t bits;
  };
  const TiffCase tiffs[] = {
      {2, &frame, int64_t{kW} * kH * 3 + 640, 24},
      {1, &frame, int64_t{kW} * kH + 640, 8},
      {6, &words, int64_t{kW} * kH * 2 + 640, 16},
      {7, &words, int64_t{kW} * kH * 2 + 640, 16},
      {8, &words, int64_t{kW} * kH * 6 + 640, 48},
  };
  for (const TiffCase& c : tiffs) {
    SCOPED_TRACE(c.type);
    const std::string name = "t" + std::to_string(c.type);
    auto writer = MakeFcDst(Params(name, c.type), kW, kH);
    writer->Open(kW, kH, 1);
    EXPECT_EQ(writer->WriteFrame(0, 0, Header(), c.pixels->data()), c.bytes);
    const fs::path file = dir_ / (name + "_00000000.tif");
    ulvo::VeyTiffFile back;
    ASSERT_EQ(back.LoadChecked(file.string(), 0), 1);
    EXPECT_EQ(back.GetBitDepthTag(), c.bits);
    EXPECT_EQ(back.GetImageWidth(), uint32_t(kW));
    const std::vector<uint8_t>& image = back.ImageData();
    if (c.type == 2) {  // top row first, red first
      EXPECT_EQ(image[0], 128);
      EXPECT_EQ(image[2], 0);
      EXPECT_EQ(image[(size_t(kH - 1) * kW) * 3 + 1], uint8_t(5 * (kH - 1)));
    } else if (c.type == 1) {
      EXPECT_EQ(image[5], 20);  // blue of pixel 5 of the top row
    } else {
      EXPECT_TRUE(std::equal(image.begin(), image.end(), c.pixels->begin()));
    }
    Keep(file, "output-type" + std::to_string(c.type) + ".tif");
  }

  // BMP: decoded back, colour and grey.
  for (int32_t type : {4, 3}) {
    SCOPED_TRACE(type);
    const std::string name = "b" + std::to_string(type);
    auto writer = MakeFcDst(Params(name, type), kW, kH);
    writer->Open(kW, kH, 1);
    EXPECT_EQ(writer->WriteFrame(0, 0, Header(), frame.data()), int64_t{kW} * kH * (type == 4 ? 3 : 1) + 40);
    const fs::path file = dir_ / (name + "_00000000.bmp");
    platform::gdi::Dib dib;
    ASSERT_EQ(platform::gdi::readBmpFile(file.string(), dib), platform::gdi::BmpStatus::Ok);
    EXPECT_EQ(dib.width(), kW);
    EXPECT_EQ(dib.height(), kH);
    EXPECT_EQ(dib.bitCount(), type == 4 ? 24 : 8);
    const uint8_t* top = dib.scanLine(2);
    if (type == 4) {
      EXPECT_EQ(top[3 * 7], 28);
      EXPECT_EQ(top[3 * 7 + 1], 10);
      EXPECT_EQ(top[3 * 7 + 2], 128);
    } else {
      // (9667 G + 4915 R + 1802 B) / 16384 of (B 28, G 10, R 128).
      EXPECT_EQ(top[7], (10 * 9667 + 128 * 4915 + 28 * 1802) >> 14);
      EXPECT_EQ(dib.palette().size(), 256u);
    }
    Keep(file, "output-type" + std::to_string(type) + ".bmp");
  }

  // JPEG: decoded back close to the frame.
  FcDstParams jp = Params("j", 5);
  jp.FcAviQuality = 9500;
  auto jpg = MakeFcDst(jp, kW, kH);
  jpg->Open(kW, kH, 1);
  const int64_t coded = jpg->WriteFrame(0, 0, Header(), frame.data());
  const fs::path file = dir_ / "j_00000000.jpg";
  const std::vector<uint8_t> data = FileBytes(file);
  ASSERT_EQ(int64_t(data.size()), coded);
  std::vector<uint8_t> back(frame.size());
  ASSERT_EQ(ulvo::JpegDecodeFrame(data.data(), data.size(), back.data(), back.size(), 0).code, 0);
  double difference = 0;
  for (size_t i = 0; i < back.size(); ++i) difference += std::abs(int(back[i]) - int(frame[i]));
  EXPECT_LT(difference / double(back.size()), 3.0);
  Keep(file, "output-type5.jpg");
}

TEST_F(FcDstWriters, JpegFrameLargerThanItsPixelsIsWrittenWhole) {
  // Noise at quality 100 codes to more than w × h × 3 bytes: the buffer grows.
  std::vector<uint8_t> noise(size_t(16) * 8 * 3);
  uint32_t seed = 1;
  for (uint8_t& b : noise) b = uint8_t((seed = seed * 1103515245 + 12345) >> 16);
  FcDstParams p = Params("n", 5);
  p.FcAviQuality = 100;  // read on the 0-10000 scale: quality 1
  EXPECT_EQ(CFcDstJpg::CoderQuality(100), 1);
  EXPECT_EQ(CFcDstJpg::CoderQuality(7500), 75);
  EXPECT_EQ(CFcDstJpg::CoderQuality(75), 75);
  p.FcAviQuality = 99;
  CFcDstJpg writer(p, 16, 8);
  writer.Open(16, 8, 1);
  const int64_t coded = writer.WriteFrame(0, 0, Header(16, 8), noise.data());
  EXPECT_GT(coded, int64_t(noise.size()));
  const std::vector<uint8_t> data = FileBytes(dir_ / "n_00000000.jpg");
  ASSERT_EQ(int64_t(data.size()), coded);
  std::vector<uint8_t> back(noise.size());
  EXPECT_EQ(ulvo::JpegDecodeFrame(data.data(), data.size(), back.data(), back.size(), 0).code, 0);
}

// Reads every frame and the text chunk of an AVI file.
struct AviContents {
  int frames = 0;
  std::vector<std::vector<uint8_t>> pictures;
  std::string text;
  uint32_t compression = 0;
  uint16_t bits = 0;
};

AviContents ReadAvi(const std::string& path) {
  AviContents c;
  ulvo::AVI2 avi(path, 1);
  if (avi.Parse() != 1) return c;
  c.frames = avi.GetFrameCount(0);
  c.compression = avi.GetCompression(0);
  const std::vector<uint8_t>& stored = avi.VideoStreams().at(0).format;
  c.bits = uint16_t(stored[14] | stored[15] << 8);
  uint32_t size = 0;
  avi.GetOutputFormat(nullptr, size, 0);
  std::vector<uint8_t> format(size);
  avi.GetOutputFormat(format.data(), size, 0);
  avi.BeginDecompress(0);
  const platform::vfw::VideoFormatInfo out = platform::vfw::ReadVideoFormat(format);
  for (int f = 0; f < c.frames; ++f) {
    std::vector<uint8_t> bits(platform::vfw::FrameBytes(out));
    if (avi.ReadFrame(0, f, format.data(), bits.data(), bits.size()) == 1) c.pictures.push_back(bits);
  }
  uint32_t textSize = 0;
  if (avi.GetStreamChunk(0, platform::vfw::kFccTxts, nullptr, textSize) == 1) {
    c.text.resize(textSize);
    avi.GetStreamChunk(0, platform::vfw::kFccTxts, c.text.data(), textSize);
    c.text.resize(c.text.find_last_not_of('\0') + 1);  // the chunk is padded to an even size
  }
  return c;
}

TEST_F(FcDstWriters, AviFilesOfEveryKindReadBack) {
  const std::vector<uint8_t> frames[] = {ColourFrame(0), ColourFrame(40), ColourFrame(80)};
  struct Case {
    const char* name;
    int32_t type;
    uint32_t fcc;
    uint8_t soft;
    uint32_t compression;  // as stored
    uint16_t bits;
  };
  const Case cases[] = {
      {"dib.avi", 0, kFourCcDib, 0, 0, 24},
      {"grey.avi", 10, kFourCcMjpg, 0, 0, 8},
      {"mjpeg.avi", 0, kFourCcMjpg, 1, kFourCcMjpg, 24},
      {"codec.avi", 0, kFourCcMjpg, 0, kFourCcMjpg, 24},
  };
  const std::string first = "File Type : .avi\nFrame_Rate: 500\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcDstParams p = Params(c.name, c.type);
    p.FcAviFcc = c.fcc;
    p.FcAviSoftMjpg = c.soft;
    auto writer = MakeFcDst(p, kW, kH);
    auto* avi = dynamic_cast<CFcDstAvi*>(writer.get());
    ASSERT_NE(avi, nullptr);
    avi->SetTextStream(first);
    ASSERT_EQ(avi->Open(kW, kH, 3), 1);
    for (const auto& f : frames) EXPECT_GT(avi->WriteFrame(0, 0, Header(), f.data()), 0);
    // Same length: rewritten in place; one byte more: refused, nothing changes.
    std::string same = first;
    same[same.size() - 2] = '1';
    EXPECT_EQ(avi->RewriteTextChunk(same), 1);
    EXPECT_EQ(avi->RewriteTextChunk(same + "!"), 0);
    EXPECT_EQ(avi->GetAviText(), same);
    ASSERT_TRUE(avi->Close());

    const AviContents back = ReadAvi(avi->GetOutputPath());
    EXPECT_EQ(back.frames, 3);
    EXPECT_EQ(back.text, same);
    EXPECT_EQ(back.compression, c.compression);
    EXPECT_EQ(back.bits, c.bits);
    ASSERT_EQ(back.pictures.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
      const std::vector<uint8_t>& got = back.pictures[k];
      if (c.type == 10) {
        // The grey frame is the blue byte of each pixel.
        ASSERT_EQ(got.size(), size_t(kW) * kH);
        for (size_t i = 0; i < got.size(); i += 97) EXPECT_EQ(got[i], frames[k][3 * i]) << i;
        continue;
      }
      ASSERT_EQ(got.size(), frames[k].size());
      if (c.fcc == kFourCcDib) {
        EXPECT_EQ(got, frames[k]);
      } else {
        double difference = 0;
        for (size_t i = 0; i < got.size(); ++i) difference += std::abs(int(got[i]) - int(frames[k][i]));
        EXPECT_LT(difference / double(got.size()), 6.0);
      }
    }
    Keep(avi->GetOutputPath(), std::string("output-") + c.name);
  }

  // The information text beside the output, from the writer's builder.
  CFcDstAvi withText(Params("texted.avi"), [](InfoTextForm) { return std::make_unique<RecordingBuilder>(); });
  ASSERT_TRUE(withText.WriteInfoText());
  const std::vector<uint8_t> text = FileBytes(withText.InfoPath());
  EXPECT_EQ(std::string(text.begin(), text.end()), "File Type : .avi\n");
  EXPECT_EQ(withText.GetInfoText(), "File Type : .avi\n");
  CFcDstBmp noBuilder(Params("seq"));
  EXPECT_FALSE(noBuilder.WriteInfoText());
  EXPECT_FALSE(fs::exists(noBuilder.InfoPath()));
}

TEST_F(FcDstWriters, GreyAndMotionJpegFramesAreWrittenUnderTheWriterLock) {
  const std::vector<uint8_t> frame = ColourFrame();
  struct Case {
    const char* name;
    int32_t type;
    uint8_t soft;
    bool locks;
  };
  const Case cases[] = {{"grey.avi", 10, 0, true}, {"mjpeg.avi", 0, 1, true}, {"dib.avi", 0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcDstParams p = Params(c.name, c.type);
    p.FcAviFcc = c.soft ? kFourCcMjpg : kFourCcDib;
    p.FcAviSoftMjpg = c.soft;
    auto writer = MakeFcDst(p, kW, kH);
    ASSERT_EQ(writer->Open(kW, kH, 2), 1);
    {
      // Another camera's writer holds the lock: the grey and motion-JPEG writes wait for it.
      std::unique_lock held(FcDstWriterLock());
      auto write = std::async(std::launch::async, [&] { return writer->WriteFrame(0, 0, Header(), frame.data()); });
      const auto wait = c.locks ? std::chrono::milliseconds(100) : std::chrono::milliseconds(5000);
      EXPECT_EQ(write.wait_for(wait) == std::future_status::ready, !c.locks);
      held.unlock();
      EXPECT_GT(write.get(), 0);
    }
    // A write that fails gives the lock back as it raises.
    ASSERT_TRUE(writer->Close());
    EXPECT_THROW(writer->WriteFrame(0, 1, Header(), frame.data()), ulvo::ulvoException);
    const bool free = FcDstWriterLock().try_lock();
    EXPECT_TRUE(free);
    if (free) FcDstWriterLock().unlock();
  }
}

TEST_F(FcDstWriters, AviRowsOfAnyWidthArePaddedAsBitmapRows) {
  // 6 pixels: 18-byte colour rows and 6-byte grey rows, both padded to 20 and 8 in the file.
  constexpr int32_t w = 6, h = 4;
  std::vector<uint8_t> frame(size_t(w) * h * 3);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = uint8_t(40 + 5 * i);
  for (int32_t type : {0, 10}) {
    SCOPED_TRACE(type);
    FcDstParams p = Params(type == 0 ? "odd.avi" : "oddgrey.avi", type);
    auto writer = MakeFcDst(p, w, h);
    auto* avi = dynamic_cast<CFcDstAvi*>(writer.get());
    ASSERT_EQ(avi->Open(w, h, 1), 1);
    avi->WriteFrame(0, 0, Header(w, h), frame.data());
    ASSERT_TRUE(avi->Close());
    const AviContents back = ReadAvi(avi->GetOutputPath());
    ASSERT_EQ(back.pictures.size(), 1u);
    const size_t bytes = type == 0 ? 3 : 1, stride = (w * bytes + 3) / 4 * 4;
    ASSERT_EQ(back.pictures[0].size(), stride * h);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        EXPECT_EQ(back.pictures[0][y * stride + x * bytes], frame[(size_t(y) * w + x) * 3]) << x << "," << y;
  }
}

}  // namespace
