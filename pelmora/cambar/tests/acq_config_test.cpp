// The A/D configuration on a fake acquisition add-in (its configuration dialog answered by the
// test): the devices' settings files and "Wacq.ini" written byte for byte, and the bar's own
// devices reopened only while cameras are connected; the refresh of the signal settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <set>
#include <sstream>

#include "addin/common/AddinContract.h"
#include "pelmora/cambar/tests/CrossCameraDoc.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace cambar_test {
namespace {

using namespace pelmora;
namespace fs = std::filesystem;
namespace pw = platform::window;

// ---- the fake add-in: every table offers its own device types; handles count up ----

struct AcAddin {
  std::vector<std::string> typesA{"DT9836", "DT9804"};
  std::vector<std::string> typesB{"DT9836"};
  std::map<uintptr_t, std::string> open;  // handle -> device type
  uintptr_t next = 0x100;
  int configureAnswer = 1;
  std::vector<int> chosenUse;             // the uses the configuration dialog gives back
  std::vector<std::string> saved;         // "handle file"
  std::vector<std::pair<uintptr_t, int>> offered;
};
AcAddin* g_ac = nullptr;

int AcInit() { return 1; }
int AcTerm() { return 0; }
int AcCountA() { return static_cast<int>(g_ac->typesA.size()); }
int AcCountB() { return static_cast<int>(g_ac->typesB.size()); }
const char* AcNameA(int i) { return i >= 0 && i < AcCountA() ? g_ac->typesA[static_cast<size_t>(i)].c_str() : nullptr; }
const char* AcNameB(int i) { return i >= 0 && i < AcCountB() ? g_ac->typesB[static_cast<size_t>(i)].c_str() : nullptr; }
int AcSettingsPath(const char*) { return 1; }
addin::AcqDevice AcOpen(const char* name) {
  const uintptr_t h = g_ac->next++;
  g_ac->open[h] = name;
  return reinterpret_cast<addin::AcqDevice>(h);
}
int AcClose(addin::AcqDevice d) {
  g_ac->open.erase(reinterpret_cast<uintptr_t>(d));
  return 0;
}
int AcConfigure(int count, addin::AcqDeviceUse* records) {
  for (int i = 0; i < count; ++i) {
    g_ac->offered.emplace_back(reinterpret_cast<uintptr_t>(records[i].device), records[i].use);
    if (static_cast<size_t>(i) < g_ac->chosenUse.size()) records[i].use = g_ac->chosenUse[static_cast<size_t>(i)];
  }
  return g_ac->configureAnswer;
}
int AcSave(addin::AcqDevice d, const char* path) {
  g_ac->saved.push_back(std::to_string(reinterpret_cast<uintptr_t>(d)) + " " + fs::path(path).filename().string());
  return 1;
}
int AcLoad(addin::AcqDevice, const char*) { return 1; }

std::vector<addin::AIWord> AcTable(bool second) {
  std::vector<addin::AIWord> t(addin::kAcqEntryCount + 6, 0);
  t[0] = addin::kAcqEntryCount;
  auto put = [&](int i, auto fn) { t[static_cast<size_t>(i)] = reinterpret_cast<addin::AIWord>(fn); };
  put(addin::kAcqInitManager, &AcInit);
  put(addin::kAcqReleaseManager, &AcTerm);
  put(addin::kAcqGetDeviceTypeCount, second ? &AcCountB : &AcCountA);
  put(addin::kAcqGetDeviceTypeName, second ? &AcNameB : &AcNameA);
  put(addin::kAcqSetSettingsPath, &AcSettingsPath);
  put(addin::kAcqOpenDevice, &AcOpen);
  put(addin::kAcqCloseDevice, &AcClose);
  put(addin::kAcqConfigure, &AcConfigure);
  put(addin::kAcqLoadDeviceSettings, &AcLoad);
  put(addin::kAcqSaveDeviceSettings, &AcSave);
  t[addin::kAcqEntryCount + 1] = addin::kAcqEntryCount;
  t[addin::kAcqEntryCount + 3] = addin::kKindAcquisition;
  return t;
}

std::string AcRead(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct AcFixture {
  AcFixture() {
    g_ac = &addin;
    std::string pattern = (fs::temp_directory_path() / "cambar-acqcfg-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder for the test");
    folder = pattern;
    fs::create_directories(folder + "/addins");
    ZeloBarHosts hosts;
    hosts.programFolder = [this] { return folder + "/"; };
    hosts.frame = &mainFrame;
    bar = std::make_unique<CZeloBar>(std::move(hosts), ZeloBarControllers{});
    bar->SetAddinTables({tableA.data(), tableB.data()});
  }
  ~AcFixture() {
    bar.reset();
    std::error_code ec;
    fs::remove_all(folder, ec);
    g_ac = nullptr;
  }
  std::string WacqIni() const { return AcRead(folder + "/addins/Wacq.ini"); }

  AcAddin addin;
  std::vector<addin::AIWord> tableA = AcTable(false), tableB = AcTable(true);
  std::string folder;
  FakeMainFrame mainFrame;
  std::unique_ptr<CZeloBar> bar;
};

TEST(CambarAcqConfig, AcceptedConfigurationWritesSettingsAndTheDeviceListInNameOrder) {
  AcFixture f;
  // An earlier, longer list: its sections do not stay behind.
  std::ofstream(f.folder + "/addins/Wacq.ini") << "[WACQ_DEVICE]\nDevices=3\n[DEVICE_0]\nName=DT9804\nUse=1\n"
                                                 "[DEVICE_1]\nName=DT9836\nUse=0\n[DEVICE_2]\nName=Old\nUse=1\n";
  f.addin.chosenUse = {1, 2, 0};  // DT9836 of the first add-in, DT9804, DT9836 of the second
  EXPECT_EQ(f.bar->ConfigureAcqDevices(), 0);
  ASSERT_EQ(f.addin.offered.size(), 3u) << "one record per device of every add-in";
  EXPECT_EQ(f.addin.offered[0].second, 0);
  EXPECT_EQ(f.addin.offered[1].second, 1) << "the use Wacq.ini gave";
  EXPECT_EQ(f.addin.saved, (std::vector<std::string>{std::to_string(f.addin.offered[0].first) + " DT9836.ini",
                                                     std::to_string(f.addin.offered[1].first) + " DT9804.ini",
                                                     std::to_string(f.addin.offered[2].first) + " DT9836.ini"}));
  const std::string expected =
      "[WACQ_DEVICE]\nDevices=2\n[DEVICE_0]\nName=DT9804\nUse=2\n[DEVICE_1]\nName=DT9836\nUse=1\n";
  EXPECT_EQ(f.WacqIni(), expected) << "two devices of one name listed once, with the first one's use";
  EXPECT_TRUE(f.addin.open.empty()) << "the configuration's devices are closed";
  EXPECT_TRUE(f.bar->AcqDevices().empty()) << "no camera connected: the bar's devices are not opened";
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    fs::create_directories(out);
    std::ofstream(std::string(out) + "/Wacq.ini", std::ios::binary) << f.WacqIni();
  }
}

TEST(CambarAcqConfig, CancelledOrEmptyConfigurationWritesNothing) {
  AcFixture f;
  f.addin.configureAnswer = 0;
  EXPECT_EQ(f.bar->ConfigureAcqDevices(), 0);
  EXPECT_TRUE(f.addin.saved.empty());
  EXPECT_FALSE(fs::exists(f.folder + "/addins/Wacq.ini"));
  EXPECT_TRUE(f.addin.open.empty());

  f.addin.typesA.clear();
  f.addin.typesB.clear();
  pw::MessageBoxScript boxes;
  EXPECT_EQ(f.bar->ConfigureAcqDevices(), 0);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, LoadString(982));
  EXPECT_FALSE(fs::exists(f.folder + "/addins/Wacq.ini"));
}

TEST(CambarAcqConfig, BarDevicesFollowTheConnection) {
  AcFixture f;
  std::ofstream(f.folder + "/addins/Wacq.ini") << "[WACQ_DEVICE]\nDevices=1\n[DEVICE_0]\nName=DT9804\nUse=1\n";
  ASSERT_EQ(f.bar->OpenConfiguredAcqDevices(), 1);
  const addin::AcqDevice before = f.bar->AcqDevices()[0].handle;
  f.addin.chosenUse = {1, 1, 0};
  f.bar->ConfigureAcqDevices();
  ASSERT_EQ(f.bar->AcqDevices().size(), 1u);
  EXPECT_EQ(f.bar->AcqDevices()[0].handle, before) << "not connected: neither closed nor reopened";

  // Connected: the bar's devices are closed and the configured ones opened; a camera that
  // refuses waveform input is reported.
  CrossCameraDoc jd(cambar::kDocTypeJd, 1, "jdk4", "Top");
  jd.values["Blocks"] = "2";
  f.bar->RegisterCameraDoc(&jd);
  f.bar->SetConnectedCounts(1, 0, 0, 0);
  pw::MessageBoxScript boxes;
  f.bar->ConfigureAcqDevices();
  EXPECT_EQ(f.addin.open.count(reinterpret_cast<uintptr_t>(before)), 0u);
  ASSERT_EQ(f.bar->AcqDevices().size(), 3u) << "both add-ins' DT9836 and DT9804";
  EXPECT_EQ(f.bar->AcqDevices()[0].name, "DT9836");
  ASSERT_EQ(boxes.calls().size(), 1u);
  std::set<int> rows;
  f.bar->CollectWaveInputConflicts(&jd, rows);
  ASSERT_FALSE(rows.empty());
  std::string warning;
  CZeloBar::FormatWaveInputWarning(rows, warning);
  EXPECT_EQ(boxes.calls()[0].text, warning);
  f.bar->SetConnectedCounts(0, 0, 0, 0);
}

// A JD camera that records the start-trigger texts it is given.
class AcJdDoc : public CrossCameraDoc {
 public:
  AcJdDoc() : CrossCameraDoc(cambar::kDocTypeJd, 1, "jdk4", "Top") {}
  int SetEstModeText(const std::string& text) override { return Record("EstMode", text); }
};

TEST(CambarAcqConfig, SignalRefreshFollowsTheOptions) {
  struct Case {
    int connectParamSet, jdSyncSignal;
    bool configChanged;
    std::vector<std::string> jdSets;
  } cases[] = {
      {0, 4, false, {}},  // only the message
      {1, 4, false, {"EstMode=ON"}},
      {1, 1, false, {"EstMode=OFF"}},
      {1, 2, false, {}},  // any other value leaves the JD cameras alone
  };
  for (const Case& c : cases) {
    BarFixture f;
    AcJdDoc jd;
    f.bar->RegisterCameraDoc(&jd);
    f.options.connectParamSet = c.connectParamSet;
    f.options.jdSyncSignal = c.jdSyncSignal;
    EXPECT_EQ(f.bar->RefreshSignalSettings(), 1);
    EXPECT_EQ(f.frame.messages, (std::vector<std::string>{LoadString(266)}));
    EXPECT_EQ(jd.sets, c.jdSets) << c.connectParamSet << " " << c.jdSyncSignal;
    f.bar->UnregisterCameraDoc(&jd);
  }
}

// A QV camera that records the EST settings written to it.
class AcQvDoc : public CrossCameraDoc {
 public:
  AcQvDoc() : CrossCameraDoc(cambar::kDocTypeQv, 2, "qv51", "Side") {}
  int SetESTSettings(const std::string& mode, const std::string&, const std::string&) override {
    return Record("EST", mode);
  }
};

TEST(CambarAcqConfig, SyncSignalOneWritesEstOffWhateverTheAssignment) {
  for (int est : {1, 0}) {
    BarFixture f;
    AcQvDoc qv;
    f.bar->RegisterCameraDoc(&qv);
    const_cast<ZeloBarHosts&>(f.bar->Hosts()).connectionMade = [] { return true; };
    f.bar->currentIoSignals = [](CIoParamEx& out) {
      out.estSelect = 2;  // EST1
      return true;
    };
    f.options.connectParamSet = 1;
    f.options.qvSyncSignal = est;
    f.bar->RefreshSignalSettings();
    const auto written = std::find_if(qv.sets.begin(), qv.sets.end(), [](auto& s) { return s.rfind("EST=", 0) == 0; });
    ASSERT_NE(written, qv.sets.end()) << est;
    EXPECT_EQ(*written, est == 1 ? "EST=OFF" : "EST=EST1");
    f.bar->UnregisterCameraDoc(&qv);
  }
}

}  // namespace
}  // namespace cambar_test
