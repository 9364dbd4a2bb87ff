// The start of a download on fake cameras: one camera's download through its save dialog (the
// chosen file and range taken over, a refusal leaving everything as it was), the space check
// before an automatic download, and the scenes of a one-shot cycle.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "pelmora/cambar/tests/CamBarFakes.h"
#include "pelmora/conversion/FcParam.h"
#include "pelmora/convdlg/FileSizeChk.h"
#include "pelmora/devdoc/ContDownloadHosts.h"
#include "pelmora/devdoc/PkvdFileSelect.h"
#include "pelmora/devdoc/SceneParam.h"
#include "platform/window/MessageBox.h"

namespace cambar_test {
namespace {

using pelmora::SceneParam;
namespace cb = pelmora::cambar;
namespace pw = platform::window;

// A camera whose memory holds one recording; free to make scenes from.
class DstDoc : public FakeBarDoc {
 public:
  DstDoc(uint16_t node, const std::string& cid) : FakeBarDoc(cb::kDocTypeQv, node, "qv51") {
    m_tableEntry.cid = cid;
    SetTitle("cam" + cid);
    Answer("GetRecRateText", std::string("100"));
    Answer("GetPlayRecRateText", std::string("100"));
    Answer("GetFrameSizeText", std::string("640x480"));
    // It can convert while downloading: the recorded file or a bitmap sequence.
    m_fileFilters = {{5, "", "", "Recorded file (*.pkv)", "|*.pkv|"}, {3, "", "", "Bitmap (*.bmp)", "|*.bmp|"}};
  }
  int GetCurrentSegment() override { return segment; }
  int64_t CountRangeFrames() override { return frames; }
  int GetSegmentCount() override { return segments; }
  int32_t GetPlayFrameBytes() override { return 640 * 480; }
  int segment = 1, segments = 1;
  int64_t frames = 100;
};

// The main frame's download services: the remembered automatic-conversion choice, the
// conversion dialog (answering as told) and Auto View.
class DstFrame : public pelmora::IContDownloadFrame {
 public:
  int GetAutoConvChoice() override { return choice; }
  void SetAutoConvChoice(int value) override { choice = value; }
  void ClearAutoConv() override { ++cleared; }
  bool IsAutoViewOn() override { return autoView; }
  int choice = 0, cleared = 0;
  bool autoView = false;
};

struct DstFixture : BarFixture {
  DstFixture() {
    folder = std::filesystem::temp_directory_path() / ("tvx_dlstart_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    saved = pelmora::CurrentSceneDefaults();
    pelmora::CurrentSceneDefaults().downloadFolder = folder.string();
    pelmora::CurrentSceneDefaults().convType.type = 5;
    bar->downloadFrame = &downloadFrame;
    docs.push_back(std::make_unique<DstDoc>(1, "1"));
    doc = static_cast<DstDoc*>(docs.back().get());
    frames.emplace_back(doc, std::make_unique<FakeFrame>());
    bar->RegisterCameraDoc(doc);
    frame.active = doc;
    doc->SetDownloadStartTime(0.3, 0);
    doc->SetDownloadEndTime(0.4, 0);
  }
  ~DstFixture() {
    PumpFor(1);  // a download started by the test reaches the bar while its folder is there
    pelmora::CurrentSceneDefaults() = saved;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::filesystem::path folder;
  pelmora::SceneDefaults saved;
  DstFrame downloadFrame;
  DstDoc* doc = nullptr;
};

TEST(CambarDownloadStart, OneCameraDownloadsThroughItsSaveDialog) {
  const struct {
    const char* name;
    int dialogResult;
    int outputType;           // chosen in the dialog
    bool autoConversion;      // ticked in the dialog
    bool acceptConversion;    // the camera window's answer to the conversion settings
    int segments;
    int started;
    const char* path;         // the scene's file path below the folder
    const char* title;
  } rows[] = {
      {"recorded file", 1, 5, false, true, 1, 1, "shot.pkv", "SAVE AS   cam1"},
      {"image sequence", 1, 3, false, true, 2, 1, "shot/shot", "SAVE AS   cam1(MEM No.2)"},
      {"converted afterwards", 1, 5, true, true, 1, 1, "shot.pkv", "SAVE AS   cam1"},
      {"conversion refused", 1, 5, true, false, 1, 0, "", "SAVE AS   cam1"},
      {"cancelled", 2, 5, false, true, 1, 0, "", "SAVE AS   cam1"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    DstFixture f;
    f.doc->segments = r.segments;
    f.doc->segment = r.segments;
    FakeFrame& window = *f.frames.back().second;
    window.autoConvertAnswer = r.acceptConversion ? pw::IDOK : pw::IDCANCEL;
    f.bar->SetCommandDoc(f.doc);
    std::string title;
    pelmora::PkvdSaveRange shown;
    f.bar->runSceneFileDialog = [&](pelmora::CPkvdFileSelect& dialog, std::string& path) {
      title = dialog.windowTitle().toStdString();
      shown = dialog.range;
      dialog.scene.SetConvTypeCode(r.outputType);  // the type the user picked
      dialog.autoConversion = r.autoConversion;
      dialog.range = pelmora::PkvdSaveRange{0, 10, 0, 59, 0.1, 0.59};
      path = (f.folder / "shot.pkv").string();
      return r.dialogResult;
    };
    EXPECT_EQ(f.bar->StartAutoDownload(), r.started);
    EXPECT_EQ(title, r.title);
    EXPECT_DOUBLE_EQ(shown.startTime, 0.3) << "the dialog opens on the camera's download range";
    EXPECT_DOUBLE_EQ(shown.endTime, 0.4);
    const pelmora::ContDownloadParam& plan = f.bar->DownloadParam();
    ASSERT_EQ(plan.GetSceneCount(), 1);
    const SceneParam& scene = plan.GetScene(0);
    if (r.started) {
      EXPECT_TRUE(f.bar->IsSingleSceneDownload());
      EXPECT_EQ(scene.filePath, (f.folder / r.path).string());
      EXPECT_EQ(scene.targetFolder, f.folder.string());
      EXPECT_EQ(scene.convType.type, r.outputType);
      EXPECT_EQ(scene.saveFrames.start, 10);
      EXPECT_EQ(scene.saveFrames.end, 59);
      EXPECT_DOUBLE_EQ(f.doc->GetDownloadStartTime(), 0.1) << "the chosen range becomes the camera's";
      EXPECT_DOUBLE_EQ(f.doc->GetDownloadEndTime(), 0.59);
      EXPECT_EQ(f.downloadFrame.choice, r.autoConversion ? 1 : 0);
      // The camera's window asks for the conversion of a plain download as the first job, with
      // the download's room on its folder counted.
      const std::vector<std::string> asked =
          r.autoConversion ? std::vector<std::string>{"AskAutoConvertSettings(0,0,1)"} : std::vector<std::string>{};
      EXPECT_EQ(window.calls, asked);
      EXPECT_EQ(f.downloadFrame.cleared, r.autoConversion ? 0 : 1);
    } else {
      // Everything as it was before the dialog.
      EXPECT_EQ(f.bar->GetCommandDoc(), nullptr);
      EXPECT_FALSE(f.bar->IsPlanActive());
      EXPECT_NE(scene.filePath, (f.folder / "shot.pkv").string());
      EXPECT_DOUBLE_EQ(f.doc->GetDownloadStartTime(), 0.3);
      EXPECT_DOUBLE_EQ(f.doc->GetDownloadEndTime(), 0.4);
      EXPECT_EQ(f.downloadFrame.choice, 0);
    }
  }
}

TEST(CambarDownloadStart, TheAutoDownloadSettingsOfACameraWithAutoViewOnAskFirst) {
  for (int answer : {pw::IDOK, pw::IDCANCEL}) {
    SCOPED_TRACE(answer == pw::IDOK ? "Auto View given up" : "cancelled");
    DstFixture f;
    f.downloadFrame.autoView = true;
    pelmora::ContDownloadParam plan{std::string(), 0};
    f.bar->BuildScenesFromDocuments({f.doc}, plan, 1);
    ASSERT_EQ(plan.GetSceneCount(), 1);
    const std::string before = plan.GetScene(0).filePath;
    std::string title;
    f.bar->runSceneFileDialog = [&](pelmora::CPkvdFileSelect& dialog, std::string& path) {
      title = dialog.windowTitle().toStdString();
      dialog.range = pelmora::PkvdSaveRange{0, 10, 0, 59, 0.1, 0.59};
      path = (f.folder / "auto.pkv").string();
      return pw::IDOK;
    };
    pw::MessageBoxScript boxes;
    boxes.answer(answer);
    EXPECT_EQ(f.bar->PrepareDownload(plan, 1), answer == pw::IDOK ? 1 : 0);
    EXPECT_EQ(title, "Auto Download Settings");
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_NE(boxes.calls()[0].text.find("\"Auto View\" cannot be used simultaneously"), std::string::npos);
    EXPECT_DOUBLE_EQ(f.doc->m_convertStartMark.time, answer == pw::IDOK ? 0.1 : 0.0);
    EXPECT_DOUBLE_EQ(f.doc->GetDownloadStartTime(), 0.3) << "the manual download's range is not the automatic one";
    EXPECT_EQ(plan.GetScene(0).filePath, answer == pw::IDOK ? (f.folder / "auto.pkv").string() : before);
  }
}

// A camera keeps two ranges: the one its manual download starts from and its Auto Download range.
// Setting either up leaves the other alone, each dialog opens on its own, and the download after
// a recording takes the automatic one.
TEST(CambarDownloadStart, TheManualAndTheAutomaticRangeOfACameraStayApart) {
  DstFixture f;
  f.doc->SetConvertStartTime(0.2, 0);
  f.doc->SetConvertEndTime(0.7, 0);
  pelmora::PkvdSaveRange shown;
  pelmora::PkvdSaveRange answer;
  f.bar->runSceneFileDialog = [&](pelmora::CPkvdFileSelect& dialog, std::string& path) {
    shown = dialog.range;
    dialog.range = answer;
    path = (f.folder / "shot.pkv").string();
    return pw::IDOK;
  };
  // The Auto Download set-up: opens on the automatic range and changes only that one.
  pelmora::ContDownloadParam plan{std::string(), 0};
  f.bar->BuildScenesFromDocuments({f.doc}, plan, 1);
  answer = pelmora::PkvdSaveRange{0, 20, 0, 79, 0.2, 0.79};
  ASSERT_EQ(f.bar->PrepareDownload(plan, 1), 1);
  EXPECT_DOUBLE_EQ(shown.startTime, 0.2);
  EXPECT_DOUBLE_EQ(shown.endTime, 0.7);
  EXPECT_DOUBLE_EQ(f.doc->m_convertEndMark.time, 0.79);
  EXPECT_DOUBLE_EQ(f.doc->GetDownloadStartTime(), 0.3);
  EXPECT_DOUBLE_EQ(f.doc->GetDownloadEndTime(), 0.4);
  // A manual download: opens on the manual range and changes only that one.
  f.bar->SetCommandDoc(f.doc);
  answer = pelmora::PkvdSaveRange{0, 10, 0, 59, 0.1, 0.59};
  ASSERT_EQ(f.bar->StartAutoDownload(), 1);
  EXPECT_DOUBLE_EQ(shown.startTime, 0.3);
  EXPECT_DOUBLE_EQ(shown.endTime, 0.4);
  EXPECT_DOUBLE_EQ(f.doc->GetDownloadEndTime(), 0.59);
  EXPECT_DOUBLE_EQ(f.doc->m_convertStartMark.time, 0.2);
  EXPECT_DOUBLE_EQ(f.doc->m_convertEndMark.time, 0.79);
  PumpFor(1);
  // The download after a recording takes the automatic range (frames 20 to 79 at 100 per second).
  pelmora::SBIITEM recorded;
  recorded.blockNo = 0;
  recorded.recStart = 0;
  recorded.recEnd = 99;
  f.doc->GetBlockList().kind = pelmora::SBILIST::kSingle;
  f.doc->GetBlockList().blocks = {recorded};
  std::vector<SceneParam> list(1);
  list[0].SetDocument(f.doc, false);
  f.bar->SceneList() = list;
  f.options.autoDownload = 1;
  pw::MessageBoxScript boxes;
  f.bar->TakePendingDoc();  // the manual download's
  EXPECT_EQ(f.bar->AutoDownloadAfterRecording(), 1);
  EXPECT_TRUE(boxes.calls().empty());
  EXPECT_EQ(f.doc->GetDownloadRangeStart().frame, 20);
  EXPECT_EQ(f.doc->GetDownloadRangeEnd().frame, 79);
  EXPECT_DOUBLE_EQ(f.doc->GetDownloadStartTime(), 0.1);
  // The conversion after the download takes its range from the camera downloaded.
  EXPECT_EQ(f.bar->TakePendingDoc(), f.doc);
}

TEST(CambarDownloadStart, AnAutomaticDownloadThatDoesNotFitInterruptsTheLoop) {
  const struct {
    const char* name;
    bool folderExists;
    int64_t frames;
    int type;                // the conversion type of the download
    const char* fileSystem;  // of the download's volume; null: the real one
    int fileSystemMarginMb;
    int result;
    const char* reason;
  } rows[] = {
      {"fits", true, 10, 5, nullptr, 100, 1, nullptr},
      {"no folder", false, 10, 5, nullptr, 100, 0, ""},
      {"disk too small", true, int64_t{1} << 40, 5, nullptr, 100, 0, "There is no sufficient disk availability"},
      // A small file with its file-system margin reaches the FAT32 size limit.
      {"one file over the limit with its margin", true, 10, 5, "FAT32", 5000, 0,
       "Limitation of size of file of filesystem"},
      {"an image sequence has no single-file limit", true, 10, 3, "FAT32", 5000, 1, nullptr},
  };
  const pelmora::VolumeQueries realVolumes = pelmora::SizeCheckVolumes();
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    DstFixture f;
    f.doc->frames = r.frames;
    f.options.fileSystemMarginMb = r.fileSystemMarginMb;
    pelmora::CurrentSceneDefaults().convType.type = r.type;
    pelmora::SizeCheckVolumes() = realVolumes;
    if (r.fileSystem) {
      const std::string name = r.fileSystem;
      pelmora::SizeCheckVolumes().fileSystemName = [name](const std::string&) { return std::optional<std::string>(name); };
    }
    if (!r.folderExists) pelmora::CurrentSceneDefaults().downloadFolder = (f.folder / "gone").string();
    std::vector<UINT> posted;
    f.bar->observer = [&](UINT message, WPARAM, LPARAM) { posted.push_back(message); };
    pw::MessageBoxScript boxes;
    EXPECT_EQ(f.bar->CheckAutoDownloadSpace(f.doc), r.result);
    PumpFor(5);
    const bool interrupted = std::count(posted.begin(), posted.end(), cb::kMsgLoopInterrupt) == 1;
    if (r.result) {
      EXPECT_TRUE(boxes.calls().empty());
      EXPECT_FALSE(interrupted);
      continue;
    }
    ASSERT_EQ(boxes.calls().size(), 1u);
    const std::string text = boxes.calls()[0].text;
    EXPECT_EQ(text.rfind(r.reason, 0), 0u) << text;
    EXPECT_NE(text.find("Auto Record/Download interrupts."), std::string::npos);
    EXPECT_TRUE(interrupted);
  }
  pelmora::SizeCheckVolumes() = realVolumes;
}

TEST(CambarDownloadStart, AOneShotCycleDownloadsEachWholeRecordingUnderTheLoopsName) {
  const struct {
    int convType;
    int code;
  } rows[] = {{0, 3}, {3, 7}, {4, 4}, {9, 5}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.convType);
    DstFixture f;
    f.doc->segment = 2;
    f.options.tumbleVoxFolder = f.folder.string();
    f.options.tumbleVoxConvType = r.convType;
    f.oneShotRunning = [] { return true; };
    f.bar->SetAutoSequence(true);
    f.doc->m_tumbleVox.tempFile = (f.folder / "cam1_0007.pkv").string();
    f.bar->StartAutoDownload();
    const pelmora::ContDownloadParam& plan = f.bar->DownloadParam();
    ASSERT_EQ(plan.GetSceneCount(), 1);
    const SceneParam& scene = plan.GetScene(0);
    EXPECT_EQ(scene.convType.type, r.code);
    EXPECT_EQ(scene.filePath, f.doc->m_tumbleVox.tempFile);
    EXPECT_EQ(scene.fileName, "cam1_0007.pkv");
    EXPECT_EQ(scene.targetFolder, f.folder.string());
    EXPECT_EQ(scene.saveFrames.start, 0);
    EXPECT_EQ(scene.saveFrames.end, 0);
    EXPECT_TRUE(scene.saveRanges.empty());
  }
}

}  // namespace
}  // namespace cambar_test
