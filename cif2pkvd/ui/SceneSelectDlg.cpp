#include "cif2pkvd/ui/SceneSelectDlg.h"

#include <QApplication>
#include <QStringList>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "cif2pkvd/cartridge/reader/SceneReader.h"
#include "cif2pkvd/convert/Texts.h"
#include "common/ui/HeadingWidth.h"

namespace cif2pkvd {

namespace {

QString text(int id) { return QString::fromStdString(LoadText(id)); }

QString number(const char* fmt, long v) {
  char out[32];
  std::snprintf(out, sizeof out, fmt, v);
  return out;
}

}  // namespace

int CJazSceneList::Init(SceneReader* reader) {
  m_reader = reader;
  setShowGrid(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  verticalHeader()->hide();
  static constexpr int kWidths[7] = {40, 40, 65, 140, 80, 64, 64};
  setColumnCount(7);
  for (int c = 0; c < 7; ++c) {
    auto* header = new QTableWidgetItem(text(117 + c));
    header->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setHorizontalHeaderItem(c, header);
    // At least as wide as its title in the program's font.
    setColumnWidth(c, pelmora::WidthForHeading(*horizontalHeader(), header->text(), kWidths[c]));
  }
  FillRows();
  return 1;
}

void CJazSceneList::FillRows() {
  setRowCount(0);
  if (!m_reader) return;
  const int n = m_reader->GetSceneCount();
  setRowCount(n);
  for (int i = 0; i < n; ++i) {
    const SceneInfo* s = m_reader->GetSceneInfo(i);
    if (!s) continue;
    const QString cells[7] = {QString::fromStdString(s->type), QString::fromStdString(s->id),
                              number("%05ld", s->sceneNumber), QString::fromStdString(s->triggerTime),
                              number("%5ld", s->frameRate), number("%07ld", s->firstFrame),
                              number("%07ld", s->lastFrame)};
    for (int c = 0; c < 7; ++c) setItem(i, c, new QTableWidgetItem(cells[c]));
    // Of a scene the cartridge holds no blocks of, nothing but its type is known: its row is
    // kept (row i stays scene i) but not shown; the message line names it.
    setRowHidden(i, m_reader->IsUnreadable(i));
  }
}

QString CJazSceneList::UnreadableNote() const {
  QStringList numbers;
  for (int i = 0; m_reader && i < rowCount(); ++i)
    if (isRowHidden(i)) numbers << QString::fromStdString(m_reader->SceneNumberText(i));
  if (numbers.isEmpty()) return {};
  return text(116) + " " + QString::fromStdString(FormatText(127, numbers.join(", ").toStdString()));
}

int CJazSceneList::GetFocusedItem() const {
  const QModelIndex current = currentIndex();
  return current.isValid() && selectionModel()->isRowSelected(current.row(), QModelIndex()) ? current.row() : -1;
}

void CJazSceneList::keyPressEvent(QKeyEvent* event) {
  if (m_reader && m_reader->GetSceneCount() > 0 && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
    const int focused = GetFocusedItem();
    const int step = event->key() == Qt::Key_Up ? -1 : 1;
    // The next shown row that way (from the first shown one when none is focused); none: stay.
    int target = focused < 0 ? 0 : focused + step;
    while (target >= 0 && target < rowCount() && isRowHidden(target)) target += focused < 0 ? 1 : step;
    if (target >= 0 && target < rowCount()) {
      selectRow(target);
      setCurrentCell(target, 0);
    }
    event->accept();
    return;
  }
  QTableWidget::keyPressEvent(event);
}

CSceneSelectDlg::CSceneSelectDlg(int chosen, SceneReader* reader, const QString& caption, QWidget* parent)
    : QDialog(parent), m_reader(reader), m_chosen(chosen), m_caption(caption), m_messageText(text(107)) {
  setObjectName("CSceneSelectDlg");
  setWindowTitle(text(1211));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  m_list = new CJazSceneList(this);
  m_list->setObjectName("201");
  m_preview = new QWidget(this);
  m_preview->setObjectName("237");
  m_preview->setFixedSize(134, 130);
  m_preview->installEventFilter(this);
  top->addWidget(m_list, 1);
  top->addWidget(m_preview);
  m_message = new QLabel(this);
  m_message->setObjectName("202");
  m_message->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  m_message->setWordWrap(true);
  m_ok = new QPushButton(text(1212), this);
  m_ok->setObjectName("1");
  m_ok->setDefault(true);
  m_ok->setEnabled(false);
  m_cancel = new QPushButton(text(1213), this);
  m_cancel->setObjectName("2");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_message, 1);
  buttons->addWidget(m_ok);
  buttons->addWidget(m_cancel);
  layout->addLayout(top);
  layout->addLayout(buttons);
  resize(740, 320);
  connect(m_ok, &QPushButton::clicked, this, &CSceneSelectDlg::accept);
  connect(m_cancel, &QPushButton::clicked, this, &CSceneSelectDlg::reject);
}

int CSceneSelectDlg::exec() {
  m_list->setRowCount(0);
  m_list->Init(m_reader);
  connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CSceneSelectDlg::selectionChanged,
          Qt::UniqueConnection);
  connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, &CSceneSelectDlg::selectionChanged,
          Qt::UniqueConnection);
  if (m_chosen >= 0 && m_chosen < m_list->rowCount() && !m_list->isRowHidden(m_chosen)) {
    m_list->setCurrentCell(m_chosen, 0);
    m_list->selectRow(m_chosen);
    m_list->scrollToItem(m_list->item(m_chosen, 0));
  }
  if (!m_caption.isEmpty()) setWindowTitle(m_caption);
  if (m_list->rowCount() == 0) m_messageText = text(126);
  const QString note = m_list->UnreadableNote();
  m_message->setText(note.isEmpty() ? m_messageText : m_messageText + "\n" + note);
  return QDialog::exec();
}

void CSceneSelectDlg::selectionChanged() {
  // One click changes both the selection and the current row: the scene is prepared, and a
  // failure told, once.
  const int i = m_list->GetFocusedItem();
  if (i == m_handled) return;
  m_handled = i;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (i >= 0) {
    if (m_reader->SelectScene(i)) {
      if (m_reader->GetFrame(i, 0)) m_preview->update();
      else showMessage(text(105));
      m_ok->setEnabled(true);
    } else {
      showMessage(text(105));
    }
  }
  QApplication::restoreOverrideCursor();
}

bool CSceneSelectDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_preview && event->type() == QEvent::Paint) {
    QPainter painter(m_preview);
    painter.fillRect(m_preview->rect(), Qt::black);
    painter.end();
    // The reader's picture, not a kept pointer: a new selection releases the decoder that
    // owned the previous one.
    if (const RGBObject* picture = m_reader ? m_reader->LastPicture() : nullptr) SceneReader::DrawFrame(m_preview, picture);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void CSceneSelectDlg::accept() {
  const int i = m_list->GetFocusedItem();
  if (i < 0) {
    showMessage(text(106));
    return;
  }
  const SceneInfo* info = m_reader->GetSceneInfo(i);
  std::string type = info ? info->type : std::string();
  type.erase(type.find_last_not_of(" \t\r\n") + 1);
  type.erase(0, std::min(type.size(), type.find_first_not_of(" \t\r\n")));
  std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (type == "vi" || type == "zr2") {
    m_chosen = i;
    QDialog::accept();
    return;
  }
  showMessage(QString::fromStdString(FormatText(124, type)));
}

void CSceneSelectDlg::showMessage(const QString& message) {
  QMessageBox box(QMessageBox::Warning, windowTitle(), message, QMessageBox::Ok, this);
  box.exec();
}

}  // namespace cif2pkvd
