#include "difalo/ui/CameraAddDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "common/CameraModels.h"
#include "common/ui/NumberEdit.h"
#include "common/ui/ToolTipListCtrl.h"
#include "difalo/core/CameraEntry.h"
#include "difalo/core/DifaloApp.h"
#include "difalo/core/Texts.h"
#include "platform/window/MessageBox.h"

namespace difalo {

namespace win = platform::window;

namespace {

const char* const kRegistrationCodes[CCameraAddDlg::kTypeCount] = {"jd3",  "jd4",  "jdzr3", "jd3r", "jdzr4", "jd6",
                                                                   "jdzr5", "jdu5", "jdq5",  "jdp5", "jdzr6", "jdt4"};

std::string RegistrationModel(const std::string& code) {
  return pelmora::ModelNameFromCode(code, pelmora::CameraModelSet::kDiagnostician);
}

}  // namespace

std::string CCameraAddDlg::TypeCodeOfIndex(int index) {
  return index >= 0 && index < kTypeCount ? kRegistrationCodes[index] : std::string();
}

CCameraAddDlg::CCameraAddDlg(QWidget* parent) : CBaseDialog(103, parent), table_(MakeCameraTable()) {
  setWindowTitle(QString::fromStdString(Text(1012)));
  auto* grid = new QGridLayout(this);
  list_ = new pelmora::CToolTipListCtrl(this);
  list_->setObjectName(QStringLiteral("id1042"));
  grid->addWidget(list_, 0, 0, 1, 4);
  auto labelled = [&](int column, int text, QWidget* field, int id) {
    grid->addWidget(new QLabel(QString::fromStdString(Text(text)), this), 1, column);
    field->setObjectName(QStringLiteral("id%1").arg(id));
    grid->addWidget(field, 2, column);
  };
  name_ = new QLineEdit(this);
  ip_ = new QLineEdit(this);
  type_ = new QComboBox(this);
  cid_ = new pelmora::CNumberEdit(this);
  cid_->setMaxLength(4);
  labelled(0, 1013, name_, 1000);
  labelled(1, 2, ip_, 1010);
  labelled(2, 1014, type_, 1002);
  labelled(3, 6, cid_, 1004);
  auto* buttons = new QHBoxLayout;
  QPushButton* add = AddPushButton(1006, QString::fromStdString(Text(1015)));
  QPushButton* del = AddPushButton(1008, QString::fromStdString(Text(1016)));
  QPushButton* change = AddPushButton(1009, QString::fromStdString(Text(1017)));
  for (QPushButton* b : {add, del, change}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(AddPushButton(1, QString::fromStdString(Text(1018))));
  buttons->addWidget(AddPushButton(2, QString::fromStdString(Text(1019))));
  grid->addLayout(buttons, 3, 0, 1, 4);
  connect(add, &QPushButton::clicked, this, [this] { OnAddCamera(); });
  connect(del, &QPushButton::clicked, this, [this] { OnDeleteCamera(); });
  connect(change, &QPushButton::clicked, this, [this] { OnChangeCamera(); });
  connect(list_, &QTableWidget::cellClicked, this, [this] { OnClickCameraList(); });
  connect(list_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { OnSortCameraList(c); });
  resize(420, 320);
}

bool CCameraAddDlg::OnInitDialog() {
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setShowGrid(true);
  list_->verticalHeader()->hide();
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->InsertColumn(0, Text(1), pelmora::kColumnLeft, 145);
  list_->InsertColumn(1, Text(2), pelmora::kColumnLeft, 90);
  list_->InsertColumn(2, Text(502), pelmora::kColumnLeft, 90);
  list_->InsertColumn(3, Text(6), pelmora::kColumnLeft, 40);
  FillTypeList();
  LoadTableIntoList();
  UpdateEditButtons();
  if (list_->GetItemCount() > 0) list_->SelectRow(0);
  return true;
}

void CCameraAddDlg::FillTypeList() {
  QPixmap pixmap(16, 16);
  pixmap.fill(QColor(40, 170, 60));
  type_->clear();
  for (int i = 0; i < kTypeCount; ++i) type_->addItem(QIcon(pixmap), QString::fromStdString(RegistrationModel(kRegistrationCodes[i])));
  type_->setCurrentIndex(type_->findText(QStringLiteral("T4")));
}

void CCameraAddDlg::LoadTableIntoList() {
  const CDifaloApp* app = CDifaloApp::Current();
  path_ = app ? app->FindCameraTablePath() : std::string();
  if (!table_.Load(path_)) Message(Format(511, (path_.empty() ? table_.DefaultPath() : path_).c_str()));
  for (const auto& e : table_.entries) {
    if (e.devType.compare(0, 2, "jd") != 0) continue;
    const std::string model = RegistrationModel(e.devType);
    if (e.name.empty() || model.empty() || e.ipAddress.empty() || e.cid.empty()) continue;
    const int row = list_->InsertItem(list_->GetItemCount(), e.name);
    SetRow(row, e.name, e.ipAddress, model, e.cid);
  }
}

void CCameraAddDlg::SetRow(int row, const std::string& name, const std::string& ip, const std::string& model,
                           const std::string& cid) {
  list_->SetItemText(row, 0, name);
  list_->SetItemText(row, 1, ip);
  list_->SetItemText(row, 2, model);
  list_->SetItemText(row, 3, cid);
}

std::string CCameraAddDlg::RowText(int row, int column) const { return list_->GetItemText(row, column); }

void CCameraAddDlg::UpdateEditButtons() {
  const bool rows = list_->GetItemCount() > 0;
  for (int id : {1008, 1009})
    if (QPushButton* b = findChild<QPushButton*>(QStringLiteral("id%1").arg(id))) b->setEnabled(rows);
}

void CCameraAddDlg::SetFields(const std::string& name, const std::string& ip, const std::string& type,
                              const std::string& cid) {
  name_->setText(QString::fromStdString(name));
  ip_->setText(QString::fromStdString(ip));
  const int index = type_->findText(QString::fromStdString(type));
  if (index >= 0) type_->setCurrentIndex(index);
  cid_->setText(QString::fromStdString(cid));
}

bool CCameraAddDlg::ValidateCameraInput(int skipRow) {
  const std::string name = name_->text().toStdString();
  const std::string cid = cid_->text().toStdString();
  // Blanks around the address are no part of it.
  ip_->setText(ip_->text().trimmed());
  const std::string ip = ip_->text().toStdString();
  if (name.empty() || cid.empty() || ip.empty()) {
    MessageId(7);
    return false;
  }
  if (!IsValidNickname(name)) {
    MessageId(25);
    return false;
  }
  // The camera is reached at this address: a text that is none is refused here, not at Connect.
  if (!IsCameraAddress(ip)) {
    Message(Format(702, ip.c_str()));
    return false;
  }
  return CheckDuplicateCamera(skipRow);
}

bool CCameraAddDlg::CheckDuplicateCamera(int skipRow) {
  if (type_->currentText().isEmpty()) return false;
  const std::string name = name_->text().toStdString();
  const std::string ip = ip_->text().toStdString();
  const std::string cid = cid_->text().toStdString();
  for (int row = 0; row < list_->GetItemCount(); ++row) {
    if (row == skipRow) continue;
    std::string byName, byAddress, byCid;
    if (RowText(row, 0) == name) byName = Format(698, RowText(row, 0).c_str());
    if (!ip.empty() && ip != "0.0.0.0" && RowText(row, 1) == ip) byAddress = Format(699, RowText(row, 1).c_str());
    if (RowText(row, 3) == cid || LeadingNumber(RowText(row, 3)) == LeadingNumber(cid))
      byCid = Format(700, RowText(row, 3).c_str());
    if (byName.empty() && byAddress.empty() && byCid.empty()) continue;
    std::string message = byName;
    if (message.empty()) message = byAddress.empty() ? byCid : (byCid.empty() ? byAddress : byAddress + "\n" + byCid);
    return Message(message, win::MB_OKCANCEL) == win::IDOK;
  }
  return true;
}

void CCameraAddDlg::OnAddCamera() {
  if (!ValidateCameraInput(-1)) return;
  int row = list_->GetSelectedRow();
  const int count = list_->GetItemCount();
  if (row < 0 || row == count - 1) row = count;
  const std::string cid = std::to_string(LeadingNumber(cid_->text().toStdString()));
  const std::string name = name_->text().toStdString();
  row = list_->InsertItem(row, name);
  // Rows pushed down keep their tips under old keys: the texts are set again.
  for (int r = 0; r < list_->GetItemCount(); ++r)
    if (r != row) SetRow(r, RowText(r, 0), RowText(r, 1), RowText(r, 2), RowText(r, 3));
  SetRow(row, name, ip_->text().toStdString(), type_->currentText().toStdString(), cid);
  list_->SelectRow(row);
  list_->scrollToItem(list_->item(row, 0));
  UpdateEditButtons();
}

void CCameraAddDlg::OnChangeCamera() {
  const int row = list_->GetSelectedRow();
  if (row < 0) return;
  if (!ValidateCameraInput(row)) return;
  const std::string cid = std::to_string(LeadingNumber(cid_->text().toStdString()));
  SetRow(row, name_->text().toStdString(), ip_->text().toStdString(), type_->currentText().toStdString(), cid);
}

void CCameraAddDlg::OnDeleteCamera() {
  const int row = list_->GetSelectedRow();
  if (row < 0) return;
  list_->DeleteItem(row);
  const int count = list_->GetItemCount();
  if (count > 0) list_->SelectRow(std::min(row, count - 1));
  UpdateEditButtons();
}

void CCameraAddDlg::OnClickCameraList() {
  const int row = list_->GetSelectedRow();
  if (row < 0) return;
  SetFields(RowText(row, 0), RowText(row, 1), RowText(row, 2), RowText(row, 3));
}

void CCameraAddDlg::OnSortCameraList(int column) {
  sortColumn_ = column;
  struct Row {
    int key;
    std::array<std::string, 4> texts;
  };
  std::vector<Row> rows;
  for (int r = 0; r < list_->GetItemCount(); ++r)
    rows.push_back({r, {RowText(r, 0), RowText(r, 1), RowText(r, 2), RowText(r, 3)}});
  const bool descending = sortDescending_;
  std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
    const std::string& x = a.texts[static_cast<size_t>(column)];
    const std::string& y = b.texts[static_cast<size_t>(column)];
    const int order = column == 1 ? (LeadingNumber(x) < LeadingNumber(y) ? -1 : LeadingNumber(x) > LeadingNumber(y))
                                  : x.compare(y);
    return descending ? order > 0 : order < 0;
  });
  for (size_t r = 0; r < rows.size(); ++r) {
    const auto& t = rows[r].texts;
    SetRow(static_cast<int>(r), t[0], t[1], t[2], t[3]);
  }
  sortDescending_ = !sortDescending_;
}

void CCameraAddDlg::OnSaveTable() {
  table_.entries.clear();
  for (int r = 0; r < list_->GetItemCount(); ++r) {
    CCameraEntry entry(RowText(r, 0), RowText(r, 1),
                       pelmora::CodeFromModelName(RowText(r, 2), pelmora::CameraModelSet::kDiagnostician), RowText(r, 3));
    table_.entries.push_back(entry);
  }
  if (!table_.Save(path_)) {
    Message(table_.LastErrorText(), win::MB_ICONERROR);
    return;
  }
  EndDialog(win::IDOK);
}

}  // namespace difalo
