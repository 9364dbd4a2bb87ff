// FiowVwf's WFIO entries on real files: a written file equals the layout byte for byte and
// reads back field for field, range reads pick the right samples, hostile files are refused,
// and a failed write leaves the old file as it was.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>

#include "addin/wave_fio/Handshake.h"
#include "addin/wave_fio/WioTable.h"
#include "addin/wave_fio/tests/VwfFixture.h"

namespace fiowvwf::test {
namespace {

using addin::WaveWriteRequest;

class WaveFile : public ::testing::Test {
 protected:
  void SetUp() override {
    addin::AIBindRecord bind{addin::kInterfaceVersion, core::Table(), nullptr};
    ASSERT_EQ(AIBindProc(addin::kInterfaceVersion, &bind), 1);
    int kind = 0;
    ASSERT_EQ(AIInitProc(&kind), 1);
    ASSERT_FALSE(dir_.path().empty());
  }
  void TearDown() override { AITermProc(); }

  // Block 0: 2 channels at 1000 Hz holding -500..1499; block 1: 4 channels at 500 Hz holding
  // 0..9; two items.
  void MakeData() {
    blocks_ = {MakeBlock({0, 2, 1000, -500, 2000, "DT9836", {}}),
               MakeBlock({1, 4, 500, 0, 10, "DT9832A", {}})};
    items_ = {MakeItem(2, 1, 0x11), MakeItem(0, 3, 0x55)};
  }
  int Write(const std::string& path, const double* range = nullptr) {
    std::vector<const void*> b, i;
    for (const Bytes& x : blocks_) b.push_back(x.data());
    for (const Bytes& x : items_) i.push_back(x.data());
    WaveWriteRequest set{b.size(), b.data(), i.size(), i.data()};
    return range ? WioWriteRange(path.c_str(), &set, range[0], range[1]) : WioWrite(path.c_str(), &set);
  }
  std::vector<double> ReadRange(addin::WioHandle h, int block, int channel, double t0, double t1) {
    const int bytes = WioGetRangeSize(h, block, channel, t0, t1);
    std::vector<double> values(static_cast<std::size_t>(bytes) / 8);
    if (bytes == 0 || WioReadRange(h, block, channel, t0, t1, values.data()) != 1) values.clear();
    return values;
  }

  TempFolder dir_;
  std::vector<Bytes> blocks_;
  std::vector<Bytes> items_;
};

std::vector<double> Expected(int block, int channel, std::int64_t first, std::int64_t last) {
  std::vector<double> v;
  for (std::int64_t s = first; s <= last; ++s) v.push_back(SampleValue(block, channel, s));
  return v;
}

TEST_F(WaveFile, WrittenFileEqualsTheLayoutKeepsTheOldPropertiesAndReadsBack) {
  MakeData();
  const std::string path = dir_ / "two-blocks.vwf";
  // An older file at the path with a property text: the new file carries it, sections sorted.
  WriteFile(path, MakeFile({MakeBlock({0, 1, 100, 0, 3, "old", {}})}, {},
                           "junk line\r\n[USER_INFO]\r\nCOMMENT=s:first line\\nsecond\r\n[EMPTY]\r\n"
                           "[CAMERA]\r\nRATE=l:2000\r\nGAIN=d:1.500000\r\n"));
  ASSERT_EQ(Write(path), 1);
  const std::string text =
      "[CAMERA]\r\nGAIN=d:1.500000\r\nRATE=l:2000\r\n[USER_INFO]\r\nCOMMENT=s:first line\\nsecond\r\n";
  const Bytes golden = MakeFile(blocks_, items_, text);
  const Bytes written = ReadFile(path);
  ASSERT_EQ(written.size(), golden.size());
  EXPECT_TRUE(written == golden);
  EXPECT_EQ(dir_.EntryCount(), 1u) << "no temporary file stays behind";
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    std::filesystem::create_directories(out);
    std::filesystem::copy_file(path, std::string(out) + "/two-blocks-two-items-comment.vwf",
                               std::filesystem::copy_options::overwrite_existing);
  }

  addin::WioHandle h = WioOpen(path.c_str());
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(WioGetBlockCount(h), 2);
  for (int i = 0; i < 2; ++i) {
    const int size = WioGetBlockDataSize(h, i);
    ASSERT_EQ(size, static_cast<int>(blocks_[i].size()));
    Bytes block(static_cast<std::size_t>(size));
    ASSERT_EQ(WioReadBlockData(h, i, block.data()), 1);
    EXPECT_TRUE(block == blocks_[i]) << "block " << i;
    const std::size_t headerSize = 128 + 160 * Get32(blocks_[i], 36);
    ASSERT_EQ(WioGetBlockHeaderSize(h, i), static_cast<int>(headerSize));
    Bytes header(headerSize);
    ASSERT_EQ(WioReadBlockHeader(h, i, header.data()), 1);
    EXPECT_TRUE(std::equal(header.begin() + 32, header.end(), blocks_[i].begin() + 32));
    EXPECT_EQ(Get32(header, 4), headerSize);
  }
  ASSERT_EQ(WioGetItemCount(h), 2);
  EXPECT_EQ(WioGetItemSize(h, 0), 248);
  for (int i = 0; i < 2; ++i) {
    Bytes item(static_cast<std::size_t>(WioGetItemSize(h, i)));
    ASSERT_EQ(item.size(), items_[i].size());
    ASSERT_EQ(WioReadItem(h, i, item.data()), 1);
    EXPECT_TRUE(item == items_[i]) << "item " << i;
  }
  char* comment = WioGetStringProperty(h, "USER_INFO", "COMMENT");
  ASSERT_NE(comment, nullptr);
  EXPECT_STREQ(comment, "first line\\nsecond");
  core::Free(comment);
  EXPECT_EQ(WioGetLongProperty(h, "CAMERA", "RATE", -1), 2000);
  EXPECT_DOUBLE_EQ(WioGetDoubleProperty(h, "CAMERA", "GAIN", 0.0), 1.5);
  EXPECT_EQ(WioClose(h), 1);
  EXPECT_TRUE(ReadFile(path) == golden) << "a close without changes writes nothing";
}

TEST_F(WaveFile, RangeReadsPickTheSamplesAroundTheTimes) {
  MakeData();
  const std::string path = dir_ / "ranges.vwf";
  ASSERT_EQ(Write(path), 1);
  addin::WioHandle h = WioOpen(path.c_str());
  ASSERT_NE(h, nullptr);
  struct Case {
    int block, channel;
    double t0, t1;
    std::int64_t first, last;  // last < first: nothing
  } cases[] = {
      {0, 0, -0.0005, 0.0015, -1, 2},   // the last sample at or before t0, the first at or after t1
      {0, 1, -10.0, 10.0, -500, 1499},  // clamped to the held samples
      {0, 1, 0.0, 0.0, 0, 0},
      {1, 1, 0.002, 0.0081, 1, 5},      // 500 Hz, 4 channels: a stride of 4 values
      {1, 3, 0.0, 1.0, 0, 9},
      {0, 0, 2.0, 3.0, 1, 0},           // wholly after the last held sample
      {0, 2, 0.0, 1.0, 1, 0},           // no such channel
      {0, -1, 0.0, 1.0, 1, 0},
      {2, 0, 0.0, 1.0, 1, 0},           // no such block
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "block " << c.block << " channel " << c.channel << " " << c.t0 << ".." << c.t1);
    const auto expected = c.last < c.first ? std::vector<double>{} : Expected(c.block, c.channel, c.first, c.last);
    EXPECT_EQ(WioGetRangeSize(h, c.block, c.channel, c.t0, c.t1), static_cast<int>(8 * expected.size()));
    EXPECT_EQ(ReadRange(h, c.block, c.channel, c.t0, c.t1), expected);
  }
  double one = 0;
  EXPECT_EQ(WioReadRange(h, 0, 0, 2.0, 3.0, &one), 0);
  EXPECT_EQ(WioReadRange(h, 0, 0, 0.0, 1.0, nullptr), 0);
  EXPECT_EQ(WioClose(h), 1);

  // A ranged write keeps only the rows of the range and says so in the block headers.
  const std::string cut = dir_ / "cut.vwf";
  const double range[2] = {-0.0005, 0.0015};
  ASSERT_EQ(Write(cut, range), 1);
  h = WioOpen(cut.c_str());
  ASSERT_NE(h, nullptr);
  Bytes block(static_cast<std::size_t>(WioGetBlockDataSize(h, 0)));
  ASSERT_EQ(block.size(), 128u + 320 + 16 * 4);
  ASSERT_EQ(WioReadBlockData(h, 0, block.data()), 1);
  EXPECT_EQ(Get32(block, 32 + 48), 4u);
  EXPECT_EQ(static_cast<std::int32_t>(Get32(block, 32 + 56)), -1);
  EXPECT_EQ(static_cast<std::int32_t>(Get32(block, 32 + 60)), 2);
  EXPECT_EQ(Get32(block, 32 + 28), 2000u) << "what the device acquired stays";
  EXPECT_EQ(ReadRange(h, 0, 1, -1.0, 1.0), Expected(0, 1, -1, 2));
  EXPECT_EQ(ReadRange(h, 1, 2, -1.0, 1.0), Expected(1, 2, 0, 1));  // 500 Hz: 0 .. 0.002 s
  EXPECT_EQ(WioClose(h), 1);

  // A range that misses a block refuses the write before the file is touched.
  const Bytes before = ReadFile(cut);
  const double late[2] = {2.5, 3.0};
  const double backwards[2] = {0.002, 0.001};
  EXPECT_EQ(Write(cut, late), 0);
  EXPECT_EQ(Write(cut, backwards), 0);
  EXPECT_TRUE(ReadFile(cut) == before);
}

TEST_F(WaveFile, ChannelRecordsStoredOutOfOrderTakeTheirSampleColumnsAlong) {
  // Stored as channels 7, 2, 5: in memory 2, 5, 7 with each record's own samples.
  const Bytes stored = MakeBlock({0, 3, 100, 0, 4, "dev", {7, 2, 5}});
  const std::string path = dir_ / "unordered.vwf";
  WriteFile(path, MakeFile({stored}, {}, ""));
  addin::WioHandle h = WioOpen(path.c_str());
  ASSERT_NE(h, nullptr);
  Bytes block(static_cast<std::size_t>(WioGetBlockDataSize(h, 0)));
  ASSERT_EQ(WioReadBlockData(h, 0, block.data()), 1);
  const int storedColumn[3] = {1, 2, 0};
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(Get32(block, 128 + 160 * c + 4), Get32(stored, 128 + 160 * storedColumn[c] + 4));
    double first;
    std::memcpy(&first, block.data() + 128 + 480 + 8 * c, 8);
    EXPECT_EQ(first, SampleValue(0, storedColumn[c], 0));
    EXPECT_EQ(ReadRange(h, 0, c, 0.0, 1.0), Expected(0, storedColumn[c], 0, 3));
  }
  EXPECT_EQ(WioClose(h), 1);

  // Channel 1 stored twice: its later record (column 2) replaces the earlier (column 0), whose
  // slot is left zero after the others.
  const Bytes repeated = MakeBlock({0, 3, 100, 0, 4, "dev", {1, 2, 1}});
  WriteFile(path, MakeFile({repeated}, {}, ""));
  h = WioOpen(path.c_str());
  ASSERT_NE(h, nullptr) << "a repeated channel number opens";
  block.assign(static_cast<std::size_t>(WioGetBlockDataSize(h, 0)), 0xEE);
  ASSERT_EQ(WioReadBlockData(h, 0, block.data()), 1);
  const int keptColumn[2] = {2, 1};
  for (int c = 0; c < 2; ++c) {
    EXPECT_EQ(Get32(block, 128 + 160 * c + 4), Get32(repeated, 128 + 160 * keptColumn[c] + 4)) << c;
    EXPECT_EQ(ReadRange(h, 0, c, 0.0, 1.0), Expected(0, keptColumn[c], 0, 3)) << c;
  }
  EXPECT_TRUE(std::all_of(block.begin() + 128 + 320, block.begin() + 128 + 480, [](std::uint8_t v) { return v == 0; }))
      << "the replaced record's slot";
  EXPECT_EQ(WioClose(h), 1);
}

TEST_F(WaveFile, HostileFilesAreRefused) {
  const Bytes good = MakeFile({MakeBlock({0, 2, 1000, 0, 10, "dev", {}})}, {MakeItem(1, 1, 3)}, "[A]\r\nK=l:1\r\n");
  const std::size_t h = 32;          // block header in the file
  const std::size_t items = 32 + 96 + 320 + 160;
  struct Case {
    const char* what;
    void (*mutate)(Bytes&, std::size_t h, std::size_t items);
  } cases[] = {
      {"one block too many", [](Bytes& f, std::size_t, std::size_t) { Put16(f, 6, 2); }},
      {"one item too many", [](Bytes& f, std::size_t, std::size_t) { Put16(f, 8, 2); }},
      {"one channel too many", [](Bytes& f, std::size_t h, std::size_t) { Put32(f, h + 4, 3); }},
      {"a channel count near 2^31", [](Bytes& f, std::size_t h, std::size_t) { Put32(f, h + 4, 0x7FFFFFFF); }},
      {"a million channels", [](Bytes& f, std::size_t h, std::size_t) { Put32(f, h + 4, 1000000); }},
      {"one sample too many",
       [](Bytes& f, std::size_t h, std::size_t) { Put32(f, h + 48, 11), Put32(f, h + 60, 10); }},
      {"2^31 samples",
       [](Bytes& f, std::size_t h, std::size_t) { Put32(f, h + 48, 0x80000000u), Put32(f, h + 60, 0x7FFFFFFF); }},
      {"held samples that disagree with first and last", [](Bytes& f, std::size_t h, std::size_t) { Put32(f, h + 60, 5); }},
      {"one 16-byte item entry too many", [](Bytes& f, std::size_t, std::size_t i) { Put16(f, i + 2, 2); }},
      {"one 40-byte item entry too many", [](Bytes& f, std::size_t, std::size_t i) { Put16(f, i + 4, 2); }},
      {"a property offset past the end",
       [](Bytes& f, std::size_t, std::size_t) { Put32(f, 12, static_cast<std::uint32_t>(f.size())); }},
      {"a property offset inside the items", [](Bytes& f, std::size_t, std::size_t i) { Put32(f, 12, static_cast<std::uint32_t>(i)); }},
      {"a truncated channel record", [](Bytes& f, std::size_t h, std::size_t) { f.resize(h + 96 + 200); }},
      {"a truncated file header", [](Bytes& f, std::size_t, std::size_t) { f.resize(20); }},
  };
  const std::string path = dir_ / "hostile.vwf";
  WriteFile(path, good);
  addin::WioHandle ok = WioOpen(path.c_str());
  ASSERT_NE(ok, nullptr) << "the unchanged file opens";
  EXPECT_EQ(WioClose(ok), 1);
  for (const Case& c : cases) {
    Bytes f = good;
    c.mutate(f, h, items);
    WriteFile(path, f);
    EXPECT_EQ(WioOpen(path.c_str()), nullptr) << c.what;
    std::string why;
    EXPECT_EQ(WAFile::Open(path, &why), nullptr) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
  EXPECT_EQ(WioOpen(""), nullptr);
  EXPECT_EQ(WioOpen((dir_ / "missing.vwf").c_str()), nullptr);
  EXPECT_EQ(WioOpen(dir_.path().c_str()), nullptr) << "a folder";
}

TEST_F(WaveFile, AWriteThatCannotFinishLeavesTheOldFileByteForByte) {
  MakeData();
  const std::string path = dir_ / "kept.vwf";
  ASSERT_EQ(Write(path), 1);
  addin::WioHandle h = WioOpen(path.c_str());
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(WioSetStringProperty(h, "USER_INFO", "COMMENT", "kept"), 1);
  ASSERT_EQ(WioClose(h), 1);
  const Bytes before = ReadFile(path);

  // A disk that takes only a few kilobytes more: every write fails part-way.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const int written = Write(path);
  h = WioOpen(path.c_str());
  const int set = h ? WioSetStringProperty(h, "USER_INFO", "COMMENT", "lost") : -1;
  const int closed = h ? WioClose(h) : -1;
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_EQ(written, 0);
  EXPECT_EQ(set, 1);
  EXPECT_EQ(closed, 0) << "a comment that was not written is not reported as saved";
  EXPECT_TRUE(ReadFile(path) == before);
  EXPECT_EQ(dir_.EntryCount(), 1u) << "no temporary file stays behind";

  // A folder that takes no new file (not testable as root, who writes anywhere).
  if (::geteuid() != 0) {
    std::filesystem::permissions(dir_.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_EQ(Write(path), 0);
    h = WioOpen(path.c_str());
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(WioSetStringProperty(h, "USER_INFO", "COMMENT", "lost"), 1);
    EXPECT_EQ(WioClose(h), 0);
    std::filesystem::permissions(dir_.path(), std::filesystem::perms::owner_all);
    EXPECT_TRUE(ReadFile(path) == before);
  }

  // The file gone between open and close: the handle is freed all the same.
  h = WioOpen(path.c_str());
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(WioSetLongProperty(h, "A", "B", 1), 1);
  std::filesystem::remove(path);
  EXPECT_EQ(WioClose(h), 0);
  EXPECT_EQ(WioGetBlockCount(h), 0) << "the handle is no longer known";
}

TEST_F(WaveFile, WriteRefusesSetsItCannotStore) {
  MakeData();
  const std::string path = dir_ / "refused.vwf";
  std::vector<const void*> none;
  WaveWriteRequest empty{0, none.data(), 0, nullptr};
  EXPECT_EQ(WioWrite(path.c_str(), &empty), 0);
  const void* nullBlock[1] = {nullptr};
  WaveWriteRequest withNull{1, nullBlock, 0, nullptr};
  EXPECT_EQ(WioWrite(path.c_str(), &withNull), 0);
  Bytes shortBlock = blocks_[0];
  Put32(shortBlock, 4, static_cast<std::uint32_t>(shortBlock.size() - 8));  // says it holds less
  const void* shortOne[1] = {shortBlock.data()};
  WaveWriteRequest withShort{1, shortOne, 0, nullptr};
  EXPECT_EQ(WioWrite(path.c_str(), &withShort), 0);
  // Held samples that disagree with the first and last held sample numbers: such a file would
  // not open again.
  Bytes skewed = blocks_[0];
  Put32(skewed, 32 + 60, 1000);
  const void* skewedOne[1] = {skewed.data()};
  WaveWriteRequest withSkewed{1, skewedOne, 0, nullptr};
  EXPECT_EQ(WioWrite(path.c_str(), &withSkewed), 0);
  EXPECT_EQ(WioWrite(path.c_str(), nullptr), 0);
  EXPECT_FALSE(std::filesystem::exists(path));
  // An existing file that cannot be read is not replaced.
  std::filesystem::create_directory(path);
  EXPECT_EQ(Write(path), 0);
}

TEST_F(WaveFile, OpenFileSetAndForeignHandles) {
  MakeData();
  const std::string path = dir_ / "set.vwf";
  ASSERT_EQ(Write(path), 1);
  addin::WioHandle a = WioOpen(path.c_str());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(WioOpen(path.c_str()), nullptr) << "the same path twice";
  const std::string other = dir_.path() + "/./set.vwf";
  addin::WioHandle b = WioOpen(other.c_str());
  ASSERT_NE(b, nullptr) << "another spelling is another object";
  EXPECT_NE(a, b);
  int foreign = 0;
  EXPECT_EQ(WioGetBlockCount(&foreign), 0);
  EXPECT_EQ(WioGetItemCount(&foreign), 0);
  EXPECT_EQ(WioGetItemSize(&foreign, 0), 0);
  EXPECT_EQ(WioGetBlockDataSize(&foreign, 0), 0);
  EXPECT_EQ(WioGetLongProperty(&foreign, "A", "B", 42), 42);
  EXPECT_EQ(WioSetLongProperty(&foreign, "A", "B", 1), 0);
  EXPECT_EQ(WioClose(&foreign), 0);
  EXPECT_EQ(WioGetBlockDataSize(a, 2), 0);
  EXPECT_EQ(WioGetBlockHeaderSize(a, -1), 0);
  EXPECT_EQ(WioGetItemSize(a, 2), 0);
  EXPECT_EQ(WioReadItem(a, 0, nullptr), 0);
  EXPECT_EQ(WioReadBlockData(a, 0, nullptr), 0);
  EXPECT_EQ(WioClose(a), 1);
  EXPECT_EQ(WioClose(a), 0) << "closed already";
  EXPECT_EQ(WioClose(b), 1);

  // Not initialised: counts answer -1, everything else fails.
  AITermProc();
  EXPECT_EQ(WioOpen(path.c_str()), nullptr);
  EXPECT_EQ(WioGetBlockCount(a), -1);
  EXPECT_EQ(WioGetItemCount(a), -1);
  EXPECT_EQ(WioGetItemSize(a, 0), -1);
  EXPECT_EQ(WioGetLongProperty(a, "A", "B", 7), 7);
  EXPECT_EQ(WioClose(a), 0);
}

TEST_F(WaveFile, ABlockWithoutSamples) {
  const std::string path = dir_ / "empty-block.vwf";
  blocks_ = {MakeBlock({0, 2, 1000, 0, 0, "dev", {}}), MakeBlock({1, 2, 1000, 0, 1000, "dev", {}})};
  ASSERT_EQ(Write(path), 1);
  // B blocks of 2 channels: the samples of the second start right behind the headers.
  EXPECT_EQ(Get32(ReadFile(path), 12), 2u * (96 + 320) + 16000);
  addin::WioHandle h = WioOpen(path.c_str());
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(WioGetBlockDataSize(h, 0), 0);
  EXPECT_EQ(WioGetBlockHeaderSize(h, 0), 128 + 320);
  EXPECT_EQ(WioGetRangeSize(h, 0, 0, -1.0, 1.0), 0);
  EXPECT_EQ(WioGetBlockDataSize(h, 1), 128 + 320 + 16000);
  EXPECT_EQ(WioClose(h), 1);
}

}  // namespace
}  // namespace fiowvwf::test
