// The waveform list's table: merging data sets of different rates on time, the nearest-row
// search, the header lines, the texts of the cells and the saved text files.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "addin/common/LittleEndian.h"
#include "graph_fixture.h"
#include "pelmora/wave/WaveDataSet.h"
#include "pelmora/wave/WaveListTable.h"

namespace pelmora {
namespace {

using namespace graph_test;
namespace fs = std::filesystem;

// A data set without a file from blocks built by the graph fixture.
std::unique_ptr<CWaveDataSet> ListDataSet(const std::vector<std::vector<std::uint8_t>>& blocks) {
  std::vector<WaveBlockMemory> memory;
  for (const auto& b : blocks) {
    auto* p = static_cast<std::uint8_t*>(AllocWaveMemory(b.size()));
    std::memcpy(p, b.data(), b.size());
    memory.push_back({p, b.size()});
  }
  auto set = std::make_unique<CWaveDataSet>(WaveAddinFinder{});
  set->CreateFromBlocks(std::move(memory), GraphDefaults{});
  return set;
}

std::vector<std::uint8_t> ListBlock(std::uint32_t rate, std::uint32_t samples, int channels = 1,
                                    const std::string& device = "DEV0") {
  GraphBlockSpec spec;
  spec.channels = channels;
  spec.rate = rate;
  spec.samples = samples;
  spec.device = device;
  return MakeGraphBlock(spec);
}

std::string ReadListFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

fs::path ListTestFolder(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("wave_list_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// 1 kHz with three samples and 2 kHz with five over the same 2 ms.
class MergedListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    slow = ListDataSet({ListBlock(1000, 3)});
    fast = ListDataSet({ListBlock(2000, 5)});
    ASSERT_TRUE(table.Build({slow.get(), fast.get()}));
  }
  std::unique_ptr<CWaveDataSet> slow, fast;
  CWaveListTable table;
};

TEST_F(MergedListTest, RowsOfBothRatesMergeOnTime) {
  ASSERT_EQ(table.RowCount(), 5);
  ASSERT_EQ(table.ValueColumnCount(), 2);
  EXPECT_EQ(table.HighestRate(), 2000);
  EXPECT_EQ(table.HeaderLineCount(), 2);
  EXPECT_EQ(table.ColumnTitles()[0], "Connected\nCH1 [V]");
  for (int r = 0; r < 5; ++r) {
    EXPECT_DOUBLE_EQ(table.X(r), r * 0.0005) << r;
    EXPECT_DOUBLE_EQ(table.Value(r, 1), static_cast<float>(r / 1000.0)) << r;
    // The 1 kHz channel has no sample at the odd half milliseconds.
    if (r % 2) EXPECT_EQ(table.Value(r, 0), kNoListValue) << r;
    else EXPECT_DOUBLE_EQ(table.Value(r, 0), static_cast<float>(r / 2 / 1000.0)) << r;
  }
  EXPECT_EQ(table.CellText(1, 0, false), "1");
  EXPECT_EQ(table.CellText(1, 1, false), " 0.000500");
  EXPECT_EQ(table.CellText(1, 1, true), " 0.000500000");
  EXPECT_EQ(table.CellText(1, 2, false), "");
  EXPECT_EQ(table.CellText(1, 3, false), "0.001000");
  EXPECT_EQ(table.CellText(5, 0, false), "");
  EXPECT_EQ(table.CellText(0, 4, false), "");
}

TEST_F(MergedListTest, NearestRowRules) {
  struct Case {
    double ms;
    int row;
  } cases[] = {
      {0.0, 0},     {0.5, 1},    {0.6, 1},  {0.74, 1},
      {0.75, 2},    // exactly half way: the later row
      {0.76, 2},    {1.999, 4}, {2.0, 4},  {50.0, 4},  // beyond the last row: the last
      {-3.0, 0},
  };
  for (const Case& c : cases) {
    int row = -1;
    double time = -1;
    ASSERT_TRUE(table.FindNearestRow(c.ms, row, time)) << c.ms;
    EXPECT_EQ(row, c.row) << c.ms;
    EXPECT_DOUBLE_EQ(time, table.X(c.row) * 1000.0) << c.ms;
  }
  CWaveListTable empty;
  int row = 0;
  double time = 0;
  EXPECT_FALSE(empty.FindNearestRow(1.0, row, time));
}

TEST_F(MergedListTest, SavedCsvAndTsvEqualTheGoldenTexts) {
  const std::string golden =
      ",,Connected,Connected\n"
      "Sample No,Time[sec],CH1 [V],CH1 [V]\n"
      "0, 0.000000,0.000000,0.000000\n"
      "1, 0.000500,,0.001000\n"
      "2, 0.001000,0.001000,0.002000\n"
      "3, 0.001500,,0.003000\n"
      "4, 0.002000,0.002000,0.004000\n";
  std::string tsv = golden;
  for (char& c : tsv)
    if (c == ',') c = '\t';
  const fs::path out = GraphOutputDir();
  std::string error;
  ASSERT_TRUE(table.SaveList((out / "merged_list.csv").string(), ',', false, nullptr, error)) << error;
  ASSERT_TRUE(table.SaveList((out / "merged_list.txt").string(), '\t', false, nullptr, error)) << error;
  EXPECT_EQ(ReadListFile(out / "merged_list.csv"), golden);
  EXPECT_EQ(ReadListFile(out / "merged_list.txt"), tsv);
}

TEST_F(MergedListTest, AFailedSaveLeavesNothing) {
  const fs::path dir = ListTestFolder("fail");
  // The target is a folder: the rename fails after the whole text was written.
  fs::create_directories(dir / "taken.csv" / "inside");
  std::string error;
  EXPECT_FALSE(table.SaveList((dir / "taken.csv").string(), ',', false, nullptr, error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::is_directory(dir / "taken.csv" / "inside"));
  // No folder to write in.
  error.clear();
  EXPECT_FALSE(table.SaveList((dir / "missing" / "list.csv").string(), ',', false, nullptr, error));
  EXPECT_FALSE(error.empty());
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir)) files += entry.is_regular_file();
  EXPECT_EQ(files, 0) << "a temporary file was left behind";
  // A complete save replaces an older list.
  { std::ofstream(dir / "old.csv") << "an older list that is longer than the new one\n"; }
  ASSERT_TRUE(table.SaveList((dir / "old.csv").string(), ',', false, nullptr, error)) << error;
  EXPECT_EQ(ReadListFile(dir / "old.csv").rfind(",,Connected", 0), 0u);
  fs::remove_all(dir);
}

TEST(WaveListSeparator, FollowsTheExtensionOfTheName) {
  const std::pair<const char*, char> cases[] = {
      {"a.csv", ','},   {"a.CSV", ','},     {"dir/b.Csv", ','}, {"a.txt", '\t'},
      {"a", '\t'},      {"a.csv.txt", '\t'}, {"x.csv/a", '\t'}, {"a.csvx", '\t'},
  };
  for (const auto& [path, separator] : cases) EXPECT_EQ(ListSeparatorForPath(path), separator) << path;
}

TEST(WaveListHeader, LinesByDataSetsAndBlocks) {
  auto one = ListDataSet({ListBlock(1000, 4)});
  auto twoBlocks = ListDataSet({ListBlock(1000, 4, 2, "DT9836"), ListBlock(1000, 4, 1, "DT9832A")});
  struct Case {
    std::vector<const CWaveDataSet*> sets;
    int lines;
    std::string firstTitle;
    int columns;
  } cases[] = {
      {{one.get()}, 1, "CH1 [V]", 1},
      {{twoBlocks.get()}, 2, "DT9836\nCH1 [V]", 3},
      {{one.get(), one.get()}, 2, "Connected\nCH1 [V]", 2},
      {{one.get(), twoBlocks.get()}, 3, "Connected\nDEV0\nCH1 [V]", 4},
  };
  for (const Case& c : cases) {
    CWaveListTable table;
    ASSERT_TRUE(table.Build(c.sets));
    EXPECT_EQ(table.HeaderLineCount(), c.lines);
    EXPECT_EQ(table.ValueColumnCount(), c.columns);
    EXPECT_EQ(table.ColumnTitles().front(), c.firstTitle);
  }
  // Two blocks of one data set share its rows.
  CWaveListTable table;
  ASSERT_TRUE(table.Build({twoBlocks.get()}));
  EXPECT_EQ(table.RowCount(), 4);
  EXPECT_DOUBLE_EQ(table.Value(3, 2), 0.003f);
}

TEST(WaveListValues, EquationRawModeAndABadRange) {
  GraphBlockSpec spec;
  spec.channels = 2;
  spec.samples = 10;
  spec.equationOnChannel1 = true;
  auto block = MakeGraphBlock(spec);
  auto equation = ListDataSet({block});
  GraphConfig config;
  config.AddYAxisEntry(GraphAxisRecord(""));
  config.AddChannelEntry(GraphChannelRecord(0, 1, 0, 1, 1, 0xFF, 1));
  equation->ReplaceGraphConfig(0, config);
  CWaveListTable table;
  ASSERT_TRUE(table.Build({equation.get()}));
  // 2x + 1 in single precision on channel 2 only.
  EXPECT_DOUBLE_EQ(table.Value(5, 1), static_cast<float>(1.005f * 2.0f + 1.0f));
  EXPECT_DOUBLE_EQ(table.Value(5, 0), 0.005f);

  // External clock: the x of a row is its sample number; the time column shows the frame's
  // time text.
  auto raw = block;
  addin::StoreU16(raw.data() + 32 + 20, 1);
  addin::StoreS32(raw.data() + 32 + 56, 100);
  addin::StoreS32(raw.data() + 32 + 60, 109);
  auto rawSet = ListDataSet({raw});
  ASSERT_TRUE(table.Build({rawSet.get()}));
  EXPECT_TRUE(table.RawMode());
  EXPECT_EQ(table.X(2), 102.0);
  const std::map<int, std::string> times = {{102, "00:00:01.5"}};
  EXPECT_EQ(table.CellText(2, 0, false, &times), "102");
  EXPECT_EQ(table.CellText(2, 1, false, &times), "00:00:01.5");
  EXPECT_EQ(table.CellText(3, 1, false, &times), "");

  // A header that claims two billion samples over ten held ones lists only the held rows.
  auto bad = block;
  addin::StoreS32(bad.data() + 32 + 60, 2'000'000'000);
  auto badSet = ListDataSet({bad});
  ASSERT_TRUE(table.Build({badSet.get(), equation.get()}));
  EXPECT_EQ(table.RowCount(), 10);
}

}  // namespace
}  // namespace pelmora
