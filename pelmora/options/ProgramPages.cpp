#include "pelmora/options/ProgramPages.h"

#include <QLineEdit>

#include "pelmora/options/src/PageControls.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

using namespace options_detail;
namespace pw = platform::window;

namespace {

constexpr int kModeTemplate = 320, kConnectTypeTemplate = 409, kConvertTypeTemplate = 300, kOthersTemplate = 503;
constexpr int kRadioBasic = 1327, kRadioExpert = 1328, kRadioFcSingle = 1435, kRadioFcList = 1436,
              kRadioDlSingle = 1437, kRadioDlList = 1438, kRadioOneSingle = 1844, kRadioOneTab = 1845,
              kRadioCompat = 1439, kRadioStandard = 1440, kRadioBarStandard = 1441, kRadioBarWide = 1442,
              kEditCompatNow = 1807, kEditBarNow = 1808, kButtonReset = 2225;
constexpr int kRadioQvTcp = 1546, kRadioQv1394 = 1549, kRadioJdTcp = 1541, kRadioJdFcal = 1551, kRadioJdGbit = 1553;
constexpr int kRadioMethodA = 1218, kRadioMethodB = 1219, kRadioMethodC = 1220, kRadioMethodD = 1221;
constexpr int kComboB = 2215, kComboD = 2216, kEditNewMethod = 1765, kLabelNewMethod = 2292;
constexpr int kCheckProtect = 1973, kCheckComment = 1974, kCheckLowLight = 1933, kCheckShortcut = 2011,
              kRadioCoordinates = 2212, kRadioLkb = 2213, kCheckRgb = 1975;
constexpr int kStringCompat = 4016, kStringStandard = 4017, kStringBarStandard = 4106, kStringBarWide = 4107;
constexpr int kStringResetQuestion = 4367, kStringResetCaption = 4368;

}  // namespace

CModeChangePage::CModeChangePage(QWidget* parent) : COptionPage(kModeTemplate, tr("GUI setup"), parent) {
  auto* grid = new QGridLayout(this);
  const struct {
    const char* caption;
    int first, second;
    const char *firstText, *secondText;
  } groups[] = {{"Pelmora GUI", kRadioBasic, kRadioExpert, "Basic Mode", "Expert Mode"},
                {"Format Conversion", kRadioFcSingle, kRadioFcList, "Individual", "Collective ( List )"},
                {"Download", kRadioDlSingle, kRadioDlList, "Individual", "Collective ( List )"},
                {"GUI setting at the time of one camera connection", kRadioOneSingle, kRadioOneTab, "Individual",
                 "Collective ( List )"},
                {"GUI setting of your favorite ( Available at restart Pelmora )", kRadioCompat, kRadioStandard,
                 "quorvel Compatible", "Pelmora Standard"},
                {"Size of ItemToolBar ( Available at restart Pelmora )", kRadioBarStandard, kRadioBarWide, "Standard",
                 "Wide"}};
  int row = 0;
  for (const auto& g : groups) {
    auto* box = AddGroup(this, grid, 0, tr(g.caption), row++, 0);
    AddRadio(box, g.first, tr(g.firstText), 0, 0);
    AddRadio(box, g.second, tr(g.secondText), 0, 1);
    for (int id : {g.first, g.second}) {
      connect(Control<QRadioButton>(this, id), &QRadioButton::clicked, this, [this, id] { OnRadio(id); });
    }
    if (g.first == kRadioCompat || g.first == kRadioBarStandard) {
      AddLabel(box, 0, tr("Current setting"), 1, 0);
      AddEdit(box, g.first == kRadioCompat ? kEditCompatNow : kEditBarNow, 1, 1)->setReadOnly(true);
    }
  }
  auto* resetBox = AddGroup(this, grid, 0, tr("Tool bar layout"), row, 0);
  connect(AddButton(resetBox, kButtonReset, tr("RESET"), 0, 0), &QPushButton::clicked, this, [this] { OnReset(); });
}

bool CModeChangePage::OnInitDialog() {
  COptionPage::OnInitDialog();
  CheckRadioIn(this, {kRadioBasic, kRadioExpert}, basicMode ? kRadioBasic : kRadioExpert);
  CheckRadioIn(this, {kRadioOneSingle, kRadioOneTab}, oneConnect == "SINGLE" ? kRadioOneSingle : kRadioOneTab);
  CheckRadioIn(this, {kRadioFcSingle, kRadioFcList}, fcDispType == 0 ? kRadioFcSingle : kRadioFcList);
  CheckRadioIn(this, {kRadioDlSingle, kRadioDlList}, dlDispType == 0 ? kRadioDlSingle : kRadioDlList);
  CheckRadioIn(this, {kRadioBarStandard, kRadioBarWide}, toolBarNext == 0 ? kRadioBarStandard : kRadioBarWide);
  CheckRadioIn(this, {kRadioCompat, kRadioStandard}, compatNext == 1 ? kRadioCompat : kRadioStandard);
  SetControlText(this, kEditBarNow, LoadString(toolBarNow ? kStringBarWide : kStringBarStandard));
  SetControlText(this, kEditCompatNow, LoadString(compatNow ? kStringCompat : kStringStandard));
  return true;
}

void CModeChangePage::OnRadio(int id) {
  switch (id) {
    case kRadioBasic:
    case kRadioExpert:
      CheckRadioIn(this, {kRadioBasic, kRadioExpert}, id), basicMode = id == kRadioBasic;
      break;
    case kRadioFcSingle:
    case kRadioFcList:
      CheckRadioIn(this, {kRadioFcSingle, kRadioFcList}, id), fcDispType = id == kRadioFcList;
      break;
    case kRadioDlSingle:
    case kRadioDlList:
      CheckRadioIn(this, {kRadioDlSingle, kRadioDlList}, id), dlDispType = id == kRadioDlList;
      break;
    case kRadioOneSingle:
    case kRadioOneTab:
      CheckRadioIn(this, {kRadioOneSingle, kRadioOneTab}, id), oneConnect = id == kRadioOneSingle ? "SINGLE" : "TAB";
      break;
    case kRadioCompat:
    case kRadioStandard:
      CheckRadioIn(this, {kRadioCompat, kRadioStandard}, id), compatNext = id == kRadioCompat;
      break;
    case kRadioBarStandard:
    case kRadioBarWide:
      CheckRadioIn(this, {kRadioBarStandard, kRadioBarWide}, id), toolBarNext = id == kRadioBarWide;
      break;
  }
}

void CModeChangePage::OnReset() {
  const int answer = pw::messageBox(LoadString(kStringResetQuestion), LoadString(kStringResetCaption),
                                    pw::MB_OKCANCEL | pw::MB_ICONQUESTION, static_cast<QWidget*>(this));
  if (answer == pw::IDOK && resetToolBarLayout) resetToolBarLayout();
}

CConnectTypePage::CConnectTypePage(QWidget* parent) : COptionPage(kConnectTypeTemplate, tr("ConnectType"), parent) {
  auto* grid = new QGridLayout(this);
  auto* qvBox = AddGroup(this, grid, 0, tr("QV ConnectType"), 0, 0);
  AddRadio(qvBox, kRadioQvTcp, tr("TCP/IP"), 0);
  AddRadio(qvBox, kRadioQv1394, tr("IEEE1394"), 1);
  AddLabel(qvBox, 0, tr("TCP/IP"), 2);
  auto* jdBox = AddGroup(this, grid, 0, tr("jd ConnectType"), 1, 0);
  AddRadio(jdBox, kRadioJdTcp, tr("TCP/IP"), 0);
  AddRadio(jdBox, kRadioJdFcal, tr("FC-AL"), 1);
  AddRadio(jdBox, kRadioJdGbit, tr("Gbit"), 2);
  auto* vokaBox = AddGroup(this, grid, 0, tr("VOKA Eye ConnectType"), 2, 0);
  AddLabel(vokaBox, 0, tr("TCP/IP"), 0);
  for (int id : {kRadioQvTcp, kRadioQv1394, kRadioJdTcp, kRadioJdFcal, kRadioJdGbit}) {
    connect(Control<QRadioButton>(this, id), &QRadioButton::clicked, this, [this, id] { OnRadio(id); });
  }
}

bool CConnectTypePage::OnInitDialog() {
  COptionPage::OnInitDialog();
  CheckRadioIn(this, {kRadioQvTcp, kRadioQv1394}, qvType == 0 ? kRadioQvTcp : qvType == 1 ? kRadioQv1394 : 0);
  ShowControl(this, kRadioQvTcp, false);
  ShowControl(this, kRadioQv1394, false);
  CheckRadioIn(this, {kRadioJdTcp, kRadioJdFcal, kRadioJdGbit},
               jdType == 0 ? kRadioJdTcp : jdType == 1 ? kRadioJdFcal : jdType == 2 ? kRadioJdGbit : 0);
  return true;
}

void CConnectTypePage::OnRadio(int id) {
  if (id == kRadioQvTcp || id == kRadioQv1394) {
    CheckRadioIn(this, {kRadioQvTcp, kRadioQv1394}, id);
    qvType = id == kRadioQv1394;
  } else {
    CheckRadioIn(this, {kRadioJdTcp, kRadioJdFcal, kRadioJdGbit}, id);
    jdType = id == kRadioJdTcp ? 0 : id == kRadioJdFcal ? 1 : 2;
  }
}

CConvertTypePage::CConvertTypePage(QWidget* parent)
    : COptionPage(kConvertTypeTemplate, tr("Conversion Algorithm"), parent) {
  auto* grid = new QGridLayout(this);
  auto* box = AddGroup(this, grid, 0, {}, 0, 0);
  AddRadio(box, kRadioMethodA, tr("Method A (quorvel ver1.2 Compatible)"), 0);
  AddRadio(box, kRadioMethodB, tr("Method B (Default)"), 1);
  AddCombo(box, kComboB, 1, 1);
  AddRadio(box, kRadioMethodC, tr("Method C (PCI image conversion board)"), 2);
  AddRadio(box, kRadioMethodD, tr("Method D (GPU)"), 3);
  AddCombo(box, kComboD, 3, 1);
  AddLabel(box, kLabelNewMethod, tr("New method type"), 4);
  AddEdit(box, kEditNewMethod, 4);
  for (int id : {kRadioMethodA, kRadioMethodB, kRadioMethodC, kRadioMethodD}) {
    connect(Control<QRadioButton>(this, id), &QRadioButton::clicked, this, [this, id] { OnMethodRadio(id); });
  }
}

bool CConvertTypePage::OnInitDialog() {
  COptionPage::OnInitDialog();
  const int radio = convertType == 1   ? kRadioMethodA
                    : convertType == 3 ? kRadioMethodC
                    : (convertType == 4 || convertType == 7 || convertType == 8) ? kRadioMethodD
                                                                                 : kRadioMethodB;
  CheckRadioIn(this, {kRadioMethodA, kRadioMethodB, kRadioMethodC, kRadioMethodD}, radio);
  for (int i = 0; i < 4; ++i) {
    if (!available[i]) EnableControl(this, kRadioMethodA + i, false);
  }
  auto* sheet = qobject_cast<COptionPropertySheetBase*>(window());
  const bool debug = sheet && sheet->Env().debugSwitch;
  if (debug) {
    SetControlText(this, kEditNewMethod, std::to_string(newMethodType));
  } else {
    ShowControl(this, kLabelNewMethod, false);
    ShowControl(this, kEditNewMethod, false);
  }
  auto* bBox = Control<QComboBox>(this, kComboB);
  auto* dBox = Control<QComboBox>(this, kComboD);
  bBox->clear();
  dBox->clear();
  bBox->addItem(QStringLiteral("B1"), 2);
  bBox->addItem(QStringLiteral("B2"), 6);
  dBox->addItem(QStringLiteral("D1"), 4);
  dBox->addItem(QStringLiteral("D2"), 8);
  const int bIndex = bBox->findData(convertType), dIndex = dBox->findData(convertType);
  bBox->setCurrentIndex(bIndex < 0 ? 0 : bIndex);
  dBox->setCurrentIndex(dIndex < 0 ? 0 : dIndex);
  if (convertType == 2 || convertType == 6) {
    dBox->setCurrentIndex(dVariant ? 1 : 0);
  } else if (convertType == 4 || convertType == 8) {
    bBox->setCurrentIndex(bVariant ? 1 : 0);
  } else {
    dBox->setCurrentIndex(dVariant ? 1 : 0);
    bBox->setCurrentIndex(bVariant ? 1 : 0);
  }
  UpdateVariantEnables();
  return true;
}

void CConvertTypePage::UpdateVariantEnables() {
  auto* sheet = qobject_cast<COptionPropertySheetBase*>(window());
  const bool develix = !sheet || sheet->Env().develixNewEnough;
  const bool server = !sheet || sheet->Env().serverNewEnough;
  EnableControl(this, kComboB, IsChecked(this, kRadioMethodB) && develix);
  EnableControl(this, kComboD, IsChecked(this, kRadioMethodD) && server && available[3]);
}

void CConvertTypePage::OnMethodRadio(int id) {
  if (!available[id - kRadioMethodA]) return;
  CheckRadioIn(this, {kRadioMethodA, kRadioMethodB, kRadioMethodC, kRadioMethodD}, id);
  for (int i = 0; i < 4; ++i) {
    if (!available[i]) SetChecked(this, kRadioMethodA + i, false);
  }
  UpdateVariantEnables();
}

bool CConvertTypePage::OnKillActive() {
  auto* bBox = Control<QComboBox>(this, kComboB);
  auto* dBox = Control<QComboBox>(this, kComboD);
  if (IsChecked(this, kRadioMethodA)) convertType = 1;
  if (IsChecked(this, kRadioMethodB)) convertType = bBox->currentIndex() == 1 ? 6 : 2;
  if (IsChecked(this, kRadioMethodC)) convertType = 3;
  if (IsChecked(this, kRadioMethodD)) convertType = dBox->currentIndex() == 1 ? 8 : 4;
  bVariant = bBox->currentIndex() > 0;
  dVariant = dBox->currentIndex() > 0;
  if (ControlWidget(this, kEditNewMethod)->isVisibleTo(this)) newMethodType = Q(ControlText(this, kEditNewMethod)).toInt();
  return true;
}

COptionOthersPage::COptionOthersPage(QWidget* parent) : CCommonBasePage(kOthersTemplate, 0, 0, parent) {
  auto* box = AddGroup(this, Grid(), 0, {}, 0, 0);
  AddCheck(box, kCheckProtect, tr("Alarm display of image protection"), 0);
  AddCheck(box, kCheckComment, tr("Alarm display of comment edit"), 1);
  AddCheck(box, kCheckLowLight, tr("Display of state LowLight"), 2)->hide();
  AddCheck(box, kCheckShortcut, tr("The shortcut key of the camera operation and the file playback is made effective."), 3);
  auto* measure = AddGroup(this, Grid(), 0, tr("Measurement"), 1, 0);
  AddRadio(measure, kRadioCoordinates, tr("Coordinates Measurement"), 0);
  AddRadio(measure, kRadioLkb, tr("L.K.B. Measurement"), 1);
  AddCheck(box, kCheckRgb, tr("Default setting of RGB matrix revision of jd PKVD is turned ON. "), 4);
  for (int id : {kCheckProtect, kCheckComment, kCheckLowLight, kCheckShortcut, kCheckRgb, kRadioCoordinates, kRadioLkb}) {
    connect(Control<QAbstractButton>(this, id), &QAbstractButton::clicked, this, [this, id] { OnCheck(id); });
  }
}

bool COptionOthersPage::OnInitDialog() {
  CCommonBasePage::OnInitDialog();
  SetChecked(this, kCheckProtect, imgProtect != 0 || humanErrorEnable);
  SetChecked(this, kCheckComment, commentAlarm != 0);
  SetChecked(this, kCheckLowLight, lowLight != 0);
  SetChecked(this, kCheckShortcut, shortcutKey != 0);
  SetChecked(this, kCheckRgb, rgbMatrix != 0);
  CheckRadioIn(this, {kRadioCoordinates, kRadioLkb}, measurement == 1 ? kRadioLkb : kRadioCoordinates);
  return true;
}

void COptionOthersPage::OnCheck(int id) {
  switch (id) {
    case kCheckProtect: imgProtect = IsChecked(this, id); break;
    case kCheckComment: commentAlarm = IsChecked(this, id); break;
    case kCheckLowLight: lowLight = IsChecked(this, id); break;
    case kCheckShortcut: shortcutKey = IsChecked(this, id); break;
    case kCheckRgb: rgbMatrix = IsChecked(this, id); break;
    case kRadioCoordinates:
    case kRadioLkb:
      CheckRadioIn(this, {kRadioCoordinates, kRadioLkb}, id);
      measurement = id == kRadioLkb;
      break;
  }
}

}  // namespace pelmora
