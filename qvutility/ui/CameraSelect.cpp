#include "qvutility/ui/CameraSelect.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

#include "common/ui/HeadingWidth.h"
#include "common/ui/ToolTipListCtrl.h"
#include "platform/window/MessageBox.h"
#include "qvutility/core/Texts.h"

namespace qvutility {

namespace win = platform::window;

namespace {

std::string Trim(const std::string& text) {
  const size_t a = text.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  const size_t b = text.find_last_not_of(" \t");
  return text.substr(a, b - a + 1);
}

// QV before JD, both before any other type; connected-marker 1 first.
int Rank(const CTormavexJdtblParam2& r) { return r.IsQv() ? 0 : r.IsJd() ? 1 : 2; }

}  // namespace

CCameraSelect::CCameraSelect(const CQvSettings& settings, std::string tablePath, QWidget* parent)
    : CBaseDialog(129, parent), settings_(settings), tablePath_(std::move(tablePath)) {
  setWindowTitle(QString::fromStdString(Text(400)));
  auto* grid = new QGridLayout(this);
  list_ = new pelmora::CToolTipListCtrl(this);
  list_->setObjectName(QStringLiteral("id1006"));
  grid->addWidget(list_, 0, 0, 1, 4);
  // Shown in place of an empty list: the search found no camera.
  noCamera_ = new QLabel(QString::fromStdString(Text(215)), this);
  noCamera_->setObjectName(QStringLiteral("noCamera"));
  noCamera_->setWordWrap(true);
  noCamera_->hide();
  grid->addWidget(noCamera_, 1, 0, 1, 4);
  selectAll_ = new QPushButton(QString::fromStdString(Text(401)), this);
  selectAll_->setObjectName(QStringLiteral("id1023"));
  clearAll_ = new QPushButton(QString::fromStdString(Text(402)), this);
  clearAll_->setObjectName(QStringLiteral("id1024"));
  grid->addWidget(selectAll_, 2, 0);
  grid->addWidget(clearAll_, 2, 1);
  ok_ = AddPushButton(1, QStringLiteral("OK"));
  grid->addWidget(ok_, 2, 2);
  grid->addWidget(AddPushButton(2, QString::fromStdString(Text(403))), 2, 3);
  connect(selectAll_, &QPushButton::clicked, this, [this] { SelectAll(true); });
  connect(clearAll_, &QPushButton::clicked, this, [this] { SelectAll(false); });
  list_->viewport()->installEventFilter(this);
  connect(list_, &QTableWidget::cellClicked, this, [this](int row, int column) {
    // A click on the row toggles its check mark, and so does one on its check box (the list's
    // check boxes take no clicks of their own); a click on the icon does nothing.
    const bool onIcon = column == 0 && pressX_ >= CheckBoxRight(row) && pressX_ < LabelLeft(row);
    const bool toggled = row != pressRow_ || list_->GetCheck(row) != pressChecked_;
    if (!onIcon && !toggled) list_->SetCheck(row, !list_->GetCheck(row));
  });
  connect(list_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (item && item->column() == 0) OnChecked(item->row());
  });
  connect(list_, &QTableWidget::cellDoubleClicked, this, [this](int, int) { OnOK(); });
  resize(360, 240);
}

bool CCameraSelect::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_->viewport() && event->type() == QEvent::MouseButtonPress) {
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    pressRow_ = list_->rowAt(at.y());
    pressX_ = at.x();
    pressChecked_ = pressRow_ >= 0 && list_->GetCheck(pressRow_);
  }
  return CBaseDialog::eventFilter(watched, event);
}

int CCameraSelect::CheckBoxRight(int row) const {
  const QTableWidgetItem* cell = list_->item(row, 0);
  if (!cell) return 0;
  const int margin = list_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list_) + 1;
  const int box = list_->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, list_);
  return list_->visualItemRect(cell).left() + 2 * margin + box;
}

int CCameraSelect::LabelLeft(int row) const {
  const int margin = list_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list_) + 1;
  const int icon = list_->iconSize().isValid() ? list_->iconSize().width()
                                                : list_->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, list_);
  return CheckBoxRight(row) + margin + icon;
}

void CCameraSelect::SetCandidates(const std::vector<CZeloV5Device>& candidates, bool several) {
  candidates_ = candidates;
  several_ = several;
}

std::string CCameraSelect::DefaultName(const std::string& code, const std::string& cid) {
  std::string padded = cid;
  if (padded.size() < 4) padded.insert(0, 4 - padded.size(), '0');
  return code + padded;
}

bool CCameraSelect::OnInitDialog() {
  initialising_ = true;
  ok_->setEnabled(false);
  selectAll_->setVisible(several_);
  clearAll_->setVisible(several_);
  if (!table_.Load(tablePath_)) {
    // Without a table the cameras show their default names.
    table_.entries.clear();
  }
  auto& entries = table_.entries;
  entries.erase(std::remove_if(entries.begin(), entries.end(), [](const CTormavexJdtblParam& e) { return !e.IsQv(); }),
                entries.end());
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setShowGrid(true);
  const auto column = [this](int c, int title, int format, int width) {
    const std::string heading = Text(title);
    list_->InsertColumn(c, heading, format,
                        pelmora::WidthForHeading(*list_->horizontalHeader(), QString::fromStdString(heading), width));
  };
  column(0, 102, pelmora::kColumnLeft, 98);
  column(1, 103, pelmora::kColumnCenter, 82);
  column(2, 104, pelmora::kColumnLeft, 80);
  column(3, 105, pelmora::kColumnLeft, 40);
  Fill();
  initialising_ = false;
  return true;
}

void CCameraSelect::Fill() {
  const bool wasInitialising = initialising_;
  initialising_ = true;
  rows_.clear();
  // Address and head-number text of each row as the search gave them (before the listing's
  // head number): a later camera whose CID text is such a head number at the same address is
  // that row's head and is not listed again.
  std::vector<std::pair<std::string, std::string>> heads;
  for (const CZeloV5Device& c : candidates_) {
    CTormavexJdtblParam2 row;
    row.address = c.address;
    row.code = c.deviceType;
    row.cid = std::to_string(c.cameraId);
    row.SetHead(c.headNumber);
    row.connectedMarker = c.connected == 0 ? 1 : 0;
    const bool duplicate = std::any_of(heads.begin(), heads.end(), [&](const auto& h) {
      return h.first == row.address && h.second == row.cid;
    });
    if (duplicate) continue;
    heads.emplace_back(row.address, row.headText);
    for (const auto& e : table_.entries)
      if (Trim(e.code) == Trim(row.code) && Trim(e.cid) == Trim(row.cid)) {
        row.name = e.name;
        break;
      }
    if (row.name.empty()) row.name = DefaultName(row.code, row.cid);
    // A head camera is listed once, as head 1.
    if (row.code.size() >= 4 && row.code[3] == '5' && (row.code[2] == 'u' || row.code[2] == 'p')) row.SetHead(1);
    else row.SetHead(-1);
    rows_.push_back(row);
  }
  std::stable_sort(rows_.begin(), rows_.end(), [](const CTormavexJdtblParam2& a, const CTormavexJdtblParam2& b) {
    if ((a.connectedMarker == 1) != (b.connectedMarker == 1)) return a.connectedMarker == 1;
    return Rank(a) < Rank(b);
  });
  list_->DeleteAllItems();
  for (size_t i = 0; i < rows_.size(); ++i) {
    const auto& r = rows_[i];
    const int row = list_->InsertItem(static_cast<int>(i), r.name);
    // Image 1 marks a QV camera the search reported as connected.
    const int image = (r.IsQv() || r.IsDa2()) && r.connectedMarker != 1 ? 1 : 0;
    list_->SetItem(row, 0, pelmora::kLvifImage, {}, image, 0, 0, 0);
    if (QTableWidgetItem* cell = list_->item(row, 0))
      cell->setIcon(style()->standardIcon(image == 1 ? QStyle::SP_MessageBoxWarning : QStyle::SP_ComputerIcon));
    list_->SetItemText(row, 1, settings_.DisplayName(r.code));
    list_->SetItemText(row, 2, r.address);
    list_->SetItemText(row, 3, r.cid);
    list_->SetItemData(row, i);
    list_->SetCheck(row, false);
  }
  // The name column widens until every name shows whole beside its check box and icon.
  const int preset = list_->columnWidth(0);
  list_->resizeColumnToContents(0);
  if (list_->columnWidth(0) < preset) list_->setColumnWidth(0, preset);
  if (!rows_.empty()) list_->SelectRow(0);
  noCamera_->setVisible(rows_.empty());
  ok_->setFocus();
  initialising_ = wasInitialising;
  UpdateOk();
}

void CCameraSelect::SelectAll(bool checked) {
  for (int i = 0; i < list_->GetItemCount(); ++i) list_->SetCheck(i, checked);
  UpdateOk();
}

void CCameraSelect::OnChecked(int row) {
  if (initialising_) return;
  if (!several_ && list_->GetCheck(row)) {
    initialising_ = true;
    for (int i = 0; i < list_->GetItemCount(); ++i)
      if (i != row) list_->SetCheck(i, false);
    initialising_ = false;
  }
  UpdateOk();
}

void CCameraSelect::UpdateOk() {
  bool any = false;
  for (int i = 0; i < list_->GetItemCount(); ++i) any = any || list_->GetCheck(i);
  ok_->setEnabled(any);
}

void CCameraSelect::OnOK() {
  std::vector<CTormavexJdtblParam> kept;
  std::vector<int> checkedRows;
  for (int i = 0; i < list_->GetItemCount(); ++i) {
    if (!list_->GetCheck(i)) continue;
    std::string code = settings_.CodeOfDisplayName(list_->GetItemText(i, 1));
    code.resize(4, ' ');
    CTormavexJdtblParam entry(list_->GetItemText(i, 0), list_->GetItemText(i, 2), code, list_->GetItemText(i, 3));
    entry.SetHead(-1);
    if (!entry.IsQv() && !entry.IsDa2()) continue;
    kept.push_back(entry);
    checkedRows.push_back(i);
  }
  if (kept.empty()) return;
  std::string lines;
  for (size_t i = 0; i < kept.size(); ++i)
    for (size_t j = i + 1; j < kept.size(); ++j)
      if (kept[i].address == kept[j].address && kept[i].cid == kept[j].cid)
        lines += Format(107, kept[i].name.c_str(), kept[j].name.c_str());
  if (!lines.empty() && Message(lines, win::MB_ICONWARNING | win::MB_OKCANCEL, Text(404)) != win::IDOK) return;
  result_ = std::move(kept);
  EndDialog(win::IDOK);
}

}  // namespace qvutility
