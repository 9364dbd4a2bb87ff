#pragma once
// CDifaloDlg: the diagnostician's main window (template 102, "Difalo"). It holds the camera
// list, the result box, the diagnosis parameters and buttons, the hidden V3 camera control
// (control 1026, a CZeloCtl), the busy window, and the state of the connection, the recording
// sequence and the diagnosis run:
// - DifaloDlg.cpp: the window, its control groups, the camera list, the settings fields, the
//   browse buttons, the busy window, the wait cursor, layout and closing;
// - DifaloConnect.cpp: connecting and disconnecting the cameras and the recording sequence;
// - DifaloDiagnosis.cpp: the diagnosis run.
// The control's events arrive as the window's messages (CZeloEventSink); every handler runs on
// the user-interface thread, also from inside a pending command's wait.

#include <QFont>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/ui/BaseDialog.h"
#include "difalo/core/CameraEntry.h"
#include "difalo/core/DiagData.h"
#include "difalo/core/ZeloCtl.h"
#include "difalo/ui/ZeloEventSink.h"
#include "platform/com/com_ptr.h"
#include "platform/window/WindowTarget.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace pelmora {
class CMsgDlg;
class CToolTipListCtrl;
}  // namespace pelmora

namespace difalo {

class CDifaloApp;

// The per-camera records of a recording: the camera takes part in the current wait, its
// recording ended, it is back in READY.
struct CCommandEndStatus {
  int awaited = 0;
  int ended = 0;
  int ready = 0;
};
struct SyncCmdEndStatus : CCommandEndStatus {};
struct CRecordStatus {
  CCameraEntry camera;
  CCommandEndStatus status;
  SyncCmdEndStatus sync;
};

class CDifaloDlg : public pelmora::CBaseDialog {
  Q_OBJECT
 public:
  // Seams for tests; unset members take the program's own behaviour.
  struct Options {
    // Attaches the control object (default: the V3 camera control created by its class id).
    std::function<bool(CZeloCtl& ctl)> attachControl;
    std::function<std::string(const std::string& initial)> chooseDownloadFile;  // empty: cancelled
    std::function<std::string(const std::string& initial)> chooseLogFolder;     // empty: cancelled
    // Told every text the busy window shows.
    std::function<void(const std::string& text)> busyTextShown;
    // How long an aborted run waits for the camera's SaveEnd.
    int32_t abortWaitMs = CZeloCtl::kCommandTimeoutMs;
  };
  enum Group { kConnectedGroup, kBusyGroup, kIdleGroup, kDisconnectedGroup };
  enum RecordMark { kMarkEnded, kMarkReady };

  explicit CDifaloDlg(QWidget* parent = nullptr);
  explicit CDifaloDlg(Options options, QWidget* parent = nullptr);
  ~CDifaloDlg() override;

  bool OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;  // the window's close: OnClose

  // ---- the window ----
  QWidget* Control(int id) const;
  QPushButton* Button(int id) const;
  pelmora::CToolTipListCtrl* CameraListCtrl() const { return list_; }
  void EnableGroup(Group group, bool enable);
  void ShowBusyText(const std::string& text);
  void CloseBusyDialog();
  std::string BusyText() const;
  bool HasBusyDialog() const { return busy_ != nullptr; }
  int BeginWait();
  int EndWait();
  int WaitDepth() const { return waitDepth_; }
  void FillCameraList();
  void UpdateCameraRow(const CCameraEntry& entry);
  void UpdateCameraRows();
  void InitSettingFields();
  void StoreSettingFields();
  void OnBrowseDownloadFile();
  void OnBrowseLogFolder();
  void OnRegisterCamera();
  void OnClose();
  std::string ResultText() const;
  int FieldInt(int id) const;
  void SetFieldText(int id, const std::string& text);
  std::string FieldText(int id) const;

  // ---- connection and recording ----
  void OnConnect();
  bool StartConnection();
  bool WriteNodeFile();
  void OnConnectionEvent(platform::window::WPARAM wParam, platform::window::LPARAM lParam);
  void AfterAllConnected(int count);
  int InquireAll();
  void DisconnectAll();
  void ResetAfterDisconnect();
  void ReportCameraErrors(const std::string& text, bool disconnect);
  // The collected error texts, one a line, each after the name of its camera when it has one.
  std::string ErrorLines() const;
  std::vector<CCameraEntry*> GetCheckedCameras();
  bool HasConnectedCameras() const { return connectedCount_ > 0; }
  bool AllCamerasInMode(int32_t mode, bool all);
  int StopSelected(bool checkedOnly);
  int ViewSelected(bool checkedOnly);
  int ArmSelected(bool checkedOnly);
  int RecSelected(bool checkedOnly);
  bool StopUntilReady();
  bool AnyPictureRecorded();
  bool IsCameraConnected(int16_t node);
  bool CheckCamerasConnected();
  void OnCameraRecording();
  void OnRecordStep(int step);
  void OnRecordEnd();
  void StartTriggerCountdown();
  void StopCountdown();
  void OnTimer(unsigned id);
  void OnModeChanged(int16_t node, int32_t mode);
  void OnRecEnd(int16_t node);
  void RebuildRecordStatus(int awaited);
  void MarkRecordStatus(int16_t node, RecordMark what);
  bool AllRecordsDone();

  // ---- diagnosis ----
  void OnDiagnosis();
  void OnResetCounter();
  void OnDiagSaveStart(int16_t node);
  void OnDiagSaving(int16_t node);
  void OnDiagSaveEnd(int16_t node);
  uint64_t GetFrameBytes(int16_t node);
  std::string GetTriggerModeText(int16_t node);
  int32_t GetMemoryTotal(int16_t node);
  std::string GetHubInfo(int16_t node);
  int ReadRetryCounter(int16_t node, int32_t& counter);
  int SetDownloadRange(int16_t node, uint64_t size);
  int StartSave(int16_t node);
  int StartJobs();
  int StartNextJob();
  void CompleteCamera();
  CDiagData BuildTotalRow(const std::vector<CDiagData>& rows);
  std::vector<CDiagData> CollectCameraRows(int32_t node);
  void FinishDiagnosis();
  void RefreshResultText();

  // ---- state, for the program's parts and tests ----
  CZeloCtl& Ctl() { return *ctl_; }
  CDiagEventInbox& Inbox() { return inbox_; }
  CameraList& Registered() { return registered_; }
  const std::vector<CDiagData>& Rows() const { return rows_; }
  bool Running() const { return running_ != 0; }
  bool Aborting() const { return abort_ != 0; }
  bool Connected() const { return connected_ != 0; }
  bool Recording() const { return recording_ != 0; }
  int ConnectedCount() const { return connectedCount_; }
  const std::string& LogPath() const { return logPath_; }
  platform::window::TargetRef Window() const { return window_.ref(); }
  int16_t ConnectionType() const { return connectionType_; }
  const QFont& ResultFont() const { return resultFont_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  struct Job {
    CCameraEntry camera;
    uint64_t size = 0;
  };
  platform::window::LRESULT OnMessage(platform::window::UINT m, platform::window::WPARAM w,
                                      platform::window::LPARAM l);
  void BuildControls();
  void LayoutControls();
  void InitResultFont();
  void InitCameraList();
  void SetRowIcon(int row, int image);
  CDifaloApp& App() const;
  // Typed reads that treat a refused read as an inactive node's value.
  bool ReadBoolean(int16_t node, int32_t id, bool fallback);
  int32_t ReadLong(int16_t node, int32_t id, int32_t fallback);
  int32_t ReadMode(int16_t node);
  void WriteRowLog(const CDiagData& row);
  // The download of a camera that was disconnected ends (as failed).
  void OnCameraLostDuringDownload(int16_t node);
  // A later job that cannot be prepared or started ends the run.
  void EndRunAfterFailure();
  // The run ends when an aborted download's SaveEnd does not come.
  void OnAbortWaitOver();

  Options options_;
  std::unique_ptr<CDifaloApp> ownApp_;
  std::unique_ptr<CZeloCtl> ctl_;
  CDiagEventInbox inbox_;
  platform::com::ComPtr<CZeloEventSink> sink_;
  uint32_t sinkCookie_ = 0;
  bool controlCreated_ = false;
  platform::window::WindowTarget window_;
  pelmora::CToolTipListCtrl* list_ = nullptr;
  QPlainTextEdit* result_ = nullptr;
  std::unique_ptr<pelmora::CMsgDlg> busy_;
  QFont resultFont_;
  int waitDepth_ = 0;
  int waitFlag_ = 0;
  bool closed_ = false;

  // connection
  CameraList registered_;
  int16_t connectionType_ = 1;
  int connected_ = 0;
  int connectedCount_ = 0;
  int pendingConnections_ = 0;
  int pendingDisconnections_ = 0;
  // recording
  int recording_ = 0;
  bool countdownRunning_ = false;
  int recordStep_ = 0;  // the last step of the sequence posted
  int countdownTicks_ = 0;
  std::map<int, CRecordStatus> recordStatus_;
  // diagnosis
  int running_ = 0;
  int abort_ = 0;
  std::vector<Job> jobs_;
  int jobIndex_ = -1;
  std::vector<CDiagData> rows_;
  std::string logPath_;
  std::unique_ptr<CCreateLogFile> log_;
  bool abortWaitRunning_ = false;
  bool awaitingSaveEnd_ = false;  // a download was started and has not ended
};

// The timer that ends an aborted run whose camera sends no SaveEnd.
inline constexpr unsigned kAbortWaitTimerId = 101;

}  // namespace difalo
