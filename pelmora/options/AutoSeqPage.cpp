#include "pelmora/options/AutoSeqPage.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "common/ui/PathFunctions.h"
#include "pelmora/options/FolderPages.h"
#include "pelmora/options/src/PageControls.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/PathUtil.h"

namespace pelmora {

using namespace options_detail;
namespace pw = platform::window;

namespace {

constexpr int kAutoSeqTemplate = 380;
constexpr int kCheckAutoStart = 1405, kEditCount = 1406, kSpinCount = 1407, kCheckAllRanges = 1428, kButtonSetup = 1411;
constexpr int kStringNoSetupYet = 663, kStringCountRange = 4105, kStringNoFolder = 509, kStringNotPerformed = 667,
              kStringSpaceQuestion = 999;

std::int64_t ParseCount(const std::string& text) {
  // Digits only (the edit allows nothing else); an overlong number is simply above the range.
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    if (value > CAutoSeqSettingPage::kCountMax) break;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

CAutoSeqSettingPage::CAutoSeqSettingPage(QWidget* parent) : COptionPage(kAutoSeqTemplate, tr("Auto Sequence"), parent) {
  auto* grid = new QGridLayout(this);
  auto* box = AddGroup(this, grid, 0, {}, 0, 0);
  connect(AddCheck(box, kCheckAutoStart, tr("After Pelmora starts, Pelmora does recording "), 0, 0, 3),
          &QCheckBox::clicked, this, [this] { OnAutoStart(); });
  AddLabel(box, 0, tr("and download by the automatic operation."), 1, 0, 3);
  auto* countBox = AddGroup(this, grid, 0, tr(" The number of times of a repetition"), 1, 0);
  auto* edit = AddEdit(countBox, kEditCount, 0, 0);
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
  connect(AddUpDown(countBox, kSpinCount, -1, 0, 1), &UpDown::deltaPos, this, [this](int delta) { OnUpDown(delta); });
  AddCheck(box, kCheckAllRanges, tr("All ranges downloaded."), 2, 0, 3);
  auto* setupBox = AddGroup(this, grid, 0, {}, 2, 0);
  connect(AddButton(setupBox, kButtonSetup, tr("Auto recording/download set up"), 0, 0), &QPushButton::clicked, this,
          [this] { OnSetup(); });
  AddLabel(setupBox, 0, tr("Connected camera and range of download are preserved for auto sequence."), 1, 0);
}

bool CAutoSeqSettingPage::OnInitDialog() {
  COptionPage::OnInitDialog();
  Control<QLineEdit>(this, kEditCount)->setMaxLength(10);
  SetControlText(this, kEditCount, std::to_string(count));
  SetChecked(this, kCheckAutoStart, autoStart != 0);
  SetChecked(this, kCheckAllRanges, allRanges != 0);
  auto* sheet = qobject_cast<COptionPropertySheetBase*>(window());
  EnableControl(this, kButtonSetup, sheet && sheet->Env().bar && sheet->Env().bar->HasActiveCamera());
  return true;
}

void CAutoSeqSettingPage::TakeValues() {
  autoStart = IsChecked(this, kCheckAutoStart);
  allRanges = IsChecked(this, kCheckAllRanges);
  count = ParseCount(ControlText(this, kEditCount));
}

bool CAutoSeqSettingPage::OnKillActive() {
  TakeValues();
  return true;
}

void CAutoSeqSettingPage::OnUpDown(int delta) {
  std::int64_t value = ParseCount(ControlText(this, kEditCount)) - delta;
  if (value > kCountMax) value = kCountMax;
  if (value <= 0) value = 1;
  SetControlText(this, kEditCount, std::to_string(value));
}

void CAutoSeqSettingPage::OnAutoStart() {
  TakeValues();
  auto* sheet = qobject_cast<COptionPropertySheetBase*>(window());
  const std::string pattern = sheet ? sheet->Env().autoSeqFile : std::string();
  if (autoStart && (pattern.empty() || !ulvo::FileExistsByPattern(pattern))) {
    pw::messageBox(LoadString(kStringNoSetupYet), {}, pw::MB_OK | pw::MB_ICONWARNING, static_cast<QWidget*>(this));
    SetChecked(this, kCheckAutoStart, false);
    autoStart = 0;
  }
}

bool CAutoSeqSettingPage::OnSetup() {
  TakeValues();
  auto* sheet = qobject_cast<COptionPropertySheetBase*>(window());
  IOptionCameraBar* bar = sheet ? sheet->Env().bar : nullptr;
  auto refuse = [this] {
    pw::messageBox(LoadString(kStringNotPerformed), {}, pw::MB_OK | pw::MB_ICONWARNING, static_cast<QWidget*>(this));
    return false;
  };
  if (!bar) return refuse();
  std::string folder = sheet->Env().currentSaveFolder;
  if (auto* folders = dynamic_cast<CPrescriptFolderPage*>(sheet->PageById(1))) {
    folders->TakeValues();
    folder = folders->saveFolder;
  }
  if (count < kCountMin || count > kCountMax) {
    pw::messageBox(FormatText(LoadString(kStringCountRange).c_str(), std::to_string(kCountMin).c_str(),
                              std::to_string(kCountMax).c_str()),
                   {}, pw::MB_OK | pw::MB_ICONWARNING, static_cast<QWidget*>(this));
    return false;
  }
  if (!IsFolderPath(folder)) {
    pw::messageBox(FormatText(LoadString(kStringNoFolder).c_str(), folder.c_str()) + "\n\n" + LoadString(kStringNotPerformed),
                   {}, pw::MB_OK | pw::MB_ICONWARNING, static_cast<QWidget*>(this));
    return false;
  }
  std::string report;
  bar->AppendDiskSpaceReport(sheet->Env().currentSaveFolder, count, allRanges != 0, report);
  if (!report.empty()) {
    report += LoadString(kStringSpaceQuestion);
    if (pw::messageBox(report, {}, pw::MB_YESNO | pw::MB_ICONQUESTION, static_cast<QWidget*>(this)) != pw::IDYES) {
      return refuse();
    }
  }
  if (!bar->StoreAutoSequenceCameras()) return refuse();
  // The count and the switch are the application's at once, whatever the sheet's result.
  if (auto* options = dynamic_cast<COptionPropertySheet*>(sheet)) {
    options->options.zelo.autoSeqCount = count;
    options->options.zelo.allRange = allRanges;
  }
  setupDone = true;
  return true;
}

}  // namespace pelmora
