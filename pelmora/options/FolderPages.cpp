#include "pelmora/options/FolderPages.h"

#include <QLineEdit>
#include <QPushButton>

#include "common/ui/FolderBrowser.h"
#include "common/ui/PathFunctions.h"
#include "pelmora/convdlg/JpegQualityDlg.h"
#include "pelmora/options/src/PageControls.h"
#include "pelmora/shell/ActivityLogPaths.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/PathUtil.h"

namespace pelmora {

using namespace options_detail;
namespace pw = platform::window;

namespace {

constexpr int kFolderTemplate = 260, kAutoFcvTemplate = 293, kLogTemplate = 399, kTumblevoxTemplate = 451;
constexpr int kEditLoad = 1271, kBrowseLoad = 1272, kEditSave = 1167, kBrowseSave = 1165, kEditSnap = 1273,
              kBrowseSnap = 1274, kEditConv = 1275, kBrowseConv = 1276, kGroupConv = 1916, kCheckAutoSave = 1502,
              kCheckKeepFolder = 1503;
constexpr int kEditFcvFile = 1212, kCheckAutoApply = 1213, kBrowseFcv = 1165;
constexpr int kEditDays = 1491, kSpinDays = 1492, kLogFolders = 1493;
constexpr int kComboSaveType = 1388, kStaticQuality = 1794, kButtonQuality = 1391;
constexpr int kMaxPathText = 2048;
constexpr int kStringNewFolder = 568, kStringRetryFolders = 4128, kStringLogFolders = 828;

const char* const kTumblevoxTypes[] = {"Bitmap (24bit) (*.bmp)", "Bitmap (Monochrome) (*.bmp)", "TIFF (24bit) (*.tif)",
                                       "TIFF (Monochrome) (*.tif)", "JPEG (*.jpg)"};

bool RunFolderBrowser(QWidget* owner, const std::string& start, std::string& chosen) {
  CSHBFolder browser(start);
  CSHBFolder::SetNewFolderText(LoadString(kStringNewFolder).c_str());
  return browser.Browse({}, chosen, owner);
}

void EnableOkOf(QWidget* page, bool enable) {
  for (QWidget* w = page->parentWidget(); w; w = w->parentWidget()) {
    if (auto* sheet = qobject_cast<COptionPropertySheetBase*>(w)) {
      EnableControl(sheet, kIdOk, enable);
      return;
    }
  }
}

// Asks string 4128 with the missing folders; true when the user wants to retry (stay).
bool AskRetryFolders(QWidget* owner, const std::string& lines) {
  const int answer = pw::messageBox(FormatText(LoadString(kStringRetryFolders).c_str(), lines.c_str()), {},
                                    pw::MB_YESNO | pw::MB_ICONWARNING, owner);
  return answer == pw::IDYES;
}

}  // namespace

COptionPage::COptionPage(unsigned templateId, const QString& caption, QWidget* parent)
    : CFontSetPropertyPage(templateId, caption, parent) {}

void COptionPage::EnableSheetOk(bool enable) { EnableOkOf(this, enable); }

CPrescriptFolderPage::CPrescriptFolderPage(QWidget* parent) : COptionPage(kFolderTemplate, tr("Default Folder"), parent) {
  auto* grid = new QGridLayout(this);
  const struct {
    int edit, browse, group;
    const char* caption;
  } rows[] = {{kEditLoad, kBrowseLoad, 0, "Default folder for loading data"},
              {kEditSave, kBrowseSave, 0, "Default folder for saving data"},
              {kEditSnap, kBrowseSnap, 0, "Snap Shot Image Folder / Display Composite Image Folder"},
              {kEditConv, kBrowseConv, kGroupConv, "Folder preservation of conversion configuration file"}};
  int row = 0;
  for (const auto& r : rows) {
    auto* box = AddGroup(this, grid, r.group, tr(r.caption), row++, 0);
    auto* edit = AddEdit(box, r.edit, 0, 0);
    edit->setMaxLength(kMaxPathText);
    connect(AddButton(box, r.browse, tr("Browse.."), 0, 1), &QPushButton::clicked, this,
            [this, id = r.edit] { OnBrowse(id); });
    connect(edit, &QLineEdit::textEdited, this, [this, id = r.edit] {
      TakeValues();
      CheckFolder(ControlText(this, id));
    });
  }
  auto* box = AddGroup(this, grid, 0, {}, row, 0);
  connect(AddCheck(box, kCheckAutoSave, tr("Auto-saving the camera parameter file(*.prm) at downloading the pkv file."), 0),
          &QCheckBox::clicked, this, [this](bool on) { autoSaveParams = on; });
  connect(AddCheck(box, kCheckKeepFolder,
                   tr("It preserves the folder that was opened/preserved ahead at the end. \n(Only default folder "
                      "loading/saving applied. )"),
                   1),
          &QCheckBox::clicked, this, [this](bool on) { keepLastFolder = on; });
  browse = [this](const std::string& start, std::string& chosen) { return RunFolderBrowser(this, start, chosen); };
}

void CPrescriptFolderPage::TakeValues() {
  loadFolder = ControlText(this, kEditLoad);
  saveFolder = ControlText(this, kEditSave);
  snapFolder = ControlText(this, kEditSnap);
  convFolder = ControlText(this, kEditConv);
}

void CPrescriptFolderPage::PutValues() {
  SetControlText(this, kEditLoad, loadFolder);
  SetControlText(this, kEditSave, saveFolder);
  SetControlText(this, kEditSnap, snapFolder);
  SetControlText(this, kEditConv, convFolder);
}

bool CPrescriptFolderPage::OnInitDialog() {
  COptionPage::OnInitDialog();
  PutValues();
  SetChecked(this, kCheckAutoSave, autoSaveParams != 0);
  SetChecked(this, kCheckKeepFolder, keepLastFolder != 0);
  for (int id : {kGroupConv, kEditConv, kBrowseConv}) ShowControl(this, id, showConvFolder != 0);
  return true;
}

bool CPrescriptFolderPage::CheckFolder(const std::string& folder) {
  if (!IsFolderPath(folder)) return false;
  EnableSheetOk(true);
  return true;
}

void CPrescriptFolderPage::OnBrowse(int editId) {
  TakeValues();
  std::string chosen;
  if (browse && browse(ControlText(this, editId), chosen)) SetControlText(this, editId, chosen);
  TakeValues();
  PutValues();
  CheckFolder(ControlText(this, editId));
}

bool CPrescriptFolderPage::OnKillActive() {
  TakeValues();
  PutValues();
  if (suppress) return true;
  std::string missing;
  std::vector<const std::string*> folders = {&loadFolder, &saveFolder, &snapFolder};
  if (showConvFolder) folders.push_back(&convFolder);
  for (const std::string* folder : folders) {
    if (!CheckFolder(*folder)) missing += *folder + "\n";
  }
  if (!missing.empty()) {
    missing.pop_back();
    if (AskRetryFolders(this, missing)) return false;
  }
  return true;
}

CAutoFcvSettingPage::CAutoFcvSettingPage(QWidget* parent) : COptionPage(kAutoFcvTemplate, tr("Auto Conversion"), parent) {
  auto* grid = new QGridLayout(this);
  auto* box = AddGroup(this, grid, 0, {}, 0, 0);
  AddLabel(box, 1214, tr("Auto Conversion Setting File"), 0, 0);
  auto* edit = AddEdit(box, kEditFcvFile, 1, 0);
  connect(AddButton(box, kBrowseFcv, tr("Browse.."), 1, 1), &QPushButton::clicked, this, [this] { OnBrowse(); });
  connect(AddCheck(box, kCheckAutoApply, tr("Apply above setting automatically when opening PKVD"), 2, 0, 2),
          &QCheckBox::clicked, this, [this](bool on) {
            if (on) Check();
          });
  connect(edit, &QLineEdit::textChanged, this, [this] { Check(); });
}

bool CAutoFcvSettingPage::OnInitDialog() {
  COptionPage::OnInitDialog();
  SetControlText(this, kEditFcvFile, file);
  SetChecked(this, kCheckAutoApply, autoApply != 0);
  return true;
}

bool CAutoFcvSettingPage::Check() {
  const std::string text = ControlText(this, kEditFcvFile);
  bool valid = true;
  if (text.empty()) {
    SetChecked(this, kCheckAutoApply, false);
  } else {
    valid = ulvo::FileExistsByPattern(text);
  }
  file = text;
  EnableSheetOk(valid);
  if (!valid) SetChecked(this, kCheckAutoApply, false);
  return valid;
}

void CAutoFcvSettingPage::OnBrowse() {
  std::string chosen = file;
  if (chooseFile && chooseFile(chosen)) {
    file = chosen;
    SetControlText(this, kEditFcvFile, file);
  }
}

bool CAutoFcvSettingPage::OnKillActive() {
  if (!Check()) return false;
  autoApply = IsChecked(this, kCheckAutoApply) ? 1 : 0;
  return true;
}

CLogSavePage::CLogSavePage(QWidget* parent) : COptionPage(kLogTemplate, tr("Log Save"), parent) {
  auto* grid = new QGridLayout(this);
  auto* box = AddGroup(this, grid, 0, {}, 0, 0);
  AddLabel(box, 0, tr("The Log files are preserved for"), 0, 0);
  AddEdit(box, kEditDays, 0, 1);
  auto* spin = AddUpDown(box, kSpinDays, 1, 0, 2);
  AddLabel(box, 0, tr("days."), 0, 3);
  AddLabel(box, 0, tr("The Log files are not deleted at the setting of 0 days."), 1, 0, 4);
  AddLabel(box, kLogFolders, {}, 2, 0, 4);
  connect(spin, &UpDown::deltaPos, this, [this](int delta) {
    const int value = std::clamp(Q(ControlText(this, kEditDays)).toInt() + delta, 0, kMaxDays);
    SetControlText(this, kEditDays, std::to_string(value));
  });
}

bool CLogSavePage::OnInitDialog() {
  COptionPage::OnInitDialog();
  SetControlText(this, kEditDays, std::to_string(days));
  // Where the camera servers keep their activity logs: the QV series', the jd series', and on the
  // VOKA Eye's line the QV series' folder again.
  const std::string v5 = GetV5ActivityLogPath(), v3 = GetV3ActivityLogPath();
  SetControlText(this, kLogFolders, FormatText(LoadString(kStringLogFolders).c_str(), v5.c_str(), v3.c_str(), v5.c_str()));
  return true;
}

bool CLogSavePage::OnKillActive() {
  bool ok = false;
  const int value = Q(ControlText(this, kEditDays)).trimmed().toInt(&ok);
  if (!ok || value < 0 || value > kMaxDays) {
    pw::messageBox(FormatText("Please enter an integer between %d and %d.", 0, kMaxDays), {},
                   pw::MB_OK | pw::MB_ICONEXCLAMATION, static_cast<QWidget*>(this));
    if (auto* edit = Control<QLineEdit>(this, kEditDays)) edit->setFocus();
    return false;
  }
  days = value;
  return true;
}

CTumblevoxSettingPage::CTumblevoxSettingPage(QWidget* parent)
    : COptionPage(kTumblevoxTemplate, tr("One-shot Conversion"), parent) {
  auto* grid = new QGridLayout(this);
  auto* folderBox = AddGroup(this, grid, 0, tr("Default folder for saving data"), 0, 0);
  AddEdit(folderBox, kEditSave, 0, 0)->setMaxLength(kMaxPathText);
  connect(AddButton(folderBox, kBrowseSave, tr("Browse..."), 0, 1), &QPushButton::clicked, this, [this] {
    folder = ControlText(this, kEditSave);
    std::string chosen;
    if (RunFolderBrowser(this, folder, chosen)) folder = chosen;
    SetControlText(this, kEditSave, folder);
    if (IsFolderPath(folder)) EnableSheetOk(true);
  });
  auto* typeBox = AddGroup(this, grid, 0, {}, 1, 0);
  AddLabel(typeBox, 0, tr("Save as type"), 0, 0);
  connect(AddCombo(typeBox, kComboSaveType, 0, 1), qOverload<int>(&QComboBox::activated), this,
          [this] { OnTypeChange(); });
  AddLabel(typeBox, 0, tr("JPEG Image Quality "), 1, 0);
  AddLabel(typeBox, kStaticQuality, {}, 1, 1);
  connect(AddButton(typeBox, kButtonQuality, tr("Image Quality Setting"), 1, 2), &QPushButton::clicked, this,
          [this] { OnQuality(); });
  chooseQuality = [this](int& value) {
    JpegQualityDlg dialog(value, true, this);
    if (dialog.DoModal() != kIdOk) return false;
    value = dialog.quality;
    return true;
  };
}

void CTumblevoxSettingPage::ShowQuality() {
  SetControlText(this, kStaticQuality, saveType == 4 ? std::to_string(quality / 100) : std::string("---"));
  EnableControl(this, kButtonQuality, saveType == 4);
}

bool CTumblevoxSettingPage::OnInitDialog() {
  COptionPage::OnInitDialog();
  SetControlText(this, kEditSave, folder);
  auto* combo = Control<QComboBox>(this, kComboSaveType);
  for (int index : {3, 2, 1, 0, 4}) combo->addItem(QString::fromUtf8(kTumblevoxTypes[index]));
  if (saveType >= 0 && saveType <= 4) combo->setCurrentIndex(combo->findText(QString::fromUtf8(kTumblevoxTypes[saveType])));
  ShowQuality();
  return true;
}

void CTumblevoxSettingPage::OnTypeChange() {
  const std::string text = ComboText(this, kComboSaveType);
  saveType = 0;
  for (int i = 0; i < 5; ++i) {
    if (text == kTumblevoxTypes[i]) saveType = i;
  }
  ShowQuality();
}

void CTumblevoxSettingPage::OnQuality() {
  int value = quality / 100;
  if (chooseQuality && chooseQuality(value)) quality = value * 100;
  ShowQuality();
}

bool CTumblevoxSettingPage::OnKillActive() {
  folder = ControlText(this, kEditSave);
  SetControlText(this, kEditSave, folder);
  if (!suppress && !IsFolderPath(folder)) {
    if (AskRetryFolders(this, folder)) return false;
  } else if (!suppress) {
    EnableSheetOk(true);
  }
  return true;
}

}  // namespace pelmora
