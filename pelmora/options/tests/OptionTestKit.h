#pragma once
// A stand-in of the multi-camera control bar for the option sheets, and helpers that run a
// sheet modally with a script instead of a user.

#include <QDir>
#include <QTabWidget>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "common/ui/DialogControls.h"
#include "common/ui/UiHooks.h"
#include "pelmora/options/OptionEnvironment.h"
#include "pelmora/options/OptionSheets.h"

namespace pelmora::testing {

class FakeOptionBar : public IOptionCameraBar {
 public:
  std::vector<CDevCtlDoc*> docs;
  std::vector<CDevCtlDoc*> qv8v6;
  bool connected = false;
  std::string state = "READY";  // the common state of the connected cameras ("" mixed)
  bool activeCamera = false;
  CameraOptionValues values;
  std::vector<CameraOptionValues> sent;
  std::vector<bool> sentJdOnly;
  std::vector<bool> liveSwitches;
  std::vector<CameraOptionValues> taken;
  std::vector<bool> downloadRanges;
  // What the bar was asked, in order ("send", "take", "range", "live on", "restart", "stop").
  std::vector<std::string> calls;
  int stored = 0;
  bool storeResult = true;
  std::string spaceReport;
  int refreshes = 0;

  std::vector<CDevCtlDoc*> CameraDocs() override { return docs; }
  std::vector<CDevCtlDoc*> Qv8AndV6Docs() override { return qv8v6; }
  bool CamerasConnected() override { return connected; }
  bool AllConnectedInState(const std::string& s) override { return connected && state == s; }
  bool HasActiveCamera() override { return activeCamera; }
  CameraOptionValues ReadCameraValues() override { return values; }
  void SendCameraValues(const CameraOptionValues& v, bool jdOnly) override {
    sent.push_back(v);
    sentJdOnly.push_back(jdOnly);
    calls.push_back("send");
  }
  void TakeDisplayValues(const CameraOptionValues& v, bool) override {
    taken.push_back(v);
    calls.push_back("take");
  }
  void TakeDownloadRange(bool keep) override {
    downloadRanges.push_back(keep);
    calls.push_back("range");
  }
  void SetLiveDisplay(bool on) override {
    liveSwitches.push_back(on);
    calls.push_back(on ? "live on" : "live off");
  }
  void RestartLiveDisplay() override { calls.push_back("restart"); }
  void StopLiveImages() override { calls.push_back("stop"); }
  bool StoreAutoSequenceCameras() override {
    ++stored;
    return storeResult;
  }
  void AppendDiskSpaceReport(const std::string&, std::int64_t, bool, std::string& report) override {
    report += spaceReport;
  }
  void RefreshCameras() override { calls.push_back("refresh cameras"); }
  void Refresh() override {
    ++refreshes;
    calls.push_back("refresh");
  }
};

// Runs every modal dialog through `script` (which ends it) instead of showing it.
inline UiHooks ScriptedModal(std::function<void(QDialog&)> script) {
  UiHooks hooks = GetUiHooks();
  hooks.runModal = [script](QDialog& dialog) {
    script(dialog);
    return dialog.result();
  };
  return hooks;
}

// The folder of this test program's samples (build/test-output/pelmora_options under ctest;
// a folder of the system's temporary folder when the program is run by hand).
inline std::string OptionsTestOutput() {
  const char* folder = std::getenv("TORMAVEX_TEST_OUTPUT");
  std::string path = folder ? folder : QDir::temp().filePath(QStringLiteral("pelmora_options")).toStdString();
  QDir().mkpath(QString::fromStdString(path));
  return path;
}

inline std::vector<std::string> TabTexts(const COptionPropertySheetBase& sheet) {
  std::vector<std::string> texts;
  for (int i = 0; i < sheet.Tabs()->count(); ++i) texts.push_back(sheet.Tabs()->tabText(i).toStdString());
  return texts;
}

}  // namespace pelmora::testing
