// The frame-size table: rows, shared selectors, the model rules, and the lookups of a size or
// rate set.
#include "zeloax3/IF2TT/FszTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zeloax3/IF2TT/DrpParam.h"

namespace zeloax3 {
namespace {

struct Row {
  std::int32_t index, rate, width, height;
};

// A table of rows (index, rate, width x height) expecting exactly those rows.
void Fill(FszTable& table, const std::vector<Row>& rows, const std::string& device = "jdt4") {
  table.deviceType = device;
  table.Expect(static_cast<std::int32_t>(rows.size()));
  for (const Row& r : rows) {
    FszRecord record;
    record.index = r.index;
    record.rate = r.rate;
    record.width = r.width;
    record.height = r.height;
    table.Add(record);
  }
}

TEST(FszTable, RowTexts) {
  const FszRecord row("3 2000 2000 512x256 512 256 7 8");
  EXPECT_EQ(row.index, 3);
  EXPECT_EQ(row.rate, 2000);
  EXPECT_EQ(row.text1, "2000");
  EXPECT_EQ(row.text2, "512x256");
  EXPECT_EQ(row.width, 512);
  EXPECT_EQ(row.height, 256);
  EXPECT_EQ(row.fourth, 8);
  const FszRecord part("4 1000 a");
  EXPECT_EQ(part.rate, 1000);
  EXPECT_EQ(part.text1, "a");
  EXPECT_EQ(part.width, 0);
  EXPECT_TRUE(part.text2.empty());
}

TEST(FszTable, SharedSelectorsAndTheCurrentChoice) {
  FszTable t;
  Fill(t, {{0, 1000, 512, 512}, {1, 1000, 512, 256}, {2, 2000, 512, 512}, {3, 2000, 512, 256}},
       "");  // no model rule
  ASSERT_EQ(t.selection.at(1000).at(512), t.selection.at(2000).at(512));  // shared
  EXPECT_EQ(t.selection.at(1000).at(512)->SelectedHeight(), 512);
  t.Select(4);  // the number of rows: nothing
  EXPECT_EQ(t.currentRate, 0);
  t.Select(1);
  EXPECT_EQ(t.currentRate, 1000);
  EXPECT_EQ(t.SetSize(512, 256), 1);
  EXPECT_EQ(t.selection.at(2000).at(512)->SelectedHeight(), 256);
  EXPECT_EQ(t.SetSize(512, 300), -1);  // a height not offered changes nothing
  EXPECT_EQ(t.SetSize(640, 256), -1);
  EXPECT_EQ(t.selection.at(2000).at(512)->SelectedHeight(), 256);
  t.Select(2);
  EXPECT_EQ(t.currentRate, 2000);
  const FszTable::SizeSel& sel = *t.selection.at(2000).at(512);
  EXPECT_EQ(sel.GetAt(0), 256);
  EXPECT_EQ(sel.GetAt(2), -1);
}

TEST(FszTable, ModelRules) {
  // jdt4 without the rate 2000: nothing is carried to the other rates.
  FszTable noRate2000;
  Fill(noRate2000, {{0, 1000, 512, 512}, {1, 1000, 512, 256}, {2, 3000, 256, 480}, {3, 3000, 256, 500}});
  noRate2000.selection.at(3000).at(256)->Select(480);
  noRate2000.Select(1);
  EXPECT_EQ(noRate2000.selection.at(3000).at(256)->SelectedHeight(), 480);

  // jdt4 with 2000: the rates from 2000 to 20000 take their smallest height above 480.
  FszTable rule4;
  Fill(rule4, {{0, 1000, 512, 256}, {1, 2000, 640, 480}, {2, 2000, 640, 512}, {3, 2000, 640, 600},
               {4, 5000, 320, 100}});
  rule4.Select(0);
  EXPECT_EQ(rule4.selection.at(2000).at(640)->SelectedHeight(), 512);
  EXPECT_EQ(rule4.selection.at(5000).at(320)->SelectedHeight(), 100);  // none above 480

  // jdt6: at most 2000, width 512 taller than 384: the rate 5000 selects 500.
  FszTable rule6;
  Fill(rule6, {{0, 1000, 512, 480}, {1, 5000, 512, 400}, {2, 5000, 512, 500}, {3, 5000, 512, 520}},
       "jdt6");
  rule6.Select(0);
  EXPECT_EQ(rule6.SetSize(512, 480), 0);
  EXPECT_EQ(rule6.selection.at(5000).at(512)->SelectedHeight(), 500);
}

TEST(FszTable, NearestWidthAndTheRateRule) {
  FszTable t;
  Fill(t, {{0, 10000, 320, 128}, {1, 10000, 640, 128}, {2, 10000, 1024, 128}}, "jdt6");
  t.currentWidth = 480;
  EXPECT_EQ(t.NearestWidth(10000)->width, 640);  // equal distances: the larger width
  t.currentWidth = 700;
  EXPECT_EQ(t.NearestWidth(10000)->width, 640);  // the walk stops at 1024
  EXPECT_EQ(t.NearestWidth(7), nullptr);
  EXPECT_EQ(t.IndexForRate(7), -1);

  // Large-frame jump: from 2000 at width 1024 to 5000 takes the largest width and height.
  FszTable jump;
  Fill(jump, {{0, 2000, 1024, 1024}, {1, 5000, 1024, 512}, {2, 5000, 1280, 256}, {3, 5000, 1280, 512}});
  jump.Select(0);
  EXPECT_EQ(jump.IndexForRate(5000), 3);

  // No width carried over: the current height wins over the limit, else the tallest within it.
  FszTable heights;
  Fill(heights, {{0, 10000, 512, 240}, {1, 25000, 256, 128}, {2, 25000, 256, 176}, {3, 25000, 256, 240}});
  heights.Select(0);
  EXPECT_EQ(heights.IndexForRate(25000), 3);
  FszTable limit;
  Fill(limit, {{0, 10000, 512, 480}, {1, 25000, 256, 128}, {2, 25000, 256, 176}});
  limit.Select(0);
  EXPECT_EQ(limit.IndexForRate(25000), 2);

  // Another model takes the nearest width and its selected height.
  FszTable other;
  Fill(other, {{0, 2000, 1024, 1024}, {1, 5000, 1024, 512}, {2, 5000, 1280, 512}}, "jdt6");
  other.Select(0);
  EXPECT_EQ(other.IndexForRate(5000), 1);
}

TEST(FszTable, CatalogueRowsAndSizeSets) {
  CDrpParameter c;
  c.Update(ZeloFuncParamS(1015, "jdt4", 0, -1));
  c.Update(ZeloFuncParamL(2026, 4, 0, -1));
  // Rows arrive in any order; 2009 lists them by index once the last one is in.
  for (const char* text : {"2 2000 2000 512x512 512 512 0 0", "0 1000 1000 1280x1024 1280 1024 0 0",
                           "3 2000 2000 512x256 512 256 0 0"})
    c.Update(ZeloFuncParamS(2999, text, 0, -1));
  EXPECT_EQ(c.Find(2009).GetString(), "");
  c.Update(ZeloFuncParamS(2999, "1 1000 1000 512x512 512 512 0 0", 0, -1));
  EXPECT_EQ(c.Find(2009).GetString(),
            "0 1000 1000 1280x1024 1280 1024 0 0,1 1000 1000 512x512 512 512 0 0,"
            "2 2000 2000 512x512 512 512 0 0,3 2000 2000 512x256 512 256 0 0");
  EXPECT_EQ(c.Find(2999).GetString(), "");  // never stored itself
  c.Update(ZeloFuncParamW(2029, 0, 0, -1));
  EXPECT_EQ(c.FrameSizeIndex(1280, 1024), 0);
  EXPECT_EQ(c.FrameSizeIndex(512, 512), 1);
  EXPECT_EQ(c.FrameSizeIndex(512, 256), -1);  // not at the current rate
  EXPECT_EQ(c.FrameSizeIndex(640, 480), -1);
  EXPECT_EQ(c.FrameRateIndex(2000), 2);
  EXPECT_EQ(c.FrameRateIndex(3000), -1);
  EXPECT_EQ(c.WithFszTable([](FszTable& t) { return t.currentRate; }), 1000);
}

}  // namespace
}  // namespace zeloax3
