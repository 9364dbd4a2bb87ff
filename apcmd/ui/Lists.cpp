#include "apcmd/ui/Lists.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QSignalBlocker>

#include <algorithm>

#include "apcmd/core/CmdTemplates.h"

namespace qvapcmd {

namespace {

std::string Joined(const std::vector<std::string>& tokens) {
  std::string text;
  for (size_t i = 0; i < tokens.size(); ++i) text += (i ? " " : "") + tokens[i];
  return text;
}

}  // namespace

// ---- command list ----

CQvApCmdList::CQvApCmdList(QWidget* parent) : QListWidget(parent) {
  setObjectName(QStringLiteral("id1033"));
  setSelectionMode(QAbstractItemView::SingleSelection);
}

void CQvApCmdList::FillTemplates() {
  const QSignalBlocker block(this);
  clear();
  templates_.clear();
  for (const std::string& line : CommandTemplates()) {
    CPcApCmdData data;
    data.Parse(line);
    addItem(QString::fromStdString(data.name));
    templates_.push_back(std::move(data));
  }
  setCurrentRow(-1);
  clearSelection();
}

const CPcApCmdData* CQvApCmdList::FindTemplate(const std::string& name) const {
  for (const CPcApCmdData& t : templates_)
    if (t.name == name) return &t;
  return nullptr;
}

void CQvApCmdList::SelectCommand(const std::string& name) {
  const QSignalBlocker block(this);
  const QString wanted = QString::fromStdString(name);
  const int n = count();
  for (int k = 1; k <= n; ++k) {
    const int row = k % n;  // the second item on, then the first
    if (item(row)->text().compare(wanted, Qt::CaseInsensitive) == 0) {
      setCurrentRow(row);
      return;
    }
  }
  addItem(wanted);
  setCurrentRow(count() - 1);
}

std::string CQvApCmdList::SelectedName() const {
  const QList<QListWidgetItem*> items = selectedItems();
  return items.isEmpty() ? std::string() : items.front()->text().toStdString();
}

void CQvApCmdList::ClearSelection() {
  const QSignalBlocker block(this);
  setCurrentRow(-1);
  clearSelection();
}

// ---- sequence list ----

CQvApEditListCtrl::CQvApEditListCtrl(QWidget* parent) : QTableWidget(parent) {
  setObjectName(QStringLiteral("id1010"));
}

void CQvApEditListCtrl::Setup(const std::string& numberTitle, const std::string& commandTitle) {
  setColumnCount(2);
  setHorizontalHeaderLabels({QString::fromStdString(numberTitle), QString::fromStdString(commandTitle)});
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  horizontalHeader()->setStretchLastSection(true);
  // The number column at least as wide as its title.
  setColumnWidth(0, std::max(50, horizontalHeader()->sectionSizeHint(0)));
  setColumnWidth(1, 255);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(20);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setShowGrid(true);
}

void CQvApEditListCtrl::mouseReleaseEvent(QMouseEvent* event) {
  QTableWidget::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton) emit Clicked();
}

void CQvApEditListCtrl::Fill(int row, const std::vector<std::string>& tokens) {
  setItem(row, 0, new QTableWidgetItem(QString::number(row)));
  setItem(row, 1, new QTableWidgetItem(QString::fromStdString(Joined(tokens))));
  scrollToItem(item(row, 0));
}

void CQvApEditListCtrl::AppendRow(const std::vector<std::string>& tokens) {
  const int row = rowCount();
  insertRow(row);
  Fill(row, tokens);
}

void CQvApEditListCtrl::SetRow(int row, const std::vector<std::string>& tokens) { Fill(row, tokens); }

void CQvApEditListCtrl::InsertRowBefore(int row, const std::vector<std::string>& tokens) {
  insertRow(row);
  Fill(row, tokens);
  Renumber(row);
}

void CQvApEditListCtrl::DeleteRow(int row) {
  removeRow(row);
  Renumber(row);
}

void CQvApEditListCtrl::DeleteAllRows() { setRowCount(0); }

void CQvApEditListCtrl::Renumber(int from) {
  for (int row = from; row < rowCount(); ++row)
    if (QTableWidgetItem* i = item(row, 0)) i->setText(QString::number(row));
}

int CQvApEditListCtrl::SelectedRow() const {
  int first = -1;
  for (const QModelIndex& index : selectionModel()->selectedRows())
    if (first < 0 || index.row() < first) first = index.row();
  return first;
}

std::string CQvApEditListCtrl::CommandText(int row) const {
  const QTableWidgetItem* i = item(row, 1);
  return i ? i->text().toStdString() : std::string();
}

}  // namespace qvapcmd
