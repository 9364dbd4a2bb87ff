// The port list of the camera configuration detail dialog and its in-place drop-down list.
#include "pelmora/setdlg/CamCfgExList.h"

#include <QFocusEvent>
#include <QMetaObject>
#include <QMouseEvent>

#include "common/ui/DialogControls.h"

namespace pelmora {

namespace {

constexpr const char* kCamcfgExHeadNone = "none";
constexpr const char* kCamcfgExHeadSingle = "Q-HED";
constexpr const char* kCamcfgExHeadFourPort = "YS-HED";
constexpr int kCamcfgExPortsPerFourPortHead = 4;
const QColor kCamcfgExReadOnlyBackground(192, 192, 192);

}  // namespace

myComboBox::myComboBox(CamcfgExList* list) : QComboBox(list->viewport()), list_(list) {
  WithId(this, kControlId);
}

void myComboBox::OnSelChange() {
  list_->OnEndLabelEdit(list_->EditRow(), CamcfgExList::kColumnType, S(currentText()));
}

void myComboBox::focusOutEvent(QFocusEvent* event) {
  QComboBox::focusOutEvent(event);
  // Its own list taking the focus keeps the drop-down list; anything else closes it.
  if (event->reason() == Qt::PopupFocusReason) return;
  hide();
  deleteLater();
}

CamcfgExList::CamcfgExList(QWidget* parent) : CUlvoGridCtrl(parent) {}

CamcfgExList::~CamcfgExList() { CloseEditor(); }

CamcfgExRow CamcfgExList::Row(int row) const {
  return {GetItemText(row, kColumnDrp), GetItemText(row, kColumnPort), GetItemText(row, kColumnType),
          GetItemText(row, kColumnNumber)};
}

GridCellColors CamcfgExList::GetCellColors(int row, int column) const {
  GridCellColors colours = CUlvoGridCtrl::GetCellColors(row, column);
  if (row >= 0 && row < rowCount() && !IsEditable(row)) colours.background = kCamcfgExReadOnlyBackground;
  return colours;
}

void CamcfgExList::CloseEditor() {
  if (m_combo == nullptr) return;
  // The list may be ending (the destructor closes the editor): the combo's end, which its
  // parent's end brings before the later deletion, must not reach the list any more.
  QObject::disconnect(m_combo, &QObject::destroyed, this, nullptr);
  m_combo->hide();
  m_combo->deleteLater();
  m_combo = nullptr;
}

void CamcfgExList::mousePressEvent(QMouseEvent* event) {
  CUlvoGridCtrl::mousePressEvent(event);
  OpenEditorAt(event->position().toPoint());
}

void CamcfgExList::OpenEditorAt(const QPoint& point) {
  CloseEditor();
  const QModelIndex hit = indexAt(point);
  m_editRow = hit.isValid() ? hit.row() : -1;
  const int column = hit.isValid() ? hit.column() : -1;
  // Whichever column was clicked, the row's Type cell is edited.
  if (m_editRow < 0 || column < 0 || m_editColumn < 0 || !IsEditable(m_editRow)) return;

  m_snapshot.clear();
  m_openValue = GetItemText(m_editRow, m_editColumn);
  const std::string drp = GetItemText(m_editRow, kColumnDrp);
  for (int row = 0; row < rowCount(); ++row)
    if (GetItemText(row, kColumnDrp) == drp) m_snapshot.push_back(Row(row));

  m_combo = new myComboBox(this);
  m_combo->setFont(font());
  for (const std::string& choice : m_choices) m_combo->addItem(Q(choice));
  int selected = m_combo->findText(Q(m_openValue), Qt::MatchStartsWith);
  if (selected < 0) {
    m_combo->addItem(Q(m_openValue));
    selected = m_combo->count() - 1;
  }
  m_combo->setCurrentIndex(selected);
  const QRect cell = visualRect(model()->index(m_editRow, m_editColumn));
  m_combo->setGeometry(cell.left() + 1, cell.top() - 1, cell.width(), cell.height() + 2);
  QObject::connect(m_combo, &QComboBox::currentIndexChanged, m_combo, [combo = m_combo] { combo->OnSelChange(); });
  QObject::connect(m_combo, &QObject::destroyed, this, [this, combo = m_combo] {
    if (m_combo == combo) m_combo = nullptr;
  });
  m_combo->show();
  m_combo->setFocus();
}

void CamcfgExList::OnEndLabelEdit(int row, int column, const std::string& text) {
  ApplyHeadChoice(row, column, text);
  QMetaObject::invokeMethod(this, [this, row] { emit headEdited(row); }, Qt::QueuedConnection);
}

void CamcfgExList::SetRowHead(int row, const std::string& text) {
  SetItemText(row, kColumnType, text);
  SetItemText(row, kColumnNumber, text == kCamcfgExHeadNone ? std::string() : GetItemText(row, kColumnPort));
}

void CamcfgExList::ApplyHeadChoice(int row, int /*column*/, const std::string& text) {
  if (row < 0 || row >= rowCount()) return;
  const std::string old = GetItemText(row, kColumnType);
  if (text == old) return;
  const std::string drp = GetItemText(row, kColumnDrp);

  if (text == m_openValue) {
    // Back to the value shown when the list opened: the camera as it was then.
    for (const CamcfgExRow& saved : m_snapshot) {
      for (int r = 0; r < rowCount(); ++r) {
        if (!IsEditable(r) || GetItemText(r, kColumnDrp) != saved.drp || GetItemText(r, kColumnPort) != saved.port)
          continue;
        SetItemText(r, kColumnType, saved.type);
        SetItemText(r, kColumnNumber, saved.number);
      }
    }
    return;
  }

  if (text != kCamcfgExHeadSingle && text != kCamcfgExHeadNone) {
    if (text != kCamcfgExHeadFourPort) return;
    // A four-port head takes the group of four ports the row belongs to, counted from the
    // camera's first port, and never a port of another camera.
    int first = row;
    while (first > 0 && GetItemText(first - 1, kColumnDrp) == drp) --first;
    const int start = first + (row - first) / kCamcfgExPortsPerFourPortHead * kCamcfgExPortsPerFourPortHead;
    const std::string number = GetItemText(start, kColumnPort);
    for (int r = start; r < start + kCamcfgExPortsPerFourPortHead && r < rowCount(); ++r) {
      if (!IsEditable(r) || GetItemText(r, kColumnDrp) != drp) continue;
      SetItemText(r, kColumnType, text);
      SetItemText(r, kColumnNumber, number);
    }
    return;
  }

  if (old != kCamcfgExHeadFourPort) {
    SetRowHead(row, text);
    return;
  }
  // The four-port head is replaced: its other ports become empty.
  const std::string number = GetItemText(row, kColumnNumber);
  SetRowHead(row, text);
  for (int r = 0; r < rowCount(); ++r) {
    if (r == row || !IsEditable(r) || GetItemText(r, kColumnDrp) != drp || GetItemText(r, kColumnNumber) != number)
      continue;
    SetRowHead(r, kCamcfgExHeadNone);
  }
}

}  // namespace pelmora
