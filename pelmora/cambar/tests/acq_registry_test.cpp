// The acquisition devices on a fake acquisition table, the waveform-input refusals, the
// start-up checks of the camera servers' registry keys and the JD camera list file, against a
// temporary registry store and folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "addin/common/AddinContract.h"
#include "pelmora/cambar/AcqWaveTime.h"
#include "pelmora/cambar/CameraServerRegistry.h"
#include "pelmora/cambar/tests/CrossCameraDoc.h"
#include "pelmora/shell/ShellServices.h"
#include "pelmora/wave/WacqDeviceList.h"
#include "platform/registry/registry.h"
#include "platform/window/MessageBox.h"

namespace cambar_test {
namespace {

using namespace pelmora;
namespace fs = std::filesystem;
namespace pw = platform::window;

// A temporary folder, removed with the object.
struct ScratchFolder {
  ScratchFolder() {
    char pattern[] = "/tmp/cambar-acq-XXXXXX";
    path = mkdtemp(pattern);
  }
  ~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string path;
};

void WriteText(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// ---- a fake acquisition add-in: its device types and what the host called ----

std::vector<std::string> g_acqCalls;
std::vector<std::string> g_acqTypes;
int g_acqInit = 1;

int AcqInit() { return g_acqCalls.push_back("Init"), g_acqInit; }
int AcqTerm() { return g_acqCalls.push_back("Term"), 0; }
int AcqCount() { return static_cast<int>(g_acqTypes.size()); }
const char* AcqName(int i) { return i >= 0 && i < AcqCount() ? g_acqTypes[static_cast<size_t>(i)].c_str() : nullptr; }
int AcqSettingsPath(const char*) { return g_acqCalls.push_back("SettingsPath"), 1; }
// The handle of a device is 1 + its index in the type list.
addin::AcqDevice AcqOpen(const char* name) {
  g_acqCalls.push_back(std::string("Open ") + name);
  for (size_t i = 0; i < g_acqTypes.size(); ++i)
    if (g_acqTypes[i] == name) return reinterpret_cast<addin::AcqDevice>(i + 1);
  return nullptr;
}
int AcqClose(addin::AcqDevice d) { return g_acqCalls.push_back("Close " + std::to_string(reinterpret_cast<uintptr_t>(d))), 0; }
int AcqWrite(addin::AcqDevice d) { return g_acqCalls.push_back("Start " + std::to_string(reinterpret_cast<uintptr_t>(d))), 0; }
int AcqCollect(addin::AcqDevice d) { return g_acqCalls.push_back("Collect " + std::to_string(reinterpret_cast<uintptr_t>(d))), 1; }
int AcqLoad(addin::AcqDevice d, const char* path) {
  g_acqCalls.push_back("Load " + std::to_string(reinterpret_cast<uintptr_t>(d)) + " " + fs::path(path).filename().string());
  return 1;
}

// The table of 28 entries; `withStartAndCollect` false leaves entries 13 and 14 empty.
std::vector<addin::AIWord> AcqTable(bool withStartAndCollect) {
  std::vector<addin::AIWord> t(addin::kAcqEntryCount + 6, 0);
  t[0] = addin::kAcqEntryCount;
  auto put = [&](int i, auto fn) { t[static_cast<size_t>(i)] = reinterpret_cast<addin::AIWord>(fn); };
  put(addin::kAcqInitManager, &AcqInit);
  put(addin::kAcqReleaseManager, &AcqTerm);
  put(addin::kAcqGetDeviceTypeCount, &AcqCount);
  put(addin::kAcqGetDeviceTypeName, &AcqName);
  put(addin::kAcqSetSettingsPath, &AcqSettingsPath);
  put(addin::kAcqOpenDevice, &AcqOpen);
  put(addin::kAcqCloseDevice, &AcqClose);
  if (withStartAndCollect) {
    put(addin::kAcqWriteOutputLine, &AcqWrite);
    put(addin::kAcqCollect, &AcqCollect);
  }
  put(addin::kAcqLoadDeviceSettings, &AcqLoad);
  t[addin::kAcqEntryCount + 1] = addin::kAcqEntryCount;
  t[addin::kAcqEntryCount + 3] = 107;
  return t;
}

// A bar whose program folder is the fixture's scratch folder.
std::unique_ptr<CZeloBar> BarIn(const std::string& program) {
  ZeloBarHosts hosts;
  hosts.programFolder = [program] { return program; };
  return std::make_unique<CZeloBar>(std::move(hosts), ZeloBarControllers{});
}

TEST(CambarAcqDevices, ConfiguredOnlyFollowsWacqIniAndOnlyUseOneStartsAndCollects) {
  ScratchFolder folder;
  const std::string program = folder.path + "/";
  std::vector<addin::AIWord> table = AcqTable(true);
  g_acqTypes = {"DT9836", "DT9832A", "DT9804"};
  g_acqInit = 1;
  {
    g_acqCalls.clear();
    auto bar = BarIn(program);
    bar->SetAddinTables({table.data()});
    EXPECT_EQ(bar->OpenConfiguredAcqDevices(), 0) << "no Wacq.ini: nothing configured";
    EXPECT_FALSE(bar->IsAcqInUse());
    EXPECT_EQ(std::count_if(g_acqCalls.begin(), g_acqCalls.end(), [](auto& c) { return c.rfind("Open", 0) == 0; }), 0);
  }
  EXPECT_EQ(g_acqCalls.back(), "Term") << "an add-in without open devices is released";

  WriteText(program + "addins/Wacq.ini", "[WACQ_DEVICE]\nDevices=3\n[DEVICE_0]\nName=DT9836\nUse=1\n"
                                         "[DEVICE_1]\nName=DT9832A\nUse=2\n[DEVICE_2]\nName=DT9804\nUse=0\n");
  g_acqCalls.clear();
  auto bar = BarIn(program);
  bar->SetAddinTables({table.data()});
  ASSERT_EQ(bar->OpenConfiguredAcqDevices(), 2);
  EXPECT_EQ(g_acqCalls, (std::vector<std::string>{"Init", "SettingsPath", "Open DT9836", "Load 1 DT9836.ini",
                                                  "Open DT9832A", "Load 2 DT9832A.ini"}));
  EXPECT_EQ(bar->AcqDevices()[1].use, 2);
  g_acqCalls.clear();
  bar->RecAll();
  bar->StopAll();
  EXPECT_EQ(g_acqCalls, (std::vector<std::string>{"Start 1", "Collect 1"})) << "use mode 2 is opened only";
  g_acqCalls.clear();
  bar->SetAcqEnabled(false);
  bar->RecAll();
  bar->StopAll();
  EXPECT_TRUE(g_acqCalls.empty());
  bar.reset();
  EXPECT_EQ(g_acqCalls, (std::vector<std::string>{"Close 1", "Close 2", "Term"}));
}

TEST(CambarAcqDevices, EmptyEntriesAndAddinsWithoutDevices) {
  ScratchFolder folder;
  std::vector<addin::AIWord> bare = AcqTable(false);
  g_acqTypes = {"DT9836"};
  g_acqInit = 1;
  g_acqCalls.clear();
  auto bar = BarIn(folder.path + "/");
  bar->SetAddinTables({bare.data()});
  ASSERT_EQ(bar->OpenAllAcqDevices(), 1);
  g_acqCalls.clear();
  bar->RecAll();
  bar->StopAll();
  EXPECT_TRUE(g_acqCalls.empty()) << "empty start and collect entries answer 0 and do nothing";

  g_acqTypes.clear();
  g_acqCalls.clear();
  auto none = BarIn(folder.path + "/");
  none->SetAddinTables({bare.data()});
  EXPECT_EQ(none->OpenAllAcqDevices(), 0);
  EXPECT_EQ(g_acqCalls, (std::vector<std::string>{"Init", "Term"}));
}

TEST(CambarAcqDevices, DamagedDeviceCountStopsAtTheSectionsPresent) {
  ScratchFolder folder;
  WriteText(folder.path + "/addins/Wacq.ini", "[WACQ_DEVICE]\nDevices=2000000000\n[DEVICE_0]\nName=DT9836\nUse=1\n"
                                              "[device_1]\nName=DT9804\nUse=1\n[DEVICE_3]\nName=beyond a gap\nUse=1\n");
  WacqDeviceMap devices;
  ASSERT_EQ(ReadWacqDeviceList(folder.path + "/addins/", devices), 1);
  EXPECT_EQ(devices, (WacqDeviceMap{{"DT9804", 1}, {"DT9836", 1}}));
}

TEST(CambarAcqDevices, RecordModeRuleAndWaveInputRefusal) {
  ScratchFolder folder;
  std::vector<addin::AIWord> table = AcqTable(true);
  g_acqTypes = {"DT9836"};
  g_acqInit = 1;
  struct {
    std::unique_ptr<CZeloBar> bar;
  } f{BarIn(folder.path + "/")};
  f.bar->SetAddinTables({table.data()});
  CrossCameraDoc jd(kDocTypeJd, 1, "jdk4", "Top");
  jd.values["Blocks"] = "2";
  EXPECT_EQ(f.bar->CheckAcqRecordMode(&jd, 2047), 1) << "acquisition not in use";
  ASSERT_GT(f.bar->OpenAllAcqDevices(), 0);
  EXPECT_EQ(f.bar->CheckAcqRecordMode(&jd, 2047), 0);
  EXPECT_EQ(f.bar->CheckAcqRecordMode(&jd, 2038), 1) << "not a JD parameter of the rule";
  // The rule counts the recording's blocks (2047), not the memory's segments.
  jd.values["Blocks"] = "1";
  jd.segments = 4;
  EXPECT_EQ(f.bar->CheckAcqRecordMode(&jd, 2047), 1) << "one block in a memory of four segments";
  EXPECT_EQ(f.bar->CheckAcqRecordMode(&jd, 2020), 1);
  jd.segments = 1;
  jd.values["RecMethod"] = "BURST(A)";
  pw::MessageBoxScript boxes;
  EXPECT_EQ(f.bar->WarnWaveInputSetting(&jd, 15), 0);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "The BURST recording\nThere is a camera that is these settings.The wave input "
                                   "cannot be done. \nWhen recording, the wave input is not done. ");
  EXPECT_EQ(f.bar->WarnWaveInputSetting(&jd, 16), 1);
  std::set<int> rows;
  EXPECT_EQ(f.bar->CollectWaveInputConflicts(&jd, rows), 0);
  std::string text;
  EXPECT_EQ(CZeloBar::FormatWaveInputWarning(rows, text), 1);
  EXPECT_EQ(text.rfind("The BURST recording\nThe number of blocks is two or more. \nThere is a camera", 0), 0u) << text;
  EXPECT_EQ(CZeloBar::FormatWaveInputWarning({1234}, text), 0);
}

TEST(CambarAcqDevices, TriggerTimeGoesIntoTheWaveBlockHead) {
  std::vector<uint8_t> block(40, 0xEE);
  EXPECT_TRUE(CopyTimeToWaveBlock({2026, 12, 18, 1, 2, 3, 0x12345, -1}, block));
  const std::vector<uint8_t> head(block.begin() + 16, block.begin() + 32);
  EXPECT_EQ(head, (std::vector<uint8_t>{0xEA, 0x07, 12, 0, 18, 0, 1, 0, 2, 0, 3, 0, 0x45, 0x23, 0xFF, 0xFF}));
  EXPECT_EQ(block[15], 0xEE);
  EXPECT_EQ(block[32], 0xEE);
  std::vector<uint8_t> shortBlock(31, 0);
  EXPECT_FALSE(CopyTimeToWaveBlock({}, shortBlock));
}

// ---- registry ----

// A private registry store for one test.
struct RegistryStore {
  RegistryStore() {
    const char* old = std::getenv("TORMAVEX_REGISTRY_DIR");
    if (old) previous = old, hadPrevious = true;
    setenv("TORMAVEX_REGISTRY_DIR", folder.path.c_str(), 1);
  }
  ~RegistryStore() {
    if (hadPrevious) setenv("TORMAVEX_REGISTRY_DIR", previous.c_str(), 1);
    else unsetenv("TORMAVEX_REGISTRY_DIR");
  }
  void Set(const std::string& key, const std::string& name, const std::string& value) {
    platform::registry::Key k;
    ASSERT_EQ(platform::registry::createKey(platform::registry::Root::LocalMachine, key, k), platform::registry::kSuccess);
    ASSERT_EQ(k.setString(name, value), platform::registry::kSuccess);
  }
  void Server(const std::string& component, const std::string& ttCmdDb) {
    const std::string key = "SOFTWARE\\vey\\" + component;
    Set(key, "ActLogPath", "/var/log/tormavex");
    Set(key, "TtCmdDb", ttCmdDb);
    Set(key, "TtPrmDb", "/opt/ttdb/ttprm.csv");
  }
  ScratchFolder folder;
  std::string previous;
  bool hadPrevious = false;
};

// The shell's order: the V3 check runs only after the V5 check passed.
bool StartUp(ICameraServers& servers) { return servers.RequireV5Registry() && servers.RequireV3Registry(); }

TEST(CambarRegistry, StartUpNeedsBothServerKeysComplete) {
  RegistryStore store;
  pw::MessageBoxScript boxes;
  auto servers = MakeCameraServersCheck();
  store.Server("ZELO_V5", "");
  EXPECT_FALSE(StartUp(*servers));
  ASSERT_EQ(boxes.calls().size(), 1u) << "the V3 check is not run";
  EXPECT_EQ(boxes.calls()[0].text, "Not Found No ZELO_V5 or Nor a necessary key in the registry. ");

  store.Server("ZELO_V5", "/opt/ttdb/ttcmd.csv");
  boxes.clear();
  EXPECT_FALSE(StartUp(*servers)) << "no V3 key";
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "Not Found No ZELO_V3 or Nor a necessary key in the registry. ");

  store.Server("ZELO_V3", "/opt/ttdb/v3/ttcmd.csv");
  boxes.clear();
  EXPECT_TRUE(StartUp(*servers));
  EXPECT_TRUE(boxes.calls().empty());

  // A value missing after one present is not taken for the one before.
  platform::registry::Key k;
  ASSERT_EQ(platform::registry::openKey(platform::registry::Root::LocalMachine, "SOFTWARE\\vey\\ZELO_V3",
                                        platform::registry::Access::ReadWrite, k), platform::registry::kSuccess);
  ASSERT_EQ(k.deleteValue("TtCmdDb"), platform::registry::kSuccess);
  EXPECT_FALSE(ReadZeloV3Registry());
}

TEST(CambarRegistry, JdCameraListFileHoldsTheJdCameras) {
  RegistryStore store;
  const std::string path = store.folder.path + "/nodes.txt";
  pw::MessageBoxScript boxes;
  BarFixture f(false);
  CTormavexJdTbl table;
  table.entries.emplace_back("CamA", "jdk4", "192.168.0.2", "0001", 0, 0, -1, "");
  table.entries.emplace_back("CamB", "jdp5", "192.168.0.3", "0002", 0, 0, 2, "");
  table.entries.back().camNoText = "2";
  table.entries.emplace_back("Left", "qv8", "192.168.0.4", "0003", 0, 0, -1, "");
  EXPECT_FALSE(f.bar->WriteJdCameraListFile(table)) << "no ZELO_V3 key: no message";
  EXPECT_TRUE(boxes.calls().empty());
  store.Set("SOFTWARE\\vey\\ZELO_V3", "S/NFile", "");
  EXPECT_FALSE(f.bar->WriteJdCameraListFile(table));
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "Error Zelo Reg Read Error.");

  store.Set("SOFTWARE\\vey\\ZELO_V3", "S/NFile", path);
  ASSERT_TRUE(f.bar->WriteJdCameraListFile(table));
  EXPECT_EQ(ReadText(path), "CamA,jdk4,0001,192.168.0.2\r\nCamB,jdp5,0002,192.168.0.3,2\r\n");
  ASSERT_EQ(f.bar->CameraTable().entries.size(), 2u);
  EXPECT_EQ(f.bar->CameraTable().entries[1].name, "CamB");
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    fs::create_directories(out);
    fs::copy_file(path, std::string(out) + "/jd-camera-list.txt", fs::copy_options::overwrite_existing);
  }

  CTormavexJdTbl qvOnly;
  qvOnly.entries.push_back(table.entries[2]);
  EXPECT_FALSE(f.bar->WriteJdCameraListFile(qvOnly));
  EXPECT_TRUE(fs::exists(path));
  EXPECT_EQ(ReadText(path), "") << "created anew and empty";
  EXPECT_FALSE(f.bar->WriteJdCameraListFile(CTormavexJdTbl()));
}

}  // namespace
}  // namespace cambar_test
