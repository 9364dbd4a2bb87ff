// The run loop of CConvoyaDlg: one job after the other through PkvdConv, each polled until it
// ends with its progress shown, its STATE written into its file, the file moved into
// "complete/" or "error/" beside it, and one run-log line.
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QPushButton>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "convoya/ConvertingDlg.h"
#include "convoya/ConvoyaDlg.h"
#include "convoya/PkvdConvBinding.h"
#include "convoya/Strings.h"
#include "platform/window/MessageBox.h"
#include "platform/window/QtWindow.h"
#include "ulvolib/Utility/UserFolders.h"

namespace convoya {

namespace pw = platform::window;

namespace {

constexpr const char* kLogHeader =
    "Converted Time,Result,BegFrame,EndFrame,[ConvSettingFileName],[SrcFileName],[SrcFileType] -> "
    "[DstFileName],[DstFileType],[FcvFileName],[Error]";
// The icon destination runs without a progress window.
constexpr int32_t kIconKind = 17;

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::vector<char> text(n > 0 ? static_cast<size_t>(n) + 1 : 1, '\0');
  if (n > 0) std::vsnprintf(text.data(), text.size(), format, args);
  va_end(args);
  return text.data();
}

// Copies a file over any file of that name; false (errno set) when it cannot.
bool CopyFile(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  if (!in) return false;
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out << in.rdbuf();
  out.flush();
  return static_cast<bool>(out);
}

// The longest error text taken from the library.
constexpr int32_t kMaxErrorText = 64 * 1024;
// What the library keeps in its error list when a recording failed its checksum check and it
// converted the recording as it is, with the check off: the open error with this sub code.
constexpr int32_t kLibraryOpenError = 100;
constexpr int32_t kLibraryCheckOff = 4;

// The library's "<code>,<message>,<sub code>,<detail>," as "<message>: <detail>" (the text as it
// is when it has not that form).
std::string PlainLibraryText(const std::string& text) {
  const size_t a = text.find(',');
  const size_t b = a == std::string::npos ? a : text.find(',', a + 1);
  const size_t c = b == std::string::npos ? b : text.find(',', b + 1);
  if (c == std::string::npos) return text;
  const std::string message = text.substr(a + 1, b - a - 1);
  std::string detail = text.substr(c + 1);
  if (!detail.empty() && detail.back() == ',') detail.pop_back();
  while (!detail.empty() && std::isspace(static_cast<unsigned char>(detail.back()))) detail.pop_back();
  return detail.empty() ? message : message + ": " + detail;
}

// A text on one line of the run log.
std::string OneLine(std::string text) {
  for (char& ch : text)
    if (ch == '\n' || ch == '\r') ch = ' ';
  return text;
}

bool KindOf(int32_t value, uint8_t& kind) {
  if (value < 0 || value > 255) return false;
  kind = static_cast<uint8_t>(value);
  return true;
}

}  // namespace

std::string CConvoyaDlg::StatusText(int32_t state) {
  switch (state) {
    case kStateWaiting: return Text(115);
    case kStateConverting: return Text(116);
    case kStateDone: return Text(117);
    case kStateInterrupted: return Text(121);
    default: return Text(114);
  }
}

void CConvoyaDlg::InterruptStep() {
  start_->setEnabled(grid_->GetItemCount() > 0);
  interrupt_->setEnabled(false);
  interruptRequested = true;
}

void CConvoyaDlg::OnInterrupt() { InterruptStep(); }

void CConvoyaDlg::OnAutoStart() { StartRun(); }

bool CConvoyaDlg::StartRun() {
  busy = true;
  InterruptStep();
  start_->setEnabled(false);
  interrupt_->setEnabled(true);
  bool started = false;
  {
    CPkvdConv library(libraryPath_);
    if (!library.IsReady()) {
      pw::messageBox(this, Text(106) + "\n" + libraryPath_, AppTitle(), pw::MB_OK | pw::MB_ICONERROR);
    } else {
      for (int i = 0; i < queue.Count(); ++i) {
        CConvoyaData& job = queue.jobs[static_cast<size_t>(i)];
        if (job.state != kStateWaiting) {
          job.state = kStateWaiting;
          grid_->SetItemText(i, kColStatus, StatusText(job.state));
        }
      }
      const int first = queue.FirstWaiting(0);
      const std::string folder = LogFolder(ProgramFolderPath());
      if (first < 0) {
        const std::string line = TimeStamp() + "," + Text(118);
        if (!options.watch) pw::messageBox(this, Text(118), AppTitle(), pw::MB_OK | pw::MB_ICONINFORMATION);
        WriteSingleLogLine(line);
      } else {
        running = true;
        outcomes_.clear();
        interruptRequested = stopAfterCurrent = closeRequested = false;
        currentJob = first;
        acceptDrops = false;
        ulvo::MakeFolderTree(folder);
        if (runLog.Open(folder + TimeStamp() + ".log")) runLog.Write(std::string(kLogHeader) + "\n");
        target_.post(WM_CONVOYA_JOBSTEP);
        started = true;
      }
    }
  }
  if (!started) {
    InterruptStep();
    busy = false;
  }
  UpdateMenu();
  return started;
}

void CConvoyaDlg::OnJobStep() {
  RunJob(currentJob);
  if (interruptRequested || stopAfterCurrent) {
    options.watch = false;
    StopWatchTimer();
    target_.post(WM_CONVOYA_RUNEND, 1);
    return;
  }
  const int next = queue.FirstWaiting(currentJob);
  if (next >= 0) {
    currentJob = next;
    target_.post(WM_CONVOYA_JOBSTEP);
  } else {
    target_.post(WM_CONVOYA_RUNEND, 0);
  }
}

std::string CConvoyaDlg::JobError(CPkvdConv& library, int32_t& code, int32_t* subCode) {
  code = 0;
  if (subCode) *subCode = 0;
  if (!library.IsReady()) return {};
  const int32_t size = library.GetError(nullptr, nullptr, nullptr, 0);
  if (size <= 0 || size > kMaxErrorText) return {};
  std::vector<char> text(static_cast<size_t>(size) + 1, '\0');
  int32_t sub = 0;
  library.GetError(&code, &sub, text.data(), size);
  if (subCode) *subCode = sub;
  return text.data();
}

std::string CConvoyaDlg::OwnReason(uint8_t code) const {
  switch (stage_) {
    case JobStage::kBinding: return Text(137);
    case JobStage::kKinds: return Text(146);
    case JobStage::kSourceCheck:
      if (checkedKind_ == 14 || checkedKind_ == 15 || checkedKind_ == 16) {
        if (code == 1) return Text(138);
        if (code == 5) return Text(139);
      } else {
        switch (code) {
          case 1: return Text(140);
          case 2: return Text(141);
          case 3: return Text(142);
          case 4: case 5: return Text(143);
          case 6: return Text(144);
          default: break;
        }
      }
      return Format(145, static_cast<int>(code));
    case JobStage::kStart:
      return code == 7 ? Text(146) : Format(147, static_cast<int>(code));
    case JobStage::kWait:
      switch (code) {
        case 2: return Text(148);
        case 3: return Text(149);
        case 4: return Text(150);
        default: return Format(151, static_cast<int>(code));
      }
  }
  return {};
}

void CConvoyaDlg::ShowErrorText(int row, const std::string& text) {
  grid_->SetItemText(row, kColError, OneLine(text));
  // The whole text stays readable: the column grows to its longest text (the grid scrolls).
  const int before = grid_->columnWidth(kColError);
  grid_->resizeColumnToContents(kColError);
  if (grid_->columnWidth(kColError) < before) grid_->setColumnWidth(kColError, before);
}

std::string CConvoyaDlg::RunSummary() const {
  int converted = 0, failedChecks = 0;
  for (const JobOutcome& o : outcomes_) {
    converted += o.converted ? 1 : 0;
    failedChecks += o.converted && !o.failedCheck.empty() ? 1 : 0;
  }
  std::string text = Format(134, converted, static_cast<int>(outcomes_.size()));
  if (converted != static_cast<int>(outcomes_.size())) {
    text += "\n" + Text(135);
    for (const JobOutcome& o : outcomes_)
      if (!o.converted) text += "\n" + Format(136, o.caption.c_str(), o.reason.c_str());
  }
  if (failedChecks > 0) {
    text += "\n" + Text(155);
    for (const JobOutcome& o : outcomes_)
      if (o.converted && !o.failedCheck.empty()) text += "\n" + Format(136, o.caption.c_str(), o.failedCheck.c_str());
  }
  return text;
}

bool CConvoyaDlg::RunJob(int index) {
  if (index < 0 || index >= queue.Count()) return false;
  CConvoyaData& job = queue.jobs[static_cast<size_t>(index)];
  grid_->SelectRow(index);
  grid_->setCurrentCell(index, 0);
  grid_->scrollToItem(grid_->item(index, 0));
  job.state = kStateConverting;
  job.Write(job.jobPath);
  grid_->SetItemText(index, kColStatus, StatusText(job.state));

  CPkvdConv library(libraryPath_);
  const std::string caption = Printf("%d:%s To %s", index + 1, grid_->GetItemText(index, kColSource).c_str(),
                                     grid_->GetItemText(index, kColDestination).c_str());
  uint8_t code = 0;
  bool ok = false;
  try {
    ok = ConvertJob(library, job, caption, code);
  } catch (...) {
    ok = false;
    code = 2;
  }
  std::string jobFile;
  JobOutcome outcome;
  outcome.caption = caption;
  outcome.converted = ok;
  if (ok) {
    FinishJob(job, jobFile);
    // Converted, yet the library may have opened the recording with its check off because the
    // check failed: the job stays converted and says so in its row, its log line and the end.
    int32_t libraryCode = 0, librarySub = 0;
    const std::string text = JobError(library, libraryCode, &librarySub);
    if (libraryCode == kLibraryOpenError && librarySub == kLibraryCheckOff) {
      outcome.failedCheck = PlainLibraryText(text);
      outcome.reason = Format(154, outcome.failedCheck.c_str());
      ShowErrorText(index, outcome.reason);
    }
  } else {
    FailJob(code, job, jobFile);
    outcome.interrupted = job.state == kStateInterrupted;
    // The library's own text when it recorded the failure of this job (its record is cleared
    // by the source check), else the program's reason.
    int32_t libraryCode = 0;
    const std::string text = stage_ >= JobStage::kSourceCheck ? JobError(library, libraryCode) : std::string();
    outcome.reason = libraryCode != 0 ? PlainLibraryText(text) : OwnReason(code);
    ShowErrorText(index, libraryCode != 0 ? text : outcome.reason);
  }
  outcomes_.push_back(outcome);
  grid_->SetItemText(index, kColStatus, StatusText(job.state));
  runLog.Write(Printf("%s,%s,%s,%s,[%s],[%s],[%d] -> [%s],[%d],[%s],[%s]\n", TimeStamp().c_str(),
                      StatusText(job.state).c_str(), grid_->GetItemText(index, kColBegin).c_str(),
                      grid_->GetItemText(index, kColEnd).c_str(), jobFile.c_str(), job.source.c_str(),
                      job.sourceType, job.destination.c_str(), job.destinationType, job.fcvPath.c_str(),
                      OneLine(outcome.reason).c_str()));
  return ok;
}

bool CConvoyaDlg::FinishJob(CConvoyaData& job, std::string& jobFile) {
  jobFile = job.jobPath;
  const std::string folder = FolderOf(jobFile) + "/";
  job.state = kStateDone;
  job.Write(jobFile);
  ulvo::MakeFolderTree(folder + "complete/");
  return MoveJobFile(jobFile, folder + "complete/" + NameOf(jobFile));
}

void CConvoyaDlg::FailJob(uint8_t code, CConvoyaData& job, std::string& jobFile) {
  jobFile = job.jobPath;
  const std::string folder = FolderOf(jobFile) + "/";
  job.state = interruptRequested || code == 4 ? kStateInterrupted : kStateFailed;
  job.Write(jobFile);
  if (job.state == kStateFailed) {
    ulvo::MakeFolderTree(folder + "error/");
    MoveJobFile(jobFile, folder + "error/" + NameOf(jobFile));
  }
}

bool CConvoyaDlg::ConvertJob(CPkvdConv& library, CConvoyaData& job, const std::string& caption, uint8_t& code) {
  code = 0;
  stage_ = JobStage::kBinding;
  if (!library.IsReady()) return false;
  uint8_t sourceKind = 0, destinationKind = 0;
  stage_ = JobStage::kKinds;
  if (!KindOf(job.sourceType, sourceKind) || !KindOf(job.destinationType, destinationKind)) {
    code = 7;  // no such pair of kinds
    return false;
  }
  stage_ = JobStage::kSourceCheck;
  checkedKind_ = sourceKind;
  uint8_t result = 0;
  if (library.CheckConvertedFileB)
    library.CheckConvertedFileB(job.source.c_str(), job.baseName.c_str(), sourceKind, &result);
  else
    library.CheckConvertedFile(job.source.c_str(), sourceKind, &result);
  if (result != 0) {
    code = result;
    return false;
  }
  stage_ = JobStage::kStart;
  if (library.TransferFormat2B)
    library.TransferFormat2B(job.source.c_str(), job.baseName.c_str(), job.destination.c_str(), sourceKind,
                             destinationKind, job.fcvPath.c_str(), &result);
  else
    library.TransferFormat2(job.source.c_str(), job.destination.c_str(), sourceKind, destinationKind,
                            job.fcvPath.c_str(), &result);
  if (result != 0) {
    code = result;
    return false;
  }
  stage_ = JobStage::kWait;
  return WaitForJob(library, job.source, destinationKind, caption, code);
}

bool CConvoyaDlg::WaitForJob(CPkvdConv& library, const std::string& source, uint8_t destinationKind,
                             const std::string& caption, uint8_t& code) {
  if (!library.IsReady()) {
    code = 0;
    return false;
  }
  if (destinationKind != kIconKind) {
    progress_ = new CConvertingDlg(this);
    progress_->autoConvert = options.watch;
    progress_->onStop = [this](CConvertingDlg::StopAnswer answer) {
      if (answer != CConvertingDlg::StopAnswer::kGoOn) stopAfterCurrent = true;
    };
    progress_->CreateModeless(0, 0, 1, "", "");
    progress_->SetPositionText(caption);
  }
  bool waitCursor = false;
  uint8_t status = 0;
  try {
    for (;;) {
      PumpingWait(kPollIntervalMs);
      library.CheckStatus(source.c_str(), destinationKind, &status);
      if (status != 0) break;
      if (progress_ != nullptr) {
        int32_t total = 0, remaining = 0;
        uint8_t flag = 1;
        library.CheckProgress(source.c_str(), destinationKind, &total, &remaining, &flag);
        if (flag == 0) {
          progress_->SetRange(0, total, 1);
          progress_->SetPosition(total - remaining);
        }
        if (interruptRequested || progress_->cancelFlag) {
          waitCursor = waitCursor || progress_->cancelFlag;
          interruptRequested = true;
          library.StopTransfer(source.c_str(), destinationKind, &status);
        }
      }
    }
  } catch (...) {
    status = 2;
  }
  if (progress_ != nullptr) {
    waitCursor = waitCursor || progress_->cancelFlag;
    delete progress_;
    progress_ = nullptr;
  }
  if (waitCursor) QApplication::restoreOverrideCursor();
  code = status;
  return status == 1;
}

bool CConvoyaDlg::MoveJobFile(const std::string& from, const std::string& to) {
  errno = 0;
  const bool copied = CopyFile(from, to);
  int error = errno;
  bool deleted = false;
  if (copied) {
    deleted = ::unlink(from.c_str()) == 0;
    error = errno;
  }
  if (copied && deleted) return true;
  if (error == 0) error = EIO;
  std::string text = Text(126) + Format(127, from.c_str());
  if (!copied) text += Format(128, to.c_str());
  text += Format(129, static_cast<unsigned long>(error), std::strerror(error));
  pw::messageBox(this, text, AppTitle(), pw::MB_OK | pw::MB_ICONERROR);
  return false;
}

void CConvoyaDlg::OnRunEnd(pw::WPARAM how) {
  InterruptStep();
  running = false;
  const std::string summary = RunSummary();
  runLog.Write(TimeStamp() + "," + Text(how == 0 ? 119 : 121) + "," + OneLine(summary) + "\n");
  runLog.Close();
  if (how == 0) {
    closeRequested = false;
    const bool allClean = std::all_of(outcomes_.begin(), outcomes_.end(),
                                          [](const JobOutcome& o) { return o.converted && o.failedCheck.empty(); });
    if (!options.watch)
      pw::messageBox(this, Text(119) + "\n" + summary, AppTitle(),
                     pw::MB_OK | (allClean ? pw::MB_ICONINFORMATION : pw::MB_ICONEXCLAMATION));
  }
  interruptRequested = stopAfterCurrent = false;
  acceptDrops = true;
  busy = false;
  UpdateMenu();
  if (closeRequested) {
    closeRequested = false;
    target_.post(pw::WM_CLOSE);
  }
}

}  // namespace convoya
