// CDevCtrlChildFrame: activation, the controls of the camera parameter bars (look-up, fill,
// enable), the low-light check boxes, the composite picture, camera selection, the
// recording-setting file and the Detail settings command.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QWidget>

#include "common/ui/DialogControls.h"
#include "common/ui/UiHooks.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevCtrlChildFrame.h"
#include "pelmora/devdoc/DevCtrlFrameRecSetting.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/docview/src/DocServices.h"
#include "pelmora/filedialogs/CompositeFileDlg.h"
#include "pelmora/settings/AppOptions.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/PathUtil.h"

namespace pelmora {

namespace {

namespace pw = platform::window;

QWidget* DevFrameBarChild(QWidget* bar, int id) {
  if (!bar) return nullptr;
  return bar->findChild<QWidget*>(QStringLiteral("id%1").arg(id));
}

}  // namespace

// --- activation ---

void CDevCtrlChildFrame::OnMDIActivate(bool activate) {
  CLuvexChildFrame::OnMDIActivate(activate);
  if (!activate) return;
  CDevCtlDoc* doc = GetDevDoc();
  IDevFrameMain* main = CurrentDevFrameHosts().main;
  if (!doc || !main) return;
  main->ShowBlackBalanceState(doc->GetBlackBalanceStateText());
  main->RefreshDisplayFor(doc);
  AppOptions* options = DocOptions();
  if (!(options && options->program.wk1FuncEnable)) main->RemoveMenuEntry(33197);
}

void CDevCtrlChildFrame::UpdatePlaybackBar(bool enable) {
  CLuvexChildFrame::UpdatePlaybackBar(enable);
  RefreshCameraControls();
  AppOptions* options = DocOptions();
  IDevFrameMain* main = CurrentDevFrameHosts().main;
  if (main && !(options && options->tumbleVox.enable)) main->RemoveMenuEntry(33071);
}

// --- controls of the parameter bars ---

QWidget* CDevCtrlChildFrame::GetCollectiveControl(int controlId) {
  const DevFrameParamBars& bars = CurrentDevFrameHosts().bars;
  AppOptions* options = DocOptions();
  if (options && options->option.basicMode) {
    if (QWidget* control = DevFrameBarChild(bars.basic, controlId)) return control;
  }
  return DevFrameBarChild(bars.expert, controlId);
}

QWidget* CDevCtrlChildFrame::GetCameraControl(int controlId) {
  return DevFrameBarChild(CurrentDevFrameHosts().bars.camera, controlId);
}

QComboBox* CDevCtrlChildFrame::QuickCombo(int controlId, bool collective) {
  return qobject_cast<QComboBox*>(collective ? GetCollectiveControl(controlId) : GetCameraControl(controlId));
}

void CDevCtrlChildFrame::SelectComboText(QComboBox* combo, const std::string& text) {
  if (!combo) return;
  const int index = combo->findText(QString::fromStdString(text), Qt::MatchExactly);
  if (index >= 0) combo->setCurrentIndex(index);
}

bool CDevCtrlChildFrame::FillQuickSelectCombo(const std::string& current, const std::vector<std::string>& list,
                                              QComboBox* combo) {
  if (!combo) return false;
  const QSignalBlocker quiet(combo);
  combo->clear();
  if (list.empty()) {
    combo->addItem(QStringLiteral("---"));
    combo->setCurrentIndex(0);
  } else {
    for (const std::string& text : list) combo->addItem(QString::fromStdString(text));
    // Nothing is shown until the current value is found: the first entry is not the camera's.
    combo->setCurrentIndex(-1);
  }
  const bool connected = IsConnected();
  if (!list.empty() && !current.empty() && connected) SelectComboText(combo, current);
  return list.size() >= 2 && !current.empty() && connected;
}

bool CDevCtrlChildFrame::UpdateQuickSelectCombo(QComboBox* combo, const std::string& current,
                                                const std::vector<std::string>& list) {
  const bool enable = FillQuickSelectCombo(current, list, combo);
  if (combo) combo->setEnabled(enable);
  return enable;
}

bool CDevCtrlChildFrame::SetCameraControlText(int controlId, const std::string& text) {
  if (controlId != 2130) return false;
  QWidget* control = GetCameraControl(controlId);
  if (control) control->setProperty("text", QString::fromStdString(text));
  return true;
}

void CDevCtrlChildFrame::ShowPriorityButtons(QAbstractButton* frameRate, QAbstractButton* frameSize) {
  AppOptions* options = DocOptions();
  const bool rate = options && options->option.frameRatePriority != 0;
  if (frameRate) frameRate->setChecked(rate);
  if (frameSize) frameSize->setChecked(!rate);
}

void CDevCtrlChildFrame::EnablePriorityButtons(int) {
  for (int id : {1579, 1580}) {
    if (QWidget* control = GetCollectiveControl(id)) control->setEnabled(true);
    if (QWidget* control = GetCameraControl(id)) control->setEnabled(true);
  }
}

void CDevCtrlChildFrame::EnableCameraControl(int controlId, bool enable, bool collective) {
  QWidget* control = collective ? GetCollectiveControl(controlId) : GetCameraControl(controlId);
  if (!control) return;
  CDevCtlDoc* doc = GetDevDoc();
  if (doc && (doc->IsStateWait() || doc->IsStateArm() || doc->IsStateRec())) enable = false;
  control->setEnabled(enable);
}

void CDevCtrlChildFrame::EnableDetailControl(bool enable) {
  if (QWidget* control = GetCollectiveControl(1090)) control->setEnabled(enable);
}

void CDevCtrlChildFrame::EnableSegmentControl(bool enable) {
  if (QWidget* control = GetCameraControl(1352)) control->setEnabled(enable);
}

void CDevCtrlChildFrame::EnableFrameCameraControls(bool enable) {
  m_bControlsDisabled = enable ? 0 : 1;
  EnableSegmentControl(enable);
  EnableDetailControl(enable);
}

void CDevCtrlChildFrame::DisableCameraControls() {
  CDevCtlDoc* doc = GetDevDoc();
  if (doc) doc->RefreshStateText();
  RefreshMainImageInfo();
  EnableFrameCameraControls(false);
  if (IDevFrameMain* main = CurrentDevFrameHosts().main) main->EnableCameraList(false);
}

void CDevCtrlChildFrame::RefreshMainImageInfo() {
  CDevCtlDoc* doc = GetDevDoc();
  IDevFrameMain* main = CurrentDevFrameHosts().main;
  if (!main) return;
  if (doc && doc->GetFrameDisplayMode() == 1) main->SetImageInfo(doc->GetTypeText());
  else main->SetImageInfo({});
}

void CDevCtrlChildFrame::BringPopupToFront() {
  AppOptions* options = DocOptions();
  if (!(options && options->option.warningTimelyDisp)) return;
  if (QWidget* popup = QApplication::activePopupWidget()) popup->raise();
}

void CDevCtrlChildFrame::ShowCameraPanelMessage(int value) {
  if (value == 0) return;
  if (QWidget* bar = CurrentDevFrameHosts().bars.camera) bar->setProperty("panelMessage", value);
}

// --- low light ---

void CDevCtrlChildFrame::OnLowLightCheck(int id) {
  CDevCtlDoc* doc = GetDevDoc();
  if (!doc) return;
  const bool collective = id == 1371;
  auto* box = qobject_cast<QAbstractButton*>(collective ? GetCollectiveControl(id) : GetCameraControl(id));
  const int quickId = collective ? 1366 : 1357;
  QComboBox* combo = QuickCombo(quickId, collective);
  const bool checked = box && box->isChecked();
  if (doc->GetLowLightRateText().empty()) {
    pw::messageBox(doc->GetDisplayName() + " cannot use a lowlight.", {}, pw::MB_OK | pw::MB_ICONWARNING, this);
    if (box) box->setChecked(false);
    if (combo) combo->setEnabled(false);
    return;
  }
  EnableCommandWindow(1, nullptr, true);
  if (combo) combo->setEnabled(checked);
  ApplyLowLightSwitch(checked, quickId, collective, combo);
  auto* other = qobject_cast<QAbstractButton*>(collective ? GetCameraControl(1370) : GetCollectiveControl(1371));
  if (other) other->setChecked(checked);
  if (QComboBox* otherCombo = QuickCombo(collective ? 1357 : 1366, !collective)) otherCombo->setEnabled(checked);
  EnableCommandWindow(0, nullptr, true);
}

void CDevCtrlChildFrame::ApplyLowLightSwitch(bool checked, int quickSelectId, bool collective, QComboBox* combo) {
  CDevCtlDoc* doc = GetDevDoc();
  if (!doc) return;
  if (checked) {
    OnQuickSelectChanged(quickSelectId);
    return;
  }
  const int item = GetLowLightItemKind();
  if (collective) {
    if (IDevFrameBar* bar = CurrentDevFrameHosts().bar) bar->ApplyToAllCameras(item, "OFF", doc);
    if (combo) {
      const QSignalBlocker quiet(combo);
      const QString text = QString::fromStdString(doc->GetItemText(item));
      if (combo->findText(text) < 0) combo->addItem(text);
      combo->setCurrentIndex(combo->findText(text));
    }
  } else {
    doc->SetItemText(item, "OFF");
    if (IDevFrameBar* bar = CurrentDevFrameHosts().bar) bar->UpdateDocLists(doc);
  }
}

// --- composite picture ---

void CDevCtrlChildFrame::OnCompositeFileDialog() {
  CDevCtlDoc* doc = GetDevDoc();
  if (!doc) return;
  std::string name = doc->GetCompositeFileName();
  CCompositeFileDlg dialog(doc->m_tableEntry, true, name, this);
  AppOptions* options = DocOptions();
  if (options) dialog.SetViewMode(options->option.compositeFileType);
  // Composite pictures are kept in the snapshot folder (the Options sheet names that folder
  // for both); the dialog starts there.
  const std::string folder = options ? options->option.snapRootFolder : std::string();
  bool accepted = false;
  if (!folder.empty()) {
    dialog.initialDir = ulvo::AddTrailingBackslash(folder);
    accepted = dialog.DoModal() == kIdOk;
  } else {
    accepted = UiRunModal(dialog) == QDialog::Accepted;
  }
  if (!accepted) return;
  ApplyCompositeChoice(dialog.GetChosenPath(), dialog.GetFitByHeight());
}

bool CDevCtrlChildFrame::ApplyCompositeChoice(const std::string& path, bool fitHeight) {
  CDevCtlDoc* doc = GetDevDoc();
  if (!doc) return false;
  doc->SetCompositeFlagB(fitHeight ? 1 : 0);
  const std::string previous = doc->m_tableEntry.imagePath;
  doc->m_tableEntry.imagePath = path;
  if (!doc->m_tableEntry.LoadBitmap(path)) {
    // The entry keeps the picture it had, so it keeps that picture's path too.
    doc->m_tableEntry.imagePath = previous;
    pw::messageBox("It failed in loading the SuperImpose Image file. ", {}, pw::MB_OK, this);
    return false;
  }
  doc->SetCompositeText(path);
  doc->UpdateAllViews(nullptr);
  if (doc->IsStateReady()) ApplyRotation();
  doc->RestartLiveImage();
  return true;
}

void CDevCtrlChildFrame::OnCompositeFit(int id) {
  CDevCtlDoc* doc = GetDevDoc();
  if (!doc) return;
  doc->SetCompositeFlagB(id == 33069 ? 1 : 0);
  if (doc->IsStateReady()) ApplyRotation();
  doc->RestartLiveImage();
}

// --- camera selection ---

void CDevCtrlChildFrame::OnSelectCamera(int id) {
  IDevFrameBar* bar = CurrentDevFrameHosts().bar;
  CDevCtlDoc* doc = GetDevDoc();
  if (!bar || !doc) return;
  const std::vector<CDevCtlDoc*> docs = bar->GetCameraDocs();
  for (size_t i = 0; i < docs.size(); ++i) {
    if (docs[i] != doc) continue;
    CDevCtlDoc* target = nullptr;
    if (id == 1339 && i > 0) target = docs[i - 1];
    if (id == 1340 && i + 1 < docs.size()) target = docs[i + 1];
    if (target) {
      bar->SelectCamera(target);
      bar->ActivateCamera(target);
    }
    return;
  }
}

// --- recording-setting file ---

void CDevCtrlChildFrame::OnLoadRecordSetting() {
  IDevFrameMain* main = CurrentDevFrameHosts().main;
  CDevCtlDoc* doc = GetDevDoc();
  EnableCommandWindow(1, nullptr, true);
  const std::string path = main ? main->ChooseCameraParamFile() : std::string();
  if (path.empty() || doc == nullptr) {
    EnableCommandWindow(0, nullptr, true);
    return;
  }
  const std::string name = doc->GetDisplayName();
  if (!doc->IsCameraConnected() || !(doc->IsStateReady() || doc->IsStateView())) {
    EnableCommandWindow(0, nullptr, true);
    if (main) main->ShowStatusText(RecordSettingsNotReadyText(name));
    return;
  }
  char text[512];
  std::snprintf(text, sizeof text, "Setting parameters to '%s' ...", name.c_str());
  if (main) main->ShowMessageWindow(text);
  const int applied = doc->ApplyRecFileEntry(path);
  RefreshCameraControls();
  if (IDevFrameBar* bar = CurrentDevFrameHosts().bar) bar->UpdateDocLists(doc);
  if (main) main->CloseMessageWindow();
  EnableCommandWindow(0, nullptr, true);
  // The user learns how it ended: the file's settings taken, or why nothing was set.
  if (applied == 0)
    pw::messageBox(RecordSettingsUnreadText(name, path), {}, pw::MB_OK | pw::MB_ICONWARNING, this);
  else if (applied == CDevCtlDoc::kPartlySetRecFile)
    pw::messageBox(RecordSettingsNotAllSetText(name, path, doc->m_recFileUnsetKeys), {},
                   pw::MB_OK | pw::MB_ICONWARNING, this);
  else if (!doc->HasOwnRecFileEntry())
    pw::messageBox(RecordSettingsOtherCameraText(*doc, path), {}, pw::MB_OK | pw::MB_ICONWARNING, this);
  else if (main)
    main->ShowStatusText(RecordSettingsSetText(name, path));
}

// --- Detail settings ---

void CDevCtrlChildFrame::OnDetailSettingsCmd() {
  IDevFrameBar* bar = CurrentDevFrameHosts().bar;
  const size_t cameras = bar ? bar->GetCameraDocs().size() : 1;
  AppOptions* options = DocOptions();
  const bool tab = options && options->option.oneConnectSettingDlg == "TAB";
  if (cameras >= 2 || tab) {
    if (bar) bar->ShowMultiCameraSettings(tab && cameras < 2);
    return;
  }
  OnDetailSettings();
}

}  // namespace pelmora
