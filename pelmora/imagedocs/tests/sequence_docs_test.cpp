// Still-image sequences: the numbered-file scan, opening and playing BMP sequences with gaps,
// stray names and single files through the document framework, palette images, the conversion
// refusals, the direct BMP reader's checks, and the JPEG and TIFF loaders.
#include <gtest/gtest.h>

#include <QApplication>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/tests/SyntheticDoc.h"
#include "pelmora/imagedocs/BmpDoc.h"
#include "pelmora/imagedocs/ImageDocuments.h"
#include "pelmora/imagedocs/JpegDoc.h"
#include "pelmora/imagedocs/SequenceFiles.h"
#include "pelmora/imagedocs/TiffDoc.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/MainFrame.h"
#include "platform/gdi/BmpFile.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/image/JpegCodec.h"
#include "ulvolib/image/VeyTiffFile.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
namespace gdi = platform::gdi;
using platform::window::MessageBoxScript;

class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/imagedocs_test_XXXXXX";
    path_ = ::mkdtemp(pattern);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string Path(const std::string& name) const { return (path_ / name).string(); }
  std::string Folder() const { return path_.string(); }

 private:
  fs::path path_;
};

// A picture of one colour; pictures of 8 bits and less use colour-table entry 1.
gdi::Dib Picture(int width, int height, int bits, gdi::COLORREF color) {
  gdi::Dib dib(width, height, bits);
  if (bits <= 8) {
    std::vector<gdi::RGBQUAD> table(2);
    table[1] = gdi::RGBQUAD{gdi::GetBValue(color), gdi::GetGValue(color), gdi::GetRValue(color), 0};
    dib.setPalette(table);
  }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) dib.setPixel(x, y, color);
  return dib;
}

void WriteBmp(const std::string& path, int width, int height, int bits, gdi::COLORREF color) {
  ASSERT_EQ(gdi::writeBmpFile(path, Picture(width, height, bits, color)), gdi::BmpStatus::Ok) << path;
}

gdi::COLORREF FramePixel(CLuvexDoc& doc) {
  const auto frame = doc.GetFrameBitmapShared();
  return frame ? frame->dib().pixel(1, 1) : gdi::CLR_INVALID;
}

constexpr gdi::COLORREF kRed = gdi::RGB(200, 0, 0);
constexpr gdi::COLORREF kGreen = gdi::RGB(0, 200, 0);
constexpr gdi::COLORREF kBlue = gdi::RGB(0, 0, 200);

TEST(SequenceScan, NumbersCollisionsAndStrayNames) {
  TempFolder folder;
  for (const char* name : {"shot_000010.bmp", "shot_000011.bmp", "shot_000012.bmp", "shot_10.bmp", "shot_a11.bmp",
                           "shot_a13.bmp", "shot_.bmp", "other_5.bmp", "shot_7.jpg"})
    std::ofstream(folder.Path(name)) << "x";
  fs::create_directories(folder.Path("shot_99.bmp"));
  struct Case {
    const char* opened;
    int count;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      // Exact leading text wins a shared number, then the opened name's width; a stray name
      // joins where nothing else has its number.
      {"shot_000012", 7, {"shot_.bmp", "shot_000010.bmp", "shot_000011.bmp", "shot_000012.bmp", "shot_a13.bmp"}},
      {"shot_10", 7, {"shot_.bmp", "shot_10.bmp", "shot_000011.bmp", "shot_000012.bmp", "shot_a13.bmp"}},
      {"shot_a11", 2, {"shot_a11.bmp", "shot_a13.bmp"}},
      {"none_1", -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opened);
    std::vector<std::string> names;
    EXPECT_EQ(FindSequenceFiles(folder.Path(c.opened), "bmp", names), c.count);
    EXPECT_EQ(names, c.names);
  }
  const std::pair<const char*, int32_t> numbers[] = {
      {"shot_-12.bmp", -12}, {"shot_+7.bmp", 7}, {"shot.bmp", 0}, {"shot_99999999999.bmp", INT32_MAX}, {"12.bmp", 2}};
  for (const auto& [name, number] : numbers) EXPECT_EQ(SequenceNumberOf(name), number) << name;
}

class Sequences : public ::testing::Test {
 protected:
  Sequences() : world_(folder_.Folder()) { world_.manager->SetDocumentKind(kTmplBmp, BmpDocKind()); }
  CBmpDoc* Open(const std::string& name) {
    return dynamic_cast<CBmpDoc*>(world_.manager->OpenDocument(folder_.Path(name)));
  }
  TempFolder folder_;
  testkit::DocViewWorld world_;
};

TEST_F(Sequences, GapsInformationAndPlayback) {
  WriteBmp(folder_.Path("shot_10.bmp"), 64, 48, 24, kRed);
  WriteBmp(folder_.Path("shot_11.bmp"), 64, 48, 24, kGreen);
  WriteBmp(folder_.Path("shot_13.bmp"), 64, 48, 24, kBlue);
  std::ofstream(folder_.Path("shot_bmp.txt")) << "Frame_Rate: 250\nRec_Time:2026/12/17 01:02:03\nSensor Filter: Color\n";
  CBmpDoc* doc = Open("shot_13.bmp");
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetDocType(), 10);
  std::vector<int32_t> indexes;
  for (const auto& [index, path] : doc->FrameMap()) indexes.push_back(index);
  EXPECT_EQ(indexes, (std::vector<int32_t>{0, 1, 3}));
  EXPECT_EQ(doc->GetFirstFrameNumber(), 10);
  EXPECT_EQ(doc->GetSourcePath(), folder_.Path("shot_10.bmp"));
  EXPECT_EQ(doc->GetBaseName(), "shot");
  // The display starts at the first file, not at the one opened.
  EXPECT_EQ(doc->GetCurrentPos().frame, 0);
  EXPECT_EQ(doc->GetLastPos().frame, 3);
  EXPECT_EQ(FramePixel(*doc), kRed);
  EXPECT_EQ(doc->GetFrameRate(), 250);
  EXPECT_EQ(doc->GetRecTimeText(), "2026/12/17 01:02:03");
  EXPECT_EQ(doc->GetSensorTypeText(), "Color");
  std::vector<std::string> files;
  EXPECT_TRUE(doc->ListFiles(files));
  EXPECT_EQ(files, (std::vector<std::string>{folder_.Path("shot_10.bmp"), folder_.Path("shot_11.bmp"),
                                             folder_.Path("shot_13.bmp"), folder_.Path("shot_bmp.txt")}));
  // A gap shows a blank frame.
  doc->SetCurrentPos(FramePos{0, 2});
  const gdi::COLORREF blank = FramePixel(*doc);
  EXPECT_NE(blank, kGreen);
  EXPECT_NE(blank, kBlue);
  doc->SetCurrentPos(FramePos{0, 3});
  EXPECT_EQ(FramePixel(*doc), kBlue);

  // Playing moves on from the first file (a loaded machine may skip frames) and shows the file
  // of the position where it stops.
  // A slow rate: a loaded machine need not skip frames (a skip of four frames would bring this
  // short sequence back to its start every time).
  std::vector<std::string> rates;
  ASSERT_GT(doc->GetPlayRateTexts(rates), 0);
  for (const char* rate : {"10", "15", "30"})
    if (std::find(rates.begin(), rates.end(), rate) != rates.end()) {
      doc->SetPlayRateText(rate);
      break;
    }
  doc->SetCurrentPos(FramePos{0, 0});
  doc->Play();
  ASSERT_TRUE(testkit::WaitFor([&] { return doc->GetCurrentPos().frame != 0; }, 60000));
  doc->Stop();
  ASSERT_TRUE(testkit::WaitFor([&] { return !doc->IsPlayActive(); }, 60000));
  const int32_t stopped = doc->GetCurrentPos().frame;
  const gdi::COLORREF expected[] = {kRed, kGreen, blank, kBlue};
  ASSERT_TRUE(stopped >= 0 && stopped <= 3) << stopped;
  EXPECT_EQ(FramePixel(*doc), expected[stopped]) << stopped;
  doc->SetCurrentPos(FramePos{0, 1});
  EXPECT_EQ(FramePixel(*doc), kGreen);

  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    fs::create_directories(out);
    world_.frame->grab().save(QString::fromStdString((fs::path(out) / "bmp_sequence.png").string()));
  }
}

TEST_F(Sequences, SingleFilesPalettesAndConversionChecks) {
  struct Case {
    const char* name;
    int width;
    int bits;
    bool palette;
    int refusal;  // 0: convertible
  };
  const Case cases[] = {
      {"grey.bmp", 64, 8, true, CBmpDoc::kIdsOnlyBmp24},
      {"high.bmp", 64, 16, false, CBmpDoc::kIdsOnlyBmp24},
      {"wide.bmp", 642, 24, false, CBmpDoc::kIdsWidthHeightNot4},
      {"true.bmp", 640, 32, false, 0},
      {"plain.bmp", 64, 24, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBmp(folder_.Path(c.name), c.width, 8, c.bits, kRed);
    CBmpDoc* doc = Open(c.name);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->FrameMap().size(), 1u);
    EXPECT_EQ(doc->HasPaletteBitmap(), c.palette);
    CPalette palette;
    if (c.palette) {
      ASSERT_TRUE(doc->GetFramePalette(palette));
      ASSERT_GE(palette.entries.size(), 2u);
      EXPECT_EQ(palette.entries[1].rgbRed, 200);
      auto* view = dynamic_cast<CBmpView*>(doc->GetLuvexView());
      ASSERT_NE(view, nullptr);
      EXPECT_GE(view->PaletteHandler().RealiseCount(), 1);
      EXPECT_EQ(view->PaletteHandler().Palette().entries.size(), palette.entries.size());
    }
    int message = 0;
    EXPECT_EQ(doc->CheckConvImage(message), c.refusal == 0);
    EXPECT_EQ(message, c.refusal);
  }
  // The conversion setting file needs an AVI default type.
  CBmpDoc* doc = Open("plain.bmp");
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(doc->CanMakeConvSettingFile());
  int message = 0;
  world_.options.conversion.defConvType = 2;
  EXPECT_FALSE(doc->CheckConvType(message));
  EXPECT_EQ(message, CBmpDoc::kIdsConvTypeNotAvi);
  world_.options.conversion.defConvType = 11;
  EXPECT_TRUE(doc->CheckConvType(message));
}

TEST_F(Sequences, MissingAndUnreadableFiles) {
  std::ofstream(folder_.Path("broken_1.bmp")) << "not a picture";
  MessageBoxScript script;
  EXPECT_EQ(Open("broken_1.bmp"), nullptr);
  ASSERT_FALSE(script.calls().empty());
  EXPECT_EQ(script.calls()[0].text, folder_.Path("broken_1.bmp") + "\nThis file doesn't exist. ");
}

TEST(DirectBmp, CutOffFilesShowAndBadHeadersAreRefused) {
  const std::vector<uint8_t> whole = gdi::encodeBmp(Picture(8, 4, 24, kGreen));
  // A file cut off inside its last row: the strict reader refuses, the direct one shows it.
  std::vector<uint8_t> cut(whole.begin(), whole.end() - 10);
  gdi::Dib strict;
  EXPECT_NE(gdi::parseBmp(cut.data(), cut.size(), strict), gdi::BmpStatus::Ok);
  gdi::BitmapPtr shown = ParseBmpDirect(cut.data(), cut.size());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->width(), 8);
  EXPECT_EQ(shown->dib().pixel(0, 3), kGreen);  // the bottom row came first

  auto put32 = [](std::vector<uint8_t>& d, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) d.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
  };
  auto put16 = [](std::vector<uint8_t>& d, size_t at, uint16_t v) {
    d.at(at) = static_cast<uint8_t>(v);
    d.at(at + 1) = static_cast<uint8_t>(v >> 8);
  };
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> change;
  };
  const std::vector<uint8_t> eight = gdi::encodeBmp(Picture(8, 4, 8, kGreen));
  const Case cases[] = {
      {"signature", [&](auto& d) { d[0] = 'X'; }},
      {"short header", [&](auto& d) { put32(d, 14, 12); }},
      {"header past the end", [&](auto& d) { put32(d, 14, 100000); }},
      {"width 0", [&](auto& d) { put32(d, 18, 0); }},
      {"negative width", [&](auto& d) { put32(d, 18, 0xFFFFFFF0u); }},
      {"height 0", [&](auto& d) { put32(d, 22, 0); }},
      {"huge height", [&](auto& d) { put32(d, 22, 1u << 30); }},
      {"two planes", [&](auto& d) { put16(d, 26, 2); }},
      {"7 bits", [&](auto& d) { put16(d, 28, 7); }},
      {"run-length", [&](auto& d) { put32(d, 30, 1); }},
      {"pixels past the end", [&](auto& d) { put32(d, 10, 1000000); }},
      {"pixels inside the header", [&](auto& d) { put32(d, 10, 20); }},
      {"more rows than the file holds", [&](auto& d) { put32(d, 22, 1000); }},
      {"a 64-byte file of 83886080 x 3 pixels", [&](auto& d) {
         d.resize(64);
         put32(d, 18, 83886080);
         put32(d, 22, 3);
       }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> data = whole;
    c.change(data);
    EXPECT_EQ(ParseBmpDirect(data.data(), data.size()), nullptr) << c.what;
  }
  std::vector<uint8_t> colours = eight;
  put32(colours, 46, 300);  // more colours than 8 bits index
  EXPECT_EQ(ParseBmpDirect(colours.data(), colours.size()), nullptr);
  std::vector<uint8_t> table = eight;
  put32(table, 46, 0);  // all 256 colours: the table runs past the end
  table.resize(54 + 100);
  EXPECT_EQ(ParseBmpDirect(table.data(), table.size()), nullptr);
  EXPECT_NE(ParseBmpDirect(eight.data(), eight.size()), nullptr);
  EXPECT_EQ(ParseBmpDirect(whole.data(), 20), nullptr);
}

TEST(JpegDocument, RowsOfOddWidthsAndSequences) {
  TempFolder folder;
  const int width = 641, height = 8;
  std::vector<uint8_t> bgr(ulvo::JpegDibStride(width, 3) * height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bgr[y * ulvo::JpegDibStride(width, 3) + x * 3 + 2] = 220;  // red
  ulvo::JpegBlock image;
  uint32_t length = 0;
  ASSERT_EQ(ulvo::JpegEncodeImage(bgr.data(), width, height, image, length, 90, ulvo::kJpegDctIslow), 0);
  int w = 0, h = 0, channels = 0, bits = 0;
  const std::vector<uint8_t> pixels = CJpegDoc::Decomp(image.data(), length, w, h, channels, bits);
  EXPECT_EQ(w, width);
  EXPECT_EQ(channels, 3);
  EXPECT_EQ(bits, 24);
  EXPECT_EQ(pixels.size(), 1924u * height);
  EXPECT_NEAR(pixels[2], 220, 8);
  EXPECT_TRUE(CJpegDoc::Decomp(image.data(), 20, w, h, channels, bits).empty());
  // A frame header declaring 16000 x 16000: larger than the largest image, refused undecoded.
  std::vector<uint8_t> huge(image.data(), image.data() + length);
  for (size_t i = 0; i + 9 < huge.size(); ++i)
    if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
      const uint8_t dims[4] = {0x3E, 0x80, 0x3E, 0x80};  // height and width 16000, big-endian
      std::copy(dims, dims + 4, huge.begin() + static_cast<std::ptrdiff_t>(i + 5));
      break;
    }
  EXPECT_TRUE(CJpegDoc::Decomp(huge.data(), huge.size(), w, h, channels, bits).empty());
  EXPECT_EQ(w, 16000);

  for (const char* name : {"clip_1.jpg", "clip_2.jpg"}) {
    std::ofstream out(folder.Path(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(image.data()), length);
  }
  CJpegDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(folder.Path("clip_2.jpg")));
  EXPECT_EQ(doc.GetDocType(), 11);
  EXPECT_FALSE(doc.CanMakeConvSettingFile());
  EXPECT_EQ(doc.FrameMap().size(), 2u);
  int frameWidth = 0, frameHeight = 0;
  ASSERT_TRUE(doc.GetImageSize(&frameWidth, &frameHeight));
  EXPECT_EQ(frameWidth, width);
  EXPECT_GT(gdi::GetRValue(doc.GetFrameBitmapShared()->dib().pixel(5, 5)), 180);

  // An undecodable file: no message, the open fails, and decoding goes on without the loader.
  std::ofstream(folder.Path("bad_1.jpg")) << "\xFF\xD8 no more";
  CJpegDoc bad;
  MessageBoxScript script;
  EXPECT_FALSE(bad.OnOpenDocument(folder.Path("bad_1.jpg")));
  EXPECT_TRUE(script.calls().empty());
  EXPECT_FALSE(bad.UsesImageLoader());
}

TEST(TiffDocument, DepthsAndCompressedFiles) {
  TempFolder folder;
  auto write = [&](const std::string& name, int samples, int bits, bool compressed) {
    const size_t bytes = size_t{8} * 4 * (bits / 8);
    std::vector<uint8_t> data(bytes, 0x80);
    ulvo::VeyTiffFile t;
    ASSERT_TRUE(t.WriteImage(8, 4, samples, bits, data.data()));
    if (compressed) {
      t.RemoveEntry(259);
      t.AddValue(259, 3, 32773);
    }
    ASSERT_EQ(t.Save(folder.Path(name)), 1);
  };
  write("rgb_1.tif", 3, 24, false);
  write("grey16_1.tif", 1, 16, false);
  write("packed_1.tif", 3, 24, true);
  {
    CTiffDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(folder.Path("rgb_1.tif")));
    EXPECT_EQ(doc.GetDocType(), 12);
    EXPECT_EQ(doc.GetFrameBitmapShared()->width(), 8);
  }
  {
    // Uncompressed 16 bits: refused with its text, the general loader not asked.
    CTiffDoc doc;
    MessageBoxScript script;
    EXPECT_FALSE(doc.OnOpenDocument(folder.Path("grey16_1.tif")));
    ASSERT_EQ(script.calls().size(), 1u);
    EXPECT_EQ(script.calls()[0].text,
              folder.Path("grey16_1.tif") + "\nTIFF file support is limited to 8bit or 24bit color only");
    EXPECT_TRUE(doc.UsesImageLoader());
  }
  {
    // A compressed file goes to the general loader (which may or may not take it).
    CTiffDoc doc;
    MessageBoxScript script;
    const bool opened = doc.OnOpenDocument(folder.Path("packed_1.tif"));
    EXPECT_EQ(opened, doc.UsesImageLoader());
    EXPECT_TRUE(script.calls().empty());
  }
}

}  // namespace
}  // namespace pelmora
