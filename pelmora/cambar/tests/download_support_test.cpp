// The bar's small operations around the download plan: the waveform path, the download name,
// the scene list renamed, the first camera of a multi-camera download, the next block and the
// end of a USB save, and a camera's time range from the start-up connection list.
#include <gtest/gtest.h>

#include "addin/common/WaveFileTable.h"
#include "pelmora/cambar/BarTextFormat.h"
#include "pelmora/cambar/tests/CamBarFakes.h"
#include "pelmora/shell/StringTable.h"

namespace cambar_test {
namespace {

using pelmora::SceneParam;
namespace cb = pelmora::cambar;

constexpr UINT kUsbStep = App(0x12);

SceneParam DsScene(CDevCtlDoc& doc, int segment, int usbState = 5, bool checked = true) {
  SceneParam scene;
  scene.document = &doc;
  scene.segment = segment;
  scene.checked = checked ? 1 : 0;
  scene.usbSaveState = usbState;
  return scene;
}

// The posts the bar made to itself while pumping.
struct DsPosts {
  explicit DsPosts(BarFixture& f) {
    f.bar->observer = [this](UINT m, WPARAM w, LPARAM l) { seen.push_back({m, w, l}); };
  }
  std::vector<Posted> seen;
};

TEST(CambarDownloadSupport, WaveFilePathAndDownloadName) {
  BarFixture f;
  FakeBarDoc& doc = f.Add(cb::kDocTypeQv, 1, "qv51");
  SceneParam unchecked = DsScene(doc, 1, 5, false);
  unchecked.SetSaveFolder("/elsewhere");
  SceneParam scene = DsScene(doc, 2);
  scene.SetSaveFolder("/data/dl/");
  scene.SetFilePath("/data/dl/run_cam1-3.pkv");
  f.bar->DownloadParam().AddScene(unchecked);
  f.bar->DownloadParam().AddScene(scene);
  f.bar->SetDownloadName("run");
  f.bar->SetDownloadName("");  // an empty name keeps the old one
  f.bar->SetDownloadExt("vwf");
  std::string path;
  f.bar->GetWaveFilePath(path);
  EXPECT_EQ(path, "/data/dl/run.vwf");
  f.bar->SetSingleSceneDownload(true);
  f.bar->DownloadParam().GetScene(0).SetFilePath("/data/one/take-1.pkv");
  f.bar->GetWaveFilePath(path);
  EXPECT_EQ(path, "/data/one/take-1.vwf");
}

const char* DsVwf() { return "vwf"; }
const char* DsCsv() { return "csv"; }
const char* DsFilter() { return "Wave file"; }

// A wave-file table that answers its extension (22 entries; `usable` false: a wrong count).
std::vector<addin::AIWord> DsWioTable(const char* (*extension)(), bool usable = true) {
  std::vector<addin::AIWord> t(addin::kWioEntryCount + 6, 0);
  t[0] = usable ? addin::kWioEntryCount : 3;
  t[addin::kWioGetExtension] = reinterpret_cast<addin::AIWord>(extension);
  t[addin::kWioGetFilter] = reinterpret_cast<addin::AIWord>(&DsFilter);
  t[addin::kWioEntryCount + 1] = addin::kWioEntryCount;
  t[addin::kWioEntryCount + 3] = addin::kKindWaveFile;
  return t;
}

TEST(CambarDownloadSupport, StartUpTakesTheWaveAddinsAndTheAcquisitionAddins) {
  BarFixture f;
  auto& hosts = const_cast<pelmora::ZeloBarHosts&>(f.bar->Hosts());
  std::vector<void*> acquisition;
  hosts.acqAddinTables = [&] { return acquisition; };
  int buttons = 0;
  f.bar->addAcqConfigButton = [&] { ++buttons; };
  f.options.downloadPrefix = "VWF";
  auto vwf = DsWioTable(&DsVwf), csv = DsWioTable(&DsCsv), broken = DsWioTable(&DsVwf, false);
  f.bar->SetDownloadName("mine");
  EXPECT_EQ(f.bar->TakeWaveAddins({vwf.data(), csv.data(), broken.data()}), 0) << "no acquisition add-in";
  EXPECT_EQ(*f.bar->GetDownloadExt(), "csv") << "the last usable one";
  EXPECT_EQ(buttons, 0);
  EXPECT_EQ(*f.bar->GetDownloadName(), "mine");

  int table = 0;
  acquisition = {&table};
  EXPECT_EQ(f.bar->InitAcqAddins(), 1);
  EXPECT_EQ(buttons, 1);
  EXPECT_EQ(*f.bar->GetDownloadName(), "VWF");
}

TEST(CambarDownloadSupport, RenamedScenesLoseThePrefixAndKeepOverwrittenNames) {
  BarFixture f;
  FakeBarDoc& a = f.Add(cb::kDocTypeQv, 1, "qv51");
  FakeBarDoc& b = f.Add(cb::kDocTypeQv, 2, "qv51");
  std::vector<SceneParam> list;
  for (FakeBarDoc* doc : {&a, &b, &a}) {
    SceneParam scene = DsScene(*doc, 1);
    scene.sceneName = doc->m_tableEntry.name;
    scene.SetSaveFolder("/data/dl");
    scene.SetFileName("run_old-" + std::to_string(list.size()) + ".pkv");
    list.push_back(scene);
  }
  list[2].overwrite = 1;
  SceneParam loose = DsScene(a, 2);
  loose.document = nullptr;
  loose.SetFileName("run_loose.pkv");
  list.push_back(loose);
  f.bar->SceneList() = list;
  f.bar->SetDownloadName("run");
  f.bar->RenameScenes();
  const auto& renamed = f.bar->SceneList();
  EXPECT_EQ(renamed[0].fileName, "old-0.pkv");
  EXPECT_EQ(renamed[1].fileName, "old-1.pkv");
  EXPECT_EQ(renamed[1].filePath, "/data/dl/old-1.pkv");
  EXPECT_EQ(renamed[2].fileName, list[2].fileName) << "marked overwrite";
  EXPECT_EQ(renamed[3].fileName, "run_loose.pkv") << "no document";
}

TEST(CambarDownloadSupport, FinishedBlockMovesToTheNextBlockOfTheCameraUnit) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> blocks;  // (node, segment) of the checked scenes, one CID
    std::vector<int> states;                  // their USB save states
    WPARAM expectedW;
    LPARAM expectedL;
  } cases[] = {
      {"another head at the same segment", {{1, 1}, {2, 1}}, {5, 5}, (1 << 16) | 2, 2},
      {"another segment of the same head", {{1, 1}, {1, 2}}, {5, 5}, (2 << 16) | 1, 2},
      {"a block saved already is passed over", {{1, 1}, {2, 1}, {1, 2}}, {5, 7, 5}, (2 << 16) | 1, 2},
      {"nothing left", {{1, 1}, {2, 1}}, {5, 10}, (1 << 16) | 1, 8},
  };
  for (const Case& c : cases) {
    BarFixture f;
    FakeBarDoc& head1 = f.Add(cb::kDocTypeQv, 1, "qv51");
    FakeBarDoc& head2 = f.Add(cb::kDocTypeQv, 2, "qv51");
    FakeBarDoc& other = f.Add(cb::kDocTypeQv, 3, "qv51");
    head1.m_tableEntry.cid = head2.m_tableEntry.cid = "C1";
    other.m_tableEntry.cid = "C9";
    f.bar->DownloadParam().AddScene(DsScene(other, 1));  // another camera is never chosen
    for (size_t i = 0; i < c.blocks.size(); ++i)
      f.bar->DownloadParam().AddScene(DsScene(c.blocks[i].first == 1 ? head1 : head2, c.blocks[i].second, c.states[i]));
    DsPosts posts(f);
    f.bar->FinishUsbBlock(kUsbStep, &head1, (1 << 16) | 1, 7);
    ASSERT_TRUE(PumpUntil([&] { return !posts.seen.empty(); })) << c.what;
    EXPECT_EQ(posts.seen[0], (Posted{kUsbStep, c.expectedW, c.expectedL})) << c.what;
    EXPECT_EQ(f.bar->DownloadParam().GetScene(1).usbSaveState, 7) << c.what;
  }
}

TEST(CambarDownloadSupport, SingleCameraSaveEndsWithItsMessage) {
  struct Single : pelmora::IUsbSaveWindows {
    bool HasSingle() const override { return true; }
    bool HasMulti() const override { return false; }
    void EnableSingle(bool) override {}
    void EnableMulti(bool) override {}
    void SingleMessage(const std::string& text) override { messages.push_back(text); }
    void SingleProgress(int64_t, const std::string&) override {}
    void RowRunning(int, int, int) override {}
    void RowValue(int, int, int, int64_t, const std::string&) override {}
    std::vector<std::string> messages;
  };
  BarFixture f;
  Single windows;
  const_cast<pelmora::ZeloBarHosts&>(f.bar->Hosts()).usbSave = &windows;
  FakeBarDoc& doc = f.Add(cb::kDocTypeWk, 4, "wk1");
  f.bar->DownloadParam().AddScene(DsScene(doc, 3));
  DsPosts posts(f);
  f.bar->FinishUsbBlock(kUsbStep, &doc, (3 << 16) | 4, 7);
  ASSERT_TRUE(PumpUntil([&] { return !posts.seen.empty(); }));
  EXPECT_EQ(posts.seen[0], (Posted{kUsbStep, (3 << 16) | 4, 8}));
  EXPECT_EQ(windows.messages, (std::vector<std::string>{pelmora::LoadString(cb::kUsbSaveEndedString)}));
  // The line is the string table's, in both languages.
  EXPECT_EQ(pelmora::LoadString(cb::kUsbSaveEndedString, pelmora::kLangEnglish),
            "USB Save has ended: the range is saved on the drive. ");
  EXPECT_EQ(pelmora::LoadString(cb::kUsbSaveEndedString, pelmora::kLangJapanese),
            "USB 保存が終了しました。範囲はドライブに保存されています。");
}

TEST(CambarDownloadSupport, UsbSaveFinishedPassesOverStoppedCameras) {
  struct Case {
    std::vector<int> states;  // two heads of one camera, then another camera
    int finished;
  } cases[] = {
      {{10, 5, 1}, 1},  // the camera was interrupted: its other head is not waited for
      {{9, 5, 7}, 1},
      {{7, 5, 7}, 0},  // still saving
      {{7, 8, 5}, 0},
      {{1, 7, 8}, 1},
  };
  for (const Case& c : cases) {
    BarFixture f;
    FakeBarDoc& a = f.Add(cb::kDocTypeQv, 1, "qv51");
    FakeBarDoc& b = f.Add(cb::kDocTypeQv, 2, "qv51");
    FakeBarDoc& other = f.Add(cb::kDocTypeQv, 3, "qv51");
    a.m_tableEntry.cid = b.m_tableEntry.cid = "C1";
    other.m_tableEntry.cid = "C2";
    f.bar->DownloadParam().AddScene(DsScene(a, 1, c.states[0]));
    f.bar->DownloadParam().AddScene(DsScene(b, 1, c.states[1]));
    f.bar->DownloadParam().AddScene(DsScene(other, 1, c.states[2]));
    f.bar->DownloadParam().AddScene(DsScene(other, 2, 5, false));  // unchecked: never waited for
    EXPECT_EQ(f.bar->IsUsbSaveFinished(), c.finished) << c.states[0] << c.states[1] << c.states[2];
  }
}

TEST(CambarDownloadSupport, FirstMultiDownloadPostsTheCheckedCamerasInDownloadOrder) {
  BarFixture f;
  FakeBarDoc& jd = f.Add(cb::kDocTypeJd, 1, "jdk4");
  FakeBarDoc& wk = f.Add(cb::kDocTypeWk, 2, "wk1");
  FakeBarDoc& qv = f.Add(cb::kDocTypeQv, 3, "qv51");
  SceneParam wkScene = DsScene(wk, 1), jdScene = DsScene(jd, 1), qvScene = DsScene(qv, 1, 5, false);
  wkScene.cameraId = 2, jdScene.cameraId = 1, qvScene.cameraId = 3;
  for (const SceneParam& s : {wkScene, jdScene, qvScene}) f.bar->DownloadParam().AddScene(s);
  std::vector<CDevCtlDoc*> started;
  f.bar->observer = [&](UINT m, WPARAM w, LPARAM) {
    if (m == cb::kMsgMultiDownload) started.push_back(reinterpret_cast<pelmora::CMultiDloadMsg*>(w)->document);
  };
  EXPECT_EQ(f.bar->StartFirstMultiDownload(), 1);
  EXPECT_EQ(f.bar->StartFirstMultiDownload(), 1);
  EXPECT_EQ(f.bar->StartFirstMultiDownload(), 0) << "both checked cameras done, the QV camera unchecked";
  ASSERT_TRUE(PumpUntil([&] { return started.size() == 2; }));
  EXPECT_EQ(started, (std::vector<CDevCtlDoc*>{&jd, &wk}));
}

TEST(CambarDownloadSupport, ConnectListTimesOfADocument) {
  BarFixture f;
  FakeBarDoc& doc = f.Add(cb::kDocTypeQv, 1, "qv51");
  doc.m_tableEntry.name = "Left";
  doc.m_tableEntry.ipAddress = "10.0.0.7";
  doc.m_tableEntry.cid = "0042";
  doc.m_tableEntry.camNoText = "2";
  doc.m_tableEntry.SetHeadKind(4);  // B1S4
  using Items = pelmora::AutoConnectItems;
  std::vector<Items> list;
  f.bar->autoConnectList = [&] { return list; };
  double begin = 0, end = 0;
  list = {Items{"Left", "10.0.0.7", "0042", "qv51", "2", "-0.5", "", "B1S4"},     // no end time
          Items{"Left", "10.0.0.7", "0042", "qv51", "3", "-1", "1", "B1S4"},      // another head
          Items{"Left", "10.0.0.7", "0042", "qv51", "2", "-0.25", "1.5", "B1S4"}};
  EXPECT_EQ(f.bar->GetConnectParamTimes(&doc, begin, end), 1);
  EXPECT_DOUBLE_EQ(begin, -0.25);
  EXPECT_DOUBLE_EQ(end, 1.5);
  list.pop_back();
  EXPECT_EQ(f.bar->GetConnectParamTimes(&doc, begin, end), 0);
  EXPECT_EQ(f.bar->GetConnectParamTimes(nullptr, begin, end), 0);
}

}  // namespace
}  // namespace cambar_test
