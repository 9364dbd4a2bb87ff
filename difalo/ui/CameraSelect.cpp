#include "difalo/ui/CameraSelect.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>

#include "common/CameraModels.h"
#include "difalo/core/DifaloApp.h"
#include "difalo/core/Texts.h"
#include "findkelv/FindDeviceTable.h"
#include "findkelv/FindKelvIds.h"
#include "platform/com/variant.h"
#include "platform/window/MessageBox.h"

namespace difalo {

namespace com = platform::com;
namespace win = platform::window;

namespace {

QIcon SelectRowIcon(int image) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  const bool found = image == 0 || image == 2;
  painter.setBrush(found ? QColor(40, 170, 60) : QColor(150, 150, 150));
  painter.drawRect(1, 3, 13, 10);
  if (image >= 2) painter.drawText(QRect(1, 3, 14, 11), Qt::AlignCenter, QStringLiteral("+"));
  return QIcon(pixmap);
}

}  // namespace

void CCamSelList::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  const int row = rowAt(pos.y());
  // Left of the first cell's icon lies the check box: the list's own handling toggles it.
  const bool onCheckBox = columnAt(pos.x()) == 0 && pos.x() - columnViewportPosition(0) < 20;
  if (row >= 0 && !onCheckBox) SetCheck(row, !GetCheck(row));
  pelmora::CToolTipListCtrl::mousePressEvent(event);
}

CCameraSelect::CCameraSelect(QWidget* parent)
    : CBaseDialog(158, parent), window_([this](win::UINT m, win::WPARAM, win::LPARAM) -> win::LRESULT {
        if (m == kListCamerasMessage) OnListCameras();
        return 0;
      }) {
  setWindowTitle(QString::fromStdString(Text(1020)));
  const com::HRESULT hr = finder_.createDispatch(findkelv::kFindKelvIndependentProgId);
  if (com::failed(hr)) {
    Message(FormatText("%s could not be created (0x%08x).", findkelv::kFindKelvIndependentProgId,
                       static_cast<unsigned>(hr)),
            win::MB_ICONERROR);
  }
  list_ = new CCamSelList(this);
  list_->setObjectName(QStringLiteral("id1042"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  auto* buttons = new QHBoxLayout;
  QPushButton* all = AddPushButton(1102, QString::fromStdString(Text(1021)));
  QPushButton* none = AddPushButton(3, QString::fromStdString(Text(1022)));
  buttons->addWidget(all);
  buttons->addWidget(none);
  buttons->addStretch();
  buttons->addWidget(AddPushButton(1, QString::fromStdString(Text(1018))));
  buttons->addWidget(AddPushButton(2, QString::fromStdString(Text(1019))));
  layout->addLayout(buttons);
  connect(all, &QPushButton::clicked, this, [this] { SetAllChecks(true); });
  connect(none, &QPushButton::clicked, this, [this] { SetAllChecks(false); });
  connect(list_, &QTableWidget::itemChanged, this, [this] { OnCameraItemChanged(); });
  connect(list_, &QTableWidget::cellDoubleClicked, this, [this] { OnOK(); });
  resize(420, 260);
}

CCameraSelect::~CCameraSelect() = default;

int CCameraSelect::GetTable(CameraList& entries) const {
  entries = selection_;
  return static_cast<int>(entries.size());
}

bool CCameraSelect::OnInitDialog() {
  // The dialog stays invisible until its list is complete.
  setWindowOpacity(0.0);
  initialising_ = true;
  pelmora::CTormavexJdTbl table = MakeCameraTable();
  const std::string path = CDifaloApp::Current() ? CDifaloApp::Current()->FindCameraTablePath() : std::string();
  const std::string shown = path.empty() ? table.DefaultPath() : path;
  const bool loaded = table.Load(path);
  if (!loaded) Message(Format(511, shown.c_str()));
  listed_ = OrderJdEntries(table.entries);
  // A table that holds no JD camera (the main program's, with cameras of other series only)
  // would give an empty list without a word.
  if (loaded && listed_.empty()) Message(Format(701, shown.c_str()));
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setShowGrid(true);
  list_->verticalHeader()->hide();
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->InsertColumn(0, Text(16), pelmora::kColumnLeft, 98);
  list_->InsertColumn(1, Text(17), pelmora::kColumnCenter, 82);
  list_->InsertColumn(2, Text(18), pelmora::kColumnLeft, 80);
  list_->InsertColumn(3, Text(6), pelmora::kColumnLeft, 40);
  list_->InsertColumn(4, Text(516), pelmora::kColumnLeft, 60);
  list_->setEnabled(false);
  if (QPushButton* ok = findChild<QPushButton*>(QStringLiteral("id1"))) ok->setEnabled(false);
  window_.post(kListCamerasMessage);
  initialising_ = false;
  return true;
}

void CCameraSelect::OnListCameras() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The device table: one record per listed camera and a record of zeros at the end. The
  // records point into texts that live until the search returns.
  std::vector<findkelv::FindDeviceRecord> records(listed_.size() + 1);
  std::vector<std::string> texts;
  texts.reserve(listed_.size() * 3);
  for (size_t i = 0; i < listed_.size(); ++i) {
    texts.push_back(listed_[i].devType);
    records[i].deviceType = texts.back().data();
    texts.push_back(listed_[i].cid);
    records[i].serialNumber = texts.back().data();
    texts.push_back(listed_[i].ipAddress);
    records[i].address = texts.back().data();
  }
  if (finder_.isAttached()) {
    try {
      finder_.getProperty(findkelv::DISPID_TimeOutValue);
      finder_.getProperty(findkelv::DISPID_MaxRetry);
      const int32_t type = CDifaloApp::Current() ? CDifaloApp::Current()->connectType : 1;
      finder_.setProperty(findkelv::DISPID_ConnectionType, com::Variant(type));
      finder_.setProperty(findkelv::DISPID_MaxRetry, com::Variant(int32_t{3}));
      finder_.setProperty(findkelv::DISPID_TimeOutValue, com::Variant(int32_t{500}));
      finder_.call(findkelv::DISPID_StartFindEx, {com::Variant::fromPointer(records.data())});
    } catch (const std::exception& e) {
      Message(e.what(), win::MB_ICONERROR);
    }
  }
  // The rows: found cameras in order (a unit camera once per reported unit), then the others
  // (a unit camera with its four units).
  const CameraList copy = listed_;
  listed_.clear();
  CameraList notFound;
  for (size_t i = 0; i < copy.size(); ++i) {
    CCameraEntry entry = copy[i];
    const bool found = records[i].status == findkelv::kStatusFound;
    entry.SetFound(found);
    if (!found) {
      notFound.push_back(entry);
    } else if (!IsMultiUnitCode(entry.devType)) {
      listed_.push_back(entry);
    } else {
      for (int unit = 1; unit <= records[i].headCount; ++unit) {
        entry.SetUnit(unit);
        listed_.push_back(entry);
      }
    }
  }
  for (CCameraEntry entry : notFound) {
    if (!IsMultiUnitCode(entry.devType)) {
      listed_.push_back(entry);
      continue;
    }
    for (int unit = 1; unit <= 4; ++unit) {
      entry.SetUnit(unit);
      listed_.push_back(entry);
    }
  }
  list_->DeleteAllItems();
  initialising_ = true;
  for (size_t i = 0; i < listed_.size(); ++i) {
    const CCameraEntry& e = listed_[i];
    const int row = list_->InsertItem(static_cast<int>(i), e.name);
    const int image = SelectListIcon(e);
    list_->SetItem(row, 0, pelmora::kLvifImage, {}, image, 0, 0, 0);
    if (QTableWidgetItem* cell = list_->item(row, 0)) cell->setIcon(SelectRowIcon(image));
    list_->SetItemText(row, 1, pelmora::ModelNameFromCode(e.devType, pelmora::CameraModelSet::kDiagnostician));
    list_->SetItemText(row, 2, e.ipAddress);
    list_->SetItemText(row, 3, e.cid);
    list_->SetItemText(row, 4, e.camNoText);
    bool selected = false;
    for (const CCameraEntry& s : selection_) selected = selected || s.GetLineText() == e.GetLineText();
    list_->SetCheck(row, selected);
  }
  initialising_ = false;
  OnCameraItemChanged();
  QApplication::restoreOverrideCursor();
  if (listed_.size() == 1 && listed_.front().Found()) {
    list_->SetCheck(0, true);
    OnOK();
    return;
  }
  list_->setEnabled(true);
  setWindowOpacity(1.0);
}

void CCameraSelect::SetAllChecks(bool checked) {
  for (int row = 0; row < list_->GetItemCount(); ++row) list_->SetCheck(row, checked);
  OnCameraItemChanged();
}

int CCameraSelect::CountCheckedRows() const {
  int count = 0;
  for (int row = 0; row < list_->GetItemCount(); ++row) count += list_->GetCheck(row) ? 1 : 0;
  return count;
}

void CCameraSelect::OnCameraItemChanged() {
  if (QPushButton* ok = findChild<QPushButton*>(QStringLiteral("id1")))
    ok->setEnabled(!initialising_ && CountCheckedRows() > 0);
}

void CCameraSelect::OnOK() {
  CameraList chosen;
  for (int row = 0; row < list_->GetItemCount(); ++row) {
    if (!list_->GetCheck(row)) continue;
    CCameraEntry entry(list_->GetItemText(row, 0), list_->GetItemText(row, 2),
                       pelmora::CodeFromModelName(list_->GetItemText(row, 1), pelmora::CameraModelSet::kDiagnostician),
                       list_->GetItemText(row, 3));
    const std::string unit = list_->GetItemText(row, 4);
    entry.SetUnit(unit.empty() ? -1 : std::atoi(unit.c_str()));
    if (static_cast<size_t>(row) < listed_.size()) entry.SetFound(listed_[static_cast<size_t>(row)].Found());
    chosen.push_back(entry);
  }
  if (chosen.empty()) return;  // nothing checked: the dialog stays open
  selection_ = std::move(chosen);
  setWindowOpacity(1.0);
  EndDialog(win::IDOK);
}

}  // namespace difalo
