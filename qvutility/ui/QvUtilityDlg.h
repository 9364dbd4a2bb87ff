#pragma once
// The utility's main dialog: a column of buttons, each starting one maintenance job. A camera
// job passes the password gate, searches the cameras, lets the user choose them, connects them
// through the V5 camera host, waits until they are READY, runs the job and disconnects them
// again. The server's events arrive as the dialog's window messages.

#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/ui/BaseDialog.h"
#include "platform/window/WindowTarget.h"
#include "qvutility/core/Jobs.h"
#include "qvutility/core/Settings.h"
#include "qvutility/core/ZeloV5Ctl.h"

class QPushButton;

namespace qvutility {

class CSettingChangeDlg;

// Window messages of the server events and the dialog's own.
namespace Msg {
using platform::window::UINT;
using platform::window::WM_APP;
inline constexpr UINT kConnected = WM_APP + 0x400, kDisconnected = WM_APP + 0x401, kCommandEnd = WM_APP + 0x402;
inline constexpr UINT kInqAllEnd = WM_APP + 0x403, kRecStarted = WM_APP + 0x404, kRecEnded = WM_APP + 0x405;
inline constexpr UINT kModeChanged = WM_APP + 0x406, kParameterChanged = WM_APP + 0x407;
inline constexpr UINT kSaveStarted = WM_APP + 0x409, kSaving = WM_APP + 0x40A, kSaveEnd = WM_APP + 0x40B;
inline constexpr UINT kEvent14 = WM_APP + 0x40C, kDrpError = WM_APP + 0x40D, kDrpWarning = WM_APP + 0x40E;
inline constexpr UINT kAttentionInqEnd = WM_APP + 0x40F, kDeferredConnected = WM_APP + 0x416;
}  // namespace Msg

class CQvUtilityDlg : public pelmora::CBaseDialog, public JobUi {
  Q_OBJECT
 public:
  // Seams for tests; unset members take the program's own behaviour.
  struct Options {
    std::string settingsPath;                        // empty: QVUtility.ini beside the program
    std::string tablePath;                           // the camera table given on the command line
    std::function<int()> administrator;              // the administrator check
    std::function<std::string()> chooseFirmwareFile; // the open-file dialog
    ReadyTiming readyTiming;
  };

  explicit CQvUtilityDlg(Options options = {}, QWidget* parent = nullptr);
  ~CQvUtilityDlg() override;

  bool OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}

  void EnableControls(bool enable);
  // Buttons: 1000, 1003, 1004, 1005, 1007 start their jobs; 1001 after its file checks.
  void StartJob(int job);
  void OnFirmwareUpdate();
  void OnFirmwareFileSelection();
  void OnPasswordSetting();
  void OnVokaSetting();
  void OnExit();
  void OnAbout();
  bool PasswordGate();

  // JobUi
  void SetBusy(bool busy) override;
  int RunSettingDialog(std::array<std::string, 5>& values) override;
  void SetSettingDialogOpen(bool open) override { settingOpen_ = open; }
  int RunCamcfgModeDialog(std::string& mode) override;
  void RunFirmwareDialog(CZeloV5Ctl& host, const std::vector<CSFormatDt>& records, int16_t node,
                         unsigned timeOutMs) override;

  QPushButton* Button(int id) const;
  CZeloV5Ctl& Host() { return *host_; }
  CQvSettings& Settings() { return settings_; }
  CSettingChangeDlg& SettingDialog() { return *settingDlg_; }
  int Administrator() const { return administrator_; }
  int Pending() const { return pending_; }
  bool Busy() const { return busy_; }
  platform::window::TargetRef Window() const { return window_.ref(); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  platform::window::LRESULT OnMessage(platform::window::UINT m, platform::window::WPARAM w,
                                      platform::window::LPARAM l);
  void OnConnectedDeferred(platform::window::WPARAM w);
  void RunJobOn(int16_t node);
  void CleanUp();
  void CheckServerRegistry();
  void Finish();

  Options options_;
  CQvSettings settings_;
  std::unique_ptr<CZeloV5Ctl> host_;
  std::unique_ptr<CSettingChangeDlg> settingDlg_;
  platform::window::WindowTarget window_;
  std::vector<CZeloV5Device> candidates_;
  int pending_ = 0;
  // The job's cameras are connecting: pending counts their Connected events still to come.
  bool connecting_ = false;
  int job_ = 0;
  int administrator_ = 0;
  bool busy_ = false;
  bool settingOpen_ = false;
  bool controlsEnabled_ = true;
  bool finished_ = false;
};

}  // namespace qvutility
