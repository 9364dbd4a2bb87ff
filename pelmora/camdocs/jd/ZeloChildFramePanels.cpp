// CZeloChildFrame: the camera parameter panel (one camera) and tool bar (every camera) combo
// boxes, custom shutter, recording method and blocks, memory segments, live image resolution,
// the AE and AOI menus, rotation and flips, and the block selectors of the playback tool bar.

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <string>
#include <vector>

#include "pelmora/camdocs/jd/ZeloChildFrame.h"
#include "pelmora/camdocs/jd/ZeloChildFramePanelsHosts.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "pelmora/camparam/Conversions.h"
#include "pelmora/devdoc/DevCtrlDialogFactory.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/shell/MainFrameAccess.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace pw = platform::window;

namespace {

constexpr int kZpSegmentPanel = 1352;
constexpr int kZpSegmentBar = 1361;
constexpr int kZpLowLightPanel = 1357;
constexpr int kZpLowLightBar = 1366;
constexpr int kZpShutterPanel = 1356;
constexpr int kZpShutterBar = 1365;
constexpr int kZpAeCombo = 1567;
constexpr int kZpCustomShutterPanel = 1374;
constexpr int kZpCustomShutterBar = 1375;
constexpr int kZpRecMethodBlocks = 1581;
constexpr int kZpLowLightItem = 25;
constexpr int kZpShutterParam = 2019;
constexpr int kZpSegmentFirst = 32928;
constexpr int kZpSegmentLast = 32935;
constexpr int kZpLiveFirst = 32888;
constexpr int kZpLiveLast = 32890;
constexpr int kZpAeFirst = 32983;
constexpr int kZpAeOff = 32983;
constexpr int kZpAeLow = 32984;
constexpr int kZpAreaFirst = 32987;
constexpr int kZpAeLast = 32994;
constexpr int kZpRotateFirst = 32963;
constexpr int kZpRotateLast = 32966;
constexpr int kZpFlipTopBottom = 32974;
constexpr int kZpFlipLeftRight = 32975;
constexpr int kZpBlockFirst = 1233;
constexpr int kZpBlockLast = 1235;
constexpr int kZpLoadRecParam = 32900;
constexpr int kZpSaveRecParam = 32901;
constexpr int kZpIIGate = 1472;
constexpr int kZpIIGain = 1473;
constexpr int kZpIIReset = 1475;
constexpr int kZpExposureMode = 1478;
constexpr int kZpFrequency = 1524;
constexpr int kZpInterval = 1525;
constexpr int kZpIIProperty = 32962;
// Positions in the Control pop-up of the main menu.
constexpr int kZpControlMenu = 2;
constexpr int kZpSegmentPopupPos = 21;
constexpr int kZpAoiPopupPos = 27;
constexpr int kZpAePopupPos = 28;
constexpr int kZpStringCannotCustomShutter = 675;
constexpr int kZpStringBlocksCaption = 188;
constexpr int kZpStringMemorySegment = 512;
constexpr int kZpStringSegmentQuestion = 513;
constexpr int kZpStringWarning = 531;
constexpr int kZpStringUnsaved = 586;

// The panel combo box, its tool-bar twin, and the document item it sets.
struct ZpTwin {
  int panel;
  int bar;
};
constexpr ZpTwin kZpTwins[] = {{1352, 1361}, {1353, 1362}, {1354, 1363}, {1355, 1364}, {1356, 1365},
                               {1357, 1366}, {1358, 1367}, {1359, 1368}, {1360, 1369}, {1567, 0}};

// The item of a combo box in the document's state; -1 when nothing is applied.
int ZpItemOf(int panelId, const CDevCtlDoc& doc) {
  const bool view = doc.IsStateView();
  switch (panelId) {
    case 1352: return doc.IsStateReady() ? 29 : -1;
    case 1353: return 2;
    case 1354: return 4;
    case 1355: return 15;
    case 1356: return 6;
    case 1357: return kZpLowLightItem;
    case 1358: return view ? 8 : 17;
    case 1359: return view ? 12 : 21;
    case 1360: return view ? 10 : 19;
    case 1567: return 63;
    default: return -1;
  }
}

std::string ZpText(const QComboBox* combo) {
  return combo != nullptr ? combo->currentText().toStdString() : std::string();
}

std::vector<CDevCtlDoc*> ZpConnectedDocs() {
  std::vector<CDevCtlDoc*> docs;
  if (IDevFrameBar* bar = CurrentDevFrameHosts().bar) {
    for (CDevCtlDoc* doc : bar->GetCameraDocs())
      if (doc != nullptr && doc->IsCameraConnected()) docs.push_back(doc);
  }
  return docs;
}

QMenu* ZpControlMenu() {
  CMainFrame* frame = GetMainFrame();
  if (frame == nullptr) return nullptr;
  const QList<QAction*> popups = frame->menuBar()->actions();
  return popups.size() > kZpControlMenu ? popups[kZpControlMenu]->menu() : nullptr;
}

}  // namespace

int CZeloChildFrame::CameraRotationFor(int angle, bool flipTopBottom, bool flipLeftRight) {
  if (flipTopBottom != flipLeftRight) {
    if (angle == 90) return 270;
    if (angle == 270) return 90;
  }
  return angle;
}

void CZeloChildFrame::RegisterPanelCommands() {
  OnCommandRange(kZpCustomShutterPanel, kZpCustomShutterBar, [this](int id) { OnCustomShutter(id); });
  OnCommand(kZpRecMethodBlocks, [this](int) { OnRecMethodBlocks(); });
  OnCommandRange(kZpSegmentFirst, kZpSegmentLast, [this](int id) { OnSegmentSize(id); });
  OnCommandRange(kZpLiveFirst, kZpLiveLast, [this](int id) { OnLiveResolution(id); });
  OnUpdateCommandRange(kZpLiveFirst, kZpLiveLast, [this](CCmdUI& ui) { OnUpdateLiveResolution(&ui); });
  OnUpdateCommandRange(kZpAeFirst, kZpAeLast, [this](CCmdUI& ui) { OnUpdateAeMenu(&ui); });
  OnCommandRange(kZpRotateFirst, kZpRotateLast, [this](int id) { OnRotate(id); });
  OnUpdateCommandRange(kZpRotateFirst, kZpRotateLast, [this](CCmdUI& ui) { OnUpdateRotate(&ui); });
  OnCommand(kZpFlipTopBottom, [this](int) { OnFlipTopBottom(); });
  OnUpdateCommand(kZpFlipTopBottom, [this](CCmdUI& ui) { OnUpdateFlipTopBottom(&ui); });
  OnCommand(kZpFlipLeftRight, [this](int) { OnFlipLeftRight(); });
  OnUpdateCommand(kZpFlipLeftRight, [this](CCmdUI& ui) { OnUpdateFlipLeftRight(&ui); });
  OnCommandRange(kZpBlockFirst, kZpBlockLast, [this](int id) { OnBlockSelect(id); });
  OnCommand(kZpLoadRecParam, [this](int) { OnLoadRecParamFile(); });
  OnCommand(kZpSaveRecParam, [this](int) { OnSaveRecParamFile(); });
  OnCommand(kZpIIGate, [this](int) { OnIIGateSelect(); });
  OnCommand(kZpIIGain, [this](int) { OnIIGainSelect(); });
  OnCommand(kZpExposureMode, [this](int) { OnExposureModeSelect(); });
  // The I.I. tool bar reports the end of an entry in Frequency and Interval (their kill focus)
  // under the edit's id.
  OnCommand(kZpFrequency, [this](int) { OnFrequencyKillFocus(); });
  OnCommand(kZpInterval, [this](int) { OnIntervalKillFocus(); });
  OnCommand(kZpIIReset, [this](int) { OnIIReset(); });
  OnCommand(kZpIIProperty, [this](int) { OnIIProperty(); });
}

// ---- parameter combo boxes ----

void CZeloChildFrame::OnQuickSelectChanged(int controlId) {
  const DevFrameParamBars& bars = CurrentDevFrameHosts().bars;
  auto enableBars = [&bars](bool enable) {
    if (bars.camera) bars.camera->setEnabled(enable);
    if (bars.expert) bars.expert->setEnabled(enable);
  };
  enableBars(false);
  BeginWait();
  const ZpTwin* twin = nullptr;
  for (const ZpTwin& t : kZpTwins)
    if (t.panel == controlId || (t.bar != 0 && t.bar == controlId)) twin = &t;
  CZeloDoc* doc = GetZeloDoc();
  const bool toolBar = twin != nullptr && controlId == twin->bar;
  QComboBox* combo = twin ? qobject_cast<QComboBox*>(toolBar ? GetCollectiveControl(controlId)
                                                             : GetCameraControl(controlId))
                          : nullptr;
  QComboBox* partner = nullptr;
  if (twin != nullptr && twin->bar != 0)
    partner = qobject_cast<QComboBox*>(toolBar ? GetCameraControl(twin->panel) : GetCollectiveControl(twin->bar));
  std::string text = ZpText(combo);
  if (doc == nullptr || combo == nullptr || text.empty()) {
    enableBars(true);
    EndWait();
    return;
  }
  int item = ZpItemOf(twin->panel, *doc);
  bool customLowLight = false;
  if (twin->panel == kZpLowLightPanel && text == "CUSTOM") {
    // The custom rate: every connected camera from the tool bar, this camera from the panel.
    DevDialogRequest request;
    request.dialog = DevDialog::CustomLowLight;
    request.doc = doc;
    request.parent = this;
    if (toolBar) {
      if (IDevFrameBar* bar = CurrentDevFrameHosts().bar) request.docs = bar->GetCameraDocs();
    } else {
      request.docs = {doc};
    }
    const DevDialogResult result = RunDevDialog(request);
    if (result.code == pw::IDOK && !result.text.empty()) {
      text = result.text;
      customLowLight = true;
    } else {
      UpdateQuickSelect(controlId);
      item = -1;
    }
  }
  IDevFrameBar* devBar = CurrentDevFrameHosts().bar;
  if (item >= 0) {
    if (toolBar) {
      if (devBar) devBar->ApplyToAllCameras(item, text, doc);
      SelectComboText(combo, doc->GetItemText(item));
      SelectComboText(partner, doc->GetItemText(item));
    } else {
      doc->SetItemText(item, text);
      if (devBar) devBar->UpdateDocLists(doc);
      SelectComboText(partner, doc->GetItemText(item));
    }
    if (IZeloPanelBar* panelBar = CurrentZeloPanelHosts().bar) panelBar->CheckParamConsistency(doc, item);
    doc->RefreshPosition();
    if (customLowLight) {
      const std::string current = doc->GetItemText(kZpLowLightItem);
      SelectComboText(combo, current);
      SelectComboText(partner, current);
    }
  }
  if (twin->panel == kZpSegmentPanel) {
    if (IZeloFrameBar* bar = CurrentZeloFrameHosts().bar) bar->RefreshSegmentPanels();
  }
  enableBars(true);
  EndWait();
}

// ---- custom shutter, recording method and blocks ----

void CZeloChildFrame::OnCustomShutter(int id) {
  CZeloDoc* doc = GetZeloDoc();
  if (doc == nullptr) return;
  const bool toolBar = id == kZpCustomShutterBar;
  auto* box = qobject_cast<QAbstractButton*>(toolBar ? GetCollectiveControl(id) : GetCameraControl(id));
  QWidget* shutter = toolBar ? GetCollectiveControl(kZpShutterBar) : GetCameraControl(kZpShutterPanel);
  std::vector<CDevCtlDoc*> targets = toolBar ? ZpConnectedDocs() : std::vector<CDevCtlDoc*>{doc};
  if (shutter) shutter->setEnabled(false);
  auto uncheck = [box] {
    if (box) box->setChecked(false);
  };
  if (!doc->IsCustomShutterValid()) {
    pw::messageBox(FormatText(LoadString(kZpStringCannotCustomShutter).c_str(), doc->GetDisplayName().c_str()),
                   {}, pw::MB_OK | pw::MB_ICONWARNING, this);
    uncheck();
  } else if (box == nullptr || box->isChecked()) {
    struct Kept {
      CDevCtlDoc* doc;
      std::string selection;
      std::string value;
    };
    std::vector<Kept> kept;
    for (CDevCtlDoc* target : targets)
      kept.push_back({target, target->GetRecShutterText(), target->GetRecCustomShutterText()});
    if (IZeloPanelBar* panelBar = CurrentZeloPanelHosts().bar) panelBar->CheckSameSettings(targets);
    DevDialogRequest request;
    request.dialog = DevDialog::CustomShutter;
    request.doc = doc;
    request.docs = targets;
    request.parent = this;
    request.option = toolBar ? 1 : 0;
    if (RunDevDialog(request).code == pw::IDOK) {
      UpdateQuickSelect(kZpShutterPanel);
      UpdateQuickSelect(kZpShutterBar);
    } else {
      // Cancel: every camera gets its value back first, then its selection, and its frame
      // refreshes the shutter display.
      for (const Kept& k : kept) {
        if (!k.doc->IsCameraConnected()) continue;
        k.doc->SetCustomShutterText(k.value);
        k.doc->SetShutterText(k.selection);
        auto* frame = dynamic_cast<CDevCtrlChildFrame*>(k.doc->GetViewFrame());
        if (frame == nullptr) continue;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
        zeloframe::PackEvent(kMsgParameterChanged, ZeloFrameEvent{k.doc->m_nNode, 0, kZpShutterParam}, wParam,
                             lParam);
        frame->PostFrameMessage(kMsgParameterChanged, wParam, lParam);
      }
    }
    uncheck();
  }
  if (shutter) shutter->setEnabled(true);
}

void CZeloChildFrame::OnRecMethodBlocks() {
  CZeloDoc* doc = GetZeloDoc();
  auto* box = qobject_cast<QAbstractButton*>(GetCameraControl(kZpRecMethodBlocks));
  if (doc == nullptr || (box != nullptr && !box->isChecked())) return;
  DevDialogRequest request;
  request.dialog = DevDialog::Blocks;
  request.doc = doc;
  request.docs = {doc};
  request.parent = this;
  request.text = LoadString(kZpStringBlocksCaption);
  RunDevDialog(request);
  if (box) box->setChecked(false);
}

// ---- memory segments ----

void CZeloChildFrame::OnSegmentSize(int id) {
  CZeloDoc* doc = GetZeloDoc();
  if (doc == nullptr || id < kZpSegmentFirst || id > kZpSegmentLast) return;
  const int count = 1 << (id - kZpSegmentFirst);
  const int32_t total = doc->GetMemoryTotal();
  const std::string question =
      FormatText(LoadString(kZpStringSegmentQuestion).c_str(), FormatSegmentSize(total, m_nSegmentCount).c_str(),
                 FormatSegmentSize(total, count).c_str());
  if (pw::messageBox(question, LoadString(kZpStringWarning), pw::MB_OKCANCEL | pw::MB_ICONWARNING, this) != pw::IDOK)
    return;
  IZeloFrameBar* bar = CurrentZeloFrameHosts().bar;
  if (bar) bar->RemoveSegmentRows(doc);
  doc->SetSegmentCount(count);
  doc->LoadMessageText(kZpStringUnsaved);
  // The frame takes the count the camera reports (the old one when the camera refused).
  m_nSegmentCount = doc->GetSegmentCount();
  m_bCamBusy = 1;
  doc->RefreshSegmentTable();
  doc->MarkItemListDirty();
  if (bar) bar->UpdateDocStates();
}

void CZeloChildFrame::BuildSegmentMenu() {
  if (!IsActiveDoc()) return;
  CZeloDoc* doc = GetZeloDoc();
  QMenu* control = ZpControlMenu();
  if (doc == nullptr || control == nullptr) return;
  const QList<QAction*> items = control->actions();
  if (items.size() <= kZpSegmentPopupPos || items[kZpSegmentPopupPos]->menu() == nullptr) return;
  std::vector<std::string> sizes;
  doc->GetMemoryPartitionChoices(sizes);
  QAction* old = items[kZpSegmentPopupPos];
  if (sizes.empty()) {
    old->setEnabled(false);
    return;
  }
  auto* popup = new QMenu(QString::fromStdString(LoadString(kZpStringMemorySegment)), control);
  for (size_t i = 0; i < sizes.size(); ++i) {
    const int id = kZpSegmentFirst + static_cast<int>(i);
    QAction* action = popup->addAction(QString::fromStdString(sizes[i]));
    action->setObjectName(QStringLiteral("id%1").arg(id));
    QObject::connect(action, &QAction::triggered, this, [this, id] { OnCmdMsg(id, nullptr); });
  }
  control->insertMenu(old, popup);
  control->removeAction(old);
  if (QMenu* oldMenu = old->menu(); oldMenu && oldMenu->parent() == control) oldMenu->deleteLater();
}

// ---- live image resolution ----

void CZeloChildFrame::OnLiveResolution(int id) {
  CZeloDoc* doc = GetZeloDoc();
  if (doc == nullptr) return;
  static constexpr const char* kTexts[] = {"1/1", "1/2", "1/4"};
  if (doc->SetLiveDecimation(kTexts[id - kZpLiveFirst]) != 0) doc->SetLiveSettings(doc->GetLiveSettingsText());
  if (IDevFrameBar* bar = CurrentDevFrameHosts().bar) bar->UpdateDocLists(doc);
}

void CZeloChildFrame::OnUpdateLiveResolution(CCmdUI* ui) {
  // The popup asks under its first item.
  if (ui->IsPopup()) {
    OnUpdateLiveResolutionPopup(ui);
    return;
  }
  if (!EnableIfConnected(ui)) return;
  CZeloDoc* doc = GetZeloDoc();
  const bool state = doc && (doc->IsStateReady() || doc->IsStateView() || doc->IsStatePlay() || doc->IsStateLoop());
  ui->Enable(state);
  static constexpr int kDivisors[] = {1, 2, 4};
  ui->SetCheck(state && doc->LiveDivisor() == kDivisors[ui->GetID() - kZpLiveFirst] ? 1 : 0);
}

void CZeloChildFrame::OnUpdateLiveResolutionPopup(CCmdUI* ui) {
  if (!EnableIfConnected(ui)) return;
  CZeloDoc* doc = GetZeloDoc();
  ui->Enable(doc && !doc->IsCustomReticleOn());
}

// ---- AE and AOI ----

void CZeloChildFrame::OnUpdateAeMenu(CCmdUI* ui) {
  CZeloDoc* doc = GetZeloDoc();
  const bool connected = doc && doc->IsCameraConnected();
  IZeloFrameMain* main = CurrentZeloFrameHosts().main;
  const bool locked = main && main->IsLocked();
  if (!connected || !doc->HasAeSetting() || locked) {
    ui->SetCheck(0);
    ui->Enable(false);
    EnableAEMenus(false);
    return;
  }
  ui->Enable(doc->IsStateView() || doc->IsIdle());
  const CAESettingParam& ae = doc->m_aeSetting;
  const int id = ui->GetID();
  bool check = false;
  if (id == kZpAeOff) check = ae.on == 0;
  else if (id >= kZpAeLow && id < kZpAreaFirst) check = ae.on != 0 && ae.GetLevel() + kZpAeLow == id;
  else if (id >= kZpAreaFirst && id < kZpAreaFirst + 6) check = ae.GetArea() + kZpAreaFirst == id;
  ui->SetCheck(check ? 1 : 0);
}

void CZeloChildFrame::EnableAEMenus(bool enable) {
  QMenu* control = ZpControlMenu();
  if (control == nullptr) return;
  const QList<QAction*> items = control->actions();
  for (int position : {kZpAoiPopupPos, kZpAePopupPos})
    if (items.size() > position) items[position]->setEnabled(enable);
}

// ---- rotation and flips ----

void CZeloChildFrame::OnRotate(int id) {
  CZeloDoc* doc = GetZeloDoc();
  if (doc == nullptr) return;
  const int angle = (id - kZpRotateFirst) * 90;
  doc->rotationAngle = static_cast<int16_t>(angle);
  doc->SetRotationValue(CameraRotationFor(angle, doc->flipTopBottom != 0, doc->flipLeftRight != 0));
  doc->RebuildOverlayTexts();
  if (IDevFrameBar* bar = CurrentDevFrameHosts().bar) bar->UpdateDocLists(doc);
}

void CZeloChildFrame::OnUpdateRotate(CCmdUI* ui) {
  CZeloDoc* doc = GetZeloDoc();
  const bool connected = doc && doc->IsCameraConnected();
  ui->Enable(connected && !IsPlaybackRunning());
  if (!connected) return;
  const int angle = (ui->GetID() - kZpRotateFirst) * 90;
  ui->SetCheck(CameraRotationFor(angle, doc->flipTopBottom != 0, doc->flipLeftRight != 0) == doc->GetRotation() ? 1 : 0);
}

void CZeloChildFrame::OnReverseTopBottom() {
  CZeloDoc* doc = GetZeloDoc();
  if (doc == nullptr) return;
  doc->flipTopBottom = doc->flipTopBottom ? 0 : 1;
  int rotation = doc->GetRotation();
  if (rotation == 90) rotation = 270;
  else if (rotation == 270) rotation = 90;
  doc->SetRotationValue(rotation);
  doc->ApplyMirror();
  doc->UpdateAllViews(nullptr);
  if (IDevFrameBar* bar = CurrentDevFrameHosts().bar) bar->UpdateDocLists(doc);
}

void CZeloChildFrame::OnReverseLeftRight() {
  CZeloDoc* doc = GetZeloDoc();
  if (doc == nullptr) return;
  doc->flipLeftRight = doc->flipLeftRight ? 0 : 1;
  int rotation = doc->GetRotation();
  if (rotation == 90) rotation = 270;
  else if (rotation == 270) rotation = 90;
  doc->SetRotationValue(rotation);
  doc->ApplyMirror();
  doc->UpdateAllViews(nullptr);
  if (IDevFrameBar* bar = CurrentDevFrameHosts().bar) bar->UpdateDocLists(doc);
}

void CZeloChildFrame::OnUpdateReverseTopBottom(CCmdUI* ui) {
  CZeloDoc* doc = GetZeloDoc();
  ui->Enable(doc && doc->IsCameraConnected() && !IsPlaybackRunning());
  ui->SetCheck(doc && doc->flipTopBottom != 0 ? 1 : 0);
}

void CZeloChildFrame::OnUpdateReverseLeftRight(CCmdUI* ui) {
  CZeloDoc* doc = GetZeloDoc();
  ui->Enable(doc && doc->IsCameraConnected() && !IsPlaybackRunning());
  ui->SetCheck(doc && doc->flipLeftRight != 0 ? 1 : 0);
}

// ---- block selectors of the playback tool bar ----

void CZeloChildFrame::OnBlockSelect(int id) {
  CZeloDoc* doc = GetZeloDoc();
  CToolBarjd* bar = PlayBar();
  if (doc == nullptr || bar == nullptr) return;
  static constexpr int kLocked[] = {CToolBarjd::IDC_BLOCK_CURRENT, CToolBarjd::IDC_BLOCK_START,
                                    CToolBarjd::IDC_BLOCK_END,     CToolBarjd::IDC_CURRENT_FRAME,
                                    CToolBarjd::IDC_START_FRAME,   CToolBarjd::IDC_END_FRAME,
                                    CToolBarjd::IDC_SLIDER};
  std::vector<int> unlocked;
  for (int control : kLocked) {
    if (!bar->IsControlEnabled(control)) continue;
    bar->EnableControl(control, false);
    unlocked.push_back(control);
  }
  const std::string text = bar->GetControlText(id);
  char* end = nullptr;
  const long number = std::strtol(text.c_str(), &end, 10);
  const SBILIST& blocks = doc->GetBlockList();
  if (end != text.c_str() && number >= 1 && number <= blocks.GetCount()) {
    const SBIITEM& block = blocks.GetBlock(static_cast<int>(number) - 1);
    FramePos pos = id == CToolBarjd::IDC_BLOCK_START ? bar->RangeStart()
                   : id == CToolBarjd::IDC_BLOCK_END ? bar->RangeEnd()
                                                     : doc->GetCurrentPos();
    pos.block = block.blockNo;
    pos.frame = std::clamp(pos.frame, block.recStart, std::max(block.recStart, block.recEnd));
    if (id == CToolBarjd::IDC_BLOCK_START) bar->SetRangeStart(pos);
    else if (id == CToolBarjd::IDC_BLOCK_END) bar->SetRangeEnd(pos);
    else bar->ShowCurrentPos(pos);
  }
  for (int control : unlocked) bar->EnableControl(control, true);
}

}  // namespace pelmora
