// The JD Detail settings dialog: sending a value to the camera, Apply and Return, and the
// check boxes that open the custom dialogs.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>
#include <exception>

#include "common/BlockList.h"
#include "common/ui/DialogControls.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/jd/ZeloChildFrame.h"
#include "pelmora/camparam/KeywordParams.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevCtrlChildFrame.h"
#include "pelmora/setdlg/CommentEdit.h"
#include "pelmora/setdlg/CustomShtDlg.h"
#include "pelmora/setdlg/CustomTrigDlg.h"
#include "pelmora/setdlg/JdShtValTimes.h"
#include "pelmora/setdlg/ParameterSetDlg.h"
#include "pelmora/setdlg/ParameterSetHosts.h"
#include "pelmora/setdlg/ParameterSetNotify.h"
#include "pelmora/setdlg/RecTrigModeBlocksDlg.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/QtWindow.h"

namespace pelmora {

namespace pw = platform::window;

namespace {

constexpr int kPsSendWhiteBalanceMsg = 293;
constexpr int kPsSendNoCustomShutter = 675;
constexpr int kPsSendNoLowLight = 676;
constexpr int kPsSendBlocksCaption = 188;
constexpr size_t kPsSendErrorTextMax = 1024;

std::string PsSendLong(long value) { return FormatText("%ld", value); }

}  // namespace

void CParameterSetDlg::BeginBusy() {
  if (m_pOwner) {
    m_pOwner->EnableCommandWindow(1, ControlWidget(this, kIdClose), true);
  } else {
    EnableControl(this, kIdClose, false);
  }
}

void CParameterSetDlg::EndBusy() {
  if (m_pOwner) {
    m_pOwner->EnableCommandWindow(0, ControlWidget(this, kIdClose), true);
  } else {
    EnableControl(this, kIdClose, true);
  }
}

void CParameterSetDlg::SendNotice(int paramId) {
  CDevCtlDoc* doc = Doc();
  if (!doc) return;
  if (m_pOwner) {
    // The frame updates itself and forwards the notice back to this dialog.
    pw::WPARAM wParam = 0;
    pw::LPARAM lParam = 0;
    PackFrameMessage(FrameMessageArgs{doc->m_nNode, paramId}, wParam, lParam);
    m_pOwner->OnFrameMessage(CDevCtrlChildFrame::kMsgParameterChanged, wParam, lParam);
  } else {
    OnParamChanged(doc->m_nNode, paramId);
  }
}

std::string CParameterSetDlg::GetComboText(int id) const {
  auto* combo = Control<QComboBox>(this, id);
  if (!combo || combo->currentIndex() < 0) return {};
  return S(combo->currentText());
}

int CParameterSetDlg::SetParam(int id, const std::string& text) {
  CDevCtlDoc* doc = Doc();
  if (!doc) return 0;
  BeginBusy();
  ParameterSetHosts& hosts = CurrentParameterSetHosts();
  std::string old;
  int outcome = 0;
  int param = 0;
  bool restore = false;
  bool skipRestore = false;
  CAESettingParam ae = doc->m_aeSetting;
  const auto sendAe = [&] {
    old = id == 1550 ? ae.GetDisplayText()
          : id == 1552 ? ae.area
                       : PsSendLong(ae.value);
    CAESettingParam copy = ae;
    if (id == 1550) {
      copy.SetFromText(text);
    } else if (id == 1552) {
      copy.SetAreaText(text);
    } else {
      copy.SetCycleFromText(text);
    }
    outcome = doc->SetAESettingText(copy.Format());
    param = 2063;
  };
  switch (id) {
    case 1191: old = doc->GetDeviceIdText(); outcome = doc->SetIdText(text); param = 1014; break;
    case 1129: old = doc->GetRecSceneText(); outcome = doc->SetSceneNoText(text); param = 2017; break;
    case 1128: old = doc->GetRecMessageText(); outcome = doc->SetCommentText(text); param = 2003; break;
    case 1134: old = doc->GetFrameRateText(); outcome = doc->SetFrameRateText(text); param = 2027; break;
    case 1138: old = doc->GetFrameSizeText(); outcome = doc->SetFrameSizeText(text); param = 2028; break;
    case 1135: old = doc->GetRecGainText(); outcome = doc->SetGainText(text); param = 2010; break;
    case 1136: old = doc->GetTriggerTimingText(); outcome = doc->SetTriggerTimingText(text); param = 2020; break;
    case 1137: old = doc->GetRecShutterText(); outcome = doc->SetShutterText(text); param = 2019; break;
    case 1139: old = doc->GetRecGammaText(); outcome = doc->SetGammaText(text); param = 2011; break;
    case 1140: old = doc->GetRecWhiteBalanceText(); outcome = doc->SetWhiteBalanceText(text); param = 2022; break;
    case 1141: old = doc->GetRecEnhanceText(); outcome = doc->SetEnhanceText(text); param = 2005; break;
    case 1142: old = doc->GetRecChromaText(); outcome = doc->SetChromaText(text); param = 2002; break;
    case 1143:
      old = doc->GetLowLightRateText();
      outcome = doc->SetLowLightText(text);
      param = 1063;
      if (outcome && hosts.setLastLowLight) hosts.setLastLowLight(text);
      break;
    case 1145: old = doc->GetRecKneeText(); outcome = doc->SetKneeText(text); param = 2012; break;
    case 1156: old = doc->GetOnOffText(); outcome = doc->SetEventFrame(text == "ON"); param = 1060; break;
    case 1228:
      old = doc->GetEstModeText();
      if (hosts.estOption && hosts.estOption()) {
        outcome = doc->SetEstModeText(text);
        param = 2041;
        skipRestore = outcome == 1;
        if (outcome == 1 && m_pOwner) m_pOwner->UpdateRateDisplay();
      } else {
        restore = true;
      }
      break;
    case 1244: old = doc->GetRecMethodText(); outcome = doc->SetRecordModeText(text); param = 2048; break;
    case 1245: {
      const long requested = std::atol(text.c_str());
      outcome = doc->SetMultiBlockCountText(text);
      param = 2047;
      const long kept = std::atol(doc->GetMultiBlockCountText().c_str());
      if (kept != requested) {
        old = FormatText("%d", static_cast<int>(kept));
        restore = true;
      }
      break;
    }
    case 1550:
    case 1552:
    case 1554: sendAe(); break;
    case 1144: old = doc->GetCommentText(); outcome = doc->SetPlayCommentText(text); param = 3003; break;
    case 1146: old = doc->GetPlayKneeText(); outcome = doc->SetPlayKneeText(text); param = 3013; break;
    case 1150: old = doc->GetPlayGainText(); outcome = doc->SetPlayGainText(text); param = 3011; break;
    case 1152: old = doc->GetPlayGammaText(); outcome = doc->SetPlayGammaText(text); param = 3012; break;
    case 1153:
      old = doc->GetPlayWhiteBalanceText();
      doc->SetPlayWhiteBalanceText(text);
      outcome = doc->ResendPlayWhiteBalance();
      param = 3026;
      break;
    case 1154: old = doc->GetPlayEnhanceText(); outcome = doc->SetPlayEnhanceText(text); param = 3007; break;
    case 1155: old = doc->GetPlayChromaText(); outcome = doc->SetPlayChromaText(text); param = 3002; break;
    case 1232: {
      const long requested = std::atol(text.c_str());
      m_bSegmentChange = 1;
      // The frame does not take the camera's segment notice as a change from outside.
      auto* zeloFrame = dynamic_cast<CZeloChildFrame*>(m_pOwner);
      if (zeloFrame) zeloFrame->m_bDetailSegmentMode = true;
      outcome = doc->SelectSegment(static_cast<int>(requested));
      param = 1070;
      const long kept = doc->GetCurrentSegment();
      if (kept != requested) {
        old = PsSendLong(kept);
        restore = true;
      }
      AfterSegmentChange(doc);
      break;
    }
    case 1147: {
      old = PsSendLong(doc->GetCurrentPos().frame);
      const std::string block = GetComboText(1239);
      param = 3004;
      if (!block.empty()) {
        const int32_t frame = static_cast<int32_t>(std::atol(text.c_str()));
        outcome = doc->SetCameraPos(FramePos{static_cast<int16_t>(std::atoi(block.c_str()) - 1), frame});
        hosts.rememberedCurrent = frame;
      }
      break;
    }
    case 1239: {
      const int block = std::atoi(text.c_str()) - 1;
      const int32_t frame = doc->GetBlockList().ClampToBlock(block, hosts.rememberedCurrent);
      outcome = doc->SetCameraPos(FramePos{static_cast<int16_t>(block), frame});
      param = 3044;
      break;
    }
    case 1157:
    case 1159: {
      const bool start = id == 1157;
      const std::string block = GetComboText(start ? 1240 : 1241);
      if (block.empty()) {
        restore = true;  // nothing sent: the edit empties
        break;
      }
      std::string blockOut, frameOut;
      outcome = start ? SetPlayStartPos(block, text, blockOut, frameOut) : SetPlayEndPos(block, text, blockOut, frameOut);
      param = start ? 3016 : 3017;
      old = frameOut;
      (start ? hosts.rememberedStart : hosts.rememberedEnd) = static_cast<int32_t>(std::atol(text.c_str()));
      break;
    }
    case 1240:
    case 1241: {
      const bool start = id == 1240;
      const int block = std::atoi(text.c_str()) - 1;
      const int32_t frame =
          doc->GetBlockList().ClampToBlock(block, start ? hosts.rememberedStart : hosts.rememberedEnd);
      std::string blockOut, frameOut;
      outcome = start ? SetPlayStartPos(text, PsSendLong(frame), blockOut, frameOut)
                      : SetPlayEndPos(text, PsSendLong(frame), blockOut, frameOut);
      param = start ? 3016 : 3017;
      old = blockOut;
      break;
    }
    default:
      EndBusy();
      return 0;
  }
  if (restore) outcome = 0;
  if (outcome == 0 && !skipRestore) {
    if (FillCombo(id, old) == 0) SetControlText(this, id, old);
  }
  if (param != 0) {
    const bool allowed = hosts.checkWaveInput ? hosts.checkWaveInput(doc, param) : true;
    if (!allowed) {
      std::string warning;
      if (hosts.waveInputWarning) {
        warning = hosts.waveInputWarning(param);
      } else {
        CZeloBar::GetWaveInputWarningText(param, warning);
      }
      pw::messageBox(this, warning, {}, pw::MB_OK);
    }
  }
  SendNotice(param);
  // A change of rate or size narrows the other list and the shutter list.
  if (id == 1134) {
    FillCombo(1138, doc->GetFrameSizeText());
    FillCombo(1137, doc->GetRecShutterText());
  } else if (id == 1138) {
    FillCombo(1134, doc->GetFrameRateText());
  }
  m_bSegmentChange = 0;
  if (auto* zeloFrame = dynamic_cast<CZeloChildFrame*>(m_pOwner)) zeloFrame->m_bDetailSegmentMode = false;
  EndBusy();
  return outcome;
}

int CParameterSetDlg::SetPlayStartPos(const std::string& block, const std::string& frame, std::string& blockOut,
                                      std::string& frameOut) {
  CDevCtlDoc* doc = Doc();
  const FramePos request{static_cast<int16_t>(std::atoi(block.c_str()) - 1),
                         static_cast<int32_t>(std::atol(frame.c_str()))};
  EnableRangeControls(false);
  doc->SetRangeStart(request);
  const FramePos start = doc->GetRangeStart();
  const FramePos end = doc->GetRangeEnd();
  int result = 1;
  if (start.block != request.block || start.frame != request.frame) {
    result = 0;
    blockOut = FormatText("%d", start.block + 1);
    frameOut = PsSendLong(start.frame);
  }
  SelectComboText(1241, std::to_string(end.block + 1));
  if (!m_bApplyingAll) SetControlText(this, 1159, PsSendLong(end.frame));
  const ParameterSetHosts& hosts = CurrentParameterSetHosts();
  if (hosts.setPlayRange) hosts.setPlayRange(start.block, start.frame, end.block, end.frame);
  EnableRangeControls(true);
  return result;
}

int CParameterSetDlg::SetPlayEndPos(const std::string& block, const std::string& frame, std::string& blockOut,
                                    std::string& frameOut) {
  CDevCtlDoc* doc = Doc();
  const FramePos request{static_cast<int16_t>(std::atoi(block.c_str()) - 1),
                         static_cast<int32_t>(std::atol(frame.c_str()))};
  EnableRangeControls(false);
  doc->SetRangeEnd(request);
  const FramePos start = doc->GetRangeStart();
  const FramePos end = doc->GetRangeEnd();
  int result = 1;
  if (end.block != request.block || end.frame != request.frame) {
    result = 0;
    blockOut = FormatText("%d", end.block + 1);
    frameOut = PsSendLong(end.frame);
  }
  SelectComboText(1240, std::to_string(start.block + 1));
  SetControlText(this, 1157, PsSendLong(start.frame));
  const ParameterSetHosts& hosts = CurrentParameterSetHosts();
  if (hosts.setPlayRange) hosts.setPlayRange(start.block, start.frame, end.block, end.frame);
  EnableRangeControls(true);
  return result;
}

void CParameterSetDlg::OnComboSelChange(int id) {
  if (filling_ || selecting_) return;
  const std::string text = GetComboText(id);
  const bool whiteBalanceSetUp = (id == 1140 || id == 1153) && text == "SET";
  const ParameterSetHosts& hosts = CurrentParameterSetHosts();
  if (whiteBalanceSetUp && hosts.openMessageWindow) hosts.openMessageWindow(LoadString(kPsSendWhiteBalanceMsg), this);
  SetParam(id, text);
  if (whiteBalanceSetUp && hosts.closeMessageWindow) hosts.closeMessageWindow();
}

bool CParameterSetDlg::HasEditChanges() {
  CDevCtlDoc* doc = Doc();
  if (!doc) return false;
  const std::pair<int, std::string> rows[] = {
      {1191, doc->GetDeviceIdText()},
      {1129, doc->GetRecSceneText()},
      {1128, doc->GetRecMessageText()},
      {1144, doc->GetCommentText()},
      {1147, PsSendLong(doc->GetCurrentPos().frame)},
      {1157, PsSendLong(doc->GetRangeStart().frame)},
      {1159, PsSendLong(doc->GetRangeEnd().frame)},
  };
  for (const auto& [id, value] : rows) {
    if (!ControlWidget(this, id)) return false;
    if (ControlText(this, id) != value) return true;
  }
  if (HasAECycle()) {
    if (!ControlWidget(this, 1554)) return false;
    if (ControlText(this, 1554) != PsSendLong(doc->m_aeSetting.value)) return true;
  }
  return false;
}

void CParameterSetDlg::OnEditChange() { EnableApplyButton(HasEditChanges()); }

void CParameterSetDlg::ApplyEdits(bool focusedOnly) {
  if (focusedOnly) {
    QWidget* focus = focusWidget();
    for (int id : AppliedEdits()) {
      if (focus && focus == ControlWidget(this, id)) {
        SetParam(id, ControlText(this, id));
        return;
      }
    }
    return;
  }
  std::vector<std::pair<int, std::string>> texts;
  for (int id : AppliedEdits()) texts.emplace_back(id, ControlText(this, id));
  m_bApplyingAll = 1;
  for (const auto& [id, text] : texts) SetParam(id, text);
  m_bApplyingAll = 0;
  EnableApplyButton(false);
}

void CParameterSetDlg::SetRatePriority(int priority) {
  CDevCtlDoc* doc = Doc();
  const ParameterSetHosts& hosts = CurrentParameterSetHosts();
  if (hosts.setFrameRatePriority) hosts.setFrameRatePriority(priority);
  if (hosts.checkFrameRateOrSize) hosts.checkFrameRateOrSize(priority == 1);
  if (!doc) return;
  FillCombo(1138, doc->GetFrameSizeText());
  FillCombo(1134, doc->GetFrameRateText());
}

void CParameterSetDlg::OnTriggerModeCheck() {
  auto* box = Control<QCheckBox>(this, kIdTriggerModeCheck);
  if (!box || !box->isChecked() || !Doc()) return;
  CBlockChgDlg dialog(Doc(), nullptr, false);
  pelmora::SetCaptionText(&dialog, LoadString(kPsSendBlocksCaption));
  dialog.DoModal();
  box->setChecked(false);
}

void CParameterSetDlg::OnCustomTriggerCheck() {
  auto* box = Control<QCheckBox>(this, kIdCustomTriggerCheck);
  CDevCtlDoc* doc = Doc();
  if (!box || !box->isChecked() || !doc) return;
  const std::string rememberedText = doc->GetTriggerTimingText();
  const int32_t rememberedValue = doc->GetTriggerValue();
  auto* combo = Control<QComboBox>(this, 1136);
  auto selectLastAndSend = [&] {
    if (!combo || combo->count() == 0) return;
    selecting_ = true;
    combo->setCurrentIndex(combo->count() - 1);
    selecting_ = false;
    SetParam(1136, S(combo->currentText()));
  };
  selectLastAndSend();
  const ParameterSetHosts& hosts = CurrentParameterSetHosts();
  CCustomTriggerDlg dialog(doc, hosts.fineTimeDisplay ? hosts.fineTimeDisplay() : 0, this);
  if (dialog.DoModal() == kIdOk) {
    FillCombo(1136, doc->GetTriggerTimingText());
    selectLastAndSend();
    FillCombo(1136, doc->GetTriggerTimingText());
  } else {
    doc->SetCustomTriggerValue(rememberedValue);
    FillCombo(1136, rememberedText);
    SetParam(1136, rememberedText);
  }
  box->setChecked(false);
}

void CParameterSetDlg::OnCustomShutterCheck() {
  auto* box = Control<QCheckBox>(this, kIdCustomShutterCheck);
  CDevCtlDoc* doc = Doc();
  if (!box || !box->isChecked() || !doc) return;
  if (!doc->IsCustomShutterValid()) {
    pw::messageBox(this, FormatText(LoadString(kPsSendNoCustomShutter).c_str(), doc->GetDisplayName().c_str()), {},
                   pw::MB_OK);
    box->setChecked(false);
    return;
  }
  CCustomShtDlg dialog({doc}, this);
  int code = kIdCancel;
  try {
    code = dialog.DoModal();
  } catch (const std::exception& error) {
    // A camera whose shutter range cannot be built (its longest time below its shortest)
    // gets no custom shutter; the message is shown as the frame shows a dialog's failure.
    pw::messageBox(this, std::string(error.what()).substr(0, kPsSendErrorTextMax), {}, pw::MB_OK);
  }
  if (code == kIdOk) {
    FillCombo(1137, doc->GetRecShutterText());
    const jdShtVal list = doc->m_shutterValues;
    const std::string text = FormatCustomShutterTime(list, dialog.m_exposure);
    if (auto* combo = Control<QComboBox>(this, 1137)) {
      selecting_ = true;
      if (combo->currentIndex() >= 0) combo->removeItem(combo->currentIndex());
      combo->addItem(Q(text));
      combo->setCurrentIndex(combo->count() - 1);
      selecting_ = false;
    }
    SetParam(1137, text);
    FillCombo(1137, doc->GetRecShutterText());
  }
  box->setChecked(false);
}

void CParameterSetDlg::OnLowLightCheck() {
  auto* box = Control<QCheckBox>(this, kIdLowLightCheck);
  CDevCtlDoc* doc = Doc();
  if (!box || !doc) return;
  if (doc->GetLowLightRateText().empty()) {
    pw::messageBox(this, FormatText(LoadString(kPsSendNoLowLight).c_str(), doc->GetDisplayName().c_str()), {},
                   pw::MB_OK);
    box->setChecked(false);
    EnableControl(this, 1143, false);
    return;
  }
  EnableControl(this, 1143, box->isChecked());
  if (box->isChecked()) {
    SetParam(1143, GetComboText(1143));
  } else {
    BeginBusy();
    doc->SetLowLightText("OFF");
    EndBusy();
  }
}

void CParameterSetDlg::OnViewLive() {
  auto* box = Control<QCheckBox>(this, kIdLive);
  CDevCtlDoc* doc = Doc();
  if (!box || !doc) return;
  if (doc->SetLiveImage(box->isChecked()) == 0) pw::messageBox(this, "Live Failed.", {}, pw::MB_OK);
}

void CParameterSetDlg::OnInfoButton() {
  if (auto* frame = dynamic_cast<CZeloChildFrame*>(m_pOwner)) frame->OnZeloMessage(CZeloChildFrame::kMsgIIInfo1, 0, 0);
  EnableInfoButton(false);
}

}  // namespace pelmora
