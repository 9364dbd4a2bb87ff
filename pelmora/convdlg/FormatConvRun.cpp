// The run of the job window: jobs one after another through the owner, the writers'
// notifications, progress and remaining time, and how a run ends.
#include <QApplication>
#include <QLabel>
#include <QProgressBar>

#include "pelmora/convdlg/ConvDlgEnv.h"
#include "pelmora/convdlg/ConvDlgTexts.h"
#include "common/ui/DialogControls.h"
#include "pelmora/convdlg/FormatConvDlg.h"
#include "pelmora/settings/AppOptions.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace pelmora {

using platform::window::LPARAM;
using platform::window::UINT;
using platform::window::WPARAM;
namespace {

namespace mb = platform::window;

// Notification codes of the writers.
enum : int { kStart = 2, kRemaining = 11, kStopped = 12, kDone = 13, kRunStop = 14, kFailed = 15, kNoFrames = 16 };

}  // namespace

void CFormatConvDlg::PostToOwner(int request, platform::window::LPARAM value) {
  owner_.post(kWmConvRequest, static_cast<platform::window::WPARAM>(request), value);
}

void CFormatConvDlg::DispatchPending() { QApplication::processEvents(); }

void CFormatConvDlg::SetStatus(int index, int state) {
  FCParam& job = jobs_->JobAt(index);
  job.state = state;
  list_->SetStatusText(index + 1, job.GetStateText());
}

void CFormatConvDlg::OnOK() {
  if (running_) return;
  if (!RunStartChecks()) return;
  if (settingsOnly) {
    QDialog::accept();
    return;
  }
  AppOptions& options = ConvDlgEnv().Options();
  options.conversion.compRatio = options.conversion.compRatio == 0 ? 1 : static_cast<int16_t>(RatioInEdit());
  EnableEditing(false);
  BeginRun();
}

void CFormatConvDlg::BeginRun() {
  int ticked = 0;
  for (const FCParam& job : jobs_->jobs) ticked += job.ticked ? 1 : 0;
  overall_->setRange(0, 100 * ticked);
  overall_->setValue(0);
  running_ = 1;
  currentJob_ = -1;
  stopAfterFile_ = 0;
  finishedFiles_ = 0;
  jobs_->notify = target_.ref();
  PostToOwner(kRequestRunBegins, 0);
}

void CFormatConvDlg::StartNextJob() {
  if (!running_) return;
  int next = currentJob_ + 1;
  while (next < jobs_->GetCount() && !jobs_->JobAt(next).ticked) ++next;
  if (next >= jobs_->GetCount()) {
    EndRun();
    return;
  }
  currentJob_ = next;
  PostToOwner(kRequestConvertJob, next);
}

void CFormatConvDlg::EndRun() {
  running_ = 0;
  currentJob_ = -1;
  stopAfterFile_ = 0;
  jobs_->notify = {};
  EnableEditing(true);
  UpdateCompRatioState();
  UpdateTotalSize();
  owner_.send(kWmConvRequest, kRequestRunEnded, 0);
  ConvDlgEnv().RefreshDocumentLists();
}

platform::window::LRESULT CFormatConvDlg::OnConvNotify(int code, int64_t value) {
  switch (code) {
    case kStart: ContFcPkvdStart(value); break;
    case kRemaining: ContFcFrameInc(value); break;
    case kStopped: OnJobStopped(); break;
    case kDone: ContFcPkvdEnd(); break;
    case kRunStop: OnRunStopped(); break;
    case kFailed: OnJobFailed(); break;
    case kNoFrames: OnJobRangeInvalid(); break;
    default: break;
  }
  return 0;
}

void CFormatConvDlg::ContFcPkvdStart(int64_t frames) {
  if (!running_) {
    ulvo::DebugOutput("ContFcPkvdStart() : Not Converting !!\n");
    return;
  }
  fileFrames_ = frames;
  const bool valid = currentJob_ >= 0 && currentJob_ < jobs_->GetCount();
  const bool recordedFile = valid && jobs_->JobAt(currentJob_).type.type == 5;
  file_->setRange(0, recordedFile ? 1 : static_cast<int>(std::min<int64_t>(frames, INT32_MAX)));
  file_->setValue(1);
  if (!valid) return;
  fileName_->setText(Q(jobs_->JobAt(currentJob_).GetSourceName()));
  SetStatus(currentJob_, kJobConverting);
  list_->selectRow(currentJob_ + 1);
  list_->setCurrentCell(currentJob_ + 1, 0);
  list_->viewport()->update();
}

void CFormatConvDlg::ContFcFrameInc(int64_t seconds) {
  if (!running_) {
    ulvo::DebugOutput("ContFcFrameInc() : Not Converting !!\n");
    return;
  }
  int step = 1;
  if (currentJob_ >= 0 && currentJob_ < jobs_->GetCount())
    if (FcJobDocument* doc = JobDocument(jobs_->JobAt(currentJob_))) step = doc->GetProgressStep();
  file_->setValue(std::min(file_->value() + step, file_->maximum()));
  const int64_t position = file_->value();
  int64_t overall = 100LL * finishedFiles_;
  if (fileFrames_ > 0) overall += position * 100 / fileFrames_;
  overall_->setValue(static_cast<int>(std::min<int64_t>(overall, overall_->maximum())));
  remaining_->setText(Q(ConvDlgFormat(77, static_cast<int>(seconds / 60), static_cast<int>(seconds % 60))));
  DispatchPending();
}

void CFormatConvDlg::ContFcPkvdEnd() {
  if (!running_) {
    ulvo::DebugOutput("ContFcPkvdEnd() : Not Converting !!\n");
    return;
  }
  if (currentJob_ >= 0 && currentJob_ < jobs_->GetCount()) {
    SetStatus(currentJob_, kJobFinished);
    jobs_->JobAt(currentJob_).ticked = 0;
    list_->SetTick(currentJob_ + 1, false);
    file_->setValue(file_->maximum());
    ++finishedFiles_;
    overall_->setValue(std::min(100 * finishedFiles_, overall_->maximum()));
  }
  DispatchPending();
  if (!running_) return;  // the run was ended meanwhile
  if (stopAfterFile_)
    OnRunStopped();
  else
    StartNextJob();
}

void CFormatConvDlg::OnJobStopped() {
  if (currentJob_ >= 0 && currentJob_ < jobs_->GetCount()) SetStatus(currentJob_, kJobStopped);
  EndRun();
  mb::messageBox(ConvDlgText(605), {}, mb::MB_OK, this);
  ResetFileProgress();
}

void CFormatConvDlg::OnRunStopped() {
  EndRun();
  mb::messageBox(ConvDlgText(606), {}, mb::MB_OK, this);
}

void CFormatConvDlg::OnJobFailed() {
  if (currentJob_ >= 0 && currentJob_ < jobs_->GetCount()) SetStatus(currentJob_, kJobFailed);
  MaybeShowOpenLimitMessage();
  StartNextJob();
}

void CFormatConvDlg::OnJobRangeInvalid() {
  if (currentJob_ >= 0 && currentJob_ < jobs_->GetCount()) {
    SetStatus(currentJob_, kJobInvalidRange);
    jobs_->JobAt(currentJob_).ticked = 0;
    list_->SetTick(currentJob_ + 1, false);
  }
  StartNextJob();
}

void CFormatConvDlg::ResetFileProgress() {
  file_->setValue(1);
  remaining_->clear();
}

void CFormatConvDlg::OnStopQuestion() {
  CFormatConvStopDlg question(this);
  if (question.DoModal() != kIdOk) return;
  if (question.abortNow)
    PostToOwner(kRequestAbortNow, 0);
  else
    stopAfterFile_ = 1;
}

void CFormatConvDlg::OnCancelNow() { PostToOwner(kRequestAbortNow, 0); }

}  // namespace pelmora
