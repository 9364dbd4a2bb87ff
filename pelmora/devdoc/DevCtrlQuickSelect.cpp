// CDevCtrlChildFrame: the quick selects, the combo boxes of the per-camera and the all-camera
// parameter bars that show and change the most used recording settings of the active camera
// (collective: of every connected camera), and the custom trigger button.

#include <QAbstractButton>
#include <QComboBox>
#include <QWidget>

#include <algorithm>

#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevCtrlChildFrame.h"
#include "pelmora/devdoc/DevCtrlQuickSelectTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace {

namespace pw = platform::window;

bool QuickSelectIsVoka(const CDevCtlDoc* doc) {
  std::string type = doc->m_tableEntry.devType;
  std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return type.find("voka") != std::string::npos;
}

// The parameter id a frame announces to itself after the custom trigger was undone.
constexpr int kQuickSelectTrigValueQv = 2006;
constexpr int kQuickSelectTrigValue = 2021;

}  // namespace

const QuickSelectRow* FindQuickSelect(int controlId, bool* collective) {
  for (const QuickSelectRow& row : QuickSelectTable()) {
    if (row.control == controlId) {
      if (collective) *collective = false;
      return &row;
    }
    if (row.twin != 0 && row.twin == controlId) {
      if (collective) *collective = true;
      return &row;
    }
  }
  return nullptr;
}

const std::vector<QuickSelectRow>& QuickSelectTable() {
  using K = QuickSelectKind;
  static const std::vector<QuickSelectRow> table = {
      {1352, 1361, K::Segment, 29, 29, 0, 0},
      {1353, 1362, K::FrameRate, 2, 3, 1397, 1398},
      {1354, 1363, K::FrameSize, 4, 5, 1399, 1400},
      {1355, 1364, K::Trigger, 15, 16, 1372, 1373},
      {1356, 1365, K::Shutter, 6, 7, 1374, 1375},
      {1357, 1366, K::LowLight, 6, 7, 1370, 1371},
      {1358, 1367, K::WhiteBalance, 8, 17, 0, 0},
      {1359, 1368, K::Chroma, 12, 21, 0, 0},
      {1360, 1369, K::Gain, 10, 19, 0, 0},
      {1567, 0, K::Ae, 63, 64, 0, 0},
      {1569, 0, K::Dres, 61, 62, 0, 0},
      {1570, 0, K::BitDepth, 59, 60, 0, 0},
      {1571, 0, K::RgbMatrix, 104, 105, 0, 0},
      {1780, 0, K::Aoi, 65, 66, 0, 0},
      {1927, 0, K::ImageTrigger, 128, 129, 0, 0},
      {2130, 0, K::RecMethod, 70, 69, 1581, 0},
  };
  return table;
}

const std::vector<int>& QuickSelectRefreshOrder() {
  static const std::vector<int> order = {1352, 1353, 1354, 1355, 1356, 1358, 1357, 1360, 2089, 1359, 1567, 1780, 1927,
                                         1569, 2130, 1570, 1571, 1361, 1362, 1363, 1364, 1365, 1367, 1369, 1368, 1366};
  return order;
}

void CDevCtrlChildFrame::RegisterQuickSelectCommands() {
  for (int id = 1352; id <= 1369; ++id) OnCommand(id, [this](int command) { OnParamComboChange(command); });
  for (int id : {1567, 1780, 1927}) OnCommand(id, [this](int command) { OnQuickSelectChanged(command); });
  OnCommand(1372, [this](int) { OnCustomTriggerButton(); });
}

void CDevCtrlChildFrame::UpdateAllQuickSelects() {
  for (int id : QuickSelectRefreshOrder()) UpdateQuickSelect(id);
}

void CDevCtrlChildFrame::UpdateQuickSelect(int controlId) {
  bool collective = false;
  const QuickSelectRow* row = FindQuickSelect(controlId, &collective);
  CDevCtlDoc* doc = GetDevDoc();
  if (!row || !doc) return;
  int recItem = row->recItem;
  int playItem = row->playItem;
  if (row->kind == QuickSelectKind::LowLight) GetLowLightRateKinds(recItem, playItem);
  const bool view = doc->IsStateView();
  const bool idle = doc->IsIdle();
  const bool busy = m_bCamBusy != 0;
  const bool qv = doc->m_tableEntry.IsQvSeries();
  const bool jd = doc->m_tableEntry.IsJdSeries();
  const int customId = collective ? row->customCollective : row->customCamera;
  auto* custom = qobject_cast<QAbstractButton*>(customId == 0 ? nullptr
                                                : collective   ? GetCollectiveControl(customId)
                                                               : GetCameraControl(customId));
  const bool customChecked = custom && custom->isChecked();
  bool comboEnable = false;
  bool customEnable = false;

  // 2. The base rule of the control.
  switch (row->kind) {
    case QuickSelectKind::Segment:
      comboEnable = idle;
      if (!collective) RefreshDetailSettings();
      break;
    case QuickSelectKind::FrameRate:
    case QuickSelectKind::FrameSize:
      if (view) {
        comboEnable = true;
        customEnable = doc->SupportsCustomRateSize();
      }
      if (row->kind == QuickSelectKind::FrameRate) {
        ShowPriorityButtons(qobject_cast<QAbstractButton*>(GetCameraControl(1579)),
                            qobject_cast<QAbstractButton*>(GetCameraControl(1580)));
      }
      break;
    case QuickSelectKind::Trigger:
      if (view) {
        comboEnable = collective ? true : !customChecked;
        customEnable = !collective;
      }
      if (idle && !busy) doc->UpdatePlayTriggerMode(doc->GetPlayTriggerSelectText());
      break;
    case QuickSelectKind::Shutter:
      if (view) {
        customEnable = true;
        comboEnable = !customChecked;
      }
      if (jd && doc->IsShutterFixed()) {
        comboEnable = false;
        customEnable = false;
      }
      break;
    case QuickSelectKind::LowLight: break;
    case QuickSelectKind::WhiteBalance:
    case QuickSelectKind::Chroma:
    case QuickSelectKind::Gain: comboEnable = view || (idle && !busy); break;
    case QuickSelectKind::Ae: comboEnable = view; break;
    case QuickSelectKind::Dres:
    case QuickSelectKind::BitDepth:
    case QuickSelectKind::Aoi:
    case QuickSelectKind::ImageTrigger: comboEnable = qv && view; break;
    case QuickSelectKind::RgbMatrix: comboEnable = qv && (view || (idle && !busy)); break;
    case QuickSelectKind::RecMethod:
      comboEnable = view && !QuickSelectIsVoka(doc);
      customEnable = comboEnable;
      break;
  }

  // 3. The list of the playback item and the controls.
  std::vector<std::string> list;
  IDevFrameBar* bar = CurrentDevFrameHosts().bar;
  auto listOf = [&](int item, std::vector<std::string>& out) {
    out.clear();
    if (collective) return bar != nullptr && bar->GetCollectiveValueList(item, out);
    return doc->GetItemList(item, out) != 0;
  };
  bool gotList = listOf(playItem, list);
  QWidget* control = collective ? GetCollectiveControl(controlId) : GetCameraControl(controlId);
  const int partnerId = collective ? row->control : row->twin;
  QWidget* partner = partnerId == 0 ? nullptr : collective ? GetCameraControl(partnerId) : GetCollectiveControl(partnerId);
  if (!control) return;

  // 4. Current text and list by camera state.
  std::string current;
  const bool frameKind = row->kind == QuickSelectKind::FrameRate || row->kind == QuickSelectKind::FrameSize;
  if (ShowsRecordingSettings(*doc)) {
    gotList = listOf(recItem, list);
    current = doc->GetItemText(recItem);
    if (row->kind == QuickSelectKind::LowLight) {
      const std::string rate = doc->GetLowLightRateText();
      if (rate != "OFF") current = rate;
    }
  } else if (doc->IsStateArm() || doc->IsStateRec()) {
    current = doc->GetItemText(recItem);
    comboEnable = false;
    list.assign(1, current);
    gotList = true;
  } else if (jd && idle) {
    if (!busy) {
      current = doc->GetItemText(playItem);
      if (frameKind) list.push_back(current);
    } else if (row->kind == QuickSelectKind::Segment) {
      // The segment number stays readable while the memory is still being inquired.
      current = doc->GetItemText(playItem);
    }
  } else if (doc->IsStateWait()) {
    control->setEnabled(false);
    if (custom) custom->setEnabled(false);
    if (partner) partner->setEnabled(false);
    return;
  } else {
    current = doc->GetItemText(playItem);
    if (jd) {
      comboEnable = false;
      list.assign(1, current);
      gotList = true;
    }
  }
  if (!gotList) {
    list.clear();
    if (!current.empty()) list.push_back(current);
  }

  // 6. The low-light button and combo.
  if (row->kind == QuickSelectKind::LowLight) {
    const std::string rate = doc->GetLowLightRateText();
    const bool switchKind = qv || QuickSelectIsVoka(doc);
    const bool on = switchKind ? doc->GetLowLightSwitchText() == "ON" : rate != "OFF";
    if (view) {
      const bool checked = !rate.empty() && on;
      customEnable = checked;
      if (custom) custom->setChecked(checked);
      comboEnable = checked;
    } else if (switchKind && idle) {
      if (custom) custom->setChecked(doc->GetLowLightSwitchText() == "ON");
      customEnable = false;
    }
  }

  // 5. Fill.
  bool allowed = true;
  if (controlId == 2130) {
    SetCameraControlText(2130, current);
  } else {
    if (controlId == 1364) list.erase(std::remove(list.begin(), list.end(), "BURST"), list.end());
    allowed = UpdateQuickSelectCombo(qobject_cast<QComboBox*>(control), current, list);
  }

  // 7. Enabling.
  if (jd && row->kind == QuickSelectKind::Trigger) {
    if (current == "BURST") {
      comboEnable = false;
      customEnable = false;
      if (partner) partner->setEnabled(false);
    } else if (partner) {
      partner->setEnabled(comboEnable);
    }
  }
  if (bar && bar->IsControlsLocked()) {
    comboEnable = false;
    customEnable = false;
  }
  if (custom) custom->setEnabled(customEnable);
  control->setEnabled(comboEnable && allowed);
  if (auto* partnerCombo = qobject_cast<QComboBox*>(partner)) SelectComboText(partnerCombo, current);
}

// Outside VIEW the controls show the settings of the recording in the camera's memory; a camera
// whose memory holds none shows the settings it will record with, as a change made elsewhere (the
// camera grid) leaves them.
bool CDevCtrlChildFrame::ShowsRecordingSettings(CDevCtlDoc& doc) {
  return doc.IsStateView() || (doc.IsStateReady() && doc.IsMemoryEmpty());
}

void CDevCtrlChildFrame::GetQuickSelectValues(std::string& current, std::vector<std::string>& list, int recordingItem,
                                              int playbackItem, bool collective) {
  CDevCtlDoc* doc = GetDevDoc();
  list.clear();
  current.clear();
  if (!doc) return;
  const bool view = ShowsRecordingSettings(*doc);
  const bool armed = doc->IsStateArm() || doc->IsStateRec();
  const int listItem = view ? recordingItem : playbackItem;
  IDevFrameBar* bar = CurrentDevFrameHosts().bar;
  const bool got = collective ? bar && bar->GetCollectiveValueList(listItem, list) : doc->GetItemList(listItem, list) != 0;
  current = doc->GetItemText(view || armed ? recordingItem : playbackItem);
  if (!got || armed) list.assign(1, current);
}

bool CDevCtrlChildFrame::UpdateQuickSelectFor(int controlId, int recordingItem, int playbackItem, bool enable,
                                              bool collective) {
  QComboBox* combo = QuickCombo(controlId, collective);
  CDevCtlDoc* doc = GetDevDoc();
  if (!combo || !doc || doc->IsStateWait()) return false;
  std::string current;
  std::vector<std::string> list;
  GetQuickSelectValues(current, list, recordingItem, playbackItem, collective);
  const bool allowed = UpdateQuickSelectCombo(combo, current, list);
  if (doc->IsStateArm() || doc->IsStateRec()) enable = false;
  if (allowed) combo->setEnabled(enable);
  return allowed;
}

int CDevCtrlChildFrame::ApplyCollectiveValue(const std::string& text, int item, CDevCtlDoc* doc, QWidget* control,
                                             QWidget* partner, bool collective) {
  if (!doc) return 0;
  int result = 0;
  if (collective) {
    if (IDevFrameBar* bar = CurrentDevFrameHosts().bar) result = bar->ApplyToAllCameras(item, text, doc);
  } else {
    result = doc->SetItemText(item, text);
  }
  const std::string shown = doc->GetItemText(item);
  if (auto* combo = qobject_cast<QComboBox*>(control)) SelectComboText(combo, shown);
  if (auto* combo = qobject_cast<QComboBox*>(partner)) SelectComboText(combo, shown);
  return result;
}

void CDevCtrlChildFrame::OnQuickSelectChanged(int controlId) {
  CDevCtlDoc* doc = GetDevDoc();
  if (!doc || controlId < 1352 || controlId > 1369) return;
  const bool collective = controlId >= 1361;
  const int base = collective ? controlId - 9 : controlId;
  const bool view = doc->IsStateView();
  int item = 0;
  switch (base) {
    case 1352:
      if (!doc->IsStateReady()) return;
      item = 29;
      break;
    case 1353: item = 2; break;
    case 1354: item = 4; break;
    case 1355: item = 15; break;
    case 1356: item = 6; break;
    case 1357: item = 24; break;
    case 1358: item = view ? 8 : 17; break;
    case 1359: item = view ? 12 : 21; break;
    case 1360: item = view ? 10 : 19; break;
    default: return;
  }
  QComboBox* combo = QuickCombo(controlId, collective);
  if (!combo || combo->currentIndex() < 0) return;
  std::string text = combo->currentText().toStdString();
  const int partnerId = collective ? base : base + 9;
  QWidget* partner = collective ? GetCameraControl(partnerId) : GetCollectiveControl(partnerId);
  EnableCommandWindow(1, nullptr, true);
  if (base == 1357 && text == "CUSTOM") {
    DevDialogRequest request;
    request.dialog = DevDialog::CustomLowLight;
    request.doc = doc;
    request.parent = this;
    IDevFrameBar* bar = CurrentDevFrameHosts().bar;
    if (collective) {
      if (auto* partnerCombo = qobject_cast<QComboBox*>(partner)) SelectComboText(partnerCombo, "CUSTOM");
      if (bar) request.docs = bar->GetCameraDocs();
    } else {
      request.docs.push_back(doc);
    }
    const DevDialogResult result = RunDevDialog(request);
    if (result.code != pw::IDOK) {
      UpdateQuickSelect(controlId);
      EnableCommandWindow(0, nullptr, true);
      return;
    }
    text = result.text;
  }
  ApplyCollectiveValue(text, item, doc, combo, partner, collective);
  if (base == 1357) {
    UpdateQuickSelect(1357);
    UpdateQuickSelect(1366);
  }
  EnableCommandWindow(0, nullptr, true);
  if (base == 1352) {
    if (IDevFrameBar* bar = CurrentDevFrameHosts().bar) bar->RefreshSegmentDisplay(doc);
  }
}

int CDevCtrlChildFrame::OnCustomTrigger() {
  DevDialogRequest request;
  request.dialog = DevDialog::CustomTrigger;
  request.doc = GetDevDoc();
  request.parent = this;
  return RunDevDialog(request).code;
}

void CDevCtrlChildFrame::OnCustomTriggerButton() {
  auto* button = qobject_cast<QAbstractButton*>(GetCameraControl(1372));
  QComboBox* combo = QuickCombo(1355, false);
  CDevCtlDoc* doc = GetDevDoc();
  if (!button || !combo || !doc) return;
  EnableCommandWindow(1, nullptr, true);
  combo->setEnabled(false);
  if (button->isChecked()) {
    struct Remembered {
      CDevCtlDoc* doc;
      std::string select;
      int32_t value;
    };
    std::vector<Remembered> remembered;
    std::vector<CDevCtlDoc*> docs;
    if (IDevFrameBar* bar = CurrentDevFrameHosts().bar) docs = bar->GetCameraDocs();
    if (std::find(docs.begin(), docs.end(), doc) == docs.end()) docs.push_back(doc);
    for (CDevCtlDoc* camera : docs) {
      if (camera && camera->IsCameraConnected()) {
        remembered.push_back({camera, camera->GetRecTriggerSelectText(), camera->GetTriggerValue()});
      }
    }
    auto selectCustom = [&] {
      if (combo->count() == 0) return;
      const QSignalBlocker quiet(combo);
      combo->setCurrentIndex(combo->count() - 1);
      OnQuickSelectChanged(1355);
    };
    selectCustom();
    if (OnCustomTrigger() == pw::IDOK) {
      selectCustom();
    } else {
      for (const Remembered& r : remembered) {
        r.doc->SetTriggerValue(r.value);
        r.doc->SetTriggerPosText(r.select);
        const int param = r.doc->m_tableEntry.IsQvSeries() ? kQuickSelectTrigValueQv : kQuickSelectTrigValue;
        if (auto* frame = dynamic_cast<CDevCtrlChildFrame*>(r.doc->GetViewFrame())) {
          frame->PostFrameMessage(kMsgParameterChanged, r.doc->m_nNode, param);
        } else if (r.doc == doc) {
          PostFrameMessage(kMsgParameterChanged, r.doc->m_nNode, param);
        }
      }
    }
    UpdateQuickSelect(1355);
    button->setChecked(false);
  }
  combo->setEnabled(true);
  EnableCommandWindow(0, nullptr, true);
}

}  // namespace pelmora
