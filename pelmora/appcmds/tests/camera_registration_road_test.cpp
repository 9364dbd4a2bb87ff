// Camera > Camera Registration as a user reaches it: the menu item runs the registration dialog
// over the camera table beside the program, and OK writes the camera added; a new user, with no
// table yet, is told so in the program's language, and so is a user whose table cannot be written.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/camdocs/camsel/CameraAddDlg.h"
#include "platform/window/MessageBox.h"

namespace pelmora::road {
namespace {

TEST(CameraRegistrationRoad, MenuItemRunsTheDialogOverTheProgramsCameraTable) {
  platform::window::MessageBoxScript boxes;
  const fs::path table = ProgramRoot() / "prog" / "TORMAVEX.tbl";
  std::ofstream(table) << "# bench\nalpha,192.168.0.10,jdr5,12\n";
  bool answered = false;
  WhenModal([&answered](QWidget* w) {
    auto* dialog = dynamic_cast<CCameraAddDlg*>(w);
    ASSERT_NE(dialog, nullptr) << w->metaObject()->className();
    EXPECT_EQ(dialog->List()->GetItemCount(), 1);
    ASSERT_TRUE(dialog->SelectType("ZR-5"));
    dialog->SetInput("beta", "192.168.0.11", "13");
    dialog->OnAdd();
    dialog->OnOK();
    answered = true;
  });
  ASSERT_TRUE(ClickMenuItemOnceEnabled(32828));
  ASSERT_TRUE(WaitFor([&] { return answered && QApplication::activeModalWidget() == nullptr; }));
  std::stringstream written;
  written << std::ifstream(table).rdbuf();
  EXPECT_EQ(written.str(), "# bench\nalpha,192.168.0.10,jdr5,12\nbeta,192.168.0.11,jdr5,13\n");
  EXPECT_TRUE(boxes.calls().empty());
  fs::remove(table);
}

std::string FileText(const fs::path& path) {
  std::stringstream text;
  text << std::ifstream(path).rdbuf();
  return text.str();
}

TEST(CameraRegistrationRoad, WithoutATableTheNoticeIsInTheProgramsLanguageAndInTheErrorLog) {
  const fs::path table = ProgramRoot() / "prog" / "TORMAVEX.tbl";
  const fs::path log = ProgramRoot() / "prog" / "PelmoraError.log";
  fs::remove(table);
  const LangId language = CurrentLanguage();
  struct Case {
    LangId language;
    std::string text;
  };
  for (const Case& c : {Case{kLangEnglish, "No Camera Registration.\n(" + table.string() + " was not found.)"},
                        Case{kLangJapanese, "カメラが登録されていません。\n(" + table.string() + " が見つかりません。)"}}) {
    SCOPED_TRACE(c.language);
    ASSERT_TRUE(SetCurrentLanguage(c.language));
    const std::string before = FileText(log);
    platform::window::MessageBoxScript boxes;
    bool answered = false;
    WhenModal([&answered](QWidget* w) {
      ASSERT_NE(dynamic_cast<CCameraAddDlg*>(w), nullptr) << w->metaObject()->className();
      answered = true;
      ASSERT_TRUE(ClickButton(w, 2));
    });
    ASSERT_TRUE(ClickMenuItemOnceEnabled(32828));
    ASSERT_TRUE(WaitFor([&] { return answered && QApplication::activeModalWidget() == nullptr; }));
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls().front().text, c.text);
    // The log's line is the notice with its line break as a blank.
    std::string line = c.text;
    std::replace(line.begin(), line.end(), '\n', ' ');
    EXPECT_NE(FileText(log).substr(before.size()).find(", Pelmora, " + line + "\n"), std::string::npos)
        << FileText(log).substr(before.size());
    // Cancel writes no table: the next run is a new user's again.
    EXPECT_FALSE(fs::exists(table));
  }
  SetCurrentLanguage(language);
}

// OK over a table that cannot be written keeps the dialog open and tells why, in the program's
// language, in a box and in the error log. The table's place is taken by a folder, so the file
// cannot be created whoever runs the program.
TEST(CameraRegistrationRoad, ATableThatCannotBeWrittenIsToldInTheProgramsLanguageAndInTheErrorLog) {
  const fs::path table = ProgramRoot() / "prog" / "TORMAVEX.tbl";
  const fs::path log = ProgramRoot() / "prog" / "PelmoraError.log";
  fs::remove_all(table);
  fs::create_directory(table);
  const std::string reason = table.string() + ": " + std::strerror(EISDIR) + "\n";
  const LangId language = CurrentLanguage();
  struct Case {
    LangId language;
    std::string text;
  };
  for (const Case& c : {Case{kLangEnglish, "Can't open\n" + reason}, Case{kLangJapanese, "ファイルを開けません。\n" + reason}}) {
    SCOPED_TRACE(c.language);
    ASSERT_TRUE(SetCurrentLanguage(c.language));
    const std::string before = FileText(log);
    platform::window::MessageBoxScript boxes;
    bool answered = false;
    WhenModal([&](QWidget* w) {
      ASSERT_NE(dynamic_cast<CCameraAddDlg*>(w), nullptr) << w->metaObject()->className();
      ASSERT_TRUE(ClickButton(w, 1));
      // The notice was answered and the dialog stays for the user to cancel or try again.
      EXPECT_EQ(QApplication::activeModalWidget(), w);
      EXPECT_EQ(boxes.calls().size(), 1u);
      answered = true;
      ASSERT_TRUE(ClickButton(w, 2));
    });
    ASSERT_TRUE(ClickMenuItemOnceEnabled(32828));
    ASSERT_TRUE(WaitFor([&] { return answered && QApplication::activeModalWidget() == nullptr; }));
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls().front().text, c.text);
    std::string line = c.text;
    std::replace(line.begin(), line.end(), '\n', ' ');
    EXPECT_NE(FileText(log).substr(before.size()).find(", Pelmora, " + line), std::string::npos)
        << FileText(log).substr(before.size());
  }
  SetCurrentLanguage(language);
  fs::remove_all(table);
}

}  // namespace
}  // namespace pelmora::road
