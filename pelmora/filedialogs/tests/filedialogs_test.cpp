#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QListView>
#include <QRadioButton>
#include <QLineEdit>

#include <filesystem>
#include <fstream>

#include "pelmora/appimages/CompositeEntry.h"
#include "pelmora/filedialogs/CompositeFileDlg.h"
#include "pelmora/filedialogs/FileDialog.h"
#include "pelmora/filedialogs/LuvexFileSaveDlg.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
namespace pw = platform::window;

class FileDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) / ("filedialogs_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Touch(const std::string& name) {
    const fs::path p = dir_ / name;
    std::ofstream(p) << "x";
    return p.string();
  }
  fs::path dir_;
};

TEST(FileDialogFilters, FilterTextsBecomeQtNameFilters) {
  EXPECT_EQ(QtNameFilters("Conversion Parameter File (*.fcv)|*.fcv||"),
            QStringList{"Conversion Parameter File (*.fcv)"});
  EXPECT_EQ(QtNameFilters(CCompositeFileDlg::kFilter), QStringList{"BMP JPEG TIF(*.bmp *.jpg *.tif)"});
  EXPECT_EQ(QtNameFilters("Bitmap File (*.bmp)|*.bmp|JPEG Sequence (*.jpg)|*.jpg|TIFF Sequence (*.tif)|*.tif||"),
            (QStringList{"Bitmap File (*.bmp)", "JPEG Sequence (*.jpg)", "TIFF Sequence (*.tif)"}));
  EXPECT_EQ(QtNameFilters("Pictures|*.bmp;*.jpg||"), QStringList{"Pictures (*.bmp *.jpg)"});
  EXPECT_TRUE(QtNameFilters("").isEmpty());
}

TEST_F(FileDialogsTest, TheCompositeDialogShowsTheEntrysFitAndTakesTheChosenOne) {
  CTormavexJdTblCmpst entry;
  entry.fitByHeight = true;
  entry.imagePath = "/somewhere/old.bmp";
  const std::string picture = Touch("site.jpg");
  CCompositeFileDlg dialog(entry, true, "");
  dialog.setDirectory(QString::fromStdString(dir_.string()));
  EXPECT_EQ(dialog.GetViewMode(), CCompositeFileDlg::kDefaultViewMode);
  dialog.show();
  QApplication::processEvents();
  auto* height = dialog.findChild<QRadioButton*>("id1792");
  auto* width = dialog.findChild<QRadioButton*>("id1793");
  ASSERT_TRUE(height && width);
  EXPECT_TRUE(height->isChecked());
  EXPECT_FALSE(width->isChecked());
  EXPECT_TRUE(dialog.IsViewModeApplied());
  EXPECT_EQ(dialog.viewMode(), QFileDialog::Detail);

  width->setChecked(true);
  // The user types the name.
  auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
  ASSERT_NE(name, nullptr);
  name->setText("site.jpg");
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(dialog.GetFitByHeight());
  EXPECT_EQ(fs::path(dialog.GetChosenPath()), fs::path(picture));
  // The entry itself is only changed by the caller after OK.
  EXPECT_TRUE(entry.fitByHeight);
}

TEST_F(FileDialogsTest, ViewModesOutsideTheTableLeaveTheListAlone) {
  for (int mode : {-1, 6, 7}) EXPECT_FALSE(CCompositeFileDlg::IsValidViewMode(mode));
  for (int mode = 0; mode <= 5; ++mode) EXPECT_TRUE(CCompositeFileDlg::IsValidViewMode(mode));

  CCompositeFileDlg dialog(true, "");
  dialog.SetViewMode(7);
  dialog.show();
  QApplication::processEvents();
  EXPECT_FALSE(dialog.IsViewModeApplied());

  CListStyledFileDlg list(true, "");
  list.SetViewMode(0);
  list.show();
  QApplication::processEvents();
  EXPECT_TRUE(list.IsViewModeApplied());
  EXPECT_FALSE(list.FitGroup()->isVisible());
  auto* view = list.findChild<QListView*>("listView");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->viewMode(), QListView::IconMode);
  EXPECT_EQ(list.viewMode(), QFileDialog::List);
}

TEST_F(FileDialogsTest, TheSaveDialogChecksTheChosenName) {
  pw::MessageBoxScript script;
  const std::string open = Touch("open.pkv");
  const auto isOpen = [&](const std::string& path) { return fs::path(path) == fs::path(open); };
  struct Case {
    std::string path;
    int answer;        // the button the user presses when asked
    bool accepted;
    std::string shown;  // the start of the message shown, empty for none
  } cases[] = {
      {(dir_ / "a;b.bmp").string(), 0, false, "I cannot use the next letter"},
      {(dir_ / "CON.bmp").string(), 0, false, "I cannot use the next letter"},
      {open, 0, false, "Already opened.\n\"open.pkv\""},
      {(dir_ / "new.bmp").string(), 0, true, ""},
      {Touch("old.bmp"), pw::IDYES, true, "file '"},
      {(dir_ / "old.bmp").string(), pw::IDNO, false, "file '"},
      // Without an extension the default one counts.
      {(dir_ / "old").string(), pw::IDNO, false, "file '"},
  };
  for (const Case& c : cases) {
    script.clear();
    if (c.answer) script.answer(c.answer);
    EXPECT_EQ(CLuvexFileSaveDlg::CheckFileName(c.path, "bmp", isOpen), c.accepted) << c.path;
    const auto calls = script.calls();
    if (c.shown.empty()) {
      EXPECT_TRUE(calls.empty()) << c.path;
    } else {
      ASSERT_EQ(calls.size(), 1u) << c.path;
      EXPECT_EQ(calls[0].text.rfind(c.shown, 0), 0u) << calls[0].text;
    }
  }
}

TEST(FileDialogRunner, ATestRunnerAnswersInPlaceOfTheDialog) {
  FileDialogRequest seen;
  FileDialogRunner previous = SetFileDialogRunner([&](const FileDialogRequest& r, std::string& chosen) {
    seen = r;
    chosen = "/data/x.fcv";
    return true;
  });
  FileDialogRequest request;
  request.filter = "Conversion Parameter File (*.fcv)|*.fcv||";
  request.defaultExt = "fcv";
  std::string chosen;
  EXPECT_TRUE(RunFileDialog(request, chosen));
  EXPECT_EQ(chosen, "/data/x.fcv");
  EXPECT_EQ(seen.defaultExt, "fcv");
  SetFileDialogRunner(previous);
}

}  // namespace
}  // namespace pelmora
