#include "convoya/ConvoyaDlg.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "common/ui/HeadingWidth.h"
#include "common/ui/PathFunctions.h"
#include "common/ui/UiHooks.h"
#include "convoya/PkvdConvBinding.h"
#include "convoya/FcvRange.h"
#include "convoya/SettingDlgs.h"
#include "convoya/Strings.h"
#include "platform/window/MessageBox.h"
#include "platform/window/QtWindow.h"
#include "ulvolib/Utility/PathUtil.h"
#include "ulvolib/Utility/UserFolders.h"

namespace convoya {

namespace pw = platform::window;

namespace {

// Longest dropped path taken.
constexpr size_t kMaxDroppedPath = 2048;
// The grid keeps this far from the window's right and bottom edges.
constexpr int kGridMargin = 15;

std::string FileNamePart(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

CConvoyaDlg::CConvoyaDlg(const std::string& programFolder, QWidget* parent)
    : QDialog(parent),
      programFolder_(ulvo::AddTrailingBackslash(programFolder.empty() ? ProgramFolder() : programFolder)),
      target_([this](pw::UINT m, pw::WPARAM w, pw::LPARAM l) { return OnMessage(m, w, l); }) {
  libraryPath_ = programFolder_ + kLibraryName;
  setObjectName("id102");
  setWindowTitle(QString::fromStdString(Text(1000)));
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  auto* layout = new QVBoxLayout(this);
  auto* buttons = new QHBoxLayout;
  start_ = new QPushButton(QString::fromStdString(Text(1001)), this);
  start_->setObjectName("id1000");
  interrupt_ = new QPushButton(QString::fromStdString(Text(1002)), this);
  interrupt_->setObjectName("id1001");
  for (QPushButton* b : {start_, interrupt_}) b->setAutoDefault(false);
  interrupt_->setEnabled(false);
  buttons->addStretch();
  buttons->addWidget(start_);
  buttons->addWidget(interrupt_);
  layout->addLayout(buttons);
  grid_ = new CConvGrid(this);
  grid_->setObjectName("id1002");
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setShowGrid(true);
  grid_->verticalHeader()->hide();
  grid_->setEnabled(false);
  layout->addWidget(grid_);
  connect(start_, &QPushButton::clicked, this, [this] { StartRun(); });
  connect(interrupt_, &QPushButton::clicked, this, &CConvoyaDlg::OnInterrupt);
  resize(780, 370);  // 390 x 185 dialog units
}

CConvoyaDlg::~CConvoyaDlg() {
  StopWatchTimer();
  runLog.Close();
}

QAction* CConvoyaDlg::action(int command) const {
  return menuBar_ ? menuBar_->findChild<QAction*>(QStringLiteral("id%1").arg(command)) : nullptr;
}

void CConvoyaDlg::OnInitDialog() {
  // Menu 132.
  menuBar_ = new QMenuBar(this);
  menuBar_->setObjectName("id132");
  layout()->setMenuBar(menuBar_);
  auto add = [this](QMenu* menu, int id, int text, void (CConvoyaDlg::*slot)()) {
    QAction* a = menu->addAction(QString::fromStdString(Text(text)));
    a->setObjectName(QStringLiteral("id%1").arg(id));
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  QMenu* settings = menuBar_->addMenu(QString::fromStdString(Text(1010)));
  add(settings, kCmdDefaultFolder, 1011, &CConvoyaDlg::OnDefaultFolder);
  settings->addSeparator();
  add(settings, kCmdWatchSetting, 1012, &CConvoyaDlg::OnWatchSetting);
  QMenu* autoConvert = menuBar_->addMenu(QString::fromStdString(Text(1013)));
  add(autoConvert, kCmdAutoStart, 1014, &CConvoyaDlg::OnAutoConvertStart)->setCheckable(true);
  add(autoConvert, kCmdAutoStop, 1015, &CConvoyaDlg::OnAutoConvertStop)->setCheckable(true);
  QMenu* help = menuBar_->addMenu(QString::fromStdString(Text(1016)));
  add(help, kCmdAbout, 1017, &CConvoyaDlg::OnAbout);
  for (QMenu* m : {settings, autoConvert, help}) connect(m, &QMenu::aboutToShow, this, &CConvoyaDlg::UpdateMenu);
  options.Read(OptionsFile());
  UpdateMenu();
  if (queue.Empty() && pelmora::CheckFolderExists(options.defaultFolder)) QueueFolder(options.defaultFolder, true);
  SetColumns();
  FillGrid();
  acceptDrops = true;
  setAcceptDrops(true);
  if (options.watch) {
    if (!queue.Empty()) target_.post(WM_CONVOYA_AUTOSTART);
    StartWatchTimer();
  }
}

bool CConvoyaDlg::QueueFolder(const std::string& folder, bool tell) {
  std::string refusal;
  struct stat st {};
  if (folder.empty() || ::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    refusal = Format(152, folder.c_str());
  else if (!pelmora::IsPrivateFolder(folder))
    refusal = Format(tell ? 153 : 133, folder.c_str());
  if (refusal.empty()) {
    if (refusedFolder_ == folder) refusedFolder_.clear();
    return queue.Scan(folder);
  }
  if (tell) {
    pw::messageBox(this, refusal, AppTitle(), pw::MB_OK | pw::MB_ICONEXCLAMATION);
  } else if (refusedFolder_ != folder) {
    // Unattended: told once in a run-log line.
    refusedFolder_ = folder;
    WriteSingleLogLine(TimeStamp() + "," + refusal);
  }
  return false;
}

void CConvoyaDlg::UpdateMenu() {
  if (QAction* a = action(kCmdWatchSetting)) a->setEnabled(!busy);
  if (QAction* a = action(kCmdAutoStart)) a->setChecked(options.watch);
  if (QAction* a = action(kCmdAutoStop)) a->setChecked(!options.watch);
}

void CConvoyaDlg::SetColumns() {
  static const int titles[kColumnCount] = {107, 108, 109, 110, 111, 112, 113, 131};
  static const int widths[kColumnCount] = {50, 100, 100, 100, 100, 100, 100, 150};
  for (int c = 0; c < kColumnCount; ++c) {
    // Each column at least as wide as its title.
    const std::string title = Text(titles[c]);
    int width = pelmora::WidthForHeading(*grid_->horizontalHeader(), QString::fromStdString(title), widths[c]);
    // The status column shows every status text whole.
    if (c == kColStatus)
      for (int state : {kStateWaiting, kStateConverting, kStateDone, kStateFailed, kStateInterrupted})
        width = pelmora::WidthForHeading(*grid_->horizontalHeader(), QString::fromStdString(StatusText(state)), width);
    if (grid_->GetColumnCount() <= c) {
      grid_->InsertColumn(c, title, pelmora::kColumnLeft, width);
    } else {
      grid_->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromStdString(title)));
      grid_->setColumnWidth(c, width);
    }
  }
}

void CConvoyaDlg::FillGrid() {
  grid_->setUpdatesEnabled(false);
  grid_->DeleteAllItems();
  for (const CConvoyaData& job : queue.jobs) AddGridRow(job);
  grid_->setUpdatesEnabled(true);
  const bool rows = grid_->GetItemCount() > 0;
  start_->setEnabled(rows);
  grid_->setEnabled(rows);
  if (!rows) interrupt_->setEnabled(false);
}

void CConvoyaDlg::AddGridRow(const CConvoyaData& job) {
  const int row = grid_->GetItemCount();
  grid_->InsertItem(row, std::to_string(row + 1));
  grid_->SetItemText(row, kColSource, FileNamePart(job.source));
  grid_->SetItemText(row, kColDestination, FileNamePart(job.destination));
  grid_->SetItemText(row, kColSettings, FileNamePart(job.fcvPath));
  std::string begin = "---", end = "---";
  FcvRange range;
  if (ReadFcvRange(job.fcvPath, range)) {
    char text[32];
    if (range.HasBegin()) {
      std::snprintf(text, sizeof text, "%+09ld", static_cast<long>(range.begin));
      begin = text;
    }
    if (range.HasEnd()) {
      std::snprintf(text, sizeof text, "%+09ld", static_cast<long>(range.end));
      end = text;
    } else {
      end = begin;
    }
  }
  grid_->SetItemText(row, kColBegin, begin);
  grid_->SetItemText(row, kColEnd, end);
  grid_->SetItemText(row, kColStatus, StatusText(job.state));
  grid_->scrollToItem(grid_->item(row, 0));
}

void CConvoyaDlg::StartWatchTimer() {
  watchPeriodMs_ = static_cast<uint32_t>(std::max(options.watchSeconds, 1)) * 1000u;
  target_.setTimer(kWatchTimerId, watchPeriodMs_);
}

void CConvoyaDlg::StopWatchTimer() {
  target_.killTimer(kWatchTimerId);
  watchPeriodMs_ = 0;
}

void CConvoyaDlg::OnWatchTick() {
  if (tickGuard || busy) return;
  tickGuard = true;
  RefreshFromWatch();
  tickGuard = false;
}

void CConvoyaDlg::WriteSingleLogLine(const std::string& line) {
  const std::string folder = LogFolder(programFolder_);
  ulvo::MakeFolderTree(folder);
  RunLog log;
  if (log.Open(folder + TimeStamp() + ".log")) log.Write(line);
}

void CConvoyaDlg::RefreshFromWatch() {
  if (busy) return;
  CConvoyaList found;
  found.Scan(options.defaultFolder);
  if (found.Empty()) return;
  const CConvoyaList before = queue;
  queue.Clear();
  if (!QueueFolder(options.defaultFolder, false)) {
    queue = before;
    return;
  }
  FillGrid();
  target_.post(WM_CONVOYA_AUTOSTART);
}

void CConvoyaDlg::DropPaths(const std::vector<std::string>& paths) {
  if (running || !acceptDrops) return;
  bool rebuild = false;
  for (const std::string& path : paths) {
    if (path.empty() || path.size() > kMaxDroppedPath) continue;
    rebuild = QueueFolder(FolderOfDropped(path), true) || rebuild;
  }
  const int before = queue.Count();
  queue.DropDone();
  if (rebuild || queue.Count() != before) FillGrid();
}

void CConvoyaDlg::dragEnterEvent(QDragEnterEvent* event) {
  if (acceptDrops && !running && event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CConvoyaDlg::dropEvent(QDropEvent* event) {
  std::vector<std::string> paths;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
  DropPaths(paths);
  event->acceptProposedAction();
}

void CConvoyaDlg::OnDefaultFolder() {
  COptionSettingDlg dlg(options.defaultFolder, this);
  if (pelmora::UiRunModal(dlg) == QDialog::Accepted) options.defaultFolder = dlg.folder;
}

void CConvoyaDlg::OnWatchSetting() {
  if (busy) return;
  tickGuard = true;
  CWatchTimeDlg dlg(options.watchSeconds, this);
  if (pelmora::UiRunModal(dlg) == QDialog::Accepted) {
    options.watchSeconds = dlg.seconds;
    if (options.watch) {
      StopWatchTimer();
      StartWatchTimer();
    }
  }
  tickGuard = false;
}

void CConvoyaDlg::OnAutoConvertStart() {
  options.watch = true;
  StopWatchTimer();
  RefreshFromWatch();
  StartWatchTimer();
  UpdateMenu();
}

void CConvoyaDlg::OnAutoConvertStop() {
  options.watch = false;
  StopWatchTimer();
  UpdateMenu();
}

void CConvoyaDlg::OnAbout() {
  CAboutDlg about(ProgramVersion(), this);
  pelmora::UiRunModal(about);
}

void CConvoyaDlg::Activate() {
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
}

pw::LRESULT CConvoyaDlg::OnMessage(pw::UINT message, pw::WPARAM wParam, pw::LPARAM) {
  switch (message) {
    case WM_CONVOYA_AUTOSTART: OnAutoStart(); break;
    case WM_CONVOYA_JOBSTEP: OnJobStep(); break;
    case WM_CONVOYA_RUNEND: OnRunEnd(wParam); break;
    case pw::WM_TIMER:
      if (wParam == kWatchTimerId) OnWatchTick();
      break;
    case pw::WM_CLOSE: close(); break;
    default: break;
  }
  return 0;
}

void CConvoyaDlg::keyPressEvent(QKeyEvent* event) {
  // Enter and Escape do not close the window.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}

void CConvoyaDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (isMinimized() || grid_ == nullptr) return;
  const QPoint topLeft = grid_->geometry().topLeft();
  grid_->setGeometry(topLeft.x(), topLeft.y(), std::max(1, width() - kGridMargin - topLeft.x()),
                     std::max(1, height() - kGridMargin - topLeft.y()));
}

void CConvoyaDlg::closeEvent(QCloseEvent* event) {
  if (running) {
    // The run ends after the job in progress, and the window closes then.
    if (!closeRequested) {
      closeRequested = true;
      InterruptStep();
    }
    event->ignore();
    return;
  }
  runLog.Close();
  const std::string ini = OptionsFile();
  if (!options.Write(ini)) pw::messageBox(this, Format(132, ini.c_str()), AppTitle(), pw::MB_OK | pw::MB_ICONEXCLAMATION);
  StopWatchTimer();
  event->accept();
  done(0);
}

}  // namespace convoya
