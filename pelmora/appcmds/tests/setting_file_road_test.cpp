// The recording-setting files of a camera window through the program as main() builds it, with a
// DE-5 camera of two heads from the V5 stand-in: File > Save Recording Setting to file... and
// File > Load Recording Setting from file... of a head's window, the file dialogs answered as a
// user answers them.
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "pelmora/appcmds/tests/CameraStandIns.h"
#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/camsel/CameraSelect.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "platform/profile/profile.h"
#include "platform/window/MessageBox.h"
#include "testpeers/v6cam/V6Camera.h"

namespace pelmora::road {
namespace {

constexpr int kOpenCameraItem = 32823;
constexpr int kLoadSettingItem = 32882, kSaveSettingItem = 32883;
constexpr int kLoadRecItem = 32900, kSaveRecItem = 32901;
constexpr uint16_t kDe5Cid = 6;
constexpr auto kConnectLimit = std::chrono::seconds(60);
constexpr auto kStepLimit = std::chrono::seconds(30);

std::string ReadFile(const fs::path& file) {
  std::ostringstream text;
  text << std::ifstream(file.string()).rdbuf();
  return text.str();
}

std::vector<CDevCtlDoc*> Heads() {
  std::vector<CDevCtlDoc*> docs;
  for (int t = kTmplV4; t <= kTmplZelo; ++t)
    for (CDocument* d : Manager().GetTemplate(t)->Documents())
      if (auto* doc = dynamic_cast<CDevCtlDoc*>(d); doc && doc->IsQvModel()) docs.push_back(doc);
  return docs;
}

// The next file dialog answered with the file's name typed into it, in the file's folder, once
// the dialog takes the name for that file; `shown` gets the folder it started in and whether it
// listed the file.
struct ShownDialog {
  std::string folder;
  bool listed = false;
};
void AnswerFileDialog(const fs::path& file, bool& answered, ShownDialog& shown) {
  WhenModal([&answered, &shown, file](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr) << w->metaObject()->className();
    shown.folder = dialog->directory().absolutePath().toStdString();
    // The patterns of the filter the dialog starts with, "Name (*.a *.b)".
    const QString filter = dialog->selectedNameFilter();
    const QStringList patterns =
        filter.mid(filter.indexOf('(') + 1).chopped(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    shown.listed = dialog->directory().entryList(patterns).contains(QString::fromStdString(file.filename().string()));
    dialog->setDirectory(QString::fromStdString(file.parent_path().string()));
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(WaitFor([&] {
      edit->setText(QString::fromStdString(file.filename().string()));
      const QStringList chosen = dialog->selectedFiles();
      return !chosen.isEmpty() && chosen.front().toStdString() == file.string();
    }, std::chrono::seconds(10))) << dialog->selectedFiles().join(",").toStdString();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    answered = true;
  });
}

class SettingFileRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = FreshFolder("setting-files");
    v6cam::Options options = QvStandInOptions(kDe5Cid);
    options.headKinds = {2, 0, 0, 0, 4};
    camera = std::make_unique<v6cam::V6Camera>(options);
    ASSERT_TRUE(camera->Start()) << camera->Error();
    PointServerAt("SOFTWARE\\vey\\ZELO_V5", camera->SearchPort());
    ASSERT_NE(silent.Port(), 0);
    PointServerAt("SOFTWARE\\vey\\ZELO_V6", silent.Port());
    std::ofstream(ProgramRoot() / "prog" / "TORMAVEX.tbl") << "de5,127.0.0.1,qv5," << kDe5Cid << "\n";
    OpenBothHeads();
  }

  void TearDown() override {
    fs::remove(ProgramRoot() / "prog" / "TORMAVEX.tbl");
    Manager().OnCloseAll();
    if (auto* bar = dynamic_cast<CZeloBar*>(Frame().ZeloBar())) bar->DisconnectAll();
    WaitFor([] { return Heads().empty(); }, std::chrono::seconds(20));
    EXPECT_TRUE(WaitFor([] { return Frame().isEnabled(); }, std::chrono::seconds(20)));
    camera.reset();
  }

  void OpenBothHeads() {
    QPointer<QTimer> poll = AnswerCameraSelectionOnceItLists(2);
    ASSERT_TRUE(ClickMenuItem(kOpenCameraItem));
    ASSERT_TRUE(WaitFor([&] {
      const std::vector<CDevCtlDoc*> heads = Heads();
      if (heads.size() != 2) return false;
      for (CDevCtlDoc* head : heads)
        if (!head->IsCameraConnected() || !head->IsStateReady()) return false;
      return Frame().isEnabled();
    }, kConnectLimit)) << Heads().size() << BoxTexts();
    if (poll) poll->deleteLater();
    boxes.clear();
  }

  // A command of the File menu clicked in a head's window.
  void ClickInWindowOf(CDevCtlDoc& head, int item) {
    Frame().MdiArea()->setActiveSubWindow(head.GetViewFrame());
    ASSERT_TRUE(WaitFor([&] { return Frame().GetActiveDoc() == &head; }, kStepLimit));
    if (QApplication::activeWindow() != &Frame()) {
      Frame().activateWindow();
      (void)QTest::qWaitForWindowActive(&Frame());
    }
    ASSERT_TRUE(WaitFor([item] { return MenuItem(item) && MenuItem(item)->isEnabled(); }, kStepLimit)) << item;
    ASSERT_TRUE(ClickMenuItem(item)) << item;
  }

  std::string BoxTexts() const {
    std::string texts;
    for (const auto& call : boxes.calls()) texts += " [" + call.text + "]";
    return texts;
  }

  // A command of the head's File menu whose file dialog is answered with the file.
  void RunWithFile(CDevCtlDoc& head, int item, const fs::path& file, ShownDialog* shownOut = nullptr) {
    bool answered = false;
    ShownDialog shown;
    AnswerFileDialog(file, answered, shown);
    ASSERT_NO_FATAL_FAILURE(ClickInWindowOf(head, item));
    ASSERT_TRUE(WaitFor([&] { return answered && QApplication::activeModalWidget() == nullptr; }, kStepLimit));
    if (shownOut) *shownOut = shown;
  }

  std::set<std::string> FolderNames() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
  }

  static std::string Changes(const std::map<std::string, std::string>& before,
                             const std::map<std::string, std::string>& after) {
    std::string text;
    for (const auto& [name, value] : before)
      if (after.at(name) != value) text += " " + name + ": [" + value + "] -> [" + after.at(name) + "]";
    return text;
  }

  // What a head of the camera holds (the recording settings are each head's own).
  std::map<std::string, std::string> CameraValues(int head) const {
    std::map<std::string, std::string> values;
    for (const char* name : {"R_CFSZ", "R_SHUTTER", "R_SH_CUSTOM", "R_TSEL", "R_TRG_VAL", "R_MTBLK", "R_RECMETHOD",
                             "R_WB", "R_GAIN", "R_ENH", "R_GAM", "R_CHROMA", "R_KNEE", "R_RMSG", "R_LOWLIGHT",
                             "R_ESTMODE", "R_LUTSEL", "G_CURSEG_R"})
      values[name] = camera->tt.Value(head, name);
    return values;
  }

  platform::window::MessageBoxScript boxes;
  SilentSearchPort silent;
  fs::path folder;
  std::unique_ptr<v6cam::V6Camera> camera;
};

// Each pair of commands of a head's File menu, in each head's window: the file the first writes
// holds that head's settings (the camera's own texts) and nothing is left beside it; the same
// file, its rate, size and shutter changed as in a text editor, loaded back with the second sets
// those (the rate and size are the camera's, the shutter that head's), leaves every other setting
// of it and the other head's own settings as they were, and the status bar says how it ended.
TEST_F(SettingFileRoad, ASettingFileSavedAndLoadedBackChangesOnlyWhatTheFileChanged) {
  struct Pair {
    int save, load;
    const char* extension;
    const char* section;
    const char *rate, *size, *shutter;  // what the file is changed to
  } pairs[] = {{kSaveSettingItem, kLoadSettingItem, ".prm", "REC_PARAM0", "2000", "32x24", "4000"},
               {kSaveRecItem, kLoadRecItem, ".rec", "REC_PARAM", "4000", "16x12", "2000"}};
  const std::vector<CDevCtlDoc*> heads = Heads();
  ASSERT_EQ(heads.size(), 2u);
  // The stand-in's number of the head a window shows.
  auto number = [](CDevCtlDoc* head) { return std::atoi(head->GetHeadPortText().c_str()); };
  ASSERT_EQ((std::set<int>{number(heads[0]), number(heads[1])}), (std::set<int>{1, 5}));
  std::set<std::string> written;
  for (const Pair& pair : pairs) {
    for (CDevCtlDoc* shown : heads) {
      CDevCtlDoc& head = *shown;
      const int own = number(&head), other = own == 1 ? 5 : 1;
      const std::string name = "head" + std::to_string(own) + pair.extension;
      SCOPED_TRACE(name);
      const fs::path file = folder / name;
      const std::string path = file.string();
      const std::map<std::string, std::string> before = CameraValues(own), otherBefore = CameraValues(other);
      const std::string rateBefore = head.GetRecRateText(), sizeBefore = head.GetFrameSizeText();
      ASSERT_NO_FATAL_FAILURE(RunWithFile(head, pair.save, file));
      ASSERT_TRUE(fs::exists(file));
      KeepSample(file, name);
      written.insert(name);
      EXPECT_EQ(FolderNames(), written) << "a file left beside the saved one";
      auto key = [&](const char* k) { return platform::profile::getString(path, pair.section, k, "<none>", 256); };
      EXPECT_EQ(key("NICKNAME"), "de5") << ReadFile(file);
      EXPECT_EQ(key("CID"), std::to_string(kDe5Cid));
      EXPECT_EQ(key("FRAME_RATE_STR"), rateBefore);
      EXPECT_EQ(key("FRAME_SIZE_STR"), sizeBefore);
      EXPECT_EQ(key("SHUTTER"), before.at("R_SHUTTER"));
      EXPECT_EQ(key("TRIGGER"), v6cam::kDefaultTriggerPosition);
      EXPECT_EQ(key("WB"), v6cam::kDefaultWhiteBalance);
      if (pair.save == kSaveSettingItem) {
        // One head's window writes that head's settings alone.
        EXPECT_EQ(platform::profile::getInt(path, "PARAM", "CAMCOUNT", 0), 1);
        EXPECT_EQ(platform::profile::getSectionNames(path, 4096), (std::vector<std::string>{"PARAM", pair.section}));
      }

      for (auto [k, value] : {std::pair{"FRAME_RATE_STR", pair.rate}, std::pair{"FRAME_SIZE_STR", pair.size},
                              std::pair{"SHUTTER", pair.shutter}})
        ASSERT_TRUE(platform::profile::writeString(path, pair.section, k, value));
      // The load starts where the file was saved and lists it.
      ShownDialog dialog;
      ASSERT_NO_FATAL_FAILURE(RunWithFile(head, pair.load, file, &dialog));
      EXPECT_EQ(fs::path(dialog.folder), folder);
      EXPECT_TRUE(dialog.listed);
      std::map<std::string, std::string> expected = before;
      expected["R_SHUTTER"] = pair.shutter;
      EXPECT_TRUE(WaitFor([&] { return CameraValues(own) == expected; }, kStepLimit))
          << Changes(before, CameraValues(own)) << BoxTexts();
      EXPECT_TRUE(WaitFor([&] { return head.GetRecRateText() == pair.rate && head.GetFrameSizeText() == pair.size; },
                          kStepLimit))
          << head.GetRecRateText() << " " << head.GetFrameSizeText();
      const std::string told = "Recording settings of " + name + " set to '" + head.GetDisplayName() + "'.";
      EXPECT_TRUE(WaitFor([&] { return Frame().statusBar()->currentMessage().toStdString() == told; }, kStepLimit))
          << Frame().statusBar()->currentMessage().toStdString();
      // The other head's own settings were not touched.
      EXPECT_EQ(CameraValues(other), otherBefore) << "head " << other << ":" << Changes(otherBefore, CameraValues(other));
      EXPECT_EQ(BoxTexts(), "");
      boxes.clear();
    }
  }
}

}  // namespace
}  // namespace pelmora::road
