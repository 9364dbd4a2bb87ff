// The variable frame rate dialog.
#include "pelmora/setdlg/RecRateVariableDlg.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <cstdlib>

#include "common/ui/ColorSlider.h"
#include "common/ui/DialogControls.h"
#include "common/ui/FrameNoEdit.h"
#include "pelmora/devdoc/docparams/FszChecks.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/setdlg/FrameSettingCameras.h"
#include "pelmora/setdlg/ParameterSetNotify.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "platform/window/QtWindow.h"

namespace pelmora {

namespace {

constexpr unsigned kRecRateVariableTemplate = 505;
constexpr int kRrvMinRatio = 2;
constexpr int kRrvMaxRatio = 100;
constexpr int kRrvRefused = 4148;
constexpr int kRrvStraddlingKind = 4;

}  // namespace

CRecRateVariableDlg::CRecRateVariableDlg(CDevCtlDoc* doc, int switchValue, QWidget* parent)
    : CButtonLockDlg(kRecRateVariableTemplate, false, parent), document(doc), switchOn(switchValue ? 1 : 0) {
  setWindowTitle(tr("Variable Frame Rate"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(tr("Variable Frame Rate"), this), 0, 0);
  auto* on = WithId(new QRadioButton(tr("ON"), this), kIdOn);
  auto* off = WithId(new QRadioButton(tr("OFF"), this), kIdOff);
  grid->addWidget(on, 0, 1);
  grid->addWidget(off, 0, 2);
  grid->addWidget(new QLabel(tr("Speed Ratio"), this), 1, 0);
  auto addEdit = [this](int id, int maxLength) {
    auto* edit = WithId(new CFrameNoEdit(this), id);
    edit->setMaxLength(maxLength);
    edit->installEventFilter(this);
    return edit;
  };
  auto addReadOnly = [this](int id) {
    auto* edit = WithId(new QLineEdit(this), id);
    edit->setReadOnly(true);
    return edit;
  };
  grid->addWidget(addEdit(kIdRatio, 3), 1, 1);
  auto* ratioSpin = WithId(new UpDown(-1, this), kIdRatioSpin);
  grid->addWidget(ratioSpin, 1, 2);
  grid->addWidget(new QLabel(tr("High speed [pps]"), this), 2, 0);
  grid->addWidget(addReadOnly(kIdHighRate), 2, 1);
  grid->addWidget(new QLabel(tr("Low speed [pps]"), this), 2, 2);
  grid->addWidget(addReadOnly(kIdLowRate), 2, 3);
  slider = WithId(new CColorSlider(this), kIdSlider);
  grid->addWidget(slider, 3, 0, 1, 4);
  grid->addWidget(new QLabel(tr("Frame:"), this), 4, 0);
  grid->addWidget(addReadOnly(kIdBeginFrame), 4, 1);
  grid->addWidget(addEdit(kIdFrames, 10), 4, 2);
  auto* framesSpin = WithId(new UpDown(-1, this), kIdFramesSpin);
  grid->addWidget(framesSpin, 4, 3);
  grid->addWidget(addReadOnly(kIdEndFrame), 4, 4);
  grid->addWidget(new QLabel(tr("Time[ms]:"), this), 5, 0);
  grid->addWidget(addReadOnly(kIdBeginTime), 5, 1);
  // Wide enough for the "%+012.3f" texts the dialog writes itself.
  grid->addWidget(addEdit(kIdTime, 12), 5, 2);
  auto* timeSpin = WithId(new UpDown(-1, this), kIdTimeSpin);
  grid->addWidget(timeSpin, 5, 3);
  grid->addWidget(addReadOnly(kIdEndTime), 5, 4);
  grid->addWidget(new QLabel(tr("Memory[%]:"), this), 6, 0);
  grid->addWidget(addEdit(kIdMemory, 10), 6, 2);
  auto* memorySpin = WithId(new UpDown(-1, this), kIdMemorySpin);
  grid->addWidget(memorySpin, 6, 3);
  grid->addWidget(AddPushButton(kIdOk, tr("OK")), 7, 3);
  grid->addWidget(AddPushButton(kIdCancel, tr("CANCEL")), 7, 4);
  connect(on, &QRadioButton::clicked, this, [this] { SetSwitch(1); });
  connect(off, &QRadioButton::clicked, this, [this] { SetSwitch(0); });
  connect(ratioSpin, &UpDown::deltaPos, this, [this](int d) { OnRatioSpin(d); });
  connect(framesSpin, &UpDown::deltaPos, this, [this](int d) { OnFramesSpin(d); });
  connect(timeSpin, &UpDown::deltaPos, this, [this](int d) { OnTimeSpin(d); });
  connect(memorySpin, &UpDown::deltaPos, this, [this](int d) { OnMemorySpin(d); });
  connect(slider, &QSlider::sliderMoved, this, [this](int p) { OnSliderMoved(p); });
  connect(slider, &QSlider::valueChanged, this, [this](int p) {
    if (!updating_) OnSliderMoved(p);
  });
}

bool CRecRateVariableDlg::OnInitDialog() {
  CButtonLockDlg::OnInitDialog();
  FsVariableRateTexts(document, speedRatioText, frameCountText);
  const std::string rateText = document ? document->GetFrameRateText() : std::string();
  frameRate = static_cast<int32_t>(std::atol(rateText.substr(0, rateText.find('*')).c_str()));
  lastFrame = (document ? document->GetRecFrameCount() : 0) - 1;
  preTrigger = FsPreTriggerFrames(document);
  mostHighSpeed = FsMaxHighSpeedFrames(document);
  SetSwitch(switchOn);
  const int32_t h = static_cast<int32_t>(std::atol(frameCountText.c_str()));
  const int32_t k = std::atoi(speedRatioText.c_str());
  updating_ = true;
  SetControlText(this, kIdRatio, speedRatioText);
  SetControlText(this, kIdHighRate, FormatText("%d", frameRate));
  // Without a speed ratio from the camera no low-speed rate can be worked out.
  SetControlText(this, kIdLowRate, k > 0 ? FormatText("%d", frameRate / k) : std::string("---"));
  SetControlText(this, kIdBeginFrame, FormatText("%ld", static_cast<long>(-preTrigger)));
  SetControlText(this, kIdEndFrame, FormatText("%d", lastFrame - preTrigger));
  slider->channelColor = 0x00FFFF00;
  slider->bandColor = 0x00FF0000;
  slider->SetRange(0, std::max(0, lastFrame));
  slider->marker = preTrigger;
  updating_ = false;
  ShowFrames(h, true, true, true);
  return true;
}

void CRecRateVariableDlg::SetSwitch(int on) {
  switchOn = on ? 1 : 0;
  Control<QRadioButton>(this, switchOn ? kIdOn : kIdOff)->setChecked(true);
  for (int id : {kIdRatio, kIdRatioSpin, kIdSlider, kIdFrames, kIdFramesSpin, kIdTime, kIdTimeSpin, kIdMemory,
                 kIdMemorySpin})
    EnableControl(this, id, switchOn != 0);
}

double CRecRateVariableDlg::TimeOfFrames(int32_t h) const {
  return frameRate > 0 ? static_cast<double>(h) * 1000.0 / frameRate : 0.0;
}

double CRecRateVariableDlg::MemoryShare(int32_t h) const {
  return Frames() > 0 ? static_cast<double>(h) * 100.0 / Frames() : 0.0;
}

double CRecRateVariableDlg::BeginTime(int32_t k) const {
  if (frameRate <= 0) return 0.0;
  const double b = -static_cast<double>(preTrigger);
  return b * 1000.0 * (b < 0 ? k : 1) / frameRate;
}

double CRecRateVariableDlg::EndTime(int32_t k, int32_t h) const {
  if (frameRate <= 0) return 0.0;
  const double begin = -preTrigger >= 0 ? BeginTime(k) : 0.0;
  const double low = (static_cast<double>(h) - 1.0) * 1000.0 / frameRate;
  const double rest = preTrigger < 0 ? static_cast<double>(Frames()) - h : static_cast<double>(Frames()) - h - preTrigger;
  const double high = rest * 1000.0 * k / frameRate;
  return begin + (low > 0 ? low : 0.0) + (high > 0 ? high : 0.0);
}

int32_t CRecRateVariableDlg::IntOf(int id) const { return std::atoi(ControlText(this, id).c_str()); }
double CRecRateVariableDlg::DoubleOf(int id) const { return std::atof(ControlText(this, id).c_str()); }

void CRecRateVariableDlg::ShowTimes() {
  const int32_t k = IntOf(kIdRatio);
  const int32_t h = IntOf(kIdFrames);
  SetControlText(this, kIdBeginTime, FormatText("%+012.3f", BeginTime(k)));
  SetControlText(this, kIdEndTime, FormatText("%+012.3f", EndTime(k, h)));
}

void CRecRateVariableDlg::ShowFrames(int32_t h, bool writeFrames, bool writeTime, bool writeMemory) {
  updating_ = true;
  if (writeFrames) SetControlText(this, kIdFrames, FormatText("%d", h));
  if (writeTime) SetControlText(this, kIdTime, FormatText("%+012.3f", TimeOfFrames(h)));
  if (writeMemory) SetControlText(this, kIdMemory, FormatText("%.6lf", MemoryShare(h)));
  slider->SetSelection(PositiveTrigger(), PositiveTrigger() + h);
  slider->update();
  updating_ = false;
  ShowTimes();
}

void CRecRateVariableDlg::OnRatioChanged() {
  int32_t k = IntOf(kIdRatio);
  if (k > kRrvMaxRatio) SetControlText(this, kIdRatio, "100");
  else if (k < kRrvMinRatio) SetControlText(this, kIdRatio, "2");
  k = IntOf(kIdRatio);
  const int32_t high = IntOf(kIdHighRate);
  if (k != 0 && high != 0) SetControlText(this, kIdLowRate, FormatText("%d", high / k));
  ShowTimes();
}

void CRecRateVariableDlg::OnRatioSpin(int delta) {
  const int32_t k = std::clamp(IntOf(kIdRatio) - delta, kRrvMinRatio, kRrvMaxRatio);
  SetControlText(this, kIdRatio, FormatText("%d", k));
  OnRatioChanged();
}

void CRecRateVariableDlg::OnFramesChanged() {
  const int32_t h = FsClampHighSpeedFrames(document, IntOf(kIdFrames));
  ShowFrames(h, true, true, true);
}

void CRecRateVariableDlg::OnFramesSpin(int delta) {
  const int32_t h = FsClampHighSpeedFrames(document, IntOf(kIdFrames) - delta);
  SetControlText(this, kIdFrames, FormatText("%d", h));
  OnFramesChanged();
}

void CRecRateVariableDlg::OnTimeChanged() {
  if (frameRate <= 0) return;
  const double x = DoubleOf(kIdTime);
  const int32_t h = FsClampHighSpeedFrames(document, static_cast<int32_t>(frameRate * x / 1000.0 + 0.5));
  SetControlText(this, kIdTime, FormatText("%+012.3lf", TimeOfFrames(h)));
  ShowFrames(h, true, false, true);
}

void CRecRateVariableDlg::OnTimeSpin(int delta) {
  if (frameRate <= 0) return;
  const double x = DoubleOf(kIdTime) - delta * (1000.0 / frameRate);
  // The time snapped to whole frames.
  const double snapped = static_cast<int32_t>(frameRate * x / 1000.0 + 0.5) * 1000.0 / frameRate;
  SetControlText(this, kIdTime, FormatText("%.6f", snapped));
  OnTimeChanged();
}

void CRecRateVariableDlg::OnMemoryChanged() {
  if (Frames() <= 0) return;
  double m = DoubleOf(kIdMemory);
  m = std::min(m, static_cast<double>(mostHighSpeed) * 100.0 / Frames());
  m = std::max(m, 2.0 * 100.0 / Frames());
  SetControlText(this, kIdMemory, FormatText("%3.6lf", m));
  const auto h = static_cast<int32_t>(Frames() * m / 100.0 + 0.5);
  ShowFrames(h, true, true, false);
}

void CRecRateVariableDlg::OnMemorySpin(int delta) {
  if (Frames() <= 0) return;
  double m = DoubleOf(kIdMemory) - delta * (100.0 / Frames());
  m = std::max(m, 100.0 / Frames());
  SetControlText(this, kIdMemory, FormatText("%.6f", m));
  OnMemoryChanged();
}

void CRecRateVariableDlg::OnSliderMoved(int p) {
  const int32_t s = PositiveTrigger();
  const int32_t e = p > s ? p : s + 1;
  const int32_t h = e + 1 - s;
  updating_ = true;
  slider->SetSelection(s, e);
  updating_ = false;
  ShowFrames(h, true, true, true);
}

bool CRecRateVariableDlg::eventFilter(QObject* watched, QEvent* ev) {
  const bool enter = ev->type() == QEvent::KeyPress && (static_cast<QKeyEvent*>(ev)->key() == Qt::Key_Return ||
                                                        static_cast<QKeyEvent*>(ev)->key() == Qt::Key_Enter);
  if ((enter || ev->type() == QEvent::FocusOut) && !updating_) {
    const QWidget* w = qobject_cast<QWidget*>(watched);
    if (w == ControlWidget(this, kIdRatio)) OnRatioChanged();
    else if (w == ControlWidget(this, kIdFrames)) OnFramesChanged();
    else if (w == ControlWidget(this, kIdTime)) OnTimeChanged();
    else if (w == ControlWidget(this, kIdMemory)) OnMemoryChanged();
    if (enter) return true;  // Enter is used up by the edit
  }
  return CButtonLockDlg::eventFilter(watched, ev);
}

void CRecRateVariableDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    return;
  }
  CButtonLockDlg::keyPressEvent(event);
}

bool CRecRateVariableDlg::DoOK() {
  namespace pw = platform::window;
  setEnabled(false);
  bool accepted = true;
  if (switchOn == 0) {
    StraddlingFszCheck check({document}, kRrvStraddlingKind);
    check.trecSwitchOverride = "OFF";
    if (!check.Run()) {
      if (check.Confirm(this) == kIdYes) accepted = check.Apply();
      else SetSwitch(1);
    }
    if (switchOn == 0 && accepted) accepted = document->SetTrecSwitch("OFF") != 0;
  }
  if (switchOn != 0) {
    frameCountText = ControlText(this, kIdFrames);
    speedRatioText = ControlText(this, kIdRatio);
    accepted = document->SetTrecRate(speedRatioText + " " + frameCountText) != 0 &&
               document->SetTrecSwitch("ON") != 0;
  }
  SendParamChanged(document, kParamVariableRate);
  setEnabled(true);
  if (!accepted) {
    // The camera refused: the operator is told and the dialog stays open.
    pw::messageBox(this, LoadString(kRrvRefused), {}, pw::MB_OK | pw::MB_ICONWARNING);
    return false;
  }
  return true;
}

bool ToggleVariableRate(CDevCtlDoc* camera, const std::vector<CDevCtlDoc*>& cameras, bool on, QWidget* parent) {
  if (camera == nullptr) return false;
  if (!on) {
    for (CDevCtlDoc* doc : cameras)
      if (doc) doc->SetTrecSwitch("OFF");
    return false;
  }
  CRecRateVariableDlg dialog(camera, 1, parent);
  dialog.DoModal();
  if (camera->GetTrecSwitchText() != "ON") return false;
  const std::string text = dialog.GetSpeedRatioText() + " " + dialog.GetFrameCountText();
  for (CDevCtlDoc* doc : cameras) {
    if (!doc) continue;
    doc->SetTrecRate(text);
    doc->SetTrecSwitch("ON");
  }
  return true;
}

}  // namespace pelmora
