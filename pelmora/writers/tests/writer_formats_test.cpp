// A generated JD recording converted to every output format, each output read back: the frames
// are the developed frames (exactly for the uncompressed formats, closely for JPEG), the TIFF
// tags and layout, the BMP headers, the AVI frame count, rate and "txts" text, the recorded-file
// copy's frames. One sample of each kind is kept under the build's test-output folder.
#include <cstring>

#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "pelmora/writers/StillConvertingDlg.h"
#include "pelmora/writers/tests/WriterTestUtil.h"
#include "platform/gdi/BmpFile.h"
#include "platform/vfw/vfw.h"
#include "ulvolib/avi/AVI2.h"
#include "ulvolib/image/JpegCodec.h"
#include "ulvolib/image/VeyTiffFile.h"

namespace pelmora::testing {
namespace {

namespace gdi = platform::gdi;
namespace vfw = platform::vfw;

struct AviCase {
  const char* name;
  bool avi2;
  bool softwareMjpeg;
  uint32_t fourcc;
  int bitDepth;
  bool exact;
};

class WriterFormats : public WriterTest {
 protected:
  // The developed frame's rows.
  std::vector<uint8_t> Rows(JdSourceDoc& doc, int frame) {
    const std::vector<uint8_t> dib = doc.Develop(0, frame);
    return {dib.begin() + 40, dib.end()};
  }
};

TEST_F(WriterFormats, AviOfEveryWriterAndBackEnd) {
  const AviCase cases[] = {
      {"avi_codec_dib", false, false, vfw::kFccDIB, 24, true},
      {"avi_codec_mjpg", false, false, vfw::kFccMJPG, 24, false},
      {"avi_odml_dib", true, false, vfw::kFccDIB, 24, true},
      {"avi_odml_grey8", true, false, vfw::kFccMJPG, 8, true},
      {"avi_mjpeg", false, true, vfw::kFccMJPG, 24, false},
      {"avi_odml_mjpeg", true, true, vfw::kFccMJPG, 24, false},
  };
  for (const AviCase& c : cases) {
    SCOPED_TRACE(c.name);
    JdSourceDoc doc;
    RecordingHost host;
    ConversionDocSettings& s = doc.Settings();
    s.avi2 = c.avi2;
    s.softwareMjpeg = c.softwareMjpeg;
    s.fourcc = c.fourcc;
    s.outputBitDepth = c.bitDepth;
    s.quality = 9000;
    s.aviScale = 1;
    s.aviRate = 25;
    const std::string path = Path(std::string(c.name) + ".avi");
    ASSERT_EQ(Convert(doc, host, path), 1);
    EXPECT_EQ(host.codes.front(), kConvStarted);
    EXPECT_EQ(host.codes.back(), kConvDone);

    ulvo::AVI2 avi(path, ulvo::kOpenRead);
    ASSERT_EQ(avi.Parse(), 1);
    EXPECT_EQ(avi.IsAvi20(), c.avi2 ? 1 : 0);
    ASSERT_EQ(avi.GetFrameCount(0), 6);
    EXPECT_DOUBLE_EQ(avi.GetFrameRate(0), 25.0);
    uint32_t size = 0;
    ASSERT_EQ(avi.GetStreamChunk(0, vfw::kFccTxts, nullptr, size), 1);
    std::string text(size, '\0');
    ASSERT_EQ(avi.GetStreamChunk(0, vfw::kFccTxts, text.data(), size), 1);
    EXPECT_NE(text.find("Camera : JD test recording\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[CONV_PARAM]"), std::string::npos) << text;
    if (!c.softwareMjpeg) {
      EXPECT_NE(text.find("FCC HANDLER : " + std::string(c.bitDepth == 8 ? "DIB " : vfw::FourCCText(c.fourcc))),
                std::string::npos);
    }
    EXPECT_NE(text.find("QUALITY : 9000\n"), std::string::npos);

    uint32_t formatSize = 0;
    ASSERT_EQ(avi.GetOutputFormat(nullptr, formatSize, 0), 1);
    std::vector<uint8_t> format(formatSize);
    ASSERT_EQ(avi.GetOutputFormat(format.data(), formatSize, 0), 1);
    const gdi::BITMAPINFOHEADER h = gdi::decodeInfoHeader(format.data());
    ASSERT_EQ(h.biWidth, doc.Width());
    ASSERT_EQ(h.biHeight, doc.Height());
    ASSERT_EQ(avi.BeginDecompress(0), 1);
    for (int f = 0; f < 6; ++f) {
      std::vector<uint8_t> bits(h.biSizeImage);
      ASSERT_EQ(avi.ReadFrame(0, f, format.data(), bits.data(), bits.size()), 1) << f;
      const std::vector<uint8_t> rows = Rows(doc, f);
      if (c.bitDepth == 8) {
        ASSERT_EQ(h.biBitCount, 8);
        for (size_t p = 0; p < bits.size(); ++p) ASSERT_EQ(bits[p], rows[3 * p]) << p;
      } else if (c.exact) {
        EXPECT_EQ(bits, rows) << f;
      } else {
        EXPECT_LT(MeanDifference(bits.data(), rows.data(), rows.size()), 4.0) << f;
      }
    }
    avi.EndDecompress(0);
    // The information file beside the movie.
    const std::string info = ReadText(Path(std::string(c.name) + "_avi.txt"));
    EXPECT_NE(info.find("Camera : JD test recording\n"), std::string::npos);
    EXPECT_EQ(Files().size(), 2u);  // the movie and its text; nothing temporary left
    Keep(path, std::string("writer_") + c.name + "_64x48.avi");
    std::filesystem::remove(path);
    std::filesystem::remove(Path(std::string(c.name) + "_avi.txt"));
  }
}

TEST_F(WriterFormats, TiffSequencesGreyAndColour) {
  for (int depth : {24, 8}) {
    SCOPED_TRACE(depth);
    JdSourceDoc doc;
    RecordingHost host;
    doc.Settings().outputBitDepth = depth;
    ASSERT_EQ(Convert(doc, host, Path("scene.tif")), 1);
    const std::vector<std::string> expected = {"scene_00000000.tif", "scene_00000001.tif", "scene_00000002.tif",
                                               "scene_00000003.tif", "scene_00000004.tif", "scene_00000005.tif",
                                               "scene_tif.txt"};
    EXPECT_EQ(Files(), expected);
    const int w = doc.Width(), h = doc.Height();
    const size_t stride = gdi::dibStride(w, 24);
    for (int f = 0; f < 6; ++f) {
      ulvo::VeyTiffFile t;
      ASSERT_EQ(t.Read(Path(expected[f]), 0), 1);
      EXPECT_EQ(t.GetImageWidth(), static_cast<uint32_t>(w));
      EXPECT_EQ(t.GetImageLength(), static_cast<uint32_t>(h));
      EXPECT_EQ(t.GetStripOffset(), 640u);
      EXPECT_EQ(t.FindEntry(ulvo::TiffFile::kSourceBitDepth)->Value(0), depth);
      const std::vector<uint8_t> rows = Rows(doc, f);
      std::vector<uint8_t> top;
      for (int r = 0; r < h; ++r) {
        const uint8_t* src = rows.data() + size_t(h - 1 - r) * stride;
        for (int x = 0; x < w; ++x) {
          if (depth == 8) {
            top.push_back(src[3 * x]);
          } else {
            top.push_back(src[3 * x + 2]);
            top.push_back(src[3 * x + 1]);
            top.push_back(src[3 * x]);
          }
        }
      }
      EXPECT_EQ(t.ImageData(), top) << f;
    }
    Keep(Path(expected[0]), depth == 8 ? "writer_tiff_grey8_64x48.tif" : "writer_tiff_rgb24_64x48.tif");
    Keep(Path("scene_tif.txt"), "writer_information_scene_tif.txt");
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
}

TEST_F(WriterFormats, CustomTiffFromTheServersImages) {
  struct Case {
    int depth;
    const char* model;
    int16_t type;
    uint32_t samples, bitsPerPixel;
  };
  for (const Case& c : {Case{16, "RAW2", kConvImageRaw16, 1, 16}, Case{16, "", kConvImageGrey16, 1, 16},
                        Case{48, "", kConvImageRgb48, 3, 48}}) {
    SCOPED_TRACE(c.type);
    JdSourceDoc doc;
    RecordingHost host;
    doc.Settings().outputBitDepth = c.depth;
    doc.Settings().cameraModel = c.model;
    ASSERT_EQ(Convert(doc, host, Path("raw.tif")), 1);
    EXPECT_NE(dynamic_cast<CTiffCustomConvertingDlg*>(writer_.get()), nullptr);
    for (int f = 0; f < 6; ++f) {
      ulvo::VeyTiffFile t;
      ASSERT_EQ(t.Read(Path("raw_0000000" + std::to_string(f) + ".tif"), 0), 1);
      EXPECT_EQ(t.GetSamplesPerPixel(), c.samples);
      EXPECT_EQ(t.GetBitsPerPixel(), c.bitsPerPixel);
      EXPECT_EQ(t.ImageData(), doc.ConvImage(0, f, c.type)) << f;
    }
    EXPECT_TRUE(std::filesystem::exists(Path("raw_tif.txt")));
    if (c.type == kConvImageRgb48) Keep(Path("raw_00000000.tif"), "writer_tiff_rgb48_64x48.tif");
    if (c.type == kConvImageRaw16) Keep(Path("raw_00000000.tif"), "writer_tiff_raw16_64x48.tif");
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  // A raw conversion refuses 16-bit raw output at once.
  JdSourceDoc doc;
  RecordingHost host;
  doc.Settings().outputBitDepth = 16;
  doc.Settings().cameraModel = "RAW2";
  doc.Settings().rawConversion = true;
  EXPECT_EQ(Convert(doc, host, Path("refused.tif")), 0);
  EXPECT_TRUE(doc.developed.empty());
}

TEST_F(WriterFormats, BmpGreyAndColourHeaders) {
  for (int depth : {24, 8}) {
    SCOPED_TRACE(depth);
    JdSourceDoc doc;
    RecordingHost host;
    doc.Settings().outputBitDepth = depth;
    ASSERT_EQ(Convert(doc, host, Path("frame.bmp")), 1);
    const int w = doc.Width(), h = doc.Height();
    const std::vector<uint8_t> file = ReadAll(Path("frame_00000003.bmp"));
    const gdi::BITMAPFILEHEADER fh = gdi::decodeFileHeader(file.data());
    const gdi::BITMAPINFOHEADER ih = gdi::decodeInfoHeader(file.data() + 14);
    const std::vector<uint8_t> rows = Rows(doc, 3);
    EXPECT_EQ(fh.bfType, 0x4D42);
    EXPECT_EQ(ih.biWidth, w);
    EXPECT_EQ(ih.biHeight, h);
    if (depth == 24) {
      EXPECT_EQ(fh.bfOffBits, 54u);
      EXPECT_EQ(fh.bfSize, 54u + w * h * 3);
      EXPECT_EQ(ih.biBitCount, 24);
      ASSERT_EQ(file.size(), fh.bfSize);
      EXPECT_TRUE(std::equal(rows.begin(), rows.end(), file.begin() + 54));
    } else {
      EXPECT_EQ(fh.bfOffBits, 1078u);
      EXPECT_EQ(fh.bfSize, 1078u + w * h);
      EXPECT_EQ(ih.biBitCount, 8);
      EXPECT_EQ(ih.biSizeImage, 0u);
      ASSERT_EQ(file.size(), fh.bfSize);
      for (int i = 0; i < 256; ++i)
        ASSERT_TRUE(file[54 + 4 * i] == i && file[55 + 4 * i] == i && file[56 + 4 * i] == i && file[57 + 4 * i] == 0);
      for (size_t p = 0; p < size_t(w) * h; ++p) ASSERT_EQ(file[1078 + p], rows[3 * p]) << p;
    }
    gdi::Dib back;
    EXPECT_EQ(gdi::readBmpFile(Path("frame_00000003.bmp"), back), gdi::BmpStatus::Ok);
    Keep(Path("frame_00000003.bmp"), depth == 8 ? "writer_bmp_grey8_64x48.bmp" : "writer_bmp_rgb24_64x48.bmp");
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
}

TEST_F(WriterFormats, JpegSequenceDecodesToTheDevelopedFrames) {
  JdSourceDoc doc;
  RecordingHost host;
  doc.Settings().quality = 9500;
  ASSERT_EQ(Convert(doc, host, Path("shot.jpg")), 1);
  for (int f = 0; f < 6; ++f) {
    const std::vector<uint8_t> jpeg = ReadAll(Path("shot_0000000" + std::to_string(f) + ".jpg"));
    ASSERT_GT(jpeg.size(), 100u);
    const std::vector<uint8_t> rows = Rows(doc, f);
    std::vector<uint8_t> bits(rows.size());
    ASSERT_EQ(ulvo::JpegDecodeFrame(jpeg.data(), jpeg.size(), bits.data(), bits.size(), ulvo::kJpegDctFloat).code, 0);
    EXPECT_LT(MeanDifference(bits.data(), rows.data(), rows.size()), 4.0) << f;
  }
  EXPECT_NE(ReadText(Path("shot_jpg.txt")).find("Quality : 9500\n\nShutterSpeed : 1/5000\n"), std::string::npos);
  Keep(Path("shot_00000000.jpg"), "writer_jpeg_64x48.jpg");
  // The coder's quality from the 0..10000 scale.
  EXPECT_EQ(CJpegConvertingDlg::JpegQuality(100), 1);
  EXPECT_EQ(CJpegConvertingDlg::JpegQuality(10000), 100);
  EXPECT_EQ(CJpegConvertingDlg::JpegQuality(99), 99);
}

TEST_F(WriterFormats, RecordedFileCopyOfARange) {
  JdSourceDoc doc;
  RecordingHost host;
  doc.rangeBegin = {0, 1};
  doc.rangeEnd = {0, 4};
  ASSERT_EQ(Convert(doc, host, Path("part.pkv")), 1);
  EXPECT_EQ(host.codes, (std::vector<int>{kConvStarted, kConvDone}));
  EXPECT_EQ(host.values.front(), 4);
  jd_pkvd_fc::JdIPKVD copy(Path("part.pkv"), true);
  for (int f = 1; f <= 4; ++f) {
    const uint8_t* a = copy.ReadFrame(0, f);
    ASSERT_NE(a, nullptr);
    const std::vector<uint8_t> stored(a, a + copy.GetFrameBytes());
    const uint8_t* b = doc.Reader().ReadFrame(0, f);
    EXPECT_TRUE(std::equal(stored.begin(), stored.end(), b)) << f;
  }
  Keep(Path("part.pkv"), "writer_range_copy.pkv");

  // A full disk reported by the server: the disk-full report, the limit flag, no file.
  doc.failWritePkvdErrno = ENOSPC;
  EXPECT_EQ(Convert(doc, host, Path("full.pkv")), 0);
  EXPECT_EQ(doc.Settings().stoppedByLimit, 1);
  ASSERT_FALSE(host.aborts.empty());
  EXPECT_EQ(host.aborts.back(), Path("full.pkv") + " Cause : Disk Full.");
  EXPECT_FALSE(std::filesystem::exists(Path("full.pkv")));
}

}  // namespace
}  // namespace pelmora::testing
