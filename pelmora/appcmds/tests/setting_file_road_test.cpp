// The recording-setting files of a camera window through the program as main() builds it, with a
// DE-5 camera of two heads from the V5 stand-in: File > Save Recording Setting to file... and
// File > Load Recording Setting from file... of a head's window, the file dialogs answered as a
// user answers them.
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "pelmora/appcmds/tests/CameraStandIns.h"
#include "pelmora/appcmds/tests/JdCameraRoad.h"
#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/appcmds/tests/SettingsShown.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/camsel/CameraSelect.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"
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
constexpr uint16_t kWkCid = 7;
constexpr auto kConnectLimit = std::chrono::seconds(60);
constexpr auto kStepLimit = std::chrono::seconds(30);

std::string ReadFile(const fs::path& file) {
  std::ostringstream text;
  text << std::ifstream(file.string()).rdbuf();
  return text.str();
}

// The camera windows' documents open: every camera's, or the QV cameras' heads only.
std::vector<CDevCtlDoc*> CameraWindows(bool qvOnly) {
  std::vector<CDevCtlDoc*> docs;
  for (int t = kTmplV4; t <= kTmplZelo; ++t)
    for (CDocument* d : Manager().GetTemplate(t)->Documents())
      if (auto* doc = dynamic_cast<CDevCtlDoc*>(d); doc && (!qvOnly || doc->IsQvModel())) docs.push_back(doc);
  return docs;
}
std::vector<CDevCtlDoc*> Heads() { return CameraWindows(true); }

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

// What the roads of the setting files share: the camera stand-in, the File menu's commands of a
// camera window and their file dialogs answered as a user answers them, the boxes shown.
class SettingFileCommands : public ::testing::Test {
 protected:
  void TearDown() override {
    fs::remove(ProgramRoot() / "prog" / "TORMAVEX.tbl");
    Manager().OnCloseAll();
    if (auto* bar = dynamic_cast<CZeloBar*>(Frame().ZeloBar())) bar->DisconnectAll();
    WaitFor([] { return CameraWindows(false).empty(); }, std::chrono::seconds(20));
    EXPECT_TRUE(WaitFor([] { return Frame().isEnabled(); }, std::chrono::seconds(20)));
    camera.reset();
  }

  // A command of the File menu clicked in a head's window.
  void ClickInWindowOf(CDevCtlDoc& head, int item) {
    Frame().MdiArea()->setActiveSubWindow(head.GetViewFrame());
    ASSERT_TRUE(WaitFor([&] { return Frame().GetActiveDoc() == &head; }, kStepLimit));
    if (QApplication::activeWindow() != &Frame()) {
      Frame().activateWindow();
      (void)QTest::qWaitForWindowActive(&Frame());
    }
    ASSERT_TRUE(ClickMenuItemOnceEnabled(item, "the File menu's command in the head's window", kStepLimit));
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

  platform::window::MessageBoxScript boxes;
  SilentSearchPort silent;
  fs::path folder;
  std::unique_ptr<v6cam::V6Camera> camera;
};

class SettingFileRoad : public SettingFileCommands {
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

  void OpenBothHeads() {
    QPointer<QTimer> poll = AnswerCameraSelectionOnceItLists(2);
    ASSERT_TRUE(ClickMenuItemOnceEnabled(kOpenCameraItem));
    ASSERT_TRUE(WaitFor([&] {
      const std::vector<CDevCtlDoc*> heads = Heads();
      if (heads.size() != 2) return false;
      // A head's window is ready for its files once it has read the head's settings.
      for (CDevCtlDoc* head : heads)
        if (!head->IsCameraConnected() || !head->IsStateReady() || !ShowsItsSettings(*head)) return false;
      return Frame().isEnabled();
    }, kConnectLimit)) << Heads().size() << BoxTexts() << SettingsShown();
    if (poll) poll->deleteLater();
    boxes.clear();
  }

  static std::string SettingsShown() {
    std::string shown;
    for (CDevCtlDoc* head : Heads()) shown += " " + road::SettingsShown(*head);
    return shown;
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

  // What a head of the camera holds (the recording settings are each head's own; the frame rate
  // and size are the camera's, see RateAndSize).
  std::map<std::string, std::string> CameraValues(int head) const {
    std::map<std::string, std::string> values;
    for (const char* name : {"R_SHUTTER", "R_SH_CUSTOM", "R_TSEL", "R_TRG_VAL", "R_MTBLK", "R_RECMETHOD",
                             "R_WB", "R_GAIN", "R_ENH", "R_GAM", "R_CHROMA", "R_KNEE", "R_RMSG", "R_LOWLIGHT",
                             "R_ESTMODE", "R_LUTSEL", "G_CURSEG_R"})
      values[name] = camera->tt.Value(head, name);
    return values;
  }

  // The frame rate and size the camera records with, for all its heads.
  std::pair<std::string, std::string> RateAndSize() const { return camera->tt.FrameRateAndSize(); }

  // The camera's own settings a head's files do not carry, which a load must leave alone.
  std::map<std::string, std::string> CameraWideValues() const {
    std::map<std::string, std::string> values;
    for (const char* name : {"G_LLSW", "G_LOWLIGHT", "G_DEVID", "G_SEGCNT"}) values[name] = camera->tt.Value(name);
    return values;
  }

  // The sets the camera was sent since the last ClearSets, as "head:COMMAND=values" (the
  // choice of the head a command reaches left out).
  std::multiset<std::string> SetsSent() const {
    std::multiset<std::string> sent;
    for (const v6cam::TtCamera::SetRequest& set : camera->tt.Sets()) {
      if (set.name == "L_CHP_CMD") continue;
      std::string text = std::to_string(set.head) + ":" + set.name + "=";
      for (size_t i = 0; i < set.values.size(); ++i) text += (i ? " " : "") + set.values[i];
      sent.insert(text);
    }
    return sent;
  }
  // The sets of SetsSent that do not set the head `head` to a value the file holds: each
  // command is the camera's for one key of the file and carries that key's value; the frame size
  // entry (R_CFSZ) is one of the camera's list, chosen for the file's rate and size, and a
  // custom shutter value selects the custom shutter first.
  static std::string SetsNotFromFile(const std::multiset<std::string>& sent, int head, const std::string& path,
                                     const char* section) {
    static const std::map<std::string, std::string> kKeyOf = {
        {"R_SHUTTER", "SHUTTER"}, {"R_SH_CUSTOM", "SHUTTER_VAL"}, {"R_KNEE", "KNEE"}, {"R_TSEL", "TRIGGER"},
        {"R_TRG_VAL", "TRIGGER_VAL"}, {"R_RECMETHOD", "REC_METHOD"}, {"R_MTBLK", "REC_NUMBLK"}, {"R_GAIN", "GAIN"},
        {"R_GAM", "GAMMA"}, {"R_ENH", "ENHANCE"}, {"R_CHROMA", "CHROMA"}, {"R_WB", "WB"}, {"R_RMSG", "COMMENT"},
        {"R_ESTMODE", "ESTMODE"}, {"R_LUTSEL", "LUT_SEL"}, {"G_DEVID", "ID"}};
    auto fileValue = [&](const std::string& key) {
      return platform::profile::getString(path, section, key.c_str(), "<not in the file>", 4096);
    };
    std::string wrong;
    for (const std::string& set : sent) {
      const size_t colon = set.find(':'), equals = set.find('=');
      const std::string name = set.substr(colon + 1, equals - colon - 1), value = set.substr(equals + 1);
      bool fromFile = std::atoi(set.c_str()) == head;
      if (name == "R_CFSZ") {
        fromFile = fromFile && fileValue("FRAME_RATE_STR") != "<not in the file>";
      } else if (name == "R_SHUTTER" && value == "CUSTOM") {
        fromFile = fromFile && fileValue("SHUTTER_VAL") != "<not in the file>";
      } else {
        const auto key = kKeyOf.find(name);
        fromFile = fromFile && key != kKeyOf.end() && fileValue(key->second) == value;
      }
      if (!fromFile) wrong += " [" + set + "]";
    }
    return wrong;
  }
  static std::string Listed(const std::multiset<std::string>& texts) {
    std::string list;
    for (const std::string& text : texts) list += " [" + text + "]";
    return list;
  }
};

// Each pair of commands of a head's File menu, in each head's window: the file the first writes
// holds that head's settings (the camera's own texts) and nothing is left beside it; the same
// file, its rate, size and shutter changed as in a text editor, loaded back with the second sets
// those (the rate and size are the camera's, which both heads' windows then show, the shutter that
// head's), leaves every other setting of it and the other head's own settings as they were, and
// the status bar says how it ended.
TEST_F(SettingFileRoad, ASettingFileSavedAndLoadedBackChangesOnlyWhatTheFileChanged) {
  struct Pair {
    int save, load;
    const char* extension;
    const char* section;
    // What the file is changed to in the first and the second head's window: each load moves
    // the camera's rate and size away from what the load before it set.
    struct {
      const char *rate, *size, *shutter;
    } change[2];
  } pairs[] = {{kSaveSettingItem, kLoadSettingItem, ".prm", "REC_PARAM0", {{"2000", "32x24", "4000"}, {"4000", "16x12", "4000"}}},
               {kSaveRecItem, kLoadRecItem, ".rec", "REC_PARAM", {{"1000", "64x48", "2000"}, {"2000", "32x24", "2000"}}}};
  const std::vector<CDevCtlDoc*> heads = Heads();
  ASSERT_EQ(heads.size(), 2u);
  // The stand-in's number of the head a window shows.
  auto number = [](CDevCtlDoc* head) { return std::atoi(head->GetHeadPortText().c_str()); };
  ASSERT_EQ((std::set<int>{number(heads[0]), number(heads[1])}), (std::set<int>{1, 5}));
  std::set<std::string> written;
  for (const Pair& pair : pairs) {
    for (size_t window = 0; window < heads.size(); ++window) {
      CDevCtlDoc& head = *heads[window];
      CDevCtlDoc& otherHead = *heads[1 - window];
      const auto& change = pair.change[window];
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
      EXPECT_EQ(RateAndSize(), std::pair(rateBefore, sizeBefore)) << "the file's rate and size are not the camera's";
      EXPECT_EQ(key("SHUTTER"), before.at("R_SHUTTER"));
      EXPECT_EQ(key("TRIGGER"), v6cam::kDefaultTriggerPosition);
      EXPECT_EQ(key("WB"), v6cam::kDefaultWhiteBalance);
      if (pair.save == kSaveSettingItem) {
        // One head's window writes that head's settings alone.
        EXPECT_EQ(platform::profile::getInt(path, "PARAM", "CAMCOUNT", 0), 1);
        EXPECT_EQ(platform::profile::getSectionNames(path, 4096), (std::vector<std::string>{"PARAM", pair.section}));
      }

      for (auto [k, value] : {std::pair{"FRAME_RATE_STR", change.rate}, std::pair{"FRAME_SIZE_STR", change.size},
                              std::pair{"SHUTTER", change.shutter}})
        ASSERT_TRUE(platform::profile::writeString(path, pair.section, k, value));
      // The load starts where the file was saved and lists it.
      ShownDialog dialog;
      const std::map<std::string, std::string> cameraBefore = CameraWideValues();
      camera->tt.ClearSets();
      ASSERT_NO_FATAL_FAILURE(RunWithFile(head, pair.load, file, &dialog));
      EXPECT_EQ(fs::path(dialog.folder), folder);
      EXPECT_TRUE(dialog.listed);
      std::map<std::string, std::string> expected = before;
      expected["R_SHUTTER"] = change.shutter;
      EXPECT_TRUE(WaitFor([&] { return CameraValues(own) == expected; }, kStepLimit))
          << Changes(before, CameraValues(own)) << BoxTexts();
      EXPECT_TRUE(WaitFor([&] { return head.GetRecRateText() == change.rate && head.GetFrameSizeText() == change.size; },
                          kStepLimit))
          << head.GetRecRateText() << " " << head.GetFrameSizeText();
      const std::pair<std::string, std::string> fileRateAndSize{change.rate, change.size};
      EXPECT_TRUE(WaitFor([&] { return RateAndSize() == fileRateAndSize; }, kStepLimit))
          << RateAndSize().first << " " << RateAndSize().second;
      EXPECT_TRUE(WaitFor([&] {
        return otherHead.GetRecRateText() == change.rate && otherHead.GetFrameSizeText() == change.size;
      }, kStepLimit)) << otherHead.GetRecRateText() << " " << otherHead.GetFrameSizeText();
      const std::string told = "Recording settings of " + name + " set to '" + head.GetDisplayName() + "'.";
      EXPECT_TRUE(WaitFor([&] { return Frame().statusBar()->currentMessage().toStdString() == told; }, kStepLimit))
          << Frame().statusBar()->currentMessage().toStdString();
      // The other head's own settings were not touched, nor the camera's own.
      EXPECT_EQ(CameraValues(other), otherBefore) << "head " << other << ":" << Changes(otherBefore, CameraValues(other));
      EXPECT_EQ(CameraWideValues(), cameraBefore) << Changes(cameraBefore, CameraWideValues());
      // What the camera was sent is the file's values for the head: its shutter among them,
      // and nothing the file does not hold.
      const std::multiset<std::string> sent = SetsSent();
      EXPECT_EQ(sent.count(std::to_string(own) + ":R_SHUTTER=" + change.shutter), 1u) << Listed(sent);
      EXPECT_EQ(SetsNotFromFile(sent, own, path, pair.section), "") << Listed(sent);
      EXPECT_EQ(BoxTexts(), "");
      boxes.clear();
    }
  }
}

// A setting file that holds some keys only (the others deleted in a text editor): its load sets
// what it holds and leaves every other setting of the camera as the camera has it; the camera is
// sent nothing else, and the status bar says the file was set.
TEST_F(SettingFileRoad, ASettingFileWithoutSomeKeysLeavesThoseSettingsAsTheyWere) {
  const struct {
    int save, load;
    const char *name, *section;
  } files[] = {{kSaveSettingItem, kLoadSettingItem, "half.prm", "REC_PARAM0"},
               {kSaveRecItem, kLoadRecItem, "half.rec", "REC_PARAM"}};
  CDevCtlDoc& head = *Heads().back();
  const int own = std::atoi(head.GetHeadPortText().c_str());
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    const fs::path file = folder / f.name;
    const std::string path = file.string();
    ASSERT_NO_FATAL_FAILURE(RunWithFile(head, f.save, file));
    // Everything but the camera's name and the shutter taken out; the shutter changed.
    const std::string shutter = camera->tt.Value(own, "R_SHUTTER") == "4000" ? "2000" : "4000";
    for (const std::string& line : platform::profile::getSection(path, f.section, 65536)) {
      const std::string key = line.substr(0, line.find('='));
      if (key != "NICKNAME" && key != "IPADDRESS" && key != "CID" && key != "DEV_TYPE")
        ASSERT_TRUE(platform::profile::writeString(path, f.section, key.c_str(), nullptr)) << key;
    }
    ASSERT_TRUE(platform::profile::writeString(path, f.section, "SHUTTER", shutter.c_str()));
    KeepSample(file, f.name);
    std::map<std::string, std::string> expected = CameraValues(own);
    expected["R_SHUTTER"] = shutter;
    const std::map<std::string, std::string> cameraBefore = CameraWideValues();
    const std::pair<std::string, std::string> rateAndSize = RateAndSize();
    camera->tt.ClearSets();
    ASSERT_NO_FATAL_FAILURE(RunWithFile(head, f.load, file));
    const std::string told = "Recording settings of " + std::string(f.name) + " set to '" + head.GetDisplayName() + "'.";
    EXPECT_TRUE(WaitFor([&] { return Frame().statusBar()->currentMessage().toStdString() == told; }, kStepLimit))
        << Frame().statusBar()->currentMessage().toStdString() << BoxTexts();
    EXPECT_EQ(CameraValues(own), expected) << Changes(expected, CameraValues(own));
    EXPECT_EQ(CameraWideValues(), cameraBefore) << Changes(cameraBefore, CameraWideValues());
    EXPECT_EQ(RateAndSize(), rateAndSize);
    EXPECT_EQ(SetsSent(), std::multiset<std::string>{std::to_string(own) + ":R_SHUTTER=" + shutter})
        << Listed(SetsSent());
    EXPECT_EQ(BoxTexts(), "");
    boxes.clear();
  }
}

// A WK-1 camera's window, which carries out the commands of the QV cameras' windows.
class WkSettingFileRoad : public SettingFileCommands {
 protected:
  void SetUp() override {
    folder = FreshFolder("wk-setting-files");
    camera = std::make_unique<v6cam::V6Camera>(WkStandInOptions(kWkCid));
    ASSERT_TRUE(camera->Start()) << camera->Error();
    PointServerAt("SOFTWARE\\vey\\ZELO_V6", camera->SearchPort());
    ASSERT_NE(silent.Port(), 0);
    PointServerAt("SOFTWARE\\vey\\ZELO_V5", silent.Port());
    std::ofstream(ProgramRoot() / "prog" / "TORMAVEX.tbl") << "wk,127.0.0.1,wk1," << kWkCid << "\n";
    QPointer<QTimer> poll = AnswerCameraSelectionOnceItLists(1);
    ASSERT_TRUE(ClickMenuItemOnceEnabled(kOpenCameraItem));
    ASSERT_TRUE(WaitFor([&] {
      const std::vector<CDevCtlDoc*> docs = CameraWindows(false);
      wk = docs.size() == 1 ? docs.front() : nullptr;
      return wk && wk->IsCameraConnected() && wk->IsStateReady() && Frame().isEnabled();
    }, kConnectLimit)) << CameraWindows(false).size() << BoxTexts();
    if (poll) poll->deleteLater();
    boxes.clear();
  }

  CDevCtlDoc* wk = nullptr;
};

// Load Recording Setting from file... of the WK window through the program's own open dialog: a
// file the dialog takes that is no recording-setting file (a camera parameter file's settings under
// a .rec name) sets nothing, a box and the error log say why, and the next load still starts where
// the last setting file was saved, whose settings then load.
TEST_F(WkSettingFileRoad, AFileThatIsNoRecordingSettingFileSetsNothingAndIsTold) {
  const fs::path saved = folder / "wk.rec";
  ASSERT_NO_FATAL_FAILURE(RunWithFile(*wk, kSaveRecItem, saved));
  ASSERT_TRUE(fs::exists(saved));
  EXPECT_EQ(platform::profile::getString(saved.string(), "REC_PARAM", "CID", "", 256), std::to_string(kWkCid))
      << ReadFile(saved);
  const fs::path unreadable = FreshFolder("wk-setting-files-elsewhere") / "camera.rec";
  std::ofstream(unreadable.string()) << "[PARAM]\nCAMCOUNT=1\n[REC_PARAM0]\nCID=7\nSHUTTER=2000\n";
  const std::string shutter = camera->tt.Value("R_SHUTTER");
  ASSERT_NE(shutter, "2000");
  const fs::path log = ProgramRoot() / "prog" / "PelmoraError.log";
  const size_t logged = ReadFile(log).size();

  ASSERT_NO_FATAL_FAILURE(RunWithFile(*wk, kLoadRecItem, unreadable));
  ASSERT_TRUE(WaitFor([&] { return !boxes.calls().empty(); }, kStepLimit));
  EXPECT_EQ(boxes.calls().size(), 1u) << BoxTexts();
  const std::string box = boxes.calls().front().text;
  EXPECT_NE(box.find("cannot be read: " + unreadable.string() + ": holds no REC_PARAM section"), std::string::npos)
      << box;
  EXPECT_NE(box.find("Nothing was set to '" + wk->GetDisplayName() + "'"), std::string::npos) << box;
  EXPECT_EQ(camera->tt.Value("R_SHUTTER"), shutter);
  EXPECT_EQ(Frame().statusBar()->currentMessage().toStdString().find("Recording settings of"), std::string::npos)
      << Frame().statusBar()->currentMessage().toStdString();
  const std::string logText = ReadFile(log);
  EXPECT_NE(logText.find(unreadable.string(), std::min(logged, logText.size())), std::string::npos) << logText;
  boxes.clear();

  ShownDialog shown;
  ASSERT_NO_FATAL_FAILURE(RunWithFile(*wk, kLoadRecItem, saved, &shown));
  EXPECT_EQ(fs::path(shown.folder), folder);
  const std::string told = "Recording settings of wk.rec set to '" + wk->GetDisplayName() + "'.";
  EXPECT_TRUE(WaitFor([&] { return Frame().statusBar()->currentMessage().toStdString() == told; }, kStepLimit))
      << Frame().statusBar()->currentMessage().toStdString() << BoxTexts();
  EXPECT_EQ(BoxTexts(), "");
}


// A JD camera's window: the camera parameter file it saved, its comment changed in a text
// editor, loaded back while the camera refuses to take a comment: the load goes on with the rest,
// and a box names the comment as not set, where the status bar would say the file was set.
class JdSettingFileRoad : public JdCameraRoad {};

TEST_F(JdSettingFileRoad, ASettingTheCameraRefusesIsNamedAndTheLoadIsNotToldAsSet) {
  ASSERT_TRUE(camera);
  const fs::path folder = FreshFolder("jd-setting-files");
  Register("jd1", "T4", "1");
  CZeloDoc* doc = OpenCamera();
  ASSERT_NE(doc, nullptr);
  boxes.clear();
  const auto run = [&](int item, const fs::path& file) {
    bool answered = false;
    ShownDialog shown;
    AnswerFileDialog(file, answered, shown);
    ASSERT_TRUE(ClickCommand(item, "the JD camera's window"));
    ASSERT_TRUE(WaitFor([&] { return answered && QApplication::activeModalWidget() == nullptr; }, kStepLimit));
  };
  const fs::path file = folder / "jd.prm";
  ASSERT_NO_FATAL_FAILURE(run(kSaveSettingItem, file));
  ASSERT_TRUE(fs::exists(file));
  const std::string path = file.string();
  const std::string comment = platform::profile::getString(path, "REC_PARAM0", "COMMENT", "<none>", 256);
  ASSERT_NE(comment, "<none>") << ReadFile(file);
  ASSERT_TRUE(platform::profile::writeString(path, "REC_PARAM0", "COMMENT", (comment + " changed").c_str()));
  camera->faults.ttHandling.Set("R_RMSG", v3cam::TtHandling::kRefuse);
  Frame().statusBar()->clearMessage();

  ASSERT_NO_FATAL_FAILURE(run(kLoadSettingItem, file));
  ASSERT_TRUE(WaitFor([&] { return !boxes.calls().empty(); }, kStepLimit))
      << Frame().statusBar()->currentMessage().toStdString();
  ASSERT_EQ(boxes.calls().size(), 1u) << BoxTexts(boxes);
  EXPECT_EQ(boxes.calls().front().text, "Recording settings of jd.prm not all set to '" + doc->GetDisplayName() +
                                            "'.\nNot set: COMMENT.");
  EXPECT_FALSE(camera->ReceivedTexts("R_RMSG").empty()) << "the comment was never sent";
  EXPECT_EQ(Frame().statusBar()->currentMessage().toStdString().find("Recording settings of"), std::string::npos)
      << Frame().statusBar()->currentMessage().toStdString();
  boxes.clear();

  // Taken again, the same file sets everything and says so.
  camera->faults.ttHandling.Set("R_RMSG", v3cam::TtHandling::kAnswer);
  ASSERT_NO_FATAL_FAILURE(run(kLoadSettingItem, file));
  const std::string told = "Recording settings of jd.prm set to '" + doc->GetDisplayName() + "'.";
  EXPECT_TRUE(WaitFor([&] { return Frame().statusBar()->currentMessage().toStdString() == told; }, kStepLimit))
      << Frame().statusBar()->currentMessage().toStdString() << BoxTexts(boxes);
  EXPECT_EQ(BoxTexts(boxes), "");
}

}  // namespace
}  // namespace pelmora::road
