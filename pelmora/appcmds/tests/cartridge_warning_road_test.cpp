// Two commands of the menus driven through the program as a user drives them: "Open Data
// Cartridge..." imports a scene of an older recorder's cartridge through the import server the
// program registers, and "Warning Display" shows and hides the multi-camera bar's warning log.
#include <QPushButton>
#include <QTableWidget>

#include <fstream>
#include <sstream>

#include "cif2pkvd/cartridge/testing/CartridgeFixture.h"
#include "cif2pkvd/convert/Texts.h"
#include "pelmora/appcmds/tests/CartridgeRoad.h"
#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/pkvdfiles/testing/RecordingMaker.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora::road {
namespace {

namespace fx = cif2pkvd::testing;

constexpr int kWarningDisplay = 33049;
constexpr int kFinishedString = 78;  // "Format Conversion finished"

std::string ErrorLogText() {
  std::stringstream text;
  text << std::ifstream((ProgramRoot() / "prog" / "PelmoraError.log").string()).rdbuf();
  return text.str();
}

// The program's warning log (dialog template 446).
QWidget* WarningLog() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QStringLiteral("id446")) return w;
  return nullptr;
}

TEST(CartridgeRoad, OpenDataCartridgeImportsTheChosenSceneAndOpensIt) {
  const fs::path folder = FreshFolder("cartridge");
  fs::create_directories(folder / "tape");
  fx::ViSpec scene;
  scene.first = scene.rangeA = 10;
  scene.last = scene.rangeB = 14;
  scene.refRowBytes = 8;
  const std::string cartridge = fx::WriteCartridge((folder / "tape").string(), {{"vi  ", fx::ViScene(scene)}});
  const std::string recorded = (folder / "imported.pkv").string();
  AppOptions& options = App().options;
  const std::string root = options.option.rootFolder;
  options.option.rootFolder = folder.string();
  platform::window::MessageBoxScript boxes;
  const std::string logBefore = ErrorLogText();

  // The cartridge file, then the server's scene list (its only scene), then the recorded file.
  bool scenesShown = false;
  ASSERT_TRUE(StartCartridgeImport(cartridge, recorded, [&](QWidget* scenes) {
    scenesShown = scenes->objectName() == QStringLiteral("CSceneSelectDlg");
    auto* list = scenes->findChild<QTableWidget*>(QStringLiteral("201"));
    if (list) list->selectRow(0);
    if (auto* ok = scenes->findChild<QPushButton*>(QStringLiteral("1"))) ok->click();
  }));
  ASSERT_TRUE(WaitFor([&] {
    CLuvexDoc* doc = Manager().ActiveDocument();
    return doc && doc->GetPathName() == recorded;
  }));
  options.option.rootFolder = root;
  EXPECT_TRUE(scenesShown) << "the import server's scene list";
  EXPECT_TRUE(fs::file_size(recorded) > 0);
  EXPECT_EQ(options.option.dataCartridge, (folder / "tape").string() + "/");
  ASSERT_EQ(boxes.calls().size(), 1u) << "nothing but the end of the import is told";
  EXPECT_EQ(boxes.calls().back().text, LoadString(kFinishedString));
  // A finished import is no failure: the error log gains nothing.
  EXPECT_EQ(ErrorLogText(), logBefore);
  Manager().OnCloseAll();
}

// A chosen file that holds no cartridge: the import server refuses it, the user is told its
// reason once, in its own words, and nothing opens; the main window stays usable.
TEST(CartridgeRoad, AFileThatIsNoCartridgeIsRefusedWithTheServersReason) {
  const fs::path folder = FreshFolder("no_cartridge");
  const std::string notCartridge = (folder / "imge.dat").string();
  std::ofstream(notCartridge) << "no cartridge here";
  platform::window::MessageBoxScript boxes;
  WhenModal([&](QWidget* open) { AnswerFileDialog(open, notCartridge); });
  ASSERT_TRUE(ClickMenuItemOnceEnabled(kOpenDataCartridge));
  ASSERT_TRUE(WaitFor([&] { return !boxes.calls().empty(); }));
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no recorded file is asked for";
  // The server's reason as it is, not wrapped as an exception of the program's.
  EXPECT_EQ(boxes.calls().front().text, cif2pkvd::FormatText(115, notCartridge));
  EXPECT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(Manager().ActiveDocument(), nullptr);
  EXPECT_TRUE(Frame().isEnabled());
}

TEST(WarningDisplayRoad, TheCommandShowsAndHidesTheWarningLog) {
  const fs::path folder = FreshFolder("warning_display");
  const std::string path = testkit::WriteJdRecording((folder / "rec.pkv").string(), {.blocks = {{0, 4}}});
  ASSERT_NE(Manager().OpenDocument(path), nullptr);
  QApplication::processEvents();
  QWidget* log = WarningLog();
  ASSERT_NE(log, nullptr) << "the bar made its warning log at start";
  AppOptions& options = App().options;
  ASSERT_FALSE(log->isVisible()) << "left closed by the options";
  ASSERT_TRUE(ClickMenuItemOnceEnabled(kWarningDisplay));
  ASSERT_TRUE(WaitFor([&] { return log->isVisible(); }));
  EXPECT_EQ(options.option.warningDispEnable, 1);
  ASSERT_TRUE(ClickMenuItemOnceEnabled(kWarningDisplay));
  ASSERT_TRUE(WaitFor([&] { return !log->isVisible(); }));
  EXPECT_EQ(options.option.warningDispEnable, 0);
  Manager().OnCloseAll();
}

}  // namespace
}  // namespace pelmora::road
