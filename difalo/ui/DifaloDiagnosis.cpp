// The diagnosis run: the start checks, the jobs (a chosen amount of each checked camera's
// recording downloaded a chosen number of times), the download range over the recording's
// blocks, the download events, the totals per camera, the result box and the log file.

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "common/ui/PathFunctions.h"
#include "common/ui/ToolTipListCtrl.h"
#include "difalo/core/DifaloApp.h"
#include "difalo/core/FileOps.h"
#include "difalo/core/Texts.h"
#include "difalo/ui/DiagMessages.h"
#include "difalo/ui/DifaloDlg.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/LocalTime.h"

namespace difalo {

namespace win = platform::window;

namespace {

constexpr uint64_t kDiagBytesPerMb = 1048576;

// A text on one line of the log: its line ends as blanks.
std::string OneLine(std::string text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  for (char& c : text)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  return text;
}

}  // namespace

// ---- camera reads ----

uint64_t CDifaloDlg::GetFrameBytes(int16_t node) {
  if (!ctl_->IsNodeActive(node) || ReadBoolean(node, func::kNoPicture, true)) return 0;
  int width = 0, height = 0;
  if (std::sscanf(ctl_->GetString(node, func::kFrameSize).c_str(), "%dx%d", &width, &height) != 2) return 0;
  if (width <= 0 || height <= 0) return 0;
  return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 10 / 8;
}

std::string CDifaloDlg::GetTriggerModeText(int16_t node) {
  if (!ctl_->IsNodeActive(node)) return {};
  int16_t mode = -1;
  try {
    mode = ctl_->GetShort(node, func::kTriggerMode);
  } catch (const CZeloReadError&) {
    return {};
  } catch (const std::exception&) {
    return {};
  }
  static const char* const kModes[] = {"START", "CENTER", "END", "CUSTOM", "BURST"};
  return mode >= 0 && mode <= 4 ? kModes[mode] : std::string();
}

int32_t CDifaloDlg::GetMemoryTotal(int16_t node) {
  return ctl_->IsNodeActive(node) ? ReadLong(node, func::kMemoryTotal, 0) : 0;
}

std::string CDifaloDlg::GetHubInfo(int16_t node) {
  return ctl_->IsNodeActive(node) ? ctl_->GetString(node, func::kHubInfo) : std::string();
}

int CDifaloDlg::ReadRetryCounter(int16_t node, int32_t& counter) {
  const int result = ctl_->InquiryAndWait(node, func::kRetryCounter);
  counter = ReadLong(node, func::kRetryCounter, counter);
  return result;
}

int CDifaloDlg::StartSave(int16_t node) { return ctl_->SaveAndWait(node, FieldText(1016)); }

int CDifaloDlg::SetDownloadRange(int16_t node, uint64_t size) {
  const uint64_t frameBytes = GetFrameBytes(node);
  if (!ctl_->IsNodeActive(node) || frameBytes == 0) return 0;
  const uint64_t frames = size / frameBytes;
  int32_t begin = 0, end = 0;
  ctl_->GetRange(node, func::kBlockRange, &begin, &end);
  const std::string blocks = ctl_->GetString(node, func::kBlockList);
  const long count = std::strtol(blocks.substr(0, blocks.find('/')).c_str(), nullptr, 10);
  auto setLong = [&](int32_t value) {
    try {
      return ctl_->SetLongAndWait(node, func::kCurrentBlock, value);
    } catch (const std::exception&) {
      return 0;
    }
  };

  if (GetTriggerModeText(node) == "BURST" || blocks.empty() || count <= 1) {
    const int64_t last = std::min<int64_t>(static_cast<int64_t>(begin) + static_cast<int64_t>(std::min<uint64_t>(frames, INT32_MAX)), end);
    if (const int result = ctl_->SetRangeAndWait(node, func::kPlayRange, begin, static_cast<int32_t>(last))) return result;
    Message(Format(695, static_cast<long>(begin), static_cast<long>(last), static_cast<long>(begin), static_cast<long>(end)));
    return 0;
  }

  // Several blocks: the frames are taken from block 0 first, then block 1 and so on; the
  // blocks not needed get an empty range.
  int64_t remaining = static_cast<int64_t>(std::min<uint64_t>(frames, INT32_MAX));
  std::string failure;
  for (long k = 0; k < count; ++k) {
    if (!setLong(static_cast<int32_t>(k))) {
      failure = Format(694, k, count, static_cast<long>(ctl_->LastError()));
      break;
    }
    int32_t b = 0, e = 0;
    if (remaining > 0) {
      ctl_->GetRange(node, func::kBlockRange, &b, &e);
      int64_t last = static_cast<int64_t>(b) + remaining;
      if (last > e) {
        remaining = last - e;
        last = e;
      } else {
        remaining = 0;
      }
      // A range the camera refuses would download another amount than the one measured.
      if (!ctl_->SetRangeAndWait(node, func::kPlayRange, b, static_cast<int32_t>(last))) {
        failure = Format(695, static_cast<long>(b), static_cast<long>(last), static_cast<long>(b), static_cast<long>(e));
        break;
      }
    } else if (!ctl_->SetRangeAndWait(node, func::kPlayRange, 0, -1)) {
      failure = Format(695, 0L, -1L, static_cast<long>(begin), static_cast<long>(end));
      break;
    }
  }
  const int back = setLong(0);
  if (!back) {
    Message(Format(694, 0L, count, static_cast<long>(ctl_->LastError())));
    return 0;
  }
  if (failure.empty()) return back;
  Message(failure);
  return 0;
}

// ---- start, abort and counter reset ----

void CDifaloDlg::OnDiagnosis() {
  if (running_) {
    // Abort: the run ends when the pending download reports SaveEnd, or after the command
    // time limit when it does not.
    EnableGroup(kBusyGroup, false);
    running_ = 0;
    abort_ = 1;
    window_.setTimer(kAbortWaitTimerId, static_cast<uint32_t>(std::max<int32_t>(options_.abortWaitMs, 10)));
    abortWaitRunning_ = true;
    StopUntilReady();
    Button(1024)->setText(QString::fromStdString(Text(670)));
    return;
  }
  const std::vector<CCameraEntry*> checked = GetCheckedCameras();
  if (checked.empty()) {
    MessageId(686);
    return;
  }
  size_t empty = 0;
  std::string emptyList;
  for (CCameraEntry* c : checked) {
    const auto node = static_cast<int16_t>(c->node);
    if (ctl_->IsNodeActive(node) && ReadBoolean(node, func::kNoPicture, true)) {
      ++empty;
      emptyList += "\n" + CameraText(*c);
    }
  }
  if (empty == checked.size()) {
    MessageId(672);
    return;
  }
  if (empty > 0 && Message(Text(693) + emptyList, win::MB_ICONWARNING | win::MB_OKCANCEL) == win::IDCANCEL) return;
  const int count = FieldInt(1021);
  if (count <= 0) {
    Message(Format(691, static_cast<long>(count)));
    return;
  }
  const int size = FieldInt(1019);
  int32_t maximum = 0;
  for (CCameraEntry* c : checked) maximum = std::max(maximum, GetMemoryTotal(static_cast<int16_t>(c->node)));
  if (size < 1 || size > maximum) {
    Message(Format(692, static_cast<long>(size), 1L, static_cast<long>(maximum)));
    return;
  }
  const std::string downloadFile = App().downloadFile.empty() ? FieldText(1016) : App().downloadFile;
  const std::size_t slash = downloadFile.rfind('/');
  const std::string downloadFolder = slash == std::string::npos ? std::string(".") : downloadFile.substr(0, slash + 1);
  uint64_t freeBytes = 0;
  if (!GetDiskFree(downloadFolder, freeBytes)) {
    Message(Text(666) + "\n" + downloadFolder);
    return;
  }
  if (freeBytes < static_cast<uint64_t>(size) * kDiagBytesPerMb) {
    Message(Format(663, size, FormatText("%.1lf MB", static_cast<double>(freeBytes) / kDiagBytesPerMb).c_str()));
    return;
  }
  const std::string logFolder = FieldText(1012);
  if (!pelmora::FolderExists(logFolder)) {
    if (Message(Format(689, logFolder.c_str()), win::MB_ICONWARNING | win::MB_YESNO) == win::IDNO) return;
    CreateFolderPath(logFolder);
  }

  EnableGroup(kBusyGroup, false);
  StoreSettingFields();
  running_ = 1;
  log_ = std::make_unique<CCreateLogFile>();
  const ulvo::LocalTime t = ulvo::currentLocalTime();
  const std::string stamp = FormatText("%4d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  const std::string startText =
      FormatText("%4d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  logPath_ = logFolder + "/FCD" + stamp + ".log";
  if (!log_->Open(logPath_, startText)) Message("Can't open\n" + logPath_, win::MB_ICONWARNING);

  if (StartJobs()) {
    if (running_) {
      Button(1024)->setEnabled(true);
      Button(1024)->setText(QString::fromStdString(Text(671)));
    }
    return;
  }
  if (!running_ && !abort_) return;  // the run already ended inside
  running_ = 0;
  abort_ = 1;
  StopUntilReady();
  CloseBusyDialog();
  EnableGroup(kBusyGroup, true);
  abort_ = 0;
  log_.reset();
}

void CDifaloDlg::OnResetCounter() {
  if (!HasConnectedCameras()) return;
  const std::vector<CCameraEntry*> checked = GetCheckedCameras();
  if (checked.empty()) {
    MessageId(686);
    return;
  }
  EnableGroup(kBusyGroup, false);
  for (CCameraEntry* c : checked) {
    try {
      ctl_->SetLongAndWait(static_cast<int16_t>(c->node), func::kRetryCounter, 0);
    } catch (const std::exception&) {
      // The camera keeps its counter; the others are still reset.
    }
  }
  EnableGroup(kBusyGroup, true);
}

// ---- the jobs ----

int CDifaloDlg::StartJobs() {
  const std::vector<CCameraEntry*> checked = GetCheckedCameras();
  if (checked.empty() || FieldInt(1019) <= 0) return 0;
  ShowBusyText(Text(683));
  jobs_.clear();
  abort_ = 0;
  const int count = FieldInt(1021);
  for (CCameraEntry* c : checked) {
    const auto node = static_cast<int16_t>(c->node);
    if (!ctl_->IsNodeActive(node) || ReadBoolean(node, func::kNoPicture, true)) continue;
    const uint64_t size = static_cast<uint64_t>(FieldInt(1019)) * kDiagBytesPerMb;
    for (int i = 0; i < count; ++i) jobs_.push_back({*c, size});
  }
  rows_.clear();
  CDiagData header;
  header.kind = CDiagData::kHeader;
  rows_.push_back(header);
  jobIndex_ = -1;
  return StartNextJob();
}

int CDifaloDlg::StartNextJob() {
  if (!rows_.empty() && rows_.back().kind == CDiagData::kDownload) WriteRowLog(rows_.back());
  if (++jobIndex_ >= static_cast<int>(jobs_.size())) {
    FinishDiagnosis();
    return 0;
  }
  CompleteCamera();
  const Job& job = jobs_[static_cast<size_t>(jobIndex_)];
  const auto node = static_cast<int16_t>(job.camera.node);
  if (!SetDownloadRange(node, job.size)) return 0;
  int32_t counter = 0;
  if (!ReadRetryCounter(node, counter)) MessageId(673);
  CDiagData row;
  row.node = node;
  row.cameraName = CameraText(job.camera);
  row.cid = job.camera.cid;
  row.diagnosticSize = job.size;
  row.retriesBefore = row.retriesAfter = counter;
  row.StartTiming();
  row.SetStartTimeNow();
  rows_.push_back(row);
  RefreshResultText();
  awaitingSaveEnd_ = true;  // its events may arrive while the save command is still awaited
  const int started = StartSave(node);
  if (!started) {
    awaitingSaveEnd_ = false;
    Message(Format(661, CameraText(job.camera).c_str()), win::MB_ICONERROR);
  }
  return started;
}

void CDifaloDlg::OnDiagSaveStart(int16_t node) {
  if (rows_.empty()) return;
  CDiagData& row = rows_.back();
  row.node = node;
  row.diagnosticSize = static_cast<uint64_t>(std::strtoll(inbox_.ExpectedSize().c_str(), nullptr, 10));
  row.StartTiming();
}

void CDifaloDlg::OnDiagSaving(int16_t node) {
  if (rows_.empty()) return;
  CDiagData& row = rows_.back();
  row.node = node;
  row.transferredSize = std::strtoull(inbox_.TransferredSize().c_str(), nullptr, 10);
  row.UpdateElapsed();
  RefreshResultText();
}

void CDifaloDlg::OnDiagSaveEnd(int16_t node) {
  // A SaveEnd that no started download awaits (one that came after an aborted run was ended
  // by the time limit, or after the run was reset) belongs to no row: the finished run's
  // rows are left as they are and nothing is started or reported.
  if (!awaitingSaveEnd_) return;
  awaitingSaveEnd_ = false;
  if (abortWaitRunning_) {
    window_.killTimer(kAbortWaitTimerId);
    abortWaitRunning_ = false;
  }
  if (!rows_.empty()) {
    CDiagData& row = rows_.back();
    row.UpdateElapsed();
    int32_t counter = row.retriesAfter;
    if (!ReadRetryCounter(node, counter)) MessageId(673);
    rows_.back().retriesAfter = counter;
    RefreshResultText();
    if (abort_ && rows_.back().kind == CDiagData::kDownload) WriteRowLog(rows_.back());
    if (!abort_) {
      const std::string expected = inbox_.ExpectedSize();
      const std::string transferred = inbox_.TransferredSize();
      // Only the errors of the camera that downloaded make its download fail.
      const bool errors = inbox_.HasErrorTextsOf(static_cast<int16_t>(rows_.back().node));
      if (!errors && !expected.empty() && expected == transferred) {
        if (!StartNextJob() && running_) EndRunAfterFailure();
        return;
      }
      const std::string camera = rows_.back().cameraName;
      const std::string message =
          errors ? Format(661, camera.c_str()) : Format(662, camera.c_str(), transferred.c_str(), expected.c_str());
      // The failed download's row and the failure reach the run's log before the disconnection
      // ends the run.
      WriteRowLog(rows_.back());
      rows_.back().logged = true;
      if (log_) log_->WriteLine(OneLine(message + ErrorLines()));
      ReportCameraErrors(message, true);
    }
  }
  if (abort_) {
    FinishDiagnosis();
  } else if (running_ && !StartNextJob() && running_) {
    EndRunAfterFailure();
  }
}

void CDifaloDlg::EndRunAfterFailure() {
  // A job that could not be prepared or started ends the run as an abort does: the finished
  // downloads of the current camera get their total.
  abort_ = 1;
  FinishDiagnosis();
}

void CDifaloDlg::OnCameraLostDuringDownload(int16_t node) {
  // A camera whose link went down sends no SaveEnd: its download ends here, as failed.
  if (!awaitingSaveEnd_ || rows_.empty() || rows_.back().kind != CDiagData::kDownload || rows_.back().node != node)
    return;
  OnDiagSaveEnd(node);
}

void CDifaloDlg::OnAbortWaitOver() {
  awaitingSaveEnd_ = false;
  window_.killTimer(kAbortWaitTimerId);
  abortWaitRunning_ = false;
  if (!abort_) return;
  if (!rows_.empty() && rows_.back().kind == CDiagData::kDownload) WriteRowLog(rows_.back());
  FinishDiagnosis();
}

void CDifaloDlg::CompleteCamera() {
  if (rows_.empty() || rows_.back().kind != CDiagData::kDownload) return;
  const int32_t node = rows_.back().node;
  const std::vector<CDiagData> rows = CollectCameraRows(node);
  if (rows.empty() || !(abort_ || static_cast<int>(rows.size()) == FieldInt(1021))) return;
  rows_.push_back(BuildTotalRow(rows));
  RefreshResultText();
  WriteRowLog(rows_.back());
  if (log_) log_->WriteLine(GetHubInfo(static_cast<int16_t>(node)));
}

std::vector<CDiagData> CDifaloDlg::CollectCameraRows(int32_t node) {
  std::vector<CDiagData> rows;
  for (const CDiagData& r : rows_)
    if (r.kind == CDiagData::kDownload && r.node != 0 && r.node == node) rows.push_back(r);
  return rows;
}

CDiagData CDifaloDlg::BuildTotalRow(const std::vector<CDiagData>& rows) {
  CDiagData total;
  total.kind = CDiagData::kTotal;
  total.SetStartTimeNow();
  bool first = true;
  for (const CDiagData& r : rows) {
    if (r.node == 0) continue;
    total.cameraName = Format(684, r.cameraName.c_str());
    total.node = r.node;
    total.cid = r.cid;
    total.diagnosticSize += r.diagnosticSize;
    total.transferredSize += r.transferredSize;
    total.elapsed += r.elapsed;
    total.elapsedMs += r.elapsedMs;
    if (first) total.retriesBefore = r.retriesBefore;
    first = false;
    total.retriesAfter = r.retriesAfter;
  }
  return total;
}

void CDifaloDlg::RefreshResultText() {
  std::string text;
  int number = 0;
  for (CDiagData& row : rows_) {
    if (row.kind == CDiagData::kHeader) {
      text += FormatResultHeader(false) + "\n";
    } else {
      row.number = ++number;
      text += row.FormatResultRow(false) + "\n";
    }
  }
  if (text.empty()) return;
  result_->setPlainText(QString::fromStdString(text));
  result_->verticalScrollBar()->setValue(result_->verticalScrollBar()->maximum());
}

void CDifaloDlg::WriteRowLog(const CDiagData& row) {
  if (log_ && !row.logged) log_->WriteLine(row.FormatResultRow(true));
}

void CDifaloDlg::FinishDiagnosis() {
  CompleteCamera();
  if (abortWaitRunning_) {
    window_.killTimer(kAbortWaitTimerId);
    abortWaitRunning_ = false;
  }
  log_.reset();
  running_ = 0;
  abort_ = 0;
  Button(1024)->setText(QString::fromStdString(Text(670)));
  list_->setEnabled(true);
  CloseBusyDialog();
  EnableGroup(kIdleGroup, true);
}

}  // namespace difalo
