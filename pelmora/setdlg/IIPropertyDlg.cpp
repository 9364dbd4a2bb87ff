#include "pelmora/setdlg/IIPropertyDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "common/ui/DialogControls.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {

constexpr unsigned kIIPropertyTemplate = 397;
constexpr int kIIPropertyItemHeader = 824;
constexpr int kIIPropertyValueHeader = 825;

// Label string and the field that holds the value.
struct IIPropertyRow {
  int label;
  size_t field;
};
constexpr IIPropertyRow kIIPropertyRows[] = {{816, 38}, {817, 47}, {818, 48}, {819, 49},
                                             {820, 46}, {821, 19}, {822, 20}};

std::string IIPropertyCell(const std::string& text) {
  return text.size() <= CIIPropertyDlg::kMaxCellChars ? text : text.substr(0, CIIPropertyDlg::kMaxCellChars);
}

}  // namespace

CIIPropertyDlg::CIIPropertyDlg(QWidget* parent) : CBaseDialog(kIIPropertyTemplate, parent) {
  setWindowTitle(tr("I.I.Property"));
  auto* layout = new QVBoxLayout(this);
  auto* list = WithId(new QTreeWidget(this), kIdList);
  list->setRootIsDecorated(false);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setMinimumSize(440, 180);
  layout->addWidget(list);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(AddPushButton(1, QStringLiteral("OK")));
  layout->addLayout(buttons);
}

std::vector<std::pair<std::string, std::string>> CIIPropertyDlg::Rows(const std::vector<std::string>& fields) {
  std::vector<std::pair<std::string, std::string>> rows;
  for (const IIPropertyRow& row : kIIPropertyRows)
    if (row.field < fields.size()) rows.emplace_back(IIPropertyCell(LoadString(row.label)), IIPropertyCell(fields[row.field]));
  return rows;
}

bool CIIPropertyDlg::OnInitDialog() {
  auto* list = Control<QTreeWidget>(this, kIdList);
  if (list == nullptr) return true;
  list->clear();
  list->setColumnCount(2);
  list->setHeaderLabels({Q(LoadString(kIIPropertyItemHeader)), Q(LoadString(kIIPropertyValueHeader))});
  list->setColumnWidth(0, kItemColumnWidth);
  list->setColumnWidth(1, std::max(0, list->viewport()->width() - kItemColumnWidth));
  for (const auto& [label, value] : Rows(m_fields)) list->addTopLevelItem(new QTreeWidgetItem({Q(label), Q(value)}));
  return true;
}

}  // namespace pelmora
