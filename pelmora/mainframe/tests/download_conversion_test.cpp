// The main frame's conversion after a download on test documents: which job a camera's file
// binds to, which set a finished download converts, the in-place conversion of the download's
// camera document and its range checks, and the open-limit notices of the job windows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pelmora/devdoc/SceneParam.h"
#include "pelmora/devdoc/testing/FakeCamDoc.h"
#include "pelmora/docview/tests/SyntheticDoc.h"
#include "pelmora/mainframe/DownloadConversion.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {
namespace {

// A job window that records what the frame asks of it.
struct DctWindowLog {
  int started = 0;
  int destroyed = 0;
  int noticesShown = 0;
  std::vector<CLuvexDoc*> bound;
  std::shared_ptr<ContFCParams> jobs;
};

class DctWindow : public IConversionJobWindow {
 public:
  explicit DctWindow(DctWindowLog& log) : log_(log) {}
  ~DctWindow() override { ++log_.destroyed; }
  bool Exists() const override { return !closed; }
  bool IsRunning() const override { return running; }
  void StartConversion() override { ++log_.started; }
  void SetOpenLimitNotice(bool on) override { notice_ = on; }
  bool OpenLimitNotice() const override { return notice_; }
  void ShowOpenLimitNotice() override { ++log_.noticesShown; }
  bool closed = false;
  bool running = false;

 private:
  DctWindowLog& log_;
  bool notice_ = false;
};

FCParam DctJob(const std::string& name, const std::string& device, int node, const std::string& path = {}) {
  FCParam job;
  job.sourceText1 = name;
  job.sourceText2 = device;
  job.sourceValue = node;
  job.SetSourcePath(path);
  return job;
}

ContFCParams DctSet(std::vector<FCParam> jobs) {
  ContFCParams set;
  set.jobs = std::move(jobs);
  return set;
}

std::unique_ptr<testkit::SyntheticDoc> DctDoc(const std::string& path, int first = 0, int last = 99) {
  auto doc = std::make_unique<testkit::SyntheticDoc>();
  doc->SetPathName(path);
  doc->SetTitle(path.substr(path.find_last_of('/') + 1));
  doc->SetFirstPos(FramePos{0, first});
  doc->SetLastPos(FramePos{0, last});
  doc->fileOpened = 1;
  return doc;
}

class DownloadConversionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DownloadConversionHosts& h = conversion.Hosts();
    h.openDocuments = [this] { return open; };
    h.createJobWindow = [this](const ContFCParams& jobs, const std::vector<CLuvexDoc*>& bound) {
      log.jobs = std::make_shared<ContFCParams>(jobs);
      log.bound = bound;
      return std::unique_ptr<IConversionJobWindow>(std::make_unique<DctWindow>(log));
    };
    h.showError = [this](int id) { errors.push_back(id); };
  }

  CDownloadConversion conversion{DownloadConversionHosts{}};
  std::vector<CLuvexDoc*> open;
  DctWindowLog log;
  std::vector<int> errors;
};

TEST_F(DownloadConversionTest, CameraFilesBindToTheJobOfTheirNameDeviceAndNode) {
  EXPECT_EQ(DownloadBindingKey("High", "qv", 3), "High_qv_3");
  // Two cameras of one name and device differ by node; a job switched off takes no file.
  FCParam off = DctJob("High", "qv", 2);
  off.ticked = 0;
  conversion.SetConversionSetA(DctSet({off, DctJob("High", "qv", 1), DctJob("High", "qv", 2), DctJob("Low", "qv", 2)}));
  EXPECT_TRUE(conversion.BindDownloadedFile("High", "qv", 2, "/data/b.pkv"));
  EXPECT_TRUE(conversion.BindDownloadedFile("High", "qv", 1, "/data/a.pkv"));
  EXPECT_FALSE(conversion.BindDownloadedFile("High", "wk", 1, "/data/c.pkv")) << "no job of that device";
  const std::vector<FCParam>& jobs = conversion.SetA().jobs;
  EXPECT_EQ(jobs[0].sourcePath, "");
  EXPECT_EQ(jobs[1].sourcePath, "/data/a.pkv");
  EXPECT_EQ(jobs[2].sourcePath, "/data/b.pkv");
  EXPECT_EQ(jobs[3].sourcePath, "");

  // A camera document gives its table name and device text.
  testing::FakeCamDoc camera;
  camera.m_tableEntry.name = "Low";
  camera.m_tableEntry.devType = "qv";
  EXPECT_TRUE(conversion.BindDownloadedFile(camera, 2, "/data/d.pkv"));
  EXPECT_EQ(conversion.SetA().jobs[3].sourcePath, "/data/d.pkv");

  // Only while set A is pending.
  conversion.ClearConversionSetA();
  EXPECT_FALSE(conversion.BindDownloadedFile("High", "qv", 1, "/data/e.pkv"));
  EXPECT_EQ(conversion.SetA().jobs[1].sourcePath, "/data/a.pkv");
}

TEST_F(DownloadConversionTest, ScenesAreRecordedForTheConversionOnlyWhileAJobIsPlanned) {
  testing::FakeCamDoc camera;
  camera.m_tableEntry.cid = "C7";
  SceneParam scene;
  scene.cameraNumber = 1;
  scene.segment = 12;
  SceneParam other = scene;
  other.cameraNumber = 11;
  other.segment = 2;
  // Nothing planned, or a pending set without jobs: no conversion follows, nothing is recorded.
  EXPECT_FALSE(conversion.RegisterConversionScene(camera, scene));
  conversion.SetConversionSetA(DctSet({}));
  EXPECT_FALSE(conversion.RegisterConversionScene(camera, scene));
  EXPECT_TRUE(conversion.ConversionScenes().empty());

  for (const bool withPlan : {false, true}) {
    SCOPED_TRACE(withPlan);
    conversion.ClearConversionSetA();
    conversion.ClearConversionSetB();
    const ContFCParams set = DctSet({DctJob("High", "qv", 1)});
    if (withPlan) conversion.SetConversionSetB(set);
    else conversion.SetConversionSetA(set);
    EXPECT_TRUE(conversion.RegisterConversionScene(camera, scene));
    EXPECT_TRUE(conversion.RegisterConversionScene(camera, other));
    EXPECT_TRUE(conversion.RegisterConversionScene(camera, scene)) << "a scene started again";
    EXPECT_EQ(conversion.ConversionScenes(), (std::vector<std::string>{"C7_1_12", "C7_11_2"}));
    // The conversion after the download takes them: the next download starts afresh.
    conversion.RunConversionAfterDownload(withPlan);
    EXPECT_TRUE(conversion.ConversionScenes().empty());
  }
}

TEST_F(DownloadConversionTest, AFinishedDownloadConvertsItsSetThroughTheJobWindow) {
  auto exact = DctDoc("/data/Cam_1.pkv");
  auto otherCase = DctDoc("/data/cam_2.pkv");
  open = {exact.get(), otherCase.get()};

  // Nothing pending: the end of a download starts nothing.
  EXPECT_EQ(conversion.RunConversionAfterDownload(false), CDownloadConversion::RunResult::NothingPending);
  EXPECT_EQ(log.started, 0);

  conversion.SetConversionSetA(DctSet({DctJob("Cam", "qv", 1, "/data/Cam_1.pkv"), DctJob("Cam", "qv", 2, "/data/Cam_2.pkv")}));
  // A download with a plan converts set B, which holds nothing.
  EXPECT_EQ(conversion.RunConversionAfterDownload(true), CDownloadConversion::RunResult::NoJobs);
  EXPECT_EQ(log.started, 0);

  ASSERT_EQ(conversion.RunConversionAfterDownload(false), CDownloadConversion::RunResult::JobWindowStarted);
  EXPECT_EQ(log.started, 1);
  ASSERT_EQ(log.jobs->jobs.size(), 2u);
  // Names that differ in letter case are two files: the second job stays unbound and goes to
  // the list as it is.
  EXPECT_EQ(log.bound, (std::vector<CLuvexDoc*>{exact.get(), nullptr}));
  EXPECT_EQ(log.jobs->jobs[0].sourceName, "Cam_1.pkv");
  EXPECT_EQ(conversion.BoundDocument(0), exact.get());
  EXPECT_EQ(conversion.BoundDocument(1), nullptr);
  // The sets stay pending for the next download; a new window replaces the last one.
  EXPECT_TRUE(conversion.IsSetAPending());
  conversion.SetConversionSetB(DctSet({DctJob("Cam", "qv", 2, "/data/cam_2.pkv")}));
  ASSERT_EQ(conversion.RunConversionAfterDownload(true), CDownloadConversion::RunResult::JobWindowStarted);
  EXPECT_EQ(log.destroyed, 1);
  EXPECT_EQ(log.bound, std::vector<CLuvexDoc*>{otherCase.get()});
  // A window whose run still converts is forgotten but stays until its run has ended.
  auto* converting = static_cast<DctWindow*>(conversion.FormatConvDialog());
  converting->running = true;
  ASSERT_EQ(conversion.RunConversionAfterDownload(true), CDownloadConversion::RunResult::JobWindowStarted);
  EXPECT_EQ(log.destroyed, 1);
  EXPECT_NE(conversion.FormatConvDialog(), converting);
  converting->running = false;
  conversion.DestroyFormatConvDialog();
  EXPECT_EQ(log.destroyed, 3) << "the ended run's window and the current one";
  EXPECT_EQ(conversion.FormatConvDialog(), nullptr);
}

TEST_F(DownloadConversionTest, TheDownloadedCameraDocumentsRangeIsConvertedInPlace) {
  auto file = DctDoc("/data/one.pkv", 0, 99);
  open = {file.get()};
  testkit::SyntheticDoc camera;
  camera.SetRangeStart(FramePos{0, 10});
  camera.SetRangeEnd(FramePos{0, 50});
  bool listed = true, closeAfter = true;
  std::vector<std::pair<FramePos, FramePos>> converted;
  std::vector<CLuvexDoc*> closed;
  DownloadConversionHosts& h = conversion.Hosts();
  h.conversionTarget = [&camera]() -> CLuvexDoc* { return &camera; };
  h.listedInCameraList = [&listed, &camera](CLuvexDoc* doc) { return listed && doc == &camera; };
  h.convertInPlace = [&converted](FCParam&, CLuvexDoc&, const FramePos& b, const FramePos& e) {
    converted.emplace_back(b, e);
    return true;
  };
  h.closeAfterConversion = [&closeAfter] { return closeAfter; };
  h.closeDocument = [&closed](CLuvexDoc& doc) { closed.push_back(&doc); };
  conversion.SetConversionSetA(DctSet({DctJob("Cam", "qv", 1, "/data/one.pkv")}));

  ASSERT_EQ(conversion.RunConversionAfterDownload(false), CDownloadConversion::RunResult::TargetConverted);
  ASSERT_EQ(converted.size(), 1u);
  EXPECT_EQ(converted[0].first, (FramePos{0, 10}));
  EXPECT_EQ(converted[0].second, (FramePos{0, 50}));
  EXPECT_EQ(file->GetRangeStart(), (FramePos{0, 10}));
  EXPECT_EQ(file->GetRangeEnd(), (FramePos{0, 50}));
  EXPECT_EQ(closed, std::vector<CLuvexDoc*>{file.get()});
  EXPECT_EQ(log.started, 0) << "no job window for a converted target";

  // A range the recording does not hold: string 285, nothing converted.
  camera.SetRangeEnd(FramePos{0, 150});
  EXPECT_EQ(conversion.RunConversionAfterDownload(false), CDownloadConversion::RunResult::TargetFailed);
  EXPECT_EQ(errors, std::vector<int>{kDownloadConvFailedString});
  EXPECT_EQ(LoadString(kDownloadConvFailedString), "It failed in the format conversion. ");
  EXPECT_EQ(converted.size(), 1u);

  // A target the camera list no longer shows, or a file that did not open: nothing converts.
  camera.SetRangeEnd(FramePos{0, 50});
  listed = false;
  EXPECT_EQ(conversion.RunConversionAfterDownload(false), CDownloadConversion::RunResult::TargetSkipped);
  listed = true;
  file->fileOpened = 0;
  EXPECT_EQ(conversion.RunConversionAfterDownload(false), CDownloadConversion::RunResult::TargetSkipped);
  EXPECT_EQ(converted.size(), 1u);
  EXPECT_EQ(log.started, 0);
}

TEST(DownloadConversionRange, PositionsMapIntoTheRecording) {
  // Blocks 0 (frames 0..99) and 1 (200..299) of a multi-trigger recording.
  testkit::SyntheticDoc blocks;
  SBIITEM first, second;
  first.blockNo = 0, first.recStart = 0, first.recEnd = 99;
  second.blockNo = 1, second.recStart = 200, second.recEnd = 299;
  blocks.blockList.kind = SBILIST::kMultiTrigger;
  blocks.blockList.Append(first);
  blocks.blockList.Append(second);
  blocks.blockList.declaredCount = 2;
  testkit::SyntheticDoc single;
  single.SetFirstPos(FramePos{3, -10});
  single.SetLastPos(FramePos{3, 89});

  struct Case {
    const char* what;
    CLuvexDoc* doc;
    FramePos begin, end;
    bool fits;
    FramePos mappedBegin, mappedEnd;
  };
  const Case cases[] = {
      {"inside one block", &blocks, {0, 5}, {0, 90}, true, {0, 5}, {0, 90}},
      {"across blocks", &blocks, {0, 50}, {1, 249}, true, {0, 50}, {1, 249}},
      {"between blocks", &blocks, {0, 50}, {1, 150}, false, {}, {}},
      {"a block the recording lacks", &blocks, {2, 0}, {2, 10}, false, {}, {}},
      {"end before begin", &blocks, {1, 220}, {0, 10}, false, {}, {}},
      {"one block: takes its number", &single, {0, -10}, {0, 89}, true, {3, -10}, {3, 89}},
      {"one block: past the last frame", &single, {0, 0}, {0, 90}, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FramePos begin = c.begin, end = c.end;
    EXPECT_EQ(CDownloadConversion::CheckConversionRange(*c.doc, begin, end), c.fits);
    EXPECT_EQ(begin, c.fits ? c.mappedBegin : c.begin);
    EXPECT_EQ(end, c.fits ? c.mappedEnd : c.end);
  }
}

TEST_F(DownloadConversionTest, OpenLimitNoticesGoToTheJobWindowsThatExist) {
  DctWindowLog listLog;
  DctWindow listWindow(listLog);
  IConversionJobWindow* list = nullptr;
  conversion.Hosts().cameraListJobWindow = [&list] { return list; };
  // No window at all: the document shows its own message.
  EXPECT_FALSE(conversion.MarkOpenLimitReached(1));

  auto doc = DctDoc("/data/x.pkv");
  open = {doc.get()};
  conversion.SetConversionSetB(DctSet({DctJob("Cam", "qv", 1, "/data/x.pkv")}));
  ASSERT_EQ(conversion.RunConversionAfterDownload(true), CDownloadConversion::RunResult::JobWindowStarted);
  EXPECT_TRUE(conversion.MarkOpenLimitReached(1));
  conversion.ShowOpenLimitNotices();
  EXPECT_EQ(log.noticesShown, 1);
  EXPECT_EQ(listLog.noticesShown, 0) << "the camera list bar's window is not open";

  list = &listWindow;
  EXPECT_TRUE(conversion.MarkOpenLimitReached(1));
  conversion.MarkOpenLimitReached(0);
  conversion.ShowOpenLimitNotices();
  EXPECT_EQ(log.noticesShown + listLog.noticesShown, 1) << "flag 0 clears both notices";

  // A window the user closed counts as none.
  list = nullptr;
  static_cast<DctWindow*>(conversion.FormatConvDialog())->closed = true;
  EXPECT_FALSE(conversion.MarkOpenLimitReached(1));
}

TEST(DownloadConversionAutoDownload, AnyCameraWithAModeOtherThanOff) {
  struct AutoViewDoc : testing::FakeCamDoc {
    std::string GetAutoViewText() override { return mode; }
    std::string mode = "OFF";
  } a, b;
  EXPECT_FALSE(AnyAutoDownloadOn({}));
  EXPECT_FALSE(AnyAutoDownloadOn({&a, &b}));
  b.mode = "LIVE";
  EXPECT_TRUE(AnyAutoDownloadOn({&a, &b}));
}

}  // namespace
}  // namespace pelmora
