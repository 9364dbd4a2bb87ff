#include "common/ui/ComboListCtrl.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTimer>

#include <algorithm>

#include "common/ui/UiHooks.h"
#include "common/ui/src/KeyChars.h"

namespace pelmora {

namespace {

constexpr int kFirstRowTextLimit = 127;  // characters of row 0's text

CInPlaceCombo*& ComboInstance() {
  static CInPlaceCombo* instance = nullptr;
  return instance;
}

CInPlaceEdit*& EditInstance() {
  static CInPlaceEdit* instance = nullptr;
  return instance;
}

bool IsEndKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape; }

}  // namespace

// The combo window: Enter and Escape stay with it and give the focus back to the list; losing
// the focus ends the edit.
class InPlaceComboBox : public QComboBox {
 public:
  InPlaceComboBox(CInPlaceCombo* owner, QWidget* parent) : QComboBox(parent), owner_(owner) {
    setObjectName(QStringLiteral("id0"));
  }
  // The editor object goes away before its window: the window acts no more.
  void Detach() { owner_ = nullptr; }
  void hidePopup() override {
    QComboBox::hidePopup();
    OnCloseUp();
  }
  // Closing the list gives the focus back to the list control.
  void OnCloseUp() {
    if (owner_ && owner_->list_ && isVisible()) owner_->list_->setFocus();
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (owner_ && IsEndKey(event->key())) {
      if (event->key() == Qt::Key_Escape) owner_->cancelled = true;
      event->accept();
      GiveBackFocus();
      return;
    }
    QComboBox::keyPressEvent(event);
  }
  void focusOutEvent(QFocusEvent* event) override {
    QComboBox::focusOutEvent(event);
    // The drop-down list takes the focus while it is open: the edit goes on.
    if (!owner_ || event->reason() == Qt::PopupFocusReason || (view() && view()->isVisible())) return;
    owner_->End();
  }

 private:
  void GiveBackFocus() {
    if (owner_->list_) owner_->list_->setFocus();
    owner_->End();  // also where the focus change reports no focus loss (inactive window)
  }
  CInPlaceCombo* owner_;
};

// The edit window: refuses characters outside the valid set (with the warning beep) and pastes
// only texts made of them.
class InPlaceLineEdit : public QLineEdit {
 public:
  InPlaceLineEdit(CInPlaceEdit* owner, QWidget* parent) : QLineEdit(parent), owner_(owner) {
    setObjectName(QStringLiteral("id0"));
    setContextMenuPolicy(Qt::NoContextMenu);
  }
  void Detach() { owner_ = nullptr; }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (!owner_) {
      QLineEdit::keyPressEvent(event);
      return;
    }
    if (IsEndKey(event->key())) {
      if (event->key() == Qt::Key_Escape) owner_->cancelled = true;
      event->accept();
      if (owner_->list_) owner_->list_->setFocus();
      owner_->End();
      return;
    }
    if (event->matches(QKeySequence::Paste)) {
      OnPaste();
      return;
    }
    const int c = detail::TypedChar(event);
    const std::string& valid = owner_->validChars_;
    if (c >= 0 && !valid.empty()) {
      const bool control = c == detail::kCharCopy || c == detail::kCharBackspace || c == detail::kCharPaste ||
                           c == detail::kCharCut;
      if (!control && (c > 0x7F || valid.find(static_cast<char>(c)) == std::string::npos)) {
        UiBeep(kBeepWarning);
        return;
      }
    }
    QLineEdit::keyPressEvent(event);
  }
  void focusOutEvent(QFocusEvent* event) override {
    QLineEdit::focusOutEvent(event);
    if (owner_) owner_->End();
  }
  // With a set of valid characters, committed input-method text is typed character by
  // character through the same check.
  void inputMethodEvent(QInputMethodEvent* event) override {
    if (owner_ && !owner_->validChars_.empty()) detail::CommitAsKeys(this, event);
    else QLineEdit::inputMethodEvent(event);
  }

 private:
  // Pastes the clipboard's text only when every character of it is valid.
  void OnPaste() {
    const std::string& valid = owner_->validChars_;
    if (valid.empty()) return;
    const std::string text = QApplication::clipboard()->text().toStdString();
    if (text.empty() || text.find_first_not_of(valid) != std::string::npos) return;
    insert(QString::fromStdString(text));
  }
  CInPlaceEdit* owner_;
};

// --- the editors ---------------------------------------------------------------------------------

CInPlaceCombo* CInPlaceCombo::GetInstance() {
  if (!ComboInstance()) ComboInstance() = new CInPlaceCombo();
  return ComboInstance();
}

CInPlaceCombo::~CInPlaceCombo() {
  // An open window outlives its editor object only as an inert widget that goes away soon.
  if (auto* box = static_cast<InPlaceComboBox*>(window_.data())) {
    box->Detach();
    box->hide();
    box->deleteLater();
  }
}

void CInPlaceCombo::DeleteInstance() {
  delete ComboInstance();
  ComboInstance() = nullptr;
}

bool CInPlaceCombo::Show(const QRect& rect, CComboListCtrl* list, int row, int column, const QStringList& choices,
                         const QString& text, int selection) {
  row_ = row;
  column_ = column;
  cancelled = false;
  choices_ = choices;
  list_ = list;
  if (selection >= 0 && selection < choices.size()) current_ = choices[selection];
  else if (!text.isEmpty()) current_ = text;
  if (!window_ && list) {
    auto* box = new InPlaceComboBox(this, list->viewport());
    box->setGeometry(rect);
    box->setFont(list->font());
    box->addItems(choices_);
    box->setMaxVisibleItems(std::max(1, CComboListCtrl::DropDownRows(static_cast<int>(choices_.size())) - 1));
    box->view()->setVerticalScrollBarPolicy(list->ComboVScroll() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    box->show();
    box->setFocus();
    window_ = box;
  }
  if (window_) window_->setCurrentIndex(selection);
  return window_ != nullptr;
}

void CInPlaceCombo::End() {
  if (!window_) return;
  QComboBox* box = window_;
  window_ = nullptr;
  const QString text = cancelled ? current_ : box->currentText();
  box->hide();
  box->deleteLater();
  if (list_) list_->OnEndLabelEdit(row_, column_, text);
}

CInPlaceEdit* CInPlaceEdit::GetInstance() {
  if (!EditInstance()) EditInstance() = new CInPlaceEdit();
  return EditInstance();
}

CInPlaceEdit::~CInPlaceEdit() {
  if (auto* edit = static_cast<InPlaceLineEdit*>(window_.data())) {
    edit->Detach();
    edit->hide();
    edit->deleteLater();
  }
}

void CInPlaceEdit::DeleteInstance() {
  delete EditInstance();
  EditInstance() = nullptr;
}

bool CInPlaceEdit::Show(const QRect& rect, CComboListCtrl* list, int row, int column, const std::string& validChars,
                        const QString& text) {
  row_ = row;
  column_ = column;
  validChars_ = validChars;
  initial_ = text;
  cancelled = false;
  list_ = list;
  if (!window_ && list) {
    auto* edit = new InPlaceLineEdit(this, list->viewport());
    edit->setGeometry(rect);
    edit->setFont(list->font());
    edit->show();
    edit->setText(text);
    edit->selectAll();
    edit->setFocus();
    window_ = edit;
  }
  return window_ != nullptr;
}

void CInPlaceEdit::End() {
  if (!window_) return;
  QLineEdit* edit = window_;
  window_ = nullptr;
  const QString text = cancelled ? initial_ : edit->text();
  edit->hide();
  edit->deleteLater();
  if (list_) list_->OnEndLabelEdit(row_, column_, text);
}

// --- the list -------------------------------------------------------------------------------------

CComboListCtrl::CComboListCtrl(QWidget* parent) : ChkBoxListCtrl(parent) {
  m_topColor = Rgb(0, 255, 255);
  m_cellBkColor = Rgb(192, 192, 192);
  m_cellTextColor = Rgb(0, 0, 0);
  // Sideways the list scrolls by pixels, as far as an editor needs.
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

CComboListCtrl::~CComboListCtrl() {
  CInPlaceCombo::DeleteInstance();
  CInPlaceEdit::DeleteInstance();
}

void CComboListCtrl::InitList() { OnInitList(); }

void CComboListCtrl::OnInitList() { InitFirstRow("", true); }

void CComboListCtrl::InitFirstRow(const std::string& text, bool check) {
  if (columnCount() > 0) FillFirstRow(columnCount(), text, check);
  QPalette p = palette();
  p.setColor(QPalette::Base, QColor(192, 192, 192));
  setPalette(p);
}

void CComboListCtrl::FillFirstRow(int columns, const std::string& text, bool check) {
  const QString cut = QString::fromStdString(text).left(kFirstRowTextLimit);
  SetCellText(0, 0, cut.toStdString());
  for (int c = 1; c < columns; ++c) SetCellText(0, c, "");
  SetCheck(0, check);
}

int CComboListCtrl::SetCellText(int row, int column, const std::string& text) {
  if (column == 0) return InsertItem(row, text);
  return SetItemText(row, column, text) ? row : -1;
}

int CComboListCtrl::RoleOf(const std::map<int, bool>& set, int row, int column) {
  auto it = set.find(column);
  if (it == set.end()) return -1;
  return row != 0 ? 1 : (it->second ? 1 : 0);
}

void CComboListCtrl::SetRole(std::map<int, bool>& set, int column, bool row0, bool add) {
  if (add) set.emplace(column, row0);  // an existing entry keeps its flag
  else set.erase(column);
}

void CComboListCtrl::SetComboColumn(int column, bool row0, bool add) { SetRole(comboColumns_, column, row0, add); }
void CComboListCtrl::SetDblClkColumn(int column, bool row0, bool add) { SetRole(dblClkColumns_, column, row0, add); }
void CComboListCtrl::SetEditColumn(int column, bool row0, bool add) { SetRole(editColumns_, column, row0, add); }

bool CComboListCtrl::IsPassiveCell(int row, int column) const {
  return IsComboColumn(row, column) != 1 && IsDblClkColumn(row, column) != 1 && IsEditColumn(row, column) != 1;
}

void CComboListCtrl::GetCellBkColor(int row, int column, COLORREF* color) const {
  if (row == 0) *color = m_topColor;
  else if (!IsPassiveCell(row, column)) *color = GetSysColor(SysColor::Window);
}

void CComboListCtrl::GetCellTextColor(int row, int column, COLORREF* color) const {
  if (row == 0) *color = m_cellTextColor;
  else if (!IsPassiveCell(row, column)) *color = GetSysColor(SysColor::WindowText);
}

bool CComboListCtrl::HitTestEx(const QPoint& viewportPos, int& row, int& column) const {
  row = rowAt(viewportPos.y());
  column = 0;
  if (row < 0 || columnCount() == 0) return false;
  const int c = columnAt(viewportPos.x());
  if (c < 0) return false;
  column = c;
  return true;
}

int CComboListCtrl::DropDownRows(int choices) { return std::min(choices + 1, kMaxDropDownRows); }

void CComboListCtrl::ScrollColumnIntoView(int column, QRect& rect) {
  int x = rect.left();
  for (int c = 0; c < column; ++c) x += columnWidth(c);
  const int width = columnWidth(column);
  const QRect client = viewport()->rect();
  int amount = 0;
  if (x < client.left() || x > client.right()) amount = x;
  else if (x + width > client.right() + 1) amount = x + width - (client.right() + 1);
  QScrollBar* bar = horizontalScrollBar();
  const int before = bar->value();
  if (amount != 0) bar->setValue(before + amount);
  // The bar stops at its ends: the column moves by what was actually scrolled.
  const int scrolled = bar->value() - before;
  rect.setLeft(x - scrolled);
  rect.setWidth(width);
}

QRect CComboListCtrl::GetEditorRect(int column, int row) {
  QTableWidgetItem* cell = CellItem(row, column);
  if (!cell) return {};
  // The row comes into view first (up and down only).
  const int top = rowViewportPosition(row);
  if (top < 0 || top + rowHeight(row) > viewport()->height()) {
    const int first = columnAt(0);
    scrollTo(model()->index(row, first >= 0 ? first : column), QAbstractItemView::EnsureVisible);
  }
  int total = 0;
  for (int c = 0; c < columnCount(); ++c) total += columnWidth(c);
  QRect rect(columnViewportPosition(0), rowViewportPosition(row), total, rowHeight(row));
  if (rect.right() > viewport()->rect().right()) rect.setRight(viewport()->rect().right());
  ScrollColumnIntoView(column, rect);
  return rect;
}

QLineEdit* CComboListCtrl::ShowInPlaceEdit(int row, int column, const QString& text) {
  CInPlaceEdit* edit = CInPlaceEdit::GetInstance();
  const QRect rect = GetEditorRect(column, row);
  return edit->Show(rect, this, row, column, validChars, text) ? edit->Window() : nullptr;
}

QComboBox* CComboListCtrl::ShowInPlaceCombo(int row, int column, const QStringList& choices, const QString& text,
                                            int selection) {
  if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
  if (columnWidth(column) < kMinComboColumnWidth) return nullptr;
  const QRect rect = GetEditorRect(column, row);
  CInPlaceCombo* combo = CInPlaceCombo::GetInstance();
  return combo->Show(rect, this, row, column, choices, text, selection) ? combo->Window() : nullptr;
}

void CComboListCtrl::ClickCell(const QPoint& viewportPos, Qt::KeyboardModifiers modifiers) {
  const QModelIndex hit = indexAt(viewportPos);
  if (hit.isValid()) {
    SetCurCell(hit.row(), hit.column());
    if (OnCheckArea(viewportPos)) {
      if (hit.row() == 0) OnCheckAll(!GetCheck(0));
      else OnCheckItem(hit.row(), !GetCheck(hit.row()));
      return;
    }
  }
  int row = -1, column = -1;
  if (!HitTestEx(viewportPos, row, column)) return;
  const bool wasFocused = focusedRow_ == row;
  setCurrentCell(row, column);
  SelectRow(row);
  focusedRow_ = row;
  if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier)) return;
  if (!wasFocused || !editLabels) return;
  const QString text = QString::fromStdString(GetItemText(row, column));
  if (IsComboColumn(row, column) == 1) {
    QStringList choices;
    emit getChoices(column, &choices);
    if (QComboBox* box = ShowInPlaceCombo(row, column, choices, text, -1)) box->setCurrentIndex(box->findText(text));
  } else if (IsComboColumn(row, column) == -1 && IsDblClkColumn(row, column) == -1 && IsEditColumn(row, column) == 1) {
    ShowInPlaceEdit(row, column, text);
  }
}

void CComboListCtrl::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    ChkBoxListCtrl::mousePressEvent(event);
    return;
  }
  setFocus(Qt::MouseFocusReason);
  ClickCell(event->position().toPoint(), event->modifiers());
  event->accept();
}

void CComboListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex hit = indexAt(event->position().toPoint());
  if (hit.isValid() && IsDblClkColumn(hit.row(), hit.column()) != -1) {
    const int row = hit.row(), column = hit.column();
    QMetaObject::invokeMethod(this, [this, row, column] { emit dblClkCell(row, column); }, Qt::QueuedConnection);
  }
  ChkBoxListCtrl::mouseDoubleClickEvent(event);
}

void CComboListCtrl::scrollContentsBy(int dx, int dy) {
  // An open editor loses the focus and ends its edit.
  if (!hasFocus()) setFocus();
  ChkBoxListCtrl::scrollContentsBy(dx, dy);
}

void CComboListCtrl::OnEndLabelEdit(int row, int column, const QString& text) {
  SetItemText(row, column, text.toStdString());
  emit cellEdited(row, column, text);
}

// --- push-button header ----------------------------------------------------------------------------

CHeaderCtrlEx::CHeaderCtrlEx(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent) {}

void CHeaderCtrlEx::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  painter->save();
  QStyleOptionButton button;
  button.rect = rect;
  button.state = QStyle::State_Enabled | QStyle::State_Raised;
  style()->drawControl(QStyle::CE_PushButtonBevel, &button, painter, this);
  const QString text = model() ? model()->headerData(logicalIndex, orientation()).toString().left(256) : QString();
  painter->setFont(QApplication::font());
  painter->drawText(rect, Qt::AlignCenter, text);
  painter->restore();
}

}  // namespace pelmora
