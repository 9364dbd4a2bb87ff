// Waveform data sets over the real FiowVwf.adm loaded from a temporary add-ins folder: the file
// written through the host's wrapper equals the layout, a data set reads it back, documents
// attach and detach, the last detach writes back (and reports a write-back that fails), the
// comment's escapes, the information text and the acquisition device list.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "addin/wave_fio/tests/VwfFixture.h"
#include "common/ErrorLog.h"
#include "pelmora/wave/HostTable.h"
#include "pelmora/wave/WacqDeviceList.h"
#include "pelmora/wave/WaveDataSet.h"
#include "pelmora/wave/WaveHost.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
namespace pw = platform::window;
using namespace fiowvwf::test;

class RecordedLog : public CPelmoraErrLog {
 public:
  bool Write(const std::string& text) override {
    lines.push_back(text);
    return true;
  }
  std::vector<std::string> lines;
};

struct Document : IWaveDataListener {
  void UpdateWaveViews(int flags) override { updates.push_back(flags); }
  std::vector<int> updates;
};

const int kWindow = 1;

// Pelmora's host with FiowVwf.adm in a temporary add-ins folder.
class WaveHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* bin = std::getenv("TORMAVEX_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    fs::create_directory(addins_ / "addins");
    fs::copy_file(std::string(bin) + "/addins/FiowVwf.adm", addins_ / "addins/FiowVwf.adm");
    host_ = std::make_unique<CWaveAddinHost>(&log_, addin::AIHostInfo{const_cast<int*>(&kWindow), const_cast<int*>(&kWindow)});
    host_->BuildHostTable();
    ASSERT_TRUE(host_->StartAddins(addins_ / "addins/"));
    ASSERT_EQ(host_->GetAddinTables(109).size(), 1u);
  }
  void TearDown() override { host_.reset(); }

  std::vector<Bytes> Blocks() {
    return {MakeBlock({0, 2, 1000, -500, 2000, "DT9836", {}}), MakeBlock({1, 4, 500, 0, 10, "DT9832A", {}})};
  }
  // A data set made from copies of the blocks, as the acquisition hands them over.
  CWaveDataSet* Acquired(const std::vector<Bytes>& blocks) {
    std::vector<WaveBlockMemory> memory;
    for (const Bytes& b : blocks) {
      auto* p = static_cast<std::uint8_t*>(AllocWaveMemory(b.size()));
      std::memcpy(p, b.data(), b.size());
      memory.push_back({p, b.size()});
    }
    auto* set = new CWaveDataSet(host_->Finder());
    set->CreateFromBlocks(std::move(memory), GraphDefaults{});
    return set;
  }

  TempFolder addins_;
  TempFolder files_;
  RecordedLog log_;
  std::unique_ptr<CWaveAddinHost> host_;
};

TEST_F(WaveHostTest, GoldenFileThroughTheHostsWrapperAndBackIntoADataSet) {
  const std::vector<Bytes> blocks = Blocks();
  const std::vector<Bytes> items = {MakeItem(2, 1, 0x11), MakeItem(0, 3, 0x55)};
  const std::string path = files_ / "golden.VWF";
  WriteFile(path, MakeFile({MakeBlock({0, 1, 100, 0, 3, "old", {}})}, {},
                           "[USER_INFO]\r\nCOMMENT=s:line one\\nline \\\\n two\r\n"));
  std::unique_ptr<AIWio> wio = host_->FindWaveFileAddin(path);
  ASSERT_NE(wio, nullptr) << "the extension compares without regard to case";
  EXPECT_STREQ(wio->GetFilter(), "Vey Wave File(*.vwf)");
  EXPECT_EQ(BuildWaveFileFilter(host_->Files()->TablesOfKind(109)),
            "Vey Wave File(*.vwf)|*.vwf|All Files (*.*)|*.*||");
  std::vector<const void*> b, i;
  for (const Bytes& x : blocks) b.push_back(x.data());
  for (const Bytes& x : items) i.push_back(x.data());
  const addin::WaveWriteRequest set{b.size(), b.data(), i.size(), i.data()};
  ASSERT_EQ(wio->Write(path, &set), 1);
  EXPECT_TRUE(ReadFile(path) == MakeFile(blocks, items, "[USER_INFO]\r\nCOMMENT=s:line one\\nline \\\\n two\r\n"));

  auto* data = new CWaveDataSet(host_->Finder());
  ASSERT_EQ(data->LoadFromFile(path), 1);
  EXPECT_EQ(data->GetPath(), path);
  ASSERT_EQ(data->GetBlockCount(), 2);
  for (int k = 0; k < 2; ++k) {
    const WaveBlockMemory* m = data->GetBlock(k);
    ASSERT_EQ(m->size, blocks[k].size());
    EXPECT_TRUE(Bytes(m->data, m->data + m->size) == blocks[k]) << "block " << k;
  }
  ASSERT_EQ(data->GetGraphConfigCount(), 2);
  std::uint8_t* record = data->GetGraphConfig(1).NewItemRecord();
  EXPECT_TRUE(Bytes(record, record + items[1].size()) == items[1]) << "item records stay field for field";
  FreeWaveMemory(record);
  EXPECT_EQ(&data->GetGraphConfig(5), &data->GetGraphConfig(0));
  EXPECT_EQ(data->GetComment(), "line one\r\nline \\n two");
  double value = 0;
  EXPECT_TRUE(data->Block(1).Sample(3, 9, value));
  EXPECT_EQ(value, SampleValue(1, 3, 9));
  EXPECT_FALSE(data->Block(1).Sample(4, 9, value)) << "no channel 4";
  EXPECT_FALSE(data->Block(1).Sample(0, 10, value)) << "past the held samples";
  EXPECT_FALSE(data->Block(0).Sample(0, -501, value));
  delete data;  // nothing changed: nothing written
  EXPECT_TRUE(ReadFile(path) == MakeFile(blocks, items, "[USER_INFO]\r\nCOMMENT=s:line one\\nline \\\\n two\r\n"));
}

TEST_F(WaveHostTest, TheLastDetachWritesBack) {
  const std::string path = files_ / "shared.vwf";
  CWaveDataSet* made = Acquired(Blocks());
  ASSERT_EQ(made->Write(path), 1);
  delete made;  // made from acquired blocks: no path, never written here
  auto* data = new CWaveDataSet(host_->Finder());
  ASSERT_EQ(data->LoadFromFile(path), 1);
  Document first, second;
  EXPECT_EQ(data->Attach(&first), 1);
  EXPECT_EQ(data->Attach(&second), 2);
  data->SetComment("two\r\nlines \\n here", &first);
  EXPECT_TRUE(first.updates.empty());
  EXPECT_EQ(second.updates, std::vector<int>{4});
  ASSERT_EQ(data->ShiftTimeZero(10), 1);  // 1000 Hz: 10 samples
  EXPECT_EQ(data->Block(0).FirstSample(), -490);
  EXPECT_EQ(data->Block(0).LastSample(), 1509);
  EXPECT_EQ(data->Block(0).TimeZeroOffset(), 10 + 7);
  EXPECT_EQ(data->IsLinearEquationApplied(1, 3), 1);
  EXPECT_EQ(data->IsLinearEquationApplied(1, 4), 0) << "no such channel";
  GraphConfig titled = data->GetGraphConfig(0);
  titled.Gsc().SetTitle("Drop test");
  EXPECT_EQ(data->ReplaceGraphConfig(1, titled), 0);
  ASSERT_EQ(data->ReplaceGraphConfig(0, titled), 1);
  EXPECT_EQ(first.updates.back(), 3);
  const Bytes before = ReadFile(path);
  EXPECT_EQ(data->Detach(&first), 1);
  EXPECT_TRUE(ReadFile(path) == before) << "still held by a document";
  EXPECT_EQ(data->Detach(&second), 0);  // written back and deleted

  CWaveDataSet reread(host_->Finder());
  ASSERT_EQ(reread.LoadFromFile(path), 1);
  EXPECT_EQ(reread.GetComment(), "two\r\nlines \\n here");
  EXPECT_EQ(reread.Block(0).FirstSample(), -490);
  ASSERT_EQ(reread.GetGraphConfigCount(), 1);
  EXPECT_EQ(reread.GetGraphConfig(0).GetTitle(), "Drop test");
  EXPECT_EQ(reread.GetRefCount(), 0);
  EXPECT_EQ(reread.Detach(nullptr), 1) << "a count of 0 is left alone";
}

TEST_F(WaveHostTest, AFailedWriteBackIsReportedAndTheEditsGoElsewhere) {
  const std::string path = files_ / "lost.vwf";
  CWaveDataSet* made = Acquired(Blocks());
  ASSERT_EQ(made->Write(path), 1);
  delete made;
  auto* data = new CWaveDataSet(host_->Finder());
  ASSERT_EQ(data->LoadFromFile(path), 1);
  data->errorLog = &log_;
  const std::string other = files_ / "saved-elsewhere.vwf";
  std::string offered;
  data->chooseOtherPath = [&](const std::string& failed) {
    offered = failed;
    return other;
  };
  data->SetComment("kept");
  Document doc;
  data->Attach(&doc);
  // The file's place is taken by a folder: the write-back cannot replace it.
  fs::remove(path);
  fs::create_directory(path);
  pw::MessageBoxScript boxes;
  boxes.answer(pw::IDYES);  // try again: fails again
  boxes.answer(pw::IDNO);   // then another file
  EXPECT_EQ(data->Detach(&doc), 0);
  ASSERT_EQ(boxes.calls().size(), 2u);
  EXPECT_NE(boxes.calls()[0].text.find(path), std::string::npos) << "the file is named";
  EXPECT_EQ(offered, path);
  ASSERT_FALSE(log_.lines.empty());
  EXPECT_NE(log_.lines[0].find(path), std::string::npos);
  CWaveDataSet saved(host_->Finder());
  ASSERT_EQ(saved.LoadFromFile(other), 1);
  EXPECT_EQ(saved.GetComment(), "kept");
  EXPECT_EQ(saved.GetBlockCount(), 2);
}

TEST_F(WaveHostTest, AcquiredBlocksNeverSavedAreNotWrittenAtTheLastDetach) {
  CWaveDataSet* data = Acquired(Blocks());
  Document doc;
  data->Attach(&doc);
  data->SetComment("x");
  data->ShiftTimeZero(1);
  pw::MessageBoxScript boxes;
  EXPECT_EQ(data->Detach(&doc), 0);
  EXPECT_TRUE(boxes.calls().empty());
  EXPECT_EQ(files_.EntryCount(), 0u);
}

TEST_F(WaveHostTest, AT0BeyondTheSampleNumbersKeepsEveryBlocksHeldSpan) {
  // Block 0 holds -500..1499 with the T=0 offset 7; block 1 holds 0..9. A shift that would carry
  // a sample number past 32 bits stops where the block's last (or first) sample number still fits.
  const struct {
    std::int32_t offset;
    std::int32_t first0, last0, offset0;  // block 0 afterwards
  } cases[] = {
      {INT32_MAX, INT32_MAX - 1999, INT32_MAX, INT32_MAX - 1499 + 7},
      {INT32_MIN, INT32_MIN, INT32_MIN + 1999, 7 + INT32_MIN + 500},
      {1000, -500 + 993, 1499 + 993, 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    std::unique_ptr<CWaveDataSet> data(Acquired(Blocks()));
    ASSERT_EQ(data->SetTimeZeroSample(c.offset), 1);
    EXPECT_EQ(data->Block(0).FirstSample(), c.first0);
    EXPECT_EQ(data->Block(0).LastSample(), c.last0);
    EXPECT_EQ(data->Block(0).TimeZeroOffset(), c.offset0);
    for (int b = 0; b < 2; ++b) {
      const WaveBlockAccessor block = data->Block(b);
      EXPECT_EQ(std::int64_t{block.LastSample()} - block.FirstSample() + 1, block.SampleCount()) << b;
    }
    // What is saved opens again.
    const std::string path = files_ / "shifted.vwf";
    ASSERT_EQ(data->Write(path), 1);
    CWaveDataSet reread(host_->Finder());
    ASSERT_EQ(reread.LoadFromFile(path), 1);
    EXPECT_EQ(reread.Block(0).FirstSample(), c.first0);
  }
}

TEST(WaveComment, EscapesRoundTrip) {
  struct {
    const char* comment;
    const char* stored;
  } cases[] = {
      {"one line", "one line"},
      {"first\r\nsecond", "first\\nsecond"},
      {"a\r\nb \\n c", "a\\nb \\\\n c"},
      {"\\n", "\\\\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CommentToProperty(c.comment), c.stored) << c.comment;
    EXPECT_EQ(CommentFromProperty(c.stored), c.comment) << c.stored;
  }
  // A line break of LF or CR alone is stored like CR LF (the property text holds no line break)
  // and comes back as CR LF.
  const struct {
    const char* comment;
    const char* stored;
    const char* back;
  } alone[] = {
      {"a\nb", "a\\nb", "a\r\nb"},
      {"a\rb\r\n", "a\\nb\\n", "a\r\nb\r\n"},
      {"\n\r", "\\n\\n", "\r\n\r\n"},
  };
  for (const auto& c : alone) {
    EXPECT_EQ(CommentToProperty(c.comment), c.stored) << c.comment;
    EXPECT_EQ(CommentFromProperty(c.stored), c.back) << c.stored;
  }
}

TEST_F(WaveHostTest, ACommentWithLineBreaksOfLFAloneIsSaved) {
  const std::string path = files_ / "comment.vwf";
  std::unique_ptr<CWaveDataSet> made(Acquired(Blocks()));
  ASSERT_EQ(made->Write(path), 1);
  made->SetComment("typed\nin an editor");
  EXPECT_EQ(made->SaveComment(path), 1);
  CWaveDataSet reread(host_->Finder());
  ASSERT_EQ(reread.LoadFromFile(path), 1);
  EXPECT_EQ(reread.GetComment(), "typed\r\nin an editor");
}

// The [strings] section of the program's English string table, escapes resolved.
std::map<int, std::string> EnglishStringTable() {
  std::map<int, std::string> table;
  const char* path = std::getenv("PELMORA_STRINGS_1033");
  std::ifstream in(path != nullptr ? path : "");
  std::string line;
  bool inStrings = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '[') inStrings = line == "[strings]";
    const std::size_t eq = line.find('=');
    if (!inStrings || eq == std::string::npos || eq == 0 || line.front() == '#') continue;
    std::string text;
    for (std::size_t i = eq + 1; i < line.size(); ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) {
        const char next = line[++i];
        text += next == 'n' ? '\n' : next == 't' ? '\t' : next;
      } else {
        text += line[i];
      }
    }
    table[std::atoi(line.substr(0, eq).c_str())] = text;
  }
  return table;
}

TEST(WaveInformation, TextOfTwoBlocksAndTheBlockAccessor) {
  std::vector<Bytes> blocks = {MakeBlock({0, 2, 1000, -5, 10, "DT9836", {}}), MakeBlock({1, 1, 500, 0, 4, "DT9832A", {}})};
  Put16(blocks[0], 128 + 34, 5);  // range code 5
  Put16(blocks[0], 128 + 32, 0);  // no equation
  // Channel 0 of the second block: type 1 with equal calibration voltages.
  PutF32(blocks[1], 128 + 20, 5.0f);
  std::vector<WaveBlockMemory> memory;
  for (Bytes& b : blocks) {
    auto* p = static_cast<std::uint8_t*>(AllocWaveMemory(b.size()));
    std::memcpy(p, b.data(), b.size());
    memory.push_back({p, b.size()});
  }
  // The block-list look-ups answer nothing outside the list or the block's channels.
  EXPECT_EQ(GetBlockDeviceName(memory, 1), "DT9832A");
  EXPECT_EQ(GetBlockChannelName(memory, 0, 1), "Ch2");
  EXPECT_EQ(GetBlockChannelUnit(memory, 0, 1), "V");
  EXPECT_EQ(GetBlockChannelNumber(memory, 0, 1), 1);
  EXPECT_EQ(GetBlockDeviceName(memory, 2), "");
  EXPECT_EQ(GetBlockChannelName(memory, -1, 0), "");
  EXPECT_EQ(GetBlockChannelUnit(memory, 1, 1), "") << "the second block has one channel";
  EXPECT_EQ(GetBlockChannelNumber(memory, 1, 1), -1);
  EXPECT_EQ(GetBlockChannelNumber(memory, 2, 0), -1);
  RecordedLog log;
  SetWaveWarningLog(&log);
  CWaveDataSet data(nullptr);
  data.CreateFromBlocks(memory, GraphDefaults{});
  SetWaveWarningLog(nullptr);
  ASSERT_EQ(log.lines.size(), 1u) << "the equation that cannot be applied is reported";
  EXPECT_EQ(data.Block(1).Gradient(0), 0.0);
  EXPECT_EQ(data.Block(0).InputRange(0), 10.0);
  const std::string text = data.GetInformationText();
  EXPECT_EQ(text,
            "Trigger : 2026/03/16 14:30:05.123456\n"
            "Sampling Rate : 1000\n"
            "Use External Clock : OFF\n"
            "Trigger Select : CENTER\n"
            "Sampling Time[sec] : 0.010000\n"
            "Sampling Range[F] : -5 -> 4\n"
            "Sampling Range[sec] : -0.005000 -> 0.004000\n"
            "Edge of Trigger : Rising Edge\n"
            "Input Device : DT9836,DT9832A\n"
            "Trigger Signal : Detected\n"
            "\n"
            "Input Device,Chan No,Chan Name,Range,Unit,Linear Equation,Offset[sec]\n"
            "DT9836,0,Ch1,+/-1.25,V,Unused,0.000000\n"
            "DT9836,1,Ch2,+/-5V,V,Gradient=2.000000, Intercept=0.250000,0.001000\n"
            "DT9832A,0,Ch1,+/-10V,V,Gradient=2.000000, Intercept=0.250000,0.000000\n");
  // The program's English string table gives the same text: every line it is asked for is there.
  const std::map<int, std::string> table = EnglishStringTable();
  ASSERT_FALSE(table.empty());
  for (int id : {936, 960, 961, 962, 963, 964, 965, 966, 967, 968, 969, 970, 971, 972, 973, 974, 975, 976,
                 977, 978, 985, 994, 995, 996}) {
    EXPECT_EQ(table.count(id), 1u) << id;
  }
  EXPECT_EQ(data.GetInformationText([&](int id) {
    auto it = table.find(id);
    return it == table.end() ? std::string() : it->second;
  }),
            text);
  // A 1.10 block has no trigger-signal line; a string table's line with other conversions is
  // not used.
  Put16(blocks[0], 10, 10);
  std::memcpy(data.GetBlock(0)->data, blocks[0].data(), 16);
  const std::string older = data.GetInformationText([](int id) { return id == 971 ? std::string("Rate %s\n") : std::string(); });
  EXPECT_EQ(older.find("Trigger Signal"), std::string::npos);
  EXPECT_NE(older.find("Sampling Rate : 1000\n"), std::string::npos);
  // Every later version has it, up to the largest a head can carry (65535.x is later than 1.11,
  // not a number out of range).
  for (const std::uint16_t major : {2, 0x7FFF, 0x8000, 0xFFFF}) {
    Put16(blocks[0], 8, major);
    std::memcpy(data.GetBlock(0)->data, blocks[0].data(), 16);
    EXPECT_NE(data.GetInformationText().find("Trigger Signal : Detected\n"), std::string::npos) << major;
  }
}

TEST(WacqDevices, ListFileReadAndWritten) {
  TempFolder dir;
  const std::string folder = dir.path() + "/";
  WriteFile(dir / "Wacq.ini", [] {
    const std::string t = "[WACQ_DEVICE]\nDevices=3\n[DEVICE_0]\nName=\nUse=1\n[DEVICE_1]\nName=DT9836\nUse=1\n"
                          "[DEVICE_2]\nName=DT9832A\nUse=0\n[DEVICE_3]\nName=beyond the count\nUse=1\n";
    return Bytes(t.begin(), t.end());
  }());
  WacqDeviceMap devices;
  ASSERT_EQ(ReadWacqDeviceList(folder, devices), 1);
  EXPECT_EQ(devices, (WacqDeviceMap{{"DT9832A", 0}, {"DT9836", 1}}));
  devices = {{"b", 1}, {"a", 0}};
  ASSERT_EQ(WriteWacqDeviceList(folder, devices), 1);
  WacqDeviceMap back;
  ASSERT_EQ(ReadWacqDeviceList(folder, back), 1);
  EXPECT_EQ(back, devices);
  const Bytes text = ReadFile(dir / "Wacq.ini");
  const std::string s(text.begin(), text.end());
  EXPECT_NE(s.find("Devices=2\n"), std::string::npos) << s;
  EXPECT_NE(s.find("[DEVICE_0]\nName=a\nUse=0\n[DEVICE_1]\nName=b\nUse=1\n"), std::string::npos) << s;
  EXPECT_NE(s.find("Name=DT9832A"), std::string::npos) << "a longer list's sections stay, beyond the count";
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    fs::create_directories(out);
    fs::remove(std::string(out) + "/Wacq.ini");
    WacqDeviceMap sample{{"DT9832A", 0}, {"DT9836", 1}};
    EXPECT_EQ(WriteWacqDeviceList(std::string(out) + "/", sample), 1);
  }
  WacqDeviceMap untouched{{"x", 1}};
  TempFolder empty;
  EXPECT_EQ(ReadWacqDeviceList(empty.path() + "/", untouched), 1) << "no file: the map stays";
  EXPECT_EQ(untouched.size(), 1u);
  EXPECT_EQ(ReadWacqDeviceList("", untouched), 0);

  std::string path;
  fs::create_directory(dir / "addins");
  ASSERT_TRUE(GetDeviceSettingsPath(dir.path(), "DT9836", path));
  EXPECT_EQ(path, dir.path() + "/addins/DT9836.ini");
  for (const char* bad : {"", ".", "..", "../evil", "a/b", "a\\b"}) {
    EXPECT_FALSE(GetDeviceSettingsPath(dir.path(), bad, path)) << bad;
  }
}

// Wave-file tables of 22 entries whose first two answer these texts (a null text: unusable).
struct FakeWaveTable {
  std::vector<addin::AIWord> words;
  FakeWaveTable(addin::WioGetTextFn extension, addin::WioGetTextFn filter) : words(22 + 6, 0) {
    words[0] = words[23] = 22;
    words[addin::kWioGetExtension] = addin::ProcWord(extension);
    words[addin::kWioGetFilter] = addin::ProcWord(filter);
  }
  void* table() { return words.data(); }
};
const char* VwfExtension() { return "vwf"; }
const char* VwfFilter() { return "Vey Wave File(*.vwf)"; }
const char* CsvExtension() { return "csv"; }
const char* CsvFilter() { return "Wave CSV(*.csv)"; }
const char* NoText() { return ""; }

TEST(WaveFileTables, WaveFileAddinOfAPathAndTheOpenDialogsFileTypes) {
  FakeWaveTable vwf(&VwfExtension, &VwfFilter), csv(&CsvExtension, &CsvFilter), unusable(&NoText, &VwfFilter);
  using Tables = std::vector<addin::AIHFT>;
  auto table = [](FakeWaveTable& t) { return static_cast<addin::AIHFT>(t.table()); };
  EXPECT_EQ(FindWaveFileAddinIn({}, "a.vwf"), nullptr) << "no table handed in";
  EXPECT_TRUE(WaveFileTypesOf({}).empty());

  const Tables tables = {table(vwf), table(csv), table(unusable)};
  const struct {
    const char* path;
    const char* extension;  // of the table found; null: none
  } cases[] = {
      {"/data/run.vwf", "vwf"}, {"/data/RUN.VWF", "vwf"}, {"/data.v1/run.csv", "csv"},
      {"/data/run.vwf.bak", nullptr}, {"/data/run.", nullptr}, {"vwf", "vwf"}, {"/data/run.txt", nullptr},
  };
  for (const auto& c : cases) {
    std::unique_ptr<AIWio> wio = FindWaveFileAddinIn(tables, c.path);
    if (c.extension == nullptr) {
      EXPECT_EQ(wio, nullptr) << c.path;
    } else {
      ASSERT_NE(wio, nullptr) << c.path;
      EXPECT_STREQ(wio->GetExtension(), c.extension) << c.path;
    }
  }
  using Types = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(WaveFileTypesOf(tables), (Types{{"Vey Wave File(*.vwf)", "vwf"}, {"Wave CSV(*.csv)", "csv"}}));

  // The search ends at the first unusable table.
  const Tables unusableFirst = {table(unusable), table(vwf)};
  EXPECT_EQ(FindWaveFileAddinIn(unusableFirst, "/data/run.vwf"), nullptr);
  EXPECT_TRUE(WaveFileTypesOf(unusableFirst).empty());
}

}  // namespace
}  // namespace pelmora
