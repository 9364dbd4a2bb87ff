#include "pelmora/options/FrameTimePages.h"

#include <QLineEdit>

#include "pelmora/convdlg/ConvSettingDlg.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/options/src/PageControls.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

using namespace options_detail;
namespace pw = platform::window;

namespace {

constexpr int kFrameTimeTemplate = 398, kLiveTemplate = 379;
constexpr int kRadioTrigger = 1489, kRadioExposure = 1490, kRadioRelFrame = 1491, kRadioRelSignal = 1492;
constexpr int kGroupFrameTime = 1905, kGroupRelTime = 1904;
constexpr int kComboTimeStamp = 1760, kLabelTimeStamp = 1886, kNoteTimeStamp = 1906;
constexpr int kRadioLiveOff = 1403, kRadioLiveOn = 1404, kCheckKeepRange = 1503, kEditDownloads = 1896,
              kSpinDownloads = 1897, kLabelDownloads = 1898, kCheckOpenAfter = 1422, kNote1 = 1547, kNote2 = 1548,
              kGroupSaveType = 2150, kSavePlace = 2208;
constexpr int kStringIllegalRate = 4273, kStringWarningCaption = 531;

}  // namespace

CFrameTimeType::CFrameTimeType(int captionId, int kindValue, int mode, QWidget* parent)
    : CCommonBasePage(kFrameTimeTemplate, captionId, mode, parent), kind(kindValue) {
  auto* frameBox = AddGroup(this, Grid(), kGroupFrameTime, tr("FrameTime"), 0, 0);
  AddRadio(frameBox, kRadioTrigger, tr("Trigger"), 0);
  AddRadio(frameBox, kRadioExposure, tr("Exposure"), 1);
  auto* relBox = AddGroup(this, Grid(), kGroupRelTime, tr("Frame Relative Time"), 1, 0);
  AddRadio(relBox, kRadioRelFrame, tr("based on the trigger frame time"), 0);
  AddRadio(relBox, kRadioRelSignal, tr("based on the trigger signal time"), 1);
  auto* stampBox = AddGroup(this, Grid(), 0, {}, 2, 0);
  AddLabel(stampBox, kLabelTimeStamp, tr("Time Stamp"), 0);
  connect(AddCombo(stampBox, kComboTimeStamp, 0), qOverload<int>(&QComboBox::activated), this,
          [this] { OnTimeStampChange(); });
  AddLabel(stampBox, kNoteTimeStamp, tr("Apply above setting when next camera recording."), 1, 0, 2);
  for (int id : {kRadioTrigger, kRadioExposure, kRadioRelFrame, kRadioRelSignal}) {
    connect(Control<QRadioButton>(this, id), &QRadioButton::clicked, this, [this, id] { OnRadio(id); });
  }
}

bool CFrameTimeType::OnInitDialog() {
  CCommonBasePage::OnInitDialog();
  const OptionSheetEnv* env = Env();
  const bool jdCompat = env && env->jdGuiCompat;
  bool hideStamp = jdCompat;
  if (kind == 0) {
    hideStamp = true;
    HideConnectIndicator();
  } else {
    for (int id : {kRadioRelFrame, kRadioRelSignal, kGroupRelTime}) ShowControl(this, id, false);
  }
  if (jdCompat && irig) frameTime = 1;
  CheckRadioIn(this, {kRadioTrigger, kRadioExposure}, frameTime == 0 ? kRadioTrigger : frameTime == 1 ? kRadioExposure : 0);
  CheckRadioIn(this, {kRadioRelFrame, kRadioRelSignal},
               relativeTime == 0 ? kRadioRelFrame : relativeTime == 1 ? kRadioRelSignal : 0);
  if (kind == 1) {
    std::vector<CDevCtlDoc*> docs = env && env->bar ? env->bar->CameraDocs() : std::vector<CDevCtlDoc*>{};
    bool allVoka = !docs.empty();
    for (CDevCtlDoc* doc : docs) allVoka = allVoka && doc->IsVokaCamera();
    if (allVoka) {
      CheckRadioIn(this, {kRadioTrigger, kRadioExposure}, 0);
      EnableControl(this, kRadioTrigger, false);
      EnableControl(this, kRadioExposure, false);
    } else {
      const bool enable = StateAllowsValues();
      EnableControl(this, kRadioTrigger, enable);
      EnableControl(this, kRadioExposure, enable);
      if (enable && jdCompat && irig) EnableControl(this, kRadioTrigger, false);
    }
  }
  auto* combo = Control<QComboBox>(this, kComboTimeStamp);
  combo->clear();
  combo->addItems({QStringLiteral("OFF"), QStringLiteral("ON")});
  if (timeStamp.empty() || timeStamp == "---") combo->addItem(QStringLiteral("---"));
  combo->model()->sort(0);
  combo->setCurrentIndex(combo->findText(Q(timeStamp)));
  if (timeStamp.empty() || !StateAllowsValues()) combo->setEnabled(false);
  if (hideStamp) {
    for (int id : {kComboTimeStamp, kLabelTimeStamp, kNoteTimeStamp}) ShowControl(this, id, false);
  }
  return true;
}

void CFrameTimeType::OnRadio(int id) {
  if (id == kRadioTrigger || id == kRadioExposure) {
    CheckRadioIn(this, {kRadioTrigger, kRadioExposure}, id);
    frameTime = id == kRadioTrigger ? 0 : 1;
  } else {
    CheckRadioIn(this, {kRadioRelFrame, kRadioRelSignal}, id);
    relativeTime = id == kRadioRelFrame ? 0 : 1;
  }
}

void CFrameTimeType::OnTimeStampChange() { timeStamp = ComboText(this, kComboTimeStamp); }

CLiveDispEnablePage::CLiveDispEnablePage(int mode, const FCTypeParam& saveType, QWidget* parent)
    : CCommonBasePage(kLiveTemplate, 0, mode, parent) {
  auto* liveBox = AddGroup(this, Grid(), 0, tr("Live image"), 0, 0);
  AddRadio(liveBox, kRadioLiveOff, tr("not displayed."), 0);
  AddRadio(liveBox, kRadioLiveOn, tr("displayed."), 1);
  auto* dlBox = AddGroup(this, Grid(), 0, {}, 1, 0);
  AddLabel(dlBox, kLabelDownloads, tr("Number of the simultaneous download"), 0);
  AddEdit(dlBox, kEditDownloads, 0);
  auto* spin = AddUpDown(dlBox, kSpinDownloads, 1, 0);
  AddCheck(dlBox, kCheckKeepRange, tr("Keep the download frame range independing on the Playback range"), 1, 0, 3);
  AddLabel(dlBox, kNote1, tr("( Please remove the check at the time of the BURST recording. )"), 2, 0, 3);
  AddLabel(dlBox, kNote2,
           tr("( In the case of collective download list GUI, the download range in the \"Collective\" line is held. )"),
           3, 0, 3);
  AddCheck(dlBox, kCheckOpenAfter, tr("Open the file, after download"), 4, 0, 3);
  auto* typeBox = AddGroup(this, Grid(), kGroupSaveType, tr("Default Download Type"), 2, 0);
  AddLabel(typeBox, kSavePlace, {}, 0)->hide();
  saveDlg_ = new CFCSaveSettingDlg(saveType, true, typeBox);
  GridOf(typeBox)->addWidget(saveDlg_, 1, 0);
  for (int id : {kRadioLiveOff, kRadioLiveOn}) {
    connect(Control<QRadioButton>(this, id), &QRadioButton::clicked, this, [this, id] { OnLiveRadio(id); });
  }
  connect(Control<QCheckBox>(this, kCheckKeepRange), &QCheckBox::clicked, this,
          [this](bool on) { keepRange = on ? 1 : 0; });
  connect(Control<QCheckBox>(this, kCheckOpenAfter), &QCheckBox::clicked, this, [this](bool on) { openAfter = on; });
  connect(spin, &UpDown::deltaPos, this, [this](int delta) {
    const int value = std::clamp(ControlText(this, kEditDownloads).empty()
                                     ? downloads
                                     : std::atoi(ControlText(this, kEditDownloads).c_str()) + delta,
                                 1, kMaxDownloads);
    SetControlText(this, kEditDownloads, std::to_string(value));
  });
}

CLiveDispEnablePage::~CLiveDispEnablePage() = default;

FCTypeParam CLiveDispEnablePage::SaveType() { return saveDlg_->GetParam(); }

bool CLiveDispEnablePage::OnInitDialog() {
  CCommonBasePage::OnInitDialog();
  saveDlg_->CreateChild(saveDlg_->parentWidget());
  saveDlg_->show();
  if (live == 0 || live == 1) OnLiveRadio(live == 0 ? kRadioLiveOff : kRadioLiveOn);
  if (keepRange == 0 || keepRange == 1) SetChecked(this, kCheckKeepRange, keepRange == 1);
  SetControlText(this, kEditDownloads, std::to_string(downloads));
  SetChecked(this, kCheckOpenAfter, openAfter != 0);
  const OptionSheetEnv* env = Env();
  if (env && env->jdGuiCompat) {
    for (int id : {kLabelDownloads, kEditDownloads, kSpinDownloads}) ShowControl(this, id, false);
  }
  if (m_nMode == 1) {
    for (int id : {kLabelDownloads, kEditDownloads, kSpinDownloads, kCheckOpenAfter, kGroupSaveType}) {
      ShowControl(this, id, false);
    }
  }
  return true;
}

void CLiveDispEnablePage::EnableControls(bool enable) {
  EnableControl(this, kRadioLiveOff, enable);
  EnableControl(this, kRadioLiveOn, enable);
}

void CLiveDispEnablePage::OnLiveRadio(int id) {
  CheckRadioIn(this, {kRadioLiveOff, kRadioLiveOn}, id);
  live = id == kRadioLiveOff ? 0 : 1;
}

bool CLiveDispEnablePage::OnKillActive() {
  if (m_nMode != 1) {
    const bool rateValid = saveDlg_->IsPlaybackRateValid();
    if (!rateValid) {
      pw::messageBox(LoadString(kStringIllegalRate), LoadString(kStringWarningCaption), pw::MB_OK | pw::MB_ICONWARNING,
                     static_cast<QWidget*>(this));
      return false;
    }
    // The number of simultaneous downloads: 1 .. 128, refused with the range message.
    bool ok = false;
    const int value = Q(ControlText(this, kEditDownloads)).trimmed().toInt(&ok);
    if (!ok || value < 1 || value > kMaxDownloads) {
      pw::messageBox(FormatText("Please enter an integer between %d and %d.", 1, kMaxDownloads), {},
                     pw::MB_OK | pw::MB_ICONEXCLAMATION, static_cast<QWidget*>(this));
      if (auto* edit = Control<QLineEdit>(this, kEditDownloads)) edit->setFocus();
      return false;
    }
    downloads = value;
  }
  return true;
}

}  // namespace pelmora
