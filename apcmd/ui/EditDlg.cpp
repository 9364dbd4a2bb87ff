#include "apcmd/ui/EditDlg.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cerrno>
#include <cinttypes>

#include "apcmd/core/ApCmdFiles.h"
#include "apcmd/core/ProgramFiles.h"
#include "apcmd/core/TextFields.h"
#include "apcmd/core/Texts.h"
#include "apcmd/ui/Lists.h"
#include "apcmd/ui/OptionDlg.h"
#include "apcmd/ui/SaveEndDlg.h"
#include "common/ui/DialogControls.h"
#include "common/ui/NumberEdit.h"
#include "common/ui/UiHooks.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/LocalTime.h"
#include "ulvolib/Utility/ulvoException.h"

namespace qvapcmd {

namespace {

namespace pw = platform::window;

constexpr int kEditIds[kTypedInputs] = {1012, 1014, 1023, 1025};
constexpr int kSpinIds[kTypedInputs] = {1021, 1028, 1030, 1032};
constexpr int kComboIds[kSelectionInputs] = {1013, 1022, 1024};
constexpr int kGroupId = 1029;
constexpr int kAdd = 1015, kModify = 1016, kInsert = 1017, kDelete = 1018, kOption = 1019, kSave = 1020,
              kLoad = 1026;
constexpr int kEditLengthLimit = 11;
constexpr int kArgumentsTop = 48;  // below the top of the group box
constexpr int kEditHeight = 22;
constexpr int kComboHeight = 24;
constexpr int kSpinWidth = 18;
constexpr int kTooManyArguments = 1019;
constexpr const char* kCaption = "QVAPCmdEdit";
constexpr const char* kDrpName = "SEQUENCE.DAT";
// Commands whose text arguments take any text (the others: numbers only).
constexpr const char* kFreeTextCommands[] = {"P_COMMENT", "R_COMMENT", "OSD_STYLE"};

QString Q(const std::string& s) { return QString::fromStdString(s); }

QLabel* Label(QWidget* parent, const std::string& text, int x, int y, int w, int h) {
  auto* label = new QLabel(Q(text), parent);
  label->setGeometry(x, y, w, h);
  return label;
}

std::string Binary(uint64_t v) {
  if (v == 0) return "0";
  std::string s;
  for (; v; v >>= 1) s.insert(s.begin(), static_cast<char>('0' + (v & 1)));
  return s;
}

}  // namespace

std::string CArgWnd::WindowText() const {
  if (edit) return edit->text().toStdString();
  if (combo) return combo->currentIndex() < 0 ? std::string() : combo->currentText().toStdString();
  return {};
}

CQvApEditDlg::CQvApEditDlg(QWidget* parent) : CBaseDialog(129, parent) { Build(); }

CQvApEditDlg::~CQvApEditDlg() = default;

void CQvApEditDlg::Build() {
  setWindowTitle(Q(Text(1001)));
  setFixedSize(780, 560);
  Label(this, Text(1002), 10, 8, 200, 18);
  seqList_ = new CQvApEditListCtrl(this);
  seqList_->setGeometry(10, 28, 360, 476);
  auto* commands = new QGroupBox(Q(Text(1003)), this);
  commands->setGeometry(380, 8, 170, 300);
  cmdList_ = new CQvApCmdList(this);
  cmdList_->setGeometry(390, 30, 150, 268);
  argGroup_ = new QGroupBox(Q(Text(1004)), this);
  argGroup_->setObjectName(QStringLiteral("id%1").arg(kGroupId));
  argGroup_->setGeometry(560, 8, 210, 300);
  const int x = 570, width = 190;
  for (int i = 0; i < kTypedInputs; ++i) {
    edits_[i] = new CArgumentEdit(this);
    edits_[i]->setObjectName(QStringLiteral("id%1").arg(kEditIds[i]));
    edits_[i]->setGeometry(x, 8 + kArgumentsTop + i * (kEditHeight + 2), width - kSpinWidth, kEditHeight);
    edits_[i]->setAttribute(Qt::WA_InputMethodEnabled, false);
    spins_[i] = new pelmora::UpDown(1, this);
    spins_[i]->setObjectName(QStringLiteral("id%1").arg(kSpinIds[i]));
  }
  for (int j = 0; j < kSelectionInputs; ++j) {
    combos_[j] = new QComboBox(this);
    combos_[j]->setObjectName(QStringLiteral("id%1").arg(kComboIds[j]));
    combos_[j]->setGeometry(x, 160 + j * (kComboHeight + 2), width, kComboHeight);
  }
  auto* description = Label(this, {}, 380, 316, 390, 20);
  description->setObjectName(QStringLiteral("id1036"));
  auto* help = Label(this, {}, 380, 340, 390, 164);
  help->setObjectName(QStringLiteral("id1035"));
  help->setWordWrap(true);
  help->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  const struct {
    int id, text, x;
  } buttons[] = {{kAdd, 1005, 10},     {kModify, 1006, 100}, {kInsert, 1007, 190}, {kDelete, 1008, 280},
                 {kOption, 1009, 500}, {kSave, 1010, 590},   {kLoad, 1011, 680}};
  for (const auto& b : buttons) {
    auto* button = new QPushButton(Q(Text(b.text)), this);
    button->setObjectName(QStringLiteral("id%1").arg(b.id));
    button->setAutoDefault(false);
    button->setGeometry(b.x, 518, 86, 28);
  }
  Button(kLoad)->hide();

  // On the selection, not on the current row: a click moves the current row before it selects,
  // so the current-row signal would lay out the previously selected command's arguments.
  connect(cmdList_, &QListWidget::itemSelectionChanged, this, [this] { OnSelchangeCommandList(); });
  // Also a click that hits no row: it leaves no row selected, and the row buttons go off.
  connect(seqList_, &CQvApEditListCtrl::Clicked, this, [this] { OnClickSequence(); });
  connect(Button(kAdd), &QPushButton::clicked, this, [this] { OnAdd(); });
  connect(Button(kModify), &QPushButton::clicked, this, [this] { OnModify(); });
  connect(Button(kInsert), &QPushButton::clicked, this, [this] { OnInsert(); });
  connect(Button(kDelete), &QPushButton::clicked, this, [this] { OnDelete(); });
  connect(Button(kOption), &QPushButton::clicked, this, [this] { OnOption(); });
  connect(Button(kSave), &QPushButton::clicked, this, [this] { OnSave(); });
  connect(Button(kLoad), &QPushButton::clicked, this, [this] { OnLoad(); });
}

QWidget* CQvApEditDlg::Control(int id) const { return findChild<QWidget*>(QStringLiteral("id%1").arg(id)); }

QPushButton* CQvApEditDlg::Button(int id) const {
  return findChild<QPushButton*>(QStringLiteral("id%1").arg(id));
}

void CQvApEditDlg::SetEnabled(int id, bool enabled) {
  if (QWidget* w = Control(id)) w->setEnabled(enabled);
}

void CQvApEditDlg::Message(const std::string& text) { pw::messageBox(text, kCaption, pw::MB_OK, this); }

bool CQvApEditDlg::OnInitDialog() {
  seqList_->Setup(Text(kIdsColumnNumber), Text(kIdsColumnCommand));
  cmdList_->FillTemplates();
  for (CArgumentEdit* edit : edits_) edit->SetFilterOn(true);
  UpdateButtons();
  ClearArguments();
  settingsPath = SettingsPath();
  settings.Read(settingsPath);
  // The browser and Load start in the folders: the default one exists from the first start on.
  MakeDefaultCommandFolder(settings.backupFolder);
  MakeDefaultCommandFolder(settings.saveFolder);
  Button(kLoad)->setVisible(settings.loadVisible);
  return true;
}

void CQvApEditDlg::keyPressEvent(QKeyEvent* event) {
  // Neither Enter nor Escape ends the editor; it closes through its window's close box.
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      event->accept();
      return;
    default:
      CBaseDialog::keyPressEvent(event);
  }
}

void CQvApEditDlg::ClearArguments() {
  args_.clear();
  comment1.ClearComment(this);
  comment2.ClearComment(this);
  argGroup_->setTitle(Q(Text(kIdsArguments)));
  for (const QMetaObject::Connection& c : spinLinks_) disconnect(c);
  spinLinks_.clear();
  for (auto* e : edits_) e->hide();
  for (auto* c : combos_) c->hide();
  for (auto* s : spins_) s->hide();
}

bool CQvApEditDlg::ShowArguments(const std::string& name) {
  ClearArguments();
  const CQVPcCmdParam* entry = engine.table.Find(name);
  if (!entry) return true;  // nothing to lay out; Add then tells that the command is unknown
  int typed = 0, selections = 0;
  for (const CQVPcCmdSubParam& a : entry->args) (a.kind == "SEL" ? selections : typed)++;
  if (typed > kTypedInputs || selections > kSelectionInputs) {
    // No inputs for the extra arguments: such a command cannot be edited here.
    Message(Format(kTooManyArguments, name.c_str(), kTypedInputs, kSelectionInputs));
    return false;
  }
  argGroup_->setTitle(Q(name));
  comment1.ShowComment(this, name);
  comment2.ShowComment(this, name);
  const CPcApCmdData* defaults = cmdList_->FindTemplate(name);
  const bool freeText = std::any_of(std::begin(kFreeTextCommands), std::end(kFreeTextCommands),
                                    [&](const char* n) { return name == n; });
  const int x = edits_[0]->x(), width = combos_[0]->width();
  int y = argGroup_->y() + kArgumentsTop;
  int k = 0, j = 0;
  for (size_t pos = 0; pos < entry->args.size(); ++pos) {
    const CQVPcCmdSubParam& a = entry->args[pos];
    CArgWnd input;
    static_cast<CQVPcCmdSubParam&>(input) = a;
    if (a.kind == "SEL") {
      QComboBox* combo = combos_[j++];
      combo->clear();
      std::vector<std::string> sorted = a.choices;
      std::stable_sort(sorted.begin(), sorted.end(), [](const std::string& l, const std::string& r) {
        return Q(l).compare(Q(r), Qt::CaseInsensitive) < 0;
      });
      for (const std::string& c : sorted) combo->addItem(Q(c));
      combo->setGeometry(x, y, width, combo->height());
      combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
      combo->show();
      y += kEditHeight;
      input.combo = combo;
    } else {
      CArgumentEdit* edit = edits_[k];
      pelmora::UpDown* spin = spins_[k];
      ++k;
      edit->setGeometry(x, y, width - kSpinWidth, edit->height());
      y += edit->height() + 2;
      edit->setMaxLength(kEditLengthLimit);
      edit->SetFilterOn(true);
      std::string text;
      if (a.kind == "VAL") text = std::to_string(a.smin);
      else if (a.kind == "BIN") text = Binary(a.umin);
      else if (a.kind == "HEX") text = FormatText("%" PRIx64, a.umin);
      else text = "TEXT";
      // A minus is kept where the argument's range goes below 0 and refused with a word where
      // it does not (hexadecimal and binary arguments have none).
      edit->SetNegativeRefused(nullptr);
      if ((a.kind == "VAL" && a.smin >= 0) || a.kind == "BIN" || a.kind == "HEX") {
        const std::string low = a.kind == "VAL" ? std::to_string(a.smin)
                                : a.kind == "HEX" ? FormatText("0x%" PRIx64, a.umin) : std::to_string(a.umin);
        const std::string high = a.kind == "VAL" ? std::to_string(a.smax)
                                 : a.kind == "HEX" ? FormatText("0x%" PRIx64, a.umax) : std::to_string(a.umax);
        const std::string refusal = Format(kIdsNoNegativeValue, static_cast<int>(pos), low.c_str(), high.c_str());
        edit->SetNegativeRefused([this, refusal] { Message(refusal); });
      }
      if (a.kind == "TEXT") {
        spin->hide();
        spin->setEnabled(false);
        edit->setMaxLength(a.maxLen >= 1 ? a.maxLen : 32767);
        edit->SetFilterOn(!freeText);
      } else {
        // The up-down range: the low 32 bits of the signed range (0 to 0 for BIN and HEX).
        const int lo = static_cast<int32_t>(static_cast<uint32_t>(a.smin));
        const int hi = static_cast<int32_t>(static_cast<uint32_t>(a.smax));
        spin->setEnabled(true);
        spin->setGeometry(edit->x() + edit->width(), edit->y(), kSpinWidth, edit->height());
        spin->show();
        spinLinks_.push_back(connect(spin, &pelmora::UpDown::deltaPos, edit, [edit, lo, hi](int delta) {
          const long long value = std::clamp<long long>(ReadInt64(edit->text().toStdString()) + delta,
                                                        std::min(lo, hi), std::max(lo, hi));
          edit->setText(QString::number(value));
        }));
      }
      if (defaults && pos < defaults->args.size()) text = defaults->args[pos];
      edit->setText(Q(text));
      edit->show();
      input.edit = edit;
    }
    args_.push_back(std::move(input));
  }
  return true;
}

bool CQvApEditDlg::ValidateArguments() {
  const std::string name = cmdList_->SelectedName();
  if (name.empty()) return false;
  const CQVPcCmdParam* entry = engine.table.Find(name);
  if (!entry) {
    Message(Format(kIdsUndefinedCommand, name.c_str()));
    return false;
  }
  if (args_.size() != entry->args.size()) return false;  // no inputs for its arguments
  for (size_t i = 0; i < args_.size(); ++i) {
    const std::string text = args_[i].WindowText();
    if (text.empty()) {
      Message(Format(kIdsParamEmpty, static_cast<int>(i)));
      return false;
    }
    try {
      args_[i].Check(text);
    } catch (const ulvo::ulvoException& e) {
      Message(Format(kIdsParamIllegal, static_cast<int>(i)) + "\n" + e.message);
      return false;
    }
  }
  return true;
}

std::vector<std::string> CQvApEditDlg::CollectTokens() const {
  std::vector<std::string> tokens{cmdList_->SelectedName()};
  for (const CArgWnd& a : args_) tokens.push_back(a.WindowText());
  return tokens;
}

void CQvApEditDlg::UpdateButtons() {
  SetEnabled(kOption, true);
  SetEnabled(kSave, true);
  if (seqList_->rowCount() == 0)
    for (int id : {kAdd, kModify, kInsert, kDelete, kSave}) SetEnabled(id, false);
}

void CQvApEditDlg::OnSelchangeCommandList() {
  SetEnabled(kAdd, ShowArguments(cmdList_->SelectedName()));
}

void CQvApEditDlg::OnClickSequence() {
  const int row = seqList_->SelectedRow();
  bool selected = false;
  if (row >= 0 && static_cast<size_t>(row) < seq_.Size()) {
    const CCmdSeq::Tokens& tokens = seq_.Entries()[static_cast<size_t>(row)];
    cmdList_->SelectCommand(tokens[0]);
    const std::string name = cmdList_->SelectedName();
    selected = !name.empty();
    if (selected) FillArguments(name, tokens);
  }
  for (int id : {kModify, kInsert, kDelete}) SetEnabled(id, selected);
}

void CQvApEditDlg::FillArguments(const std::string& name, const std::vector<std::string>& tokens) {
  if (!ShowArguments(name)) return;
  for (size_t i = 0; i < args_.size() && i + 1 < tokens.size(); ++i) {
    const QString token = Q(tokens[i + 1]);
    if (args_[i].combo) {
      const int found = args_[i].combo->findText(token, Qt::MatchFixedString);
      if (found >= 0) args_[i].combo->setCurrentIndex(found);
    } else if (args_[i].edit) {
      args_[i].edit->setText(token);
    }
  }
}

void CQvApEditDlg::OnAdd() {
  if (ValidateArguments()) {
    const std::vector<std::string> tokens = CollectTokens();
    seq_.Append(tokens);
    seqList_->AppendRow(tokens);
    seq_.DebugOut();
    ClearArguments();
    cmdList_->ClearSelection();
  }
  SetEnabled(kSave, seqList_->rowCount() > 0);
}

void CQvApEditDlg::OnModify() {
  const int row = seqList_->SelectedRow();
  if (ValidateArguments() && row >= 0) {
    const std::vector<std::string> tokens = CollectTokens();
    seq_.Replace(static_cast<size_t>(row), tokens);
    seqList_->SetRow(row, tokens);
    seq_.DebugOut();
    SetEnabled(kSave, true);
  } else {
    SetEnabled(kSave, false);
  }
}

void CQvApEditDlg::OnInsert() {
  const int row = seqList_->SelectedRow();
  if (ValidateArguments() && row >= 0) {
    const std::vector<std::string> tokens = CollectTokens();
    seq_.InsertBefore(static_cast<size_t>(row), tokens);
    seqList_->InsertRowBefore(row, tokens);
    seqList_->selectRow(row + 1);  // the selected row moved down
    seq_.DebugOut();
    SetEnabled(kSave, true);
  } else {
    SetEnabled(kSave, false);
  }
}

void CQvApEditDlg::OnDelete() {
  const int row = seqList_->SelectedRow();
  if (row >= 0) {
    seq_.Remove(static_cast<size_t>(row));
    seqList_->DeleteRow(row);
    seq_.DebugOut();
    ClearArguments();
    cmdList_->ClearSelection();
  }
  UpdateButtons();
  for (int id : {kAdd, kModify, kInsert, kDelete}) SetEnabled(id, false);
}

void CQvApEditDlg::OnSave() {
  const ulvo::LocalTime t = ulvo::toLocalTime(clock ? clock() : std::time(nullptr));
  const std::string name =
      FormatText("%d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  const std::string pcPath = settings.backupFolder + "/" + name + ".APF";
  const std::string drpPath = settings.saveFolder + "/" + kDrpName;
  for (const std::string& path : {drpPath, pcPath}) {
    if (FileExists(path) &&
        pw::messageBox(Format(kIdsOverwrite, path.c_str()), kCaption, pw::MB_YESNO | pw::MB_ICONQUESTION, this) != pw::IDYES)
      return;
  }
  if (!WritePcCommandFile(pcPath, seq_.Entries())) {
    CSaveEndDlg(Format(kIdsFileSaveFailed, pcPath.c_str()), this).DoModal();
    return;
  }
  engine.results.clear();
  engine.Convert(pcPath, drpPath);
  CSaveEndDlg(engine.results, this).DoModal();
}

std::string CQvApEditDlg::ChooseLoadFile() {
  if (chooseLoadFile) return chooseLoadFile(settings.backupFolder);
  QFileDialog dialog(this, Q(Text(1018)), Q(settings.backupFolder), Q(Text(1022)));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(QStringLiteral("APF"));
  dialog.selectFile(QStringLiteral("QVCMD.APF"));
  if (pelmora::UiRunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front().toStdString();
}

void CQvApEditDlg::OnLoad() {
  const std::string path = ChooseLoadFile();
  if (path.empty()) return;
  CPcApCmd pc;
  if (!pc.Read(path, engine.table)) {
    std::vector<std::string> texts{Format(kIdsErrorDetected, path.c_str())};
    texts.insert(texts.end(), pc.errors.begin(), pc.errors.end());
    CSaveEndDlg(texts, this).DoModal();
    return;
  }
  seq_.Clear();
  seqList_->DeleteAllRows();
  for (const CPcApCmdData& c : pc.commands) {
    std::vector<std::string> tokens{c.name};
    tokens.insert(tokens.end(), c.args.begin(), c.args.end());
    seq_.Append(tokens);
    seqList_->AppendRow(tokens);
  }
  UpdateButtons();
}

void CQvApEditDlg::OnOption() {
  CQvApEdtOptionDlg dialog(this);
  dialog.pcFolder = settings.backupFolder;
  dialog.drpFolder = settings.saveFolder;
  if (dialog.DoModal() != 1) return;
  settings.backupFolder = dialog.pcFolder;
  settings.saveFolder = dialog.drpFolder;
  errno = 0;
  if (!settings.WriteFolders(settingsPath)) {
    const long error = errno;
    Message(Format(kIdsIniSaveFailed, settings.backupFolder.c_str(), error));
  }
}

}  // namespace qvapcmd
