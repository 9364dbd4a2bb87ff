#include "pelmora/camdocs/camsel/CameraSelect.h"

#include <QApplication>

#include <algorithm>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QVBoxLayout>

#include "common/CameraModels.h"
#include "pelmora/camdocs/camsel/CamSelIcons.h"
#include "pelmora/camdocs/camsel/CamSelTexts.h"
#include "pelmora/probes/Icmp.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace {

namespace win = platform::window;

constexpr int kCamSelColumns = 6;
constexpr int kCamSelImageRole = Qt::UserRole + 2;  // where the list keeps a row's image index

void CamSelSetHeadCount(CTormavexJdtblParam& e, int32_t count) {
  e.camNo = count;
  e.camNoText = count >= 0 && count <= 8 ? std::to_string(count) : std::string();
}

}  // namespace

// ---- CCamSelList ---------------------------------------------------------------------------

QRect CCamSelList::CheckBoxRect(int row) {
  QTableWidgetItem* cell = item(row, 0);
  if (cell == nullptr) return {};
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  const QModelIndex index = indexFromItem(cell);
  option.rect = visualRect(index);
  option.features |= QStyleOptionViewItem::HasCheckIndicator;
  if (!cell->icon().isNull()) option.features |= QStyleOptionViewItem::HasDecoration;
  option.index = index;
  return style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this);
}

int CCamSelList::RowFromPoint(const QPoint& point) const {
  const int row = rowAt(point.y());
  if (row < 0) return -1;
  const int right = horizontalHeader()->length() - horizontalOffset();
  return point.x() >= 0 && point.x() < right ? row : -1;
}

void CCamSelList::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    CToolTipListCtrl::mousePressEvent(event);
    return;
  }
  const QPoint pos = event->position().toPoint();
  const int row = RowFromPoint(pos);
  const int column = columnAt(pos.x());
  // Nothing hit: the click is swallowed.
  if (row < 0 || column < 0) return;
  // On the check box the list toggles it itself; anywhere else on the row it is toggled here.
  if (!CheckBoxRect(row).contains(pos)) SetCheck(row, !GetCheck(row));
  CToolTipListCtrl::mousePressEvent(event);
}

// ---- CCameraSelect -------------------------------------------------------------------------

CCameraSelect::CCameraSelect(QWidget* parent, CamSelSettings settings)
    : CBaseDialog(kTemplateId, parent), settings_(std::move(settings)) {
  setWindowTitle(tr("Attach the camera"));
  const platform::com::HRESULT hr = finder_.createDispatch(kDiscoveryProgId);
  if (platform::com::failed(hr)) {
    const platform::com::OleException error(hr);
    win::messageBox(error.what(), {}, win::MB_OK | win::MB_ICONERROR, static_cast<QWidget*>(this));
  }
  auto* layout = new QVBoxLayout(this);
  auto* buttons = new QHBoxLayout;
  QPushButton* all = AddPushButton(kSelectAllId, tr("Select All"));
  QPushButton* none = AddPushButton(kClearAllId, tr("Clear All"));
  QPushButton* ok = AddPushButton(1, QStringLiteral("OK"));
  QPushButton* cancel = AddPushButton(2, tr("Cancel"));
  ok->setDefault(true);
  buttons->addWidget(all);
  buttons->addWidget(none);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  list_ = new CCamSelList(this);
  list_->setObjectName(QStringLiteral("id%1").arg(kListId));
  layout->addWidget(list_);
  connect(all, &QPushButton::clicked, this, [this] { CheckAll(true); });
  connect(none, &QPushButton::clicked, this, [this] { CheckAll(false); });
  connect(list_, &QTableWidget::itemChanged, this, [this] { UpdateOkButton(); });
  connect(list_, &QTableWidget::cellDoubleClicked, this, [this] { OnOK(); });
  resize(440, 260);
}

CCameraSelect::~CCameraSelect() { finder_.release(); }

void CCameraSelect::SetFoundDevices(std::vector<CZeloV5Device> v5, std::vector<CZeloV6Device> v6) {
  foundV5_ = std::move(v5);
  foundV6_ = std::move(v6);
}

int CCameraSelect::GetTable(CTormavexJdTbl& table) const {
  table = result_;
  return static_cast<int>(table.entries.size());
}

QPushButton* CCameraSelect::Button(int id) const { return findChild<QPushButton*>(QStringLiteral("id%1").arg(id)); }

bool CCameraSelect::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  // The dialog stays invisible until its list is complete.
  setWindowOpacity(0.0);
  initialising_ = true;
  if (!registered_.Load(settings_.cameraTablePath)) {
    // Nothing of a table that failed to load is merged; found cameras are still listed.
    registered_.entries.clear();
    win::messageBox(registered_.LastErrorText(), {}, win::MB_OK, static_cast<QWidget*>(this));
  }
  SortRegisteredTable(registered_);

  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setShowGrid(true);
  list_->verticalHeader()->hide();
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setIconSize(QSize(16, 16));
  list_->InsertColumn(0, LoadString(kStrName), kColumnLeft, 98);
  list_->InsertColumn(1, LoadString(kStrType), kColumnCenter, 82);
  list_->InsertColumn(2, LoadString(kStrIpAddress), kColumnLeft, 80);
  list_->InsertColumn(3, LoadString(kStrCid), kColumnLeft, 40);
  list_->InsertColumn(4, LoadString(kStrId), kColumnLeft, 40);
  list_->InsertColumn(5, LoadString(kStrCamera), kColumnLeft, 60);
  list_->setEnabled(false);
  UpdateOkButton();
  QTimer::singleShot(0, this, [this] { OnListCameras(); });
  initialising_ = false;
  return true;
}

void CCameraSelect::AddListRow(int row, CTormavexJdtblParam& entry, size_t index) {
  const int image = IconIndex(entry);
  const int placed = list_->InsertItem(row, entry.name);
  if (placed < 0) return;
  list_->SetItem(placed, 0, kLvifImage, {}, image, 0, 0, 0);
  if (QTableWidgetItem* cell = list_->item(placed, 0)) {
    cell->setIcon(CamSelIcon(CamSelIconResource(image), settings_.programFolder));
    cell->setFlags(cell->flags() | Qt::ItemIsUserCheckable);  // a check-box list
  }
  list_->SetItemText(placed, 1, ModelNameFromCode(entry.devType));
  list_->SetItemText(placed, 2, entry.ipAddress);
  list_->SetItemText(placed, 3, entry.cid);
  list_->SetItemText(placed, 4, entry.id);
  list_->SetItemText(placed, 5, entry.camNoText);
  list_->SetItemData(placed, static_cast<std::uintptr_t>(index));
  list_->SetCheck(placed, entry.reachable == 1);
}

void CCameraSelect::OnListCameras() {
  if (listed_) return;
  listed_ = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  MergeFoundCameras(foundV5_, foundV6_, registered_, merged_);
  int row = 0;
  for (size_t i = 0; i < merged_.entries.size(); ++i) {
    CTormavexJdtblParam& e = merged_.entries[i];
    if (IsJdUnitEntry(e)) {
      // One row per port: the ports reported when found, all four when not.
      const int ports = e.reachable == 1 ? e.camNo : 4;
      for (int port = 1; port <= ports; ++port) {
        CamSelSetHeadCount(e, port);
        AddListRow(row++, e, i);
      }
      continue;
    }
    if (e.IsJdSeries() || !e.IsQvWithHead()) CamSelSetHeadCount(e, -1);
    AddListRow(row++, e, i);
  }
  QApplication::restoreOverrideCursor();

  // The only registered camera, found: chosen without asking.
  automatic_ = false;
  if (registered_.entries.size() == 1) {
    const CTormavexJdtblParam& only = registered_.entries.front();
    std::vector<size_t> chosen;
    for (size_t i = 0; i < merged_.entries.size(); ++i) {
      const CTormavexJdtblParam& e = merged_.entries[i];
      if (e.reachable == 1 && TrimText(e.cid) == TrimText(only.cid) && TrimText(e.devType) == TrimText(only.devType) &&
          e.devType.find("qv5") == std::string::npos && !IsJdUnitEntry(e))
        chosen.push_back(i);
    }
    if (!chosen.empty()) {
      for (int r = 0; r < list_->GetItemCount(); ++r) {
        const std::uintptr_t data = list_->GetItemData(r);
        list_->SetCheck(r, std::find(chosen.begin(), chosen.end(), static_cast<size_t>(data)) != chosen.end());
      }
      automatic_ = true;
    }
  }
  const auto& merged = merged_.entries;
  list_->SortItems(
      [&merged](std::uintptr_t a, std::uintptr_t b, std::uintptr_t) {
        if (a >= merged.size() || b >= merged.size()) return 0;
        return CompareRows(merged[a], merged[b]);
      },
      0);
  // Every column as wide as its texts ("qv5 0001" with its box and icon was cut to "qv5 0...").
  const QAbstractItemView* view = list_;
  for (int column = 0; column < list_->columnCount(); ++column)
    list_->setColumnWidth(column, std::max(list_->columnWidth(column), view->sizeHintForColumn(column)));
  list_->setEnabled(true);
  UpdateOkButton();
  if (QPushButton* ok = Button(1)) ok->setFocus();

  if (automatic_) {
    if (BuildResultTable() == 0) {
      // A camera of a type that cannot be opened: say so and end, rather than stay invisible.
      std::string names;
      for (int r = 0; r < list_->GetItemCount(); ++r) {
        if (!list_->GetCheck(r)) continue;
        if (!names.empty()) names += ", ";
        names += list_->GetItemText(r, 0) + " (" + list_->GetItemText(r, 1) + ")";
      }
      win::messageBox(CamSelFormat(LoadString(kStrCannotOpenType), {names}), {}, win::MB_OK | win::MB_ICONWARNING,
                      static_cast<QWidget*>(this));
      EndDialog(2);
      return;
    }
    OnOK();
    return;
  }
  shown_ = true;
  setWindowOpacity(1.0);
  // The search is over: its "search a camera." window goes, so that nothing stands half
  // hidden behind the selection.
  if (auto* frame = qobject_cast<CMainFrame*>(parentWidget())) frame->HideMessageWindow();
}

void CCameraSelect::UpdateOkButton() {
  QPushButton* ok = Button(1);
  if (!ok) return;
  bool any = false;
  for (int r = 0; r < list_->GetItemCount() && !any; ++r) any = list_->GetCheck(r);
  ok->setEnabled(!initialising_ && any);
}

void CCameraSelect::CheckAll(bool checked) {
  for (int r = 0; r < list_->GetItemCount(); ++r) list_->SetCheck(r, checked);
}

int CCameraSelect::BuildResultTable() {
  result_.entries.clear();
  for (int r = 0; r < list_->GetItemCount(); ++r) {
    if (!list_->GetCheck(r)) continue;
    const std::string camera = list_->GetItemText(r, 5);
    int32_t heads = -1;
    if (!camera.empty()) {
      try {
        heads = std::stoi(camera);
      } catch (const std::exception&) {
        heads = -1;
      }
    }
    CTormavexJdtblParam e(list_->GetItemText(r, 0), CodeFromModelName(list_->GetItemText(r, 1)),
                          list_->GetItemText(r, 2), list_->GetItemText(r, 3), 1, 0, heads, list_->GetItemText(r, 4));
    const QTableWidgetItem* cell = list_->item(r, 0);
    const int image = cell ? cell->data(kCamSelImageRole).toInt() : -1;
    switch (image) {
      case 6: case 7: e.SetHeadKind(1); break;
      case 8: case 9: e.SetHeadKind(2); break;
      case 10: case 11: e.SetHeadKind(3); break;
      case 12: case 13: e.SetHeadKind(4); break;
      default: break;
    }
    if (e.IsQvSeries() || e.IsJdSeries() || e.IsWkSeries() || e.IsVokaModel()) result_.entries.push_back(std::move(e));
  }
  return static_cast<int>(result_.entries.size());
}

std::string CCameraSelect::DuplicateWarningText() const {
  struct Checked {
    std::string name, type, ip, cid, camera;
  };
  std::vector<Checked> rows;
  for (int r = 0; r < list_->GetItemCount(); ++r) {
    if (!list_->GetCheck(r)) continue;
    rows.push_back({list_->GetItemText(r, 0), list_->GetItemText(r, 1), list_->GetItemText(r, 2),
                    list_->GetItemText(r, 3), list_->GetItemText(r, 5)});
  }
  std::string text;
  for (size_t i = 0; i < rows.size(); ++i) {
    for (size_t j = i + 1; j < rows.size(); ++j) {
      const Checked& a = rows[i];
      const Checked& b = rows[j];
      std::string message;
      if (settings_.connectJdType == 0) {
        if (a.ip == b.ip && a.cid == b.cid && a.camera == b.camera) {
          message = CamSelFormat(LoadString(kStrAddressAndCidOverlap), {a.name, b.name});
        } else if (a.type == b.type && a.cid == b.cid && a.camera == b.camera) {
          // Two cameras of one type and CID at two addresses are taken for one camera: named
          // with their addresses, since their names are the same.
          message = CamSelFormat(LoadString(kStrCidOverlaps), {a.name + " (" + a.ip + ")", b.name + " (" + b.ip + ")"});
        }
      } else if (a.cid == b.cid && a.camera == b.camera) {
        message = CamSelFormat(LoadString(kStrCidOverlaps), {a.name, b.name});
      }
      if (message.empty()) continue;
      if (!a.camera.empty()) message = "CAMERA " + a.camera + "\n" + message;
      text += message;
    }
  }
  return text;
}

void CCameraSelect::OnOK() {
  const int count = BuildResultTable();
  if (count == 0) return;
  if (count > 1) {
    const std::string warning = DuplicateWarningText();
    if (!warning.empty() &&
        win::messageBox(warning, "Warning", win::MB_OKCANCEL | win::MB_ICONWARNING, static_cast<QWidget*>(this)) != win::IDOK)
      return;
  }
  if (onAccepted) onAccepted();
  EndDialog(1);
}

}  // namespace pelmora
