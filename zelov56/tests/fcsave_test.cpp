// The download with conversion of WK recordings: the output writers with their information
// file, the conversion base and the download converter fed the recording in pieces of any size,
// and FcSave against the camera stand-in end to end.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "common/superimpose/testing/ColourArea.h"
#include "fcdl/DispImgSize.h"
#include "jd_pkvd_fc/fc/VeyFcDll.h"
#include "platform/registry/registry.h"
#include "testpeers/v6cam/Recording.h"
#include "testpeers/v6cam/TtCamera.h"
#include "ulvolib/avi/AVI2.h"
#include "ulvolib/Utility/ulvoException.h"
#include "zelov56/FcDL/CnvPrmsText.h"
#include "zelov56/FcDL/FcDlConverter.h"
#include "zelov56/FcDL/FcDlState.h"
#include "zelov56/FcDL/FcDstFile.h"
#include "zelov56/FcDL/WkPkvProp.h"
#include "zelov56/FcDL/WkSI.h"
#include "zelov56/FcDL/WkRecInf.h"
#include "fcdl/SiRInf.h"
#include "zelov56/IMC/Imc.h"
#include "zelov56/MCL/MclFc.h"
#include "zelov56/tests/ConnectedControl.h"
#include "zelov56/tests/ZeloTestEnv.h"

#include <QGuiApplication>  // last: its keywords clash with member names above

namespace zelov56 {
namespace {

// The conversion's trace lines go to standard error only when asked for before the first one.
const int kDebugOutputOn = ::setenv("TORMAVEX_DEBUG_OUTPUT", "1", 1);

namespace fs = std::filesystem;
using platform::com::S_OK;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::map<std::string, std::string> FolderFiles(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(folder)) files[e.path().filename()] = ReadAll(e.path());
  return files;
}

// The engine loads Develix and the graphics probe from the registered conversion server's
// folder (registered in the tests' private registry).
void RegisterEngine() {
  const char* bin = std::getenv("TORMAVEX_BIN_DIR");
  ASSERT_NE(bin, nullptr);
  testing::ZeloTestEnv::Get();
  platform::registry::Key key;
  platform::registry::createKey(platform::registry::Root::ClassesRoot, jd_pkvd_fc::VeyFcDll::kServerClassKey, key);
  key.setString("", std::string(bin) + "/JD_PKVD_FC.so");
}

// A file's bytes with a TIF's DateTime text (the time the file was written) blanked: two
// conversions of the same recording then agree byte for byte.
std::string WithoutWriteTime(std::string f) {
  if (f.size() < 8 || !(f.starts_with("II*") || f.starts_with(std::string_view("MM\0*", 4)))) return f;
  const bool little = f[0] == 'I';
  auto word = [&](size_t at, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) {
      const uint32_t b = uint8_t(f[at + size_t(i)]);
      v |= little ? b << (8 * i) : b << (8 * (n - 1 - i));
    }
    return v;
  };
  const size_t ifd = word(4, 4);
  if (ifd + 2 > f.size()) return f;
  const size_t entries = word(ifd, 2);
  for (size_t e = 0; e < entries && ifd + 2 + 12 * (e + 1) <= f.size(); ++e) {
    const size_t at = ifd + 2 + 12 * e;
    if (word(at, 2) != 306) continue;  // DateTime
    const size_t count = word(at + 4, 4), offset = word(at + 8, 4);
    if (count > 4 && offset + count <= f.size()) f.replace(offset, count, count, '\0');
  }
  return f;
}

CFcParams ParamsInto(const std::string& folder, const std::string& name, int32_t fileType, int32_t fcType = 2) {
  CFcParams p;
  p.savePath = folder;
  p.saveName = name;
  p.FcFileType = fileType;
  p.FcType = fcType;
  return p;
}

// ---- writers ----

TEST(ZeloFcDstFile, SequenceNumberingInformationFileAndNames) {
  const std::string folder = testing::ZeloTestEnv::Get().Folder("fcdst-seq");
  for (const char* f : {"run_00000007.tif", "run_00000012.tif", "other_00000099.tif", "run_00000050.bmp"})
    std::ofstream(folder + "/" + f) << "x";
  CFcDstFile writer(ParamsInto(folder, "run", 2), 8, 4);
  ASSERT_EQ(writer.Open(8, 4, 1), 1);
  std::vector<uint8_t> bits(8 * 4 * 3, 0x40);
  platform::gdi::BITMAPINFOHEADER h{40, 8, 4, 1, 24, 0, 8 * 4 * 3, 0, 0, 0, 0};
  EXPECT_GT(writer.WriteFrame(0, 0, h, bits.data()), 0);
  EXPECT_TRUE(fs::exists(folder + "/run_00000013.tif"));
  writer.WriteText("a\nb\n");
  EXPECT_EQ(writer.InfoPath(), folder + "/run_tif.txt");
  EXPECT_EQ(ReadAll(writer.InfoPath()), "a\r\nb\r\n");
  EXPECT_EQ(writer.Text(), "a\nb\n");

  // Names that would leave the output folder are refused.
  for (const char* name : {"../up", "sub/run", "", ".."}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(CFcDstFile(ParamsInto(folder, name, 2), 8, 4), ulvo::ulvoException);
  }
}

TEST(ZeloFcDstFile, AviTextOfAnotherLengthKeepsTheFirstText) {
  const std::string folder = testing::ZeloTestEnv::Get().Folder("fcdst-avi");
  CFcDstFile writer(ParamsInto(folder, "clip.avi", 0), 8, 4);
  writer.SetTextStream("first text");
  ASSERT_GE(writer.Open(8, 4, 1), 0);
  std::vector<uint8_t> bits(8 * 4 * 3, 0x10);
  platform::gdi::BITMAPINFOHEADER h{40, 8, 4, 1, 24, 0, 8 * 4 * 3, 0, 0, 0, 0};
  writer.WriteFrame(0, 0, h, bits.data());
  EXPECT_FALSE(writer.ReplaceText("a longer text"));
  EXPECT_TRUE(writer.ReplaceText("other text"));
  writer.WriteText("x");
  EXPECT_EQ(writer.InfoPath(), folder + "/clip_avi.txt");
  ASSERT_TRUE(writer.Close());
  EXPECT_NE(ReadAll(folder + "/clip.avi").find("other text"), std::string::npos);
}

TEST(ZeloFcDstFile, DisplaySizesAndPlacements) {
  fcdl::CDispImgSize a;
  a.Init(640, 480, 90);
  EXPECT_EQ(std::make_pair(a.width, a.height), std::make_pair(480, 640));
  CDispImgSizeQV8 b;
  b.Init(640, 480, 90);
  EXPECT_EQ(std::make_pair(b.baseWidth, b.baseHeight), std::make_pair(480, 640));
  EXPECT_EQ(std::make_pair(b.width, b.height), std::make_pair(640, 480));

  int32_t w = 0, h = 0;
  ResizedSize(2, 1023, 765, w, h);
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(255, 191));
  EXPECT_EQ(MirrorForAngle(1, 90), 2);  // upside down at 90 degrees becomes left to right
  EXPECT_EQ(MirrorForAngle(1, 0), 1);
  const MirrorPlacement p = PlaceMirrored(1, 10, 8);
  EXPECT_EQ(std::vector<int32_t>({p.x, p.y, p.w, p.h}), std::vector<int32_t>({0, 7, 10, -8}));
  EXPECT_EQ(OutputFrameRate(2000, 500), 500);
  EXPECT_EQ(OutputFrameRate(2000, 5000), 2000);
}

// ---- the download converter fed directly ----

v6cam::WkRecording Recording(std::vector<int> blocks = {6}) {
  v6cam::WkRecordingOptions o;
  o.blockFrames = std::move(blocks);
  o.width = 256;  // room for the superimposed items
  o.height = 96;
  return v6cam::BuildWkRecording(o);
}

// Feeds the recording in pieces of `chunk` bytes (0: all at once); the converter's counts.
struct Fed {
  int32_t total = 0, processed = 0, written = 0;
  uint64_t bytes = 0;
  int previews = 0;  // preview pictures offered
};
Fed FeedIn(const v6cam::WkRecording& r, const CFcParams& params, size_t chunk, size_t stopAfter);
Fed Feed(const v6cam::WkRecording& r, const CFcParams& params, size_t chunk, size_t stopAfter = SIZE_MAX) {
  try {
    return FeedIn(r, params, chunk, stopAfter);
  } catch (const ulvo::ulvoException& e) {
    ADD_FAILURE() << e.message << " (" << (e.file ? e.file : "") << ":" << e.line << ")";
    return {};
  }
}
Fed FeedIn(const v6cam::WkRecording& r, const CFcParams& params, size_t chunk, size_t stopAfter) {
  RegisterEngine();
  CFcDlConverter c(MakeWk1Converter(params));
  const uint8_t* data = r.file.data();
  size_t left = std::min(r.file.size(), stopAfter);
  bool header = true;
  int previews = 0;
  while (left > 0) {
    size_t n = chunk == 0 ? left : std::min(chunk, left);
    size_t used = n;
    if (header) {
      header = !c.AddHeader(data, n, used);
      if (!header && used < n) c.AddFrames(data + used, n - used);
    } else {
      c.AddFrames(data, n);
    }
    if (c.TakeInfo()) ++previews;
    data += n;
    left -= n;
  }
  c.End();
  return {c.Total(), c.Processed(), c.Written(), c.BytesWritten(), previews};
}

TEST(ZeloFcDlConverter, PiecesOfAnySizeGiveTheSameOutput) {
  const v6cam::WkRecording r = Recording({4, 3});
  for (int32_t type : {2, 0, 1, 6}) {
    SCOPED_TRACE(type);
    const std::string whole = testing::ZeloTestEnv::Get().Folder("fcconv-whole-" + std::to_string(type));
    const std::string pieces = testing::ZeloTestEnv::Get().Folder("fcconv-pieces-" + std::to_string(type));
    const std::string name = type == 0 ? "out.avi" : "out";
    const Fed a = Feed(r, ParamsInto(whole, name, type), 0);
    const Fed b = Feed(r, ParamsInto(pieces, name, type), 1000);
    EXPECT_EQ(a.total, 7);
    EXPECT_EQ(a.processed, 7);
    EXPECT_EQ(a.written, 7);
    EXPECT_EQ(b.written, 7);
    const auto x = FolderFiles(whole), y = FolderFiles(pieces);
    EXPECT_EQ(x.size(), type == 0 ? 2u : 8u);  // frames (or the AVI) and the information file
    for (const auto& [name, bytes] : x) {
      const std::string& other = y.count(name) ? y.at(name) : std::string();
      if (name.ends_with(".txt"))
        EXPECT_EQ(bytes, other);
      else
        EXPECT_TRUE(WithoutWriteTime(bytes) == WithoutWriteTime(other)) << name;
    }
    EXPECT_EQ(x.size(), y.size());
  }
  // A preview picture after every third written frame (one per reply at most); none for the
  // 16-bit outputs.
  for (auto [type, previews] : {std::pair{4, 2}, std::pair{7, 0}}) {
    CFcParams p = ParamsInto(testing::ZeloTestEnv::Get().Folder("fcconv-preview"), "pre", type);
    p.FcPRate = 3;
    EXPECT_EQ(Feed(r, p, 1000).previews, previews) << type;
  }
}

// JPEG frames of a resized, cut or turned picture: the coder takes the size of the picture it
// codes, not the recording's.
TEST(ZeloFcDlConverter, JpegFramesOfAnyPictureSize) {
  struct Case {
    int32_t resize;
    bool cut;
    int rotation;
  };
  for (const Case& c : {Case{1, false, 0}, Case{2, true, 0}, Case{0, false, 90}}) {
    SCOPED_TRACE(std::to_string(c.resize) + (c.cut ? " cut " : " ") + std::to_string(c.rotation));
    v6cam::WkRecordingOptions o;
    o.blockFrames = {3};
    o.width = 256;
    o.height = 96;
    o.rotation = c.rotation;
    const v6cam::WkRecording r = v6cam::BuildWkRecording(o);
    const std::string folder = testing::ZeloTestEnv::Get().Folder(
        "fcconv-jpeg-" + std::to_string(c.resize) + std::to_string(c.cut) + std::to_string(c.rotation));
    CFcParams p = ParamsInto(folder, "jpg", 5);
    p.FcResizeType = c.resize;
    p.FcCutSw = c.cut;
    p.FcCutX = 16, p.FcCutY = 8, p.FcCutW = 128, p.FcCutH = 64;
    const Fed fed = Feed(r, p, 0);
    EXPECT_EQ(fed.written, 3);
    for (const char* f : {"jpg_00000000.jpg", "jpg_00000001.jpg", "jpg_00000002.jpg"}) {
      ASSERT_TRUE(fs::exists(folder + "/" + f)) << f;
      EXPECT_EQ(ReadAll(folder + "/" + f).substr(0, 2), "\xFF\xD8") << f;  // a JPEG stream
    }
  }
}

// The preview buffer has the frame buffer's size; a picture larger than that (here a frame
// buffer of 32 x 24 pixels, deep enough to hold the 256 x 96 raw frame) is copied as the rows
// that fit, with a header that says so.
TEST(ZeloFcDlConverter, APreviewLargerThanItsBufferIsCutToTheRowsThatFit) {
  const v6cam::WkRecording r = Recording({2});
  ServerConfig small = ServerConfig::V6();
  small.frameBufferWidth = 32;
  small.frameBufferHeight = 24;
  small.frameBufferBits = 512;
  ASSERT_GE(32u * 24 * 512 / 8, r.frameBytes);
  CFcParams p = ParamsInto(testing::ZeloTestEnv::Get().Folder("fcconv-preview-cut"), "big", 4);
  RegisterEngine();
  CFcDlConverter conv(MakeWk1Converter(p, small), small);
  size_t used = 0;
  ASSERT_TRUE(conv.AddHeader(r.file.data(), r.file.size(), used));
  conv.AddFrames(r.file.data() + used, r.file.size() - used);
  ASSERT_TRUE(conv.Done());
  fcdl::CFcDstBuf& buffer = conv.Base().Preview();
  ASSERT_EQ(buffer.Size(), 32u * 24 * 3 + 40);
  const auto* header = static_cast<const uint8_t*>(conv.Base().CopyPreview());
  ASSERT_EQ(header, buffer.Data());
  auto le32 = [&](size_t at) {
    return int32_t(uint32_t(header[at]) | uint32_t(header[at + 1]) << 8 | uint32_t(header[at + 2]) << 16 |
                   uint32_t(header[at + 3]) << 24);
  };
  const int32_t rowBytes = r.width * 3;
  EXPECT_EQ(le32(4), r.width);
  EXPECT_EQ(le32(8), 32 * 24 * 3 / rowBytes);  // the whole rows that fit
  EXPECT_EQ(le32(20), le32(8) * rowBytes);      // image size within the buffer
  conv.End();
}

TEST(ZeloFcDlConverter, PassRateSkipsFramesAndACutRecordingStops) {
  const v6cam::WkRecording r = Recording({8});
  const std::string folder = testing::ZeloTestEnv::Get().Folder("fcconv-pps");
  CFcParams p = ParamsInto(folder, "pps", 4);
  const uint32_t rate = 2000;
  p.FcConvPps = rate;  // at or above the recording rate (1000 fps): every frame
  Fed all = Feed(r, p, 0);
  EXPECT_EQ(all.written, all.processed);
  // Half the recording rate: every second frame is written, all of them are processed.
  p.FcConvPps = 500;
  p.savePath = testing::ZeloTestEnv::Get().Folder("fcconv-pps-half");
  Fed half = Feed(r, p, 0);
  EXPECT_EQ(half.processed, 8);
  EXPECT_EQ(half.written, 4);
  EXPECT_EQ(FolderFiles(p.savePath).size(), 5u);
  // Stopping inside the frames converts what arrived and writes no information file.
  const std::string cut = testing::ZeloTestEnv::Get().Folder("fcconv-cut");
  const Fed part = Feed(r, ParamsInto(cut, "cut", 4), 0, r.headerBytes + r.frameBytes * 3 + 10);
  EXPECT_EQ(part.processed, 3);
  EXPECT_FALSE(fs::exists(cut + "/cut_bmp.txt"));
}

// Thinning: an event frame that is thinned out marks the next converted frame, and that frame's
// information takes the mark (the event of block 2 is frame 101 of block 1's frames 100..105, of
// which 300 of the recording's 1000 frames a second convert 100 and 103).
TEST(ZeloFcDlConverter, AThinnedOutEventFrameMarksTheNextConvertedFrame) {
  v6cam::WkRecordingOptions o;
  o.width = 256;
  o.height = 96;
  o.recordType = v6cam::kWkEvent;
  o.blockFrames = {4, 6, 2};
  o.eventBlocks = {2};
  v6cam::WkRecording r = v6cam::BuildWkRecording(o);
  const size_t eventFirst = r.playData + r.blockTable + 2 * 72 + 4;  // block 2's recorded first frame
  for (size_t i = 0; i < 4; ++i) r.file[eventFirst + i] = uint8_t(uint32_t(101) >> (24 - 8 * i));
  CFcParams p = ParamsInto(testing::ZeloTestEnv::Get().Folder("fcconv-event-mark"), "ev", 4);
  p.FcSiType = 2;
  RegisterEngine();
  for (uint32_t rate : {0u, 300u}) {
    SCOPED_TRACE(rate);
    p.FcConvPps = rate;
    CFcDlConverter conv(MakeWk1Converter(p));
    size_t used = 0;
    ASSERT_TRUE(conv.AddHeader(r.file.data(), r.headerBytes, used));
    std::string walk;
    for (int32_t frame = 100; frame <= 105; ++frame) {
      bool mark = true;
      const bool selected = conv.IsFrameSelected(1, frame, mark);
      walk += std::to_string(frame) + (selected ? (mark ? "E " : "S ") : "- ");
    }
    EXPECT_EQ(walk, rate == 0 ? "100S 101E 102S 103S 104S 105S " : "100S 101- 102- 103E 104- 105- ");
    const uint8_t* data = r.file.data() + r.headerBytes + 7 * r.frameBytes;  // frame 103
    const WkFrmInfo& info = conv.Base().Engine().info;
    conv.ConvertFrame(1, 103, data, false, false);
    EXPECT_FALSE(info.IsTriggerFrame());
    conv.ConvertFrame(1, 103, data, false, true);
    EXPECT_TRUE(info.IsTriggerFrame());
    conv.End();
  }
}

TEST(ZeloFcDlConverter, ConversionParameterTextKeepsItsWhiteBalanceArea) {
  const v6cam::WkRecording r = Recording({3});
  const std::string folder = testing::ZeloTestEnv::Get().Folder("fcconv-text");
  Feed(r, ParamsInto(folder, "txt", 1), 0);
  const std::string text = ReadAll(folder + "/txt_tif.txt");
  EXPECT_NE(text.find("\r\nFile Type : .tif\r\n"), std::string::npos);
  const size_t r0 = text.find("WB_YRGAIN="), g = text.find("WB_YGGAIN="), end = text.find("\r\n", g);
  ASSERT_NE(r0, std::string::npos);
  ASSERT_NE(g, std::string::npos);
  // The three lines take 128 characters (counted with "\n" as one).
  EXPECT_EQ(end + 2 - r0 - 3, 128u);
  for (const char* line : {"CHROMA=0\r\n", "BPC=8\r\n", "CH_COUNT=1\r\n", "IMAGE_TYPE=BW\r\n", "FILE_TYPE=tif\r\n",
                           "BEGIN_FRAME=-5\r\nEND_FRAME=-3\r\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST(ZeloFcDlConverter, BlockStampSetsFromTheGatheredRecords) {
  RegisterEngine();
  const v6cam::WkRecording r = Recording({3, 2});
  CFcDlConverter conv(MakeWk1Converter(ParamsInto(testing::ZeloTestEnv::Get().Folder("fcconv-stamps"), "s", 4)));
  const std::string hex(64, '1');
  auto record = [&](int block, bool data) {
    return CWkTmsData("P_TMSDAT " + std::to_string(block) + " 0" + (data ? " " + hex : std::string()));
  };
  // Block 0: three of the first list (one without data) and two of the second; block 1: one.
  conv.SetStampRecords({record(0, true), record(1, true), record(0, false), record(0, true)},
                       {record(0, true), record(0, true)});
  size_t used = 0;
  ASSERT_TRUE(conv.AddHeader(r.file.data(), r.file.size(), used));
  const WkGnBlks& blocks = *conv.Base().Header()->blocks;
  ASSERT_TRUE(blocks.timeStamps);
  ASSERT_EQ(blocks.stampSets.size(), 2u);
  EXPECT_NE(blocks.GetTimeStamps1(0), nullptr);
  EXPECT_EQ(blocks.GetTimeStamps2(0), nullptr);  // the record without data
  EXPECT_NE(blocks.GetTimeStamps3(0), nullptr);
  EXPECT_NE(blocks.GetTimeStamps4(0), nullptr);
  EXPECT_NE(blocks.GetTimeStamps5(0), nullptr);  // the second list's second record
  EXPECT_NE(blocks.GetTimeStamps1(1), nullptr);
  EXPECT_EQ(blocks.GetTimeStamps2(1), nullptr);
}

// ---- timing tables ----

TEST(ZeloWkRecInf, TablesByRecordingTypeAndSaveRanges) {
  RegisterEngine();
  const v6cam::WkRecording r = Recording({4, 0, 3});
  CFcDlConverter conv(MakeWk1Converter(ParamsInto(testing::ZeloTestEnv::Get().Folder("recinf"), "t", 2)));
  size_t used = 0;
  ASSERT_TRUE(conv.AddHeader(r.file.data(), r.file.size(), used));
  const WkGnBlks& blocks = *conv.Base().Header()->blocks;
  WkFrmInfo& info = conv.Base().Engine().info;
  const auto lines = [](const std::string& text) {
    std::vector<std::string> out;
    size_t at = 0;
    for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) out.push_back(text.substr(at, end - at));
    return out;
  };
  {
    wkrecinf normal(blocks, info);
    const auto l = lines(normal.MakeText(13));
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[0], "Recording Mode: Normal");
    EXPECT_EQ(l[1], "Field,Frame No.,Absolute Time,Relative Time");
    EXPECT_EQ(l[2].rfind("Top Frame,-5,", 0), 0u) << l[2];
    EXPECT_EQ(l[3].rfind("Bottom Frame,-2,", 0), 0u) << l[3];
    EXPECT_EQ(l[4].rfind("Trigger Frame,+0,", 0), 0u) << l[4];
    EXPECT_EQ(l[5].rfind("T0 Frame,+0,", 0), 0u) << l[5];
  }
  {
    wkrecinf linear(blocks, info);
    const auto l = lines(linear.MakeHeader(20));
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0], "Recording Mode: Linear");
    EXPECT_EQ(l[1].rfind("Field,Top Frame,Top Time,Bottom Frame,Bottom Time,Burst Start Time", 0), 0u);
  }
  {
    // A block without saved frames has no line; the numbering keeps the gap.
    wksaveinf burst(blocks, info, conv.Base().Header()->GetWkFsz()->GetFrameRate(), 0);
    const auto l = lines(burst.MakeText(6));
    ASSERT_GE(l.size(), 4u);
    EXPECT_EQ(l[0], "Recording Mode: Burst");
    EXPECT_EQ(l[2].rfind("Block(1),-5,", 0), 0u) << l[2];
    EXPECT_EQ(l[3].rfind("Block(3),+200,", 0), 0u) << l[3];
    EXPECT_EQ(l.back(), "");
  }
}

// ---- superimposition ----

TEST(ZeloWkSI, SetUpTextsByTypeAndConversionRate) {
  struct Case {
    uint32_t type;
    uint32_t recordRate, convPps;
    bool irig;
    const char *rate, *shutter, *thirdMark;
    uint8_t recordType = v6cam::kWkNormal;
  };
  const std::string untouched = fcdl::SiItemTemplates()[fcdl::SiRInf::kRecItem].value;
  // A DUAL recording's channels share the recording rate: a conversion rate that is not below
  // half of it is not shown (the item falls back to the recording's rate).
  for (const Case& c : {Case{0, 1000, 0, false, nullptr, nullptr, "0"}, Case{2, 1000, 0, false, "1000", "OPEN", "0"},
                        Case{2, 20000, 5000, true, "5000", "20k", "1"},
                        Case{2, 20000, 15000, false, "20000", "20k", "0", v6cam::kWkDual},
                        Case{2, 20000, 5000, false, "5000", "20k", "0", v6cam::kWkDual}}) {
    SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.convPps) + "/" + std::to_string(c.recordType));
    v6cam::WkRecordingOptions o;
    o.blockFrames = {3};
    o.irig = c.irig;
    o.recordType = c.recordType;
    v6cam::WkRecording r = v6cam::BuildWkRecording(o);
    // The frame-size record's rate inside the play section (the shutter is open).
    for (size_t i = 0; i < 4; ++i) r.file[r.playData + 2928 + 4 + i] = uint8_t(c.recordRate >> (24 - 8 * i));
    CFcParams p = ParamsInto(testing::ZeloTestEnv::Get().Folder("fcsi-setup"), "si", 4);
    p.FcSiType = c.type;
    p.FcSiFrmType = 0;
    p.FcConvPps = c.convPps;
    p.FcSiIrigLockEV2 = 1;
    RegisterEngine();
    CFcDlConverter conv(MakeWk1Converter(p));
    size_t used = 0;
    ASSERT_TRUE(conv.AddHeader(r.file.data(), r.headerBytes, used));
    WkSI& si = conv.Base().Superimposition();
    if (c.rate) {
      EXPECT_EQ(si.Item(fcdl::SiRInf::kRecItem)->valueText, c.rate);
      EXPECT_EQ(si.SetupShutter(), c.shutter);
    } else {
      EXPECT_EQ(si.Item(fcdl::SiRInf::kRecItem)->valueText, untouched);  // type 0 writes no item text
      EXPECT_EQ(si.SetupShutter(), "");
    }
    WkFrmInfo& info = conv.Base().Engine().info;
    info.SetFrame(0, -12, nullptr, nullptr, nullptr, conv.Base().Header()->blocks.get(), false);
    si.UpdateFrameInfo(info, -12);
    EXPECT_EQ(si.Item(fcdl::SiRInf::kFrameItem)->labelText, "Frame");
    EXPECT_EQ(si.Item(fcdl::SiRInf::kFrameItem)->valueText, "-00000012");
    // The third mark: "0" unless the camera time comes from IRIG.
    si.UpdateEventMarks(info);
    EXPECT_EQ(si.eventInfo.entries[2].state, c.thirdMark);
    conv.End();
  }
}

// The event marks read the stamp record the camera writes into each frame's first rows: frames
// whose stamp pixels all carry a set low bit give a record of 0xFF bytes (status bits 2 and 7
// set, count above 6), so on an IRIG recording the third mark shows "1" and the fifth "0"; a
// frame read without its record leaves the status 0 and the fifth mark "1".
TEST(ZeloWkSI, EventMarksFromTheStampEmbeddedInTheFrame) {
  v6cam::WkRecordingOptions o;
  o.blockFrames = {2};
  o.bits = 8;
  o.irig = true;
  v6cam::WkRecording r = v6cam::BuildWkRecording(o);
  for (size_t i = r.headerBytes; i < r.file.size(); ++i) r.file[i] |= 1;
  CFcParams p = ParamsInto(testing::ZeloTestEnv::Get().Folder("fcsi-embedded"), "si", 4);
  p.FcSiType = 0;
  p.FcSiIrigLockEV2 = 1;  // the marks alone give the picture content
  RegisterEngine();
  CFcDlConverter conv(MakeWk1Converter(p));
  size_t used = 0;
  ASSERT_TRUE(conv.AddHeader(r.file.data(), r.file.size(), used));
  conv.AddFrames(r.file.data() + used, r.file.size() - used);
  ASSERT_TRUE(conv.Done());
  WkSI& si = conv.Base().Superimposition();
  ASSERT_TRUE(si.HasContent());
  EXPECT_EQ(si.eventInfo.entries[2].state, "1");
  EXPECT_EQ(si.eventInfo.entries[4].state, "0");
  conv.End();
}

// A unit of 64 pixels takes the recording's stored bits per pixel: 8 and 12 bits.
TEST(ZeloFcDlConverter, PixelUnitBytesFollowTheRecordingsPixelBits) {
  RegisterEngine();
  for (int bits : {8, 12}) {
    SCOPED_TRACE(bits);
    v6cam::WkRecordingOptions o;
    o.blockFrames = {2};
    o.bits = bits;
    const v6cam::WkRecording r = v6cam::BuildWkRecording(o);
    CFcDlConverter conv(MakeWk1Converter(
        ParamsInto(testing::ZeloTestEnv::Get().Folder("fcunit-" + std::to_string(bits)), "u", 4)));
    EXPECT_EQ(conv.Base().GetPixelUnitBytes(), 0u);  // no header yet
    size_t used = 0;
    ASSERT_TRUE(conv.AddHeader(r.file.data(), r.file.size(), used));
    EXPECT_EQ(conv.Base().GetPixelUnitBytes(), static_cast<uint32_t>(bits) * 64 / 8);
    conv.End();
  }
}

TEST(ZeloWkSI, ItemTextsPerFrameAndTheDrawnSample) {
  const v6cam::WkRecording r = Recording({3});
  struct Case {
    uint32_t type;
    int32_t fileType;
    bool drawn;
  };
  std::map<uint32_t, std::string> firstFrames;
  for (const Case& c : {Case{0, 4, false}, Case{2, 4, true}, Case{2, 6, false}}) {
    SCOPED_TRACE(c.type * 100 + c.fileType);
    const std::string folder = testing::ZeloTestEnv::Get().Folder("fcsi-" + std::to_string(c.type) + "-" +
                                                                  std::to_string(c.fileType));
    CFcParams p = ParamsInto(folder, "si", c.fileType);
    p.FcSiType = c.type;
    p.FcSiFrmType = 0;
    RegisterEngine();
    CFcDlConverter conv(MakeWk1Converter(p));
    size_t used = 0;
    ::testing::internal::CaptureStderr();
    const bool headed = conv.AddHeader(r.file.data(), r.file.size(), used);
    if (headed) conv.AddFrames(r.file.data() + used, r.file.size() - used);
    const std::string trace = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(headed);
    WkSI& si = conv.Base().Superimposition();
    EXPECT_EQ(si.HasContent(), c.drawn);
    // The conversion makes its two drawing surfaces, the developed and the output picture, once,
    // and each says so, whatever is drawn on them.
    const std::regex made("CreateCompatibleDC m_hdc = [0-9a-f]{8} GetLastError = 0\n");
    EXPECT_EQ(std::distance(std::sregex_iterator(trace.begin(), trace.end(), made), std::sregex_iterator()), 2);
    if (c.drawn) {
      EXPECT_EQ(si.Item(fcdl::SiRInf::kFrameItem)->labelText, "Frame");
      EXPECT_EQ(si.Item(fcdl::SiRInf::kFrameItem)->valueText, "-00000003");  // the last frame of -5..-3
      EXPECT_EQ(si.Item(fcdl::SiRInf::kRecItem)->valueText,
                std::to_string(conv.Base().Header()->GetWkFsz()->GetFrameRate()));
      EXPECT_TRUE(si.Item(fcdl::SiRInf::kIdItem)->showValue);
    } else if (c.fileType != 6) {
      EXPECT_EQ(si.Item(fcdl::SiRInf::kFrameItem)->valueText, std::string(fcdl::SiItemTemplates()[1].value));
    }
    conv.End();
    if (c.fileType == 4) firstFrames[c.type] = ReadAll(folder + "/si_00000000.bmp");
  }
  ASSERT_EQ(firstFrames.size(), 2u);
  EXPECT_NE(firstFrames[0], firstFrames[2]);  // the items were drawn onto the picture
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    fs::create_directories(out);
    std::ofstream(fs::path(out) / "fcsave-si.bmp", std::ios::binary) << firstFrames[2];
  }
}

TEST(ZeloWkSI, ThePictureIsStampedInItsCornerOfTheWrittenFrames) {
  using pelmora::picture_test::AreaOf, pelmora::picture_test::ColourArea, pelmora::picture_test::Stamp;
  namespace gdi = platform::gdi;
  const gdi::COLORREF red = gdi::RGB(255, 0, 0);  // the recording's frames hold no pure red
  const v6cam::WkRecording r = Recording({3});
  const std::string folder = testing::ZeloTestEnv::Get().Folder("fcsi-picture");
  const std::string logo = folder + "/logo.bmp", wide = folder + "/wide.bmp";
  ASSERT_TRUE(pelmora::picture_test::WritePlainPicture(logo, 20, 10, red));
  ASSERT_TRUE(pelmora::picture_test::WritePlainPicture(wide, 257, 10, red));  // the frames are 256 wide
  const struct {
    const char* name;
    uint8_t on;
    const std::string& file;
    ColourArea stamp;
  } cases[] = {{"off", 0, logo, {}}, {"on", 1, logo, Stamp(256 - 4 - 20, 96 - 4 - 10, 20, 10)}, {"wide", 1, wide, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CFcParams p = ParamsInto(folder, c.name, 4);
    p.FcSiType = 0;  // the picture alone
    p.FcSiImgSw = c.on;
    p.FcSiImgFname = c.file;
    p.FcSiImgSize = 3;  // its own size
    p.FcSiImgPos = 4;
    p.FcSiImgOff = 4;
    ASSERT_EQ(Feed(r, p, 0).written, 3);
    for (const char* frame : {"_00000000.bmp", "_00000002.bmp"}) {
      gdi::Dib written;
      ASSERT_EQ(gdi::readBmpFile(folder + "/" + c.name + frame, written), gdi::BmpStatus::Ok) << frame;
      EXPECT_EQ(written.width(), 256);
      EXPECT_EQ(AreaOf(written, red), c.stamp) << frame;
    }
  }
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    fs::create_directories(out);
    fs::copy_file(folder + "/on_00000000.bmp", fs::path(out) / "fcsave-si-picture.bmp", fs::copy_options::overwrite_existing);
  }
}

TEST(ZeloWkTmsData, CameraRecordsInHostOrder) {
  // A record built from nothing is zero and not valid.
  const CWkTmsData none(static_cast<const uint8_t*>(nullptr));
  EXPECT_FALSE(none.valid);
  EXPECT_TRUE(std::all_of(none.area.begin(), none.area.end(), [](uint8_t b) { return b == 0; }));
  // The camera's big-endian fields: 32-bit at 0, 4, 8, 16 and 32, 16-bit at 12, 14, 20 to 30.
  uint8_t raw[36] = {};
  raw[3] = 1;                   // 1 in the first 32-bit field
  raw[12] = 0x12, raw[13] = 0x34;
  raw[16] = 0xA0, raw[19] = 0x0B;
  raw[30] = 0xBE, raw[31] = 0xEF;
  raw[32] = 0x01, raw[33] = 0x02, raw[34] = 0x03, raw[35] = 0x04;
  const CWkTmsData r(raw);
  ASSERT_TRUE(r.valid);
  auto host32 = [&](size_t at) { uint32_t v; std::memcpy(&v, r.area.data() + at, 4); return v; };
  auto host16 = [&](size_t at) { uint16_t v; std::memcpy(&v, r.area.data() + at, 2); return v; };
  EXPECT_EQ(host32(0), 1u);
  EXPECT_EQ(host16(12), 0x1234);
  EXPECT_EQ(host32(16), 0xA000000Bu);
  EXPECT_EQ(host16(30), 0xBEEF);
  EXPECT_EQ(host32(32), 0x01020304u);
  CWkTmsData copy;
  EXPECT_EQ(&CWkTmsData::FromCamera(raw, copy), &copy);
  EXPECT_EQ(copy.area, r.area);
}

// ---- the frame walk of the conversion states ----

// Blocks with the given save ranges ({0, -1} is a block without frames).
struct SaveRanges : CGnBlks {
  explicit SaveRanges(std::vector<std::pair<int32_t, int32_t>> r) : ranges(std::move(r)) {
    count = static_cast<int32_t>(ranges.size());
  }
  int32_t Frames(int32_t b) const {
    return b >= 0 && b < count ? ranges[size_t(b)].second - ranges[size_t(b)].first + 1 : 0;
  }
  int32_t GetSaveFrameTotal() const override {
    int32_t n = 0;
    for (int32_t b = 0; b < count; ++b) n += Frames(b);
    return n;
  }
  int32_t GetSecondFrameTotal() const override { return 0; }
  int32_t GetRecFrameTotal() const override { return GetSaveFrameTotal(); }
  int32_t GetSaveFrameCount(int32_t b) const override { return Frames(b); }
  int32_t GetSecondFrameCount(int32_t) const override { return 0; }
  int32_t GetRecFrameCount(int32_t b) const override { return Frames(b); }
  std::pair<int32_t, int32_t> GetSaveRange(int32_t b) const override {
    return b >= 0 && b < count ? ranges[size_t(b)] : std::pair{0, -1};
  }
  std::pair<int32_t, int32_t> GetSecondRange(int32_t) const override { return {0, -1}; }
  std::pair<int32_t, int32_t> GetRecRange(int32_t b) const override { return GetSaveRange(b); }
  int32_t NextSaveBlock(int32_t from) const override {
    for (int32_t b = std::max(from, 0); b < count; ++b)
      if (Frames(b) > 0) return b;
    return -1;
  }
  int32_t NextSecondBlock(int32_t) const override { return -1; }
  int32_t NextRecBlock(int32_t from) const override { return NextSaveBlock(from); }
  std::pair<int32_t, int32_t> RangeC(int32_t b) const override { return GetSaveRange(b); }
  std::vector<std::pair<int32_t, int32_t>> ranges;
};

// Frames of kFrame bytes, each filled with its index; notes what it is asked to convert. Frames
// whose index is odd are not selected when `skipOdd`. Finish raises a warning when asked to.
struct NotingConverter : IImcConverter {
  static constexpr uint32_t kFrame = 4;
  NotingConverter(SaveRanges blocks, bool skipOdd, size_t header = 0, uint32_t frame = kFrame)
      : blocks(std::move(blocks)), skipOdd(skipOdd), header(header), frame(frame) {}
  size_t AddHeader(const uint8_t*, size_t size) override {
    const size_t used = std::min(size, header - headerTaken);
    headerTaken += used;
    return used;
  }
  bool HeaderComplete() const override { return headerTaken == header; }
  void SaveHeader(const std::string&) override {}
  void Prepare() override {}
  const CGnBlks* BlockList() const override { return &blocks; }
  void Begin() override {}
  uint32_t GetRawFrameSize() const override { return frame; }
  bool IsFrameSelected(int32_t, int32_t, bool& forceEvent) const override {
    forceEvent = false;
    return !skipOdd || asked++ % 2 == 0;
  }
  int64_t ConvertFrame(int32_t block, int32_t f, const uint8_t* data, bool first, bool) override {
    converted.push_back({block, f, data[0], first});
    return frame;
  }
  void* CopyPreview() override {
    previewsAt.push_back(static_cast<int32_t>(converted.size()));
    return &preview;
  }
  void Finish() override {
    finished = true;
    if (warnAtFinish) Warn(ulvoException("test", 1, 0, 0, "text kept"));
  }
  void Close() override {}

  struct Converted {
    int32_t block, frame;
    uint8_t index;
    bool first;
    bool operator==(const Converted&) const = default;
  };
  SaveRanges blocks;
  bool skipOdd;
  size_t header, headerTaken = 0;
  uint32_t frame;
  mutable int asked = 0;
  std::vector<Converted> converted;
  std::vector<int32_t> previewsAt;
  int preview = 0;
  bool finished = false, warnAtFinish = false;
};

TEST(ZeloFcFrameWalk, RepliesOfAnySizeConvertTheSaveRangesInOrder) {
  // Blocks -2..1, none, 10..12: seven frames, then bytes past the total.
  const SaveRanges ranges({{-2, 1}, {0, -1}, {10, 12}});
  std::vector<uint8_t> data;
  for (uint8_t k = 0; k < 7; ++k) data.insert(data.end(), NotingConverter::kFrame, k);
  data.insert(data.end(), 9, 0xEE);
  const std::vector<NotingConverter::Converted> all = {{0, -2, 0, true}, {0, -1, 1, false}, {0, 0, 2, false},
                                                       {0, 1, 3, false}, {2, 10, 4, false}, {2, 11, 5, false},
                                                       {2, 12, 6, false}};
  struct Case {
    size_t reply;  // bytes per data reply; 0: all in one
    bool skipOdd;
  };
  for (const Case& c : {Case{0, false}, Case{4, false}, Case{3, false}, Case{5, false}, Case{7, true}, Case{1, true}}) {
    SCOPED_TRACE(std::to_string(c.reply) + (c.skipOdd ? " skipping" : ""));
    NotingConverter conv(ranges, c.skipOdd);
    FcFramesRecord walk;
    walk.Start(conv, 3);
    StFcQVstandard standard;
    EXPECT_EQ(walk.total, 7);
    EXPECT_EQ(walk.blockCount, 3);
    int32_t written = 0;
    for (size_t at = 0; at < data.size();) {
      const size_t n = c.reply == 0 ? data.size() : std::min(c.reply, data.size() - at);
      written += standard.ConvertPacket(nullptr, walk, nullptr, data.data() + at, n);
      at += n;
    }
    EXPECT_TRUE(walk.Done());
    EXPECT_EQ(walk.processed, 7);  // nothing after the total
    EXPECT_EQ(walk.written, written);
    std::vector<NotingConverter::Converted> expected;
    for (size_t i = 0; i < all.size(); ++i)
      if (!c.skipOdd || i % 2 == 0) expected.push_back(all[i]);
    EXPECT_EQ(conv.converted, expected);
    EXPECT_EQ(walk.written, static_cast<int32_t>(expected.size()));
    EXPECT_EQ(walk.bytesWritten, expected.size() * NotingConverter::kFrame);
    // A preview after every third written frame.
    const std::vector<int32_t> previews = c.skipOdd ? std::vector<int32_t>{3} : std::vector<int32_t>{3, 6};
    EXPECT_EQ(conv.previewsAt, previews);
  }
  // No preview interval: none.
  NotingConverter quiet(ranges, false);
  FcFramesRecord walk;
  walk.Start(quiet, 0);
  StFcQVstandard().ConvertPacket(nullptr, walk, nullptr, data.data(), data.size());
  EXPECT_TRUE(quiet.previewsAt.empty());
  // A block list without frames: nothing to convert.
  NotingConverter empty(SaveRanges({{0, -1}}), false);
  walk.Start(empty, 3);
  EXPECT_EQ(walk.total, 0);
  EXPECT_TRUE(walk.Done());
}

TEST(ZeloFcRequests, OpenCarriesTheNodeNumberOnlyWhenItNamesACamera) {
  for (auto [node, length] : {std::pair{0, 4u}, {255, 4u}, {-1, 4u}, {1, 8u}, {254, 8u}}) {
    const CCmdFcOpen open(node);
    EXPECT_EQ(open.length, length) << node;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(open.body), 4), "OPEN");
    EXPECT_EQ(open.body[4], length == 8 ? node : 0) << node;
    EXPECT_EQ(open.body[5] | open.body[6] | open.body[7], 0);
  }
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(CCmdFcClose().body), 4), "CLOS");
}


// ---- FcSave against the stand-in ----

class ZeloFcSave : public testing::ConnectedControl {
 protected:
  ZeloFcSave() { sockReadTimeout = 30000; }
  void SetUp() override {
    RegisterEngine();
    SetImcConverterFactory(FcDlConverterFactory());
    testing::ConnectedControl::SetUp();
  }
  void TearDown() override {
    testing::ConnectedControl::TearDown();
    SetImcConverterFactory(nullptr);
  }
  std::vector<std::string> Since(size_t mark) {
    const auto e = log.Events();
    return {e.begin() + static_cast<long>(mark), e.end()};
  }
  static bool Has(const std::vector<std::string>& events, const std::string& prefix) {
    for (const auto& e : events)
      if (e.rfind(prefix, 0) == 0) return true;
    return false;
  }
};

TEST_F(ZeloFcSave, AnAviDownloadEqualsTheDirectConversionAndReportsInOrder) {
  v6cam::WkRecordingOptions o;
  o.blockFrames = {5, 4};
  camera->tt.RecordWk(o);
  camera->data.chunkBytes = 1000;
  const auto served = camera->tt.WkRecordingData();
  const std::string folder = testing::ZeloTestEnv::Get().Folder("fcsave-avi");
  const std::string direct = testing::ZeloTestEnv::Get().Folder("fcsave-direct");
  ASSERT_EQ(control->put_FcFileType(0), S_OK);
  ASSERT_EQ(control->put_FcType(2), S_OK);
  ASSERT_EQ(control->put_FcPRate(3), S_OK);
  const size_t mark = log.Size();
  ASSERT_EQ(control->FcSave(folder + "/", "fcsave.avi"), S_OK);
  ASSERT_GE(log.WaitFor("FcEnd()", mark, std::chrono::seconds(60)), 0);
  const auto events = Since(mark);
  // In order: the start with the frame total, progress, a preview after every third written
  // frame, the end.
  auto at = [&](const std::string& prefix) {
    for (size_t i = 0; i < events.size(); ++i)
      if (events[i].rfind(prefix, 0) == 0) return long(i);
    return -1L;
  };
  EXPECT_GE(at("CommandEnd(7000,0,"), 0);
  EXPECT_LT(at("CommandEnd(7000,0,"), at("FcStart(9)"));
  EXPECT_LT(at("FcStart(9)"), at("FcIng("));
  EXPECT_LT(at("FcIng(9 "), at("FcEnd()"));
  EXPECT_EQ(std::count(events.begin(), events.end(), "FcPtrate(image)"), 3);
  EXPECT_FALSE(Has(events, "DrpError("));
  EXPECT_FALSE(Has(events, "DrpWarning("));

  // The same recording converted directly with the control's settings, whole.
  CFcParams same = control->FcSettings();
  same.savePath = direct;
  same.saveName = "fcsave.avi";
  Feed(*served, same, 0);
  EXPECT_TRUE(ReadAll(folder + "/fcsave.avi") == ReadAll(direct + "/fcsave.avi"));
  EXPECT_EQ(ReadAll(folder + "/fcsave_avi.txt"), ReadAll(direct + "/fcsave_avi.txt"));
  ulvo::AVI2 avi(folder + "/fcsave.avi", 1);
  ASSERT_EQ(avi.Parse(), 1);
  EXPECT_EQ(avi.GetFrameCount(0), 9);
  uint32_t textSize = 0;
  EXPECT_EQ(avi.GetStreamChunk(0, platform::vfw::kFccTxts, nullptr, textSize), 1);
  EXPECT_GT(textSize, 0u);

  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    fs::create_directories(out);
    for (const char* f : {"fcsave.avi", "fcsave_avi.txt"})
      fs::copy_file(folder + "/" + f, fs::path(out) / f, fs::copy_options::overwrite_existing);
  }
}

// With PkvSaveMode 1 the header goes beside the output in the recording's own byte order.
class ZeloFcSaveHeader : public ZeloFcSave {
 protected:
  void SetUp() override {
    testing::ZeloTestEnv::Get();
    testing::ZeloTestEnv::SetDword(ServerConfig::V6().aviDownloadKey, "PkvSaveMode", 1);
    ZeloFcSave::SetUp();
  }
  void TearDown() override {
    ZeloFcSave::TearDown();
    testing::ZeloTestEnv::DeleteValue(ServerConfig::V6().aviDownloadKey, "PkvSaveMode");
  }
};

TEST_F(ZeloFcSaveHeader, SequencesOnTheProcessorAndTheCardEqualTheDirectConversion) {
  v6cam::WkRecordingOptions o;
  o.blockFrames = {4};
  camera->tt.RecordWk(o);
  camera->data.chunkBytes = 0;  // one reply: the end of the header and every frame
  const auto served = camera->tt.WkRecordingData();
  struct Case {
    int16_t fcType, fileType;
    const char* first;  // the first output file
  };
  // A preview after every frame, also for the frames that came with the end of the header;
  // none for the 48-bit output.
  ASSERT_EQ(control->put_FcPRate(1), S_OK);
  for (const Case& c : {Case{2, 2, "fcsave_00000000.tif"}, Case{4, 4, "fcsave_00000000.bmp"},
                        Case{5, 8, "fcsave_00000000.tif"}}) {
    SCOPED_TRACE(c.fcType * 100 + c.fileType);
    const std::string tag = std::to_string(c.fcType) + "-" + std::to_string(c.fileType);
    const std::string folder = testing::ZeloTestEnv::Get().Folder("fcsave-seq-" + tag);
    const std::string direct = testing::ZeloTestEnv::Get().Folder("fcsave-seq-direct-" + tag);
    ASSERT_EQ(control->put_FcType(c.fcType), S_OK);
    ASSERT_EQ(control->put_FcFileType(c.fileType), S_OK);
    const size_t mark = log.Size();
    ASSERT_EQ(control->FcSave(folder + "/", "fcsave"), S_OK);
    ASSERT_GE(log.WaitFor("FcEnd()", mark, std::chrono::seconds(60)), 0);
    EXPECT_TRUE(Has(Since(mark), "CommandEnd(7000,0,"));
    const auto events = Since(mark);
    EXPECT_EQ(std::count(events.begin(), events.end(), "FcPtrate(image)"), c.fileType == 8 ? 0 : 4);
    CFcParams same = control->FcSettings();
    same.savePath = direct;
    same.saveName = "fcsave";
    EXPECT_EQ(Feed(*served, same, 0).written, 4);
    auto files = FolderFiles(folder);
    ASSERT_EQ(files.count("fcsave.pkh"), 1u);
    EXPECT_TRUE(files["fcsave.pkh"] == std::string(served->file.begin(), served->file.begin() + served->headerBytes));
    files.erase("fcsave.pkh");
    EXPECT_EQ(files.size(), 5u);  // four frames and the information file
    const auto reference = FolderFiles(direct);
    ASSERT_EQ(files.size(), reference.size());
    for (const auto& [name, bytes] : files) {
      SCOPED_TRACE(name);
      const std::string& other = reference.at(name);
      ASSERT_EQ(bytes.size(), other.size());
      EXPECT_TRUE(WithoutWriteTime(bytes) == WithoutWriteTime(other));
    }
    if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT"); out && c.fileType == 2) {
      fs::create_directories(out);
      for (const char* f : {"fcsave_00000000.tif", "fcsave.pkh"})
        fs::copy_file(folder + "/" + f, fs::path(out) / f, fs::copy_options::overwrite_existing);
    }
  }
}

// Every output type, developed on the processor (conversion types 2, 5, 6) and on the emulated
// card (4, 7, 8), from replies that split frames: each output equals the direct conversion of
// the same recording, and without PkvSaveMode no header file is written.
TEST_F(ZeloFcSave, EveryOutputTypeEqualsTheDirectConversion) {
  v6cam::WkRecordingOptions o;
  o.blockFrames = {3, 2};
  camera->tt.RecordWk(o);
  camera->data.chunkBytes = 1000;
  const auto served = camera->tt.WkRecordingData();
  struct Case {
    int32_t fileType;
    int16_t fcType;
    int32_t softMjpg;
    size_t files;  // the outputs and the information file
  };
  const Case cases[] = {{0, 2, 0, 2}, {0, 4, 1, 2}, {1, 5, 0, 6}, {2, 6, 0, 6}, {3, 7, 0, 6}, {4, 8, 0, 6},
                        {5, 2, 0, 6}, {6, 4, 0, 6}, {7, 5, 0, 6}, {8, 7, 0, 6}, {10, 6, 0, 2}};
  for (const Case& c : cases) {
    const std::string tag = std::to_string(c.fileType) + "-" + std::to_string(c.fcType) + "-" + std::to_string(c.softMjpg);
    SCOPED_TRACE(tag);
    ASSERT_EQ(control->put_FcFileType(c.fileType), S_OK);
    ASSERT_EQ(control->put_FcType(c.fcType), S_OK);
    ASSERT_EQ(control->put_FcAviSoftMjpg(c.softMjpg), S_OK);
    ASSERT_EQ(control->put_FcAviFcc(c.softMjpg ? 0x47504A4D : 0x20424944), S_OK);  // "MJPG" or "DIB "
    const std::string folder = testing::ZeloTestEnv::Get().Folder("fcsave-type-" + tag);
    const std::string direct = testing::ZeloTestEnv::Get().Folder("fcsave-type-direct-" + tag);
    const std::string name = c.fileType == 0 || c.fileType == 10 ? "out.avi" : "out";
    const size_t mark = log.Size();
    ASSERT_EQ(control->FcSave(folder + "/", name), S_OK);
    ASSERT_GE(log.WaitFor("FcEnd()", mark, std::chrono::seconds(60)), 0);
    const auto events = Since(mark);
    EXPECT_TRUE(Has(events, "FcStart(5)"));
    EXPECT_TRUE(Has(events, "FcIng(5 "));
    EXPECT_FALSE(Has(events, "DrpError("));
    CFcParams same = control->FcSettings();
    same.savePath = direct;
    same.saveName = name;
    EXPECT_EQ(Feed(*served, same, 0).written, 5);
    const auto files = FolderFiles(folder), reference = FolderFiles(direct);
    EXPECT_EQ(files.size(), c.files);
    ASSERT_EQ(files.size(), reference.size());
    for (const auto& [file, bytes] : files) {
      SCOPED_TRACE(file);
      EXPECT_FALSE(file.ends_with(".pkh"));
      ASSERT_EQ(reference.count(file), 1u);
      EXPECT_TRUE(WithoutWriteTime(bytes) == WithoutWriteTime(reference.at(file)));
    }
  }
}

TEST_F(ZeloFcSave, TheConversionStatesAndTheirTransitions) {
  CImcHandler& h = control->ThreadManager()->Imc()->handlerObject;
  EXPECT_STREQ(h.fcConnect.name, "FcConnect");
  EXPECT_STREQ(h.fcRdHead.name, "FcRdHead");
  EXPECT_STREQ(h.fcFrames.name, "FcFrames");
  EXPECT_STREQ(h.fcClose.name, "FcClose");
  EXPECT_STREQ(h.fcDisconnect.name, "FcDisconnecct");
  struct Transition {
    CxState* from;
    int32_t event;
    CxState* to;  // null: no transition
    bool action;
  };
  const Transition table[] = {
      {&h.idle, 11, &h.fcConnect, false},     {&h.fcConnect, 3, &h.fcRdHead, false},
      {&h.fcConnect, 5, &h.fcClose, false},   {&h.fcConnect, 7, &h.idle, true},
      {&h.fcRdHead, 12, &h.fcFrames, false},  {&h.fcRdHead, 5, &h.fcClose, false},
      {&h.fcRdHead, 7, &h.idle, true},        {&h.fcFrames, 5, &h.fcClose, false},
      {&h.fcFrames, 7, &h.idle, true},        {&h.fcClose, 6, &h.fcDisconnect, false},
      {&h.fcClose, 7, &h.idle, true},         {&h.fcDisconnect, 7, &h.idle, true},
      {&h.fcClose, 8, nullptr, false},        {&h.fcDisconnect, 5, nullptr, false},
      {&h.fcFrames, 12, nullptr, false},
  };
  for (const Transition& t : table) {
    SCOPED_TRACE(std::string(t.from->name) + " " + std::to_string(t.event));
    const ulvo::StateEntry* e = t.from->Transitions()->Find(t.event);
    if (!t.to) {
      EXPECT_EQ(e, nullptr);
      continue;
    }
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->next, t.to);
    EXPECT_EQ(e->action != nullptr, t.action);  // the abort action closes and reports the end
  }
}

// The output name names files in the output folder only: one that climbs out fails the start,
// before the header file would have been written.
TEST_F(ZeloFcSaveHeader, ANameThatLeavesTheFolderIsRefusedBeforeAnythingIsWritten) {
  v6cam::WkRecordingOptions o;
  o.blockFrames = {2};
  camera->tt.RecordWk(o);
  const std::string root = testing::ZeloTestEnv::Get().Folder("fcsave-names");
  const std::string folder = root + "/inner";
  fs::create_directories(folder);
  for (const char* name : {"../escape.avi", "sub/escape"}) {
    SCOPED_TRACE(name);
    const size_t mark = log.Size();
    ASSERT_EQ(control->FcSave(folder + "/", name), S_OK);
    ASSERT_GE(log.WaitFor("FcEnd()", mark, std::chrono::seconds(60)), 0);
    EXPECT_TRUE(Has(Since(mark), "CommandEnd(7000,12,"));
    EXPECT_FALSE(Has(Since(mark), "FcStart("));
  }
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_FALSE(fs::exists(root + "/escape.pkh"));
}

TEST_F(ZeloFcSave, RefusedAndEmptyRecordingsEndWithoutFrames) {
  v6cam::WkRecordingOptions o;
  o.blockFrames = {3};
  camera->tt.RecordWk(o);
  const std::string folder = testing::ZeloTestEnv::Get().Folder("fcsave-refused");
  camera->data.refuseOpen = true;
  size_t mark = log.Size();
  ASSERT_EQ(control->FcSave(folder + "/", "no"), S_OK);
  ASSERT_GE(log.WaitFor("FcEnd()", mark, std::chrono::seconds(60)), 0);
  EXPECT_TRUE(Has(Since(mark), "CommandEnd(7000,100,"));
  EXPECT_FALSE(Has(Since(mark), "FcStart("));
  EXPECT_TRUE(fs::is_empty(folder));

  // A camera that announces 0 bytes: 25, and the end without a start.
  camera->data.refuseOpen = false;
  camera->tt.Record(0);
  mark = log.Size();
  ASSERT_EQ(control->FcSave(folder + "/", "empty"), S_OK);
  ASSERT_GE(log.WaitFor("FcEnd()", mark, std::chrono::seconds(60)), 0);
  EXPECT_TRUE(Has(Since(mark), "CommandEnd(7000,25,")) << ::testing::PrintToString(Since(mark));
  EXPECT_FALSE(Has(Since(mark), "FcStart("));
  EXPECT_FALSE(Has(Since(mark), "FcIng("));
  EXPECT_TRUE(fs::is_empty(folder));
}

// A reply of another kind while opening is not the camera's answer: it is ignored and the
// conversion runs; a camera that answers so every time has refused it.
TEST_F(ZeloFcSave, AReplyOtherThanOpenWhileOpeningIsIgnored) {
  v6cam::WkRecordingOptions o;
  o.blockFrames = {3};
  camera->tt.RecordWk(o);
  const std::string folder = testing::ZeloTestEnv::Get().Folder("fcsave-foreign");
  camera->data.foreignOpenReplies = 1;
  size_t mark = log.Size();
  ASSERT_EQ(control->FcSave(folder + "/", "foreign"), S_OK);
  ASSERT_GE(log.WaitFor("FcEnd()", mark, std::chrono::seconds(60)), 0);
  EXPECT_TRUE(Has(Since(mark), "CommandEnd(7000,0,")) << ::testing::PrintToString(Since(mark));
  EXPECT_TRUE(Has(Since(mark), "FcStart(3)"));
  EXPECT_FALSE(fs::is_empty(folder));  // the output of the conversion

  camera->data.foreignOpenReplies = 100;
  mark = log.Size();
  ASSERT_EQ(control->FcSave(folder + "/", "never"), S_OK);
  ASSERT_GE(log.WaitFor("FcEnd()", mark, std::chrono::seconds(60)), 0);
  EXPECT_TRUE(Has(Since(mark), "CommandEnd(7000,100,")) << ::testing::PrintToString(Since(mark));
  EXPECT_FALSE(Has(Since(mark), "FcStart("));
  camera->data.foreignOpenReplies = 0;
}

TEST_F(ZeloFcSave, NodeNumbersZeroAnd255OpenWithoutANumber) {
  v6cam::WkRecordingOptions o;
  o.blockFrames = {2};
  camera->tt.RecordWk(o);
  ASSERT_EQ(control->put_FcFileType(4), S_OK);
  for (auto [text, sent] : {std::pair{"0", 0}, {"255", 0}, {"7", 7}}) {
    SCOPED_TRACE(text);
    // The camera takes only its heads' numbers: the others are put into the store directly.
    control->ThreadManager()->GetNode(0)->Update(ZeloFuncParamS(1805, text, 0));
    camera->data.lastOpenHead = -1;
    const std::string folder = testing::ZeloTestEnv::Get().Folder(std::string("fcsave-node-") + text);
    const size_t mark = log.Size();
    ASSERT_EQ(control->FcSave(folder + "/", "node"), S_OK);
    ASSERT_GE(log.WaitFor("FcEnd()", mark, std::chrono::seconds(60)), 0);
    EXPECT_TRUE(Has(Since(mark), "FcStart(2)"));
    EXPECT_EQ(camera->data.lastOpenHead.load(), sent);  // 0: the 4-byte request
  }
}

// A converter that warns at its end: the warning reaches the user as DrpWarning, and the
// download still ends normally.
TEST_F(ZeloFcSave, AConverterWarningBecomesDrpWarning) {
  camera->tt.Record(5);
  const auto served = camera->tt.Recording();
  ASSERT_TRUE(served);
  constexpr size_t kHeader = 4096;
  constexpr uint32_t kFrame = 64 * 48;
  const int32_t frames = static_cast<int32_t>((served->size() - kHeader) / kFrame);
  NotingConverter* made = nullptr;
  SetImcConverterFactory([&](const CFcParams&, const std::string&, const ImcConverterKind&) {
    auto c = std::make_unique<NotingConverter>(SaveRanges({{0, frames - 1}}), false, kHeader, kFrame);
    c->warnAtFinish = true;
    made = c.get();
    return c;
  });
  const std::string folder = testing::ZeloTestEnv::Get().Folder("fcsave-warning");
  const size_t mark = log.Size();
  ASSERT_EQ(control->FcSave(folder + "/", "warn"), S_OK);
  ASSERT_GE(log.WaitFor("FcEnd()", mark, std::chrono::seconds(60)), 0);
  const auto events = Since(mark);
  EXPECT_TRUE(Has(events, "FcStart(" + std::to_string(frames) + ")"));
  const auto warning = std::find(events.begin(), events.end(), "DrpWarning(text kept)");
  EXPECT_NE(warning, events.end());
  EXPECT_LT(warning, std::find(events.begin(), events.end(), "FcEnd()"));
  EXPECT_FALSE(Has(events, "DrpError("));
}

// The four recording modes, with the time stamps the server fetches before it converts: the
// stamps go into the blocks' stamp sets, and the output equals a direct conversion of the same
// recording given the same records.
TEST_F(ZeloFcSave, RecordingModesWithTheirTimeStamps) {
  camera->tt.SetValue("P_TMSENB", {"ON"});
  ASSERT_GE(log.WaitFor("ModeChanged(", 0, std::chrono::seconds(10)), 0);
  struct Mode {
    const char* name;
    uint8_t type;
    std::vector<int> blocks, events;
    bool irig;
  };
  const Mode modes[] = {{"NORMAL", v6cam::kWkNormal, {5}, {}, false},
                        {"BURST", v6cam::kWkBurst, {3, 2}, {}, false},
                        {"EVENT", v6cam::kWkEvent, {4, 2, 3}, {1, 2}, true},
                        {"DUAL", v6cam::kWkDual, {4}, {}, false}};
  ASSERT_EQ(control->put_FcFileType(2), S_OK);
  ASSERT_EQ(control->put_FcType(2), S_OK);
  CZeloTcpThreadManager* node = control->ThreadManager();
  for (const Mode& m : modes) {
    SCOPED_TRACE(m.name);
    v6cam::WkRecordingOptions o;
    o.recordType = m.type;
    o.blockFrames = m.blocks;
    o.eventBlocks = m.events;
    o.irig = m.irig;
    camera->tt.RecordWk(o);
    const auto served = camera->tt.WkRecordingData();
    size_t mark = log.Size();
    ASSERT_EQ(control->InqAll(), S_OK);
    ASSERT_GE(log.WaitFor("InqAllEnd(0)", mark, std::chrono::seconds(60)), 0);
    const std::string folder = testing::ZeloTestEnv::Get().Folder(std::string("fcsave-mode-") + m.name);
    const std::string direct = testing::ZeloTestEnv::Get().Folder(std::string("fcsave-mode-direct-") + m.name);
    mark = log.Size();
    ASSERT_EQ(control->FcSave(folder + "/", "mode"), S_OK);
    ASSERT_GE(log.WaitFor("FcEnd()", mark, std::chrono::seconds(60)), 0);
    int total = 0;
    for (int n : m.blocks) total += n;
    EXPECT_TRUE(Has(Since(mark), "CommandEnd(7000,0,"));
    EXPECT_TRUE(Has(Since(mark), "FcStart(" + std::to_string(total) + ")"));
    EXPECT_FALSE(Has(Since(mark), "DrpError("));
    // The save's stamps: the first and the last frame of each block (and block 0's events).
    const CDrpParameter& store = *node->HeadStore(1);
    const std::vector<CWkTmsData> first = store.GetTimeStamps(), second = store.GetTimeStamps2();
    EXPECT_GE(second.size(), 2 * m.blocks.size());
    for (const CWkTmsData& r : second) EXPECT_EQ(r.hexText.size(), 64u);

    CFcParams same = control->FcSettings();
    same.savePath = direct;
    same.saveName = "mode";
    RegisterEngine();
    CFcDlConverter c(MakeWk1Converter(same));
    c.SetStampRecords(first, second);
    size_t used = 0;
    ASSERT_TRUE(c.AddHeader(served->file.data(), served->file.size(), used));
    const WkGnBlks& blocks = *c.Base().Header()->blocks;
    ASSERT_TRUE(blocks.timeStamps);
    ASSERT_EQ(blocks.stampSets.size(), m.blocks.size());
    // Kind 4 is the save list's first record of block 0, in host order: its first 32-bit field
    // is the camera's bytes 0 to 3 of that answer, which the stand-in computes from the frame.
    const auto record = std::find_if(second.begin(), second.end(), [](const CWkTmsData& r) { return r.block == 0; });
    const uint8_t* stamp = blocks.GetTimeStamps4(0);
    ASSERT_NE(record, second.end());
    ASSERT_NE(stamp, nullptr);
    const std::vector<uint8_t> sent = v6cam::TimeStampBytes(0, record->frame);
    uint32_t v;
    std::memcpy(&v, stamp, 4);
    EXPECT_EQ(v, uint32_t{sent[0]} << 24 | uint32_t{sent[1]} << 16 | uint32_t{sent[2]} << 8 | sent[3]);
    c.AddFrames(served->file.data() + used, served->file.size() - used);
    c.End();
    const auto files = FolderFiles(folder), reference = FolderFiles(direct);
    EXPECT_EQ(files.size(), size_t(total) + 1);  // the frames and the information file
    ASSERT_EQ(files.size(), reference.size());
    for (const auto& [name, bytes] : files) {
      SCOPED_TRACE(name);
      ASSERT_EQ(reference.count(name), 1u);
      EXPECT_TRUE(WithoutWriteTime(bytes) == WithoutWriteTime(reference.at(name)));
    }
    EXPECT_NE(files.at("mode_tif.txt").find(std::string("Rec Trigger Mode: ") + CPkvPropWk::RecordingModeName(m.type)),
              std::string::npos);
  }
}

class ZeloFcSaveFaults : public ZeloFcSave {
 protected:
  ZeloFcSaveFaults() { sockReadTimeout = 3500; }
};

TEST_F(ZeloFcSaveFaults, AConnectionLostMidTransferLeavesNoOutputAndSaysSo) {
  v6cam::WkRecordingOptions o;
  o.blockFrames = {6};
  camera->tt.RecordWk(o);
  const auto served = camera->tt.WkRecordingData();
  camera->data.chunkBytes = 1000;
  // Inside the fourth frame, after the whole reply that ends the third (replies of 1000 bytes).
  camera->data.closeAfter = served->headerBytes + served->frameBytes * 3 + 2000;
  ASSERT_EQ(control->put_FcFileType(2), S_OK);
  const std::string folder = testing::ZeloTestEnv::Get().Folder("fcsave-lost");
  // A file of the same name from before stays.
  std::ofstream(folder + "/lost_00000000.tif") << "before";
  const size_t mark = log.Size();
  ASSERT_EQ(control->FcSave(folder + "/", "lost"), S_OK);
  ASSERT_GE(log.WaitFor("FcEnd()", mark, std::chrono::seconds(30)), 0);
  const auto events = Since(mark);
  EXPECT_TRUE(Has(events, "CommandEnd(7000,0,"));
  EXPECT_EQ(std::count_if(events.begin(), events.end(),
                          [](const std::string& e) { return e.rfind("CommandEnd(7000,", 0) == 0; }),
            1);  // one per request
  EXPECT_TRUE(Has(events, "DrpError(")) << ::testing::PrintToString(events);
  // The three frames written went with the conversion; the sequence went on after the old file.
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(folder)) left.push_back(e.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"lost_00000000.tif"});
  EXPECT_EQ(ReadAll(folder + "/lost_00000000.tif").size(), 6u);
}

// The link drops before the camera has answered OPEN: the download ends (FcEnd) instead of
// leaving the client waiting, and the next one runs.
TEST_F(ZeloFcSaveFaults, AConnectionLostBeforeTheOpenReplyEnds) {
  v6cam::WkRecordingOptions o;
  o.blockFrames = {2};
  camera->tt.RecordWk(o);
  const std::string folder = testing::ZeloTestEnv::Get().Folder("fcsave-lost-open");
  camera->data.closeAtOpen = true;
  size_t mark = log.Size();
  ASSERT_EQ(control->FcSave(folder + "/", "early"), S_OK);
  ASSERT_GE(log.WaitFor("FcEnd()", mark, std::chrono::seconds(30)), 0) << ::testing::PrintToString(Since(mark));
  EXPECT_FALSE(Has(Since(mark), "FcStart("));
  EXPECT_TRUE(fs::is_empty(folder));

  camera->data.closeAtOpen = false;
  mark = log.Size();
  ASSERT_EQ(control->FcSave(folder + "/", "after"), S_OK);
  ASSERT_GE(log.WaitFor("FcEnd()", mark, std::chrono::seconds(30)), 0);
  EXPECT_TRUE(Has(Since(mark), "FcStart(2)")) << ::testing::PrintToString(Since(mark));
}

// The camera answers for 1505 (its byte size of the download) after the conversion has put its
// frame total there and before the start is reported: FcStart still gives the save's frames.
TEST_F(ZeloFcSave, TheStartGivesTheFramesWhenTheCameraAnswersItsByteSizeMeanwhile) {
  v6cam::WkRecordingOptions o;
  o.blockFrames = {2};
  camera->tt.RecordWk(o);
  const std::string bytes = std::to_string(camera->tt.WkRecordingData()->file.size());
  const CDrpParameter& store = *control->ThreadManager()->HeadStore(1);
  // The recording's attention has been answered: the camera's byte size is in the store.
  ASSERT_TRUE(testing::WaitUntil([&] { return store.Text(1505) == bytes; }, std::chrono::seconds(20))) << store.Text(1505);
  std::atomic<bool> asked{false}, answered{false};
  SetImcFrameTotalStoredProbe([&] {
    if (asked.exchange(true)) return;
    // The camera tells its download changed; the client asks for 1505 again and stores the answer.
    camera->tt.RaiseAttention(0x8);
    answered = testing::WaitUntil([&] { return store.Text(1505) == bytes; }, std::chrono::seconds(20));
  });
  struct Unset {
    ~Unset() { SetImcFrameTotalStoredProbe(nullptr); }
  } unset;
  const std::string folder = testing::ZeloTestEnv::Get().Folder("fcsave-total");
  ASSERT_EQ(control->put_FcFileType(2), S_OK);
  const size_t mark = log.Size();
  ASSERT_EQ(control->FcSave(folder + "/", "total"), S_OK);
  ASSERT_GE(log.WaitFor("FcEnd()", mark, std::chrono::seconds(60)), 0);
  ASSERT_TRUE(answered);
  const auto events = Since(mark);
  EXPECT_TRUE(Has(events, "FcStart(2)")) << ::testing::PrintToString(events);
  EXPECT_FALSE(Has(events, "FcStart(" + bytes + ")"));
  EXPECT_FALSE(Has(events, "DrpError("));
}

// A download with conversion whose recording comes damaged on the way (the stand-in's switches,
// as for a download into a file: frame bytes or the "PKVD" tag flipped, an OPEN reply that
// announces two frames' worth): the conversion ends failed (DrpError(2,74) once), and what it
// wrote is kept under the output's damaged name, beside a file of the output's own name from
// before, which stays.
TEST_F(ZeloFcSave, DamageOnTheWayFailsTheConversionAndKeepsWhatItWroteAsDamaged) {
  v6cam::WkRecordingOptions o;
  o.blockFrames = {5, 4};
  camera->tt.RecordWk(o);
  const auto served = camera->tt.WkRecordingData();
  camera->data.chunkBytes = 1000;
  ASSERT_EQ(control->put_FcFileType(2), S_OK);  // a TIFF sequence
  const struct {
    const char* name;
    int frames, head;
    uint64_t announced;  // 0: the recording's size
    bool written;        // frames were converted before the damage was known
  } cases[] = {
      {"frames", 3, 0, 0, true},
      {"tag", 0, 1, 0, false},
      {"size", 0, 0, served->headerBytes + 2 * served->frameBytes, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = testing::ZeloTestEnv::Get().Folder(std::string("fcsave-damaged-") + c.name);
    std::ofstream(folder + "/run_00000000.tif") << "before";
    camera->data.damageFrameBytes = c.frames;
    camera->data.damageHeadBytes = c.head;
    camera->data.damageSizeBytes = c.announced ? static_cast<uint32_t>(served->file.size() - c.announced) : 0;
    const size_t mark = log.Size();
    ASSERT_EQ(control->FcSave(folder + "/", "run"), S_OK);
    ASSERT_GE(log.WaitFor("FcEnd()", mark, std::chrono::seconds(60)), 0);
    camera->data.damageFrameBytes = 0;
    camera->data.damageHeadBytes = 0;
    camera->data.damageSizeBytes = 0;
    const auto events = Since(mark);
    EXPECT_EQ(std::count(events.begin(), events.end(), "DrpError(2,74)"), 1) << ::testing::PrintToString(events);
    std::vector<std::string> kept;
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().filename() != "run_00000000.tif") kept.push_back(e.path().filename());
    EXPECT_EQ(ReadAll(folder + "/run_00000000.tif"), "before");
    EXPECT_EQ(!kept.empty(), c.written) << ::testing::PrintToString(kept);
    for (const std::string& name : kept) EXPECT_EQ(name.rfind("run-damaged", 0), 0u) << name;
  }
}

// A recording whose header directory announces a section beyond the header.
std::vector<uint8_t> BrokenHeaderRecording(const std::string&, int frames, int width, int height, int,
                                           const v6cam::RecordedBy&) {
  v6cam::WkRecordingOptions o;
  o.blockFrames = {frames};
  o.width = width;
  o.height = height;
  std::vector<uint8_t> file = v6cam::BuildWkRecording(o).file;
  std::fill(file.begin() + 8, file.begin() + 64, 0xFF);
  return file;
}

TEST_F(ZeloFcSave, AHeaderThatFailsClosesTheRecordingAndEnds) {
  camera->tt.recordingBuilder = BrokenHeaderRecording;
  camera->tt.Record(3);
  const std::string folder = testing::ZeloTestEnv::Get().Folder("fcsave-broken");
  const size_t mark = log.Size();
  ASSERT_EQ(control->FcSave(folder + "/", "broken"), S_OK);
  ASSERT_GE(log.WaitFor("FcEnd()", mark, std::chrono::seconds(20)), 0);
  EXPECT_TRUE(Has(Since(mark), "DrpError("));
  EXPECT_FALSE(Has(Since(mark), "FcStart("));
}

}  // namespace
}  // namespace zelov56

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);  // the superimposed items draw with the application's fonts
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
