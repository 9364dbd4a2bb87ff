// The Auto Download dialog while a download runs: progress reports from the control bar, the
// per-camera progress windows and the camera frames; Cancel with its interruption question,
// Cancel Now, and the take-over of new recordings after a camera changed state.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

#include "pelmora/devdoc/ContDownloadDlg.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/SceneFileNames.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

void CContDownloadDlg::AddProgressWindow(CPkvdDloadDlg* window) {
  if (window != nullptr) progressWindows_.emplace_back(window);
}

void CContDownloadDlg::UnregisterProgressWindow(CPkvdDloadDlg* window) {
  const auto found = std::find(progressWindows_.begin(), progressWindows_.end(), window);
  if (found != progressWindows_.end()) progressWindows_.erase(found);
}

int CContDownloadDlg::ProgressWindowCount() const {
  return static_cast<int>(
      std::count_if(progressWindows_.begin(), progressWindows_.end(), [](const auto& w) { return !w.isNull(); }));
}

int CContDownloadDlg::SceneIndexOf(const SceneParam* scene) const {
  if (scene == nullptr) return -1;
  // The window's scene is the control bar's copy: found by its camera document and segment,
  // the one being saved first.
  int found = -1;
  for (int i = 0; i < plan_->GetSceneCount(); ++i) {
    const SceneParam& s = plan_->GetScene(i);
    if (s.document != scene->document || s.segment != scene->segment) continue;
    if (s.status == kSceneSaving) return i;
    if (found < 0) found = i;
  }
  return found;
}

void CContDownloadDlg::ReportProgress(int kind, int sceneIndex, int percent, const std::string& remaining) {
  OnDownloadProgress({kind, sceneIndex, percent, remaining});
}

void CContDownloadDlg::ResetProgress() {
  int checked = 0;
  for (SceneParam& s : plan_->scenes) {
    s.progress = 0;
    if (s.checked != 0) {
      s.status = kSceneUnsaved;
      ++checked;
    }
  }
  overallProgress_->setRange(0, checked * 100);
  overallProgress_->setValue(0);
  interruptAfterScene_ = false;
  // Counted per download: the last scene of this download closes the interruption question.
  savedCount_ = 0;
}

void CContDownloadDlg::UpdateOverallProgress() {
  int sum = 0;
  for (const SceneParam& s : plan_->scenes) {
    if (s.status == kSceneSaved)
      sum += 100;
    else if (s.status != kSceneFailed)
      sum += s.progress;
  }
  overallProgress_->setValue(std::min(sum, overallProgress_->maximum()));
}

void CContDownloadDlg::ClearCurrentProgress() {
  currentProgress_->setValue(0);
  currentText_->setText(QStringLiteral(" "));
}

void CContDownloadDlg::CloseStopDialog(bool enableCancel) {
  stopDialog_.reset();
  if (enableCancel) cancelButton_->setEnabled(true);
}

void CContDownloadDlg::EnableCancelButton(bool enable) { cancelButton_->setEnabled(enable); }

void CContDownloadDlg::LockForInterruption() {
  downloadButton_->setEnabled(false);
  cancelNowButton_->setEnabled(false);
  closeButton_->setEnabled(false);
  if (!stopDialog_) cancelButton_->setEnabled(false);
  list_->enabled = false;
  autoConversionBox_->setEnabled(false);
  changePrefixButton_->setEnabled(false);
  saveWaveAllButton_->setEnabled(false);
  systemCloseEnabled_ = false;
}

void CContDownloadDlg::InterruptAllNow() {
  for (const QPointer<CPkvdDloadDlg>& window : progressWindows_)
    if (window) window->RequestStopNow();
}

void CContDownloadDlg::InterruptAllAfterScene() {
  for (const QPointer<CPkvdDloadDlg>& window : progressWindows_)
    if (window) window->RequestCancel();
}

void CContDownloadDlg::ApplyInterruptRequests() {
  if (interruptAfterScene_) InterruptAllAfterScene();
  if (interruptNow_) InterruptAllNow();
}

void CContDownloadDlg::OnInterruptionChosen() {
  // The download the question asked about has ended meanwhile: nothing is left to stop or lock.
  if (idle_ || !stopDialog_) return;
  LockForInterruption();
  // The answer holds from now on, not from the next report of a save: a save that reports
  // nothing more before its end (or a camera that answers nothing) would let the scenes not yet
  // begun start after it, and "soon" would wait for the next step of each save.
  if (stopDialog_->choice == CContDownLoadStopDlg::kStopAfterScene) {
    interruptAfterScene_ = true;
    InterruptAllAfterScene();
  } else if (stopDialog_->choice == CContDownLoadStopDlg::kStopNow) {
    interruptNow_ = true;
    InterruptAllNow();
  }
  if (bar_) bar_->RequestDownloadStop();
}

void CContDownloadDlg::OnCancelButton() {
  if (idle_ || ProgressWindowCount() == 0) return;
  stopDialog_.reset();
  stopDialog_ = std::make_unique<CContDownLoadStopDlg>(this, this);
  stopDialog_->adjustSize();
  // Over the middle of this dialog, in front of it and with the focus.
  const QRect own = frameGeometry();
  QRect stop = stopDialog_->frameGeometry();
  stop.moveCenter(own.center());
  stopDialog_->move(stop.topLeft());
  stopDialog_->show();
  stopDialog_->raise();
  stopDialog_->activateWindow();
  cancelButton_->setEnabled(false);
}

void CContDownloadDlg::OnCancelNow() { InterruptAllNow(); }

void CContDownloadDlg::OnStartAtOnce() {
  if (bar_ == nullptr || !startAtOnce_) return;
  ResetProgress();
  SetIdle(false);
  // Nothing started: the dialog stays usable instead of waiting for an end that never comes.
  if (bar_->StartMultiDownload() == 0 && !ProgressWindowCount()) SetIdle(true);
}

void CContDownloadDlg::ShowOverwriteLabel() {
  bool overwriting = false;
  for (const SceneParam& s : plan_->scenes)
    if (s.status == kSceneSaving && s.overwrite != 0) overwriting = true;
  overwriteLabel_->setVisible(overwriting);
}

void CContDownloadDlg::SetStatusCell(int index, const std::string& text) { list_->SetStatusText(index + 1, text); }

void CContDownloadDlg::UncheckScene(int index) {
  list_->SetCheck(index + 1, false);
  plan_->GetScene(index).checked = 0;
}

void CContDownloadDlg::OnDownloadProgress(const ContDownloadReport& report) {
  // 1. The interruption the user chose reaches every registered window, also later ones.
  if (stopDialog_) {
    if (stopDialog_->choice == CContDownLoadStopDlg::kStopAfterScene) {
      InterruptAllAfterScene();
      CloseStopDialog(true);
      interruptAfterScene_ = true;
    } else if (stopDialog_->choice == CContDownLoadStopDlg::kStopNow) {
      InterruptAllNow();
      CloseStopDialog(true);
      interruptNow_ = true;
    } else if (!stopDialog_->isVisible()) {
      CloseStopDialog(true);
    }
  } else {
    ApplyInterruptRequests();
  }

  lastReportKind_ = report.kind;
  const int index = report.scene;
  const bool isScene = IsScene(index);
  // A report for a scene outside the plan changes no row.
  if (!isScene && !(report.kind == ContDownloadReport::kProgress && index == -1)) return;
  const int row = index + 1;
  switch (report.kind) {
    case ContDownloadReport::kStarted: {
      plan_->GetScene(index).status = kSceneSaving;
      list_->SelectRow(row);
      SetStatusCell(index, LoadString(632));
      break;
    }
    case ContDownloadReport::kProgress:
      currentProgress_->setValue(std::clamp(report.percent, 0, 100));
      currentText_->setText(QString::fromStdString(report.text));
      if (isScene) {
        plan_->GetScene(index).progress = report.percent;
        SetStatusCell(index, FormatText("%d%%", report.percent));
      }
      UpdateOverallProgress();
      break;
    case ContDownloadReport::kCurrent: currentRow_ = row; break;
    case ContDownloadReport::kCancelled:
      plan_->GetScene(index).status = kSceneCancelled;
      SetStatusCell(index, LoadString(1000));
      UncheckScene(index);
      ClearCurrentProgress();
      break;
    case ContDownloadReport::kSaved: {
      SceneParam& s = plan_->GetScene(index);
      SetStatusCell(index, LoadString(s.overwrite != 0 ? 4290 : 633));
      s.status = kSceneSaved;
      UncheckScene(index);
      ++savedCount_;
      UpdateOverallProgress();
      ShowAllDownloadableFrames();
      if (stopDialog_ && savedCount_ * 100 == overallProgress_->maximum()) CloseStopDialog(false);
      break;
    }
    case ContDownloadReport::kFailed:
      plan_->GetScene(index).status = kSceneFailed;
      SetStatusCell(index, LoadString(634));
      UncheckScene(index);
      ClearCurrentProgress();
      UpdateOverallProgress();
      break;
    default: break;
  }
  if (report.kind != ContDownloadReport::kProgress) ShowOverwriteLabel();
  UpdateCursor();
}

void CContDownloadDlg::OnCameraStateChanged(CDevCtlDoc* document) {
  const bool noneSaving = plan_->HasNoSavingScene();
  if (bar_) bar_->RenewSceneFileNames();
  if (document != nullptr) {
    const std::string camera = document->GetCidText();
    for (SceneParam& s : plan_->scenes) {
      if (s.document == nullptr || s.document->GetCidText() != camera) continue;
      s.checked = 1;
      s.done = 0;
      s.status = kSceneUnsaved;
    }
  }
  const int first = FirstCheckedIndex();
  wavePrefix_ = MakeUniqueFileName(first >= 0 ? plan_->GetScene(first).targetFolder : std::string(), wavePrefix_,
                                   waveExtension_);
  if (bar_) bar_->SetDownloadName(wavePrefix_);
  prefixField_->setText(QString::fromStdString(wavePrefix_));

  const std::vector<SceneParam>* fresh = bar_ ? bar_->SceneList() : nullptr;
  for (int i = 0; i < plan_->GetSceneCount(); ++i) {
    SceneParam& s = plan_->GetScene(i);
    if (s.checked == 0 || s.status == kSceneSaving) continue;
    if (fresh != nullptr && i < static_cast<int>(fresh->size())) s = (*fresh)[static_cast<size_t>(i)];
    s.SetNamePrefix(wavePrefix_);
    ShowNameAndFolder(i);
    s.checked = 1;
    list_->SetCheck(i + 1, true);
    s.done = 0;
    s.status = kSceneUnsaved;
  }
  if (noneSaving && bar_) {
    interruptAfterScene_ = false;
    interruptNow_ = false;
    SetIdle(false);
    if (bar_->StartMultiDownload() == 0 && !ProgressWindowCount()) SetIdle(true);
  }
}

}  // namespace pelmora
