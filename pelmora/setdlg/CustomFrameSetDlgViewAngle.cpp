// The custom frame dialog's work on the camera while it is open: the view angle display over
// the live image, and the variable recording rate button.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>

#include <algorithm>
#include <memory>

#include "common/ui/DialogControls.h"
#include "pelmora/devdoc/docparams/FszChecks.h"
#include "pelmora/devdoc/docparams/FszParams.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/setdlg/CustomFrameSelectDlg.h"
#include "pelmora/setdlg/CustomFrameSetDlg.h"
#include "pelmora/setdlg/FrameSettingCameras.h"
#include "pelmora/setdlg/ParameterSetNotify.h"
#include "pelmora/setdlg/RecRateVariableDlg.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "platform/window/QtWindow.h"

namespace pelmora {

namespace {

namespace pw = platform::window;

constexpr int kCfvPlural = 296;
constexpr int kCfvNotView = 294;
constexpr int kCfvSplit = 4129;
constexpr int kCfvNoLiveOption = 324;
constexpr int kCfvNoLiveImage = 325;
constexpr int kCfvCorrectQuestion = 4147;
constexpr int kCfvDefaultLiveWaitMs = 3000;

int CfvAsk(QWidget* owner, int id) { return pw::messageBox(owner, LoadString(id), {}, pw::MB_YESNO | pw::MB_ICONWARNING); }
void CfvTell(QWidget* owner, int id) { pw::messageBox(owner, LoadString(id), {}, pw::MB_OK | pw::MB_ICONWARNING); }

}  // namespace

void CustomFrameSetDlg::SaveEntries() { ReadEntries(appliedRate, appliedWidth, appliedHeight); }

void CustomFrameSetDlg::ApplyEntries() {
  std::string message;
  int32_t rate = 0, width = 0, height = 0;
  if (!Validate(false, message, rate, width, height)) {
    ReadEntries(rate, width, height);
    if (priority == 0) {
      if (rate == 0) rate = evenRate ? 100 : minRate;
      if (width == 0) width = minWidth;
      if (height == 0) height = minHeight;
      CheckSteps(width, height, message);
      rate = std::min(rate, CamerasMaxRate(width, height));
      if (evenRate) rate &= ~1;
    } else {
      if (CamerasMaxRate(maxWidth, maxHeight) < rate) FitSizeToRate(rate, width, height);
      width = std::min(width, maxWidth);
      height = std::min(height, maxHeight);
    }
  }
  CheckSteps(width, height, message);
  for (CDevCtlDoc* doc : cameras) {
    if (!FsIsQv(doc)) continue;
    int32_t r = 0, w = 0, h = 0;
    doc->GetCustomFrame(r, w, h);
    if (r == rate && w == width && h == height) continue;
    if (doc->SetCustomFrame(rate, width, height, true)) SendParamChanged(doc, kParamCustomFrame);
  }
}

void CustomFrameSetDlg::RestoreCameras() {
  for (CDevCtlDoc* doc : cameras) {
    if (!FsIsQv(doc)) continue;
    int32_t r = 0, w = 0, h = 0;
    doc->GetCustomFrame(r, w, h);
    if ((r != startRate || w != startWidth || h != startHeight) &&
        doc->SetCustomFrame(startRate, startWidth, startHeight, false))
      SendParamChanged(doc, kParamCustomFrame);
  }
  const std::string rateText = openCustomOn ? FormatText("%d*", openRate) : FormatText("%d", openRate);
  const std::string sizeText =
      openCustomOn ? FormatText("%dx%d*", openWidth, openHeight) : FormatText("%dx%d", openWidth, openHeight);
  for (CDevCtlDoc* doc : cameras) {
    if (!FsIsQv(doc)) continue;
    auto sendRate = [&] {
      if (doc->GetFrameRateText() != rateText) doc->SetRecordRateText(rateText);
    };
    auto sendSize = [&] {
      if (doc->GetFrameSizeText() != sizeText) doc->SetFrameSizeText(sizeText);
    };
    if (priority == 1) {
      sendRate();
      sendSize();
    } else {
      sendSize();
      sendRate();
    }
    SendParamChanged(doc, kParamCustomFrame);
  }
  WriteEntries(appliedRate, appliedWidth, appliedHeight);
}

void CustomFrameSetDlg::OnViewAngle() {
  SetControlsEnabled(false);
  const FrameSettingHosts& h = CurrentFrameSettingHosts();
  auto refuse = [this](int id, unsigned icon) {
    pw::messageBox(this, LoadString(id), {}, pw::MB_OK | icon);
    SetControlsEnabled(true);
  };
  if (cameras.size() != 1) return refuse(kCfvPlural, pw::MB_ICONWARNING);
  CDevCtlDoc* doc = cameras[0];
  if (!doc->IsStateView()) return refuse(kCfvNotView, pw::MB_ICONINFORMATION);
  if (doc->IsSplitDisplay()) return refuse(kCfvSplit, pw::MB_ICONINFORMATION);
  if (h.liveEnabled && !h.liveEnabled()) return refuse(kCfvNoLiveOption, pw::MB_ICONINFORMATION);
  std::string message;
  int32_t rate = 0, width = 0, height = 0;
  if (!Validate(false, message, rate, width, height)) {
    if (CfvAsk(this, kCfvCorrectQuestion) != kIdYes) {
      SetControlsEnabled(true);
      return;
    }
    ReadEntries(rate, width, height);
    std::string ignored;
    int32_t dummyW = minWidth, dummyH = minHeight;
    CheckRanges(rate, dummyW, dummyH, ignored);
    if (priority == 1) {
      FitSizeToRate(rate, width, height);
      CheckSteps(width, height, ignored);
    } else {
      CheckSteps(width, height, ignored);
      rate = std::min(rate, CamerasMaxRate(width, height));
    }
    WriteEntries(rate, width, height);
  }
  doc->SetCustomFrameOn(true);
  SaveEntries();
  ApplyEntries();
  if (h.startStopLive) h.startStopLive(doc, false);
  if (h.setLiveViewMode && !h.setLiveViewMode(doc, "ON")) {
    CfvTell(this, kCfvNoLiveOption);
    RestoreCameras();
    SetControlsEnabled(true);
    return;
  }
  if (h.startStopLive) h.startStopLive(doc, true);
  const int waitMs = h.liveWaitMs ? h.liveWaitMs() : kCfvDefaultLiveWaitMs;
  if (h.waitLiveImage && h.waitLiveImage(doc, waitMs)) {
    QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(QEvent::User + 1)));
    return;
  }
  CfvTell(this, kCfvNoLiveImage);
  RestoreCameras();
  SetControlsEnabled(true);
  if (h.setLiveViewMode) h.setLiveViewMode(doc, "OFF");
}

void CustomFrameSetDlg::OpenViewAngle() {
  if (cameras.size() != 1) {
    SetControlsEnabled(true);
    return;
  }
  CDevCtlDoc* doc = cameras[0];
  const FrameSettingHosts& h = CurrentFrameSettingHosts();
  int32_t rate = 0, width = 0, height = 0;
  doc->GetCustomFrame(rate, width, height);
  viewAngleOpen = 1;
  std::unique_ptr<CustomFrameSelectDlg> dialog(CreateCustomFrameSelectDlg(priority, doc, this));
  if (h.liveImage) dialog->SetSourceImage(h.liveImage(doc));
  dialog->rate = rate;
  dialog->width = width;
  dialog->height = height;
  dialog->rateList = rateList;
  dialog->widthList = widthList;
  dialog->heightList = heightList;
  dialog->rotation = static_cast<int16_t>(doc->GetRotation());
  const int result = dialog->DoModal();
  if (h.setLiveViewMode) h.setLiveViewMode(doc, "OFF");
  viewAngleOpen = 0;
  if (result == kIdOk) {
    // The view angle dialog answers in frame orientation.
    WriteEntries(dialog->rate, dialog->width, dialog->height);
    Recalculate();
  } else {
    RestoreCameras();
    if (savedShutters.size() == cameras.size())
      for (size_t i = 0; i < cameras.size(); ++i)
        if (cameras[i]->SetShutterText(savedShutters[i]) != 0) SendParamChanged(cameras[i], kParamShutter);
  }
  SetControlsEnabled(true);
}

void CustomFrameSetDlg::OnVariableRate() {
  if (cameras.empty()) return;
  SetControlsEnabled(false);
  CDevCtlDoc* doc = cameras[0];
  auto* button = Control<QPushButton>(this, kIdVariableRate);
  const bool turningOn = button->isChecked();
  std::string message;
  int32_t rate = 0, width = 0, height = 0;
  if (!Validate(false, message, rate, width, height)) {
    if (CfvAsk(this, kCfvCorrectQuestion) != kIdYes) {
      SetVariableRateButton(!turningOn);
      SetControlsEnabled(true);
      return;
    }
    ReadEntries(rate, width, height);
    std::string ignored;
    int32_t dummyW = minWidth, dummyH = minHeight;
    CheckRanges(rate, dummyW, dummyH, ignored);
    if (priority == 1) {
      FitSizeToRate(rate, width, height);
      CheckSteps(width, height, ignored);
    } else {
      CheckSteps(width, height, ignored);
      rate = std::min(rate, CamerasMaxRate(width, height));
    }
    WriteEntries(rate, width, height);
  }
  OneCamFszParam snapshot(doc);
  snapshot.Read();
  doc->SetCustomFrame(rate, width, height, true);
  customRate = rate;
  customWidth = width;
  customHeight = height;
  auto fromSnapshot = [&] {
    snapshot.Apply();
    customRate = snapshot.customFrame.rate;
    customWidth = snapshot.customFrame.width;
    customHeight = snapshot.customFrame.height;
  };
  bool on = turningOn;
  if (turningOn) {
    CRecRateVariableDlg dialog(doc, 1, this);
    dialog.DoModal();
    if (FsVariableRateSwitchText(doc) != "ON") {
      fromSnapshot();
      on = false;
    } else {
      const std::string text = dialog.GetSpeedRatioText() + " " + dialog.GetFrameCountText();
      for (CDevCtlDoc* d : cameras) {
        d->SetTrecRate(text);
        d->SetTrecSwitch("ON");
      }
      if (cameras.size() == 1) evenRate = FsSwitch4(doc);
      BuildLists();
    }
  } else {
    StraddlingFszCheck check(cameras, 4);
    check.trecSwitchOverride = "OFF";
    bool proceed = true;
    if (!check.Run()) {
      if (check.Confirm(this) == kIdYes && check.proposals.GetCount() > 0) {
        const WarningPIVFsz& p = check.proposals[0];
        WriteEntries(p.rate, p.width, p.height);
        customRate = p.rate;
        customWidth = p.width;
        customHeight = p.height;
      } else {
        fromSnapshot();
        proceed = false;
      }
    }
    if (proceed) {
      for (CDevCtlDoc* d : cameras)
        if (d->SetTrecSwitch("OFF") != 0) SendParamChanged(d, kParamVariableRate);
      if (cameras.size() == 1) evenRate = FsSwitch4(doc);
      BuildLists();
    } else {
      on = true;
    }
  }
  SetVariableRateButton(on);
  Recalculate();
  SetControlsEnabled(true);
}

void CustomFrmSetWKDlg::OnViewAngle() {
  if (cameras.empty()) return;
  const FrameSettingHosts& h = CurrentFrameSettingHosts();
  SetControlsEnabled(false);
  if (h.runWindowing) h.runWindowing(cameras[0], this);
  SetControlsEnabled(true);
}

}  // namespace pelmora
