// CZeloV5ChildFrame: the quick selects with the AE / image-trigger exclusion, the custom
// shutter, frame-rate, frame-size, blocks and AOI dialogs, and Detail settings.

#include <QAbstractButton>
#include <QComboBox>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "pelmora/camdocs/v5/ZeloV5ChildFrame.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrameUtil.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camparam/KeywordParams.h"
#include "pelmora/docview/LuvexView.h"
#include "pelmora/docview/ToolBarjd.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace pw = platform::window;
using namespace v5frame;

namespace {

constexpr int kV5qKindRate = 2;
constexpr int kV5qKindSize = 4;
constexpr int kV5qKindAe = 63;
constexpr int kV5qKindAoi = 65;
constexpr int kV5qKindImageTrigger = 128;
constexpr int kV5qControlAe = 1567;
constexpr int kV5qControlImageTrigger = 1927;
constexpr int kV5qShutterCamera = 1374;
constexpr int kV5qRateCamera = 1397;
constexpr int kV5qRateCollective = 1398;
constexpr int kV5qSizeCamera = 1399;
constexpr int kV5qSizeCollective = 1400;
constexpr int kV5qParamShutter = 2026;
constexpr int kV5qParamShutterJd = 2019;
constexpr int kV5qParamCustomFrame = 2054;
constexpr int kV5qStringNoCustomShutter = 675;
constexpr int kV5qStringBlocksCaption = 188;
constexpr int kV5qStringAoiMeasuring = 327;
constexpr size_t kV5qMaxErrorText = 1024;

struct V5qQuickSelect {
  int id;
  int partner;
  int kind;
  bool collective;
};

// The quick selects this frame handles itself.
const V5qQuickSelect* V5qFind(int id) {
  static const V5qQuickSelect kTable[] = {
      {1353, 1362, kV5qKindRate, false}, {1354, 1363, kV5qKindSize, false},
      {1362, 1353, kV5qKindRate, true},  {1363, 1354, kV5qKindSize, true},
      {1567, 0, kV5qKindAe, false},      {1569, 0, 61, false},
      {1570, 0, 59, false},              {1571, 0, 104, false},
      {1780, 0, kV5qKindAoi, false},     {1927, 0, kV5qKindImageTrigger, false},
  };
  for (const V5qQuickSelect& entry : kTable)
    if (entry.id == id) return &entry;
  return nullptr;
}

}  // namespace

// --- quick selects ---

void CZeloV5ChildFrame::OnQuickSelectChanged(int controlId) {
  const V5qQuickSelect* entry = V5qFind(controlId);
  if (!entry) {
    CDevCtrlChildFrame::OnQuickSelectChanged(controlId);
    return;
  }
  CZeloV5Doc* doc = GetV5Doc();
  if (!doc) return;
  QWidget* control = entry->collective ? GetCollectiveControl(controlId) : GetCameraControl(controlId);
  QWidget* partner = nullptr;
  if (entry->collective) partner = GetCameraControl(entry->partner);
  else if (entry->partner != 0) partner = GetCollectiveControl(entry->partner);
  auto* combo = qobject_cast<QComboBox*>(control);
  if (!combo || combo->currentIndex() < 0) return;
  const std::string text = combo->currentText().toStdString();
  int kind = entry->kind;
  if (controlId == 1571 && !doc->IsStateView()) kind = 105;
  // AE and image trigger exclude each other: the user chooses which one stays.
  if (kind == kV5qKindAe && text != "OFF") {
    const int answer = doc->ConfirmAEWithImageTrigger();
    if (answer == 2) {
      UpdateQuickSelect(kV5qControlAe);
      return;
    }
    if (answer == 1) {
      if (auto* other = qobject_cast<QComboBox*>(GetCameraControl(kV5qControlImageTrigger))) SelectComboText(other, "OFF");
    }
  } else if (kind == kV5qKindImageTrigger && text != "OFF") {
    const int answer = doc->ResolveAEBeforeImageTrigger();
    if (answer == 2) {
      UpdateQuickSelect(kV5qControlImageTrigger);
      return;
    }
    if (answer == 1) {
      if (auto* other = qobject_cast<QComboBox*>(GetCameraControl(kV5qControlAe))) SelectComboText(other, "OFF");
    }
  }
  EnableCommandWindow(1, nullptr, true);
  if ((kind == kV5qKindRate || kind == kV5qKindSize) && text == "CUSTOM") {
    const int buttonId = kind == kV5qKindRate ? (entry->collective ? kV5qRateCollective : kV5qRateCamera)
                                              : (entry->collective ? kV5qSizeCollective : kV5qSizeCamera);
    QWidget* buttonWidget = entry->collective ? GetCollectiveControl(buttonId) : GetCameraControl(buttonId);
    if (auto* button = qobject_cast<QAbstractButton*>(buttonWidget)) button->setChecked(true);
    OnCustomRateSize(buttonId);
  } else {
    ApplyCollectiveValue(text, kind, doc, control, partner, entry->collective);
    if (kind == kV5qKindAoi && text == "CUSTOM") doc->ShowAEAreaDialog();
  }
  EnableCommandWindow(0, nullptr, true);
}

// --- custom shutter ---

void CZeloV5ChildFrame::OnCustomShutter(int id) {
  CZeloV5Doc* doc = GetV5Doc();
  if (!doc) return;
  const bool collective = id != kV5qShutterCamera;
  std::vector<CDevCtlDoc*> docs;
  if (collective) {
    if (IDevFrameBar* bar = CurrentDevFrameHosts().bar) {
      for (CDevCtlDoc* d : bar->GetCameraDocs())
        if (d && d->IsCameraConnected()) docs.push_back(d);
    }
  } else {
    docs.push_back(doc);
  }
  auto* button = qobject_cast<QAbstractButton*>(collective ? GetCollectiveControl(id) : GetCameraControl(id));
  QWidget* combo = collective ? GetCollectiveControl(1365) : GetCameraControl(1356);
  if (!button || !combo) return;
  combo->setEnabled(false);
  if (!doc->IsCustomShutterValid()) {
    pw::messageBox(Fill(Text(kV5qStringNoCustomShutter, "%s cannot use a custom-shutter."), doc->GetDisplayName()), {},
                   pw::MB_OK, this);
    button->setChecked(false);
  }
  if (button->isChecked()) {
    struct Kept {
      CDevCtlDoc* doc;
      std::string shutter;
      std::string custom;
    };
    std::vector<Kept> kept;
    for (CDevCtlDoc* d : docs) kept.push_back({d, d->GetRecShutterText(), d->GetRecCustomShutterText()});
    if (IZeloV5FrameBar* bar = V5Bar()) bar->PrepareCustomShutter(docs);
    DevDialogRequest request;
    request.dialog = DevDialog::CustomShutter;
    request.doc = doc;
    request.docs = docs;
    request.parent = this;
    request.option = collective ? 1 : 0;
    if (RunDevDialog(request).code == pw::IDOK) {
      UpdateQuickSelect(1356);
      UpdateQuickSelect(1365);
    } else {
      // Every camera gets its shutter back: the custom value first, then the shutter text.
      for (const Kept& k : kept) {
        if (!k.doc->IsCameraConnected()) continue;
        k.doc->SetCustomShutterText(k.custom);
        k.doc->SetShutterText(k.shutter);
        const int param = k.doc->m_tableEntry.IsJdSeries() ? kV5qParamShutterJd : kV5qParamShutter;
        NotifyDocumentFrame(k.doc, param);
      }
    }
    button->setChecked(false);
  }
  combo->setEnabled(true);
}

void CZeloV5ChildFrame::NotifyDocumentFrame(CDevCtlDoc* doc, int param) {
  if (doc == GetDevDoc()) {
    OnV5Message(kMsgParameterChanged, doc->m_nNode, param);
    return;
  }
  auto* v5 = dynamic_cast<CZeloV5Doc*>(doc);
  const ZeloV5DocHosts& hosts = CurrentZeloV5DocHosts();
  if (v5 && hosts.sendFrameMessage) hosts.sendFrameMessage(*v5, kMsgParameterChanged, doc->m_nNode, param);
}

// --- custom frame rate and size ---

void CZeloV5ChildFrame::OnCustomRateSize(int id) {
  CZeloV5Doc* doc = GetV5Doc();
  if (!doc) return;
  const bool collective = id == kV5qRateCollective || id == kV5qSizeCollective;
  const bool rate = id == kV5qRateCamera || id == kV5qRateCollective;
  auto* button = qobject_cast<QAbstractButton*>(collective ? GetCollectiveControl(id) : GetCameraControl(id));
  const int comboId = collective ? (rate ? 1362 : 1363) : (rate ? 1353 : 1354);
  QWidget* combo = collective ? GetCollectiveControl(comboId) : GetCameraControl(comboId);
  if (!button || !combo || !button->isChecked()) return;
  std::vector<CDevCtlDoc*> docs;
  if (collective) {
    if (IZeloV5FrameBar* bar = V5Bar()) {
      docs = bar->GetV5Docs();
      for (CDevCtlDoc* d : bar->GetV6Docs()) docs.push_back(d);
    }
  } else {
    docs.push_back(doc);
  }
  AppOptions& options = V5Options();
  // What the dialog starts from: the custom frame values, the mode, the recording rate and
  // size and the shutter.
  int32_t customRate = 0, customWidth = 0, customHeight = 0;
  doc->GetCustomFrameSize(customRate, customWidth, customHeight);
  long width = 0, height = 0;
  std::sscanf(doc->GetFrameSizeText().c_str(), "%ldx%ld", &width, &height);
  DevDialogRequest request;
  request.dialog = DevDialog::CustomFrame;
  request.doc = doc;
  request.docs = docs;
  request.parent = this;
  request.option = collective ? 1 : 0;
  request.list = {std::to_string(options.option.frameRatePriority),
                  std::to_string(customRate) + " " + std::to_string(customWidth) + " " + std::to_string(customHeight),
                  doc->IsCustomFrameSizeMode() ? "ON" : "OFF",
                  std::to_string(std::strtol(doc->GetRecRateText().c_str(), nullptr, 10)),
                  std::to_string(width) + "x" + std::to_string(height),
                  std::to_string(doc->GetRecShutterNumber())};
  m_bCustomRateSizeOpen = 1;
  const DevDialogResult result = RunDevDialog(request);
  m_bCustomRateSizeOpen = 0;
  if (result.code == pw::IDOK) {
    for (int quick : {1362, 1363, 1353, 1354}) UpdateQuickSelect(quick);
    options.option.frameRatePriority = result.value;
    auto* rateButton = qobject_cast<QAbstractButton*>(GetCollectiveControl(1579));
    auto* sizeButton = qobject_cast<QAbstractButton*>(GetCollectiveControl(1580));
    ShowPriorityButtons(rateButton, sizeButton);
    ShowPriorityButtons(qobject_cast<QAbstractButton*>(GetCameraControl(1579)),
                        qobject_cast<QAbstractButton*>(GetCameraControl(1580)));
  } else {
    // The controls show the camera's unchanged frame size.
    NotifyDocumentFrame(doc, kV5qParamCustomFrame);
  }
  button->setChecked(false);
}

// --- recording method and blocks ---

void CZeloV5ChildFrame::OnRecMethodBlocks() {
  CZeloV5Doc* doc = GetV5Doc();
  auto* button = qobject_cast<QAbstractButton*>(GetCameraControl(1581));
  if (!doc || !button || !button->isChecked()) return;
  DevDialogRequest request;
  request.dialog = DevDialog::Blocks;
  request.doc = doc;
  request.parent = this;
  request.text = Text(kV5qStringBlocksCaption, "Setting of RecTrigMode and Number of Blocks");
  RunDevDialog(request);
  button->setChecked(false);
}

// --- custom AOI ---

void CZeloV5ChildFrame::OnCustomAoi() {
  CZeloV5Doc* doc = GetV5Doc();
  if (!doc) return;
  auto* button = qobject_cast<QAbstractButton*>(GetCameraControl(1799));
  if (!button || !button->isChecked()) {
    doc->DestroyAEAreaDialog();
    return;
  }
  IZeloV5FrameMain* main = V5Main();
  if (main && main->IsMeasurementActive(doc)) {
    pw::messageBox(Text(kV5qStringAoiMeasuring, "A Custom AOI Setting cannot be used during Measurement. "), {},
                   pw::MB_ICONWARNING, this);
    button->setChecked(false);
    return;
  }
  // The area is drawn with the plain pointer on the whole image: the view's tool and full screen
  // go off first, each through its own command.
  if (CLuvexView* view = GetLuvexView()) {
    if (view->toolMode == CPosInView::kToolZoom)
      OnCmdMsg(CToolBarjd::IDC_ZOOM_TOOL, nullptr);
    else if (view->toolMode == CPosInView::kToolHand || view->toolMode == CPosInView::kToolHandDragging)
      OnCmdMsg(CToolBarjd::IDC_HAND, nullptr);
    if (view->displayMode == CPosInView::kDisplayFit) OnCmdMsg(CToolBarjd::IDC_FIT, nullptr);
  }
  doc->ShowAEAreaDialog();
}

void CZeloV5ChildFrame::OnUpdateCustomAoi(CCmdUI* ui) {
  CZeloV5Doc* doc = GetV5Doc();
  ui->Enable(doc && doc->IsStateView() && doc->IsCameraConnected() && !doc->GetPhotoAreaText().empty() &&
             V5Options().liveDisplay);
  ui->SetCheck(doc && doc->m_bAeAreaDlgShown);
}

// --- AE, AOI and image-trigger menus ---

void CZeloV5ChildFrame::OnUpdateAeMenu(CCmdUI* ui) {
  CZeloV5Doc* doc = GetV5Doc();
  IZeloV5FrameBar* bar = V5Bar();
  const int id = ui->GetID();
  ui->SetCheck(0);
  if (!doc || !doc->IsCameraConnected() || (bar && bar->IsLocked()) || id == 32994) {
    ui->Enable(false);
    return;
  }
  bool enable = doc->IsStateView() || doc->IsIdle();
  const CAESettingParam& ae = doc->m_aeSetting;
  if (id == 32983) {
    ui->SetCheck(ae.on == 0);
  } else if (id >= 32984 && id <= 32986) {
    ui->SetCheck(ae.on != 0 && ae.GetLevel() == id - 32984);
  } else if (id >= 32987 && id <= 32993) {
    ui->SetCheck(ae.GetArea() == id - 32987);
    if (id == 32993) enable = enable && !doc->GetPhotoAreaText().empty();
  }
  ui->Enable(enable);
}

void CZeloV5ChildFrame::OnUpdateImageTriggerMenu(CCmdUI* ui) {
  CZeloV5Doc* doc = GetV5Doc();
  IZeloV5FrameBar* bar = V5Bar();
  ui->SetCheck(0);
  if (!doc || !doc->HasImageTriggerLevel() || (bar && bar->IsLocked())) {
    ui->Enable(false);
    return;
  }
  ui->Enable(doc->IsCameraConnected() && (doc->IsStateView() || doc->IsIdle()));
  const ImageTriggerParam& trigger = doc->m_imageTrigger;
  const int id = ui->GetID();
  if (id == 33130) ui->SetCheck(trigger.mode != "ON");
  else ui->SetCheck(trigger.mode == "ON" && trigger.GetLevel() == id - 33131);
}

// --- Detail settings ---

int CZeloV5ChildFrame::OnDetailSettings() {
  CZeloV5Doc* doc = GetV5Doc();
  if (!doc) return 0;
  DevDialogRequest request;
  request.dialog = DevDialog::DetailSettings;
  request.doc = doc;
  request.parent = this;
  m_bDetailOpen = 1;
  int code = pw::IDCANCEL;
  try {
    code = RunDevDialog(request).code;
  } catch (const std::exception& error) {
    std::string text = error.what();
    if (text.size() > kV5qMaxErrorText) text.resize(kV5qMaxErrorText);
    pw::messageBox(text, {}, pw::MB_OK, this);
  }
  m_bDetailOpen = 0;
  return code;
}

void CZeloV5ChildFrame::RefreshDetailSettings() {
  // The Detail settings dialog reads the camera's current segment and state itself while it
  // runs; it is told to look again.
  if (m_bDetailOpen && m_pCustomFrameWnd) m_pCustomFrameWnd->update();
  CZeloV5Doc* doc = GetV5Doc();
  if (m_detailSink && doc) m_detailSink(kMsgCameraModeChanged, static_cast<WPARAM>(doc->m_nNode), 0);
}

}  // namespace pelmora
