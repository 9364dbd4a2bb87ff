// Frame-size tables and the trigger-reset and straddling frame rules.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/ErrorLog.h"
#include "pelmora/camparam/FrameLimits.h"
#include "pelmora/camparam/FrameSizeTable.h"
#include "pelmora/camparam/FszRules.h"
#include "pelmora/camparam/SameDataCheckStr.h"

namespace pelmora {
namespace {

CIFSZData Record(int id, int32_t rate, int32_t width, int32_t height) {
  const std::string r = std::to_string(rate);
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  return CIFSZData(std::to_string(id) + " " + r + " " + r + " " + size + " 0 " +
                   std::to_string(height) + " " + std::to_string(width) + " 0");
}

TEST(FrameSizeTable, RecordParsing) {
  const CIFSZData record("3 2000 2000 1024x512 0 512 1024 0");
  EXPECT_EQ(record.id, 3);
  EXPECT_EQ(record.rate, 2000);
  EXPECT_EQ(record.rateText, "2000");
  EXPECT_EQ(record.sizeText, "1024x512");
  EXPECT_EQ(record.height, 512);
  EXPECT_EQ(record.width, 1024);
  EXPECT_EQ(record.ToText(), "3 2000 2000 1024x512 0 512 1024 0");
  CIFSZData copy;
  EXPECT_EQ(copy.id, -1);
  EXPECT_EQ(copy.rate, -1);
  copy = record;
  EXPECT_EQ(copy, record);
  EXPECT_EQ(copy.text, record.ToText());

  for (const char* bad : {"3 2000 2000 1024x512 0 512 1024", "3 2000  2000 1024x512 0 512 1024 0",
                          "", "3 2000 2000 1024x512 0 512 1024 0 "}) {
    try {
      CIFSZData parsed{std::string(bad)};
      ADD_FAILURE() << "parsed: " << bad;
    } catch (const CIFSZFormatError& error) {
      EXPECT_STREQ(error.what(), "bad format.");
    }
  }
  const CIFSZData letters("a b c d e f g h");
  EXPECT_EQ(letters.id, 0);
  EXPECT_EQ(letters.width, 0);
}

TEST(FrameSizeTable, AddFindAndRates) {
  CIFSZDataManeger manager;
  manager.AddOrUpdate(Record(1, 500, 1024, 1024), true);
  EXPECT_EQ(manager.GetCount(), 1u);
  std::vector<CIFSZData> ofRate;
  manager.GetRecordsOfRate(500, ofRate);
  ASSERT_EQ(ofRate.size(), 1u);
  EXPECT_EQ(ofRate[0].rateText, "500*");
  EXPECT_EQ(ofRate[0].sizeText, "1024x1024*");

  // The same rate and id: replaced in the rate's list only.
  manager.AddOrUpdate(Record(1, 500, 640, 480), false);
  EXPECT_EQ(manager.GetCount(), 1u);
  EXPECT_EQ(manager.FindId(500, "640x480"), 1);
  ofRate.clear();
  manager.GetRecordsOfRate(500, ofRate);
  EXPECT_EQ(ofRate[0].sizeText, "1024x1024*");
  EXPECT_EQ(manager.FindId(500, "640x480*"), 0);
  EXPECT_EQ(manager.FindId(500, "1x1"), 0);

  CIFSZDataManeger rates;
  for (int32_t r : {500, 500, 1000, 2000, 2000}) rates.AddOrUpdate(Record(static_cast<int>(rates.GetCount()) + 1, r, 64, 64), false);
  std::vector<int32_t> distinct;
  rates.GetDistinctRates(distinct);
  EXPECT_EQ(distinct, (std::vector<int32_t>{500, 1000, 2000}));
  CIFSZDataManeger rates2;
  for (int32_t r : {250, 500, 1000}) rates2.AddOrUpdate(Record(static_cast<int>(rates2.GetCount()) + 1, r, 64, 64), false);
  distinct.clear();
  rates2.GetDistinctRates(distinct);
  EXPECT_EQ(distinct, (std::vector<int32_t>{500, 1000}));

  CIFSZData out;
  EXPECT_TRUE(rates.GetByIndex(2, out));
  EXPECT_EQ(out.rate, 1000);
  EXPECT_FALSE(rates.GetByIndex(5, out));
  EXPECT_FALSE(rates.GetByIndex(-1, out));

  std::vector<std::string> texts;
  EXPECT_TRUE(rates.GetRateTexts(texts));
  EXPECT_EQ(texts, (std::vector<std::string>{"500", "1000", "2000"}));
  EXPECT_TRUE(rates.GetSizeTexts(texts));
  EXPECT_EQ(texts, (std::vector<std::string>{"64x64"}));
  EXPECT_TRUE(rates.GetRateTextsOfSize("64x64", texts));
  EXPECT_EQ(texts.size(), 3u);
  EXPECT_FALSE(rates.GetSizeTextsOfRate(4000, texts));
  EXPECT_TRUE(rates.GetSizeTextsOfRate(500, texts));
  EXPECT_EQ(texts, (std::vector<std::string>{"64x64", "64x64"}));

  CIFSZDataManeger empty;
  EXPECT_FALSE(empty.GetRateTexts(texts));
  EXPECT_EQ(empty.FindNearestId("500", "64x64", true), -1);
  EXPECT_EQ(empty.FindId(500, "64x64"), 0);
}

TEST(FrameSizeTable, FindNearestId) {
  CIFSZDataManeger a;
  a.AddOrUpdate(Record(1, 2000, 640, 480), false);
  a.AddOrUpdate(Record(2, 2000, 768, 480), false);
  EXPECT_EQ(a.FindNearestId("2000", "700x480", true), 1);
  EXPECT_EQ(a.FindNearestId("2000", "768x480", true), 2);  // the pair itself

  // Equal non-zero distance: the smaller width, in either order.
  CIFSZDataManeger b;
  b.AddOrUpdate(Record(1, 2000, 640, 480), false);
  b.AddOrUpdate(Record(2, 2000, 760, 480), false);
  EXPECT_EQ(b.FindNearestId("2000", "700x480", true), 1);
  CIFSZDataManeger c;
  c.AddOrUpdate(Record(2, 2000, 760, 480), false);
  c.AddOrUpdate(Record(1, 2000, 640, 480), false);
  EXPECT_EQ(c.FindNearestId("2000", "700x480", true), 1);
  // Equal width: the one with the requested height wins.
  CIFSZDataManeger d;
  d.AddOrUpdate(Record(1, 2000, 640, 240), false);
  d.AddOrUpdate(Record(2, 2000, 640, 480), false);
  EXPECT_EQ(d.FindNearestId("2000", "640x480x", true), 2);

  // Keeping the size: the nearest rate, the smaller at equal distance.
  CIFSZDataManeger e;
  e.AddOrUpdate(Record(1, 1000, 640, 480), false);
  e.AddOrUpdate(Record(2, 3000, 640, 480), false);
  e.AddOrUpdate(Record(3, 2500, 512, 512), false);
  EXPECT_EQ(e.FindNearestId("2000", "640x480", false), 1);
  EXPECT_EQ(e.FindNearestId("2900", "640x480", false), 2);
  EXPECT_EQ(e.FindNearestId("2000", "800x600", false), -1);
}

TEST(FrameSizeTable, RestrictedManagers) {
  CIFSZDataManager4TrigSync trig;
  trig.SetDepth(10);
  EXPECT_EQ(trig.GetDepth(), 10);
  EXPECT_TRUE(trig.IsSizeOk("1024x1000"));
  EXPECT_FALSE(trig.IsSizeOk("1000x500"));
  EXPECT_FALSE(trig.IsSizeOk("1024"));
  trig.AddOrUpdate(Record(1, 2000, 1000, 500), false);
  trig.AddOrUpdate(Record(2, 4000, 1024, 1000), false);
  std::vector<std::string> texts;
  trig.GetRateTexts(texts);
  EXPECT_EQ(texts, (std::vector<std::string>{"4000"}));
  trig.GetSizeTexts(texts);
  EXPECT_EQ(texts, (std::vector<std::string>{"1024x1000"}));
  EXPECT_FALSE(trig.IsPairUsable(2000, "1000x500"));
  EXPECT_EQ(trig.FindNearestId("2000", "1000x500", true), -1);

  CIFSZDataManager4PIV piv(0);
  piv.AddOrUpdate(Record(1, 50, 1024, 1024), false);
  piv.AddOrUpdate(Record(2, 2000, 512, 512), false);
  piv.AddOrUpdate(Record(3, 2000, 640, 480), false);
  EXPECT_FALSE(piv.IsRateUsable(50, "1024x1024"));
  EXPECT_FALSE(piv.IsSizeOk("512x512"));
  EXPECT_FALSE(piv.IsSizeUsable(2000, "512x512"));
  EXPECT_TRUE(piv.IsSizeUsable(2000, "640x480"));
  EXPECT_FALSE(piv.IsSizeUsable(50, "1024x1024"));  // only at rate 50
  EXPECT_EQ(piv.FindNearestId("2000", "512x512", true), 3);

  CIFSZDataManager4PIV strict(1);
  EXPECT_TRUE(strict.IsRateUsable(2000, "512x512"));
  EXPECT_FALSE(strict.IsRateUsable(2001, "512x512"));
  EXPECT_FALSE(strict.IsPairUsable(8000, "1024x1024"));
}

TEST(FrameSizeTable, LoaderKeepsBadTablesOut) {
  CIFSZDataManeger manager;
  EXPECT_TRUE(LoadFszTable("1 500 500 1024x1024 0 1024 1024 0,2 1000 1000 640x480 0 480 640 0,",
                           manager, nullptr));
  EXPECT_EQ(manager.GetCount(), 2u);

  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("fsztable_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  CPelmoraErrLog log;
  log.Open(folder.string() + "/");
  CIFSZDataManeger bad;
  EXPECT_FALSE(LoadFszTable("1 500 500 1024x1024 0 1024 1024 0,2 1000 1000", bad, &log));
  EXPECT_EQ(bad.GetCount(), 0u);
  std::vector<std::string> texts;
  EXPECT_FALSE(bad.GetRateTexts(texts));
  std::ifstream in(folder / "PelmoraError.log");
  std::stringstream content;
  content << in.rdbuf();
  const std::string logged = content.str();
  EXPECT_NE(logged.find("bad format."), std::string::npos);
  EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1);
  std::filesystem::remove_all(folder);
}

TEST(FszRules, DepthSteps) {
  int32_t w = 0, h = 0;
  GetFszStep(10, w, h);
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 16);
  GetFszStep(7, w, h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(GetFszAreaUnit(8), 128);
  EXPECT_EQ(GetFszAreaUnit(12), 256);
  EXPECT_EQ(GetFszAreaUnit(-1), 512);
  EXPECT_TRUE(IsFszAreaAligned(10, "1024x1000"));
  EXPECT_FALSE(IsFszAreaAligned(10, "1000x500"));
  EXPECT_TRUE(IsFszAreaAligned(10, "1000"));  // no "x": area 0
}

TEST(FszRules, Straddling) {
  EXPECT_TRUE(IsStraddlingRateValid(2000, 512, 512));
  EXPECT_FALSE(IsStraddlingRateValid(2001, 512, 512));
  EXPECT_FALSE(IsStraddlingRateValid(0, 512, 512));
  EXPECT_FALSE(IsStraddlingStandardFrame(2000, 512, 512));
  EXPECT_TRUE(IsStraddlingStandardFrame(2000, 640, 480));
  EXPECT_FALSE(IsStraddlingStandardFrame(2002 + RateQv8(640, 480, true), 640, 480));

  const struct {
    int32_t rate, w, h;
    bool custom;
    int32_t outRate, outW, outH;
    bool unchanged;
  } cases[] = {
      {2000, 512, 512, false, 2000, 640, 480, false},
      {50, 800, 600, false, 100, 800, 600, false},
      {20000, 640, 480, false, 10000, 640, 480, false},
      {2000, 640, 480, false, 2000, 640, 480, true},
      {99, 512, 512, true, 100, 512, 512, false},
      {2001, 512, 512, true, 2000, 512, 512, false},
      {8000, 1024, 1024, true, static_cast<int32_t>(RateQv8(1024, 1024, true)), 1024, 1024, false},
  };
  for (const auto& c : cases) {
    int32_t rate = c.rate, w = c.w, h = c.h;
    EXPECT_EQ(AdjustStraddlingFrame(rate, w, h, c.custom), c.unchanged) << c.rate << " " << c.w;
    EXPECT_EQ(rate, c.outRate) << c.rate << " " << c.w;
    EXPECT_EQ(w, c.outW);
    EXPECT_EQ(h, c.outH);
  }
}

TEST(SameDataCheckStr, PairsOfTexts) {
  CSameDataCheckStr seen;
  EXPECT_TRUE(seen.Add("cid", "qv8"));
  EXPECT_FALSE(seen.Add("cid", "qv8"));
  EXPECT_TRUE(seen.Add("cid", "qv5"));
  EXPECT_TRUE(seen.Add("cid", 5L));
  EXPECT_FALSE(seen.Add("cid", "5"));  // "%s,%ld" and "%s,%s" make the same key
  EXPECT_TRUE(seen.Contains("cid", 5L));
  EXPECT_FALSE(seen.Contains("x", "y"));
}

}  // namespace
}  // namespace pelmora
