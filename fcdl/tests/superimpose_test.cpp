// The frame superimposition of a conversion: item texts from the recording and the settings,
// the layout rectangles of every size class, the comment's trimming, measuring and placing,
// the per-frame texts, the grey scheme of the grey outputs, nothing on the raw outputs, the
// corner picture (and a picture larger than the frame left out), the event mark, and a failure
// while drawing reported to the node's error path and the debug log. Leaves one superimposed
// frame as a sample.

#include <gtest/gtest.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "common/DebugLog.h"
#include "fcdl/HeaderLayout.h"
#include "fcdl/PkvHedBuf.h"
#include "fcdl/SiCsi.h"
#include "jd_pkvd_fc/testing/JdRecordingBuilder.h"
#include "platform/gdi/BmpFile.h"

namespace fcdl {
namespace {

namespace gdi = platform::gdi;
using namespace jd_pkvd_fc::testing;

// What the builder leaves at its defaults and a test sets in the sections.
struct Extras {
  int16_t id = 12;
  int16_t cid = 7;
  uint16_t scene = 3;
  std::string comment;
};

void PutU16(std::vector<uint8_t>& file, size_t at, uint16_t v) {
  file[at] = static_cast<uint8_t>(v >> 8);
  file[at + 1] = static_cast<uint8_t>(v);
}

std::unique_ptr<JdPkvHed> Gather(const std::vector<uint8_t>& file) {
  auto header = std::make_unique<JdPkvHed>();
  const uint32_t first = FileU32(file.data(), kHeaderLengthOffset);
  header->AddData(file.data(), first);
  header->AddData(file.data() + first, header->HeaderSize() - first);
  return header;
}

// A recording header as the download gathers it, with ID, CID, scene and comment written into
// its general and play sections.
std::unique_ptr<JdPkvHed> Header(JdFixtureOptions o, const Extras& x = {}) {
  o.width = 32, o.height = 8, o.sensorWidth = 32, o.sensorHeight = 8;
  o.frames.assign(1, std::vector<uint16_t>(32 * 8, 100));
  std::vector<uint8_t> file = JdRecordingBuilder(o).Bytes();
  const auto plain = Gather(file);
  const size_t gen = plain->FindSection("GENP")->start;
  const size_t play = plain->FindSection("PLAY")->start;
  PutU16(file, gen + 84, static_cast<uint16_t>(x.cid));
  PutU16(file, gen + 86, static_cast<uint16_t>(x.id));
  PutU16(file, play + 144, x.scene);
  std::copy(x.comment.begin(), x.comment.end(), file.begin() + static_cast<std::ptrdiff_t>(play + 1296));
  return Gather(file);
}

gdi::BitmapPtr Frame(int w, int h, COLORREF fill = 0x00808080) {
  auto frame = CreateFrameDib(w, h, 24, nullptr);
  gdi::DC dc;
  dc.SelectObject(frame.get());
  dc.FillRect(gdi::RECT{0, 0, w, h}, gdi::CreateSolidBrush(fill));
  dc.SelectObject(static_cast<gdi::Bitmap*>(nullptr));
  return frame;
}

const pelmora::SiText* Find(const SiRInf& board, const std::string& text) {
  for (const auto& item : board.DrawList().Items()) {
    if (auto* t = dynamic_cast<const pelmora::SiText*>(item.get()); t && t->text == text) return t;
  }
  return nullptr;
}

struct Rect {
  int left, top, right, bottom;
  bool operator==(const Rect&) const = default;
};
Rect RectOf(const pelmora::SiText& t) { return {t.left, t.top, t.right, t.bottom}; }

std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}

TEST(FcdlSuperimpose, ItemTextsComeFromTheRecordingAndTheSettings) {
  struct Case {
    const char* name;
    uint32_t rate;
    uint32_t pps;
    uint32_t genFlags, playFlags;
    const char* rec;
    const char* shutter;
  } cases[] = {
      {"as recorded", 1000, 0, 0, 0, "1000", "OPEN"},
      {"thinned open shutter", 12500, 500, 0, 0, "500", "12.5k"},
      {"pass rate above the rate", 1000, 2000, 0, 0, "1000", "OPEN"},
      // External synchronisation: general bit 2 with both play flags; the shutter is the
      // frame time then.
      {"external sync", 1000, 0, 4, 1, "EST", "0us"},
  };
  for (const Case& c : cases) {
    JdFixtureOptions o;
    o.frameRate = c.rate;
    o.genFlags = c.genFlags;
    o.playFlags = c.playFlags;
    auto h = Header(o);
    SiSettings s;
    s.FcSiType = 2;
    s.FcConvPps = c.pps;
    s.outputName = "shots/run7.avi";
    JdSI si(s);
    si.Configure(SourcesOf(*h), 640, 480);
    ASSERT_TRUE(si.DrawFlag()) << c.name;
    EXPECT_EQ(si.Item(SiRInf::kRecItem)->valueText, c.rec) << c.name;
    EXPECT_EQ(si.FileShutterText(), c.shutter) << c.name;
    EXPECT_EQ(si.Item(SiRInf::kNicknameItem)->valueText, "run7");
    EXPECT_EQ(si.Item(SiRInf::kIdItem)->valueText, "12");
    EXPECT_EQ(si.Item(SiRInf::kCidItem)->valueText, "0007");
    EXPECT_EQ(si.Item(SiRInf::kSceneItem)->valueText, "3");
    EXPECT_EQ(si.Item(SiRInf::kTriggerItem)->valueText, "START");
    EXPECT_EQ(si.Item(SiRInf::kDeviceTypeItem)->valueText, "jd-ZR5");
  }

  // Without the recording's sections the items keep their initial texts.
  SiSettings all;
  all.FcSiType = 2;
  JdSI bare(all);
  bare.Configure({}, 640, 480);
  EXPECT_EQ(bare.Item(SiRInf::kIdItem)->valueText, "*");
  EXPECT_EQ(bare.Item(SiRInf::kDeviceTypeItem)->valueText, "----");
  EXPECT_EQ(bare.Item(SiRInf::kRecItem)->valueText, "****");
  EXPECT_EQ(bare.Item(SiRInf::kNicknameItem)->valueText, "noname");
  // A name that is all extension gives an empty nickname, which leaves the item's text alone.
  all.outputName = "shots/.avi";
  JdSI unnamed(all);
  unnamed.Configure({}, 640, 480);
  EXPECT_EQ(unnamed.Item(SiRInf::kNicknameItem)->valueText, "----");

  // Display type 0 configures no texts and draws nothing; the comment alone still draws.
  auto h = Header({}, Extras{1, 2, 3, "  a  b  "});
  SiSettings none;
  JdSI quiet(none);
  quiet.Configure(SourcesOf(*h), 640, 480);
  EXPECT_FALSE(quiet.DrawFlag());
  EXPECT_EQ(quiet.Item(SiRInf::kIdItem)->valueText, "*");
  none.FcSiComment = 1;
  JdSI commented(none);
  commented.Configure(SourcesOf(*h), 640, 480);
  ASSERT_TRUE(commented.DrawFlag());
  ASSERT_TRUE(commented.Draw());
  ASSERT_EQ(commented.DrawList().Items().size(), 1u);
  EXPECT_NE(Find(commented, "a  b"), nullptr);
}

TEST(FcdlSuperimpose, DisplayTypesChooseTheItems) {
  auto h = Header({});
  auto shown = [&](const SiSettings& s) {
    JdSI si(s);
    si.Configure(SourcesOf(*h), 640, 480);
    si.SetTarget(nullptr, 640, 480);
    si.Draw();
    std::vector<std::string> texts;
    for (const auto& item : si.DrawList().Items()) texts.push_back(static_cast<const pelmora::SiText&>(*item).text);
    return texts;
  };
  SiSettings s;
  s.FcSiType = 1;
  EXPECT_EQ(shown(s), (std::vector<std::string>{"Frame", "*******"}));
  s.FcSiType = 2;
  EXPECT_EQ(shown(s).size(), 20u);  // label and value of items 1..10
  // Custom: the frame and the CID switches only.
  s.FcSiType = 3;
  s.FcSiFrame = 1;
  s.FcSiCID = 1;
  EXPECT_EQ(shown(s), (std::vector<std::string>{"Frame", "*******", "CID", "0007"}));
  // The custom row is this superimposition's own: another one with other switches does not
  // change it.
  SiSettings other = s;
  other.FcSiCID = 0;
  other.FcSiScene = 1;
  EXPECT_EQ(shown(other), (std::vector<std::string>{"Frame", "*******", "Scene", "3"}));
}

TEST(FcdlSuperimpose, LayoutRectanglesPerSizeClass) {
  // Frame value and label at the right end of the top row (left of the event mark's square),
  // the device-type label and value at the right end of the bottom row, the nickname in the
  // target's own font (two pixels smaller).
  struct Case {
    uint32_t sizeClass;
    Rect frameValue, frameLabel, typeLabel, typeValue;
    int fontHeight, nicknameFontHeight;
  } cases[] = {
      {0, {1182, 0, 1266, 16}, {1146, 0, 1182, 16}, {1202, 704, 1232, 720}, {1232, 704, 1280, 720}, 14, 12},
      {1, {1133, 0, 1259, 24}, {1079, 0, 1133, 24}, {1163, 696, 1208, 720}, {1208, 696, 1280, 720}, 17, 15},
      {2, {1059, 0, 1248, 36}, {978, 0, 1059, 36}, {1104, 684, 1172, 720}, {1172, 684, 1280, 720}, 26, 24},
      {3, {839, 0, 1217, 72}, {677, 0, 839, 72}, {929, 648, 1064, 720}, {1064, 648, 1280, 720}, 52, 50},
      {7, {1182, 0, 1266, 16}, {1146, 0, 1182, 16}, {1202, 704, 1232, 720}, {1232, 704, 1280, 720}, 14, 12},
  };
  auto h = Header({});
  for (const Case& c : cases) {
    SiSettings s;
    s.FcSiType = 2;
    s.FcSiFontSize = c.sizeClass;
    JdSI si(s);
    si.Configure(SourcesOf(*h), 1280, 720);
    si.SetTarget(nullptr, 1280, 720);
    ASSERT_TRUE(si.Draw());
    const auto* value = Find(si, "*******");
    const auto* label = Find(si, "Frame");
    const auto* type = Find(si, "vey");
    const auto* model = Find(si, "jd-ZR5");
    const auto* nickname = Find(si, "noname");
    ASSERT_TRUE(value && label && type && model && nickname) << c.sizeClass;
    EXPECT_EQ(RectOf(*value), c.frameValue) << c.sizeClass;
    EXPECT_EQ(RectOf(*label), c.frameLabel) << c.sizeClass;
    EXPECT_EQ(RectOf(*type), c.typeLabel) << c.sizeClass;
    EXPECT_EQ(RectOf(*model), c.typeValue) << c.sizeClass;
    EXPECT_EQ(value->fontHeight, c.fontHeight) << c.sizeClass;
    EXPECT_EQ(nickname->fontHeight, c.nicknameFontHeight) << c.sizeClass;
    EXPECT_TRUE(nickname->useDcFont);
    static constexpr int kMark[4] = {16, 24, 36, 72};
    EXPECT_EQ(si.eventInfo.MarkSize(), kMark[SiClass(static_cast<int32_t>(c.sizeClass))]);
  }
}

TEST(FcdlSuperimpose, ColoursOfTheItemsAndOfTheGreyOutputs) {
  auto h = Header({});
  struct Case {
    int32_t fileType;
    bool grey;
  } cases[] = {{0, false}, {1, true}, {2, false}, {3, true}, {4, false}, {5, false}, {10, true}};
  for (const Case& c : cases) {
    SiSettings s;
    s.FcSiType = 2;
    s.FcFileType = c.fileType;
    JdSI si(s);
    si.Configure(SourcesOf(*h), 640, 480);
    si.SetTarget(nullptr, 640, 480);
    si.Draw();
    const auto* label = Find(si, "Frame");
    const auto* value = Find(si, "*******");
    const auto* type = Find(si, "vey");
    const auto* model = Find(si, "jd-ZR5");
    ASSERT_TRUE(label && value && type && model);
    const SiRecord& markValue = si.Item(SiRInf::kEventMarkItem)->values[0];
    if (c.grey) {
      EXPECT_EQ(label->textColour, 0xA0A0A0u) << c.fileType;
      EXPECT_EQ(value->textColour, 0xFFFFFFu) << c.fileType;
      EXPECT_EQ(value->backColour, 0u);
      EXPECT_EQ(type->textColour, 0u);
      EXPECT_EQ(type->backColour, 0xFFFFFFu);
      EXPECT_EQ(model->textColour, 0u);
      EXPECT_EQ(markValue.backColour, 0xFFFFFFu);
      EXPECT_EQ(si.eventInfo.monochrome, 1);
    } else {
      EXPECT_EQ(label->textColour, 0xFFFFFFu) << c.fileType;
      EXPECT_EQ(value->textColour, 0xFFFF80u) << c.fileType;
      // The device type: "vey" in bold blue on white, the model in italic.
      EXPECT_EQ(type->textColour, 0xFF0000u);
      EXPECT_EQ(type->backColour, 0xFFFFFFu);
      EXPECT_EQ(type->fontWeight, 700);
      EXPECT_TRUE(model->italic);
      EXPECT_EQ(markValue.backColour, 0x00FFFFu);
      EXPECT_EQ(si.eventInfo.monochrome, 0);
    }
  }
}

TEST(FcdlSuperimpose, EventMarkColoursBySchemeAndSize) {
  SpiEventInfo info;
  struct Case {
    int32_t monochrome;
    const char* state;
    COLORREF circle, cursorFill, cursorPen, diamond3, diamond6;
  } cases[] = {
      {0, "1", 0x00FFFF, 0x0000FF, 0xFFFFFF, 0xFF00FF, 0x00FF00},
      {0, "2", 0x00FFFF, 0x00FF00, 0x000000, 0xFF00FF, 0x00FF00},
      {1, "1", 0xFFFFFF, 0x404040, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
      {1, "0", 0xFFFFFF, 0x000000, 0x000000, 0x404040, 0x404040},
  };
  for (const Case& c : cases) {
    info.monochrome = c.monochrome;
    for (auto& entry : info.entries) entry.state = c.state;
    info.SetColors();
    EXPECT_EQ(info.entries[SpiEventInfo::kEventMark].first, 0u);
    EXPECT_EQ(info.entries[SpiEventInfo::kEventMark].second, c.circle) << c.monochrome << c.state;
    EXPECT_EQ(info.entries[SpiEventInfo::kCursor].first, c.cursorFill) << c.monochrome << c.state;
    EXPECT_EQ(info.entries[SpiEventInfo::kCursor].second, c.cursorPen) << c.monochrome << c.state;
    EXPECT_EQ(info.entries[SpiEventInfo::kDiamond3].second, c.diamond3) << c.monochrome << c.state;
    EXPECT_EQ(info.entries[SpiEventInfo::kDiamond6].second, c.diamond6) << c.monochrome << c.state;
  }
  // The mark square: 15 at class 0 unless only the marks are drawn (as the board sets it),
  // nothing at a class out of range.
  EXPECT_EQ(info.MarkSize(), 15);
  EXPECT_EQ(SiRInf().eventInfo.MarkSize(), 16);
  info.sizeClass = 4;
  EXPECT_EQ(info.MarkSize(), 0);
}

TEST(FcdlSuperimpose, RawOutputsGetNothing) {
  auto h = Header({}, Extras{1, 2, 3, "comment"});
  for (int32_t type : {6, 7, 8}) {
    SiSettings s;
    s.FcFileType = type;
    s.FcSiType = 2;
    s.FcSiComment = 1;
    s.drawAlways = 1;
    JdSI si(s);
    si.Configure(SourcesOf(*h), 64, 48);
    EXPECT_FALSE(si.DrawFlag()) << type;
    auto frame = Frame(64, 48);
    gdi::DC dc;
    dc.SelectObject(frame.get());
    EXPECT_TRUE(si.Superimpose(&dc, 64, 48, nullptr));
    EXPECT_TRUE(si.DrawList().Items().empty()) << type;
    dc.Flush();
    EXPECT_EQ(frame->dib().pixel(63, 0), 0x00808080u);
  }
}

TEST(FcdlSuperimpose, CommentIsTrimmedMeasuredAndPlaced) {
  SiRInf board;
  RIRMsg& comment = *board.Comment();
  comment.SetMessage("   two  words ", nullptr, nullptr);
  EXPECT_EQ(comment.valueText, "two  words");
  // Its width at size class 0 is its "Arial" width at height 14 plus 10.
  gdi::BitmapPtr scratch = CreateFrameDib(1, 1, 32, nullptr);
  gdi::DC dc;
  dc.SelectObject(scratch.get());
  const gdi::Font arial = gdi::CreateFont(14, 0, 0, 0, 400, false, false, false, gdi::ANSI_CHARSET, 2, 0, 0, 0, "Arial");
  dc.SelectObject(&arial);
  const int w = dc.GetTextExtent("two  words").cx + 10;
  EXPECT_EQ(comment.values[0].width, w);
  EXPECT_GT(comment.values[3].width, comment.values[0].width);

  // Positions on a 640 x 480 area at size class 0 (value height 16), for display types 1 and
  // 2; position 3 is left of the frame item's label (type 1) or of the event mark's (type 2).
  board.SetTarget(nullptr, 640, 480);
  const int frameLabel = board.Item(SiRInf::kFrameItem)->labels[0].x;
  const int markLabel = board.Item(SiRInf::kEventMarkItem)->labels[0].x;
  struct Case {
    int position, type, x, y;
  } cases[] = {
      {1, 1, 128, 0},       {1, 2, 128, 16},       {2, 1, 128, 464},  {2, 2, 128, 448},
      {3, 1, frameLabel - w, 0}, {3, 2, markLabel - w, 16}, {4, 1, 640 - w, 464}, {4, 2, 640 - w, 448},
      {5, 2, 0, -1},        {4, 9, 0, -1},
  };
  for (const Case& c : cases) {
    SiSettings s;
    s.FcSiType = static_cast<uint32_t>(c.type);
    s.FcSiComment = 1;
    s.FcSiCommentPos = c.position;
    JdSI si(s);
    auto h = Header({}, Extras{1, 2, 3, "   two  words "});
    si.Configure(SourcesOf(*h), 640, 480);
    si.SetTarget(nullptr, 640, 480);
    const SiRecord& r = si.Comment()->values[0];
    EXPECT_EQ(r.x, c.x) << c.position << "/" << c.type;
    EXPECT_EQ(r.y, c.y) << c.position << "/" << c.type;
  }

  // The larger size classes keep 512 x 1.5, 2.25 and 4.5 free right of positions 1 and 2, and
  // display type 2 keeps a row of their height free (position 2 on a 4096 x 2160 area).
  struct Scaled {
    uint32_t sizeClass;
    int x, y;
  } scaled[] = {{1, 4096 - 768, 2160 - 48}, {2, 4096 - 1152, 2160 - 72}, {3, 4096 - 2304, 2160 - 144}};
  for (const Scaled& c : scaled) {
    SiSettings s;
    s.FcSiType = 2;
    s.FcSiFontSize = c.sizeClass;
    s.FcSiComment = 1;
    s.FcSiCommentPos = 2;
    JdSI si(s);
    auto h = Header({}, Extras{1, 2, 3, "two  words"});
    si.Configure(SourcesOf(*h), 4096, 2160);
    si.SetTarget(nullptr, 4096, 2160);
    const SiRecord& r = si.Comment()->values[c.sizeClass];
    EXPECT_EQ(r.x, c.x) << c.sizeClass;
    EXPECT_EQ(r.y, c.y) << c.sizeClass;
  }

  // Blanks only: the comment is hidden.
  comment.SetVisible(false, true);
  comment.SetMessage("    ", nullptr, nullptr);
  EXPECT_EQ(comment.showValue, 0);
  EXPECT_EQ(comment.valueText, "two  words");
}

TEST(FcdlSuperimpose, PerFrameTexts) {
  JdFixtureOptions o;
  o.blocks = EvenBlocks(1, 100, false);
  o.blocks[0].firstRecorded = o.blocks[0].firstTransferred = -50;
  o.blocks[0].stamp.fraction = 97;  // 115.476 us
  o.frameRate = 2000;
  auto h = Header(o);
  JdFrameInfo info;
  info.Bind(h->GetGen(), h->GetPlay(), h->GetFsz(), h->etime.get(), h->blocks.get());

  struct Case {
    uint32_t frameType;
    uint32_t pps;
    int32_t frame;
    const char* label;
    const char* value;
  } cases[] = {
      {0, 0, -3, "Frame", "-00000003"},
      {0, 0, 5, "Frame", "+00000005"},
      {0, 500, 8, "Frame", "+00000002"},  // every fourth frame
      {1, 0, -3, "Time", "-0000.001500"},
      {1, 0, 5, "Time", "+0000.002500"},
      {2, 0, 5, "Time", "09:30:00.102615"},
      {3, 0, -3, "Time", "-00000001.500"},
  };
  for (const Case& c : cases) {
    SiSettings s;
    s.FcSiType = 1;
    s.FcSiFrmType = c.frameType;
    s.FcConvPps = c.pps;
    JdSI si(s);
    si.Configure(SourcesOf(*h), 640, 480);
    info.SetPosition(0, c.frame);
    ASSERT_TRUE(info.Update(false));
    si.UpdateFrame(info);
    EXPECT_EQ(si.Item(SiRInf::kFrameItem)->labelText, c.label) << c.frameType << " " << c.frame;
    EXPECT_EQ(si.Item(SiRInf::kFrameItem)->valueText, c.value) << c.frameType << " " << c.frame;
    EXPECT_EQ(si.Item(SiRInf::kTriggerTimeItem)->valueText, "26/12/17 09:30:00.100115");
    // An open shutter reads as the recording rate when the output is thinned.
    EXPECT_EQ(si.Item(SiRInf::kShutterItem)->valueText, c.pps ? "2k" : "OPEN");
    EXPECT_EQ(si.eventInfo.entries[SpiEventInfo::kEventMark].state, c.frame == 0 ? "1" : "0");
  }

  // The shutter item's value: a leading number of 1000 or more as microseconds, at most 99999.
  const std::pair<const char*, const char*> shutters[] = {
      {"1000us", "1000us"}, {"250000us", "99999us"}, {"999us", "999us"},
      {"OPEN", "OPEN"},     {"2k", "2k"},            {"12345", "12345us"},
  };
  for (const auto& [in, out] : shutters) EXPECT_EQ(CSI::ShutterValueText(in), out) << in;
}

TEST(FcdlSuperimpose, EventMarkOnTriggerFramesOnly) {
  JdFixtureOptions o;
  o.blocks = EvenBlocks(1, 20, false);
  o.blocks[0].firstRecorded = o.blocks[0].firstTransferred = -10;
  auto h = Header(o);
  JdFrameInfo info;
  info.Bind(h->GetGen(), h->GetPlay(), h->GetFsz(), h->etime.get(), h->blocks.get());
  SiSettings s;
  s.FcSiType = 1;
  for (int32_t frame : {0, 1}) {
    JdSI si(s);
    si.Configure(SourcesOf(*h), 640, 480);
    auto bitmap = Frame(640, 480);
    gdi::DC dc;
    dc.SelectObject(bitmap.get());
    info.SetPosition(0, frame);
    info.Update(false);
    ASSERT_TRUE(si.Superimpose(&dc, 640, 480, &info));
    dc.Flush();
    // The square at x 624..640, y 0..16: a yellow circle on black on the trigger frame; the
    // frame's own pixels elsewhere (the item reserves 626..640 and draws nothing itself).
    const COLORREF centre = bitmap->dib().pixel(632, 8);
    const COLORREF corner = bitmap->dib().pixel(639, 15);
    if (frame == 0) {
      EXPECT_EQ(centre, gdi::RGB(255, 255, 0));
      EXPECT_EQ(corner, 0u);
    } else {
      EXPECT_EQ(centre, 0x00808080u);
      EXPECT_EQ(corner, 0x00808080u);
    }
    const auto* value = Find(si, "+00000000");
    const auto* label = Find(si, "Frame");
    ASSERT_EQ(si.DrawList().Items().size(), 2u);
    ASSERT_TRUE(frame != 0 || (value && label));
    if (value) {
      EXPECT_EQ(RectOf(*value), (Rect{542, 0, 626, 16}));
      EXPECT_EQ(RectOf(*label), (Rect{506, 0, 542, 16}));
    }
  }
}

class FcdlSuperimposePicture : public ::testing::Test {
 protected:
  // A 40 x 20 red picture.
  std::string WritePicture() {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 0));
    const std::string path = dir.File("logo.png");
    EXPECT_TRUE(image.save(QString::fromStdString(path)));
    return path;
  }
  TempDir dir;
};

TEST_F(FcdlSuperimposePicture, ScaledIntoItsCornerOrLeftOut) {
  SiSettings s;
  s.FcSiImgSw = 1;
  s.FcSiImgFname = WritePicture();
  s.FcSiImgSize = 0;
  s.FcSiImgWS = 20;
  s.FcSiImgPos = 4;
  s.FcSiImgOff = 4;
  JdSI si(s);
  si.Configure({}, 640, 480);
  ASSERT_TRUE(si.DrawFlag());
  ASSERT_NE(si.Picture(), nullptr);
  EXPECT_EQ(si.Picture()->width(), 20);
  EXPECT_EQ(si.Picture()->height(), 10);
  const gdi::POINT at = si.PicturePosition(640, 480);
  EXPECT_EQ(at.x, 616);
  EXPECT_EQ(at.y, 466);
  auto bitmap = Frame(640, 480);
  gdi::DC dc;
  dc.SelectObject(bitmap.get());
  ASSERT_TRUE(si.Superimpose(&dc, 640, 480, nullptr));
  dc.Flush();
  EXPECT_EQ(bitmap->dib().pixel(626, 471), gdi::RGB(255, 0, 0));

  // Corners 1 to 3 and any other.
  const std::pair<int32_t, gdi::POINT> corners[] = {{1, {4, 4}}, {2, {4, 466}}, {3, {616, 4}}, {9, {0, 0}}};
  for (const auto& [corner, point] : corners) {
    si.pictureCorner = corner;
    EXPECT_EQ(si.PicturePosition(640, 480).x, point.x) << corner;
    EXPECT_EQ(si.PicturePosition(640, 480).y, point.y) << corner;
  }

  // The size index picks the width; another index keeps the picture's own.
  const std::pair<uint32_t, int> widths[] = {{1, 118}, {2, 176}, {5, 40}};
  for (const auto& [index, width] : widths) {
    SiSettings other = s;
    other.FcSiImgSize = index;
    auto picture = LoadSiPicture(other);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), width);
    EXPECT_EQ(picture->height(), width / 2);
  }

  // A picture larger than the frame is left out.
  SiSettings large = s;
  large.FcSiImgSize = 2;
  large.FcSiImgPos = 1;
  JdSI left(large);
  left.Configure({}, 100, 60);
  ASSERT_NE(left.Picture(), nullptr);
  auto small = Frame(100, 60);
  gdi::DC smallDc;
  smallDc.SelectObject(small.get());
  EXPECT_TRUE(left.Superimpose(&smallDc, 100, 60, nullptr));
  smallDc.Flush();
  EXPECT_EQ(small->dib().pixel(10, 10), 0x00808080u);

  // A missing or undecodable file, or an empty scaled size, gives no picture; the drawing goes on.
  SiSettings broken = s;
  broken.FcSiImgFname = dir.File("missing.png");
  EXPECT_EQ(LoadSiPicture(broken), nullptr);
  WriteFile(dir.File("junk.png"), std::vector<uint8_t>{1, 2, 3, 4});
  broken.FcSiImgFname = dir.File("junk.png");
  EXPECT_EQ(LoadSiPicture(broken), nullptr);
  broken.FcSiImgFname = s.FcSiImgFname;
  broken.FcSiImgWS = 0;
  EXPECT_EQ(LoadSiPicture(broken), nullptr);
  broken.FcSiImgWS = 1;  // 1 x 0.5
  EXPECT_EQ(LoadSiPicture(broken), nullptr);
  JdSI without(broken);
  without.Configure({}, 640, 480);
  EXPECT_TRUE(without.Draw());
}

TEST_F(FcdlSuperimposePicture, MarksAndPictureFollowAResizedFrame) {
  // The board is configured for the developed frame (640 x 480) and draws on a half-size
  // output frame: the event mark and the picture stay on the frame drawn on.
  JdFixtureOptions o;
  o.blocks = EvenBlocks(1, 20, false);
  auto h = Header(o);
  JdFrameInfo info;
  info.Bind(h->GetGen(), h->GetPlay(), h->GetFsz(), h->etime.get(), h->blocks.get());
  info.SetPosition(0, 0);
  info.Update(false);
  SiSettings s;
  s.FcSiType = 1;
  s.FcSiImgSw = 1;
  s.FcSiImgFname = WritePicture();
  s.FcSiImgWS = 20;
  JdSI si(s);
  si.Configure(SourcesOf(*h), 640, 480);
  auto half = Frame(320, 240);
  gdi::DC dc;
  dc.SelectObject(half.get());
  ASSERT_TRUE(si.Superimpose(&dc, 320, 240, &info));
  dc.Flush();
  EXPECT_EQ(half->dib().pixel(312, 8), gdi::RGB(255, 255, 0));
  EXPECT_EQ(half->dib().pixel(306, 231), gdi::RGB(255, 0, 0));
}

// An item whose drawing fails.
class FailingItem : public RIText {
 public:
  using RIText::RIText;
  void Emit(SiItemList&) const override { throw std::runtime_error("no memory for the primitive"); }
};

TEST(FcdlSuperimpose, ADrawingFailureGoesToTheErrorPathAndTheLog) {
  TempDir dir;
  pelmora::SdbgLog& log = pelmora::SdbgLog::Instance();
  ASSERT_TRUE(log.Init(dir.Path(), "usrmisc.log", 50000, 5));
  SiSettings s;
  s.FcSiType = 2;
  JdSI si(s);
  si.Configure({}, 640, 480);
  si.ReplaceItem(SiRInf::kSceneItem, std::make_unique<FailingItem>(SiItemTemplates()[SiRInf::kSceneItem]));
  std::vector<ulvo::ulvoException> errors;
  si.SetErrorHandler([&](const ulvo::ulvoException& e) { errors.push_back(e); });
  auto bitmap = Frame(640, 480);
  gdi::DC dc;
  dc.SelectObject(bitmap.get());
  EXPECT_FALSE(si.Superimpose(&dc, 640, 480, nullptr));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].message.find("no memory for the primitive"), std::string::npos);
  const std::vector<uint8_t> text = ReadFile(dir.File("usrmisc.log"));
  const std::string line(text.begin(), text.end());
  EXPECT_NE(line.find("no memory for the primitive"), std::string::npos) << line;
  // Without a handler the failure is still logged and reported as false.
  si.SetErrorHandler(nullptr);
  EXPECT_FALSE(si.Draw());
  // An empty slot is skipped.
  si.ReplaceItem(SiRInf::kSceneItem, nullptr);
  EXPECT_TRUE(si.Draw());
}

TEST(FcdlSuperimpose, SampleFrame) {
  const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
  if (!out) GTEST_SKIP() << "no sample folder";
  JdFixtureOptions o;
  o.blocks = EvenBlocks(1, 20, false);
  auto h = Header(o, Extras{12, 7, 3, "  superimposed sample frame  "});
  JdFrameInfo info;
  info.Bind(h->GetGen(), h->GetPlay(), h->GetFsz(), h->etime.get(), h->blocks.get());
  info.SetPosition(0, 0);
  info.Update(false);
  SiSettings s;
  s.FcSiType = 2;
  s.FcSiFontSize = 1;
  s.FcSiComment = 1;
  s.FcSiCommentPos = 1;
  s.outputName = "sample.bmp";
  JdSI si(s);
  si.Configure(SourcesOf(*h), 1024, 768);
  auto bitmap = Frame(1024, 768, 0x00604020);
  gdi::DC dc;
  dc.SelectObject(bitmap.get());
  ASSERT_TRUE(si.Superimpose(&dc, 1024, 768, &info));
  dc.SelectObject(static_cast<gdi::Bitmap*>(nullptr));
  std::filesystem::create_directories(out);
  EXPECT_EQ(gdi::writeBmpFile(std::string(out) + "/superimposed-frame.bmp", bitmap->dib()), gdi::BmpStatus::Ok);
}

}  // namespace
}  // namespace fcdl

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);  // fonts need the application object
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
