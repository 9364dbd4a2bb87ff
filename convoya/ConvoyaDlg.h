#pragma once
// CConvoyaDlg: Convoya's only window (template 102), run modally for the program's life. It
// shows the job queue in the grid CConvGrid (1002), starts and interrupts runs (1000, 1001),
// takes dropped folders and files while idle, watches its default folder, and keeps its
// options. Private messages arrive through a window-message target: WM_APP+1 automatic start,
// WM_APP+2 run the current job, WM_APP+3 end of run (wParam 0 through the queue, 1 stopped),
// and WM_TIMER 100 the watch.
//
// Job folders must belong to the user and be writable by nobody else: a folder named on the
// command line, dropped, or set as the default folder is queued only then; otherwise a box tells
// it (the watch, which runs unattended, tells it once in a run-log line) and nothing of it runs.
//
// A run ends with what it did: the end box (none while auto convert is on) and the run log's last
// line say how many jobs converted, and name each job that did not with its reason; the run
// log's line of a job ends with its reason.

#include <QDialog>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/ui/ToolTipListCtrl.h"
#include "convoya/ConvoyaList.h"
#include "convoya/ProgramFiles.h"
#include "platform/window/Messages.h"
#include "platform/window/WindowTarget.h"

class QAction;
class QMenu;
class QMenuBar;
class QPushButton;

namespace convoya {

class CConvertingDlg;
class CPkvdConv;

inline constexpr platform::window::UINT WM_CONVOYA_AUTOSTART = platform::window::WM_APP + 1;
inline constexpr platform::window::UINT WM_CONVOYA_JOBSTEP = platform::window::WM_APP + 2;
inline constexpr platform::window::UINT WM_CONVOYA_RUNEND = platform::window::WM_APP + 3;
inline constexpr platform::window::UINT_PTR kWatchTimerId = 100;
// The library is asked for the job's status this often.
inline constexpr int kPollIntervalMs = 500;

// Command ids of menu 132.
enum Command : int {
  kCmdDefaultFolder = 32771,
  kCmdAbout = 32774,
  kCmdWatchSetting = 32776,
  kCmdAutoStart = 32777,
  kCmdAutoStop = 32778,
};

// Columns of the grid.
enum GridColumn : int {
  kColNumber, kColSource, kColDestination, kColSettings, kColBegin, kColEnd, kColStatus, kColError, kColumnCount
};

// The job grid: the report list with cell tips.
class CConvGrid : public pelmora::CToolTipListCtrl {
  Q_OBJECT
 public:
  using pelmora::CToolTipListCtrl::CToolTipListCtrl;
};

class CConvoyaDlg : public QDialog {
  Q_OBJECT
 public:
  // `programFolder` holds the options file, the log folder and the library (empty: the running
  // program's folder).
  explicit CConvoyaDlg(const std::string& programFolder = {}, QWidget* parent = nullptr);
  ~CConvoyaDlg() override;

  // The window's start: menu, options, the default folder's jobs when the queue is empty, the
  // grid, drops, and the watch.
  void OnInitDialog();

  // ---- the run loop ----
  bool StartRun();
  void OnAutoStart();
  void OnJobStep();
  bool RunJob(int index);
  // Through the job's binding of the library: the source check, the start and the wait.
  bool ConvertJob(CPkvdConv& library, CConvoyaData& job, const std::string& caption, uint8_t& code);
  bool WaitForJob(CPkvdConv& library, const std::string& source, uint8_t destinationKind, const std::string& caption,
                  uint8_t& code);
  // The job's end in its file: done (moved into "complete/") or failed (moved into "error/"),
  // interrupted (left in the job folder); jobFile is the job file's path as it was run.
  bool FinishJob(CConvoyaData& job, std::string& jobFile);
  void FailJob(uint8_t code, CConvoyaData& job, std::string& jobFile);
  bool MoveJobFile(const std::string& from, const std::string& to);
  static std::string StatusText(int32_t state);
  void OnInterrupt();
  void OnRunEnd(platform::window::WPARAM how);

  // What a run did with one job: the row's caption, whether it converted, and why not; for a
  // job that converted a recording whose check failed (the library converts it as it is), the
  // library's text of the failed check.
  struct JobOutcome {
    std::string caption;
    bool converted = false;
    bool interrupted = false;
    std::string reason;
    std::string failedCheck;
  };
  // The jobs of the current (or last) run in the order they ran.
  const std::vector<JobOutcome>& RunOutcomes() const { return outcomes_; }
  // "n of m jobs converted." and, for each job that was not, its caption and reason; then each
  // converted job whose recording failed its check, with the library's text.
  std::string RunSummary() const;

  // ---- queue, watch and drops ----
  // Scans a job folder into the queue when it is one this user alone may write into; a folder
  // that does not exist or that others may write into is told (in a box when `tell`, else in a
  // run-log line) and queues nothing. False when nothing was scanned.
  bool QueueFolder(const std::string& folder, bool tell);
  void RefreshFromWatch();
  void OnWatchTick();
  void DropPaths(const std::vector<std::string>& paths);
  void FillGrid();
  void AddGridRow(const CConvoyaData& job);
  void SetColumns();

  // ---- menu ----
  void OnDefaultFolder();
  void OnWatchSetting();
  void OnAutoConvertStart();
  void OnAutoConvertStop();
  void OnAbout();
  // The enable and check rules of the menu's items.
  void UpdateMenu();

  void SetLibraryPath(const std::string& path) { libraryPath_ = path; }
  const std::string& LibraryPath() const { return libraryPath_; }
  const std::string& ProgramFolderPath() const { return programFolder_; }
  std::string OptionsFile() const { return OptionsPath(programFolder_); }
  // Brings the window to the front (a later start of the program asks for it).
  void Activate();

  CConvoyaList queue;
  Options options;
  RunLog runLog;
  bool running = false;
  bool interruptRequested = false;
  bool stopAfterCurrent = false;
  bool closeRequested = false;
  bool busy = false;
  bool tickGuard = false;
  bool acceptDrops = false;
  int currentJob = -1;

  CConvGrid* grid() const { return grid_; }
  QPushButton* startButton() const { return start_; }
  QPushButton* interruptButton() const { return interrupt_; }
  QAction* action(int command) const;
  // The progress window of the job being converted, if any.
  CConvertingDlg* progressWindow() const { return progress_; }
  platform::window::WindowTarget& target() { return target_; }
  // The period of the running watch timer in milliseconds; 0 while it is stopped.
  uint32_t WatchPeriodMs() const { return watchPeriodMs_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override {}  // Escape does not close the window
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  platform::window::LRESULT OnMessage(platform::window::UINT message, platform::window::WPARAM wParam,
                                      platform::window::LPARAM lParam);
  void InterruptStep();
  void StartWatchTimer();
  void StopWatchTimer();
  // A run log of one line (no line end), written at once.
  void WriteSingleLogLine(const std::string& line);
  // The library's text of its last failure and its code (0 when it recorded none).
  std::string JobError(CPkvdConv& library, int32_t& code, int32_t* subCode = nullptr);
  // A reason of the program's own for a failure the library recorded nothing of.
  std::string OwnReason(uint8_t code) const;
  // The error cell's text in full view: the column as wide as its longest text.
  void ShowErrorText(int row, const std::string& text);

  // Where the current job failed.
  enum class JobStage { kBinding, kKinds, kSourceCheck, kStart, kWait };
  JobStage stage_ = JobStage::kBinding;
  uint8_t checkedKind_ = 0;
  std::vector<JobOutcome> outcomes_;

  std::string programFolder_;
  std::string libraryPath_;
  std::string refusedFolder_;
  QMenuBar* menuBar_ = nullptr;
  CConvGrid* grid_;
  QPushButton* start_;
  QPushButton* interrupt_;
  CConvertingDlg* progress_ = nullptr;
  uint32_t watchPeriodMs_ = 0;
  platform::window::WindowTarget target_;
};

}  // namespace convoya
