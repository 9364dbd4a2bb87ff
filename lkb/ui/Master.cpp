#include "lkb/ui/Master.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "lkb/core/NumberText.h"
#include "lkb/core/OpenRequest.h"
#include "lkb/ui/Texts.h"
#include "lkb/ui/VideoForm.h"
#include "platform/window/MessageBox.h"
#include "platform/window/QtWindow.h"

namespace lkb {

namespace fs = std::filesystem;
namespace pw = platform::window;

namespace {
constexpr int kFirstPlayInterval = 40;  // ms, until the play speed is set
constexpr int kNormalWidth = 733, kNormalHeight = 410;
constexpr int kCompactWidth = 653, kCompactHeight = 83;
constexpr int kToolbarWidth = 663;
constexpr int kCascade = 32;

QString qstr(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

const char* lkbVersion() { return "1.0.0.1"; }

// ---- Tfileform ---------------------------------------------------------------------------

Tfileform::Tfileform(TMaster& master) : QWidget(&master) {
  setObjectName("Tfileform");
  setWindowTitle(text(kTextStandard));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(2, 2, 2, 2);
  auto* open = new QToolButton(this);
  open->setObjectName("OpenFileButton");
  open->setText(text(kTextOpenFile));
  row->addWidget(open);
  connect(open, &QToolButton::clicked, &master, &TMaster::openDialog);
}

// ---- Tvidtoolbar -------------------------------------------------------------------------

Tvidtoolbar::Tvidtoolbar(TMaster& master) : QWidget(&master), master_(master) {
  setObjectName("Tvidtoolbar");
  setWindowTitle(text(kTextControl));
  setFixedWidth(kToolbarWidth);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(2, 2, 2, 2);
  auto* row = new QHBoxLayout;
  auto button = [&](const char* name, const QString& caption) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(caption);
    row->addWidget(b);
    return b;
  };
  GlobalPlayback& pb = master.playback();
  auto startTimer = [this] { master_.startPlayTimer(); };
  connect(button("PlayButton", text(kTextPlay)), &QToolButton::clicked, this, [&pb, startTimer] {
    pb.play(true);
    startTimer();
  });
  connect(button("StopButton", text(kTextStop)), &QToolButton::clicked, this, [this, &pb] {
    pb.stop();
    master_.playTimer()->stop();
  });
  connect(button("StepFButton", text(kTextStepF)), &QToolButton::clicked, this,
          [&pb] { pb.stepForward(); });
  connect(button("StepBButton", text(kTextStepB)), &QToolButton::clicked, this,
          [&pb] { pb.stepBackward(); });
  connect(button("PlayBackButton", text(kTextPlayBackwards)), &QToolButton::clicked, this,
          [&pb, startTimer] {
            pb.play(false);
            startTimer();
          });
  connect(button("RewindButton", text(kTextRewind)), &QToolButton::clicked, this,
          [&pb] { pb.rewind(); });
  connect(button("TimeZeroButton", text(kTextTimeZeroFrame)), &QToolButton::clicked, this,
          [this] { master_.timeZeroFrame(); });
  col->addLayout(row);
  auto* row2 = new QHBoxLayout;
  track_ = new SelectionTrackBar(this);
  track_->setObjectName("Vidtrackbar");
  track_->setSingleStep(4);
  track_->setPageStep(1);
  track_->setTickPosition(QSlider::TicksBelow);
  timeLabel_ = new QLabel("0", this);
  timeLabel_->setObjectName("Timelabel");
  row2->addWidget(track_, 1);
  row2->addWidget(timeLabel_);
  row2->addWidget(new QLabel(text(kTextSecondsShort), this));
  auto* loopIn = new QToolButton(this);
  loopIn->setObjectName("LoopInButton");
  loopIn->setText(text(kTextLoopIn));
  in_ = new QLineEdit("0", this);
  in_->setObjectName("inedit");
  in_->setMaximumWidth(50);
  auto* loopOut = new QToolButton(this);
  loopOut->setObjectName("LoopOutButton");
  loopOut->setText(text(kTextLoopOut));
  out_ = new QLineEdit("0", this);
  out_->setObjectName("outedit");
  out_->setMaximumWidth(50);
  auto* clear = new QToolButton(this);
  clear->setObjectName("ClearLoopButton");
  clear->setText(text(kTextClearLoop));
  row2->addWidget(loopIn);
  row2->addWidget(in_);
  row2->addWidget(new QLabel(text(kTextSec), this));
  row2->addWidget(loopOut);
  row2->addWidget(out_);
  row2->addWidget(new QLabel(text(kTextSec), this));
  row2->addWidget(clear);
  col->addLayout(row2);
  connect(track_, &QSlider::valueChanged, this, [this, &pb](int pos) {
    if (!quiet_) pb.moveBar(pos);
  });
  connect(loopIn, &QToolButton::clicked, this, [this, &pb] {
    pb.setLoopIn();
    in_->setText(qstr(formatGeneral(pb.time(), 5)));
    track_->setSelStart(track_->value());
  });
  connect(loopOut, &QToolButton::clicked, this, [this, &pb] {
    pb.setLoopOut();
    out_->setText(qstr(formatGeneral(pb.time(), 5)));
    track_->setSelEnd(track_->value());
  });
  connect(clear, &QToolButton::clicked, this, [this, &pb] {
    pb.clearLoop();
    track_->clearSelection();
    in_->setText("0");
    out_->setText("0");
  });
}

void Tvidtoolbar::refresh() {
  const GlobalPlayback& pb = master_.playback();
  const BarRange r = pb.barRange();
  quiet_ = true;
  track_->setRange(r.minimum, r.maximum);
  track_->setTickInterval(std::max(1, r.tickFrequency));
  track_->setValue(pb.barPosition());
  quiet_ = false;
  timeLabel_->setText(qstr(formatGeneral(pb.time(), 3)));
}

// ---- TpreDialog --------------------------------------------------------------------------

TpreDialog::TpreDialog(TMaster& master) : QDialog(&master) {
  setObjectName("TpreDialog");
  setWindowTitle(text(kTextPreferences));
  platform::window::keepTitleWhole(*this);
  master.readSettings();
  LkbProgram& prog = master.program();
  auto* form = new QFormLayout(this);
  // The open dialog's folder: shown, and taken on OK as typed when it names a folder that exists
  // or is left empty (the default: no folder of its own); a folder that does not exist is
  // refused with a message and the dialog stays.
  auto* folder = new QLineEdit(qstr(prog.registry.Defdir), this);
  folder->setObjectName("FolderEdit");
  speed_ = new QSpinBox(this);
  speed_->setObjectName("SpeedEdit");
  speed_->setRange(-1000000, 1000000);
  speed_->setValue(prog.registry.GSpeed);
  skip_ = new QCheckBox(text(kTextSkipFrames), this);
  skip_->setObjectName("SkipCheckBox");
  skip_->setChecked(prog.skipFrames);
  form->addRow(text(kTextFolder), folder);
  form->addRow(text(kTextMainPlaySpeed), speed_);
  form->addRow(skip_);
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(text(kTextOk), this);
  ok->setObjectName("OKButton");
  auto* cancel = new QPushButton(text(kTextCancel), this);
  cancel->setObjectName("CancelButton");
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  form->addRow(buttons);
  connect(speed_, &QSpinBox::valueChanged, this, [&master](int v) { master.setPlaySpeed(v); });
  connect(skip_, &QCheckBox::toggled, this, [&master](bool on) {
    master.program().skipFrames = on;
    master.playback().setSkipFrames(on);
    if (!on) master.setPlaySpeed(master.program().registry.GSpeed);
  });
  connect(ok, &QPushButton::clicked, this, [this, &master, folder] {
    const std::string typed = folder->text().trimmed().toStdString();
    std::error_code ec;
    if (!typed.empty() && !std::filesystem::is_directory(typed, ec)) {
      pw::messageBox(text(kTextDoesNotExist).arg(qstr(typed)).toStdString(), "", pw::MB_OK, this);
      folder->setFocus();
      return;
    }
    master.program().registry.Defdir = typed;
    master.writeSettings();
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// ---- TAboutform --------------------------------------------------------------------------

TAboutform::TAboutform(QWidget* parent, const QString& webAddress) : QDialog(parent) {
  setObjectName("TAboutform");
  setWindowTitle(text(kTextAboutTitle));
  platform::window::keepTitleWhole(*this);
  auto* col = new QVBoxLayout(this);
  const QStringList parts = QString(lkbVersion()).split('.');
  auto* version = new QLabel(
      text(kTextVersion).arg(parts.value(0).toInt()).arg(parts.value(1).toInt()), this);
  version->setObjectName("VersionLabel");
  auto* build = new QLabel(lkbVersion(), this);
  build->setObjectName("BuildLabel");
  col->addWidget(new QLabel(text(kTextTitle), this));
  col->addWidget(version);
  col->addWidget(build);
  if (!webAddress.isEmpty()) {
    auto* web = new QPushButton(webAddress, this);
    web->setObjectName("WebButton");
    connect(web, &QPushButton::clicked, this,
            [webAddress] { QDesktopServices::openUrl(QUrl(webAddress)); });
    col->addWidget(web);
  }
  auto* ok = new QPushButton(text(kTextOk), this);
  ok->setObjectName("OKButton");
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  col->addWidget(ok);
}

// ---- TMaster -----------------------------------------------------------------------------

TMaster::TMaster(LkbProgram& program)
    : program_(program), playback_([this](float t) {
        for (TVideoForm* f : forms_) f->goToTime(t);
        if (toolbar_) toolbar_->refresh();
      }) {
  setObjectName("TMaster");
  setWindowTitle(text(kTextTitle));
  readSettings();
  program_.globalTime = [this] { return playback_.time(); };
  program_.widenRange = [this](float start, float end, float interval) {
    playback_.widenRange(start, end, interval);
    toolbar_->refresh();
  };
  timer_ = new QTimer(this);
  timer_->setObjectName("Timerplayrate");
  timer_->setInterval(kFirstPlayInterval);
  connect(timer_, &QTimer::timeout, this, [this] {
    const int elapsed = tickClock_.isValid() ? static_cast<int>(tickClock_.restart()) : 0;
    playback_.tick(elapsed);
    if (!playback_.playing()) timer_->stop();
    toolbar_->refresh();
  });
  tickClock_.start();
  if (program_.registry.GSpeed > 0) setPlaySpeed(program_.registry.GSpeed);

  auto* menu = menuBar();
  menu->setObjectName("MainMenu1");
  QMenu* file = menu->addMenu(text(kTextMenuFile));
  file->addAction(text(kTextMenuOpen), this, &TMaster::openDialog);
  QAction* closeAnalysis = file->addAction(text(kTextMenuCloseAnalysis));
  closeAnalysis->setVisible(false);
  file->addAction(text(kTextMenuCloseSession), this, &TMaster::closeSession);
  file->addAction(text(kTextMenuPreferences), this, [this] {
    TpreDialog dlg(*this);
    dlg.exec();
  });
  QAction* printer = file->addAction(text(kTextMenuPrinterSetup));
  printer->setObjectName("PrinterSetup");
  printer->setVisible(false);
  file->addAction(text(kTextMenuExit), this, &QWidget::close);
  QMenu* help = menu->addMenu(text(kTextMenuHelp));
  help->addAction(text(kTextMenuAbout), this, [this] {
    TAboutform about(this);
    about.exec();
  });

  // The file tool window on a row of its own above the playback bar.
  auto* fileBar = new QToolBar(this);
  fileBar->setObjectName("ControlBar1Files");
  fileBar->setMovable(false);
  addToolBar(Qt::TopToolBarArea, fileBar);
  addToolBarBreak(Qt::TopToolBarArea);
  auto* bar = new QToolBar(this);
  bar->setObjectName("ControlBar1");
  bar->setMovable(false);
  addToolBar(Qt::TopToolBarArea, bar);
  fileForm_ = new Tfileform(*this);
  toolbar_ = new Tvidtoolbar(*this);
  fileFormAction_ = fileBar->addWidget(fileForm_);
  fileBar_ = fileBar;
  bar->addWidget(toolbar_);

  auto* back = new QLabel(this);
  back->setObjectName("Backimage");
  back->setAlignment(Qt::AlignCenter);
  back->setAutoFillBackground(true);
  QPalette pal = back->palette();
  pal.setColor(QPalette::Window, Qt::black);
  pal.setColor(QPalette::WindowText, Qt::darkGray);
  back->setPalette(pal);
  back->setText("L.K.B.");
  QFont big = back->font();
  big.setPointSize(28);
  big.setBold(true);
  back->setFont(big);
  backImage_ = back;
  setCentralWidget(back);

  auto* status = statusBar();
  auto* p0 = new QLabel(status);
  p0->setFixedWidth(300);
  auto* p1 = new QLabel(status);
  p1->setFixedWidth(50);
  status->addWidget(p0);
  status->addWidget(p1);
  // The compact layout is narrower than the playback bar, which it cuts off at the right.
  layout()->setSizeConstraint(QLayout::SetNoConstraint);
  applyLayout();
}

TMaster::~TMaster() {
  beginDestroying();
  closingAll_ = true;
  writeSettings();
}

namespace {
RegistryTexts registryTexts() {
  RegistryTexts t;
  t.cannotRead = text(kTextCannotReadKey).toStdString();
  t.unableToRead = text(kTextUnableToReadRegistry).toStdString() + "\r";
  t.unableToWrite = text(kTextUnableToWriteRegistry).toStdString() + "\r";
  return t;
}
}  // namespace

void TMaster::readSettings() {
  readRegistry(
      program_.registry,
      [this](const std::string& t) { pw::messageBox(t, "", pw::MB_OK | pw::MB_ICONERROR, this); },
      registryTexts());
  program_.skipFrames = program_.registry.SkipFrames != 0;
  playback_.setSkipFrames(program_.skipFrames);
}

void TMaster::writeSettings() {
  program_.registry.SkipFrames = program_.skipFrames ? 1 : 0;
  writeRegistry(
      program_.registry,
      [this](const std::string& t) { pw::messageBox(t, "", pw::MB_OK | pw::MB_ICONERROR, this); },
      registryTexts());
}

void TMaster::setAck(const std::string& name) {
  ackName_ = name;
  program_.hasAck = !name.empty();
}

void TMaster::applyLayout() {
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  if (program_.hasAck) {
    menuBar()->hide();
    fileFormAction_->setVisible(false);
    fileBar_->hide();
    backImage_->hide();
    resize(kCompactWidth, kCompactHeight);
    setFixedSize(size());
  } else {
    menuBar()->show();
    fileFormAction_->setVisible(true);
    fileBar_->show();
    backImage_->show();
    resize(kNormalWidth, kNormalHeight);
  }
}

bool TMaster::takeOver(const std::string& ackName) {
  if (ackName.size() > kMaxAckNameBytes) return false;
  setAck(ackName);
  applyLayout();
  raise();
  activateWindow();
  emit tookOver();
  return true;
}

TVideoForm* TMaster::openPath(const std::string& path) {
  const TLKBInfo request = openRequestFor(path);
  if (!requestCanOpen(request)) return nullptr;
  auto* form = new TVideoForm(program_, this);
  if (!form->load(request)) {
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    delete form;
    return nullptr;
  }
  connect(form, &TVideoForm::closed, this, &TMaster::formClosed);
  forms_.push_back(form);
  updateRange();
  const int n = static_cast<int>(forms_.size()) - 1;
  form->move(form->pos() + QPoint(kCascade * n, kCascade * n));
  form->show();
  emit videoOpened();
  return form;
}

int TMaster::copyData(uint32_t tag, std::span<const uint8_t> data) {
  const auto path = copyDataPath(tag, data);
  if (!path) return 0;  // another tag, or a path that is not a proper zero-terminated text
  std::error_code ec;
  if (!fs::exists(*path, ec)) {
    QTimer::singleShot(0, this, [this, p = *path] {
      pw::messageBox(text(kTextDoesNotExist).arg(qstr(p)).toStdString(), "", pw::MB_OK, this);
    });
    return 0;
  }
  // The reply tells the sender whether something will open; the window opens once the
  // sender has its answer, and what fails while loading is shown here.
  if (copyDataReply(tag, data) == 0) return 0;
  QTimer::singleShot(0, this, [this, p = *path] { openPath(p); });
  return 1;
}

bool TMaster::listenLink() {
  if (!link_) {
    link_ = new platform::window::LinkWindow(
        text(kTextTitle).toStdString(),
        [this](const platform::window::LinkMessage& m) { return onLinkMessage(m); }, this);
  }
  return link_->Listen();
}

int64_t TMaster::onLinkMessage(const platform::window::LinkMessage& m) {
  if (m.message == platform::window::kWmCopyData) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(m.data.constData());
    return copyData(static_cast<uint32_t>(m.dwData),
                    std::span<const uint8_t>(bytes, static_cast<size_t>(m.data.size())));
  }
  if (m.message == static_cast<uint32_t>(kMessageTakeOver))
    return takeOver(m.data.toStdString()) ? 1 : 0;
  return 0;
}

void TMaster::closeSession() {
  if (!forms_.empty()) forms_.back()->close();
}

void TMaster::openDialog() {
  QFileDialog dlg(this, text(kTextOpenFile), qstr(program_.registry.Defdir));
  dlg.setNameFilters(text(kTextOpenFilter).split(";;"));
  const QStringList filters = dlg.nameFilters();
  if (program_.registry.LastLoad >= 1 && program_.registry.LastLoad <= filters.size())
    dlg.selectNameFilter(filters[program_.registry.LastLoad - 1]);
  dlg.setFileMode(QFileDialog::ExistingFile);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
  const std::string file = dlg.selectedFiles().front().toStdString();
  openPath(file);
  program_.registry.Defdir = fs::path(file).parent_path().string();
  program_.registry.LastLoad = static_cast<int32_t>(filters.indexOf(dlg.selectedNameFilter())) + 1;
}

void TMaster::updateRange() {
  std::vector<TimeBase> bases;
  for (TVideoForm* f : forms_) {
    TimeBase tb = f->timeBase();
    bases.push_back(tb);
  }
  playback_.updateRange(bases);
  toolbar_->refresh();
}

void TMaster::setGlobalTime(float t) { playback_.setTime(t); }

void TMaster::timeZeroFrame() {
  playback_.setTime(0);  // synchronised windows follow, then every window goes to its zero
  for (TVideoForm* f : forms_) f->gotoTimeZero();
  toolbar_->refresh();
}

void TMaster::startPlayTimer() {
  tickClock_.restart();  // the first tick measures from here, not from the last play
  timer_->start();
}

void TMaster::setPlaySpeed(int fps) {
  if (fps <= 0) fps = 1;
  program_.registry.GSpeed = fps;
  playback_.timerInterval = timerIntervalMs(fps);
  timer_->setInterval(playback_.timerInterval);
}

void TMaster::formClosed(TVideoForm* form) {
  forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
  if (closingAll_) return;
  if (program_.hasAck && forms_.empty()) {
    emit lastVideoClosedWithAck();
    QTimer::singleShot(0, this, &QWidget::close);
  }
}

void TMaster::closeEvent(QCloseEvent* event) {
  closingAll_ = true;  // the windows closing now leave the layout and the program alone
  while (!forms_.empty()) {
    TVideoForm* f = forms_.front();
    f->close();  // deletes itself and leaves the list
    if (!forms_.empty() && forms_.front() == f) forms_.erase(forms_.begin());
  }
  TOwnerForm::closeEvent(event);
}

}  // namespace lkb
