#pragma once
// What the conversion dialogs' tests share: an environment with its own options and document
// answers, a temporary folder, answering the next modal dialog, and screenshots.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "pelmora/convdlg/ConvDlgEnv.h"
#include "pelmora/convdlg/FileSizeChk.h"
#include "pelmora/settings/AppOptions.h"
#include "platform/window/MessageBox.h"

namespace pelmora::testing {

namespace fs = std::filesystem;

class TestEnv : public ConvDlgEnvironment {
 public:
  TestEnv() {
    options.option.frameDisp = 0;
    SetConvDlgEnvironment(this);
  }
  ~TestEnv() override { SetConvDlgEnvironment(nullptr); }
  AppOptions& Options() override { return options; }
  bool HasMainFrame() override { return mainFrame; }
  int OpenRecordingCount() override { return openRecordings; }
  std::string DefaultOutputFolder() override { return outputFolder; }
  bool WaveSupport() override { return waveSupport; }
  bool HasWaveAddins() override { return waveAddins; }
  void RefreshDocumentLists() override { ++refreshed; }
  CLuvexDoc* FindDocument(const std::string& name, const std::string& extension) override {
    lookups.push_back(name + "." + extension);
    return openDocuments.count(name + "." + extension) ? reinterpret_cast<CLuvexDoc*>(this) : nullptr;
  }
  void CloseDocument(CLuvexDoc*) override { ++closed; }
  int ActiveRecordingFileCount() override { return activeFiles; }

  AppOptions options;
  bool mainFrame = true;
  int openRecordings = 0;
  std::string outputFolder;
  bool waveSupport = false;
  bool waveAddins = false;
  int refreshed = 0;
  std::map<std::string, int> openDocuments;  // "name.ext"
  std::vector<std::string> lookups;
  int closed = 0;
  int activeFiles = 0;
};

// A fresh folder under the system's temporary folder, removed at the end.
class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/convdlg_test_XXXXXX";
    path_ = ::mkdtemp(pattern);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string Path(const std::string& name = {}) const { return name.empty() ? path_.string() : (path_ / name).string(); }

 private:
  fs::path path_;
};

// Volume answers for the size checks: free space and file-system names by path prefix.
class FakeVolumes {
 public:
  FakeVolumes() : saved_(SizeCheckVolumes()) {
    SizeCheckVolumes().freeSpace = [this](const std::string& folder) -> std::optional<uint64_t> {
      for (const auto& [prefix, bytes] : free)
        if (folder.rfind(prefix, 0) == 0) return bytes;
      return defaultFree;
    };
    SizeCheckVolumes().fileSystemName = [this](const std::string& path) -> std::optional<std::string> {
      for (const auto& [prefix, name] : fileSystems)
        if (path.rfind(prefix, 0) == 0) return name;
      return std::string("ext4");
    };
  }
  ~FakeVolumes() { SizeCheckVolumes() = saved_; }
  std::map<std::string, uint64_t> free;
  std::optional<uint64_t> defaultFree = uint64_t{1} << 40;
  std::map<std::string, std::string> fileSystems;

 private:
  VolumeQueries saved_;
};

// Runs `action` on the next modal dialog once it shows (polling the event loop). A test never
// hangs on a dialog: when no modal dialog shows within `limit`, or the one shown is still open
// `limit` after the action ran, the test fails and the dialog is rejected.
inline void WhenModal(std::function<void(QWidget*)> action,
                      std::chrono::milliseconds limit = std::chrono::seconds(60)) {
  auto* timer = new QTimer();
  timer->setInterval(10);
  auto waiting = std::make_shared<QElapsedTimer>();
  waiting->start();
  QObject::connect(timer, &QTimer::timeout, [timer, action, waiting, limit] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) {
      if (waiting->elapsed() < limit.count()) return;
      timer->stop();
      timer->deleteLater();
      ADD_FAILURE() << "no modal dialog showed within " << limit.count() << " ms";
      return;
    }
    timer->stop();
    timer->deleteLater();
    // The watchdog ends when the dialog finishes (also when the action closed it).
    QPointer<QWidget> shown(modal);
    auto* watchdog = new QTimer();
    watchdog->setSingleShot(true);
    watchdog->setInterval(static_cast<int>(limit.count()));
    QObject::connect(watchdog, &QTimer::timeout, [watchdog, shown, limit] {
      watchdog->deleteLater();
      if (!shown || !shown->isVisible()) return;
      ADD_FAILURE() << "modal dialog \"" << shown->windowTitle().toStdString() << "\" still open "
                    << limit.count() << " ms after the test answered it";
      if (auto* dialog = qobject_cast<QDialog*>(shown.data()))
        dialog->reject();
      else
        shown->close();
    });
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      QObject::connect(dialog, &QDialog::finished, watchdog, [watchdog] {
        watchdog->stop();
        watchdog->deleteLater();
      });
    watchdog->start();
    action(modal);
  });
  timer->start();
}

// Saves a picture of the widget under the test output folder.
inline void SaveScreenshot(QWidget& widget, const std::string& name) {
  const char* folder = std::getenv("TORMAVEX_TEST_OUTPUT");
  if (!folder) return;
  fs::create_directories(folder);
  widget.grab().save(QString::fromStdString((fs::path(folder) / name).string()));
}

// The texts of the message boxes a script recorded.
inline std::vector<std::string> Texts(const platform::window::MessageBoxScript& script) {
  std::vector<std::string> out;
  for (const auto& call : script.calls()) out.push_back(call.text);
  return out;
}

}  // namespace pelmora::testing
