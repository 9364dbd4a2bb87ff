#include "pelmora/docview/WindowingDlg.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "common/BlockList.h"
#include "pelmora/docview/src/ControlIds.h"
#include "pelmora/docview/src/DialogUnits.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "platform/window/QtWindow.h"

namespace pelmora {

namespace pw = platform::window;

namespace {

constexpr int kStringMissingItems = 4285;
constexpr int kMaxValue = std::numeric_limits<int>::max();
// The black frame at the dialog's left, in dialog units.
constexpr int kFrameWidthDu = 266;
constexpr int kFrameHeightDu = 346;

bool IsReturnKey(const QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<const QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QString U(const char* text) { return QString::fromUtf8(text); }

// The up-down control beside an edit: steps the edit's value within 0 ... 2147483647.
QWidget* MakeUpDown(int id, QLineEdit* edit, QWidget* parent) {
  auto* box = new QWidget(parent);
  box->setObjectName(IdName(id));
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (int step : {1, -1}) {
    auto* button = new QToolButton(box);
    button->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
    button->setAutoRepeat(true);
    button->setFixedSize(16, 11);
    QObject::connect(button, &QToolButton::clicked, edit, [edit, step] {
      const long long value = edit->text().toLongLong() + step;
      edit->setText(QString::number(std::clamp<long long>(value, 0, kMaxValue)));
    });
    layout->addWidget(button);
  }
  return box;
}

}  // namespace

std::vector<std::string> ParseWindowingRates(const std::string& text) {
  std::vector<std::string> rates;
  std::vector<std::string> entries;
  SplitStdString(text, ',', entries);
  for (const std::string& entry : entries) {
    std::vector<std::string> fields;
    SplitStdString(entry, ' ', fields);
    if (fields.size() >= 8) rates.push_back(fields[1]);
  }
  std::sort(rates.begin(), rates.end());
  return rates;
}

// --- the list of windows ---

CWndingLst::CWndingLst(QWidget* parent) : QTableWidget(parent) {}

void CWndingLst::Fill(WindowingSetting* setting) {
  setting_ = setting;
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setShowGrid(true);
  verticalHeader()->hide();
  setColumnCount(2);
  setHorizontalHeaderLabels({QStringLiteral("Y"), QStringLiteral("HEIGHT")});
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setColumnWidth(0, 100);
  setColumnWidth(1, 100);
  setRowCount(0);
  if (!setting_) return;
  for (std::size_t i = 0; i < setting_->windows.size(); ++i) SetRow(static_cast<int>(i), setting_->windows[i]);
  ScrollToSelected();
}

void CWndingLst::SetRow(int index, const WindowRect& window) {
  if (index < 0) return;
  if (index >= rowCount()) {
    index = rowCount();
    insertRow(index);
  }
  // Each cell shows its text as its tool tip too (a narrow column may cut it).
  auto cell = [](unsigned long value) {
    auto* item = new QTableWidgetItem(QString::number(static_cast<long>(value)));
    item->setToolTip(item->text());
    return item;
  };
  setItem(index, 0, cell(window.y));
  setItem(index, 1, cell(window.height));
  ScrollToSelected();
}

void CWndingLst::ChangeSelected(const WindowRect& window) {
  if (!setting_ || selected_ < 0 || selected_ >= static_cast<int>(setting_->windows.size())) return;
  setting_->windows[static_cast<std::size_t>(selected_)] = window;
  SetRow(selected_, window);
}

void CWndingLst::AddWindow(const WindowRect& window) {
  if (!setting_) return;
  setting_->windows.push_back(window);
  SetRow(rowCount(), window);
}

void CWndingLst::DeleteSelected() {
  if (!setting_ || selected_ < 0 || selected_ >= static_cast<int>(setting_->windows.size())) return;
  setting_->windows.erase(setting_->windows.begin() + selected_);
  removeRow(selected_);
  selected_ = -1;
  clearSelection();
}

void CWndingLst::Select(int index) {
  selected_ = index >= 0 && index < rowCount() ? index : -1;
  if (selected_ >= 0) selectRow(selected_);
  else clearSelection();
}

void CWndingLst::ScrollToSelected() {
  if (selected_ >= 0 && selected_ < rowCount()) scrollToItem(item(selected_, 0));
}

void CWndingLst::mousePressEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  selected_ = index.isValid() ? index.row() : -1;
  QTableWidget::mousePressEvent(event);
}

void CWndingLst::mouseReleaseEvent(QMouseEvent* event) {
  QTableWidget::mouseReleaseEvent(event);
  emit listClicked();
}

void CWndingLst::keyPressEvent(QKeyEvent* event) {
  if (setting_ && !setting_->windows.empty()) {
    if (event->key() == Qt::Key_Up) selected_ = std::max(selected_ - 1, 0);
    else if (event->key() == Qt::Key_Down) selected_ = std::min(selected_ + 1, rowCount() - 1);
  }
  QTableWidget::keyPressEvent(event);
}

// --- the dialog ---

CWindowingDlg::CWindowingDlg(void* camera, int cameraNumber, const WindowingSetting& setting,
                             const std::string& rateText, QWidget* parent)
    : QDialog(parent), camera_(camera), cameraNumber_(cameraNumber), setting_(setting),
      rates_(ParseWindowingRates(rateText)) {
  setObjectName(IdName(1092));
  setWindowTitle(U("ウィンドイング"));
  auto* top = new QHBoxLayout(this);
  auto* frame = new QFrame(this);
  frame->setObjectName(QStringLiteral("blackFrame"));
  frame->setFrameStyle(QFrame::Box | QFrame::Plain);
  QPalette black = frame->palette();
  black.setColor(QPalette::WindowText, Qt::black);
  frame->setPalette(black);
  frame->setFixedSize(DialogUnits(font()).Size(kFrameWidthDu, kFrameHeightDu));
  top->addWidget(frame, 0, Qt::AlignTop);
  auto* grid = new QGridLayout;
  top->addLayout(grid);
  auto addLabel = [&](const char* text, int row, int column) { grid->addWidget(new QLabel(U(text), this), row, column); };

  addLabel("フレーム\n　レート", 0, 0);
  rate_ = new QComboBox(this);
  rate_->setEditable(true);
  rate_->setObjectName(IdName(IDC_RATE));
  grid->addWidget(rate_, 0, 1, 1, 2);
  addLabel("高感度", 0, 3);
  sensitivity_ = new QPushButton(QStringLiteral("OFF"), this);
  sensitivity_->setCheckable(true);
  sensitivity_->setObjectName(IdName(IDC_SENSITIVITY));
  connect(sensitivity_, &QPushButton::clicked, this, [this] { OnSensitivity(); });
  grid->addWidget(sensitivity_, 0, 4);

  auto makeEdit = [&](int id, int spinId, const char* label, int row, int column) {
    addLabel(label, row, column);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(IdName(id));
    // Numbers only; no input method for these fields.
    edit->setValidator(new QIntValidator(0, kMaxValue, edit));
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    connect(edit, &QLineEdit::textChanged, this, [this] { RunUpdates(); });
    grid->addWidget(edit, row, column + 1);
    grid->addWidget(MakeUpDown(spinId, edit, this), row, column + 2);
    return edit;
  };
  x_ = makeEdit(IDC_X, IDC_X_SPIN, "位置X", 1, 0);
  width_ = makeEdit(IDC_WIDTH, IDC_WIDTH_SPIN, "幅", 1, 3);

  auto* group = new QGroupBox(U("個別ウィンドウ"), this);
  auto* inner = new QGridLayout(group);
  grid->addWidget(group, 2, 0, 1, 6);
  grid = inner;
  y_ = makeEdit(IDC_Y, IDC_Y_SPIN, "位置Y", 0, 0);
  height_ = makeEdit(IDC_HEIGHT, IDC_HEIGHT_SPIN, "高さ", 0, 3);
  const struct {
    int id;
    const char* text;
    void (CWindowingDlg::*action)();
  } buttons[] = {{IDC_ADD, "追加", &CWindowingDlg::OnAdd},
                 {IDC_CHANGE, "変更", &CWindowingDlg::OnChange},
                 {IDC_DELETE, "削除", &CWindowingDlg::OnDelete}};
  int column = 0;
  for (const auto& b : buttons) {
    auto* button = new QPushButton(U(b.text), group);
    button->setObjectName(IdName(b.id));
    button->setAutoDefault(false);
    auto action = b.action;
    connect(button, &QPushButton::clicked, this, [this, action] { (this->*action)(); });
    inner->addWidget(button, 1, column);
    column += 2;
  }
  list_ = new CWndingLst(group);
  list_->setObjectName(IdName(IDC_LIST));
  connect(list_, &CWndingLst::listClicked, this, [this] { OnListClick(); });
  inner->addWidget(list_, 2, 0, 1, 6);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(IdName(1));
  ok->setDefault(true);
  ok->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, &CWindowingDlg::accept);
  auto* cancel = new QPushButton(U("キャンセル"), this);
  cancel->setObjectName(IdName(2));
  cancel->setAutoDefault(false);
  connect(cancel, &QPushButton::clicked, this, &CWindowingDlg::reject);
  grid->addWidget(ok, 3, 4);
  grid->addWidget(cancel, 3, 5);
  connect(rate_, &QComboBox::editTextChanged, this, [this] { RunUpdates(); });

  // Return is taken away before the focused control sees it (so the rate combo never turns the
  // typed text into an entry, and a focused button is not pressed).
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

bool CWindowingDlg::eventFilter(QObject* watched, QEvent* event) {
  if (IsReturnKey(event)) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // The combo's drop-down list is a window of its own and keeps its keys.
    if (widget && widget->window() == this) return true;
  }
  return QDialog::eventFilter(watched, event);
}

QLineEdit* CWindowingDlg::Edit(int id) const {
  switch (id) {
    case IDC_X: return x_;
    case IDC_Y: return y_;
    case IDC_WIDTH: return width_;
    case IDC_HEIGHT: return height_;
    default: return nullptr;
  }
}

QPushButton* CWindowingDlg::Button(int id) const { return findChild<QPushButton*>(IdName(id)); }

void CWindowingDlg::showEvent(QShowEvent* event) {
  if (!initialised_) {
    initialised_ = true;
    OnInitDialog();
  }
  QDialog::showEvent(event);
}

void CWindowingDlg::OnInitDialog() {
  initialised_ = true;
  sensitivity_->setChecked(setting_.highSensitivity != 0);
  sensitivity_->setText(setting_.highSensitivity ? QStringLiteral("ON") : QStringLiteral("OFF"));
  if (!setting_.windows.empty()) {
    x_->setText(QString::number(setting_.windows.front().x));
    width_->setText(QString::number(setting_.windows.front().width));
  }
  list_->Fill(&setting_);
  // Each rate once (the combo's prefix search, not case-sensitive); the current rate is
  // starred when none of the offered ones begins with it.
  for (const std::string& rate : rates_) {
    const QString text = QString::fromStdString(rate);
    if (rate_->findText(text, Qt::MatchStartsWith) < 0) rate_->addItem(text);
  }
  QString current = QString::number(setting_.frameRate);
  if (rate_->findText(current, Qt::MatchStartsWith) < 0) {
    current += QStringLiteral("*");
    rate_->addItem(current);
  }
  rate_->setEditText(current);
  RunUpdates();
}

bool CWindowingDlg::HasNoSelection() const { return list_->Selected() < 0; }

void CWindowingDlg::UpdateOk() {
  Button(1)->setEnabled(!x_->text().isEmpty() && !width_->text().isEmpty() && !rate_->currentText().isEmpty() &&
                        list_->rowCount() > 0);
}

void CWindowingDlg::UpdateAdd() { Button(IDC_ADD)->setEnabled(!y_->text().isEmpty() && !height_->text().isEmpty()); }

void CWindowingDlg::UpdateChange() { Button(IDC_CHANGE)->setEnabled(!HasNoSelection()); }

void CWindowingDlg::UpdateDelete() { Button(IDC_DELETE)->setEnabled(!HasNoSelection()); }

void CWindowingDlg::RunUpdates() {
  if (!list_) return;
  UpdateOk();
  UpdateAdd();
  UpdateChange();
  UpdateDelete();
}

unsigned long CWindowingDlg::EditValue(int id) const {
  return static_cast<unsigned long>(std::clamp<long long>(Edit(id)->text().toLongLong(), 0, kMaxValue));
}

WindowRect CWindowingDlg::WindowFromEdits() const {
  return WindowRect{EditValue(IDC_X), EditValue(IDC_Y), EditValue(IDC_WIDTH), EditValue(IDC_HEIGHT)};
}

void CWindowingDlg::OnListClick() {
  const int index = list_->Selected();
  if (index >= 0 && index < static_cast<int>(setting_.windows.size())) {
    const WindowRect& w = setting_.windows[static_cast<std::size_t>(index)];
    x_->setText(QString::number(w.x));
    y_->setText(QString::number(w.y));
    width_->setText(QString::number(w.width));
    height_->setText(QString::number(w.height));
  } else {
    y_->clear();
    height_->clear();
  }
  RunUpdates();
}

void CWindowingDlg::OnAdd() {
  std::string missing;
  if (y_->text().isEmpty()) missing += "・位置Y\n";
  if (height_->text().isEmpty()) missing += "・高さ\n";
  if (!missing.empty()) {
    pw::messageBox(this, FormatText(LoadString(kStringMissingItems).c_str(), missing.c_str()), windowTitle().toStdString(),
                   pw::MB_OK);
    return;
  }
  list_->AddWindow(WindowFromEdits());
  RunUpdates();
}

void CWindowingDlg::OnChange() {
  if (HasNoSelection()) return;
  list_->ChangeSelected(WindowFromEdits());
  RunUpdates();
}

void CWindowingDlg::OnDelete() {
  if (HasNoSelection()) return;
  list_->DeleteSelected();
  RunUpdates();
}

void CWindowingDlg::OnSensitivity() {
  setting_.highSensitivity = sensitivity_->isChecked() ? 1 : 0;
  sensitivity_->setText(setting_.highSensitivity ? QStringLiteral("ON") : QStringLiteral("OFF"));
}

void CWindowingDlg::accept() {
  for (WindowRect& w : setting_.windows) {
    w.x = EditValue(IDC_X);
    w.width = EditValue(IDC_WIDTH);
  }
  // The number at the start of the rate text; a trailing "*" is no part of it.
  setting_.frameRate = static_cast<uint32_t>(std::strtol(rate_->currentText().toStdString().c_str(), nullptr, 10));
  QDialog::accept();
}

void CWindowingDlg::keyPressEvent(QKeyEvent* event) {
  // Neither Return nor Escape closes the dialog: Escape reaches the focused control as any key
  // does and ends here, where the dialog would otherwise cancel.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void CPWindowingDlg::OnInitDialog() {
  CWindowingDlg::OnInitDialog();
  for (int id : std::initializer_list<int>{2, IDC_RATE, IDC_SENSITIVITY, IDC_X, IDC_X_SPIN, IDC_WIDTH, IDC_WIDTH_SPIN, IDC_Y, IDC_Y_SPIN,
                 IDC_HEIGHT, IDC_HEIGHT_SPIN, IDC_ADD, IDC_CHANGE, IDC_DELETE}) {
    if (QWidget* w = findChild<QWidget*>(IdName(id))) w->setEnabled(false);
  }
}

}  // namespace pelmora
