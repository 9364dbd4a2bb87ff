// The camera value classes: each camera text is read into fields and written back, byte for
// byte where the class keeps it; malformed texts fall back as each class says.

#include <gtest/gtest.h>

#include <stdexcept>

#include "pelmora/camparam/ChipSelParam.h"
#include "pelmora/camparam/DisplayParams.h"
#include "pelmora/camparam/KeywordParams.h"
#include "pelmora/camparam/ListParams.h"
#include "pelmora/camparam/LutParams.h"

namespace pelmora {
namespace {

constexpr const char* kHuge = "99999999999999999999";

TEST(KeywordParams, AutoExposure) {
  const struct {
    std::string text;
    int on;
    const char* area;
    const char* level;
    int value;
    const char* formatted;
  } cases[] = {
      {"ON CENTER", 1, "CENTER", "", -1, "ON CENTER"},
      {"  on full high 5 ", 0, "full", "high", 5, "OFF full high 5"},
      {"ON  FULL   HIGH", 1, "FULL", "HIGH", -1, "ON FULL HIGH"},
      {"OFF FULL  7", 0, "FULL", "7", -1, "OFF FULL 7"},  // the level field holds the value
      {"ON", 0, "", "", -1, "OFF "},
      {"", 0, "", "", -1, "OFF "},
      {"ON FULL HIGH 5 extra", 1, "FULL", "HIGH", 5, "ON FULL HIGH 5"},
      {"ON FULL HIGH x", 1, "FULL", "HIGH", 0, "ON FULL HIGH 0"},
      {std::string("ON FULL HIGH ") + kHuge, 1, "FULL", "HIGH", INT32_MAX, nullptr},
  };
  for (const auto& c : cases) {
    CAESettingParam p(c.text);
    EXPECT_EQ(p.on, c.on) << c.text;
    EXPECT_EQ(p.area, c.area) << c.text;
    EXPECT_EQ(p.level, c.level) << c.text;
    EXPECT_EQ(p.value, c.value) << c.text;
    if (c.formatted) {
      EXPECT_EQ(p.Format(), c.formatted) << c.text;
    }
  }
  CAESettingParam full("  on full high 5 ");
  EXPECT_EQ(full.GetArea(), -1);
  CAESettingParam gap;
  gap.area = "FULL";
  gap.value = 7;
  EXPECT_EQ(gap.Format(), "OFF FULL  7");  // an empty level gives two blanks in a row

  CAESettingParam codes("ON CENTER NORMAL");
  EXPECT_EQ(codes.GetArea(), 1);
  EXPECT_EQ(codes.GetLevel(), 1);
  codes.SetArea(6);
  EXPECT_EQ(codes.area, "CUSTOM");
  codes.SetArea(7);
  EXPECT_EQ(codes.area, "");
  codes.SetLevel(-1);
  EXPECT_EQ(codes.level, "");
  codes.SetAreaText("  LEFT \t");
  EXPECT_EQ(codes.area, "LEFT");
  std::vector<std::string> areas{"x"};
  EXPECT_TRUE(CAESettingParam::GetAreaChoices(areas));
  EXPECT_EQ(areas, (std::vector<std::string>{"x", "FULL", "CENTER", "UPPER", "LOWER", "LEFT", "RIGHT"}));
}

// The AE combo's text and back: a setting without an area shows nothing and takes nothing.
TEST(KeywordParams, AutoExposureShownText) {
  const struct {
    const char* text;
    const char* shown;
    const char* chosen;
    const char* after;
  } cases[] = {
      {"ON FULL HIGH", "HIGH", "OFF", "OFF FULL HIGH"},
      {"OFF CENTER LOW", "OFF", "NORMAL", "ON CENTER NORMAL"},
      {"OFF CENTER", "OFF", "OFF", "OFF CENTER"},
      {"ON", "", "HIGH", "OFF "},
  };
  for (const auto& c : cases) {
    CAESettingParam p(c.text);
    EXPECT_EQ(p.GetDisplayText(), c.shown) << c.text;
    p.SetFromText(c.chosen);
    EXPECT_EQ(p.Format(), c.after) << c.text;
  }
  CAESettingParam cycle("ON FULL HIGH 5");
  cycle.SetCycleFromText("12x");
  EXPECT_EQ(cycle.value, 12);
  cycle.SetCycleFromText("");
  EXPECT_EQ(cycle.Format(), "ON FULL HIGH 0");
}

TEST(KeywordParams, ImageTrigger) {
  ImageTriggerParam p("ON HIGH");
  EXPECT_EQ(p.Format(), "ON HIGH");
  EXPECT_EQ(p.GetLevel(), 2);
  p.Parse("LOW");  // one field: the reset values
  EXPECT_EQ(p.mode, "OFF");
  EXPECT_EQ(p.Format(), "OFF ");
  p.SetLevel(1);
  EXPECT_EQ(p.level, "MID");
  p.SetLevel(3);
  EXPECT_EQ(p.level, "");

  WKImgTrgParam wk("HW CUSTOM");
  const ImageTriggerParam& base = wk;
  EXPECT_EQ(base.Format(), "HW CUSTOM");
  EXPECT_EQ(wk.GetLevel(), -1);
  std::vector<std::string> levels;
  std::vector<std::string> modes;
  EXPECT_TRUE(base.GetLevelChoices(levels));
  EXPECT_TRUE(WKImgTrgParam::GetModeChoices(modes));
  EXPECT_EQ(levels, (std::vector<std::string>{"LOW", "MID", "HIGH", "CUSTOM"}));
  EXPECT_EQ(modes, (std::vector<std::string>{"OFF", "ON", "HW"}));
  levels.clear();
  EXPECT_TRUE(p.GetLevelChoices(levels));
  EXPECT_EQ(levels, (std::vector<std::string>{"OFF", "LOW", "MID", "HIGH"}));
}

TEST(KeywordParams, CustomImageTrigger) {
  const struct {
    const char* text;
    bool ok;
    const char* type;
    int over;
    int under;
  } cases[] = {
      {"DIST 10 -20", true, "DIST", 10, -20},
      {"RATE 70000 1", true, "RATE", 4464, 1},  // the low 16 bits of 70000
      {"RATE 10", false, "RATE", 10, 0},
      {"ABS x 3", false, "ABS", 0, 0},
      {"", false, "RATE", 0, 0},
      {"   ", false, "RATE", 0, 0},
  };
  for (const auto& c : cases) {
    CItCustomParam p;
    EXPECT_EQ(p.Parse(c.text), c.ok) << c.text;
    EXPECT_EQ(p.type, c.type) << c.text;
    EXPECT_EQ(p.over, c.over) << c.text;
    EXPECT_EQ(p.under, c.under) << c.text;
  }
  CItCustomParam p;
  ASSERT_TRUE(p.Parse("RATE 70000 1"));
  EXPECT_EQ(p.Format(), "RATE 4464 1");
  ASSERT_TRUE(p.Parse("DIST 10 -20"));
  EXPECT_EQ(p.Format(), "DIST 10 -20");
}

TEST(KeywordParams, ThreeKeywordSettings) {
  CTrigIFParam trig("TRIG1 POSI NEGA");
  EXPECT_TRUE(trig.IsValid());
  EXPECT_EQ(trig.Format(), "TRIG1 POSI NEGA");
  for (const char* text : {"TRIG1  POSI NEGA", "", "TRIG2 POSI", "TRIG2 POSI NEGA NEGA", "TRIG2 POSI NEGA "}) {
    CTrigIFParam kept = trig;
    kept.Parse(text);  // not three strict fields: unchanged
    EXPECT_EQ(kept.Format(), "TRIG1 POSI NEGA") << text;
  }
  EXPECT_EQ(CTrigIFParam("TRIG1  POSI NEGA").input, "");
  CTrigIFParam other("TRIG3 POSI NEGA");
  EXPECT_EQ(other.input, "TRIG3");
  EXPECT_EQ(other.Format(), "");

  CDIOParam dio("POSI NEGA posi");
  EXPECT_FALSE(dio.IsValid());
  EXPECT_EQ(dio.Format(), "");
  dio.Parse("POSI NEGA NEGA");
  EXPECT_EQ(dio.Format(), "POSI NEGA NEGA");

  CESTParam est("EST2 NEGA POSI");
  EXPECT_EQ(est.Format(), "EST2 NEGA POSI");
  EXPECT_EQ(CESTParam("EST3 NEGA POSI").Format(), "");
}

TEST(NumericParams, LiveAndVideoWindows) {
  CLiveSettingParam live("10 20 640 480 4 1");
  EXPECT_EQ(live.Format(), "10 20 640 480 4 1");
  CLiveSettingParam shortText("10 20");
  EXPECT_EQ(shortText.Format(), "10 20 0 0 2 2");
  EXPECT_EQ(live.Parse("1 2"), 2);
  EXPECT_EQ(live.Format(), "1 2 640 480 4 1");  // only x and y change
  EXPECT_EQ(live.Parse(""), -1);
  EXPECT_EQ(live.Parse("  "), -1);
  EXPECT_EQ(live.Parse("x 5"), 0);
  EXPECT_EQ(live.Parse("1 2 3 4 5 6 7"), 6);
  EXPECT_EQ(live.Parse(kHuge), 1);
  EXPECT_EQ(live.x, INT32_MAX);

  CVideoSettingParam video("0 0 1280 1024 16384 16384");
  EXPECT_EQ(video.Format(), "0 0 1280 1024 16384 16384");
  EXPECT_EQ(CVideoSettingParam("5").Format(), "5 0 0 0 2 2");
}

TEST(NumericParams, DisplayModes) {
  CDispModeParam mode;
  EXPECT_TRUE(mode.Parse("1920 1080 32 60"));
  EXPECT_EQ(mode.Format(), "1920 1080 32 60");
  EXPECT_FALSE(mode.Parse("800 600"));
  EXPECT_EQ(mode.Format(), "800 600 32 60");

  std::vector<CDispModeLstParam> list;
  EXPECT_TRUE(ParseDispModeList("2/0 1920 1080 32 60/1 1280 720 32 60", list));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].index, 1);
  EXPECT_EQ(list[1].Format(), "1 1280 720 32 60");
  const CDispModeParam& asBase = list[0];
  EXPECT_EQ(asBase.Format(), "0 1920 1080 32 60");

  std::vector<CDispModeLstParam> partial;
  EXPECT_FALSE(ParseDispModeList("3/0 1920 1080 32 60", partial));
  EXPECT_EQ(partial.size(), 1u);
  std::vector<CDispModeLstParam> none;
  EXPECT_FALSE(ParseDispModeList("", none));
  EXPECT_FALSE(ParseDispModeList("///", none));
  EXPECT_TRUE(ParseDispModeList("1/7 8", none));  // an incomplete entry is appended as read
  EXPECT_EQ(none[0].Format(), "7 8 0 0 0");
  std::vector<CDispModeLstParam> negative;
  EXPECT_FALSE(ParseDispModeList("-1/", negative));
}

TEST(NumericParams, LutAndDynamicRange) {
  CCustomLutParam lut("100 200 300");
  EXPECT_EQ(lut.valid, 1);
  EXPECT_EQ(lut.Format(), "100 200 300");
  CCustomLutParam gap("100  200 300");
  EXPECT_EQ(gap.valid, 0);
  EXPECT_EQ(gap.Format(), "0 0 0");
  CCustomLutParam kept(1);
  kept.Parse("");
  EXPECT_EQ(kept.valid, 1);
  kept = lut;
  kept = kept;
  EXPECT_EQ(kept.Format(), "100 200 300");

  CCustomDresParam dres;
  EXPECT_TRUE(dres.Parse("2 1 100 3 50"));
  ASSERT_EQ(dres.slopes.size(), 2u);
  EXPECT_EQ(dres.slopes[1], std::make_pair(3, 50));
  EXPECT_EQ(dres.Format(), "2 1 100 3 50");
  EXPECT_FALSE(dres.Parse("2 1 100"));
  EXPECT_EQ(dres.slopeCount, 2);
  EXPECT_TRUE(dres.slopes.empty());
  EXPECT_EQ(dres.Format(), "2");
  EXPECT_FALSE(dres.Parse(""));
  EXPECT_EQ(dres.slopeCount, 2);
  EXPECT_FALSE(dres.Parse(std::string(kHuge) + " 1 2"));
  EXPECT_FALSE(dres.Parse("-1"));

  CLutDataTable table("128,3,10 20 30");
  EXPECT_EQ(table.offset, 128);
  EXPECT_EQ(table.values.size(), 3u);
  EXPECT_EQ(table.FormatHeader(), "128,3");
  EXPECT_EQ(table.Format(), "128,3,10 20 30 ");
  CLutDataTable same("128,3,10 20 30 ");
  EXPECT_EQ(same.Format(), "128,3,10 20 30 ");
  EXPECT_FALSE(table.Parse("256,3"));
  EXPECT_EQ(table.offset, 128);
  EXPECT_TRUE(table.values.empty());
  EXPECT_FALSE(table.Parse("1,2,3,4"));
  ASSERT_TRUE(table.Parse("0,5,1 2"));
  EXPECT_EQ(table.Format(), "0,5,1 2 ");  // no more values than the list holds
}

TEST(NumericParams, ChipSelection) {
  CChpSelParam sel;
  sel.Parse("1 00000101");
  EXPECT_EQ(sel.mode, 1);
  EXPECT_EQ(sel.chips, (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(sel.Format(), "1 00000101");
  EXPECT_TRUE(sel.IsInUse());

  CChpSelParam bad = sel;
  bad.Parse("2 0000012");
  EXPECT_EQ(bad.mode, 2);
  EXPECT_TRUE(bad.bits.none());
  EXPECT_EQ(bad.chips, sel.chips);
  bad.Parse("3 000000011111");  // only the first eight characters count
  EXPECT_EQ(bad.chips, (std::vector<int32_t>{1}));
  for (const char* text : {"", "1", "1  00000001", "1 00000001 x"}) {
    CChpSelParam kept = sel;
    kept.Parse(text);
    EXPECT_TRUE(kept == sel) << text;
  }
  sel.mode = 0;
  EXPECT_EQ(sel.Format(), "");

  CChpSelParam set;
  set.SetChips({3, 1});
  EXPECT_EQ(set.bits.to_ulong(), 0b101u);
  EXPECT_EQ(set.chips, (std::vector<int32_t>{3, 1}));
  EXPECT_THROW(set.SetChips({2, 9}), std::out_of_range);
  EXPECT_EQ(set.chips, (std::vector<int32_t>{3, 1}));
  EXPECT_THROW(set.SetChips({0}), std::out_of_range);
  CChpSelParam other = set;
  EXPECT_TRUE(other == set);
  other.chipCount = 4;
  EXPECT_FALSE(other == set);
}

TEST(ListParams, DualRecording) {
  CDualRecParam dual;
  ASSERT_TRUE(dual.Parse("1,2,10 20 30 11 21 31 "));
  EXPECT_EQ(dual.Count(), 2u);
  EXPECT_EQ(dual.Format(), "1,2,10 20 30 11 21 31 ");
  int32_t v = 0;
  EXPECT_TRUE(dual.GetColumnValue(1, 3, v));
  EXPECT_EQ(v, 31);
  EXPECT_FALSE(dual.GetColumnValue(2, 1, v));
  EXPECT_FALSE(dual.GetColumnValue(0, 4, v));
  EXPECT_TRUE(dual.Parse("5,6,"));
  EXPECT_EQ(dual.Format(), "5,6,");
  EXPECT_FALSE(dual.Parse("7,8,1 2"));
  EXPECT_EQ(dual.value1, 7);
  EXPECT_EQ(dual.Count(), 0u);
  EXPECT_FALSE(dual.Parse("1,2"));
  EXPECT_FALSE(dual.Parse("1,2,3,4"));
}

TEST(ListParams, Windowing) {
  CWindowingParam w;
  ASSERT_TRUE(w.Parse("0,ON,1,0 0 640 480 "));
  EXPECT_EQ(w.Format(), "0,ON,1,0 0 640 480 ");
  uint32_t v = 0;
  EXPECT_TRUE(w.GetWindowValue(0, 3, v));
  EXPECT_EQ(v, 640u);
  EXPECT_FALSE(w.GetWindowValue(1, 1, v));
  EXPECT_FALSE(w.GetWindowValue(0, 5, v));
  EXPECT_FALSE(w.Parse("0,ON,2,0 0 64 64"));
  EXPECT_TRUE(w.windows.empty());
  CWindowingParam off;
  EXPECT_FALSE(off.Parse("0,OFF,0,"));
  EXPECT_EQ(off.Format(), "0,OFF,0,");
  ASSERT_TRUE(off.Parse("3,on,1,0 0 8 8 1 1 2 2"));  // only "ON" switches on; one window kept
  EXPECT_EQ(off.Format(), "3,OFF,1,0 0 8 8 ");
  EXPECT_FALSE(off.Parse(std::string("0,ON,") + kHuge + ",1 2 3 4"));
  ASSERT_TRUE(off.Parse("0,ON,1,-1 0 8 8"));
  EXPECT_EQ(off.windows[0].x, 0xFFFFFFFFu);
  EXPECT_EQ(off.Format(), "0,ON,1,-1 0 8 8 ");
}

TEST(ListParams, SegmentDivisionAndShutter) {
  CSegDivParam seg;
  ASSERT_TRUE(seg.Parse("3,10 20 30"));
  EXPECT_EQ(seg.Format(), "3,10 20 30");
  EXPECT_TRUE(seg.AnyDiffers());
  ASSERT_TRUE(seg.Parse("2,10 20 30"));
  EXPECT_EQ(seg.values, (std::vector<int32_t>{10, 20}));
  EXPECT_FALSE(seg.Parse("2,10"));
  EXPECT_FALSE(seg.Parse("2"));
  EXPECT_FALSE(seg.Parse(""));
  EXPECT_FALSE(seg.Parse(std::string(kHuge) + ",1 2"));
  ASSERT_TRUE(seg.Parse("2,5 5"));
  EXPECT_FALSE(seg.AnyDiffers());
  int32_t v = 0;
  EXPECT_TRUE(seg.GetValue(1, v));
  EXPECT_FALSE(seg.GetValue(2, v));
  seg.count = 0;
  seg.values.clear();
  EXPECT_EQ(seg.Format(), "0,");

  int32_t a = 9, b = 9, c = 9;
  EXPECT_TRUE(ParseShutterCustom("", a, b, c));
  EXPECT_EQ(a + b + c, 0);
  EXPECT_FALSE(ParseShutterCustom("-1 10 0", a, b, c));
  EXPECT_EQ(b, 10);
  EXPECT_TRUE(ParseShutterCustom("500 1000000", a, b, c));
  EXPECT_EQ(a, 500);
  EXPECT_EQ(c, 0);
  EXPECT_TRUE(ParseShutterCustom("abc", a, b, c));
  EXPECT_EQ(a, 0);
}

}  // namespace
}  // namespace pelmora
