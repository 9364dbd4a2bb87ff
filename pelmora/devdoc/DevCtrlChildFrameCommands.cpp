// CDevCtrlChildFrame: the command table (handlers and update rules by command id) and the
// commands that need little more than the table: orientation, AE, AOI and image trigger, the
// low-light check boxes, the composite file, the setting dialogs, camera selection and the
// segment and USB commands of the camera menus.

#include <QAbstractButton>
#include <QComboBox>
#include <QWidget>

#include <filesystem>

#include "pelmora/camparam/KeywordParams.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevCtrlChildFrame.h"
#include "pelmora/docview/LuvexView.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/docview/src/DocServices.h"
#include "pelmora/settings/AppOptions.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace {

namespace pw = platform::window;

bool DevFrameShortcutsOn() {
  AppOptions* options = DocOptions();
  return options && options->option.shortcutKey != 0;
}

// The parameter id a frame announces to itself after an AE or image-trigger change.
constexpr int kDevFrameParamAeJd = 2063;
constexpr int kDevFrameParamAe = 2052;
// The drag state of an AE or image-trigger area while the user still drags it.
constexpr int kDevFrameAreaDragging = 2;


}  // namespace

// The commands of the base frame that this frame replaces but still runs for the computer's
// own playback (tick-master flag off).
void CDevCtrlChildFrame::RegisterFrameCommands() {
  for (int id : std::initializer_list<int>{CToolBarjd::IDC_PLAY, 32981, 32982, 1965, 33178, CToolBarjd::IDC_STEP_BACK, CToolBarjd::IDC_STEP_FORWARD,
                 1966, 1967, CToolBarjd::IDC_STOP, 1393, 1394, 1395, 1396, 33021}) {
    m_baseHandlers[id] = FindHandler(id);
  }
  auto doc = [this] { return GetDevDoc(); };
  auto gate = [this](CCmdUI& ui) { return EnableIfConnected(&ui); };
  auto readyOrPlay = [](CDevCtlDoc* d) { return d->IsStateReady() || d->IsStatePlay(); };
  auto readyPlayLoop = [](CDevCtlDoc* d) { return d->IsStateReady() || d->IsStatePlay() || d->IsStateLoop(); };
  auto loopsOnComputer = [](CDevCtlDoc* d) { return !d->m_bTickMaster && d->IsCameraLooping(); };
  auto barLocked = [] {
    IDevFrameBar* bar = CurrentDevFrameHosts().bar;
    return bar && bar->IsControlsLocked();
  };

  // Playback.
  OnCommand(CToolBarjd::IDC_PLAY, [this](int) { OnPlayback(); });
  OnUpdateCommand(CToolBarjd::IDC_PLAY, [=, this](CCmdUI& ui) {
    if (!gate(ui)) return;
    CDevCtlDoc* d = doc();
    ui.Enable(d && readyOrPlay(d) && !m_bCamBusy && !loopsOnComputer(d));
  });
  OnCommand(32981, [this](int) { OnPlayback(); });
  for (int id : std::initializer_list<int>{32981, CToolBarjd::IDC_JUMP_START, CToolBarjd::IDC_JUMP_END}) {
    OnUpdateCommand(id, [=, this](CCmdUI& ui) {
      if (!gate(ui)) return;
      CDevCtlDoc* d = doc();
      ui.Enable(d && d->IsIdle() && !m_bCamBusy);
    });
  }
  OnCommand(32982, [this](int) { OnLoopPlayback(); });
  OnUpdateCommand(32982, [=](CCmdUI& ui) {
    CDevCtlDoc* d = doc();
    ui.Enable(d && readyOrPlay(d) && !loopsOnComputer(d));
  });
  OnCommand(CToolBarjd::IDC_STOP, [this](int) { OnStopCommand(); });
  OnUpdateCommand(CToolBarjd::IDC_STOP, [=](CCmdUI& ui) {
    if (gate(ui)) ui.Enable(true);
  });
  OnCommand(CToolBarjd::IDC_STEP_FORWARD, [this](int) { OnStepForward(); });
  OnCommand(CToolBarjd::IDC_STEP_BACK, [this](int) { OnStepBackward(); });
  OnCommand(1966, [this](int) { OnStepForward(); });
  OnCommand(1967, [this](int) { OnStepBackward(); });
  for (int id : std::initializer_list<int>{CToolBarjd::IDC_STEP_FORWARD, CToolBarjd::IDC_STEP_BACK, 1966, 1967}) {
    const bool key = id == 1966 || id == 1967;
    OnUpdateCommand(id, [=, this](CCmdUI& ui) {
      if (!gate(ui)) return;
      CDevCtlDoc* d = doc();
      ui.Enable(d && readyPlayLoop(d) && !m_bCamBusy && (!key || DevFrameShortcutsOn()));
    });
  }
  for (int id : std::initializer_list<int>{CToolBarjd::IDC_SET_START, CToolBarjd::IDC_SET_END}) {
    OnUpdateCommand(id, [=, this](CCmdUI& ui) {
      if (!gate(ui)) return;
      CDevCtlDoc* d = doc();
      ui.Enable(d && !d->m_bSyncOn && d->IsStateReady() && !m_bCamBusy);
    });
  }
  OnCommand(CToolBarjd::IDC_VIEW_ARM, [this](int) { OnViewArm(); });
  OnUpdateCommand(CToolBarjd::IDC_VIEW_ARM, [=, this](CCmdUI& ui) {
    if (!gate(ui)) return;
    CDevCtlDoc* d = doc();
    ui.Enable(d && !d->m_bSyncOn && (AllCamerasIn("READY") || AllCamerasIn("VIEW") || AllCamerasIn("ERROR")));
  });
  OnCommand(CToolBarjd::IDC_JUMP_TRIGGER, [this](int) { OnTrigger(); });

  // Keys.
  OnCommand(1965, [this](int) { OnPlaybackKey(); });
  OnCommand(33178, [this](int) { OnLoopPlaybackKey(); });
  for (int id : {1965, 33178}) {
    OnUpdateCommand(id, [=, this](CCmdUI& ui) {
      if (!gate(ui)) return;
      CDevCtlDoc* d = doc();
      ui.Enable(d && !m_bCamBusy && readyPlayLoop(d) && DevFrameShortcutsOn());
    });
  }
  OnCommand(1968, [this](int) { OnJumpToTriggerKey(); });
  OnUpdateCommand(1968, [=, this](CCmdUI& ui) {
    if (gate(ui)) ui.Enable(AllCamerasIn("READY") && DevFrameShortcutsOn());
  });
  OnUpdateCommand(1970, [=, this](CCmdUI& ui) {
    if (!gate(ui)) return;
    CDevCtlDoc* d = doc();
    ui.Enable((!d || (d->IsIdle() && !m_bCamBusy)) && DevFrameShortcutsOn());
  });
  OnCommand(1971, [this](int) { OnArmKey(); });
  OnUpdateCommand(1971, [=, this](CCmdUI& ui) {
    if (gate(ui)) ui.Enable(AllCamerasIn("VIEW") && DevFrameShortcutsOn());
  });
  OnCommand(33186, [this](int) { OnViewKey(); });
  OnUpdateCommand(33186, [=](CCmdUI& ui) {
    if (gate(ui)) ui.Enable(DevFrameShortcutsOn());
  });

  // Detail settings.
  OnCommand(1090, [this](int) { OnDetailSettingsCmd(); });
  OnUpdateCommand(1090, [=, this](CCmdUI& ui) {
    if (gate(ui)) ui.Enable(!m_bDetailLocked && !barLocked());
  });

  // View tools: the base rule while the camera shows a still image.
  for (int id : std::initializer_list<int>{1125, 1127, CToolBarjd::IDC_ZOOM_TOOL, 32872, CToolBarjd::IDC_HAND, CToolBarjd::IDC_FIT}) {
    UpdateHandler baseRule = FindUpdateRule(id);
    OnUpdateCommand(id, [=, this](CCmdUI& ui) {
      CDevCtlDoc* d = doc();
      const bool usable = !d || (d->ShowsImage() && d->IsCameraConnected() && !IsPlaying() && !IsLooping());
      if (usable) {
        if (baseRule) baseRule(ui);
        return;
      }
      ui.Enable(false);
      if (id == CToolBarjd::IDC_FIT) {
        CToolBarjd* bar = PlayBar();
        const bool enable = d && d->IsCameraConnected() && !IsPlaying() && !IsLooping() &&
                            !(bar && bar->GetCheck(CToolBarjd::IDC_FIT));
        EnableBarControl(CToolBarjd::IDC_ZOOM, enable);
        EnableBarControl(CToolBarjd::IDC_ZOOM_SPIN, enable);
      }
    });
  }
  OnUpdateCommand(33008, [=](CCmdUI& ui) {
    CDevCtlDoc* d = doc();
    bool enable = d && d->IsCameraConnected() && (d->IsIdle() || d->IsStateView() || d->IsStateArm());
    if (enable && d->IsQv5Model() && d->IsMultiChipSelect()) enable = false;
    ui.Enable(enable);
  });
  for (int id : {33016, 33017}) {
    OnUpdateCommand(id, [=, this](CCmdUI& ui) { ui.Enable(doc() && !IsRangeZoomLocked()); });
  }
  OnCommand(33021, [=, this](int id) {
    CDevCtlDoc* d = doc();
    if (!d) return;
    if (m_baseHandlers[33021]) m_baseHandlers[33021](id);
    else d->m_bTickMaster = d->m_bTickMaster ? 0 : 1;
    if (d->m_bTickMaster) ShowPlayRate();
  });

  // Composite image.
  OnCommand(33067, [this](int) { OnCompositeImage(); });
  OnUpdateCommand(33067, [this](CCmdUI& ui) { OnUpdateCompositeImage(&ui); });
  auto imageAndConnected = [=](CCmdUI& ui) {
    CDevCtlDoc* d = doc();
    ui.Enable(d && d->ShowsImage() && d->IsCameraConnected());
  };
  OnCommand(33068, [this](int) { OnCompositeFileDialog(); });
  OnUpdateCommand(33068, imageAndConnected);
  for (int id : {33069, 33070}) {
    OnCommand(id, [this](int command) { OnCompositeFit(command); });
    OnUpdateCommand(id, [=](CCmdUI& ui) {
      CDevCtlDoc* d = doc();
      if (d) ui.SetCheck(d->IsCompositeFitHeight() == (id == 33069) ? 1 : 0);
      imageAndConnected(ui);
    });
  }

  // Orientation.
  OnCommandRange(32963, 32966, [this](int id) { OnRotate(id); });
  OnUpdateCommandRange(32963, 32966, [this](CCmdUI& ui) { OnUpdateRotate(&ui); });
  OnCommand(32974, [this](int) { OnReverseTopBottom(); });
  OnUpdateCommand(32974, [this](CCmdUI& ui) { OnUpdateReverseTopBottom(&ui); });
  OnCommand(32975, [this](int) { OnReverseLeftRight(); });
  OnUpdateCommand(32975, [this](CCmdUI& ui) { OnUpdateReverseLeftRight(&ui); });
  {
    UpdateHandler baseMeasure = FindUpdateRule(CToolBarjd::IDC_MEASURE);
    m_baseMeasureRule = baseMeasure;
    OnUpdateCommand(CToolBarjd::IDC_MEASURE, [this](CCmdUI& ui) { OnUpdateMeasurement(&ui); });
  }

  // AE, AOI, image trigger, low light.
  OnCommandRange(32983, 32994, [this](int id) { OnAeCommand(id); });
  OnCommandRange(33130, 33133, [this](int id) { OnImageTriggerCommand(id); });
  for (int id : {1370, 1371}) OnCommand(id, [this](int command) { OnLowLightCheck(command); });

  // Priority buttons.
  for (int id : {1579, 1580}) {
    OnCommand(id, [this, id](int) {
      if (AppOptions* options = DocOptions()) options->option.frameRatePriority = id == 1579 ? 1 : 0;
      ShowPriorityButtons(qobject_cast<QAbstractButton*>(GetCameraControl(1579)),
                          qobject_cast<QAbstractButton*>(GetCameraControl(1580)));
    });
  }

  // Fast run.
  for (int id : {1393, 1394}) {
    OnCommand(id, [this](int command) { OnFastRunStart(command); });
    OnUpdateCommand(id, [=](CCmdUI& ui) {
      if (gate(ui)) ui.Enable(doc() && doc()->IsIdle());
    });
  }
  for (int id : {1395, 1396}) {
    OnCommand(id, [this](int command) { OnFastRunEnd(command); });
    OnUpdateCommand(id, [=](CCmdUI& ui) {
      if (!gate(ui)) return;
      CDevCtlDoc* d = doc();
      ui.Enable(d && (readyPlayLoop(d) || d->IsStateWait()));
    });
  }

  // Black balance.
  OnCommand(33198, [=](int) {
    IDevFrameMain* main = CurrentDevFrameHosts().main;
    if (!main || !doc()) return;
    main->ShowBlackBalanceWindow(doc(), !main->IsBlackBalanceWindowVisible());
  });
  OnUpdateCommand(33198, [](CCmdUI& ui) {
    IDevFrameMain* main = CurrentDevFrameHosts().main;
    ui.SetCheck(main && main->IsBlackBalanceWindowVisible() ? 1 : 0);
  });
  OnCommand(2090, [this](int) { OnBlackBalanceCalc(); });

  // Comment question before ARM.
  OnCommand(33144, [](int) {
    if (AppOptions* options = DocOptions()) options->option.warnCommentEdit = options->option.warnCommentEdit ? 0 : 1;
  });
  OnUpdateCommand(33144, [](CCmdUI& ui) {
    AppOptions* options = DocOptions();
    ui.SetCheck(options && options->option.warnCommentEdit ? 1 : 0);
  });

  // Recording-setting files.
  OnCommand(32882, [this](int) { OnLoadRecordSetting(); });
  OnUpdateCommand(32882, [](CCmdUI& ui) { ui.Enable(true); });
  OnCommand(32883, [this](int) { OnSaveRecordSetting(); });
  // Both saves wait until the window has read its camera's settings: READY comes before them.
  OnUpdateCommand(32883, [=](CCmdUI& ui) {
    if (gate(ui))
      ui.Enable(doc() && (doc()->IsIdle() || doc()->IsStateView()) && doc()->HasReadCameraSettings());
  });
  // The ".rec" save (of the windows that have it) is otherwise always offered; a camera that
  // is away saves the settings its window keeps.
  OnUpdateCommand(32901, [=](CCmdUI& ui) {
    CDevCtlDoc* d = doc();
    ui.Enable(!(d && d->IsCameraConnected() && !d->HasReadCameraSettings()));
  });

  // Camera menu: download, USB save, one-shot control, segments.
  OnCommand(32957, [=](int) {
    IDevFrameBar* bar = CurrentDevFrameHosts().bar;
    IDevFrameMain* main = CurrentDevFrameHosts().main;
    if (bar && doc()) bar->SelectCamera(doc());
    if (main) main->PostCommand(32824);
  });
  OnUpdateCommand(32957, [=](CCmdUI& ui) { ui.Enable(!barLocked()); });
  OnCommand(33052, [](int) {
    if (IDevFrameBar* bar = CurrentDevFrameHosts().bar) bar->StartUsbSave();
  });
  OnUpdateCommand(33052, [=](CCmdUI& ui) {
    CDevCtlDoc* d = doc();
    IDevFrameBar* bar = CurrentDevFrameHosts().bar;
    bool enable = d && (d->IsQvModel() || d->IsWkModel()) && bar && bar->AllowsUsbSave();
    bool anyConnected = false;
    if (enable) {
      for (CDevCtlDoc* camera : bar->GetCameraDocs()) {
        if (!camera) continue;
        anyConnected = anyConnected || camera->IsCameraConnected();
        if (!camera->IsIdle()) enable = false;
      }
    }
    ui.Enable(enable && anyConnected);
  });
  OnCommand(33053, [=](int) {
    IDevFrameBar* bar = CurrentDevFrameHosts().bar;
    IDevFrameMain* main = CurrentDevFrameHosts().main;
    if (bar && doc()) bar->SelectCamera(doc());
    if (main) main->PostCommand(33052);
  });
  OnUpdateCommand(33053, [=](CCmdUI& ui) {
    CDevCtlDoc* d = doc();
    ui.Enable(d && (d->IsQvModel() || (d->IsWkModel() && !barLocked())));
  });
  OnCommand(33071, [](int) {
    AppOptions* options = DocOptions();
    const std::string folder = options ? options->tumbleVox.saveFolder : std::string();
    std::error_code error;
    if (!folder.empty() && std::filesystem::is_directory(folder, error)) {
      if (IDevFrameBar* bar = CurrentDevFrameHosts().bar) bar->StartOneShot();
      return;
    }
    pw::messageBox("Setting folder does not exist, and \n" + folder + "\n please set a right folder.", "",
                   pw::MB_OK | pw::MB_ICONWARNING);
  });
  OnUpdateCommand(33071, [this](CCmdUI& ui) {
    AppOptions* options = DocOptions();
    IDevFrameBar* bar = CurrentDevFrameHosts().bar;
    bool connected = false;
    if (bar) {
      for (CDevCtlDoc* camera : bar->GetCameraDocs()) connected = connected || (camera && camera->IsCameraConnected());
    } else {
      connected = IsConnected();
    }
    ui.Enable(options && options->tumbleVox.enable && connected && (AllCamerasIn("READY") || AllCamerasIn("VIEW")) &&
              !(bar && bar->IsOneShotRunning()));
  });
  OnCommand(32947, [=](int) {
    if (IDevFrameBar* bar = CurrentDevFrameHosts().bar; bar && doc()) bar->ScanSegments(doc());
  });
  OnUpdateCommand(32947, [=, this](CCmdUI& ui) {
    if (!gate(ui)) return;
    IDevFrameBar* bar = CurrentDevFrameHosts().bar;
    ui.Enable(doc() && doc()->IsIdle() && !(bar && bar->IsSegmentScanOfAllRunning()) && !barLocked() &&
              m_nSegmentCount > 1);
  });
  OnCommand(32955, [this](int) { OnSegmentScanAll(); });
  OnUpdateCommand(32955, [this](CCmdUI& ui) { OnUpdateSegmentScanAll(&ui); });
  OnCommand(32948, [=](int) {
    if (IDevFrameBar* bar = CurrentDevFrameHosts().bar; bar && doc()) bar->HideSegment(doc());
  });
  OnCommand(32956, [](int) {
    if (IDevFrameBar* bar = CurrentDevFrameHosts().bar) bar->HideSegmentOfAll();
  });

  // Setting dialogs.
  auto allDocs = [=]() {
    IDevFrameBar* bar = CurrentDevFrameHosts().bar;
    std::vector<CDevCtlDoc*> docs;
    if (bar) docs = bar->GetCameraDocs();
    else if (doc()) docs.push_back(doc());
    return docs;
  };
  auto anyDocOf = [=](bool jdToo) {
    for (CDevCtlDoc* d : allDocs()) {
      if (d && (d->IsQvModel() || d->m_tableEntry.IsQvSeries() || (jdToo && d->m_tableEntry.IsJdSeries()))) return true;
    }
    return false;
  };
  const std::pair<int, DevDialog> syncDialogs[] = {{33117, DevDialog::SyncRecExt},
                                                   {33118, DevDialog::SyncRecIrig},
                                                   {33119, DevDialog::SyncRecQvHub},
                                                   {33120, DevDialog::SyncRecJdQv}};
  for (const auto& [id, dialog] : syncDialogs) {
    OnCommand(id, [=, this, dialog = dialog](int) {
      DevDialogRequest request;
      request.dialog = dialog;
      request.doc = doc();
      request.docs = allDocs();
      request.parent = this;
      RunDevDialog(request);
    });
    const bool jdToo = id != 33119;
    OnUpdateCommand(id, [=](CCmdUI& ui) { ui.Enable(doc() && doc()->IsIdle() && anyDocOf(jdToo)); });
  }
  OnCommand(33145, [=, this](int) {
    DevDialogRequest request;
    request.dialog = DevDialog::SyncDefaultSetting;
    request.doc = doc();
    request.parent = this;
    RunDevDialog(request);
  });
  OnCommand(33176, [=, this](int) {
    DevDialogRequest request;
    request.dialog = DevDialog::UserCustomSetting;
    request.doc = doc();
    request.docs = allDocs();
    request.parent = this;
    RunDevDialog(request);
  });
  OnCommand(33203, [=, this](int) {
    DevDialogRequest request;
    request.dialog = DevDialog::RecReset;
    request.doc = doc();
    request.parent = this;
    RunDevDialog(request);
  });
  for (int id : {33145, 33176, 33203}) {
    OnUpdateCommand(id, [=](CCmdUI& ui) { ui.Enable(doc() && doc()->IsIdle()); });
  }

  // Previous and next camera.
  for (int id : {1339, 1340}) {
    OnCommand(id, [this](int command) { OnSelectCamera(command); });
    OnUpdateCommand(id, [=](CCmdUI& ui) {
      IDevFrameBar* bar = CurrentDevFrameHosts().bar;
      CDevCtlDoc* d = doc();
      if (!bar || !d) {
        ui.Enable(false);
        return;
      }
      const std::vector<CDevCtlDoc*> docs = bar->GetCameraDocs();
      bool enable = !docs.empty() && (id == 1339 ? docs.front() != d : docs.back() != d);
      AppOptions* options = DocOptions();
      if (options && options->zelo.rCamSelDisabled &&
          (bar->AnyCameraDocInState("ARM") || bar->AnyCameraDocInState("REC"))) {
        enable = false;
      }
      ui.Enable(enable);
    });
  }
}

// --- orientation ---

int CDevCtrlChildFrame::DisplayedRotation(int angle, bool flipTopBottom, bool flipLeftRight) {
  if (flipTopBottom != flipLeftRight) {
    if (angle == 90) return 270;
    if (angle == 270) return 90;
  }
  return angle;
}

void CDevCtrlChildFrame::ApplyRotation() {
  CDevCtlDoc* doc = GetDevDoc();
  if (!doc) return;
  doc->SetRecRotation(m_nRotation, m_bFlipTopBottom, m_bFlipLeftRight);
  if (doc->IsStateReady()) doc->SetPlayRotation(m_nRotation, m_bFlipTopBottom, m_bFlipLeftRight);
  doc->m_nRotation = static_cast<int16_t>(DisplayedRotation(m_nRotation, m_bFlipTopBottom, m_bFlipLeftRight));
  doc->UpdateAllViews(nullptr);
  doc->RestartLiveImage();
  if (IDevFrameBar* bar = CurrentDevFrameHosts().bar) bar->UpdateDocLists(doc);
}

void CDevCtrlChildFrame::OnRotate(int id) {
  if (!GetDevDoc() || id < 32963 || id > 32966) return;
  m_nRotation = static_cast<int16_t>((id - 32963) * 90);
  ApplyRotation();
}

void CDevCtrlChildFrame::OnReverseTopBottom() {
  if (!GetDevDoc()) return;
  m_bFlipTopBottom = !m_bFlipTopBottom;
  ApplyRotation();
}

void CDevCtrlChildFrame::OnReverseLeftRight() {
  if (!GetDevDoc()) return;
  m_bFlipLeftRight = !m_bFlipLeftRight;
  ApplyRotation();
}

namespace {
void DevFrameOrientationRule(CDevCtlDoc* doc, CCmdUI* ui, bool checked) {
  ui->SetCheck(checked ? 1 : 0);
  ui->Enable(doc && doc->IsCameraConnected() && (doc->IsIdle() || doc->IsStateView()));
}
}  // namespace

void CDevCtrlChildFrame::OnUpdateRotate(CCmdUI* ui) {
  DevFrameOrientationRule(GetDevDoc(), ui, (ui->GetID() - 32963) * 90 == m_nRotation);
}

void CDevCtrlChildFrame::OnUpdateReverseTopBottom(CCmdUI* ui) {
  DevFrameOrientationRule(GetDevDoc(), ui, m_bFlipTopBottom);
}

void CDevCtrlChildFrame::OnUpdateReverseLeftRight(CCmdUI* ui) {
  DevFrameOrientationRule(GetDevDoc(), ui, m_bFlipLeftRight);
}

void CDevCtrlChildFrame::OnUpdateMeasurement(CCmdUI* ui) {
  AppOptions* options = DocOptions();
  if (options && options->option.measurement != 0) {
    ui->Enable(false);
    return;
  }
  if (m_baseMeasureRule) m_baseMeasureRule(*ui);
}

// --- AE, AOI and image trigger ---

void CDevCtrlChildFrame::OnAeCommand(int id) {
  CDevCtlDoc* doc = GetDevDoc();
  if (!doc) return;
  CAESettingParam setting(doc->GetRecAutoExposureText());
  if (id == 32983) {
    setting.on = 0;
    doc->SetAutoExposureText(setting);
  } else if (id >= 32984 && id <= 32986) {
    // A level waits until the area being dragged on the live image has been let go.
    if (doc->GetAeAreaDragState() == kDevFrameAreaDragging) return;
    setting.on = 1;
    setting.SetLevel(id - 32984);
    doc->SetAutoExposureText(setting);
  } else if (id >= 32987 && id <= 32993) {
    setting.SetArea(id - 32987);
    doc->SetAutoExposureText(setting);
    if (id == 32993 && (doc->IsQvModel() || doc->IsWkModel())) doc->ShowAEAreaDialog();
  } else if (id == 32994) {
    DevDialogRequest request;
    request.dialog = DevDialog::AeCycle;
    request.doc = doc;
    request.parent = this;
    request.option = setting.value;
    const DevDialogResult result = RunDevDialog(request);
    if (result.code != pw::IDOK) return;
    setting.value = result.value;
    doc->SetAutoExposureText(setting);
  } else {
    return;
  }
  const int param = doc->m_tableEntry.IsJdSeries() ? kDevFrameParamAeJd : kDevFrameParamAe;
  OnParameterChangedMsg(doc->m_nNode, param);
}

void CDevCtrlChildFrame::OnImageTriggerCommand(int id) {
  CDevCtlDoc* doc = GetDevDoc();
  if (!doc || id < 33130 || id > 33133) return;
  ImageTriggerParam trigger(doc->GetPlayImageTriggerText());
  if (id == 33130) {
    trigger.mode = "OFF";
  } else {
    if (doc->GetImageTriggerAreaDragState() == kDevFrameAreaDragging) return;
    trigger.mode = "ON";
    trigger.SetLevel(id - 33131);
  }
  doc->SetImageTrigger(trigger.Format());
  if (doc->IsQvModel() || doc->IsWkModel()) OnParameterChangedMsg(doc->m_nNode, kDevFrameParamAeJd);
}

}  // namespace pelmora
