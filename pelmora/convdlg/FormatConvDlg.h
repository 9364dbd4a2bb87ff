#pragma once
// The "Format Conversion" window (template 322) over a job list: one row per conversion job
// and a first row, "Collective", that stands for every ticked job. The user ticks jobs, sets
// ranges, output types, folders and file names, sees the estimated total size, starts the
// conversion (after the start checks), watches its progress and stops it, or registers the
// ticked jobs as batch jobs. Used modally by the camera list bar, modelessly for the automatic
// conversion after a continuous download, and in settings-only mode (CAutoFormatConvDlg),
// where OK only confirms the settings.
//
// The run: the dialog asks its owner window to convert job after job (WM_APP+0x201); the
// writers' notifications (WM_APP+0x252) reach the dialog's own window through the job list's
// notification window; the owner answers a run's start with WM_APP+0x251.

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/ui/ChkBoxListCtrl.h"
#include "pelmora/conversion/ConvoyaJob.h"
#include "pelmora/conversion/FcParam.h"
#include "pelmora/convdlg/FileSizeChk.h"
#include "platform/window/Messages.h"
#include "platform/window/WindowTarget.h"

class QLabel;
class QLineEdit;

class QMessageBox;
class QProgressBar;
class QPushButton;

namespace pelmora {

class CFormatConvDlg;
class UpDown;

// Messages of the conversion windows.
inline constexpr platform::window::UINT kWmRangeRequest = platform::window::WM_APP + 0x101;
inline constexpr platform::window::UINT kWmTypeRequest = platform::window::WM_APP + 0x102;
inline constexpr platform::window::UINT kWmFolderRequest = platform::window::WM_APP + 0x103;
inline constexpr platform::window::UINT kWmTickRequest = platform::window::WM_APP + 0x104;
inline constexpr platform::window::UINT kWmToolTipRequest = platform::window::WM_APP + 0x110;
inline constexpr platform::window::UINT kWmConvRequest = platform::window::WM_APP + 0x201;
inline constexpr platform::window::UINT kWmConvAnswer = platform::window::WM_APP + 0x251;
inline constexpr platform::window::UINT kWmConvNotification = platform::window::WM_APP + 0x252;

// Requests of WM_APP+0x201 (wParam).
enum ConvRequest : int { kRequestRunBegins = 1, kRequestConvertJob = 2, kRequestAbortNow = 3, kRequestRunEnded = 5 };

// The job list (control 1377): a check-box report list with grid lines; the file name of a job
// row is edited in place (CEditInPlace: Enter takes it, Escape drops it, losing the focus takes
// it).
class CFormatConvList : public ChkBoxListCtrl {
  Q_OBJECT
 public:
  explicit CFormatConvList(QWidget* parent = nullptr);

  // Creates the columns for the display kind (times or frames).
  void CreateColumns(bool timeDisplay);
  void FillRows(ContFCParams& jobs);
  void InsertCommonRow();
  void InsertJobRow(const FCParam& job);
  void SetRangeText(int row, double begin, double end);
  void SetRangeFrames(int row, const FCParam& job);
  void SetTypeText(int row, const std::string& text);
  void SetSaveNameText(int row, const std::string& text);
  void SetFolderText(int row, const std::string& text);
  void SetStatusText(int row, const std::string& text);
  void SetTick(int row, bool ticked);
  bool IsTicked(int row) const;
  std::string CellText(int row, int column) const;
  // Colours of the cells from the jobs' range statuses.
  void UpdateColours(const ContFCParams& jobs);
  void GetCellBkColor(int row, int column, COLORREF* color) const override;
  void GetCellTextColor(int row, int column, COLORREF* color) const override;
  // The in-place edit of the file name of a job row (null when none is open).
  void BeginEdit(int row);
  CEditInPlace* Editor() const { return editor_; }

  // What the mouse does, for the list and for tests: a press on the check-box area of a row,
  // a double-click and a click on a cell.
  void ClickCheckBox(int row);
  void DoubleClickCell(int row, int column);
  void ClickCell(int row, int column);

  CFormatConvDlg* owner = nullptr;
  bool editingAllowed = true;
  uint32_t commonBackground = 0xE0E0E0;
  uint32_t commonText = 0x000000;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  void SetCell(int row, int column, const std::string& text);
  void EndEdit(bool take);

  bool timeDisplay_ = false;
  CEditInPlace* editor_ = nullptr;
  int editRow_ = -1;
  // Per row: text colours of columns 3 to 7 from the range statuses (black when unset).
  std::vector<std::array<COLORREF, 2>> rangeColours_;
};

// "Format conversion interruption" (template 400): Abort after this file, Abort Now, Cancel.
class CFormatConvStopDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CFormatConvStopDlg(QWidget* parent = nullptr);
  int DoModal();
  int abortNow = 0;
};

class CFormatConvDlg : public QDialog {
  Q_OBJECT
 public:
  // Modal use: the job list (not owned) and the owner window of the run requests.
  CFormatConvDlg(ContFCParams* jobs, platform::window::TargetRef owner, QWidget* parent = nullptr);
  // Modeless use; CreateModeless gives the owner and shows the window.
  explicit CFormatConvDlg(ContFCParams* jobs);
  ~CFormatConvDlg() override;

  bool CreateModeless(platform::window::TargetRef owner, QWidget* parent = nullptr);
  int DoModal();
  // The dialog's window: the owner's answers and the writers' notifications arrive here.
  platform::window::TargetRef Target() const { return target_.ref(); }

  // --- opening, editing state, size ---
  void InitDialog();
  void EnableEditing(bool editing);
  void UpdateCompRatioState();
  virtual void UpdateTotalSize();
  // The output entries of the ticked jobs (the size estimate and the size check).
  virtual std::vector<FileSizeChkParam> OutputEntries();
  int RatioInEdit() const;
  std::string TotalSizeText() const;

  // --- list requests ---
  void OnRowDoubleClick(int row, int column);
  void OnRangeRequest(int row, int column);
  void OnTypeRequest(int row, int column);
  void OnFolderRequest(int row, int column);
  void OnTickRequest(int row, int state);
  std::string OnToolTipRequest(int row, int column);
  void OnFileNameEdited(int row, const std::string& text);
  std::string TypeDescription(const FCTypeParam& type) const;

  // --- start checks (in this order) and the run ---
  void OnOK();
  void OnCancel();
  bool CheckHighDepthTypes();
  bool CheckAppliedRange();
  bool CheckRangesInBlocks();
  bool CheckOutputTargets();
  virtual bool CheckOutputSizes();
  bool CheckExistingOutputs();
  void CloseOverwrittenDocuments();
  bool CheckBurstRecordings();
  bool CheckSplitToPkvd();
  // Every check that applies; true when the start may go on.
  bool RunStartChecks();

  void BeginRun();
  void StartNextJob();
  void EndRun();
  platform::window::LRESULT OnConvNotify(int code, int64_t value);
  void ContFcPkvdStart(int64_t frames);
  void ContFcFrameInc(int64_t seconds);
  void ContFcPkvdEnd();
  void OnJobStopped();
  void OnRunStopped();
  void OnJobFailed();
  void OnJobRangeInvalid();
  void ResetFileProgress();

  // --- stopping, registration, documents ---
  void OnStopQuestion();
  void OnCancelNow();
  void OnRegister();
  bool MakeBatchJob(FCParam& job, CConvoyaData& batch, int position, const ulvo::LocalTime& now,
                    const std::string& batchFolder);
  void ForgetDocument(FcSourceDocument* document);
  void MaybeShowOpenLimitMessage();
  void ShowOpenLimitMessage();

  // --- state ---
  bool IsRunning() const { return running_ != 0; }
  int CurrentJob() const { return currentJob_; }
  int FinishedFiles() const { return finishedFiles_; }
  bool StopAfterThisFile() const { return stopAfterFile_ != 0; }
  CFormatConvList* List() const { return list_; }
  ContFCParams* Jobs() const { return jobs_; }
  QMessageBox* OpenLimitWindow() const { return openLimit_.get(); }

  int settingsOnly = 0;
  int downloadJobs = 0;
  int showRegistration = 1;
  int openLimitWanted = 0;
  int defaultConvRate = 0;
  // The waveform file a continuous download will make (settings-only mode).
  int waveFileFlag = 0;
  std::string waveFileName;
  // Called when a modeless window goes (the main frame forgets it).
  std::function<void()> onDestroyed;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override { OnCancel(); }
  // The image size of a job's output; false without one.
  virtual bool JobImageSize(const FCParam& job, int32_t& width, int32_t& height);
  // The size check of the start checks.
  virtual std::unique_ptr<CConvFileSizeChk> MakeSizeCheck();

  ContFCParams* jobs_;
  platform::window::TargetRef owner_;

 private:
  void Build();
  platform::window::LRESULT OnMessage(platform::window::UINT message, platform::window::WPARAM wParam,
                                      platform::window::LPARAM lParam);
  void RefreshRow(int row);
  void RefreshAllRows();
  void SetStatus(int index, int state);
  bool JobHasOpenDocument(const FCParam& job) const;
  bool AnyJobTicked() const;
  void PostToOwner(int request, platform::window::LPARAM value);
  void DispatchPending();
  FCParam* JobOfRow(int row);

  platform::window::WindowTarget target_;
  int running_ = 0;
  int currentJob_ = -1;
  int stopAfterFile_ = 0;
  int modeless_ = 0;
  int64_t fileFrames_ = 0;
  int finishedFiles_ = 0;
  int16_t savedRatio_ = 1;
  bool ratioEnabled_ = true;
  bool initialised_ = false;
  std::unique_ptr<QMessageBox> openLimit_;

  CFormatConvList* list_ = nullptr;
  QProgressBar* overall_ = nullptr;
  QProgressBar* file_ = nullptr;
  QLabel* fileName_ = nullptr;
  QLabel* remaining_ = nullptr;
  QLabel* totalSize_ = nullptr;
  QLineEdit* ratio_ = nullptr;
  UpDown* ratioSpin_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* close_ = nullptr;
  QPushButton* cancelNow_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* register_ = nullptr;
};

// What a camera document tells the automatic conversion of a scene's image size ("%ldx%ld").
class SceneImageSource {
 public:
  virtual ~SceneImageSource() = default;
  virtual std::string GetSceneImageSizeText(const FCParam& job) = 0;
};

// The settings-only job window of the automatic conversion after a continuous download: its
// size checks count the space the planned downloads take.
class CAutoFormatConvDlg : public CFormatConvDlg {
  Q_OBJECT
 public:
  CAutoFormatConvDlg(ContFCParams* jobs, platform::window::TargetRef owner, SizeMap plannedFolders,
                     SizeMap plannedDrives, QWidget* parent = nullptr);
  void SetWaveFileName(int flag, const std::string& name);

 protected:
  bool JobImageSize(const FCParam& job, int32_t& width, int32_t& height) override;
  std::unique_ptr<CConvFileSizeChk> MakeSizeCheck() override;

 private:
  SizeMap plannedFolders_, plannedDrives_;
};

}  // namespace pelmora
