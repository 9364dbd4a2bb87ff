// The modeless "Format Conversion" window of a conversion after download: it starts its run at
// once, a job whose recording is not open fails in its row instead of stopping the run, the
// open-limit notice is the window's own, and a window the user closed is no longer there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMessageBox>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "pelmora/convdlg/FormatConvDlg.h"
#include "pelmora/mainframe/DownloadJobWindow.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;

// How long the run may take on a loaded machine.
constexpr int kDjwRunTimeoutMs = 10000;

TEST(DownloadJobWindow, RunsAtOnceAndFailsAJobWithoutItsRecording) {
  platform::window::MessageBoxScript boxes;
  const fs::path out = fs::temp_directory_path() / ("mainframe-jobs-" + std::to_string(::getpid()));
  fs::create_directories(out);
  auto jobs = std::make_shared<ContFCParams>();
  FCParam job;
  job.SetSourcePath((out / "absent.pkv").string());
  job.SetOutputFolder(out.string());
  job.MakeOutputName();
  jobs->jobs.push_back(job);

  CDownloadJobWindow window(jobs, {nullptr}, nullptr, nullptr);
  ASSERT_TRUE(window.Exists());
  window.StartConversion();
  QElapsedTimer timer;
  timer.start();
  while (window.Dialog()->IsRunning() && timer.elapsed() < kDjwRunTimeoutMs) {
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(window.Dialog()->IsRunning());
  EXPECT_EQ(jobs->jobs[0].state, kJobFailed);
  EXPECT_TRUE(window.Dialog()->isVisible());
  if (const char* dir = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    fs::create_directories(dir);
    window.Dialog()->grab().save(QString::fromStdString((fs::path(dir) / "download_job_window.png").string()));
  }

  EXPECT_FALSE(window.OpenLimitNotice());
  window.SetOpenLimitNotice(true);
  EXPECT_TRUE(window.OpenLimitNotice());
  window.ShowOpenLimitNotice();
  ASSERT_NE(window.Dialog()->OpenLimitWindow(), nullptr);
  EXPECT_TRUE(window.Dialog()->OpenLimitWindow()->isVisible());

  // The user closes the window: it goes, and the frame sees none.
  window.Dialog()->close();
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(window.Exists());
  EXPECT_FALSE(window.OpenLimitNotice());
  std::error_code ec;
  fs::remove_all(out, ec);
}

}  // namespace
}  // namespace pelmora
