// Graph configurations: the template in an options file, the item record both ways, the
// channel sort and the configuration a new data set gets.

#include <gtest/gtest.h>

#include <filesystem>

#include "addin/wave_fio/tests/VwfFixture.h"
#include "pelmora/wave/GraphConfig.h"

namespace pelmora {
namespace {

using fiowvwf::test::Bytes;
using fiowvwf::test::TempFolder;

GraphConfig SampleConfig() {
  GraphConfig config;
  config.Gsc().insideBackground = 0x00FFFFFF;
  config.Gsc().outsideBackground = 0x00C0C0C0;
  config.Gsc().gridFlags = 3;
  config.Gsc().gridColour = 0x00808080;
  config.Gsc().xGridSpacing = 0.5f;
  config.Gsc().yGridSpacing = 2.0f;
  config.Gsc().SetTitle("Drop test");
  config.Gsc().SetSubtitle("Run 7");
  for (int i = 0; i < 3; ++i) {
    GchcEntry e;
    e.blockIndex = static_cast<std::uint8_t>(i / 2);
    e.channelIndex = static_cast<std::uint8_t>(i % 2);
    e.yAxisIndex = static_cast<std::uint8_t>(i == 2);
    e.lineStyle = 1;
    e.shown = i != 1;
    e.applyEquation = i == 0;
    e.colour = 0x0000FF00u + static_cast<unsigned>(i);
    config.AddChannelEntry(e);
  }
  SgcEntry volts;
  volts.scaleType = 2;
  volts.minimum = -5.0;
  volts.maximum = 5.0;
  volts.SetName("Voltage[V]");
  SgcEntry force;
  force.scaleType = 0;
  force.SetName("Force[N]");
  config.AddYAxisEntry(volts);
  config.AddYAxisEntry(force);
  return config;
}

TEST(GraphSettings, TheTemplateRoundTripsThroughTheOptionsFile) {
  TempFolder dir;
  const std::string ini = dir / "Pelmora.ini";
  fiowvwf::test::WriteFile(ini, Bytes{'[', 'O', 'P', 'T', 'I', 'O', 'N', ']', '\n', 'A', '=', '1', '\n'});
  const GraphConfig config = SampleConfig();
  ASSERT_EQ(SaveGraphSettings(ini, config), 1);
  const Bytes text = fiowvwf::test::ReadFile(ini);
  EXPECT_EQ(std::string(text.begin(), text.end()),
            "[OPTION]\nA=1\n"
            "[GRD_GSC]\nGSC_COLBK1=16777215\nGSC_COLBK2=12632256\nGSC_ENBGRID=3\nGSC_COLGRID=8421504\n"
            "GSC_INTERVALGRID_V=0.500000\nGSC_INTERVALGRID_H=2.000000\nGSC_TITLE=Drop test\nGSC_SUBTITLE=Run 7\n"
            "[GRD_GCHC]\nGCHC_IDXDEV=0,0,1\nGCHC_IDXCH_=0,1,0\nGCHC_IDXSGC=0,0,1\nGCHC_TYPLINE=1,1,1\n"
            "GCHC_COLLINE=65280,65281,65282\nGCHC_ONOFF=1,0,1\nGCHC_ONOFF_LE=1,0,0\n"
            "[GRD_SGC]\nSGC_TYPMINMAX=2,0\nSGC_YMIN=-5.000000,0.000000\nSGC_YMAX=5.000000,0.000000\n"
            "SGC_NAMYAXIS=Voltage[V],Force[N]\n");
  GraphConfig back;
  ASSERT_EQ(LoadGraphSettings(ini, back), 1);
  EXPECT_EQ(back, config);
}

TEST(GraphSettings, ListsThatDoNotMatch) {
  TempFolder dir;
  const std::string ini = dir / "Pelmora.ini";
  struct Case {
    const char* what;
    const char* text;
    int result;
    std::size_t channels, axes;
  } cases[] = {
      {"one colour fewer",
       "[GRD_GCHC]\nGCHC_IDXDEV=0,0\nGCHC_IDXCH_=0,1\nGCHC_IDXSGC=0,0\nGCHC_TYPLINE=1,1\nGCHC_COLLINE=5\n"
       "GCHC_ONOFF=1,1\nGCHC_ONOFF_LE=0,0\n[GRD_SGC]\nSGC_TYPMINMAX=0\nSGC_YMIN=0\nSGC_YMAX=1\nSGC_NAMYAXIS=V\n",
       0, 0, 0},
      {"an axis name with a comma",
       "[GRD_GCHC]\nGCHC_IDXDEV=0\nGCHC_IDXCH_=0\nGCHC_IDXSGC=0\nGCHC_TYPLINE=1\nGCHC_COLLINE=5\nGCHC_ONOFF=1\n"
       "GCHC_ONOFF_LE=0\n[GRD_SGC]\nSGC_TYPMINMAX=0\nSGC_YMIN=0\nSGC_YMAX=1\nSGC_NAMYAXIS=Force,N\n",
       0, 1, 0},
      {"runs of commas count as one", "[GRD_GCHC]\nGCHC_IDXDEV=0,,1\nGCHC_IDXCH_=0,1\nGCHC_IDXSGC=0,0\nGCHC_TYPLINE=1,1\n"
       "GCHC_COLLINE=5,,6\nGCHC_ONOFF=1,1\nGCHC_ONOFF_LE=0,0\n[GRD_SGC]\nSGC_TYPMINMAX=0\nSGC_YMIN=0\nSGC_YMAX=1\n"
       "SGC_NAMYAXIS=V\n",
       1, 2, 1},
      {"nothing there", "", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = c.text;
    fiowvwf::test::WriteFile(ini, Bytes(text.begin(), text.end()));
    GraphConfig config;
    EXPECT_EQ(LoadGraphSettings(ini, config), c.result);
    EXPECT_EQ(config.Channels().size(), c.channels);
    EXPECT_EQ(config.YAxes().size(), c.axes);
  }
  // A configuration without channel records writes only the frame settings.
  std::filesystem::remove(ini);
  GraphConfig frameOnly;
  EXPECT_EQ(SaveGraphSettings(ini, frameOnly), 0);
  GraphConfig back;
  EXPECT_EQ(LoadGraphSettings(ini, back), 0);
  EXPECT_FALSE(back.IsValidTemplate());
}

TEST(GraphConfigRecord, ItemRecordsConvertBothWays) {
  const GraphConfig config = SampleConfig();
  ASSERT_EQ(config.ItemRecordSize(), 176u + 3 * 16 + 2 * 40);
  std::uint8_t* record = config.NewItemRecord();
  ASSERT_NE(record, nullptr);
  const Bytes bytes(record, record + config.ItemRecordSize());
  FreeWaveMemory(record);
  EXPECT_EQ(fiowvwf::test::Get32(bytes, 0), 16u | (3u << 16));
  EXPECT_EQ(bytes[4], 2);
  EXPECT_EQ(fiowvwf::test::Get32(bytes, 16), 160u);
  EXPECT_EQ(bytes[176], 16) << "first channel record";
  EXPECT_EQ(bytes[176 + 48], 40) << "first Y-axis record";
  GraphConfig back;
  ASSERT_TRUE(back.FromItemRecord(bytes.data(), bytes.size()));
  EXPECT_EQ(back, config);

  // Records that do not hold what their head says are skipped.
  struct Case {
    const char* what;
    std::size_t size;
    std::uint8_t headSize;
  } bad[] = {{"head size 15", bytes.size(), 15}, {"one record short", bytes.size() - 1, 16}, {"no body", 100, 16}};
  for (const Case& c : bad) {
    Bytes b = bytes;
    b[0] = c.headSize;
    GraphConfig untouched = config;
    EXPECT_FALSE(untouched.FromItemRecord(b.data(), c.size)) << c.what;
    EXPECT_EQ(untouched, config) << c.what;
  }
}

TEST(GraphConfigRecord, SortKeepsTheFirstOfEqualKeys) {
  GraphConfig config;
  const int keys[][3] = {{1, 2, 7}, {0, 0, 0}, {1, 2, 8}, {0, 3, 0}};  // block, channel, line style
  for (const auto& k : keys) {
    GchcEntry e;
    e.blockIndex = static_cast<std::uint8_t>(k[0]);
    e.channelIndex = static_cast<std::uint8_t>(k[1]);
    e.lineStyle = static_cast<std::uint8_t>(k[2]);
    config.AddChannelEntry(e);
  }
  config.SortChannelEntries();
  std::vector<int> order;
  for (const auto& e : config.Channels()) order.push_back(e.Key());
  EXPECT_EQ(order, (std::vector<int>{0, 3, 1002}));
  EXPECT_EQ(config.Channels()[2].lineStyle, 7);
}

TEST(GraphConfigRecord, DefaultConfigurationFromTemplateOrDefaults) {
  std::vector<Bytes> memory;
  std::vector<WaveBlockMemory> blocks;
  for (int b = 0; b < 3; ++b) {
    memory.push_back(fiowvwf::test::MakeBlock({b, 4, 1000, 0, 2, "dev", {}}));
  }
  // Channel 1 of block 0 without an equation, and with an empty unit.
  fiowvwf::test::Put16(memory[0], 128 + 160 + 32, 0);
  for (auto& m : memory) blocks.push_back({m.data(), m.size()});

  GraphConfig tmpl;
  for (int i = 0; i < 12; ++i) {
    GchcEntry e;
    e.yAxisIndex = static_cast<std::uint8_t>(i % 2);
    e.lineStyle = static_cast<std::uint8_t>(i);
    e.colour = static_cast<addin::ColourRef>(100 + i);
    tmpl.AddChannelEntry(e);
  }
  SgcEntry axis;
  axis.SetName("tmpl");
  tmpl.AddYAxisEntry(axis);
  GraphDefaults defaults;
  defaults.graphTemplate = &tmpl;
  defaults.lineColors = {1, 2, 3};
  defaults.yScaleType = 1;

  GraphConfig fromTemplate;
  BuildDefaultGraphConfig(blocks, fromTemplate, defaults);
  ASSERT_EQ(fromTemplate.Channels().size(), 12u);
  for (int i = 0; i < 12; ++i) {
    const GchcEntry& e = fromTemplate.Channels()[i];
    EXPECT_EQ(e.blockIndex, i / 4);
    EXPECT_EQ(e.channelIndex, i % 4);
    EXPECT_EQ(e.lineStyle, i) << "the template's style";
    EXPECT_EQ(e.colour, 100u + i);
    EXPECT_EQ(e.applyEquation, i == 1 ? 0 : 1);
  }
  EXPECT_EQ(fromTemplate.YAxes().size(), 1u);
  EXPECT_EQ(fromTemplate.YAxes()[0].Name(), "tmpl");

  // Two blocks: 8 channels do not match the template's 12.
  blocks.pop_back();
  fiowvwf::test::PutText(memory[0], 128 + 112, std::string(16, '\0'));
  GraphConfig fromDefaults;
  BuildDefaultGraphConfig(blocks, fromDefaults, defaults);
  ASSERT_EQ(fromDefaults.Channels().size(), 8u);
  EXPECT_EQ(fromDefaults.Channels()[4].colour, 2u) << "colour i modulo the list";
  EXPECT_EQ(fromDefaults.Channels()[4].lineStyle, 1);
  EXPECT_EQ(fromDefaults.Channels()[0].shown, 1);
  ASSERT_EQ(fromDefaults.YAxes().size(), 1u);
  EXPECT_EQ(fromDefaults.YAxes()[0].scaleType, 1);
  EXPECT_EQ(fromDefaults.YAxes()[0].Name(), "") << "the first channel's unit is empty";

  GraphConfig untouched = SampleConfig();
  BuildDefaultGraphConfig({}, untouched, defaults);
  EXPECT_EQ(untouched, SampleConfig()) << "no channels: left as it was";
  EXPECT_EQ(FormatYScaleText(7, "a", "b", "c", 1.0, 2.0), "type:7, min:1.000000, max:2.000000");
  EXPECT_EQ(FormatYScaleText(2, "a", "b", "%f .. %f %s", 1.0, 2.0), "1.000000 .. 2.000000 %s");
}

}  // namespace
}  // namespace pelmora
