#include "setup/gatevo/GatevoWindow.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <vector>

#include "platform/board/LogicFile.h"
#include "platform/board/ktrb.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/StringTableText.h"

namespace gatevo {

extern const char* const kGatevoTable1033;
extern const char* const kGatevoTable1041;

namespace {

namespace win = platform::window;

constexpr int kLogBox = 1008;
constexpr int kStartButton = 1111;
constexpr int kAbortButton = 1110;
constexpr int kExitButton = 1109;
constexpr char kCrLf[] = "\r\n";

enum Texts {
  kTitleLine = 1, kReadingVersion, kLibraryMissing, kBoardUnusable, kSuccess, kDefaultRevision,
  kCheckingFile, kSettingsMissing, kCannotRun, kUpdateFile, kUpdateFileMissing, kUpdatePossible,
  kErrorCount, kAskStart, kRunning, kErasing, kFinished, kWriteError, kWriting, kVerifying, kAskAbort,
  kAborted, kMissingFile, kStoppedBeforeErase, kLayoutRefused, kSizeRefused, kCheckRefused, kStoppedAfterErase,
  kNoUpdateLayout, kNoUpdateSize, kNoUpdateCheck,
  kWindowTitle = 1000, kStartText, kAbortText, kExitText, kGroupText, kUsage = 2000
};

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The update file is a file that opens for reading (a folder opens for reading too, but is none).
bool UpdateFileReadable(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && std::ifstream(path).is_open();
}

// What the library's code says of the board: the reason it was left as it was (the update ended
// before anything was erased), or that its logic is incomplete; 0 for the other codes.
int BoardStateText(int32_t code) {
  switch (code) {
    case KTRB_ERR_FILE: return kMissingFile;
    case KTRB_ERR_ABORTED: return kStoppedBeforeErase;
    case KTRB_ERR_FILE_LAYOUT: return kLayoutRefused;
    case KTRB_ERR_FILE_SIZE: return kSizeRefused;
    case KTRB_ERR_FILE_CHECK: return kCheckRefused;
    case KTRB_ERR_ABORTED_WRITING: return kStoppedAfterErase;
    default: return 0;
  }
}

// What a check of the update file before anything is written says of it: 0 when it is an update
// file the board takes, else the text of why it is none.
int UpdateFileRefusal(const std::string& path) {
  std::vector<uint8_t> image;
  switch (platform::board::ReadLogicFileAt(path.c_str(), image)) {
    case KTRB_OK: return 0;
    case KTRB_ERR_FILE_LAYOUT: return kNoUpdateLayout;
    case KTRB_ERR_FILE_SIZE: return kNoUpdateSize;
    case KTRB_ERR_FILE_CHECK: return kNoUpdateCheck;
    default: return kUpdateFileMissing;
  }
}

std::string Formatted(int id, int value) {
  char text[256];
  std::snprintf(text, sizeof text, Text(id).c_str(), value);
  return text;
}

}  // namespace

std::string Text(int id) {
  static const std::map<int, std::string> table = ulvo::ParseStringTableText(kGatevoTable1041);
  const auto it = table.find(id);
  return it == table.end() ? std::string() : it->second;
}

std::string UsageText() {
  // The terminal's text follows the locale; the window's are Japanese only.
  static const ulvo::LanguageTables tables(kGatevoTable1033, kGatevoTable1041);
  return tables.Text(kUsage, ulvo::LanguageFromLocale());
}

CGatevoWindow::CGatevoWindow(std::string programFolder, QWidget* parent) : QWidget(parent) {
  setObjectName("GATEVO_CLASS_NAME");
  setWindowTitle(Q(Text(kWindowTitle)));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint | Qt::CustomizeWindowHint);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  dialog_ = new CGatevoDlg(std::move(programFolder), this);
  layout->addWidget(dialog_);
  dialog_->OnInitDialog();
  adjustSize();
  if (const QScreen* screen = QApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

CGatevoWindow::~CGatevoWindow() = default;

CGatevoDlg::CGatevoDlg(std::string programFolder, QWidget* parent)
    : QWidget(parent), folder_(std::move(programFolder)) {
  setObjectName("id102");
  auto* group = new QGroupBox(Q(Text(kGroupText)));
  auto* groupLayout = new QVBoxLayout(group);
  logBox_ = new QPlainTextEdit;
  logBox_->setObjectName("id" + QString::number(kLogBox));
  logBox_->setLineWrapMode(QPlainTextEdit::NoWrap);
  logBox_->setMinimumSize(560, 180);
  groupLayout->addWidget(logBox_);
  start_ = new QPushButton(Q(Text(kStartText)));
  start_->setObjectName("id" + QString::number(kStartButton));
  abort_ = new QPushButton(Q(Text(kAbortText)));
  abort_->setObjectName("id" + QString::number(kAbortButton));
  abort_->setEnabled(false);
  exit_ = new QPushButton(Q(Text(kExitText)));
  exit_->setObjectName("id" + QString::number(kExitButton));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(abort_);
  buttons->addStretch(1);
  buttons->addWidget(start_);
  buttons->addWidget(exit_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(buttons);
  connect(start_, &QPushButton::clicked, this, [this] { OnCommand(kStartButton); });
  connect(abort_, &QPushButton::clicked, this, [this] { OnCommand(kAbortButton); });
  connect(exit_, &QPushButton::clicked, this, [this] { OnCommand(kExitButton); });
  timer_ = new QTimer(this);
  timer_->setInterval(kTimerIntervalMs);
  connect(timer_, &QTimer::timeout, this, [this] { OnTimer(); });
  // Enter and Escape never reach the controls: they cannot close the window or press a button.
  qApp->installEventFilter(this);
}

CGatevoDlg::~CGatevoDlg() {
  qApp->removeEventFilter(this);
  if (stage_.load() != 0 && board_.setPLDWriteStatus) board_.setPLDWriteStatus(-1);
  JoinWorker();
}

bool CGatevoDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    auto* widget = qobject_cast<QWidget*>(watched);
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) && widget &&
        (widget == this || isAncestorOf(widget) || widget == window()))
      return true;
  }
  return QWidget::eventFilter(watched, event);
}

QPushButton* CGatevoDlg::Button(int id) const {
  switch (id) {
    case kStartButton: return start_;
    case kAbortButton: return abort_;
    case kExitButton: return exit_;
    default: return nullptr;
  }
}

void CGatevoDlg::Append(const std::string& text) {
  log_ += text;
  QString shown = Q(text);
  shown.remove('\r');
  logBox_->moveCursor(QTextCursor::End);
  logBox_->insertPlainText(shown);
}

void CGatevoDlg::AppendFromWorker(const std::string& text) {
  QMetaObject::invokeMethod(this, [this, text] { Append(text); }, Qt::QueuedConnection);
}

void CGatevoDlg::OnInitDialog() {
  log_.clear();
  logBox_->clear();
  Append(Text(kTitleLine) + kCrLf);
  Append(Text(kReadingVersion));
  if (!LoadBoardLibrary(board_, folder_)) {
    Append(kCrLf);
    Append(Text(kLibraryMissing));
    Append(kCrLf);
    ++errors_;
  } else {
    handle_ = board_.open(0);
    if (handle_ == 0) {
      Append(kCrLf);
      Append(Text(kBoardUnusable));
      Append(kCrLf);
      ++errors_;
    } else {
      Append(Text(kSuccess));
      Append(kCrLf);
      std::string revision = Text(kDefaultRevision);
      if (board_.getRevision) {
        char buffer[kRevisionBufferSize] = {};
        board_.getRevision(handle_, buffer, sizeof buffer);
        buffer[sizeof buffer - 1] = 0;
        revision = buffer;
      }
      Append(revision);
      Append(kCrLf);
    }
  }
  Append(Text(kCheckingFile));
  std::string path;
  switch (ReadUpdateFileSetting(folder_, path)) {
    case -1:
      Append(kCrLf);
      Append(Text(kSettingsMissing));
      Append(kCrLf);
      ++errors_;
      break;
    case -2:
      Append(kCrLf);
      Append(Text(kCannotRun));
      Append(kCrLf);
      ++errors_;
      break;
    default: {
      Append(Text(kSuccess));
      Append(kCrLf);
      Append(Text(kUpdateFile));
      Append(path);
      Append(kCrLf);
      updateFile_ = path;
      if (!UpdateFileReadable(path)) {
        Append(Text(kUpdateFileMissing));
        Append(kCrLf);
        ++errors_;
      } else if (const int refusal = UpdateFileRefusal(path)) {
        // A file that is no update file (random, empty, cut or damaged) is told before any update.
        Append(Text(refusal));
        Append(kCrLf);
        ++errors_;
      }
    }
  }
  if (errors_ == 0) {
    Append(Text(kUpdatePossible));
    Append(kCrLf);
    abort_->setEnabled(false);
  } else {
    Append(Formatted(kErrorCount, errors_));
    Append(kCrLf);
    abort_->setEnabled(false);
    start_->setEnabled(false);
  }
  timer_->start();
  QMetaObject::invokeMethod(this, [this] { OnCommand(5000); }, Qt::QueuedConnection);
}

void CGatevoDlg::OnCommand(int id) {
  switch (id) {
    case kStartButton: OnStart(); break;
    case kAbortButton: OnAbort(); break;
    case kExitButton: OnExit(); break;
    default: break;  // 5000 to 5003: nothing to do
  }
}

void CGatevoDlg::OnStart() {
  if (!start_->isEnabled() || stage_.load() != 0) return;
  if (win::messageBox(Text(kAskStart), Text(kWindowTitle), win::MB_YESNO, this) != win::IDYES) return;
  exit_->setEnabled(false);
  abort_->setEnabled(true);
  start_->setEnabled(false);
  JoinWorker();
  // The stage is set before the worker runs, so that a tick right after the start sees it.
  ticks_ = 0;
  stage_ = 1;
  worker_ = std::thread([this] { RunUpdate(); });
}

void CGatevoDlg::RunUpdate() {
  AppendFromWorker(Text(kRunning) + kCrLf);
  // The board checks the whole file before it erases: "erasing" is told only of a file it takes
  // (the file may have changed since the start).
  const bool erasing = UpdateFileRefusal(updateFile_) == 0;
  if (erasing) AppendFromWorker(Text(kErasing));
  ticks_ = 0;
  stage_ = 1;
  const int32_t result = board_.writePLDFile(handle_, updateFile_.c_str());
  if (erasing) AppendFromWorker(kCrLf);
  stage_ = 0;
  if (result == 0) {
    AppendFromWorker(Text(kFinished) + kCrLf);
  } else {
    AppendFromWorker(Formatted(kWriteError, result) + kCrLf);
    // The operator learns why the board still holds its logic, or that it holds half of it.
    if (const int state = BoardStateText(result)) AppendFromWorker(Text(state) + kCrLf);
  }
  QMetaObject::invokeMethod(this, [this] {
    exit_->setEnabled(true);
    abort_->setEnabled(false);
    start_->setEnabled(true);
  }, Qt::QueuedConnection);
}

void CGatevoDlg::OnTimer() {
  if (stage_.load() == 0) return;
  if (++ticks_ % kTicksPerReport != 0) return;
  const int status = board_.getPLDWriteStatus();
  int expected = stage_.load();
  if (expected == 0) return;  // ended meanwhile
  if (status + 1 != expected) {
    stage_.compare_exchange_strong(expected, status + 1);
    if (status == 2) {
      Append(kCrLf);
      Append(Text(kWriting));
    } else if (status == 3) {
      Append(kCrLf);
      Append(Text(kVerifying));
    }
  } else {
    Append("*");
  }
}

void CGatevoDlg::OnAbort() {
  if (stage_.load() == 0) return;
  if (win::messageBox(Text(kAskAbort), Text(kWindowTitle), win::MB_YESNO, this) != win::IDYES) return;
  Append(Text(kAborted) + kCrLf);
  board_.setPLDWriteStatus(-1);
}

void CGatevoDlg::OnExit() {
  timer_->stop();
  if (QWidget* w = window()) w->close();
}

void CGatevoDlg::JoinWorker() {
  if (worker_.joinable()) worker_.join();
}

}  // namespace gatevo
