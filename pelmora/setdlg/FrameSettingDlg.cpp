// The frame rate and frame size dialog of the camera grid.
#include "pelmora/setdlg/FrameSettingDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "common/ui/DialogControls.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camparam/SameDataCheckStr.h"
#include "pelmora/devdoc/docparams/FszParams.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/setdlg/CustomFrameSetDlg.h"
#include "pelmora/setdlg/FrameSettingCameras.h"
#include "pelmora/setdlg/ParameterSetHosts.h"
#include "pelmora/setdlg/ParameterSetNotify.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "platform/window/QtWindow.h"

namespace pelmora {

namespace {

constexpr unsigned kFrameSettingTemplate = 417;
constexpr int kFsCollective = 542;
constexpr int kFsIndividual = 544;
constexpr int kFsSetting = 173;
constexpr int kFsRefused = 4148;

bool FsdIsCustomText(const std::string& text) { return text.find("CUSTOM") != std::string::npos; }

// The text before the first line break (a tool tip of a two-part string).
std::string FsdFirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

}  // namespace

CFrameSettingDlg::CFrameSettingDlg(int collectiveFlag, int priorityValue, const std::vector<CDevCtlDoc*>& docs,
                                   QWidget* parent)
    : CButtonLockDlg(kFrameSettingTemplate, false, parent),
      priority(priorityValue),
      priorityAtOpen(priorityValue),
      cameras(docs),
      collective(collectiveFlag) {
  setWindowTitle(tr("FrameRate , FrameSize Setting"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(WithId(new QLabel(this), kIdCaption), 0, 0, 1, 3);
  auto* rateRadio = WithId(new QRadioButton(tr("Frame Rate"), this), kIdRatePriority);
  auto* sizeRadio = WithId(new QRadioButton(tr("Frame Size"), this), kIdSizePriority);
  grid->addWidget(rateRadio, 1, 0);
  grid->addWidget(sizeRadio, 2, 0);
  auto* rateCombo = WithId(new NotifyingCombo(this), kIdRate);
  auto* sizeCombo = WithId(new NotifyingCombo(this), kIdSize);
  grid->addWidget(rateCombo, 1, 1);
  grid->addWidget(sizeCombo, 2, 1);
  auto* customRate = WithId(new QPushButton(tr("Custom"), this), kIdCustomRate);
  auto* customSize = WithId(new QPushButton(tr("Custom"), this), kIdCustomSize);
  for (QPushButton* b : {customRate, customSize}) {
    b->setCheckable(true);
    b->setAutoDefault(false);
  }
  grid->addWidget(customRate, 1, 2);
  grid->addWidget(customSize, 2, 2);
  grid->addWidget(WithId(new QLabel(tr("Custom"), this), kIdRateIcon), 1, 3);
  grid->addWidget(WithId(new QLabel(tr("Custom"), this), kIdSizeIcon), 2, 3);
  auto* mixLabel = WithId(new QLabel(QStringLiteral("Priority to mixture (  Q-HED / YS-HED )"), this), kIdMixLabel);
  auto* qHed = WithId(new QRadioButton(QStringLiteral("Q-HED"), this), kIdQHed);
  auto* ysHed = WithId(new QRadioButton(QStringLiteral("YS-HED"), this), kIdYsHed);
  grid->addWidget(mixLabel, 3, 0, 1, 3);
  grid->addWidget(qHed, 4, 0);
  grid->addWidget(ysHed, 4, 1);
  auto* variable = WithId(new QPushButton(QStringLiteral("Variable Frame Rate"), this), kIdVariableRate);
  variable->setCheckable(true);
  variable->setAutoDefault(false);
  grid->addWidget(variable, 5, 0);
  grid->addWidget(AddPushButton(kIdOk, QStringLiteral("OK")), 6, 1);
  grid->addWidget(AddPushButton(kIdCancel, tr("Cancel")), 6, 2);
  for (int id : {kIdRateIcon, kIdSizeIcon, kIdMixLabel, kIdQHed, kIdYsHed, kIdVariableRate}) ShowControl(this, id, false);

  connect(rateRadio, &QRadioButton::clicked, this, [this] { SetPriority(1); });
  connect(sizeRadio, &QRadioButton::clicked, this, [this] { SetPriority(0); });
  connect(qHed, &QRadioButton::clicked, this, [this] { SetHeadPriority(0); });
  connect(ysHed, &QRadioButton::clicked, this, [this] { SetHeadPriority(1); });
  connect(customRate, &QPushButton::clicked, this, [this] { OpenCustom(kIdCustomRate); });
  connect(customSize, &QPushButton::clicked, this, [this] { OpenCustom(kIdCustomSize); });
  connect(rateCombo, qOverload<int>(&QComboBox::activated), this, [this] { OnRateChosen(); });
  connect(sizeCombo, qOverload<int>(&QComboBox::activated), this, [this] { OnSizeChosen(); });
  connect(rateCombo, &NotifyingCombo::dropDown, this, [this] { OnDropDown(kIdRate); });
  connect(sizeCombo, &NotifyingCombo::dropDown, this, [this] { OnDropDown(kIdSize); });
  connect(variable, &QPushButton::clicked, this, [this] { OnVariableRate(); });
}

CFrameSettingDlg::~CFrameSettingDlg() = default;

QComboBox* CFrameSettingDlg::Combo(int id) const { return Control<QComboBox>(this, id); }

bool CFrameSettingDlg::OnInitDialog() {
  CButtonLockDlg::OnInitDialog();
  headMixture = false;
  openRates.clear();
  openSizes.clear();
  for (CDevCtlDoc* doc : cameras) {
    if (FsIsQv(doc) && FsIsCameraHead(doc) && FsHasHeadMixture(cameras, doc)) headMixture = true;
    openRates.push_back(doc->GetFrameRateText());
    openSizes.push_back(doc->GetFrameSizeText());
  }
  parameterSnapshot = std::make_unique<QVCancelFszParam>(cameras);
  trecSnapshot = std::make_unique<QVCancelTRecParam>(cameras);
  if (!collective) headMixture = false;
  const FrameSettingHosts& hosts = CurrentFrameSettingHosts();
  if (hosts.jdGuiCompatible && hosts.jdGuiCompatible()) {
    ShowControl(this, kIdRateIcon, true);
    ShowControl(this, kIdSizeIcon, true);
    ShowControl(this, kIdCustomRate, false);
    ShowControl(this, kIdCustomSize, false);
  } else {
    ControlWidget(this, kIdRatePriority)->setToolTip(Q(LoadString(1002)));
    ControlWidget(this, kIdSizePriority)->setToolTip(Q(LoadString(1003)));
    ControlWidget(this, kIdCustomRate)->setToolTip(QStringLiteral("Select Custom Frame Rate."));
    ControlWidget(this, kIdCustomSize)->setToolTip(QStringLiteral("Select Custom Frame Size."));
    const std::string rateTip = FsdFirstLine(LoadString(kIdCustomRate));
    const std::string sizeTip = FsdFirstLine(LoadString(kIdCustomSize));
    if (!rateTip.empty()) ControlWidget(this, kIdCustomRate)->setToolTip(Q(rateTip));
    if (!sizeTip.empty()) ControlWidget(this, kIdCustomSize)->setToolTip(Q(sizeTip));
  }
  if (headMixture) {
    for (int id : {kIdMixLabel, kIdQHed, kIdYsHed}) ShowControl(this, id, true);
    Control<QRadioButton>(this, kIdQHed + FsMixPriority())->setChecked(true);
    ControlWidget(this, kIdQHed)->setToolTip(Q(LoadString(1928)));
    ControlWidget(this, kIdYsHed)->setToolTip(Q(LoadString(1929)));
  }
  SetControlText(this, kIdCaption, LoadString(collective ? kFsCollective : kFsIndividual) + LoadString(kFsSetting));
  Control<QRadioButton>(this, priority == 1 ? kIdRatePriority : kIdSizePriority)->setChecked(true);
  bool anyCustom = false;
  for (CDevCtlDoc* doc : cameras) anyCustom = anyCustom || FsSupportsCustomFrame(doc);
  EnableControl(this, kIdCustomRate, anyCustom);
  EnableControl(this, kIdCustomSize, anyCustom);
  RefreshRateList();
  RefreshSizeList();
  if (!collective && !cameras.empty() && HasVariableRateSwitch(cameras[0]))
    SetVariableButton(true, FsVariableRateSwitchText(cameras[0]) == "ON");
  return true;
}

void CFrameSettingDlg::SetVariableButton(bool shown, bool on) {
  auto* button = Control<QPushButton>(this, kIdVariableRate);
  button->setVisible(shown);
  button->setChecked(on);
  button->setProperty("iconId", on ? 506 : 507);
}

bool CFrameSettingDlg::TakesPart(CDevCtlDoc* doc) const {
  if (!headMixture || !FsIsQv(doc) || !FsHasHeadMixture(cameras, doc)) return true;
  // The head the mixture priority names (0 Q-HED, 1 YS-HED) leads; the other head is left out.
  const int type = FsHeadType(doc);
  return FsMixPriority() == 1 ? type == 4 : type == 2;
}

bool CFrameSettingDlg::BuildChoiceList(bool rate, std::vector<std::string>& out) const {
  std::vector<std::string> all;
  const int mix = FsMixPriority();
  for (CDevCtlDoc* doc : cameras) {
    if (!FsIsConnected(doc)) continue;
    const bool mixed = headMixture && FsIsQv(doc) && FsMixedHeads(doc);
    std::vector<std::string> list;
    if (rate) {
      doc->GetFrameRateList(list);
    } else if (!mixed) {
      doc->GetFrameSizeList(list, false);
    } else if (FsHeadType(doc) == (mix == 0 ? 2 : 4)) {
      // Only the leading head's sizes, from its table of the heads running together.
      doc->GetFrameSizeList(list, true);
    }
    all.insert(all.end(), list.begin(), list.end());
  }
  out = rate ? FsSortRates(all) : FsSortSizes(all);
  return !out.empty();
}

void CFrameSettingDlg::RefreshList(int id, bool rate) {
  std::vector<std::string> list;
  BuildChoiceList(rate, list);
  QComboBox* combo = Combo(id);
  bool same = combo->count() == static_cast<int>(list.size());
  for (int i = 0; same && i < combo->count(); ++i) same = S(combo->itemText(i)) == list[static_cast<size_t>(i)];
  if (!same) {
    combo->clear();
    for (const std::string& t : list) combo->addItem(Q(t));
  }
  std::string& remembered = rate ? rateText : sizeText;
  if (collective) {
    if (!remembered.empty()) {
      const int index = combo->findText(Q(remembered), Qt::MatchExactly);
      combo->setCurrentIndex(index);
      if (index < 0) remembered.clear();
    } else {
      combo->setCurrentIndex(-1);
    }
  } else if (!cameras.empty()) {
    const std::string current = rate ? cameras[0]->GetFrameRateText() : cameras[0]->GetFrameSizeText();
    combo->setCurrentIndex(combo->findText(Q(current), Qt::MatchExactly));
  }
}

void CFrameSettingDlg::RefreshRateList() { RefreshList(kIdRate, true); }
void CFrameSettingDlg::RefreshSizeList() { RefreshList(kIdSize, false); }

void CFrameSettingDlg::ShowSingle(int id, const std::string& text) {
  QComboBox* combo = Combo(id);
  combo->clear();
  combo->addItem(Q(text));
  combo->setCurrentIndex(0);
  combo->setEnabled(true);
}

void CFrameSettingDlg::SetChoiceControlsEnabled(bool enable, bool& customRate, bool& customSize) {
  if (!enable) {
    customRate = IsControlEnabled(this, kIdCustomRate);
    customSize = IsControlEnabled(this, kIdCustomSize);
    EnableControl(this, kIdCustomRate, false);
    EnableControl(this, kIdCustomSize, false);
  }
  for (int id : {kIdRatePriority, kIdSizePriority, kIdRate, kIdSize, kIdVariableRate, kIdOk, kIdCancel})
    EnableControl(this, id, enable);
  if (enable) {
    EnableControl(this, kIdCustomRate, customRate);
    EnableControl(this, kIdCustomSize, customSize);
  }
}

void CFrameSettingDlg::NotifyVoka(int paramId) {
  for (CDevCtlDoc* doc : cameras)
    if (FsIsVoka(doc)) SendParamChanged(doc, paramId);
}

void CFrameSettingDlg::OnRateChosen() {
  const std::string text = S(Combo(kIdRate)->currentText());
  if (FsdIsCustomText(text)) {
    OpenCustom(kIdCustomRate);
    return;
  }
  bool customRate = false, customSize = false;
  SetChoiceControlsEnabled(false, customRate, customSize);
  rateText = text;
  FsWaitLock(true);
  CSameDataCheckStr seen;
  bool accepted = false;
  for (CDevCtlDoc* doc : cameras) {
    if (!FsIsConnected(doc) || !TakesPart(doc)) continue;
    if (!seen.Add(doc->GetCameraIdText(), doc->GetTableKeyText())) continue;
    if (doc->SetRecordRateText(text) != 0) accepted = true;
    if (FsIsVoka(doc)) SendParamChanged(doc, kParamVokaRate);
  }
  if (!accepted) rateText.clear();
  const std::string size = S(Combo(kIdSize)->currentText());
  if (!size.empty()) sizeText = size;
  RefreshRateList();
  RefreshSizeList();
  FsWaitLock(false);
  SetChoiceControlsEnabled(true, customRate, customSize);
}

void CFrameSettingDlg::OnSizeChosen() {
  const std::string text = S(Combo(kIdSize)->currentText());
  if (FsdIsCustomText(text)) {
    OpenCustom(kIdCustomSize);
    return;
  }
  bool customRate = false, customSize = false;
  SetChoiceControlsEnabled(false, customRate, customSize);
  sizeText = text;
  FsWaitLock(true);
  CSameDataCheckStr seen;
  bool accepted = false;
  for (CDevCtlDoc* doc : cameras) {
    if (!FsIsConnected(doc) || !TakesPart(doc)) continue;
    if (!seen.Add(doc->GetCameraIdText(), doc->GetTableKeyText())) continue;
    if (doc->SetFrameSizeText(text) != 0) accepted = true;
  }
  if (!accepted) sizeText.clear();
  const std::string rate = S(Combo(kIdRate)->currentText());
  if (!rate.empty()) rateText = rate;
  RefreshRateList();
  RefreshSizeList();
  FsWaitLock(false);
  SetChoiceControlsEnabled(true, customRate, customSize);
}

void CFrameSettingDlg::OnDropDown(int id) {
  const bool rate = id == kIdRate;
  const std::string shown = S(Combo(id)->currentText());
  RefreshList(id, rate);
  (rate ? rateText : sizeText) = shown;
}

void CFrameSettingDlg::SetPriority(int value) {
  priority = value != 0 ? 1 : 0;
  Control<QRadioButton>(this, priority ? kIdRatePriority : kIdSizePriority)->setChecked(true);
  const ParameterSetHosts& h = CurrentParameterSetHosts();
  if (h.setFrameRatePriority) h.setFrameRatePriority(priority);
  if (h.checkFrameRateOrSize) h.checkFrameRateOrSize(priority == 1);
  RefreshRateList();
  RefreshSizeList();
}

void CFrameSettingDlg::SetHeadPriority(int value) {
  const int head = value != 0 ? 1 : 0;
  Control<QRadioButton>(this, kIdQHed + head)->setChecked(true);
  const FrameSettingHosts& h = CurrentFrameSettingHosts();
  if (h.setMixPriority) h.setMixPriority(head);
  RefreshRateList();
  RefreshSizeList();
}

void CFrameSettingDlg::OpenCustom(int id) {
  auto* button = Control<QPushButton>(this, id);
  CDevCtlDoc* first = nullptr;
  if (IsWkForm()) {
    first = cameras.empty() ? nullptr : cameras[0];
  } else {
    for (CDevCtlDoc* doc : cameras)
      if (FsSupportsCustomFrame(doc)) {
        first = doc;
        break;
      }
  }
  if (!first) {
    button->setChecked(false);
    return;
  }
  std::unique_ptr<CustomFrameSetDlg> dialog =
      IsWkForm() ? std::make_unique<CustomFrmSetWKDlg>(priority, std::vector<CDevCtlDoc*>{first}, 0, this)
                 : std::make_unique<CustomFrameSetDlg>(priority, cameras, 0, this);
  customDlg = dialog.get();
  int32_t rate = 0, width = 0, height = 0;
  first->GetCustomFrame(rate, width, height);
  const std::string shownRate = S(Combo(kIdRate)->currentText());
  const std::string shownSize = S(Combo(kIdSize)->currentText());
  int32_t shutter = 0;
  if (auto* v5 = dynamic_cast<CZeloV5Doc*>(first)) shutter = v5->GetRecShutterNumber();
  dialog->SetCustomValues(rate, width, height, shutter);
  rateText = shownRate;
  sizeText = shownSize;
  if (!FsdIsCustomText(shownRate) && !FsdIsCustomText(shownSize)) {
    long w = 0, h = 0;
    FsParseSize(first->GetFrameSizeText(), w, h);
    dialog->SetOpeningState(first->IsCustomFrameSizeMode() ? 1 : 0,
                            static_cast<int32_t>(FsNumber(first->GetFrameRateText())), static_cast<int32_t>(w),
                            static_cast<int32_t>(h));
  } else {
    dialog->SetOpeningState(1, rate, width, height);
  }
  dialog->headPriority = FsMixPriority();
  const int result = dialog->DoModal();
  if (result == kIdOk) {
    rateText = FormatText("%ld*", static_cast<long>(dialog->customRate));
    sizeText = FormatText("%ldx%ld*", static_cast<long>(dialog->customWidth), static_cast<long>(dialog->customHeight));
    SetPriority(dialog->priority);
    if (dialog->headPriority != FsMixPriority()) SetHeadPriority(dialog->headPriority);
  }
  customDlg = nullptr;
  dialog.reset();
  if (result == kIdOk)
    for (CDevCtlDoc* doc : cameras)
      if (IsWkForm() || FsIsQv(doc)) SendParamChanged(doc, kParamCustomFrame);
  ShowSingle(kIdRate, rateText);
  ShowSingle(kIdSize, sizeText);
  button->setChecked(false);
  if (!collective && !IsWkForm()) {
    bool any = false, on = false;
    for (CDevCtlDoc* doc : cameras) {
      if (!HasVariableRateSwitch(doc)) continue;
      any = true;
      on = on || FsVariableRateSwitchText(doc) == "ON";
    }
    SetVariableButton(any, on);
  }
}

void CFrameSettingDlg::OnVariableRate() {
  bool customRate = false, customSize = false;
  SetChoiceControlsEnabled(false, customRate, customSize);
  CDevCtlDoc* camera = FindVariableRateCamera(cameras);
  const FrameSettingHosts& h = CurrentFrameSettingHosts();
  if (camera && h.toggleVariableRate) {
    const bool on = h.toggleVariableRate(camera, cameras, this);
    SetVariableButton(true, on);
  } else if (camera) {
    SetVariableButton(true, FsVariableRateSwitchText(camera) == "ON");
  }
  SetChoiceControlsEnabled(true, customRate, customSize);
  EnableControl(this, kIdCustomRate, true);
  EnableControl(this, kIdCustomSize, true);
}

void CFrameSettingDlg::Refresh() {
  if (!IsInitialised()) return;
  if (!collective) {
    RefreshRateList();
    RefreshSizeList();
  }
  if (customDlg) customDlg->Reload();
}

bool CFrameSettingDlg::DoCancel() {
  bool customRate = false, customSize = false;
  SetChoiceControlsEnabled(false, customRate, customSize);
  const ParameterSetHosts& h = CurrentParameterSetHosts();
  if (h.setFrameRatePriority) h.setFrameRatePriority(priorityAtOpen);
  if (h.checkFrameRateOrSize) h.checkFrameRateOrSize(priorityAtOpen == 1);
  bool allTaken = !parameterSnapshot || parameterSnapshot->Restore();
  for (CDevCtlDoc* doc : cameras)
    if (HasVariableRateSwitch(doc)) SendParamChanged(doc, kParamVariableRate);
  for (size_t i = 0; i < cameras.size() && i < openRates.size(); ++i) {
    CDevCtlDoc* doc = cameras[i];
    if (FsIsQv(doc)) continue;
    if (doc->GetFrameRateText() != openRates[i] && doc->SetRecordRateText(openRates[i]) == 0) allTaken = false;
    if (FsIsVoka(doc)) SendParamChanged(doc, kParamVokaRate);
    else if (doc->GetFrameSizeText() != openSizes[i] && doc->SetFrameSizeText(openSizes[i]) == 0) allTaken = false;
  }
  if (!allTaken) {
    // Some camera kept a changed value: the operator is told before the dialog closes.
    namespace pw = platform::window;
    pw::messageBox(this, LoadString(kFsRefused), {}, pw::MB_OK | pw::MB_ICONWARNING);
  }
  return true;
}

void CFrameSettingV4Dlg::OnRateChosen() {
  CFrameSettingDlg::OnRateChosen();
  for (CDevCtlDoc* doc : cameras) SendParamChanged(doc, kParamVokaRate);
}

void CFrameSettingV4Dlg::OnCancel() {
  for (size_t i = 0; i < cameras.size() && i < openRates.size(); ++i) {
    cameras[i]->SetRecordRateText(openRates[i]);
    SendParamChanged(cameras[i], kParamVokaRate);
  }
  EndDialog(kIdCancel);
}

}  // namespace pelmora
