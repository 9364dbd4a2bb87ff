// Path functions, the folder browser with its New Folder button and the file dialogs: a missing
// starting folder (retry, desktop), the extension from the filter and the overwrite question.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/ui/FileDlg2.h"
#include "common/ui/FolderBrowser.h"
#include "common/ui/PathFunctions.h"
#include "common/ui/tests/UiTestKit.h"
#include "platform/window/MessageBox.h"
#include "platform/window/QtWindow.h"
#include "ulvolib/Utility/StringTableText.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
namespace pw = platform::window;
using uitest::ModalAnswers;

class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("common_ui_paths_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string P(const std::string& relative) const { return (dir_ / relative).string(); }
  std::string Touch(const std::string& relative) const {
    std::ofstream(dir_ / relative) << "x";
    return P(relative);
  }
  fs::path dir_;
};

TEST(PathFunctions, SplitPathWithSlashesAndNoDrive) {
  const struct {
    const char* path;
    const char* folder;
    const char* name;
    const char* extension;
  } cases[] = {
      {"/a/b.txt", "/a/", "b", ".txt"},    {"dir/f", "dir/", "f", ""},   {"f.tar.gz", "", "f.tar", ".gz"},
      {"/data/", "/data/", "", ""},        {"/x/.hidden", "/x/", "", ".hidden"},
      {"/a.b/c", "/a.b/", "c", ""},
  };
  for (const auto& c : cases) {
    std::string drive = "?", folder, name, extension;
    SplitPath(c.path, drive, folder, name, extension);
    EXPECT_EQ(drive, "") << c.path;
    EXPECT_EQ(folder, c.folder) << c.path;
    EXPECT_EQ(name, c.name) << c.path;
    EXPECT_EQ(extension, c.extension) << c.path;
    EXPECT_EQ(GetFolderOfPath(c.path), drive + folder) << c.path;
  }
  EXPECT_TRUE(ContainsNoneOf("abc", "?*"));
  EXPECT_FALSE(ContainsNoneOf("a*c", "?*"));
}

TEST_F(PathsTest, FolderAndExistenceTests) {
  const std::string file = Touch("data/take.pkv");
  const std::string dotted = Touch("data/file.name.pkv");
  fs::create_directories(dir_ / "with|bar");
  EXPECT_TRUE(IsFolderPath(P("data")));
  EXPECT_TRUE(IsFolderPath(P("data/")));
  EXPECT_FALSE(IsFolderPath(file));
  EXPECT_FALSE(IsFolderPath(P("with|bar")));  // readable, but the name is refused
  EXPECT_FALSE(IsFolderPath(""));

  EXPECT_TRUE(IsExistingPath(file));
  EXPECT_TRUE(IsExistingPath(P("data/")));
  EXPECT_FALSE(IsExistingPath(dotted));  // a dot before the extension
  EXPECT_FALSE(IsExistingPath("ab"));
  EXPECT_FALSE(IsExistingPath(P("data/missing.pkv")));
  EXPECT_FALSE(IsExistingPath(P("data/a\\b.pkv")));
  EXPECT_FALSE(IsExistingPath(P("with|bar/")));

  // FolderExists: the same name rules, and only a folder.
  EXPECT_TRUE(FolderExists(P("data")));
  EXPECT_TRUE(FolderExists(P("data/")));
  EXPECT_FALSE(FolderExists(file));
  EXPECT_FALSE(FolderExists(P("data/missing")));
  EXPECT_FALSE(FolderExists("ab"));
}

TEST_F(PathsTest, FolderBrowserCreatesAFolderAndReturnsIt) {
  CSHBFolder browser(P("data/"));
  CSHBFolder::SetNewFolderText("Make Folder");
  ModalAnswers modal;
  modal.Add([&](QDialog& d) {
    auto& dialog = dynamic_cast<QFileDialog&>(d);
    EXPECT_EQ(dialog.directory().absolutePath().toStdString(), P("data"));  // trailing '/' removed
    EXPECT_EQ(dialog.windowTitle(), "Choose");
    auto* button = dialog.findChild<QPushButton*>("id103");
    EXPECT_EQ(button->text(), "Make Folder");
    button->click();  // the name dialog follows
    return d.result();
  });
  modal.Add([&](QDialog& d) {
    auto& ask = dynamic_cast<CNewCreateDirDlg&>(d);
    EXPECT_EQ(ask.findChild<QLabel*>("id231")->text().toStdString(), P("data"));
    ask.findChild<QLineEdit*>("id232")->setText("new");
    ask.accept();
    return ask.result();
  });
  std::string chosen;
  ASSERT_TRUE(browser.Browse("Choose", chosen));
  EXPECT_EQ(chosen, P("data/new"));
  EXPECT_TRUE(fs::is_directory(P("data/new")));
  EXPECT_EQ(browser.Folder(), P("data/new"));
  EXPECT_TRUE(modal.AllUsed());

  // A name that cannot be a folder is told and the browser stays; the next run returns its
  // own choice, not the folder made before.
  pw::MessageBoxScript boxes;
  modal.Add([&](QDialog& d) {
    auto& dialog = dynamic_cast<QFileDialog&>(d);
    dialog.setDirectory(QString::fromStdString(P("data")));
    dialog.findChild<QPushButton*>("id103")->click();
    EXPECT_EQ(d.result(), 0);
    return static_cast<int>(QDialog::Accepted);
  });
  modal.Add([](QDialog& d) {
    d.findChild<QLineEdit*>("id232")->setText("a/../../b");
    d.accept();
    return d.result();
  });
  ASSERT_TRUE(browser.Browse("", chosen));
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "Could not Create the directory");
  EXPECT_EQ(boxes.calls()[0].caption, "Error");
  EXPECT_EQ(chosen, P("data"));
  EXPECT_FALSE(fs::exists(dir_ / "b"));

  modal.Add([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
  EXPECT_FALSE(browser.Browse("", chosen));
  EXPECT_TRUE(chosen.empty());
  EXPECT_EQ(CSHBFolder().NewFolderText(), "New Folder");  // every browser starts with it
}

TEST_F(PathsTest, AFolderThatCannotBeMadeIsToldInTheProgramsLanguage) {
  struct Case {
    int language;
    const char *text, *caption;
  };
  for (const Case& c : {Case{1033, "Could not Create the directory", "Error"},
                        Case{1041, "フォルダを作成できませんでした", "エラー"}}) {
    SCOPED_TRACE(c.language);
    ulvo::SetThreadLanguage(c.language);
    pw::MessageBoxScript boxes;
    EXPECT_EQ(CSHBFolder::CreateFolderIn(P("data"), "a/b", nullptr), "");
    EXPECT_EQ(CSHBFolder::CreateFolderIn(P("missing"), "new", nullptr), "");
    ASSERT_EQ(boxes.calls().size(), 2u);
    for (const auto& call : boxes.calls()) {
      EXPECT_EQ(call.text, c.text);
      EXPECT_EQ(call.caption, c.caption);
    }
  }
  ulvo::SetThreadLanguage(0);
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

TEST_F(PathsTest, MissingStartFolderOffersRetryOrTheDesktop) {
  ModalAnswers modal;
  std::string startedIn;
  auto record = [&](QDialog& d) {
    startedIn = dynamic_cast<QFileDialog&>(d).directory().absolutePath().toStdString();
    return static_cast<int>(QDialog::Rejected);
  };

  // Retry after the user made the folder while the box was up: the dialog opens there.
  {
    std::vector<pw::MessageBoxRequest> asked;
    pw::setMessageBoxPresenter([&](const pw::MessageBoxRequest& request, void*) {
      asked.push_back(request);
      fs::create_directories(dir_ / "later");
      return pw::IDRETRY;
    });
    CFileDlg2 dialog(true, "", "", 0, "Recorded File (*.pkv)|*.pkv||");
    dialog.initialDir = P("later");
    modal.Add(record);
    EXPECT_EQ(dialog.DoModal(), 2);
    platform::window::installQtSupport();  // the Qt message boxes again
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, "The setup folder does not exist.\n" + P("later"));
    EXPECT_EQ(asked[0].style, pw::MB_ICONERROR | pw::MB_RETRYCANCEL);
    EXPECT_EQ(startedIn, P("later"));
  }
  // Retry while it is still missing asks again; Cancel starts on the desktop (or at home).
  pw::MessageBoxScript boxes;
  {
    CFileDlg2 dialog(true, "", "", 0, "");
    dialog.initialDir = P("missing");
    boxes.answer(pw::IDRETRY);
    boxes.answer(pw::IDCANCEL);
    modal.Add(record);
    dialog.DoModal();
    EXPECT_EQ(boxes.calls().size(), 2u);
    EXPECT_EQ(dialog.initialDir, CFileDlg2::FindDesktopFolder());
    EXPECT_EQ(startedIn, QDir(QString::fromStdString(CFileDlg2::FindDesktopFolder())).absolutePath().toStdString());
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
  }
  // A box that always answers Retry (a script without answers gives the default button) stops
  // asking after the limit and the dialog starts on the desktop.
  {
    boxes.clear();
    CFileDlg2 dialog(true, "", "", 0, "");
    dialog.initialDir = P("still-missing");
    modal.Add(record);
    dialog.DoModal();
    EXPECT_EQ(boxes.calls().size(), static_cast<size_t>(CFileDlg2::kMaxFolderRetries));
    EXPECT_EQ(dialog.initialDir, CFileDlg2::FindDesktopFolder());
  }
}

TEST_F(PathsTest, ExtensionFromTheFilterAndTheOverwriteQuestion) {
  const std::string filter = "Recorded File (*.pkv)|*.pkv|Camera (*.pkv;*.cif)|*.pkv;*.cif|All (*.*)|*.*||";
  CFileDlg2Ex dialog(false, "", "", 0, filter);
  pw::MessageBoxScript boxes;

  EXPECT_TRUE(dialog.OnFileNameOK(P("data/report"), 1));
  EXPECT_EQ(dialog.GetFullPath(), P("data/report.pkv"));
  EXPECT_EQ(dialog.GetExtension(), ".pkv");
  EXPECT_TRUE(dialog.OnFileNameOK(P("data/report"), 2));
  EXPECT_EQ(dialog.GetExtension(), ".cif");
  EXPECT_TRUE(dialog.OnFileNameOK(P("data/report.txt"), 1));  // typed extension: no question
  EXPECT_EQ(dialog.GetFullPath(), P("data/report.txt"));
  EXPECT_EQ(dialog.GetExtension(), ".txt");
  EXPECT_TRUE(boxes.calls().empty());

  EXPECT_FALSE(dialog.OnFileNameOK(P("data/report"), 3));  // "*.*" gives no extension
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "The file extension is not specified.\n\nInput the file extension.");

  Touch("data/report.pkv");
  boxes.clear();
  boxes.answer(pw::IDNO);
  EXPECT_FALSE(dialog.OnFileNameOK(P("data/report"), 1));
  boxes.answer(pw::IDYES);
  EXPECT_TRUE(dialog.OnFileNameOK(P("data/report"), 1));
  ASSERT_EQ(boxes.calls().size(), 2u);
  EXPECT_EQ(boxes.calls()[0].text, "file '" + P("data/report.pkv") + "' already exists.\n Overwrite?.");
  EXPECT_EQ(boxes.calls()[0].style, pw::MB_YESNO);
}

}  // namespace
}  // namespace pelmora
