#include "pelmora/links/LkbHistoryDlg.h"

#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <filesystem>
#include <fstream>

#include "common/ui/UiHooks.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/IniFile.h"

namespace pelmora {

namespace pw = platform::window;
namespace fs = std::filesystem;

namespace {

constexpr int kLkbHistoryCurrentSettings = 4299;

bool LkbHistoryEndsWith(const std::string& s, const std::string& tail) {
  if (s.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i) {
    char a = s[s.size() - tail.size() + i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (a != tail[i]) return false;
  }
  return true;
}

}  // namespace

CLkbHistoryDlg::CLkbHistoryDlg(std::string historyFile, std::string recordingPath, QWidget* parent)
    : CBaseDialog(kTemplateId, parent), historyFile_(std::move(historyFile)), recordingPath_(std::move(recordingPath)) {
  setWindowTitle(tr("LKB Measurement Information File"));
  auto* layout = new QVBoxLayout(this);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("id%1").arg(kListId));
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  layout->addWidget(list_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  ok_ = AddPushButton(kIdOk, QStringLiteral("OK"));
  buttons->addWidget(ok_);
  buttons->addWidget(AddPushButton(kIdCancel, tr("Cancel")));
  layout->addLayout(buttons);
  resize(520, 260);
  connect(list_, &QListWidget::itemChanged, this, &CLkbHistoryDlg::OnItemChanged);
  connect(list_, &QListWidget::currentRowChanged, this, &CLkbHistoryDlg::OnRowSelected);
  ReadHistory();
}

void CLkbHistoryDlg::ReadHistory() {
  entries_ = {std::string()};
  std::ifstream in(historyFile_, std::ios::binary);
  if (!in) {
    pw::messageBox("Could not open history file.", {}, pw::MB_OK | pw::MB_ICONERROR);
    entries_.clear();
    return;
  }
  const bool recorded = LkbHistoryEndsWith(recordingPath_, ".pkv");
  const std::string head = recordingPath_ + ",";
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (recordingPath_.empty() || line.compare(0, head.size(), head) != 0) continue;
    const std::string info = line.substr(head.size());
    std::error_code ec;
    if (info.empty() || !fs::is_regular_file(info, ec)) continue;
    if (recorded) {
      // A recorded file's hand-over is usable only with its conversion settings.
      const std::string fcv = ulvo::RIniFile(info).GetString("GENERAL", "FCV", "");
      if (fcv.empty() || !fs::is_regular_file(fcv, ec)) continue;
    }
    entries_.push_back(info);
  }
}

bool CLkbHistoryDlg::OnInitDialog() {
  const QSignalBlocker block(list_);
  list_->clear();
  for (size_t i = 0; i < entries_.size(); ++i) {
    auto* item = new QListWidgetItem(i == 0 ? QString::fromStdString(LoadString(kLkbHistoryCurrentSettings))
                                            : QString::fromStdString(entries_[i]));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(i == 0 ? Qt::Checked : Qt::Unchecked);
    list_->addItem(item);
  }
  list_->setCurrentRow(0);
  ok_->setEnabled(ChosenRow() >= 0);
  return true;
}

int CLkbHistoryDlg::ChosenRow() const {
  for (int i = 0; i < list_->count(); ++i)
    if (list_->item(i)->checkState() == Qt::Checked) return i;
  return -1;
}

void CLkbHistoryDlg::OnItemChanged(QListWidgetItem* item) {
  if (updating_) return;
  updating_ = true;
  if (item->checkState() == Qt::Checked) {
    for (int i = 0; i < list_->count(); ++i)
      if (list_->item(i) != item) list_->item(i)->setCheckState(Qt::Unchecked);
    list_->setCurrentItem(item);
  }
  updating_ = false;
  ok_->setEnabled(ChosenRow() >= 0);
}

void CLkbHistoryDlg::OnRowSelected(int row) {
  if (updating_ || row < 0 || row >= list_->count()) return;
  list_->item(row)->setCheckState(Qt::Checked);
}

void CLkbHistoryDlg::OnOK() {
  const int row = ChosenRow();
  if (row < 0 || row >= static_cast<int>(entries_.size())) return;
  chosen_ = entries_[static_cast<size_t>(row)];
  EndDialog(kIdOk);
}

int CLkbHistoryDlg::Choose(std::string& chosen) {
  if (entries_.empty()) return kIdCancel;
  if (entries_.size() == 1) {
    chosen.clear();
    return kIdOk;
  }
  const int result = DoModal();
  if (result == kIdOk) chosen = chosen_;
  return result;
}

}  // namespace pelmora
