// The save dialog of one camera's recording, offscreen: the name, range and size checks that
// refuse a name, the range warning that narrows the range, the overwrite question, the
// compression controls per type and the size texts.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/ui/DialogControls.h"
#include "common/ui/UiHooks.h"
#include "pelmora/convdlg/FileSizeChk.h"
#include "pelmora/devdoc/BlockFrameRanges.h"
#include "pelmora/devdoc/PkvdFileSelect.h"
#include "pelmora/devdoc/testing/FakeCamDoc.h"
#include "pelmora/devdoc/tests/DevDocTestHosts.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

namespace pw = platform::window;

class RecordingCamera : public testing::FakeCamDoc {
 public:
  explicit RecordingCamera(int outputTypes) {
    const CDevCtlDoc::FileFilter all[] = {{5, "pkv", "pkv", "Pkvd Files (*.pkv)", "|*.pkv|"},
                                          {1, "avi", "avi", "AVI Files (*.avi)", "|*.avi|"},
                                          {4, "jpg", "jpg", "JPEG Files (*.jpg)", "|*.jpg|"}};
    m_fileFilters.assign(all, all + outputTypes);
    Answer("GetFrameSizeText", "640x480");
    SetTitle("CamA");
  }
  FramePos GetFirstPos() const override { return {0, 0}; }
  FramePos GetLastPos() const override { return {1, 499}; }
  int32_t GetPlayFrameBytes() override { return 1000; }
  // The same two blocks as TwoBlocks().
  std::string GetBlockInfoText() const override {
    return "2/1 250101120000 0 0 0..999/2 250101120001 0 0 0..499";
  }
};

// Two triggered blocks at 1000 fps: 0..999 and 0..499.
SBILIST TwoBlocks() {
  SBILIST list;
  list.kind = SBILIST::kMultiTrigger;
  for (int16_t n : {1, 2}) {
    SBIITEM item;
    item.blockNo = n;
    item.recStart = 0;
    item.recEnd = n == 1 ? 999 : 499;
    list.blocks.push_back(item);
  }
  list.declaredCount = 2;
  return list;
}

// Free space of every folder; unset: none can be asked.
class Volumes {
 public:
  explicit Volumes(std::optional<uint64_t> free) : saved_(SizeCheckVolumes()) {
    SizeCheckVolumes().freeSpace = [free](const std::string&) { return free; };
    SizeCheckVolumes().fileSystemName = [](const std::string&) { return std::optional<std::string>("ext4"); };
  }
  ~Volumes() { SizeCheckVolumes() = saved_; }

 private:
  VolumeQueries saved_;
};

struct Fixture {
  explicit Fixture(int outputTypes = 3, int type = 5) : camera(outputTypes) {
    dialog = std::make_unique<CPkvdFileSelect>(&camera, false, camera.m_fileFilters, "pkv", "CamA.pkv", 0);
    dialog->scene.sceneName = "CamA";
    dialog->scene.SetSaveFolder(folder.path());
    dialog->scene.convType.type = type;
    dialog->blocks = TwoBlocks();
    dialog->blockCount = 2;
    dialog->showSizeInfo = 1;
    dialog->recordRate = 1000;
    dialog->range = PkvdSaveRange{0, 100, 1, 200, 0.1, 0.2};
    dialog->options.compRatio = 20;
    dialog->setDirectory(QString::fromStdString(folder.path()));
    dialog->SelectType(type);
    dialog->OnInitDialog();
  }
  std::string Path(const std::string& name) const { return folder.path() + name; }
  void SetEdits(const char* start, const char* end) {
    Control<QLineEdit>(dialog.get(), CPkvdFileSelect::kStartFrameEdit)->setText(start);
    Control<QLineEdit>(dialog.get(), CPkvdFileSelect::kEndFrameEdit)->setText(end);
  }

  testing::TempFolder folder;
  RecordingCamera camera;
  std::unique_ptr<CPkvdFileSelect> dialog;
};

TEST(PkvdFileSelect, RefusedNames) {
  struct OpenHost : IPkvdSaveHost {
    bool IsDocumentOpen(const std::string& title, const std::string& ext) override {
      return title == "Open" && ext == "pkv";
    }
  } host;
  struct Case {
    const char* what;
    std::string name;
    const char* start;
    const char* end;
    int autoMode;
    std::string message;
  };
  const Case cases[] = {
      {"forbidden character", "Cam;A.pkv", "100", "200", 0, LoadString(25)},
      {"device word", "com3.pkv", "100", "200", 0, LoadString(25)},
      {"open in the program", "Open.pkv", "100", "200", 0, "Already opened.\n\"Open.pkv\""},
      {"no start", "CamA.pkv", "", "200", 0, "\"Save Range\" Please input."},
      {"end before start in one block", "CamA.pkv", "300", "200", 1,
       "The preservation beginning frame and the preservation end frame are illegal"},
      {"range after the block", "CamA.pkv", "2000", "3000", 0,
       "The preservation beginning frame and the preservation end frame are illegal"},
      // Told as such at once, its folder whole: nothing about the disk space is asked.
      {"folder that does not exist", "no such folder/deep/CamA.pkv", "100", "200", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Volumes volumes(uint64_t{1} << 40);
    Fixture f;
    f.dialog->host = &host;
    f.dialog->autoMode = c.autoMode;
    // Both ends in the first block for the frame-order cases.
    if (c.autoMode || c.start[0] == '2')
      Control<QComboBox>(f.dialog.get(), CPkvdFileSelect::kEndBlockCombo)->setCurrentIndex(0);
    ScopedUiHooks hooks(UiHooks{.runModal = [](QDialog&) {
      ADD_FAILURE() << "no range warning expected";
      return kIdCancel;
    }});
    f.SetEdits(c.start, c.end);
    pw::MessageBoxScript boxes;
    EXPECT_TRUE(f.dialog->OnFileNameOK(f.Path(c.name)));
    ASSERT_EQ(boxes.calls().size(), 1u);
    const std::string missing = f.Path(c.name).substr(0, f.Path(c.name).rfind('/'));
    EXPECT_EQ(boxes.calls()[0].text, c.message.empty() ? "Setting folder does not exist, and \n" + missing +
                                                              "\n please set a right folder."
                                                        : c.message);
  }

  // A start block after the end block is refused before any size is looked at.
  Volumes none(std::nullopt);
  Fixture f;
  Control<QComboBox>(f.dialog.get(), CPkvdFileSelect::kEndBlockCombo)->setCurrentIndex(0);
  Control<QComboBox>(f.dialog.get(), CPkvdFileSelect::kStartBlockCombo)->setCurrentIndex(1);
  pw::MessageBoxScript boxes;
  EXPECT_TRUE(f.dialog->OnFileNameOK(f.Path("CamA.pkv")));
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "The preservation beginning block and the preservation end block are illegal");
}

TEST(PkvdFileSelect, RangeBeyondTheRecordingIsShownAndNarrowed) {
  Volumes volumes(uint64_t{1} << 40);
  for (int answer : {kIdCancel, kIdOk}) {
    SCOPED_TRACE(answer);
    Fixture f;
    f.SetEdits("-50", "900");  // block 1 from -50, block 2 to 900 (it ends at 499)
    int shown = 0;
    ScopedUiHooks hooks(UiHooks{.runModal = [&](QDialog& d) {
      ++shown;
      EXPECT_EQ(d.objectName(), "401");  // the range warning
      return answer;
    }});
    pw::MessageBoxScript boxes;
    EXPECT_EQ(f.dialog->OnFileNameOK(f.Path("CamA.pkv")), answer == kIdCancel);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(boxes.calls().empty());
    if (answer == kIdOk) {
      EXPECT_EQ(f.dialog->range.startBlock, 0);
      EXPECT_EQ(f.dialog->range.startFrame, 0);
      EXPECT_EQ(f.dialog->range.endBlock, 1);
      EXPECT_EQ(f.dialog->range.endFrame, 499);
      EXPECT_EQ(Control<QLineEdit>(f.dialog.get(), CPkvdFileSelect::kEndFrameEdit)->text(), "499");
    }
  }
  // Within the recording nothing is asked.
  Fixture f;
  ScopedUiHooks hooks(UiHooks{.runModal = [](QDialog&) {
    ADD_FAILURE() << "no warning expected";
    return kIdCancel;
  }});
  EXPECT_FALSE(f.dialog->OnFileNameOK(f.Path("CamA.pkv")));
}

TEST(PkvdFileSelect, OverwriteQuestionAndSizeCheck) {
  Volumes volumes(uint64_t{1} << 40);
  Fixture f;
  std::ofstream(f.Path("CamA.pkv")) << "x";
  {
    pw::MessageBoxScript boxes;
    boxes.answer(pw::IDNO);
    EXPECT_TRUE(f.dialog->OnFileNameOK(f.Path("CamA.pkv")));
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, "file '" + f.Path("CamA.pkv") + "' already exists.\n Overwrite?.");
    EXPECT_EQ(f.dialog->scene.overwrite, 0);
  }
  struct RatioHost : IPkvdSaveHost {
    void StoreCompRatio(int ratio) override { stored = ratio; }
    int stored = 0;
  } host;
  f.dialog->host = &host;
  pw::MessageBoxScript boxes;
  boxes.answer(pw::IDYES);
  EXPECT_FALSE(f.dialog->OnFileNameOK(f.Path("CamA.pkv")));
  EXPECT_EQ(f.dialog->scene.overwrite, 1);
  EXPECT_EQ(host.stored, 1);  // the recorded file does not compress: its ratio is 1

  // Auto mode takes an existing file without asking and without the overwrite mark.
  f.dialog->autoMode = 1;
  boxes.clear();
  EXPECT_FALSE(f.dialog->OnFileNameOK(f.Path("CamA.pkv")));
  EXPECT_EQ(f.dialog->scene.overwrite, 0);
  EXPECT_TRUE(boxes.calls().empty());

  // Too little space: the size check's message and the question whether to go on.
  Volumes full(1024);
  Fixture small;
  pw::MessageBoxScript question;
  question.answer(pw::IDNO);
  EXPECT_TRUE(small.dialog->OnFileNameOK(small.Path("CamB.pkv")));
  ASSERT_EQ(question.calls().size(), 1u);
  EXPECT_NE(question.calls()[0].text.find("Disk Full"), std::string::npos);
  EXPECT_NE(question.calls()[0].text.find("\nIs download continued?"), std::string::npos);
}

TEST(PkvdFileSelect, CompressionFollowsTheType) {
  Volumes volumes(uint64_t{1} << 40);
  Fixture f(3, 4);
  auto* ratio = Control<QLineEdit>(f.dialog.get(), CPkvdFileSelect::kRatioEdit);
  auto* autoBox = ControlWidget(f.dialog.get(), CPkvdFileSelect::kAutoConversion);
  EXPECT_TRUE(ratio->isEnabled());
  EXPECT_EQ(ratio->text(), "20");
  EXPECT_FALSE(autoBox->isEnabled());
  ratio->setText("35");
  f.dialog->SelectType(5);
  f.dialog->OnTypeChange();
  EXPECT_FALSE(ratio->isEnabled());
  EXPECT_EQ(ratio->text(), "1");
  EXPECT_TRUE(autoBox->isEnabled());
  EXPECT_EQ(f.dialog->scene.GetFileName(), "CamA.pkv");
  f.dialog->SelectType(4);
  f.dialog->OnTypeChange();
  EXPECT_TRUE(ratio->isEnabled());
  EXPECT_EQ(ratio->text(), "35");  // kept from the last compressing type
  EXPECT_EQ(f.dialog->scene.GetFileName(), "CamA");  // an image sequence has no extension
  f.dialog->scene.convType.codecName = LoadString(30);
  f.dialog->SelectType(1);
  f.dialog->OnTypeChange();
  EXPECT_FALSE(ratio->isEnabled());  // an uncompressed AVI

  // A camera that cannot convert: the controls stay off with 1.
  Fixture single(1, 5);
  auto* fixed = Control<QLineEdit>(single.dialog.get(), CPkvdFileSelect::kRatioEdit);
  single.dialog->UpdateCompression(4, "");
  EXPECT_FALSE(fixed->isEnabled());
  EXPECT_EQ(fixed->text(), "1");
}

TEST(PkvdFileSelect, SizeTexts) {
  const auto text = [](const Fixture& f, int id) { return ControlText(f.dialog.get(), id); };
  {
    Volumes volumes(52502200);  // 50.07 MB
    Fixture f;
    EXPECT_EQ(f.dialog->CountSelectedFrames(), 900 + 201);
    EXPECT_EQ(text(f, CPkvdFileSelect::kAvailable), "50.0");
    EXPECT_NE(text(f, CPkvdFileSelect::kDownloaded), "---");
    EXPECT_NE(text(f, CPkvdFileSelect::kFitFrames), "---");
    EXPECT_EQ(text(f, CPkvdFileSelect::kRateText), "Frame Rate   1000 pps");
    EXPECT_EQ(text(f, CPkvdFileSelect::kBottomBlock), "2");
    EXPECT_EQ(text(f, CPkvdFileSelect::kBottomPos), "499");
    const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
    if (out != nullptr) {
      std::filesystem::create_directories(out);
      f.dialog->resize(900, 640);
      f.dialog->grab().save(QString::fromStdString((std::filesystem::path(out) / "recorded_file_save.png").string()));
    }
  }
  {
    // Less than 0.05 MB free shows 0.0; an open end in auto mode leaves the size unknown.
    Volumes volumes(40000);
    Fixture f;
    f.dialog->autoMode = 1;
    f.SetEdits("0", "---");
    f.dialog->UpdateSizeInfo();
    EXPECT_EQ(text(f, CPkvdFileSelect::kAvailable), "0.0");
    EXPECT_EQ(f.dialog->range.endFrame, kOpenEndFrame);
    EXPECT_EQ(text(f, CPkvdFileSelect::kDownloaded), "---");
  }
  Volumes none(std::nullopt);
  Fixture f;
  EXPECT_EQ(text(f, CPkvdFileSelect::kAvailable), "---");
  EXPECT_EQ(text(f, CPkvdFileSelect::kFitFrames), "---");
}

}  // namespace
}  // namespace pelmora
