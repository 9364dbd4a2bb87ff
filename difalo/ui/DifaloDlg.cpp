#include "difalo/ui/DifaloDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QScreen>

#include "common/CameraModels.h"
#include "common/ui/FolderBrowser.h"
#include "common/ui/MsgDlg.h"
#include "common/ui/NumberEdit.h"
#include "common/ui/PathFunctions.h"
#include "common/ui/ToolTipListCtrl.h"
#include "difalo/core/DifaloApp.h"
#include "difalo/core/FileOps.h"
#include "difalo/core/Texts.h"
#include "difalo/ui/CameraAddDlg.h"
#include "difalo/ui/DiagMessages.h"
#include "platform/com/connection_point.h"
#include "platform/window/MessageBox.h"

namespace difalo {

namespace win = platform::window;
namespace com = platform::com;

namespace {

constexpr com::IID kDifaloZeloEventsIid = com::makeGuid("{8E65EB60-FB5D-4599-9F3C-845B0E830E17}");

// The eleven controls of the busy and idle groups, the connected group and the controls the
// disconnected group enables.
const int kBusyControls[] = {1008, 1005, 1006, 1007, 1022, 1023, 1017, 1013, 1024, 1019, 1021};
const int kConnectedControls[] = {1022, 1023, 1024, 1019, 1021};
const int kDisconnectedControls[] = {1008, 1005, 1006, 1017, 1013};

// The row icons (images 0 to 3): a found camera or first unit, the same not found, a found
// further unit, a further unit not found.
QIcon DifaloRowIcon(int image) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const bool found = image == 0 || image == 2;
  painter.setBrush(found ? QColor(40, 170, 60) : QColor(150, 150, 150));
  painter.setPen(Qt::black);
  painter.drawRoundedRect(QRectF(1.5, 3.5, 13, 10), 2, 2);
  if (image >= 2) {
    painter.setPen(Qt::white);
    painter.drawText(QRectF(1, 3, 14, 11), Qt::AlignCenter, QStringLiteral("+"));
  }
  return QIcon(pixmap);
}

}  // namespace

CDifaloDlg::CDifaloDlg(QWidget* parent) : CDifaloDlg(Options{}, parent) {}

CDifaloDlg::CDifaloDlg(Options options, QWidget* parent)
    : CBaseDialog(102, parent),
      options_(std::move(options)),
      ctl_(std::make_unique<CZeloCtl>()),
      window_([this](win::UINT m, win::WPARAM w, win::LPARAM l) { return OnMessage(m, w, l); }) {
  setWindowTitle(QStringLiteral("Difalo"));
  connectionType_ = static_cast<int16_t>(App().connectType);
  BuildControls();
}

CDifaloDlg::~CDifaloDlg() {
  window_.killTimer(kCountdownTimerId);
  window_.killTimer(kAbortWaitTimerId);
  log_.reset();
  busy_.reset();
  if (sink_ && ctl_->Control() != nullptr) com::unadvise(ctl_->Control(), kDifaloZeloEventsIid, sinkCookie_);
  ctl_->ReleaseControl();
}

CDifaloApp& CDifaloDlg::App() const {
  if (CDifaloApp* app = CDifaloApp::Current()) return *app;
  auto* self = const_cast<CDifaloDlg*>(this);
  if (!self->ownApp_) {
    self->ownApp_ = std::make_unique<CDifaloApp>();
    self->ownApp_->LoadSettings();
  }
  return *self->ownApp_;
}

QWidget* CDifaloDlg::Control(int id) const { return findChild<QWidget*>(QStringLiteral("id%1").arg(id)); }
QPushButton* CDifaloDlg::Button(int id) const { return findChild<QPushButton*>(QStringLiteral("id%1").arg(id)); }

void CDifaloDlg::BuildControls() {
  auto name = [](QWidget* w, int id) {
    w->setObjectName(QStringLiteral("id%1").arg(id));
    return w;
  };
  auto group = [&](int id, int text) { return name(new QGroupBox(QString::fromStdString(Text(text)), this), id); };
  auto button = [&](int id, const std::string& text) {
    auto* b = new QPushButton(QString::fromStdString(text), this);
    b->setAutoDefault(false);
    name(b, id);
    return b;
  };
  auto label = [&](int id, int text) { return name(new QLabel(QString::fromStdString(Text(text)), this), id); };
  group(1004, 1001);
  group(1009, 1005);
  group(1014, 1007);
  list_ = new pelmora::CToolTipListCtrl(this);
  name(list_, 1008);
  result_ = new QPlainTextEdit(this);
  result_->setReadOnly(true);
  result_->setLineWrapMode(QPlainTextEdit::NoWrap);
  name(result_, 1010);
  label(1011, 1006);
  auto* logFolder = new QLineEdit(this);
  logFolder->setReadOnly(true);
  name(logFolder, 1012);
  label(1015, 1008);
  auto* downloadPath = new QLineEdit(this);
  downloadPath->setReadOnly(true);
  name(downloadPath, 1016);
  label(1018, 1009);
  name(new pelmora::CNumberEdit(this), 1019);
  label(1020, 1010);
  name(new pelmora::CNumberEdit(this), 1021);
  connect(button(1005, Text(1002)), &QPushButton::clicked, this, [this] { OnRegisterCamera(); });
  connect(button(1006, Text(1003)), &QPushButton::clicked, this, [this] { OnConnect(); });
  connect(button(1007, Text(1004)), &QPushButton::clicked, this, [this] { DisconnectAll(); });
  connect(button(1013, "..."), &QPushButton::clicked, this, [this] { OnBrowseLogFolder(); });
  connect(button(1017, "..."), &QPushButton::clicked, this, [this] { OnBrowseDownloadFile(); });
  connect(button(1022, Text(1011)), &QPushButton::clicked, this, [this] { OnResetCounter(); });
  connect(button(1023, Text(667)), &QPushButton::clicked, this, [this] { OnCameraRecording(); });
  connect(button(1024, Text(670)), &QPushButton::clicked, this, [this] { OnDiagnosis(); });
  Button(1007)->setEnabled(false);
  Button(1022)->setEnabled(false);
  Button(1023)->setEnabled(false);
  Button(1024)->setEnabled(false);
  resize(900, 560);
}

bool CDifaloDlg::OnInitDialog() {
  // The hidden camera control (control 1026) with its event sink.
  bool attached = false;
  if (options_.attachControl) {
    attached = options_.attachControl(*ctl_);
  } else {
    attached = com::succeeded(ctl_->CreateControl());
  }
  controlCreated_ = attached && ctl_->Control() != nullptr;
  if (controlCreated_) {
    sink_ = com::makeObject<CZeloEventSink>(*ctl_, inbox_, window_.ref());
    if (com::failed(com::advise(ctl_->Control(), kDifaloZeloEventsIid, sink_->asUnknown(), &sinkCookie_)))
      sink_ = nullptr;
  }
  InitResultFont();
  InitCameraList();
  InitSettingFields();
  EnableGroup(kConnectedGroup, false);
  // Centred in the screen's work area.
  if (const QScreen* screen = QApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
  }
  LayoutControls();
  return true;
}

void CDifaloDlg::InitResultFont() {
  resultFont_ = QFont();
  resultFont_.setPixelSize(12);
  resultFont_.setWeight(QFont::Normal);
  // A fixed-pitch face keeps the result table's columns; the Japanese texts take the Gothic
  // face.
  resultFont_.setFamilies(Language() == 1041 ? QStringList{QStringLiteral("IPAGothic"), QStringLiteral("Monospace")}
                                             : QStringList{QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Monospace")});
  resultFont_.setStyleHint(QFont::TypeWriter);
  result_->setFont(resultFont_);
}

void CDifaloDlg::InitCameraList() {
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setShowGrid(true);
  list_->verticalHeader()->hide();
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // "   Name", "Type", "CAMERA", "Status".
  list_->InsertColumn(0, Text(1024), pelmora::kColumnLeft, 85);
  list_->InsertColumn(1, Text(502), pelmora::kColumnCenter, 37);
  list_->InsertColumn(2, Text(516), pelmora::kColumnCenter, 18);
  list_->InsertColumn(3, Text(1025), pelmora::kColumnLeft, 100);
  list_->FitColumnsToTitles();
}

void CDifaloDlg::SetRowIcon(int row, int image) {
  list_->SetItem(row, 0, pelmora::kLvifImage, {}, image, 0, 0, 0);
  if (QTableWidgetItem* cell = list_->item(row, 0)) cell->setIcon(image < 0 ? QIcon() : DifaloRowIcon(image));
}

void CDifaloDlg::EnableGroup(Group group, bool enable) {
  auto set = [&](const auto& ids, bool on) {
    for (int id : ids)
      if (QWidget* w = Control(id)) w->setEnabled(on);
  };
  switch (group) {
    case kConnectedGroup: set(kConnectedControls, enable); break;
    case kBusyGroup:
    case kIdleGroup: set(kBusyControls, enable); break;
    case kDisconnectedGroup: set(kDisconnectedControls, true); break;
  }
}

void CDifaloDlg::ShowBusyText(const std::string& text) {
  if (!busy_) {
    busy_ = std::make_unique<pelmora::CMsgDlg>(nullptr);
    busy_->Create();
    busy_->Show();
    busy_->raise();
  }
  busy_->SetMessageText(text);
  if (options_.busyTextShown) options_.busyTextShown(text);
}

void CDifaloDlg::CloseBusyDialog() {
  if (busy_) busy_->close();
  busy_.reset();
}

std::string CDifaloDlg::BusyText() const { return busy_ ? busy_->Text() : std::string(); }

int CDifaloDlg::BeginWait() {
  if (++waitDepth_ == 1) QApplication::setOverrideCursor(Qt::WaitCursor);
  waitFlag_ = 1;
  return waitDepth_;
}

int CDifaloDlg::EndWait() {
  if (waitDepth_ > 0) --waitDepth_;
  if (waitDepth_ <= 0) {
    waitDepth_ = 0;
    waitFlag_ = 0;
    while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
  }
  return waitDepth_;
}

void CDifaloDlg::FillCameraList() {
  list_->DeleteAllItems();
  for (size_t i = 0; i < registered_.size(); ++i) {
    const CCameraEntry& c = registered_[i];
    const int row = list_->InsertItem(static_cast<int>(i), c.name);
    SetRowIcon(row, GetCameraIcon(c));
    list_->SetItemText(row, 1, pelmora::ModelNameFromCode(c.devType, pelmora::CameraModelSet::kDiagnostician));
    list_->SetItemText(row, 2, c.camNoText);
    list_->SetItemText(row, 3, ModeName(1));
    list_->SetCheck(row, true);
  }
}

int32_t CDifaloDlg::ReadMode(int16_t node) {
  return ctl_->IsNodeActive(node) ? ReadLong(node, func::kMode, 1) : 1;
}

void CDifaloDlg::UpdateCameraRow(const CCameraEntry& entry) {
  if (entry.node < 1) return;
  const int32_t mode = ReadMode(static_cast<int16_t>(entry.node));
  for (size_t i = 0; i < registered_.size(); ++i) {
    if (registered_[i].node != entry.node || static_cast<int>(i) >= list_->GetItemCount()) continue;
    list_->SetItemText(static_cast<int>(i), 3, ModeName(mode));
    SetRowIcon(static_cast<int>(i), GetCameraIcon(entry));
  }
}

void CDifaloDlg::UpdateCameraRows() {
  for (const CCameraEntry& c : registered_) UpdateCameraRow(c);
}

int CDifaloDlg::FieldInt(int id) const { return std::atoi(FieldText(id).c_str()); }

std::string CDifaloDlg::FieldText(int id) const {
  if (auto* edit = qobject_cast<QLineEdit*>(Control(id))) return edit->text().toStdString();
  return {};
}

void CDifaloDlg::SetFieldText(int id, const std::string& text) {
  if (auto* edit = qobject_cast<QLineEdit*>(Control(id))) edit->setText(QString::fromStdString(text));
}

std::string CDifaloDlg::ResultText() const { return result_->toPlainText().toStdString(); }

void CDifaloDlg::InitSettingFields() {
  CDifaloApp& app = App();
  SetFieldText(1019, std::to_string(app.pkvdSize == 0 ? 1 : app.pkvdSize));
  SetFieldText(1021, std::to_string(app.downloadCount == 0 ? 1 : app.downloadCount));
  std::string path = app.downloadFile;
  // Without settings the files are the user's own, not beside the program.
  if (path.empty()) path = GetDataFolder() + "diagnosis.pkv";
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash + 1 == path.size()) path += "diagnosis.pkv";
  const std::size_t folderEnd = path.rfind('/');
  if (folderEnd != std::string::npos) CreateFolderPath(path.substr(0, folderEnd));
  SetFieldText(1016, path);
  std::string folder = app.logSaveFolder;
  if (folder.empty()) folder = GetDataFolder() + "Log";
  SetFieldText(1012, folder);
  if (!pelmora::FolderExists(folder)) {
    if (Message(Format(689, folder.c_str()), win::MB_ICONWARNING | win::MB_YESNO) != win::IDNO)
      CreateFolderPath(folder);
  }
}

void CDifaloDlg::StoreSettingFields() {
  CDifaloApp& app = App();
  app.pkvdSize = FieldInt(1019);
  app.downloadCount = FieldInt(1021);
  app.downloadFile = FieldText(1016);
  app.logSaveFolder = FieldText(1012);
}

void CDifaloDlg::OnBrowseDownloadFile() {
  const std::string initial = FieldText(1016);
  std::string chosen;
  if (options_.chooseDownloadFile) {
    chosen = options_.chooseDownloadFile(initial);
  } else {
    QFileDialog dialog(this, QString(), QString::fromStdString(initial), QString::fromStdString(Text(1026)));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pkv"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      chosen = dialog.selectedFiles().front().toStdString();
  }
  if (chosen.empty()) return;
  SetFieldText(1016, chosen);
  StoreSettingFields();
}

void CDifaloDlg::OnBrowseLogFolder() {
  const std::string initial = FieldText(1012);
  std::string chosen;
  if (options_.chooseLogFolder) {
    chosen = options_.chooseLogFolder(initial);
  } else {
    pelmora::CSHBFolder browser(initial);
    const std::string newFolder = Text(566);
    pelmora::CSHBFolder::SetNewFolderText(newFolder.c_str());
    if (!browser.Browse(Text(688), chosen, this)) chosen.clear();
  }
  if (chosen.empty()) return;
  SetFieldText(1012, chosen);
  StoreSettingFields();
}

void CDifaloDlg::OnRegisterCamera() {
  CCameraAddDlg dlg(this);
  dlg.DoModal();
}

void CDifaloDlg::OnClose() {
  if (closed_) return;
  closed_ = true;
  StopCountdown();
  if (HasConnectedCameras()) DisconnectAll();
  StoreSettingFields();
  CloseBusyDialog();
}

void CDifaloDlg::OnCancel() {
  OnClose();
  EndDialog(2);
}

void CDifaloDlg::closeEvent(QCloseEvent* event) {
  OnClose();
  CBaseDialog::closeEvent(event);
}

void CDifaloDlg::resizeEvent(QResizeEvent* event) {
  CBaseDialog::resizeEvent(event);
  LayoutControls();
}

void CDifaloDlg::LayoutControls() {
  const int w = width(), h = height();
  auto place = [&](int id, int x, int y, int cw, int ch) {
    if (QWidget* c = Control(id)) c->setGeometry(x, y, std::max(cw, 0), std::max(ch, 0));
  };
  // The parameter group keeps its height, 8 pixels from the left, right and bottom edges.
  constexpr int kParamHeight = 90;
  const int px = 8, py = h - 8 - kParamHeight, pw = w - 16;
  // A label is as wide as its text needs (a longer one in Japanese); what follows it moves on.
  auto labelWidth = [this](int id, int least) {
    const QWidget* c = Control(id);
    return c ? std::max(least, c->sizeHint().width()) : least;
  };
  const int path = labelWidth(1015, 100), size = labelWidth(1018, 130), count = labelWidth(1020, 110);
  place(1014, px, py, pw, kParamHeight);
  place(1015, px + 8, py + 20, path, 22);
  place(1016, px + 10 + path, py + 20, 380, 22);
  place(1017, px + 394 + path, py + 20, 28, 22);
  place(1018, px + 8, py + 52, size, 22);
  place(1019, px + 10 + size, py + 52, 60, 22);
  place(1020, px + 82 + size, py + 52, count, 22);
  place(1021, px + 84 + size + count, py + 52, 50, 22);
  place(1022, px + 144 + size + count, py + 52, 110, 26);
  place(1024, px + pw - 8 - 130, py + 52, 130, 26);
  place(1023, px + pw - 8 - 130, py + 20, 130, 26);
  // The camera group from 8 below the top to 8 above the parameter group.
  const int cy = 8, ch = py - 8 - cy, cw = 300;
  place(1004, 8, cy, cw, ch);
  place(1005, 16, cy + 20, 116, 26);
  place(1006, 136, cy + 20, 78, 26);
  place(1007, 218, cy + 20, 82, 26);
  place(1008, 16, cy + 63, cw - 16, ch - 63 - 8);
  // The status column fills the list's client width beside the other three; taken from the
  // list's new width, as its viewport follows only later.
  if (list_->columnCount() > 3) {
    const int others = list_->columnWidth(0) + list_->columnWidth(1) + list_->columnWidth(2);
    list_->setColumnWidth(3, std::max(cw - 16 - 2 * list_->frameWidth() - others, 40));
  }
  // The result group right of it, with the same top and bottom.
  const int rx = 8 + cw + 8, rw = w - 8 - rx;
  place(1009, rx, cy, rw, ch);
  place(1010, rx + 8, cy + 15, rw - 16, ch - 15 - 38);
  place(1011, rx + 8, cy + ch - 8 - 22, 150, 22);
  place(1012, rx + 160, cy + ch - 8 - 22, std::max(rw - 160 - 40, 60), 22);
  place(1013, rx + rw - 36, cy + ch - 8 - 22, 28, 22);
  update();
}

win::LRESULT CDifaloDlg::OnMessage(win::UINT m, win::WPARAM w, win::LPARAM l) {
  switch (m) {
    case WM_DIAG_CONNECTION: OnConnectionEvent(w, l); break;
    case WM_DIAG_RECORD_STEP: OnRecordStep(static_cast<int>(static_cast<intptr_t>(w))); break;
    case WM_DIAG_RECORD_END: OnRecordEnd(); break;
    case WM_DIAG_SAVE_START: OnDiagSaveStart(static_cast<int16_t>(w)); break;
    case WM_DIAG_SAVING: OnDiagSaving(static_cast<int16_t>(w)); break;
    case WM_DIAG_SAVE_END: OnDiagSaveEnd(static_cast<int16_t>(w)); break;
    case WM_DIAG_MODE_CHANGED: OnModeChanged(static_cast<int16_t>(w), static_cast<int32_t>(l)); break;
    case WM_DIAG_REC_END: OnRecEnd(static_cast<int16_t>(w)); break;
    case win::WM_TIMER: OnTimer(static_cast<unsigned>(w)); break;
    default: break;  // WM_DIAG_SYNC_STARTED: nothing handles it
  }
  return 0;
}

bool CDifaloDlg::ReadBoolean(int16_t node, int32_t id, bool fallback) {
  try {
    return ctl_->GetBoolean(node, id);
  } catch (const CZeloReadError&) {
    return fallback;
  } catch (const std::exception&) {
    return fallback;
  }
}

int32_t CDifaloDlg::ReadLong(int16_t node, int32_t id, int32_t fallback) {
  try {
    return ctl_->GetLong(node, id);
  } catch (const CZeloReadError&) {
    return fallback;
  } catch (const std::exception&) {
    return fallback;
  }
}

}  // namespace difalo
