#pragma once
// CContDownloadDlg: the Auto Download dialog (template 321). It shows the recorded scenes of
// every connected camera in a scene list, lets the user choose scenes, ranges, output types,
// folders, names and the name prefix, checks the plan and hands it to the control bar, which
// downloads it and reports progress back. The plan belongs to the caller. Built in code: every
// control carries its numeric id as object name, and the logic sits in methods a test calls.
//
// The control bar is reached through IContDownloadBar, the main frame and the program's
// dialogs through IContDownloadFrame (ContDownloadHosts.h); a null frame means "no main frame".

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/ui/SceneListCtrl.h"
#include "pelmora/devdoc/ContDownloadHosts.h"
#include "pelmora/devdoc/ContDownloadParam.h"
#include "pelmora/devdoc/DownloadProgressDlg.h"
#include "pelmora/devdoc/DownloadRangeDialogs.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace pelmora {

class AppOptions;
class CDecimalEdit;
class UpDown;

// One progress report into the dialog.
struct ContDownloadReport {
  enum Kind : int { kStarted = 1, kProgress = 2, kCurrent = 3, kCancelled = 4, kSaved = 5, kFailed = 6 };
  int kind = kProgress;
  int scene = -1;  // index in the plan; -1 only with kProgress
  int percent = 0;
  std::string text;
};

// Parses a number field that accepts "---" for the open end; false with the message's text.
bool ParseNumberText(const std::string& text, double& value, std::string& message);

class CContDownloadDlg : public QDialog, public IDownloadProgressOwner, public IDownloadStopOwner, public SceneListOwner {
 public:
  static constexpr int kTemplateId = 321;
  static constexpr int kList = 1335, kAutoConversion = 1336, kDownload = 1, kClose = 2, kCancel = 1074;
  static constexpr int kCancelNow = 1414, kOverallProgress = 1415, kCurrentProgress = 1413, kCurrentText = 1412;
  static constexpr int kDownloadTimeLabel = 2094, kPrefixLabel = 1712, kPrefixField = 1709, kChangePrefix = 1696;
  static constexpr int kSaveWaveAll = 1714, kOverwriteLabel = 2147, kTotalSize = 2225;
  static constexpr int kCompRatio = 1057, kCompRatioSpin = 1059;
  static constexpr int kStartAtOnceCommand = 20;
  static constexpr int kTipBufferSize = 2048;
  // Text colour of a range cell whose scene range was clipped to its recording.
  static constexpr COLORREF kClippedRangeColour = 0x0022'64FF;  // RGB(255, 100, 34)

  CContDownloadDlg(ContDownloadParam* plan, IContDownloadFrame* frame, QWidget* parent = nullptr);
  CContDownloadDlg(ContDownloadParam* plan, IContDownloadBar* bar, IContDownloadFrame* frame,
                   QWidget* parent = nullptr);
  ~CContDownloadDlg() override;

  // --- set before the dialog runs ---
  void SetPrefixAndExtension(const std::string& prefix, const std::string& extension);
  void SetOwnerBar(IContDownloadBar* bar) { bar_ = bar; }
  void SetSettingsMode(bool on) { settingsMode_ = on; }
  void SetSettingsCaption(bool on) { settingsCaption_ = on; }
  // Runs modally: 1 (IDOK) or 2 (IDCANCEL).
  int DoModal();
  // With an owner bar: starts the download when first shown and runs modally; else nothing.
  int RunAndStart();

  // --- initialisation and display ---
  bool OnInitDialog();
  void SetIdle(bool idle);
  void SetIdleAndUpdateSize();
  bool IsIdle() const { return idle_; }
  void SetRowChecked(int row, bool state);
  void SetAllChecked(bool state);
  // The list's check-box click (row, new state).
  void OnCheckClick(int row, int state);
  void OnAutoConversionClicked();
  void UpdateTotalSize();
  void UpdateCompressionRatioField();
  void UpdateAutoConversionCheck();
  void OnCompRatioStep(int step);
  void ShowDownloadableFrames(int index);
  void ShowAllDownloadableFrames();
  // The "Frames that can be downloaded" text of a scene ("---" or a count).
  std::string ComputeDownloadableFrames(const SceneParam& scene) const;
  std::string CellTip(int row, int column) const;
  void EnableWithChildren(bool enable);
  // The list shows no row yet (the dialog was never set up with a main frame).
  bool IsListEmpty() const;
  // The list filled again from the plan, each scene's downloadable frames computed anew.
  void RefreshList();
  bool IsSystemCloseEnabled() const { return systemCloseEnabled_; }
  void OnCancel();

  // --- editing ---
  void OnEditRange(int row, int column);
  void OnEditConversionType(int row, int column);
  void OnChangeFolder(int row, int column);
  void OnBeginLabelEdit(int row, int column);
  // False keeps the cell as it was (the list never takes the typed text itself).
  bool OnEndLabelEdit(int row, const std::string& text);
  bool IsFileNameUnique(int row, const std::string& name) const;
  void OnChangePrefix();
  bool ValidatePrefix(const std::string& text, std::string& message) const;
  bool CheckPrefix(const std::string& text, std::string& message) const { return ValidatePrefix(text, message); }
  void OnSaveAllWaveData();
  void ShowSceneRange(int index);
  void ShowAllRanges();
  void ShowNameAndFolder(int index);
  void ShowFolders();
  void RefreshFileNames(int row);

  // --- checks and start ---
  void OnOK();
  bool ValidatePlan(std::string& message);
  bool AllScenesFollowCollective() const;
  int CheckStraddlingStart();
  bool CheckWavePlaces();
  bool CheckDownloadSizes(std::vector<std::string>& a, std::vector<std::string>& b, std::vector<std::string>& c,
                          std::vector<std::string>& d);
  // The bytes the converted outputs of the checked scenes take (ratio 1, no margins): per file,
  // per folder, per drive and per AVI 1.0 file.
  void CheckConversionSizes(SizeMap& files, SizeMap& folders, SizeMap& drives, SizeMap& avi10);
  bool SetUpAutoConversion(bool on);
  bool HasCheckedRecordedFileScene() const;

  // --- progress and interruption ---
  void OnDownloadProgress(const ContDownloadReport& report);
  void UnregisterProgressWindow(CPkvdDloadDlg* window);
  int ProgressWindowCount() const;
  void OnCameraStateChanged(CDevCtlDoc* document);
  void ResetProgress();
  void UpdateOverallProgress();
  void ClearCurrentProgress();
  void CloseStopDialog(bool enableCancel);
  void EnableCancelButton(bool enable);
  void LockForInterruption();
  void InterruptAllNow();
  void InterruptAllAfterScene();
  void ApplyInterruptRequests();
  // The question answered "Interruption" or "Interruption soon": the answer holds at once.
  void OnInterruptionChosen();
  void OnCancelButton();
  void OnCancelNow();
  void OnStartAtOnce();
  bool InterruptAfterSceneRequested() const { return interruptAfterScene_; }
  bool InterruptNowRequested() const { return interruptNow_; }
  CContDownLoadStopDlg* StopDialog() const { return stopDialog_.get(); }

  // IDownloadProgressOwner: how a per-camera progress window reaches the dialog.
  bool IsWindowAlive() const override { return true; }
  void AddProgressWindow(CPkvdDloadDlg* window) override;
  int SceneIndexOf(const SceneParam* scene) const override;
  void ReportProgress(int kind, int sceneIndex, int percent, const std::string& remaining) override;
  // IDownloadStopOwner: the interruption question's answers.
  void DisableDownloadControls() override { OnInterruptionChosen(); }
  // Cancel comes back only while the download it asks about runs.
  void EnableCancel() override { EnableCancelButton(!idle_); }
  // SceneListOwner: the colours of the range and target cells.
  COLORREF WindowColour() const override;
  COLORREF SaveStartColour() const override;
  COLORREF SaveEndColour() const override;
  // The text colour of a cell of the list (row, column); false: the list's own colour.
  bool CellTextColour(int row, int column, COLORREF& colour) const;

  // --- state a test reads ---
  ContDownloadParam& Plan() { return *plan_; }
  CSceneListCtrl* List() const { return list_; }
  bool ListEditingAllowed() const;
  int CurrentRow() const { return currentRow_; }
  int SavedCount() const { return savedCount_; }
  int LastReportKind() const { return lastReportKind_; }
  int AutoConversion() const { return autoConversion_; }
  const std::string& WavePrefix() const { return wavePrefix_; }
  int CompressionRatio() const;
  std::string TotalSizeText() const;
  bool CollectiveRangeSet() const { return collectiveRangeSet_; }
  int ReferenceRate() const { return referenceRate_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override { OnCancel(); }
  void accept() override { OnOK(); }
  bool event(QEvent* event) override;

 private:
  void BuildControls();
  void OnSceneMessage(unsigned message, int wParam, int lParam);
  bool RangesAsTimes() const;
  SceneListRow RowOf(const SceneParam& scene) const;
  void FillList();
  void ShowOverwriteLabel();
  void SetStatusCell(int index, const std::string& text);
  void UncheckScene(int index);
  bool IsScene(int index) const { return index >= 0 && index < plan_->GetSceneCount(); }
  int FirstCheckedIndex() const;
  bool IsCompressionNeeded() const;
  int RecordRateOf(const SceneParam& scene) const;
  bool SceneCanConvert(const SceneParam& scene) const;
  // The wait cursor while the main frame is busy and no transfer is reported.
  bool WantsWaitCursor() const;
  void UpdateCursor();
  void ShowRangeWarning(bool& goOn);
  bool StoreCollectiveRangeOptions();
  void PrepareScenesForDownload();
  void MarkOverwrittenScenes(const std::vector<int>& indices);

  ContDownloadParam* plan_;
  IContDownloadBar* bar_ = nullptr;
  IContDownloadFrame* frame_ = nullptr;

  std::vector<QPointer<CPkvdDloadDlg>> progressWindows_;
  int currentRow_ = -1;
  bool settingsMode_ = false;
  bool settingsCaption_ = false;
  bool interruptNow_ = false;
  int lastReportKind_ = ContDownloadReport::kSaved;
  bool interruptAfterScene_ = false;
  bool shownOnce_ = false;
  bool startAtOnce_ = false;
  bool collectiveRangeEdited_ = false;
  double collectiveStart_ = 0.0;
  double collectiveEnd_ = 0.0;
  bool collectiveStartOpen_ = false;
  bool collectiveEndOpen_ = false;
  int savedCount_ = 0;
  std::unique_ptr<CContDownLoadWarningDlg> warningDialog_;
  std::unique_ptr<CContDownLoadStopDlg> stopDialog_;
  std::string wavePrefix_;
  std::string waveExtension_;
  int referenceRate_ = 0;
  bool collectiveRangeSet_ = false;
  int keptCompRatio_ = 1;
  int autoConversion_ = 0;
  bool idle_ = true;
  bool systemCloseEnabled_ = true;
  bool initialised_ = false;
  // Scenes whose existing files the user agreed to overwrite in the last validation.
  std::vector<int> overwriteAgreed_;

  CSceneListCtrl* list_ = nullptr;
  QCheckBox* autoConversionBox_ = nullptr;
  QPushButton* downloadButton_ = nullptr;
  QPushButton* closeButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QPushButton* cancelNowButton_ = nullptr;
  QProgressBar* overallProgress_ = nullptr;
  QProgressBar* currentProgress_ = nullptr;
  QLabel* currentText_ = nullptr;
  QLabel* downloadTimeLabel_ = nullptr;
  QLabel* prefixLabel_ = nullptr;
  QLineEdit* prefixField_ = nullptr;
  QPushButton* changePrefixButton_ = nullptr;
  QPushButton* saveWaveAllButton_ = nullptr;
  QLabel* overwriteLabel_ = nullptr;
  QLabel* totalSize_ = nullptr;
  CDecimalEdit* compRatioField_ = nullptr;
  UpDown* compRatioSpin_ = nullptr;
  bool compRatioEnabled_ = true;
};

}  // namespace pelmora
