// The VOKA Eye form of the QV Detail settings (template 393): sensor gain, trigger input and
// trigger delay, frame edits without block combos, and the controls this camera lacks held
// disabled on their first item.
#include <QComboBox>
#include <QLineEdit>

#include <cmath>
#include <cstdlib>

#include "common/ui/DialogControls.h"
#include "common/ui/NumberEdit.h"
#include "common/ui/UnsignedEditAttach.h"
#include "pelmora/camparam/KeywordTexts.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/setdlg/CustomTrigDlg.h"
#include "pelmora/setdlg/ParameterSetHosts.h"
#include "pelmora/setdlg/QvParameterSetDlg.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {

constexpr int kV4RateParam = 2502;
constexpr int kV4TriggerInputParam = 1066;
constexpr int kV4SensorGainParam = 6201;
constexpr int kV4DelayParam = 6202;
constexpr int kV4DelayEdit = 1765;
constexpr int kV4TriggerInput = 1151;
constexpr int kV4SensorGain = 1148;
constexpr int kV4DelayTextLimit = 10;
constexpr int kV4StringPosi = 171;
constexpr int kV4StringNega = 172;

std::string V4Long(long value) { return FormatText("%ld", value); }

}  // namespace

CV4ParameterSetDlg::CV4ParameterSetDlg(CDevCtlDoc* doc, CDevCtrlChildFrame* owner, QWidget* parent)
    : CQvParameterSetDlg(doc, owner, parent, kTemplateV4) {}

bool CV4ParameterSetDlg::ParseTriggerDelay(const std::string& text, double& value) {
  if (text.empty() || text.size() > static_cast<size_t>(kV4DelayTextLimit)) return false;
  int points = 0, decimals = 0;
  for (char c : text) {
    if (c == '.') {
      if (++points > 1) return false;
    } else if (c >= '0' && c <= '9') {
      if (points) ++decimals;
    } else {
      return false;
    }
  }
  if (decimals > 1 || text == ".") return false;
  value = std::strtod(text.c_str(), nullptr);
  return value >= 0 && value <= kDelayMax;
}

bool CV4ParameterSetDlg::OnInitDialog() {
  if (!CQvParameterSetDlg::OnInitDialog()) return false;
  for (int id : m_lists.excluded) {
    if (auto* combo = Control<QComboBox>(this, id)) {
      filling_ = true;
      combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
      filling_ = false;
    }
    EnableControl(this, id, false);
  }
  EnableControl(this, 1138, false);
  m_lists.excluded.push_back(1138);
  if (auto* edit = CreateUnsignedDecimalEdit(this, kV4DelayEdit, 0.0, kDelayMax, kV4DelayTextLimit)) {
    connect(edit, &QLineEdit::textEdited, this, [this] { OnEditChange(); });
    edit->installEventFilter(this);
  }
  return true;
}

void CV4ParameterSetDlg::BuildControlLists() {
  m_lists.recordColour = {1143, 1141, 1140, 1139, 1135, 1137, 1136, 1134, 1129, 1128, 1191, 1372, 1374, 1578, 1148};
  m_lists.recordMono = {1143, 1141, 1139, 1135, 1137, 1136, 1134, 1129, 1128, 1191, 1372, 1374, 1578};
  m_lists.playMono = {1154, 1152, 1150, 1147, 1157, 1159, 1144, 1587};
  m_lists.playColour = {1154, 1153, 1152, 1150, 1147, 1157, 1159, 1144, 1587};
  m_lists.video = {2090, kV4DelayEdit, kV4TriggerInput};
  m_lists.appliedEdits = {1191, 1129, 1128, 1157, 1159, 1144, 1147, kV4DelayEdit};
  m_lists.excluded = {1145, 1142, 1232, 1146, 1155};
  // What this camera lacks shows the template's single item.
  const std::pair<int, const char*> fixed[] = {{1145, "ON"}, {1142, "100%"}, {1232, "1"}, {1146, "ON"}, {1155, "100%"}};
  for (const auto& [id, text] : fixed) {
    if (auto* combo = Control<QComboBox>(this, id); combo && combo->count() == 0) combo->addItem(QString::fromLatin1(text));
  }
}

void CV4ParameterSetDlg::FillCurrentValues() {
  CDevCtlDoc* doc = m_pDoc;
  FillCombo(1141, doc->GetRecEnhanceText());
  FillCombo(1140, doc->GetRecWhiteBalanceText());
  FillCombo(1139, doc->GetRecGammaText());
  FillCombo(1135, doc->GetRecGainText());
  FillCombo(1137, doc->GetRecShutterText());
  FillCombo(1136, doc->GetTriggerTimingText());
  FillCombo(1134, doc->GetFrameRateText());
  FillCombo(1138, doc->GetFrameSizeText());
  if (auto* gain = Control<QComboBox>(this, kV4SensorGain)) {
    filling_ = true;
    gain->clear();
    gain->addItems({QStringLiteral("0db"), QStringLiteral("6db"), QStringLiteral("12db")});
    const std::string code = doc->GetSensorGainTextLive();
    const int index = std::atoi(code.c_str());
    gain->setCurrentIndex(!code.empty() && index >= 0 && index < gain->count() ? index : -1);
    filling_ = false;
  }
  FillCombo(1154, doc->GetPlayEnhanceText());
  FillCombo(1153, doc->GetPlayWhiteBalanceText());
  FillCombo(1152, doc->GetPlayGammaText());
  FillCombo(1150, doc->GetPlayGainText());
  if (auto* input = Control<QComboBox>(this, kV4TriggerInput)) {
    filling_ = true;
    input->clear();
    input->addItem(Q(LoadString(kV4StringPosi)));
    input->addItem(Q(LoadString(kV4StringNega)));
    filling_ = false;
  }
  SelectTriggerInput();
}

void CV4ParameterSetDlg::SelectTriggerInput() {
  // The items are "Posi" and "Nega" in this order: the camera's POSI and NEGA.
  const std::string keyword = m_pDoc->GetTrigIfPolarity1Text();
  auto* input = Control<QComboBox>(this, kV4TriggerInput);
  if (!input || keyword.empty()) return;
  int index = keyword == "POSI" ? 0 : keyword == "NEGA" ? 1 : -1;
  if (index < 0) index = input->findText(Q(PolarityToDisplay(keyword)), Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (index < 0) return;
  selecting_ = true;
  input->setCurrentIndex(index);
  selecting_ = false;
}

void CV4ParameterSetDlg::ShowDocumentValues() {
  CDevCtlDoc* doc = m_pDoc;
  FillCombo(1244, doc->GetRecMethodText());
  SetText(1214, doc->GetServerModeText());
  SetText(kV4DelayEdit, FormatText("%0.1f", std::atof(doc->GetVokaSettingText().c_str())));
  UpdateLowLight(doc->m_strState);
  EnableControl(this, kIdCustomShutter, doc->IsCustomShutterValid());
  SetText(1191, doc->GetDeviceIdText());
  SetText(1128, doc->GetRecMessageText());
  SetText(1129, doc->GetRecSceneText());
  const bool ready = doc->IsStateReady();
  UpdateEnableState(doc->m_nNode, doc->m_strState);
  const bool empty = doc->IsMemoryEmpty();
  if (empty) {
    for (int id : {1200, 1201, 1203, 1205, 1206, 1231, 1210}) SetText(id, "---");
  } else {
    const FramePos current = doc->GetCurrentPos();
    const FramePos start = doc->GetRangeStart();
    const FramePos end = doc->GetRangeEnd();
    const SBILIST& list = doc->GetBlockList();
    SetRangeSpinRanges(list, start, end);
    SetFrameSpinRange(list, current.block, 1188);
    SetText(1147, V4Long(current.frame));
    SetText(1157, V4Long(start.frame));
    SetText(1159, V4Long(end.frame));
    SetText(1144, doc->GetCommentText());
    SetText(1200, doc->GetPlaySceneText());
    SetText(1201, doc->GetPlayFrameRateText());
    SetText(1203, doc->GetPlayFrameSizeText());
    SetText(1205, doc->GetPlayTriggerSelectText());
    SetText(1206, doc->GetPlayShutterText());
    SetText(1210, doc->GetPlaySensorGainText());
    SetText(1231, doc->GetPlayRecMethodText());
  }
  EnablePlaybackControls(!empty && ready);
  SetText(1209, doc->GetTriggerTimeText());
  ShowTopBottom(empty);
  SetText(2091, doc->GetBlackBalanceStateText());
}

int CV4ParameterSetDlg::ApplyCurrentFrame(int& param, std::string& old, const std::string& text) {
  param = 3001;
  old = V4Long(m_pDoc->GetCurrentPos().frame);
  const int32_t frame = static_cast<int32_t>(std::atol(text.c_str()));
  CurrentParameterSetHosts().rememberedCurrent = frame;
  return m_pDoc->SetCurrentPos(FramePos{m_pDoc->GetCurrentPos().block, frame});
}

int CV4ParameterSetDlg::ApplyStartFrame(int& param, std::string& old, const std::string& text) {
  param = 3012;
  old = V4Long(m_pDoc->GetRangeStart().frame);
  const int32_t frame = static_cast<int32_t>(std::atol(text.c_str()));
  const int result = m_pDoc->SetRangeStart(FramePos{0, frame});
  const FramePos start = m_pDoc->GetRangeStart();
  const FramePos end = m_pDoc->GetRangeEnd();
  old = V4Long(start.frame);
  const ParameterSetHosts& hosts = CurrentParameterSetHosts();
  if (hosts.setPlayRange) hosts.setPlayRange(start.block, start.frame, end.block, end.frame);
  if (result) CurrentParameterSetHosts().rememberedStart = frame;
  // The camera's own answer: a refused start puts the kept frame back.
  return result != 0 && start.frame == frame ? 1 : 0;
}

int CV4ParameterSetDlg::ApplyEndFrame(int& param, std::string& old, const std::string& text) {
  param = 3012;
  old = V4Long(m_pDoc->GetRangeEnd().frame);
  const int32_t frame = static_cast<int32_t>(std::atol(text.c_str()));
  const int result = m_pDoc->SetRangeEnd(FramePos{0, frame});
  const FramePos start = m_pDoc->GetRangeStart();
  const FramePos end = m_pDoc->GetRangeEnd();
  old = V4Long(end.frame);
  const ParameterSetHosts& hosts = CurrentParameterSetHosts();
  if (hosts.setPlayRange) hosts.setPlayRange(start.block, start.frame, end.block, end.frame);
  if (result) CurrentParameterSetHosts().rememberedEnd = frame;
  return result != 0 && end.frame == frame ? 1 : 0;
}

int CV4ParameterSetDlg::CreateCustomTriggerDlg() {
  const ParameterSetHosts& hosts = CurrentParameterSetHosts();
  CV4CustomTrgDlg dialog(m_pDoc, hosts.fineTimeDisplay ? hosts.fineTimeDisplay() : 0, this);
  return dialog.DoModal();
}

void CV4ParameterSetDlg::EnableLowLightCombo() { EnableControl(this, 1143, false); }

bool CV4ParameterSetDlg::HasEditChanges() {
  if (!ControlWidget(this, kV4DelayEdit)) return false;
  if (ControlText(this, kV4DelayEdit) != m_pDoc->GetVokaSettingText()) return true;
  return CQvParameterSetDlg::HasEditChanges();
}

int CV4ParameterSetDlg::SetParam(int id, const std::string& text) {
  if (id != 1134 && id != kV4TriggerInput && id != kV4DelayEdit) return CQvParameterSetDlg::SetParam(id, text);
  CDevCtlDoc* doc = m_pDoc;
  BeginBusy();
  std::string old;
  int outcome = 0;
  int param = 0;
  if (id == 1134) {
    old = doc->GetFrameRateText();
    outcome = doc->SetRecordRateText(text);
    FillCombo(1137, doc->GetRecShutterText());
    param = kV4RateParam;
  } else if (id == kV4TriggerInput) {
    outcome = doc->SetTrigIfPolarity1(text);
    param = kV4TriggerInputParam;
  } else {
    old = doc->GetVokaSettingText();
    double value = 0;
    // Only a delay of 0 to 15999999.9 with one decimal reaches the camera.
    outcome = ParseTriggerDelay(text, value) ? doc->SetVokaSettingText(text) : 0;
    param = kV4DelayParam;
  }
  if (outcome == 0) {
    if (id == kV4TriggerInput) {
      SelectTriggerInput();
    } else {
      RestoreControl(id, old);
    }
  }
  CheckWaveInput(param);
  SendNotice(param);
  EndBusy();
  return outcome;
}

void CV4ParameterSetDlg::OnComboSelChange(int id) {
  if (id == kV4SensorGain) {
    OnSensorGainChange();
  } else if (id == kV4TriggerInput) {
    auto* input = Control<QComboBox>(this, id);
    const int index = input ? input->currentIndex() : -1;
    if (index >= 0) SetParam(id, index == 0 ? std::string("POSI") : index == 1 ? std::string("NEGA") : PolarityToCamera(GetComboText(id)));
  } else {
    CQvParameterSetDlg::OnComboSelChange(id);
  }
}

void CV4ParameterSetDlg::OnSensorGainChange() {
  auto* gain = Control<QComboBox>(this, kV4SensorGain);
  BeginBusy();
  if (!gain || gain->currentIndex() < 0) {
    EndBusy();
    return;
  }
  if (m_pDoc->SetRecSensorGain(FormatText("%d", gain->currentIndex())) == 0) {
    // A refused gain: the combo shows the camera's gain again.
    const std::string code = m_pDoc->GetRecSensorGainCode();
    const int index = std::atoi(code.c_str());
    selecting_ = true;
    gain->setCurrentIndex(!code.empty() && index >= 0 && index < gain->count() ? index : -1);
    selecting_ = false;
  }
  CheckWaveInput(kV4SensorGainParam);
  SendNotice(kV4SensorGainParam);
  EndBusy();
}

int CV4ParameterSetDlg::OnParamChanged(int node, int paramId) {
  if (!m_pDoc || !m_pDoc->IsActiveInFrame()) return 0;
  switch (paramId & 0xFFFF) {
    case kV4TriggerInputParam: SelectTriggerInput(); return 0;
    case kV4SensorGainParam: {
      auto* gain = Control<QComboBox>(this, kV4SensorGain);
      const std::string code = m_pDoc->IsCameraConnected() ? m_pDoc->GetSensorGainTextLive() : std::string();
      if (gain && !code.empty()) {
        const int index = std::atoi(code.c_str());
        selecting_ = true;
        if (index >= 0 && index < gain->count()) gain->setCurrentIndex(index);
        selecting_ = false;
      }
      return 0;
    }
    case kV4DelayParam: SetText(kV4DelayEdit, m_pDoc->GetVokaSettingText()); return 0;
    default: return CQvParameterSetDlg::OnParamChanged(node, paramId);
  }
}

}  // namespace pelmora
