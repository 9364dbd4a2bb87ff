// Image sequences, the JPEG icon, AVI sources and recorded-file copies through the exports: a
// recording converted into numbered BMP, JPEG and TIFF files and an icon, each folder with its
// information file; those folders (and folders made by hand) converted back with their frame
// numbers; AVI files read with their own information text; frame ranges copied into recorded
// files.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/superimpose/testing/ColourArea.h"
#include "pkvdconv/converters/ConverterFromPkvd.h"
#include "pkvdconv/converters/ConverterFromSeq.h"
#include "pkvdconv/tests/LibraryHarness.h"
#include "pkvdconv/tests/RecordingMaker.h"
#include "pkvdconv/tests/ServerSetup.h"
#include "pkvdconv/tests/TestFiles.h"
#include "platform/gdi/BmpFile.h"
#include "platform/vfw/riff.h"
#include "ulvolib/image/JpegCodec.h"
#include "ulvolib/image/VeyTiffFile.h"

namespace pkvdconv {
namespace {

namespace fs = std::filesystem;
namespace gdi = platform::gdi;
using test::AviFile;
using test::Library;
using test::TempFolder;

std::string WithoutCarriageReturns(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
  return s;
}

// The information text of the fixture recording converted under the parameter lines.
std::string Golden(const std::string& length, const std::string& size, const std::string& extension, int first,
                   int last, const std::string& lines) {
  const std::string cls = lines.find("CONVERT_TYPE=2") != std::string::npos ? "2" : "1";
  return "ID: 65\nType: jd-ZR5\nCID: 0007\nDrpVersion: 2.03\nPKVD_Version: 10000\nPKVD_Length: " + length +
         "\nMedia_Type: NON\nTopFrame: 0\nBottomFrame: 9\nRec_Time: 24/03/05 06:07:08.009000\nScene_No.: 12\n"
         "TriggerSelect: START\nTriggerValue: 0\nComment: batch\nFrame_SRC_Rate: 1000\nFrame_SRC_Size: 128x96\n"
         "Shutter_SRC_Speed: 5k\nShutterValueNumerator: 1\nShutterValueDenominator: 5000\nSensorTemp: 0\n"
         "SyncStatus: \nSensor Filter: RGB1\nCameraSN: 04D2\nEventFrameList:   \nEventTimeList: \n\n"
         "Frame_Rate: 1000\nFrame_Size: " + size + "\nShutter_Speed: 5k\nFile Type : " + extension +
         "\nConversion Range : " + std::to_string(first) + "  -> " + std::to_string(last) +
         "\n\nCONV_TYPE_TARGET=" + cls + "\nCONV_TYPE_ACTUAL=" + cls + "\n\n[CONV_PARAM]\n" + lines + "\n";
}

// Runs a tool of the system on a file when it is installed; its output, or "" without it.
bool RunTool(const std::string& tool, const std::string& file, std::string& output) {
  if (std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) != 0) return false;
  const std::string out = file + "." + tool + ".txt";
  const int rc = std::system((tool + " '" + file + "' >'" + out + "' 2>&1").c_str());
  output = test::ReadAll(out);
  EXPECT_EQ(rc, 0) << tool << " " << file << "\n" << output;
  return true;
}

void KeepSample(const std::string& file, const std::string& name) {
  fs::copy_file(file, test::SampleFolder() + "/" + name, fs::copy_options::overwrite_existing);
}

// The recording's developed frame as top-down RGB rows (a TIFF strip's order).
std::vector<uint8_t> TopDownRgb(const gdi::Dib& frame) {
  std::vector<uint8_t> rgb;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x) {
      const gdi::COLORREF c = frame.pixel(x, y);
      rgb.insert(rgb.end(), {gdi::GetRValue(c), gdi::GetGValue(c), gdi::GetBValue(c)});
    }
  return rgb;
}

class Sequences : public ::testing::Test {
 protected:
  void SetUp() override {
    recording_ = test::WriteRecording(dir_.File("take.pkv"), {});
    length_ = std::to_string(fs::file_size(recording_));
  }
  std::string Fcv(const std::string& name, const std::string& lines) { return test::WriteFcv(dir_.File(name), lines); }
  // Starts a conversion and waits for its end; its status (1 done).
  uint8_t Convert(const std::string& source, const std::string& base, const std::string& destination,
                  uint8_t sourceKind, uint8_t destinationKind, const std::string& fcv) {
    uint8_t result = 9;
    lib_.TransferFormat2B(source.c_str(), base.c_str(), destination.c_str(), sourceKind, destinationKind, fcv.c_str(),
                          &result);
    int32_t code = 0, sub = 0;
    EXPECT_EQ(result, 0) << lib_.Error(code, sub);
    if (result != 0) return 0;
    return lib_.Wait(source, destinationKind);
  }
  std::vector<std::string> FilesOf(const std::string& folder, const std::string& extension) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().extension() == "." + extension) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempFolder dir_;
  Library lib_;
  std::string recording_;
  std::string length_;
};

TEST_F(Sequences, RecordingToNumberedImages) {
  const std::vector<gdi::Dib> developed = test::Developed(recording_, 10);
  struct Case {
    const char* name;
    uint8_t kind;
    const char* lines;
    const char* extension;
    const char* size;
    int first, last;
  };
  const Case cases[] = {
      {"bmpcolour", 14, "BEGIN_FRAME=3\nEND_FRAME=6\n", "bmp", "128x96", 3, 6},
      {"bmpgrey", 14, "IMAGE_TYPE=BW\nCUT_SEL=2\nCRECT_X=0\nCRECT_Y=0\nCRECT_W=10\nCRECT_H=6\n", "bmp", "10x6", 0, 9},
      {"jpeg", 16, "JPEGSEQ_QUALITY=9000\n", "jpg", "128x96", 0, 9},
      {"tiff8", 15, "", "tif", "128x96", 0, 9},
      {"tiff16raw", 15, "BPC=16\nCH_COUNT=1\nIMAGE_TYPE=RAW2\n", "tif", "128x96", 0, 9},
      {"tiff16rgb", 15, "BPC=16\nCH_COUNT=3\nCONVERT_TYPE=2\n", "tif", "128x96", 0, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = dir_.File(c.name);
    ASSERT_EQ(Convert(recording_, "", folder, 11, c.kind, Fcv(std::string(c.name) + ".fcv", c.lines)), 1)
        << lib_.ErrorCode();
    const std::vector<std::string> files = FilesOf(folder, c.extension);
    ASSERT_EQ(files.size(), static_cast<size_t>(c.last - c.first + 1));
    // Numbered from the range's first frame, whatever it is.
    EXPECT_EQ(files.front(), std::string(c.name) + "_00000000." + c.extension);
    const std::string side = test::ReadAll(folder + "/" + c.name + "_" + c.extension + ".txt");
    EXPECT_NE(side.find("\r\n"), std::string::npos);
    EXPECT_EQ(WithoutCarriageReturns(side), Golden(length_, c.size, c.extension, c.first, c.last, c.lines));
    const std::string first = folder + "/" + files.front();
    KeepSample(first, std::string("sequence_") + c.name + "." + c.extension);
    std::string tool;
    const std::string kind = c.name;
    if (kind == "bmpcolour") {
      for (size_t i = 0; i < files.size(); ++i) {
        gdi::Dib dib;
        ASSERT_EQ(gdi::readBmpFile(folder + "/" + files[i], dib), gdi::BmpStatus::Ok);
        const gdi::Dib& want = developed[static_cast<size_t>(c.first) + i];
        ASSERT_EQ(dib.sizeImage(), want.sizeImage());
        EXPECT_TRUE(std::equal(dib.bits(), dib.bits() + dib.sizeImage(), want.bits())) << i;
      }
      KeepSample(folder + "/" + c.name + "_bmp.txt", "sequence_bmpcolour_bmp.txt");
    } else if (kind == "bmpgrey") {
      // Rows of 10 bytes padded to 12 behind 1078 bytes of headers and grey table.
      const std::string bytes = test::ReadAll(first);
      ASSERT_EQ(bytes.size(), 1078u + 12 * 6);
      EXPECT_EQ(static_cast<uint8_t>(bytes[10]) | static_cast<uint8_t>(bytes[11]) << 8, 1078);
      EXPECT_EQ(static_cast<uint8_t>(bytes[28]), 8);
      gdi::Dib dib;
      ASSERT_EQ(gdi::readBmpFile(first, dib), gdi::BmpStatus::Ok);
      EXPECT_EQ(dib.width(), 10);
      EXPECT_EQ(dib.height(), 6);
      EXPECT_EQ(dib.bitCount(), 8);
    } else if (kind == "jpeg") {
      const std::string bytes = test::ReadAll(first);
      ulvo::JpegInfo info;
      ASSERT_EQ(ulvo::JpegReadHeader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), info), 0);
      EXPECT_EQ(info.width, 128);
      EXPECT_EQ(info.height, 96);
      gdi::Dib decoded(128, 96, 24);
      ASSERT_EQ(ulvo::JpegDecodeFrame(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), decoded.bits(),
                                      decoded.sizeImage(), ulvo::kJpegDctIslow)
                    .code,
                0);
      EXPECT_LT(test::MeanDifference(decoded, developed[0]), test::kJpegMeanError);
      if (RunTool("djpeg", first, tool)) EXPECT_NE(tool.size(), 0u);
    } else {
      ulvo::TiffFile tiff;
      ASSERT_EQ(tiff.Read(first, 0), 1);
      EXPECT_EQ(tiff.GetImageWidth(), 128u);
      EXPECT_EQ(tiff.GetImageLength(), 96u);
      const uint32_t samples = kind == "tiff16raw" ? 1 : 3;
      EXPECT_EQ(tiff.GetSamplesPerPixel(), samples);
      EXPECT_EQ(tiff.GetBitsPerPixel(), (kind == "tiff8" ? 8u : 16u) * samples);
      if (kind == "tiff8") EXPECT_EQ(tiff.ImageData(), TopDownRgb(developed[0]));
      if (RunTool("tiffinfo", first, tool)) {
        EXPECT_NE(tool.find("Samples/Pixel: " + std::to_string(samples)), std::string::npos) << tool;
        EXPECT_EQ(tool.find("rror"), std::string::npos) << tool;
      }
    }
  }
}

TEST_F(Sequences, ThePictureIsStampedInItsCornerOfEveryImage) {
  using pelmora::picture_test::AreaOf, pelmora::picture_test::ColourArea, pelmora::picture_test::Stamp;
  const gdi::COLORREF red = gdi::RGB(255, 0, 0);  // the recording's frames hold no pure red
  const std::string logo = dir_.File("logo.bmp"), wide = dir_.File("wide.bmp");
  ASSERT_TRUE(pelmora::picture_test::WritePlainPicture(logo, 20, 10, red));
  ASSERT_TRUE(pelmora::picture_test::WritePlainPicture(wide, 129, 10, red));  // the frames are 128 wide
  const struct {
    const char* name;
    std::string lines;
    ColourArea stamp;
  } cases[] = {
      {"off", "SPI_IMG_SET=0\nSPI_IMG_FILENAME=" + logo + "\n", {}},
      {"corner4", "SPI_IMG_SET=1\nSPI_IMG_SIZE=3\nSPI_IMG_FILENAME=" + logo + "\n", Stamp(128 - 4 - 20, 96 - 4 - 10, 20, 10)},
      {"corner1", "SPI_IMG_SET=1\nSPI_IMG_SIZE=3\nSPI_IMG_POSITION=1\nSPI_CORNOR_PT=6\nSPI_IMG_FILENAME=" + logo + "\n",
       Stamp(6, 6, 20, 10)},
      {"wide", "SPI_IMG_SET=1\nSPI_IMG_SIZE=3\nSPI_IMG_FILENAME=" + wide + "\n", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = dir_.File(c.name);
    ASSERT_EQ(Convert(recording_, "", folder, 11, 14, Fcv(std::string(c.name) + ".fcv", "BEGIN_FRAME=0\nEND_FRAME=1\n" + c.lines)), 1)
        << lib_.ErrorCode();
    const std::vector<std::string> files = FilesOf(folder, "bmp");
    ASSERT_EQ(files.size(), 2u);
    for (const std::string& file : files) {
      gdi::Dib written;
      ASSERT_EQ(gdi::readBmpFile(folder + "/" + file, written), gdi::BmpStatus::Ok);
      EXPECT_EQ(AreaOf(written, red), c.stamp) << file;
    }
    if (std::string(c.name) == "corner4") KeepSample(folder + "/" + files.front(), "sequence_picture.bmp");
  }
}

TEST_F(Sequences, IconOfTheFrameAtT0WithinTheRecording) {
  // A recording of frames 10 to 20: T0_OFFSET 0 lies before it (frame 10), 50 after it (20).
  test::RecordingSpec spec;
  spec.first = 10;
  spec.last = 20;
  const std::string recording = test::WriteRecording(dir_.File("range.pkv"), spec);
  ConverterFromPkvd source;
  source.SetParameters(CConvParam());
  ASSERT_TRUE(source.Open(recording));
  std::vector<uint8_t> buffer(source.frameSize);
  auto iconOf = [&](int32_t frame) {
    uint32_t size = static_cast<uint32_t>(buffer.size());
    EXPECT_TRUE(source.ReadFrame(frame, buffer.data(), size));
    gdi::Dib dib;
    EXPECT_TRUE(gdi::Dib::fromPacked(buffer.data(), size, dib));
    const QImage image(dib.bits(), dib.width(), dib.height(), static_cast<qsizetype>(dib.stride()), QImage::Format_BGR888);
    const QImage scaled = image.mirrored().scaled(120, 90, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    gdi::Dib out(120, 90, 24);
    for (int y = 0; y < 90; ++y)
      for (int x = 0; x < 120; ++x) {
        const QRgb p = scaled.pixel(x, y);
        out.setPixel(x, y, gdi::RGB(qRed(p), qGreen(p), qBlue(p)));
      }
    return out;
  };
  const gdi::Dib at10 = iconOf(10), at20 = iconOf(20);
  source.Close();
  for (const auto& [t0, expected] : {std::pair{0, 10}, std::pair{50, 20}}) {
    SCOPED_TRACE(t0);
    const std::string icon = dir_.File("icon" + std::to_string(t0) + ".jpg");
    ASSERT_EQ(Convert(recording, "", icon, 11, 17, Fcv("icon.fcv", "T0_OFFSET=" + std::to_string(t0) + "\n")), 1);
    const std::string bytes = test::ReadAll(icon);
    ulvo::JpegInfo info;
    ASSERT_EQ(ulvo::JpegReadHeader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), info), 0);
    ASSERT_EQ(info.width, 120);
    ASSERT_EQ(info.height, 90);
    gdi::Dib decoded(120, 90, 24);
    ASSERT_EQ(ulvo::JpegDecodeFrame(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), decoded.bits(),
                                    decoded.sizeImage(), ulvo::kJpegDctIslow)
                  .code,
              0);
    const double to10 = test::MeanDifference(decoded, at10), to20 = test::MeanDifference(decoded, at20);
    if (expected == 10) EXPECT_LT(to10, to20);
    else EXPECT_LT(to20, to10);
    uint8_t check = 9;
    lib_.CheckConvertedFile(icon.c_str(), 17, &check);
    EXPECT_EQ(check, 0);
    KeepSample(icon, "icon_t0_" + std::to_string(t0) + ".jpg");
    std::string tool;
    RunTool("djpeg", icon, tool);
  }
}

TEST_F(Sequences, RecordedFileCopies) {
  struct Case {
    const char* lines;
    int32_t first, last;
  };
  // A reversed range is ignored; a range past the end is clamped.
  for (const Case& c : {Case{"BEGIN_FRAME=8\nEND_FRAME=3\n", 0, 9}, Case{"BEGIN_FRAME=5\nEND_FRAME=50\n", 5, 9}}) {
    SCOPED_TRACE(c.lines);
    const std::string copy = dir_.File("copy" + std::to_string(c.first) + ".pkv");
    ASSERT_EQ(Convert(recording_, "", copy, 11, 11, Fcv("copy.fcv", c.lines)), 1) << lib_.ErrorCode();
    // A finished copy reports its whole range done.
    int32_t total = -1, remaining = -1;
    uint8_t progress = 9;
    lib_.CheckProgress(recording_.c_str(), 11, &total, &remaining, &progress);
    EXPECT_EQ(progress, 0);
    EXPECT_EQ(total, c.last - c.first + 1);
    EXPECT_EQ(remaining, 0);
    ConverterFromPkvd reader;
    reader.SetParameters(CConvParam());
    ASSERT_TRUE(reader.Open(copy));
    EXPECT_EQ(reader.lastFrame - reader.firstFrame, c.last - c.first);
    // Its frames are the recording's frames of the range.
    const std::vector<gdi::Dib> original = test::Developed(recording_, 10);
    std::vector<uint8_t> buffer(reader.frameSize);
    for (int32_t i = 0; i <= c.last - c.first; ++i) {
      int32_t frame = reader.firstFrame + i;
      uint32_t size = static_cast<uint32_t>(buffer.size());
      ASSERT_TRUE(reader.ReadFrame(frame, buffer.data(), size));
      gdi::Dib dib;
      ASSERT_TRUE(gdi::Dib::fromPacked(buffer.data(), size, dib));
      const gdi::Dib& want = original[static_cast<size_t>(c.first + i)];
      EXPECT_TRUE(std::equal(dib.bits(), dib.bits() + dib.sizeImage(), want.bits())) << i;
    }
    reader.Close();
    KeepSample(copy, "copy_frames_" + std::to_string(c.first) + "_" + std::to_string(c.last) + ".pkv");
  }
  // A copy into a file that cannot be written fails with the server's message.
  fs::create_directory(dir_.File("taken.pkv"));
  ASSERT_EQ(Convert(recording_, "", dir_.File("taken.pkv"), 11, 11, Fcv("copy.fcv", "")), 2);
  EXPECT_EQ(lib_.ErrorCode(), 202);
}

TEST_F(Sequences, NumberedImagesReadBackWithTheirFrameNumbers) {
  // A BMP folder of frames 3 to 6 becomes an AVI whose text tells frames 3 to 6.
  const std::string folder = dir_.File("shot");
  ASSERT_EQ(Convert(recording_, "", folder, 11, 14, Fcv("bmp.fcv", "BEGIN_FRAME=3\nEND_FRAME=6\n")), 1);
  const std::string avi = dir_.File("shot.avi");
  ASSERT_EQ(Convert(folder, "", avi, 14, 12, Fcv("avi.fcv", "")), 1) << lib_.ErrorCode();
  AviFile file(avi);
  ASSERT_TRUE(file.Opened());
  ASSERT_EQ(file.Frames(), 4);
  const std::vector<gdi::Dib> developed = test::Developed(recording_, 10);
  for (int i = 0; i < 4; ++i) {
    const gdi::Dib frame = file.Frame(i);
    EXPECT_TRUE(std::equal(frame.bits(), frame.bits() + frame.sizeImage(), developed[3 + i].bits())) << i;
  }
  const std::string text = file.Chunk(platform::vfw::kFccTxts);
  EXPECT_NE(text.find("TopFrame: 3\nBottomFrame: 6\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Conversion Range : 3  -> 6\n"), std::string::npos) << text;

  // A given base name: img_1, img_2 and img_10 are frames 1, 2 and 10; frame 5 has no file.
  const std::string given = dir_.File("given");
  fs::create_directory(given);
  for (const char* name : {"img_1.bmp", "img_2.bmp", "img_10.bmp"}) gdi::writeBmpFile(given + "/" + name, developed[0]);
  gdi::writeBmpFile(given + "/img_0001x.bmp", developed[0]);  // not numbered
  ConverterFromBmp listed("img_");
  ASSERT_TRUE(listed.Open(given));
  EXPECT_EQ(listed.firstFrame, 1);
  EXPECT_EQ(listed.lastFrame, 10);
  EXPECT_EQ(listed.Files().size(), 3u);
  EXPECT_EQ(listed.FramePath(5), "");
  EXPECT_EQ(Convert(given, "img_", dir_.File("given.avi"), 14, 12, Fcv("avi.fcv", "")), 2);
  EXPECT_EQ(Convert(given, "img_", dir_.File("given2.avi"), 14, 12, Fcv("two.fcv", "BEGIN_FRAME=1\nEND_FRAME=2\n")), 1);
  // A base name never leads out of the folder.
  ConverterFromBmp outside("../img_");
  outside.Open(given);
  EXPECT_TRUE(outside.Files().empty());
}

TEST_F(Sequences, TiffOrientationAndTwoFieldJpegFolders) {
  // TIFF files: orientation 1 stores the top row first, 4 the bottom row first.
  std::vector<uint8_t> rgb(8 * 4 * 3);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) rgb[(y * 8 + x) * 3] = static_cast<uint8_t>(60 * y);  // red grows downwards
  for (const int orientation : {1, 4}) {
    SCOPED_TRACE(orientation);
    const std::string folder = dir_.File("ori" + std::to_string(orientation));
    fs::create_directory(folder);
    for (int f = 0; f < 2; ++f) {
      ulvo::VeyTiffFile tiff;
      ASSERT_TRUE(tiff.WriteImage(8, 4, 3, 24, rgb.data()));
      tiff.SetOrientation(static_cast<uint16_t>(orientation));
      ASSERT_EQ(tiff.Save(folder + "/ori_0000000" + std::to_string(f) + ".tif"), 1);
    }
    ConverterFromTiff source("");
    ASSERT_TRUE(source.Open(folder));
    ASSERT_EQ(source.BaseName(), "ori_");
    std::vector<uint8_t> buffer(source.frameSize);
    int32_t frame = 0;
    uint32_t size = static_cast<uint32_t>(buffer.size());
    ASSERT_TRUE(source.ReadFrame(frame, buffer.data(), size));
    const gdi::BITMAPINFOHEADER h = gdi::decodeInfoHeader(buffer.data());
    EXPECT_EQ(h.biHeight, orientation == 4 ? 4 : -4);
    // A buffer too small for the frame is not written and the frame is not read.
    size = static_cast<uint32_t>(buffer.size()) - 1;
    EXPECT_FALSE(source.ReadFrame(frame, buffer.data(), size));
    // Through a job: the top row of the BMP is the file's first row with 1, its last with 4.
    const std::string out = dir_.File("ori_out" + std::to_string(orientation));
    ASSERT_EQ(Convert(folder, "", out, 15, 14, Fcv("tif.fcv", "")), 1) << lib_.ErrorCode();
    gdi::Dib dib;
    ASSERT_EQ(gdi::readBmpFile(out + "/ori_out" + std::to_string(orientation) + "_00000000.bmp", dib), gdi::BmpStatus::Ok);
    EXPECT_EQ(gdi::GetRValue(dib.pixel(0, 0)), orientation == 4 ? 180 : 0);
    EXPECT_EQ(gdi::GetRValue(dib.pixel(0, 3)), orientation == 4 ? 0 : 180);
  }
  // Two-field JPEG files of 64 × 24 per field are frames of 64 × 48.
  const std::string fields = dir_.File("fields");
  fs::create_directory(fields);
  gdi::Dib picture(64, 48, 24);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) picture.setPixel(x, y, gdi::RGB(4 * x, 5 * y, 90));
  for (int f = 0; f < 3; ++f) {
    ulvo::JpegBlock block;
    uint32_t length = 0;
    ASSERT_EQ(ulvo::JpegEncodeFields(picture.bits(), 64, 48, block, length, 90, ulvo::kJpegDctIslow, 0), 0);
    test::WriteBytes(fields + "/fld_0000000" + std::to_string(f) + ".jpg", std::vector<uint8_t>(block.begin(), block.begin() + length));
  }
  const std::string out = dir_.File("fields_out");
  ASSERT_EQ(Convert(fields, "", out, 16, 14, Fcv("jpg.fcv", "")), 1) << lib_.ErrorCode();
  EXPECT_EQ(FilesOf(out, "bmp").size(), 3u);
  gdi::Dib dib;
  ASSERT_EQ(gdi::readBmpFile(out + "/fields_out_00000001.bmp", dib), gdi::BmpStatus::Ok);
  EXPECT_EQ(dib.width(), 64);
  EXPECT_EQ(dib.height(), 48);
  EXPECT_LT(test::MeanDifference(dib, picture), test::kJpegMeanError);
}

TEST_F(Sequences, SequenceChecksByKind) {
  // Per kind: a folder whose first file loads (0), one whose files all fail (5), an empty one (1).
  const std::vector<gdi::Dib> developed = test::Developed(recording_, 1);
  struct Kind {
    uint8_t code;
    const char* extension;
  };
  for (const Kind& k : {Kind{14, "bmp"}, Kind{15, "tif"}, Kind{16, "jpg"}}) {
    SCOPED_TRACE(k.extension);
    const std::string good = dir_.File(std::string("good_") + k.extension);
    ASSERT_EQ(Convert(recording_, "", good, 11, k.code, Fcv("k.fcv", "BEGIN_FRAME=0\nEND_FRAME=1\n")), 1);
    const std::string bad = dir_.File(std::string("bad_") + k.extension);
    fs::create_directory(bad);
    test::WriteText(bad + "/bad_00000000." + k.extension, "not an image");
    test::WriteText(bad + "/bad_00000001." + k.extension, "");
    const std::string empty = dir_.File(std::string("empty_") + k.extension);
    fs::create_directory(empty);
    for (const auto& [folder, base, want] : {std::tuple{good, std::string(""), 0}, std::tuple{bad, std::string("bad_"), 5},
                                             std::tuple{empty, std::string(""), 1}}) {
      uint8_t result = 9;
      lib_.CheckConvertedFileB(folder.c_str(), base.c_str(), k.code, &result);
      EXPECT_EQ(result, want) << folder;
    }
  }
}

TEST_F(Sequences, AviSourcesTakeTheirOwnTextFirst) {
  const std::string avi = dir_.File("movie.avi");
  ASSERT_EQ(Convert(recording_, "", avi, 11, 12, Fcv("avi.fcv", "")), 1);
  // A side file that differs from the text inside: only the inside is read.
  test::WriteText(dir_.File("movie_avi.txt"), "Comment: from the side file\nFrame_Rate: 25\n");
  const std::string out = dir_.File("frames");
  ASSERT_EQ(Convert(avi, "", out, 12, 14, Fcv("bmp.fcv", "BEGIN_FRAME=2\nEND_FRAME=4\n")), 1) << lib_.ErrorCode();
  std::string side = WithoutCarriageReturns(test::ReadAll(out + "/frames_bmp.txt"));
  EXPECT_NE(side.find("Comment: batch\n"), std::string::npos) << side;
  EXPECT_EQ(side.find("from the side file"), std::string::npos) << side;
  EXPECT_NE(side.find("Conversion Range : 2  -> 4\n"), std::string::npos) << side;
  const std::vector<gdi::Dib> developed = test::Developed(recording_, 10);
  gdi::Dib dib;
  ASSERT_EQ(gdi::readBmpFile(out + "/frames_00000000.bmp", dib), gdi::BmpStatus::Ok);
  EXPECT_TRUE(std::equal(dib.bits(), dib.bits() + dib.sizeImage(), developed[2].bits()));
  std::string tool;
  if (RunTool("ffprobe", avi, tool)) EXPECT_NE(tool.find("Video:"), std::string::npos) << tool;

  // Without its text chunk the side file serves.
  std::string bytes = test::ReadAll(avi);
  const size_t at = bytes.find("txts");
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, 4, "JUNK");
  const std::string bare = dir_.File("bare.avi");
  test::WriteText(bare, bytes);
  test::WriteText(dir_.File("bare_avi.txt"), "Comment: from the side file\nFrame_Rate: 1000\n");
  const std::string out2 = dir_.File("bareframes");
  ASSERT_EQ(Convert(bare, "", out2, 12, 14, Fcv("bmp.fcv", "BEGIN_FRAME=2\nEND_FRAME=4\n")), 1) << lib_.ErrorCode();
  side = WithoutCarriageReturns(test::ReadAll(out2 + "/bareframes_bmp.txt"));
  EXPECT_NE(side.find("Comment: from the side file\n"), std::string::npos) << side;
}

}  // namespace
}  // namespace pkvdconv

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new pkvdconv::test::ServerEnvironment);
  return RUN_ALL_TESTS();
}
