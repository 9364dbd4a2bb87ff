// The progress dialog (controls by id, texts, the greyed close button, Cancel) and a conversion
// run through the main frame's host: the dialog shown and stepped, the disk watcher of the main
// frame, the notifications sent to the job dialog's window, the stop command.
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/writers/CreateConvertingDlg.h"
#include "pelmora/writers/qt/ConvertingProgressDlg.h"
#include "pelmora/writers/qt/MainFrameConvertingHost.h"
#include "pelmora/writers/testing/JdSourceDoc.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;

template <class T>
T* Control(QWidget& dialog, const char* id) {
  return dialog.findChild<T*>(QString::fromLatin1(id));
}

TEST(ProgressDialog, ControlsTextsAndCancel) {
  CConvertingProgressDlg dlg;
  int cancels = 0;
  ASSERT_TRUE(dlg.Create("Convert", "", [&] { ++cancels; }));
  EXPECT_EQ(dlg.windowTitle(), "Convert");
  ASSERT_NE(Control<QLabel>(dlg, "id1025"), nullptr);
  EXPECT_EQ(Control<QLabel>(dlg, "id1025")->text(), "Making a movie file. Please wait for a while.");
  EXPECT_FALSE(dlg.windowFlags() & Qt::WindowCloseButtonHint);
  dlg.SetRange(4);
  dlg.SetRemainingText("4 frames remaining");
  dlg.Step();
  dlg.SetTimeText("0min 3sec remaining");
  dlg.Show(true);
  EXPECT_EQ(Control<QProgressBar>(dlg, "id1109")->value(), 1);
  EXPECT_EQ(Control<QLabel>(dlg, "id235")->text(), "4 frames remaining");
  EXPECT_EQ(Control<QLabel>(dlg, "id234")->text(), "0min 3sec remaining");
  QTest::mouseClick(Control<QPushButton>(dlg, "id2"), Qt::LeftButton);
  EXPECT_EQ(cancels, 1);
  EXPECT_TRUE(dlg.isVisible());  // the run ends it, not the button
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    fs::create_directories(out);
    dlg.grab().save(QString::fromStdString(std::string(out) + "/progress_dialog.png"));
  }
  dlg.Destroy();
  EXPECT_FALSE(dlg.isVisible());
}

TEST(MainFrameHost, ConversionThroughTheMainFrame) {
  const fs::path dir = fs::temp_directory_path() / ("writers-qt-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  SetCurrentLanguage(kLangEnglish);
  AppOptions options;
  options.optionsPath = (dir / "Pelmora.ini").string();
  options.conversion.spiImgSet = 0;
  options.zelo.fileSystemMrgn = 7;
  CMainFrame frame(options);
  ASSERT_TRUE(frame.Create());
  platform::window::MessageBoxScript boxes;

  MainFrameConvertingHost host(&frame, &options);
  EXPECT_EQ(host.Settings().fileSystemMarginMb, 7);
  std::vector<std::pair<int, int64_t>> notes;
  platform::window::QueueTarget job([&](platform::window::UINT m, platform::window::WPARAM w,
                                        platform::window::LPARAM l) -> platform::window::LRESULT {
    if (m == kWmConvNotify) notes.emplace_back(static_cast<int>(w), static_cast<int64_t>(l));
    return 0;
  });
  job.bindToCurrentThread();
  host.RegisterNotifyWindow(job.ref());

  testing::JdSourceDoc doc({64, 48, 1, 4, 500});
  const std::string out = (dir / "movie.avi").string();
  doc.Settings().outputPath = out;
  auto writer = CreateConvertingDlg(doc, host, out, "avi");
  ASSERT_NE(writer, nullptr);
  ASSERT_EQ(writer->Write(), 1);
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes.front(), std::make_pair(static_cast<int>(kConvStarted), int64_t{4}));
  EXPECT_EQ(notes.back().first, kConvDone);
  EXPECT_TRUE(fs::exists(out));
  EXPECT_EQ(frame.WaitCursorDepth(), 0);
  auto* face = dynamic_cast<CConvertingProgressDlg*>(writer->Face());
  ASSERT_NE(face, nullptr);
  EXPECT_FALSE(face->isVisible());  // the job dialog shows the progress
  writer->DestroyWindow();

  // Without a job dialog the window is shown; the stop command ends the run after the first
  // frame, which stays.
  host.UnregisterNotifyWindow();
  host.RequestStop(true);
  auto second = CreateConvertingDlg(doc, host, (dir / "again.bmp").string(), "bmp");
  EXPECT_EQ(second->Write(), 0);
  EXPECT_TRUE(second->IsCancelled());
  EXPECT_TRUE(dynamic_cast<CConvertingProgressDlg*>(second->Face())->isVisible());
  EXPECT_TRUE(fs::exists(dir / "again_00000000.bmp"));
  EXPECT_FALSE(fs::exists(dir / "again_00000001.bmp"));
  second->DestroyWindow();

  // Without a main frame nothing starts.
  MainFrameConvertingHost none(nullptr, nullptr);
  auto third = CreateConvertingDlg(doc, none, (dir / "none.bmp").string(), "bmp");
  EXPECT_EQ(third->Write(), 0);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace pelmora

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
