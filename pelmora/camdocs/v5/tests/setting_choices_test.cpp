// The choice lists of the QV document's setting controls: fixed lists, and those built from
// the camera's shutter list, frame-size table, memory and low-light rate.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pelmora/camdocs/v5/tests/SettingsFixture.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {
namespace {

using List = std::vector<std::string>;
using QvSettingChoices = camdocs_test::QvSettingsFixture<>;

TEST_F(QvSettingChoices, ShutterListFromTheCamera) {
  cam().values[1027] = "OPEN 1/1000 1/2000 1/5000";
  cam().values[2033] = "-1 1000000 0";  // no custom shutter
  struct Row {
    const char* offerFirst;
    const char* start;
    List expected;
  } rows[] = {
      {"TRUE", "2", {"OPEN", "1/2000", "1/5000"}},
      {"FALSE", "0", {"OPEN", "1/1000", "1/2000", "1/5000"}},
      {"TRUE", "0", {"OPEN", "1/1000", "1/2000", "1/5000"}},  // the first word once
      {"FALSE", "9", {}},
  };
  for (const Row& r : rows) {
    cam().values[2510] = r.offerFirst;
    cam().values[2509] = r.start;
    List list;
    EXPECT_EQ(doc.GetShutterChoices(list), 1);
    EXPECT_EQ(list, r.expected) << r.offerFirst << " " << r.start;
  }
  // A valid custom shutter comes last.
  cam().values[2033] = "1 100000 0";
  cam().values[2510] = "FALSE";
  cam().values[2509] = "1";
  List list{"kept"};
  EXPECT_EQ(doc.GetShutterChoices(list), 1);
  EXPECT_EQ(list, (List{"kept", "1/1000", "1/2000", "1/5000", "10us"}));
  cam().values[1027] = "  ";
  list.clear();
  EXPECT_EQ(doc.GetShutterChoices(list), 0);
  EXPECT_TRUE(list.empty());
  // Without a camera and without a list of the model: the built-in entries.
  Disconnect();
  EXPECT_EQ(doc.GetShutterChoices(list), 1);
  EXPECT_EQ(list, (List{"OPEN", "1/1000", "1/2000", "1/5000", "1/10000", "1/20000", "1/50000",
                        "1/100000", "1/200000", "CUSTOM"}));
}

// A camera with a custom entry and standard entries; rate 1000 and size 640x480 now. The
// document knows its custom frame-size code, and the option FRATE_PRIORITY is chosen.
class PriorityDoc : public CZeloV5Doc {
 public:
  bool ratePriority = true;
  bool IsFrameRatePriority() override { return ratePriority; }
  // The flag of every frame-size table made, in order.
  std::vector<int> tableFlags;
  std::unique_ptr<CIFSZDataManeger> CreateFrameSizeTable(int tableFlag) override {
    tableFlags.push_back(tableFlag);
    return CZeloV5Doc::CreateFrameSizeTable(tableFlag);
  }
};
class QvRateAndSizeChoices : public camdocs_test::QvSettingsFixture<PriorityDoc> {
 protected:
  void SetUp() override {
    QvSettingsFixture::SetUp();
    cam().values[4003] =
        "0 500 500 512x256 0 256 512 0,2 1000 1000 640x480 0 480 640 0,"
        "1 1000 1000 1280x512 0 512 1280 0,3 1000 1000 1280x1024 0 1024 1280 0,"
        "4 2000 2000 640x480 0 480 640 0";
    cam().values[2502] = "1000";
    cam().values[2503] = "640x480";
    cam().values[2514] = "FALSE";
    doc.m_strFrameSizeCode = "7";
  }
};

TEST_F(QvRateAndSizeChoices, BothPrioritiesWithTheCustomEntriesLast) {
  List rates, sizes;
  EXPECT_EQ(doc.GetRecRateChoices(rates), 1);
  EXPECT_EQ(doc.GetFrameSizeChoices(sizes), 1);
  EXPECT_EQ(rates, (List{"1000", "2000", "500*", "CUSTOM"}));
  EXPECT_EQ(sizes, (List{"1280x1024", "1280x512", "640x480", "512x256*", "CUSTOM"}));

  doc.ratePriority = false;  // the size decides the rates
  cam().values[2503] = "1280x512";
  rates.clear();
  sizes.clear();
  EXPECT_EQ(doc.GetRecRateChoices(rates), 1);
  EXPECT_EQ(doc.GetFrameSizeChoices(sizes), 1);
  EXPECT_EQ(rates, (List{"1000", "500*", "CUSTOM"}));
  EXPECT_EQ(sizes, (List{"1280x1024", "1280x512", "640x480", "512x256*", "CUSTOM"}));

  // Without the document's custom code no custom entries; an unknown size offers no rate.
  doc.m_strFrameSizeCode.clear();
  cam().values[2503] = "100x100";
  rates.clear();
  EXPECT_EQ(doc.GetRecRateChoices(rates), 0);
  EXPECT_TRUE(rates.empty());
  cam().values[2514] = "TRUE";  // a custom frame in use counts as a list
  cam().values[2054] = "500 500 512x256 512 256 512 256";
  EXPECT_EQ(doc.GetRecRateChoices(rates), 1);
  cam().values[4003] = "";
  EXPECT_EQ(doc.GetRecRateChoices(rates), 0);
}

// The size list asked for the leading head of heads running together is built on the table of
// that flag; every other list on the usual one.
TEST_F(QvRateAndSizeChoices, TheMixedHeadSizeListIsBuiltOnItsOwnTable) {
  List sizes, rates;
  EXPECT_EQ(doc.GetFrameSizeList(sizes, true), 1);
  EXPECT_EQ(doc.GetFrameSizeList(sizes, false), 1);
  EXPECT_EQ(doc.GetFrameSizeChoices(sizes), 1);
  EXPECT_EQ(doc.GetFrameRateList(rates), 1);
  EXPECT_EQ(doc.tableFlags, (std::vector<int>{1, 0, 0, 0}));
}

TEST_F(QvRateAndSizeChoices, FrameSizeEntryOfARateAndSize) {
  EXPECT_TRUE(doc.HasFrameSizeEntry("1000", "1280x512"));
  EXPECT_TRUE(doc.HasFrameSizeEntry("500", "512x256"));
  EXPECT_FALSE(doc.HasFrameSizeEntry("2000", "1280x512"));
  cam().values[4003] = "1 1000 1000 640x480,2 2000 2000 640x480 0";  // short entries skipped
  EXPECT_FALSE(doc.HasFrameSizeEntry("1000", "640x480"));
  EXPECT_TRUE(doc.HasFrameSizeEntry("2000", "640x480"));
  Disconnect();
  EXPECT_FALSE(doc.HasFrameSizeEntry("2000", "640x480"));
}

TEST_F(QvSettingChoices, MemoryPartitionsFromTheListOrTheMemorySize) {
  List list;
  EXPECT_EQ(doc.GetMemoryPartitionChoices(list), 1);  // set-up not complete yet
  EXPECT_TRUE(list.empty());
  doc.SetSetUpComplete(true);
  struct Row {
    const char* memory;  // units of 1048576 bytes
    List partitions;
    List counts;
  } rows[] = {
      {"954", {"1.0GBx1", "500MBx2"}, {"x1", "x2"}},                  // 1000 MB
      {"191", {"200MBx1"}, {"x1"}},                                   // 200 MB
      {"95368", {"100GBx1", "50GBx2", "25GBx4", "12GBx8", "6.2GBx16", "3.1GBx32", "1.5GBx64",
                 "781MBx128"},
       {"x1", "x2", "x4", "x8", "x16", "x32", "x64", "x128"}},  // 100000 MB
  };
  for (const Row& r : rows) {
    cam().values[1033] = r.memory;
    List partitions, counts;
    EXPECT_EQ(doc.GetMemoryPartitionChoices(partitions), 1);
    EXPECT_EQ(doc.GetMemoryPartitionCountChoices(counts), 1);
    EXPECT_EQ(partitions, r.partitions) << r.memory;
    EXPECT_EQ(counts, r.counts) << r.memory;
  }
  cam().values[1563] = "16GBx2 8GBx4 ALL";
  List partitions, counts;
  EXPECT_EQ(doc.GetMemoryPartitionChoices(partitions), 1);
  EXPECT_EQ(doc.GetMemoryPartitionCountChoices(counts), 1);
  EXPECT_EQ(partitions, (List{"16GBx2", "8GBx4", "ALL"}));
  EXPECT_EQ(counts, (List{"x2", "x4"}));
}

TEST_F(QvSettingChoices, LowLightRatesWithTheCurrentRate) {
  struct Row {
    const char* period;
    List expected;
  } rows[] = {
      {"500", {"100pps", "250pps", "500pps", "1000pps", "2000pps", "CUSTOM"}},
      {"2000", {"100pps", "250pps", "500pps", "1000pps", "CUSTOM"}},
      {"-1", {}},
  };
  for (const Row& r : rows) {
    cam().values[1065] = r.period;
    List list;
    EXPECT_EQ(doc.GetLowLightRateChoices(list), r.expected.empty() ? 0 : 1) << r.period;
    EXPECT_EQ(list, r.expected) << r.period;
  }
}

TEST_F(QvSettingChoices, FixedListsAndTheirConditions) {
  List knee{"kept"};
  cam().values[2025] = "";
  EXPECT_EQ(doc.GetKneeChoices(knee), 1);
  EXPECT_TRUE(knee.empty());  // a camera without a knee clears even the caller's entries
  List chroma, wb, trigger, inputs, depth, exposure;
  EXPECT_EQ(doc.GetRecChromaChoices(chroma), 1);
  EXPECT_EQ(chroma, (List{"  0%", " 50%", "100%", "150%", "200%"}));
  doc.m_strState = "VIEW";
  EXPECT_EQ(doc.GetRecWhiteBalanceChoices(wb), 1);
  EXPECT_EQ(wb, (List{"AUTO", "3100K", "5000K", "9000K", "REG", "SET"}));
  doc.m_tableEntry.devType = "qv8 ";
  EXPECT_EQ(doc.GetTriggerInputChoices(inputs), 1);
  EXPECT_EQ(inputs, (List{"TRIG1", "TRIG2", "ANY", "BOTH"}));
  EXPECT_EQ(doc.GetBitDepthChoices(depth), 1);
  EXPECT_EQ(depth, (List{"8bit", "10bit", "12bit"}));
  EXPECT_EQ(doc.GetExposureModeChoices(exposure), 1);
  EXPECT_EQ(exposure, (List{LoadString(892), LoadString(893), LoadString(899)}));
  List display;
  EXPECT_EQ(doc.GetFrameDisplayChoices(display), 1);
  EXPECT_EQ(display, (List{LoadString(236), LoadString(237), LoadString(239), LoadString(238)}));

  Monochrome();
  chroma.clear();
  wb.clear();
  EXPECT_EQ(doc.GetRecChromaChoices(chroma), 0);
  EXPECT_EQ(chroma, (List{"---"}));
  EXPECT_EQ(doc.GetPlayWhiteBalanceChoices(wb), 0);
  EXPECT_EQ(wb, (List{"---"}));

  Disconnect();
  List none;
  EXPECT_EQ(doc.GetRecModeChoices(none), 0);
  EXPECT_EQ(doc.GetMagnificationChoices(none), 0);
  EXPECT_EQ(doc.GetTriggerInputChoices(none), 0);
  EXPECT_EQ(doc.GetLowLightRateChoices(none), 0);
  EXPECT_TRUE(none.empty());
  List trig;
  EXPECT_EQ(doc.GetTriggerSelectChoices(trig), 1);
  EXPECT_EQ(trig, (List{"START", "CENTER", "END"}));
}

// Auto exposure is offered while the camera reports its auto-exposure setting.
TEST_F(QvSettingChoices, AutoExposureChoicesFollowTheCamerasSetting) {
  cam().values[2052] = "NORMAL FULL";
  cam().values[3062] = "";  // no photo area: no "CUSTOM" area
  List levels, areas;
  EXPECT_TRUE(doc.HasStatusText());
  EXPECT_EQ(doc.GetAutoExposureLevelChoices(levels), 1);
  EXPECT_EQ(levels, (List{"OFF", "LOW", "NORMAL", "HIGH"}));
  EXPECT_EQ(doc.GetAutoExposureAreaChoices(areas), 1);
  EXPECT_EQ(areas.size(), 6u);
  cam().values[2052] = "  ";
  levels.clear();
  EXPECT_FALSE(doc.HasStatusText());
  EXPECT_EQ(doc.GetAutoExposureLevelChoices(levels), 0);
  EXPECT_TRUE(levels.empty());
  cam().values[2052] = "NORMAL FULL";
  Disconnect();
  EXPECT_FALSE(doc.HasStatusText());
}

}  // namespace
}  // namespace pelmora
