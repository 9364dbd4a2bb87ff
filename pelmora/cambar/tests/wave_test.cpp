// Waveforms recorded with the cameras, on a fake acquisition table (devices configured in a
// temporary Wacq.ini) and a fake wave-file add-in: the devices checked and prepared with the
// cameras' timing table before ARM, their blocks collected into one waveform for the camera
// documents, and the waveform saved over the downloaded range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include "addin/common/AddinContract.h"
#include "addin/common/WaveLayout.h"
#include "pelmora/cambar/tests/CrossCameraDoc.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/wave/WaveDataSet.h"
#include "pelmora/wave/WaveLinkPane.h"
#include "platform/window/MessageBox.h"

namespace cambar_test {
namespace {

using namespace pelmora;
namespace fs = std::filesystem;
namespace pw = platform::window;

// ---- the fake acquisition add-in: three device types, what the host called ----

struct WvAddin {
  std::vector<std::string> types{"DT-A", "DT-B", "DT-C"};
  std::vector<std::string> calls;
  std::map<uintptr_t, int> blockSize;    // by handle; 0: no block
  std::map<uintptr_t, uint32_t> filled;  // the size a block says it holds (default: its size)
  std::map<uintptr_t, int> present;      // CheckDevice answers (default 1)
  std::vector<addin::CameraTimingEntry> table;
};
WvAddin* g_wv = nullptr;

std::string WvHandle(addin::AcqDevice d) { return std::to_string(reinterpret_cast<uintptr_t>(d)); }
int WvInit() { return 1; }
int WvTerm() { return 0; }
int WvCount() { return static_cast<int>(g_wv->types.size()); }
const char* WvName(int i) { return i >= 0 && i < WvCount() ? g_wv->types[static_cast<size_t>(i)].c_str() : nullptr; }
int WvSettingsPath(const char*) { return 1; }
addin::AcqDevice WvOpen(const char* name) {
  for (size_t i = 0; i < g_wv->types.size(); ++i)
    if (g_wv->types[i] == name) return reinterpret_cast<addin::AcqDevice>(i + 1);
  return nullptr;
}
int WvClose(addin::AcqDevice) { return 0; }
void WvNotify(addin::AcqDevice d, int code) { g_wv->calls.push_back("Notify " + WvHandle(d) + " " + std::to_string(code)); }
int WvPrepare(addin::AcqDevice d) { return g_wv->calls.push_back("Prepare " + WvHandle(d)), 1; }
int WvBlockSize(addin::AcqDevice d) { return g_wv->blockSize[reinterpret_cast<uintptr_t>(d)]; }
int WvReadBlock(addin::AcqDevice d, void* buffer) {
  const auto h = reinterpret_cast<uintptr_t>(d);
  g_wv->calls.push_back("Read " + WvHandle(d));
  auto* p = static_cast<uint8_t*>(buffer);
  const uint32_t size = g_wv->filled.count(h) ? g_wv->filled[h] : static_cast<uint32_t>(g_wv->blockSize[h]);
  p[0] = 32;
  std::memcpy(p + addin::block_head::kBlockSize, &size, 4);
  p[addin::block_head::kVersionMajor] = 1;
  p[addin::block_head::kVersionMinor] = 11;
  p[addin::kBlockHeaderOffset] = 96;
  return 1;
}
int WvCheck(addin::AcqDevice d) {
  const auto h = reinterpret_cast<uintptr_t>(d);
  return g_wv->present.count(h) ? g_wv->present[h] : 1;
}
void WvResetTable(int count) {
  g_wv->calls.push_back("ResetCameraTable " + std::to_string(count));
  g_wv->table.clear();
}
void WvSetEntry(int index, const addin::CameraTimingEntry* entry) {
  g_wv->calls.push_back("SetCameraEntry " + std::to_string(index));
  g_wv->table.push_back(*entry);
}

std::vector<addin::AIWord> WvAcqTable() {
  std::vector<addin::AIWord> t(addin::kAcqEntryCount + 6, 0);
  t[0] = addin::kAcqEntryCount;
  auto put = [&](int i, auto fn) { t[static_cast<size_t>(i)] = reinterpret_cast<addin::AIWord>(fn); };
  put(addin::kAcqInitManager, &WvInit);
  put(addin::kAcqReleaseManager, &WvTerm);
  put(addin::kAcqGetDeviceTypeCount, &WvCount);
  put(addin::kAcqGetDeviceTypeName, &WvName);
  put(addin::kAcqSetSettingsPath, &WvSettingsPath);
  put(addin::kAcqOpenDevice, &WvOpen);
  put(addin::kAcqCloseDevice, &WvClose);
  put(addin::kAcqNotify, &WvNotify);
  put(addin::kAcqPrepare, &WvPrepare);
  put(addin::kAcqGetBlockSize, &WvBlockSize);
  put(addin::kAcqReadBlock, &WvReadBlock);
  put(addin::kAcqCheckDevice, &WvCheck);
  put(addin::kAcqResetCameraTable, &WvResetTable);
  put(addin::kAcqSetCameraEntry, &WvSetEntry);
  t[addin::kAcqEntryCount + 1] = addin::kAcqEntryCount;
  t[addin::kAcqEntryCount + 3] = addin::kKindAcquisition;
  return t;
}

// ---- the fake wave-file add-in: records the writes and writes a marker file ----

std::vector<std::string> g_wvWrites;
const char* WvExtension() { return "vwf"; }
const char* WvFilter() { return "Wave file"; }
int WvWriteRange(const char* path, const addin::WaveWriteRequest* set, double t0, double t1) {
  g_wvWrites.push_back(std::string(path) + " " + std::to_string(set->blockCount) + " blocks " + std::to_string(t0) +
                       ".." + std::to_string(t1));
  std::ofstream(path) << "ranged";
  return 1;
}
int WvWrite(const char* path, const addin::WaveWriteRequest* set) {
  g_wvWrites.push_back(std::string(path) + " " + std::to_string(set->blockCount) + " blocks whole");
  std::ofstream(path) << "whole";
  return 1;
}

std::vector<addin::AIWord> WvFileTable() {
  std::vector<addin::AIWord> t(addin::kWioEntryCount + 6, 0);
  t[0] = addin::kWioEntryCount;
  auto put = [&](int i, auto fn) { t[static_cast<size_t>(i)] = reinterpret_cast<addin::AIWord>(fn); };
  put(addin::kWioGetExtension, &WvExtension);
  put(addin::kWioGetFilter, &WvFilter);
  put(addin::kWioWriteRange, &WvWriteRange);
  put(addin::kWioWrite, &WvWrite);
  t[addin::kWioEntryCount + 1] = addin::kWioEntryCount;
  t[addin::kWioEntryCount + 3] = addin::kKindWaveFile;
  return t;
}

// A bar over the fake add-ins with two QV cameras registered; Wacq.ini configures DT-A and
// DT-B for use with the recordings (1) and DT-C for collection only (2).
struct WaveFixture {
  WaveFixture() {
    g_wv = &addin;
    g_wvWrites.clear();
    std::string pattern = (fs::temp_directory_path() / "cambar-wave-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder for the test");
    folder = pattern;
    fs::create_directories(folder + "/addins");
    std::ofstream(folder + "/addins/Wacq.ini") << "[WACQ_DEVICE]\nDevices=3\n[DEVICE_0]\nName=DT-A\nUse=1\n"
                                                  "[DEVICE_1]\nName=DT-B\nUse=1\n[DEVICE_2]\nName=DT-C\nUse=2\n";
    ZeloBarHosts hosts;
    hosts.programFolder = [this] { return folder + "/"; };
    hosts.frame = &mainFrame;
    hosts.openDocuments = [this] { return openDocs; };
    bar = std::make_unique<CZeloBar>(std::move(hosts), ZeloBarControllers{});
    bar->waveFileAddin = [this](const std::string&) { return std::make_unique<AIWio>(fileTable.data()); };
    bar->SetAddinTables({acqTable.data()});
    for (CrossCameraDoc* doc : {&first, &second}) {
      doc->paramTexts[2502] = "2000";
      doc->values["Trigger"] = "CENTER";
      doc->segments = 2;
      doc->triggerValue = 150;
      bar->RegisterCameraDoc(doc);
    }
    first.frameSizeField = 1000;
    second.frameSizeField = 500;
  }
  ~WaveFixture() {
    bar->DetachAllWaveforms();
    bar.reset();
    std::error_code ec;
    fs::remove_all(folder, ec);
    g_wv = nullptr;
  }

  WvAddin addin;
  std::vector<addin::AIWord> acqTable = WvAcqTable();
  std::vector<addin::AIWord> fileTable = WvFileTable();
  std::string folder;
  FakeMainFrame mainFrame;
  CrossCameraDoc first{cambar::kDocTypeQv, 1, "qv51", "First"};
  CrossCameraDoc second{cambar::kDocTypeQv, 2, "qv51", "Second"};
  std::vector<CLuvexDoc*> openDocs;  // the main frame's open documents
  std::unique_ptr<CZeloBar> bar;
};

// A document open in the main frame: a waveform file's own (kind 4) or an image document that
// shows a waveform file beside its frames.
class WvOpenDoc : public CLuvexDoc {
 public:
  WvOpenDoc(int kind, const std::string& path, const std::string& title, const std::string& wave = {})
      : kind_(kind), wave_(wave) {
    fullPath = path;
    SetTitle(title);
  }
  int GetDocType() const override { return kind_ == 4 ? 13 : 3; }
  std::string GetConnectionText() const override { return {}; }
  std::string GetDeviceText() const override { return {}; }
  int GetKindValue() const override { return kind_; }
  bool HasWaveLink() const override { return !wave_.empty(); }
  void GetWaveName(std::string& out) const override { out = wave_; }

 private:
  int kind_;
  std::string wave_;
};

TEST(CambarWave, TimingTableGoesOnceToTheAddinAndUseModeOneDevicesArePrepared) {
  WaveFixture f;
  ASSERT_EQ(f.bar->OpenConfiguredAcqDevices(), 3);
  ASSERT_TRUE(f.bar->PrepareAcqForArm());
  EXPECT_EQ(f.addin.calls, (std::vector<std::string>{"ResetCameraTable 2", "SetCameraEntry 0", "SetCameraEntry 1",
                                                     "Prepare 1", "Prepare 2"}));
  ASSERT_EQ(f.addin.table.size(), 2u);
  const addin::CameraTimingEntry& e = f.addin.table[0];
  EXPECT_EQ(e.recordedFrames, 1000u);
  EXPECT_EQ(e.frameRate, 2000u);
  EXPECT_EQ(e.cameraValue, 2);
  EXPECT_EQ(e.triggerMode, 1) << "CENTER";
  EXPECT_EQ(e.preTriggerFrames, 150u);
  EXPECT_EQ(e.lastFrame, 999);
  EXPECT_EQ(e.exactFrame, 1) << "a QV camera";
  EXPECT_EQ(f.addin.table[1].recordedFrames, 500u);
  EXPECT_TRUE(f.bar->IsAcqPrepared() && f.bar->IsAcqEnabled());

  f.addin.calls.clear();
  EXPECT_TRUE(f.bar->PrepareAcqForArm()) << "prepared already";
  EXPECT_TRUE(f.bar->NotifyAcq(5));
  EXPECT_EQ(f.addin.calls, (std::vector<std::string>{"Notify 1 5", "Notify 2 5"})) << "DT-C is not notified";
  EXPECT_TRUE(f.bar->NotifyAcq(3));
  EXPECT_FALSE(f.bar->IsAcqPrepared()) << "code 3 ends the preparation";
}

TEST(CambarWave, CameraThatRefusesWaveInputAsksBeforeArmingWithoutWaveforms) {
  WaveFixture f;
  ASSERT_EQ(f.bar->OpenConfiguredAcqDevices(), 3);
  f.first.values["RecMethod"] = "BURST";
  for (int answer : {pw::IDNO, pw::IDYES}) {
    pw::MessageBoxScript boxes;
    boxes.answer(answer);
    f.addin.calls.clear();
    EXPECT_EQ(f.bar->PrepareAcqForArm(), answer == pw::IDYES);
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_NE(boxes.calls()[0].text.find("Do you want to force the camera to ARM?"), std::string::npos);
    EXPECT_TRUE(f.addin.calls.empty()) << "nothing is sent or prepared";
    EXPECT_FALSE(f.bar->IsAcqEnabled());
    EXPECT_FALSE(f.bar->IsAcqPrepared());
  }
}

TEST(CambarWave, MissingDeviceIsNamedAndStopsTheNotification) {
  WaveFixture f;
  ASSERT_EQ(f.bar->OpenConfiguredAcqDevices(), 3);
  f.addin.present[2] = 0;
  f.addin.present[3] = 0;
  pw::MessageBoxScript boxes;
  EXPECT_FALSE(f.bar->NotifyAcq(5));
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text,
            "DT-B,DT-C is not connected.\n\nClick [A/D config] Button.\nAnd make sure DT-B,DT-C is connected.");
  EXPECT_TRUE(boxes.calls()[0].style & pw::MB_ICONWARNING);
  EXPECT_TRUE(f.addin.calls.empty());
}

TEST(CambarWave, BlocksBecomeOneWaveformSavedOverTheDownloadedRange) {
  WaveFixture f;
  ASSERT_EQ(f.bar->OpenConfiguredAcqDevices(), 3);
  ASSERT_TRUE(f.bar->PrepareAcqForArm());
  ASSERT_EQ(f.first.triggerTimes.ParseTriggerTimes("1/1 261218123045 7 250", 1), 1);
  f.addin.blockSize = {{1, 512}, {2, 0}, {3, 256}};
  const std::string path = f.folder + "/run.vwf";
  std::ofstream(path) << "kept";
  EXPECT_FALSE(f.bar->SaveWaveFile(path, false, 0, 0)) << "no waveform yet";
  EXPECT_EQ(fs::file_size(path), 4u) << "the file is left alone";

  f.bar->CollectWaveforms({&f.first, &f.second});
  EXPECT_EQ(f.addin.calls.back(), "Read 3") << "a device of use mode 2 is read too";
  IWaveLink* link = f.bar->GetFirstWaveform();
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(f.second.GetWaveLink(), link);
  auto* data = dynamic_cast<CWaveLink*>(link)->Data();
  ASSERT_EQ(data->GetBlockCount(), 2) << "DT-B reported no block";
  const WaveBlockAccessor block = data->Block(0);
  EXPECT_EQ(block.TriggerDateTime(), (std::array<int, 8>{26, 12, 18, 12, 30, 45, 7, 250}));
  EXPECT_EQ(block.EstFlag(), 1) << "relative time";

  ContDownloadParam plan{f.folder, 1};
  SceneParam a, b;
  a.saveRange = {1.0, 3.0};
  b.saveRange = {0.5, 2.0};
  plan.scenes = {a, b};
  plan.waveFilePath = path;
  EXPECT_TRUE(f.bar->SaveWaveForPlan(plan));
  EXPECT_EQ(g_wvWrites, (std::vector<std::string>{path + " 2 blocks 0.500000..3.000000"}));
  EXPECT_TRUE(f.bar->SaveWholeWave(path));
  EXPECT_EQ(g_wvWrites.back(), path + " 2 blocks whole");

  f.bar->DetachAllWaveforms();
  EXPECT_TRUE(f.bar->HasNoWaveform());
  EXPECT_EQ(f.first.GetWaveLink(), nullptr);
}

TEST(CambarWave, DownloadSavesTheCheckedScenesRangeBesideTheRecordings) {
  WaveFixture f;
  ASSERT_EQ(f.bar->OpenConfiguredAcqDevices(), 3);
  ASSERT_TRUE(f.bar->PrepareAcqForArm());
  f.addin.blockSize = {{1, 256}};
  f.bar->CollectWaveforms({&f.first, &f.second});
  ASSERT_FALSE(f.bar->HasNoWaveform());
  SceneParam a, b, unchecked;
  a.saveRange = {-0.25, 1.0};
  b.saveRange = {0.0, 2.5};
  unchecked.saveRange = {-9.0, 9.0};
  unchecked.checked = 0;
  for (SceneParam* s : {&a, &b, &unchecked}) s->SetSaveFolder(f.folder);
  f.bar->DownloadParam().scenes = {unchecked, a, b};
  f.bar->SetDownloadName("loop");
  f.bar->SetDownloadExt("vwf");
  EXPECT_TRUE(f.bar->SaveWaveForDownload());
  ASSERT_EQ(g_wvWrites.size(), 1u);
  EXPECT_EQ(g_wvWrites[0], f.folder + "/loop.vwf 1 blocks -0.250000..2.500000");

  // A single-scene download saves the document's first to last frame, timed over its blocks:
  // the second block of this burst starts 5 s after the first.
  f.first.SetFrameRate(100);
  f.first.SetBlockList(SBILIST(SBILIST::kBurst, "2/0 240115103000 000 000 0..99/1 240115103005 000 000 100..199", 1));
  f.first.SetFirstPos({0, 0});
  f.first.SetLastPos({1, 199});
  f.bar->DownloadParam().scenes = {a};
  f.bar->DownloadParam().GetScene(0).document = &f.first;
  f.bar->DownloadParam().GetScene(0).SetFilePath(f.folder + "/take.pkv");
  f.bar->SetSingleSceneDownload(true);
  EXPECT_TRUE(f.bar->SaveWaveForDownload());
  ASSERT_EQ(g_wvWrites.size(), 2u);
  EXPECT_EQ(g_wvWrites[1], f.folder + "/take.vwf 1 blocks 0.000000..5.990000");

  f.bar->SetAcqEnabled(false);
  EXPECT_TRUE(f.bar->SaveWaveForPlan(f.bar->DownloadParam())) << "not acquiring: nothing to save";
  EXPECT_EQ(g_wvWrites.size(), 2u);
}

TEST(CambarWave, BlocksCarryTheTriggerTimeOfTheFirstCamerasRecording) {
  // A camera without a trigger-time list (QV and WK documents keep none): the trigger time
  // is the one its recording's block list gives.
  WaveFixture f;
  ASSERT_EQ(f.bar->OpenConfiguredAcqDevices(), 3);
  ASSERT_TRUE(f.bar->PrepareAcqForArm());
  f.first.SetFrameRate(100);
  f.first.SetBlockList(SBILIST(SBILIST::kSingle, "1/0 261218123045 007 250 -50..49", 1));
  f.addin.blockSize = {{1, 256}};
  f.bar->CollectWaveforms({&f.first, &f.second});
  auto* link = dynamic_cast<CWaveLink*>(f.bar->GetFirstWaveform());
  ASSERT_NE(link, nullptr);
  ASSERT_EQ(link->Data()->GetBlockCount(), 1);
  EXPECT_EQ(link->Data()->Block(0).TriggerDateTime(), (std::array<int, 8>{26, 12, 18, 12, 30, 45, 7, 250}));
}

TEST(CambarWave, BlockSizesBeyondTheLimitOrWhatWasReservedAreSkipped) {
  WaveFixture f;
  ASSERT_EQ(f.bar->OpenConfiguredAcqDevices(), 3);
  ASSERT_TRUE(f.bar->PrepareAcqForArm());
  f.addin.blockSize = {{1, static_cast<int>(CZeloBar::kMaxWaveBlockBytes) + 1}, {2, 256}, {3, 256}};
  f.addin.filled = {{2, 4096}};  // claims more than it was given
  f.bar->CollectWaveforms({&f.first});
  EXPECT_EQ(std::count(f.addin.calls.begin(), f.addin.calls.end(), "Read 1"), 0) << "nothing reserved for DT-A";
  auto* link = dynamic_cast<CWaveLink*>(f.bar->GetFirstWaveform());
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->Data()->GetBlockCount(), 1) << "only DT-C's block";
  EXPECT_EQ(f.second.GetWaveLink(), nullptr) << "not in the list";

  f.addin.blockSize = {{1, 0}, {2, 0}, {3, 0}};
  f.bar->CollectWaveforms({&f.second});
  EXPECT_EQ(f.second.GetWaveLink(), nullptr) << "no block, no waveform";
  EXPECT_EQ(f.first.GetWaveLink(), link) << "the old waveform stays";
}

}  // namespace
}  // namespace cambar_test

namespace cambar_test {
namespace {

// The name of the waveform file written beside a download: the recording's path with the
// waveform extension. A file open in a waveform window refuses the name and tells the image
// windows that show it; a file on disk asks before it is overwritten; without acquisition
// every name passes.
TEST(CambarWave, WaveFileNameBesideADownloadIsCheckedAgainstOpenAndExistingFiles) {
  WaveFixture f;
  f.bar->SetDownloadExt("vwf");
  const std::string run = f.folder + "/Run.PKV";
  const std::string wave = f.folder + "/Run.vwf";
  WvOpenDoc waveDoc(4, f.folder + "/run.VWF", "run");
  WvOpenDoc left(3, f.folder + "/left.pkv", "left.pkv", wave);
  WvOpenDoc other(3, f.folder + "/other.pkv", "other.pkv", f.folder + "/other.vwf");
  WvOpenDoc right(3, f.folder + "/right.pkv", "right.pkv", f.folder + "/RUN.vwf");
  f.openDocs = {&left, &waveDoc, &other, &right};
  {
    pw::MessageBoxScript boxes;
    EXPECT_EQ(f.bar->CheckWaveFileName(run), 1) << "no acquisition";
    EXPECT_TRUE(boxes.calls().empty());
  }
  ASSERT_EQ(f.bar->OpenConfiguredAcqDevices(), 3);
  ASSERT_TRUE(f.bar->PrepareAcqForArm());
  {
    pw::MessageBoxScript boxes;
    EXPECT_EQ(f.bar->CheckWaveFileName(run), 0);
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text,
              "The Wave file of a name already opened. Please change the prefix to save A/D data. \n\n"
              "Wave file that has already opened : " + wave +
                  "\n\nImage file displayed at the same time as Wave file : \n\tleft.pkv\n\tright.pkv");
  }
  f.openDocs.clear();
  std::ofstream(f.folder + "/take.avi.vwf") << "old";
  for (const int answer : {pw::IDNO, pw::IDYES}) {
    pw::MessageBoxScript boxes;
    boxes.answer(answer);
    EXPECT_EQ(f.bar->CheckWaveFileName(f.folder + "/take.avi"), answer == pw::IDYES ? 1 : 0);
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_NE(boxes.calls()[0].text.find("Wave file : " + f.folder + "/take.avi.vwf"), std::string::npos)
        << boxes.calls()[0].text;
  }
  pw::MessageBoxScript boxes;
  EXPECT_EQ(f.bar->CheckWaveFileName(f.folder + "/new.pkv"), 1);
  EXPECT_TRUE(boxes.calls().empty());
}

}  // namespace
}  // namespace cambar_test
