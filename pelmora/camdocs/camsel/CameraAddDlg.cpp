#include "pelmora/camdocs/camsel/CameraAddDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <algorithm>
#include <cstdlib>

#include "common/CameraModels.h"
#include "pelmora/camdocs/camsel/CamSelIcons.h"
#include "pelmora/camdocs/camsel/CamSelTexts.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/PathUtil.h"

namespace pelmora {

namespace {

namespace win = platform::window;

constexpr int kAddDlgIconResource = 120;
constexpr int kJdTypeIcon = 169;

// The integer value of a text as the C library reads it ("0012" is 12, "abc" 0).
long AddDlgNumber(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

QString AddDlgId(int id) { return QStringLiteral("id%1").arg(id); }

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

std::vector<CAddDevParam> CCameraAddDlg::CameraTypes(bool withWk1) {
  std::vector<CAddDevParam> types = {{1355, "qv1 "}, {1355, "qv3 "}, {1355, "qv8 "}, {1355, "qv5 "},
                                     {1369, "P1V1"}, {1370, "B1S4"}};
  if (withWk1) types.push_back({1370, "WK-1"});
  for (const char* code : {"qv1f", "qv5f", "qv8f"}) types.push_back({1355, code});
  for (const char* code : {"jd3", "jd4", "jdr3", "jd3r", "jdr4", "jd6", "jdr5", "jdu5", "jdp5", "jdq5", "jdr6",
                           "jdt4", "jdt5", "jhr5", "jhu5", "jhp5", "jhq5", "jhr6", "voka"})
    types.push_back({kJdTypeIcon, code});
  return types;
}

bool CCameraAddDlg::NormalizeIpText(std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t dot = text.find('.', start);
    parts.push_back(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  // Only four numbers are rewritten; any other text stays as typed (a host name, say).
  if (parts.size() != 4 || !IsDottedNumbers(text)) return false;
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '.';
    out += std::to_string(AddDlgNumber(parts[i]));
  }
  text = out;
  return true;
}

bool CCameraAddDlg::IsDottedNumbers(const std::string& text) {
  int parts = 0;
  size_t start = 0;
  for (;;) {
    const size_t dot = text.find('.', start);
    const std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (part.empty() || !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return false;
    ++parts;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return parts == 4;
}

bool CCameraAddDlg::IsAcceptableAddress(const std::string& text) {
  if (!std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; })) return true;
  if (!IsDottedNumbers(text)) return false;
  size_t start = 0;
  for (;;) {
    const size_t dot = text.find('.', start);
    const std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (part.size() > 3 || AddDlgNumber(part) > 255) return false;
    if (dot == std::string::npos) return true;
    start = dot + 1;
  }
}

CCameraAddDlg::CCameraAddDlg(QWidget* parent, CamSelSettings settings)
    : CBaseDialog(kTemplateId, parent), settings_(std::move(settings)) {
  setWindowTitle(tr("Camera Registration"));
  cameraTypes_ = CameraTypes(settings_.wk1FuncEnable);
  list_ = new CToolTipListCtrl(this);
  list_->setObjectName(AddDlgId(kListId));
  nicknameEdit_ = new QLineEdit(this);
  nicknameEdit_->setObjectName(AddDlgId(kNicknameId));
  ipEdit_ = new QLineEdit(this);
  ipEdit_->setObjectName(AddDlgId(kIpAddressId));
  types_ = new QComboBox(this);
  types_->setObjectName(AddDlgId(kTypeId));
  cidEdit_ = new QLineEdit(this);
  cidEdit_->setObjectName(AddDlgId(kCidId));
  cidEdit_->setMaxLength(kCidMaxLength);
  cidEdit_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), cidEdit_));

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(list_, 1);
  auto* side = new QGridLayout;
  int line = 0;
  auto field = [&](const char* label, QWidget* control) {
    side->addWidget(new QLabel(tr(label), this), line, 0);
    side->addWidget(control, line++, 1);
  };
  field("Nickname", nicknameEdit_);
  field("IP Address", ipEdit_);
  field("Camera Type", types_);
  QPushButton* help = AddPushButton(kHelpId, tr("Help"));
  help->hide();
  field("CID/ID", cidEdit_);
  QPushButton* add = AddPushButton(kAddId, tr("Add"));
  QPushButton* remove = AddPushButton(kDeleteId, tr("Delete"));
  QPushButton* change = AddPushButton(kChangeId, tr("Change"));
  QPushButton* ok = AddPushButton(1, QStringLiteral("OK"));
  ok->setDefault(true);
  QPushButton* cancel = AddPushButton(2, tr("Cancel"));
  for (QPushButton* b : {add, remove, change, ok, cancel}) side->addWidget(b, line++, 0, 1, 2);
  side->setRowStretch(line, 1);
  layout->addLayout(side);
  for (QWidget* w : std::initializer_list<QWidget*>{nicknameEdit_, ipEdit_, types_, cidEdit_, add, remove, change}) {
    const std::string tip = LoadString(w->objectName().mid(2).toInt());
    if (!tip.empty()) w->setToolTip(QString::fromStdString(tip));
  }
  connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
  connect(remove, &QPushButton::clicked, this, [this] { OnDelete(); });
  connect(change, &QPushButton::clicked, this, [this] { OnChange(); });
  connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
  connect(list_, &QTableWidget::cellClicked, this, [this] { OnListClick(); });
  connect(list_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { OnColumnClick(c); });
  connect(types_, &QComboBox::currentIndexChanged, this, [this] { UpdateFieldStates(); });
  resize(560, 300);
}

CCameraAddDlg::~CCameraAddDlg() = default;

QPushButton* CCameraAddDlg::Button(int id) const { return findChild<QPushButton*>(AddDlgId(id)); }

bool CCameraAddDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  setWindowIcon(CamSelIcon(kAddDlgIconResource, settings_.programFolder));
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setShowGrid(true);
  list_->verticalHeader()->hide();
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->DeleteAllItems();
  list_->InsertColumn(0, LoadString(kStrNickName), kColumnLeft, 145);
  list_->InsertColumn(1, LoadString(kStrIpAddressHeader), kColumnLeft, 90);
  list_->InsertColumn(2, LoadString(kStrTypeHeader), kColumnLeft, 90);
  list_->InsertColumn(3, LoadString(kStrCidId), kColumnLeft, 50);

  types_->setIconSize(QSize(16, 16));
  for (const CAddDevParam& type : cameraTypes_)
    types_->addItem(CamSelIcon(type.icon, settings_.programFolder), QString::fromStdString(ModelNameFromCode(type.code)));
  const std::string wanted = Lower(settings_.jdGuiCompat ? "T4" : "QV-1");
  for (int i = 0; i < types_->count(); ++i)
    if (Lower(types_->itemText(i).toStdString()) == wanted) {
      types_->setCurrentIndex(i);
      break;
    }

  const bool loaded = table_.Load(settings_.cameraTablePath);
  for (const CTormavexJdtblParam& e : table_.entries) {
    const bool listed = e.IsJdSeries() || e.IsQvSeries() || e.IsHeadModel() || e.IsVokaModel();
    if (!listed || e.name.empty() || e.ipAddress.empty() || e.devType.empty() || e.cid.empty()) {
      unlisted_.push_back(e);
      continue;
    }
    const int row = list_->InsertItem(list_->GetItemCount(), e.name);
    list_->SetItemText(row, 1, e.ipAddress);
    list_->SetItemText(row, 2, ModelNameFromCode(e.devType));
    list_->SetItemText(row, 3, e.cid);
  }
  if (!loaded) win::messageBox(table_.LastErrorText(), {}, win::MB_OK, static_cast<QWidget*>(this));
  UpdateButtons();
  SelectRow(0);
  UpdateFieldStates();
  return true;
}

void CCameraAddDlg::ReadEdits() {
  nickname_ = nicknameEdit_->text().toStdString();
  cid_ = cidEdit_->text().toStdString();
  ipAddress_ = ipEdit_->text().toStdString();
}

void CCameraAddDlg::WriteEdits() {
  nicknameEdit_->setText(QString::fromStdString(nickname_));
  cidEdit_->setText(QString::fromStdString(cid_));
  ipEdit_->setText(QString::fromStdString(ipAddress_));
}

void CCameraAddDlg::SetInput(const std::string& nickname, const std::string& ipAddress, const std::string& cid) {
  nickname_ = nickname;
  ipAddress_ = ipAddress;
  cid_ = cid;
  WriteEdits();
}

std::string CCameraAddDlg::TypeText() const { return types_->currentIndex() < 0 ? std::string() : types_->currentText().toStdString(); }

bool CCameraAddDlg::SelectType(const std::string& text) {
  const int index = types_->findText(QString::fromStdString(text), Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (index < 0) return false;
  types_->setCurrentIndex(index);
  return true;
}

void CCameraAddDlg::UpdateButtons() {
  const bool rows = list_->GetItemCount() > 0;
  if (QPushButton* b = Button(kDeleteId)) b->setEnabled(rows);
  if (QPushButton* b = Button(kChangeId)) b->setEnabled(rows);
}

int CCameraAddDlg::SelectedRow() const {
  const int current = list_->currentRow();
  for (int r = 0; r < list_->GetItemCount(); ++r)
    if (list_->IsRowSelected(r) || r == current) return r;
  return -1;
}

void CCameraAddDlg::SelectRow(int row) {
  list_->clearSelection();
  if (row < 0 || row >= list_->GetItemCount()) {
    list_->setCurrentCell(-1, -1);
    return;
  }
  list_->setCurrentCell(row, 0);
  list_->SelectRow(row);
}

void CCameraAddDlg::UpdateFieldStates() {
  const std::string text = TypeText();
  const CTormavexJdtblParam typed("", CodeFromModelName(text), "", "", 1, 0, -1, "");
  const bool noAddress = text.find("QV") != std::string::npos || text.find("WK") != std::string::npos ||
                         text == "Q-HED" || text == "YS-HED" || typed.IsQvSeries() || typed.IsWkSeries() ||
                         typed.IsHeadModel();
  ipEdit_->setEnabled(!noAddress);
  if (text == "voka") {
    // Only the CID/ID changes: what was typed into the other fields and not yet read stays.
    cid_ = "0";
    cidEdit_->setText(QString::fromStdString(cid_));
    cidEdit_->setEnabled(false);
  } else {
    cidEdit_->setEnabled(true);
  }
}

void CCameraAddDlg::OnListClick() {
  ReadEdits();
  const int row = SelectedRow();
  if (row >= 0) {
    nickname_ = list_->GetItemText(row, 0);
    ipAddress_ = list_->GetItemText(row, 1);
    cid_ = list_->GetItemText(row, 3);
    SelectType(list_->GetItemText(row, 2));
  }
  WriteEdits();
  UpdateFieldStates();
}

bool CCameraAddDlg::ValidateInput(int changedRow) {
  CTormavexJdtblParam input(nickname_, CodeFromModelName(TypeText()), ipAddress_, cid_, 1, 0, -1, "");
  if (input.IsQvSeries() || input.IsWkSeries() || input.IsHeadModel()) ipAddress_ = "0.0.0.0";
  NormalizeIpText(ipAddress_);
  if (nickname_.empty() || cid_.empty() || ipAddress_.empty()) {
    win::messageBox(LoadString(kStrVacantField), {}, win::MB_OK, static_cast<QWidget*>(this));
    return false;
  }
  if (!ulvo::IsValidBaseName(nickname_)) {
    win::messageBox(LoadString(kStrInvalidName), {}, win::MB_OK, static_cast<QWidget*>(this));
    return false;
  }
  // An address the camera cannot have (999.300.1.2) is refused with the reason, where it was
  // saved into the camera table without a word.
  if (!IsAcceptableAddress(ipAddress_)) {
    win::messageBox(CamSelFormat(LoadString(kStrNotAnAddress), {ipAddress_}), {}, win::MB_OK | win::MB_ICONWARNING,
                    static_cast<QWidget*>(this));
    return false;
  }
  return CheckDuplicates(changedRow);
}

bool CCameraAddDlg::CheckDuplicates(int changedRow) {
  if (types_->currentIndex() < 0) return false;
  const bool voka = TypeText() == "voka";
  for (int r = 0; r < list_->GetItemCount(); ++r) {
    if (r == changedRow) continue;
    const std::string name = list_->GetItemText(r, 0);
    const std::string rowCode = CodeFromModelName(list_->GetItemText(r, 2));
    const std::string rowIp = rowCode == "qv1" || rowCode == "qv1 " ? "0.0.0.0" : list_->GetItemText(r, 1);
    const std::string rowCid = list_->GetItemText(r, 3);
    const bool sameName = name == nickname_;
    const bool sameIp = !ipAddress_.empty() && ipAddress_ != "0.0.0.0" && ipAddress_ == rowIp;
    const bool sameCid = !voka && (rowCid == cid_ || AddDlgNumber(rowCid) == AddDlgNumber(cid_));
    if (!sameName && !sameIp && !sameCid) continue;
    std::string text;
    if (sameName) {
      text = CamSelFormat(LoadString(kStrSameName), {name});
    } else if (sameIp) {
      text = CamSelFormat(LoadString(kStrSameAddress), {rowIp});
      if (sameCid) text += "\n" + CamSelFormat(LoadString(kStrSameCid), {rowCid});
    } else {
      text = CamSelFormat(LoadString(kStrSameCid), {rowCid});
    }
    return win::messageBox(text, {}, win::MB_OKCANCEL, static_cast<QWidget*>(this)) == win::IDOK;
  }
  return true;
}

void CCameraAddDlg::SetRow(int row) {
  list_->SetItemText(row, 0, nickname_);
  list_->SetItemText(row, 1, ipAddress_);
  list_->SetItemText(row, 2, TypeText());
  list_->SetItemText(row, 3, cid_);
}

void CCameraAddDlg::OnAdd() {
  ReadEdits();
  if (!ValidateInput(-1)) return;
  const int count = list_->GetItemCount();
  const int selected = SelectedRow();
  const int at = selected < 0 || count == 0 || selected == count - 1 ? count : selected;
  const int row = list_->InsertItem(at, std::string());
  SelectRow(row);
  list_->scrollToItem(list_->item(row, 0));
  cid_ = std::to_string(AddDlgNumber(cid_));
  SetRow(row);
  UpdateButtons();
}

void CCameraAddDlg::OnChange() {
  ReadEdits();
  const int row = SelectedRow();
  if (row < 0) return;
  if (!ValidateInput(row)) return;
  cid_ = std::to_string(AddDlgNumber(cid_));
  SetRow(row);
}

void CCameraAddDlg::OnDelete() {
  const int row = SelectedRow();
  if (row < 0) return;
  list_->DeleteItem(row);
  const int count = list_->GetItemCount();
  SelectRow(row < count ? row : count - 1);
  UpdateButtons();
}

void CCameraAddDlg::OnColumnClick(int column) {
  sortColumn_ = column;
  const int rows = list_->GetItemCount(), columns = list_->GetColumnCount();
  std::vector<std::vector<std::string>> texts(static_cast<size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) texts[static_cast<size_t>(r)].push_back(list_->GetItemText(r, c));
    list_->SetItemData(r, static_cast<std::uintptr_t>(r));
  }
  const bool numeric = column == 1 || column == 4;
  const bool descending = sortDescending_;
  list_->SortItems(
      [&](std::uintptr_t a, std::uintptr_t b, std::uintptr_t) {
        if (column < 0 || column >= columns) return 0;
        const std::string& x = texts[a][static_cast<size_t>(column)];
        const std::string& y = texts[b][static_cast<size_t>(column)];
        int order = 0;
        if (numeric) {
          const long nx = AddDlgNumber(x), ny = AddDlgNumber(y);
          order = nx < ny ? -1 : nx > ny ? 1 : 0;
        } else {
          order = x.compare(y) < 0 ? -1 : x.compare(y) > 0 ? 1 : 0;
        }
        return descending ? -order : order;
      },
      0);
  sortDescending_ = !sortDescending_;
}

void CCameraAddDlg::OnHelp() {
  win::messageBox(LoadString(kStrJdModelLegend), {}, win::MB_OK | win::MB_ICONQUESTION, static_cast<QWidget*>(this));
}

void CCameraAddDlg::OnOK() {
  table_.entries.clear();
  for (int r = 0; r < list_->GetItemCount(); ++r) {
    CTormavexJdtblParam e(list_->GetItemText(r, 0), CodeFromModelName(list_->GetItemText(r, 2)),
                          list_->GetItemText(r, 1), list_->GetItemText(r, 3), 1, 0, -1, "");
    if (e.IsQvSeries() || e.IsHeadModel()) e.ipAddress = "0.0.0.0";
    table_.entries.push_back(std::move(e));
  }
  for (const CTormavexJdtblParam& e : unlisted_) table_.entries.push_back(e);
  if (!table_.Save(settings_.cameraTablePath)) {
    win::messageBox(table_.LastErrorText(), {}, win::MB_OK, static_cast<QWidget*>(this));
    return;
  }
  EndDialog(1);
}

}  // namespace pelmora
