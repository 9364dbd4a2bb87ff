// The QV Detail settings dialog: sending a value to the camera, Apply and Return, and the check
// boxes that open the custom dialogs.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <cstdio>
#include <cstdlib>

#include "common/BlockList.h"
#include "common/ui/DialogControls.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camparam/KeywordParams.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevCtrlChildFrame.h"
#include "pelmora/devdoc/DevCtrlDialogFactory.h"
#include "pelmora/setdlg/CommentEdit.h"
#include "pelmora/setdlg/CustomFrameSetDlg.h"
#include "pelmora/setdlg/CustomShtDlg.h"
#include "pelmora/setdlg/FrameSettingCameras.h"
#include "pelmora/setdlg/CustomTrigDlg.h"
#include "pelmora/setdlg/LowLightDlg.h"
#include "pelmora/setdlg/ParameterSetHosts.h"
#include "pelmora/setdlg/ParameterSetNotify.h"
#include "pelmora/setdlg/QvParameterSetDlg.h"
#include "pelmora/setdlg/RecTrigModeBlocksDlg.h"
#include "pelmora/shell/ParamList.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/QtWindow.h"

namespace pelmora {

namespace pw = platform::window;

namespace {

constexpr int kQvSendWhiteBalanceMsg = 293;
constexpr int kQvSendNoCustomShutter = 675;
constexpr int kQvSendNoLowLight = 676;
constexpr int kQvSendBlocksCaption = 188;
constexpr int kQvSendIconVariableOn = 506;
constexpr int kQvSendIconVariableOff = 507;

std::string QvSendLong(long value) { return FormatText("%ld", value); }

}  // namespace

void CQvParameterSetDlg::BeginBusy() {
  if (m_pOwner) {
    m_pOwner->EnableCommandWindow(1, ControlWidget(this, kIdClose), true);
  } else {
    EnableControl(this, kIdClose, false);
  }
}

void CQvParameterSetDlg::EndBusy() {
  if (m_pOwner) {
    m_pOwner->EnableCommandWindow(0, ControlWidget(this, kIdClose), true);
  } else {
    EnableControl(this, kIdClose, true);
  }
}

void CQvParameterSetDlg::SendNotice(int paramId) {
  if (!m_pDoc) return;
  // The frame updates itself; the dialog then refreshes the controls of the parameter (the
  // camera's own notices reach it through the frame's forwarding).
  if (m_pOwner) {
    pw::WPARAM wParam = 0;
    pw::LPARAM lParam = 0;
    PackFrameMessage(FrameMessageArgs{m_pDoc->m_nNode, paramId}, wParam, lParam);
    m_bSendingNotice = 1;
    m_pOwner->OnFrameMessage(CDevCtrlChildFrame::kMsgParameterChanged, wParam, lParam);
    m_bSendingNotice = 0;
  }
  OnParamChanged(m_pDoc->m_nNode, paramId);
}

void CQvParameterSetDlg::CheckWaveInput(int paramId) {
  if (paramId == 0) return;
  const ParameterSetHosts& hosts = CurrentParameterSetHosts();
  if (!hosts.checkWaveInput || hosts.checkWaveInput(m_pDoc, paramId)) return;
  std::string warning;
  if (hosts.waveInputWarning) {
    warning = hosts.waveInputWarning(paramId);
  } else {
    CZeloBar::GetWaveInputWarningText(paramId, warning);
  }
  pw::messageBox(this, warning, {}, pw::MB_OK);
}

void CQvParameterSetDlg::RestoreControl(int id, const std::string& old) {
  if (FillCombo(id, old) == 0) SetControlText(this, id, old);
}

int CQvParameterSetDlg::SetParam(int id, const std::string& textIn) {
  CDevCtlDoc* doc = m_pDoc;
  if (!doc) return 0;
  BeginBusy();
  ParameterSetHosts& hosts = CurrentParameterSetHosts();
  std::string text = textIn;
  std::string old;
  int outcome = 0;
  int param = 0;
  bool restore = false;      // restore even when the setter took it
  bool skipRestore = false;  // the row restores on its own
  switch (id) {
    case 1191: old = doc->GetDeviceIdText(); outcome = doc->SetIdText(text); param = 1016; break;
    case 1129: old = doc->GetRecSceneText(); outcome = doc->SetSceneNoText(text); param = 2004; break;
    case 1128: old = doc->GetRecMessageText(); outcome = doc->SetCommentText(text); param = 2014; break;
    case 1130: old = doc->GetExposurePhaseText(); outcome = doc->SetExposurePhase(text); param = 2058; break;
    case 1134:
      old = doc->GetFrameRateText();
      outcome = doc->SetFrameRateText(text);
      param = 2002;
      break;
    case 1138: old = doc->GetFrameSizeText(); outcome = doc->SetFrameSizeText(text); param = 2002; break;
    case 1135: old = doc->GetRecGainText(); outcome = doc->SetGainText(text); param = 2020; break;
    case 1136: old = doc->GetTriggerTimingText(); outcome = doc->SetTriggerTimingText(text); param = 2005; break;
    case 1137: old = doc->GetRecShutterText(); outcome = doc->SetShutterText(text); param = 2026; break;
    case 1139: old = doc->GetRecGammaText(); outcome = doc->SetGammaText(text); param = 2023; break;
    case 1140: old = doc->GetRecWhiteBalanceText(); outcome = doc->SetWhiteBalanceText(text); param = 2021; break;
    case 1141: old = doc->GetRecEnhanceText(); outcome = doc->SetEnhanceText(text); param = 2022; break;
    case 1142: old = doc->GetRecChromaText(); outcome = doc->SetChromaText(text); param = 2024; break;
    case 1143: {
      old = doc->GetLowLightRateText();
      param = 1065;
      if (text == "CUSTOM") {
        CCustomLowLightDlg dialog({doc}, this);
        if (dialog.DoModal() != kIdOk) {
          outcome = 0;
          break;
        }
        text = dialog.FormatRate();
      }
      outcome = doc->SetLowLightText(text);
      // While low light is off the combo keeps showing the last rate.
      if (outcome && text == "OFF") {
        FillCombo(1143, old);
        skipRestore = true;
      }
      break;
    }
    case 1145: old = doc->GetRecKneeText(); outcome = doc->SetKneeText(text); param = 2025; break;
    case 1576: old = doc->GetDresText(); outcome = doc->SetDresText(text); param = 2053; break;
    case 1577: old = doc->GetBitDepthText(); outcome = doc->SetBitDepthText(text); param = 2055; break;
    case 1578: old = doc->GetRecBlackBalanceText(); outcome = doc->SetBlackBalanceSwitchText(text); param = 2057; break;
    case 1795: old = doc->GetRgbMatrixText(); outcome = doc->SetRgbMatrixText(text); param = 2061; break;
    case 1244: old = doc->GetRecMethodText(); outcome = doc->SetRecordModeText(text); param = 2038; break;
    case 1245: {
      const long requested = std::atol(text.c_str());
      outcome = doc->SetMultiBlockCount(static_cast<int>(requested));
      param = 2034;
      const long kept = doc->GetMultiBlockCount();
      if (kept != requested) {
        old = FormatText("%d", static_cast<int>(kept));
        restore = true;
      }
      break;
    }
    case 1550:
    case 1552: {
      CAESettingParam copy = doc->m_aeSetting;
      old = id == 1550 ? copy.GetDisplayText() : copy.area;
      param = 2052;
      if (id == 1550) {
        copy.SetFromText(text);
        // The image trigger and auto exposure are never on together: the operator chooses.
        if (copy.on && doc->ConfirmAEWithImageTrigger() == 2) {
          outcome = 0;
          break;
        }
      } else {
        copy.SetAreaText(text);
      }
      outcome = doc->SetAESettingText(copy.Format());
      break;
    }
    case 1144: old = doc->GetCommentText(); outcome = doc->SetPlayCommentText(text); param = 3014; break;
    case 1146: old = doc->GetPlayKneeText(); outcome = doc->SetPlayKneeText(text); param = 3025; break;
    case 1150: old = doc->GetPlayGainText(); outcome = doc->SetPlayGainText(text); param = 3020; break;
    case 1152: old = doc->GetPlayGammaText(); outcome = doc->SetPlayGammaText(text); param = 3023; break;
    case 1153: old = doc->GetPlayWhiteBalanceText(); outcome = doc->SetPlayWhiteBalanceText(text); param = 3021; break;
    case 1154: old = doc->GetPlayEnhanceText(); outcome = doc->SetPlayEnhanceText(text); param = 3022; break;
    case 1155: old = doc->GetPlayChromaText(); outcome = doc->SetPlayChromaText(text); param = 3024; break;
    case 1587: old = doc->GetPlayBlackBalanceText(); outcome = doc->SetPlayBlackBalanceSwitchText(text); param = 3057; break;
    case 1796: old = doc->GetPlayRgbMatrixText(); outcome = doc->SetPlayRgbMatrixText(text); param = 3061; break;
    case 1232: {
      const long requested = std::atol(text.c_str());
      outcome = doc->SelectSegment(static_cast<int>(requested));
      param = 3500;
      const long kept = doc->GetCurrentSegment();
      if (kept != requested) {
        old = QvSendLong(kept);
        restore = true;
      }
      AfterSegmentChange(doc);
      break;
    }
    case 1148: {
      old = doc->GetAutoViewText();
      const QvParameterSetHosts& qv = CurrentQvParameterSetHosts();
      outcome = qv.setAllCameraAutoView ? qv.setAllCameraAutoView(text) : doc->SetAutoViewText(text);
      param = 1083;
      break;
    }
    case 1094: old = doc->GetViewMagnificationText(); outcome = doc->SetViewMagnificationText(text); param = 1088; break;
    case 1149:
    case 1151: {
      // Both edits are read whichever changed; a refusal puts both old texts back.
      const std::string oldX = doc->GetScrollXText();
      const std::string oldY = doc->GetScrollYText();
      const int x = std::atoi(ControlText(this, 1149).c_str());
      const int y = std::atoi(ControlText(this, 1151).c_str());
      const bool xTaken = doc->SetVideoScrollX(x) != 0;
      const bool ok = xTaken && doc->SetVideoScrollY(y) != 0;
      if (!ok) {
        // The position moves as a pair: a half-taken one goes back.
        if (xTaken) doc->SetVideoScrollX(std::atoi(oldX.c_str()));
        SetText(1149, oldX);
        SetText(1151, oldY);
      }
      outcome = 1;
      param = 1089;
      skipRestore = true;
      break;
    }
    case 1147: outcome = ApplyCurrentFrame(param, old, text); break;
    case 1157: outcome = ApplyStartFrame(param, old, text); break;
    case 1159: outcome = ApplyEndFrame(param, old, text); break;
    case 1239: {
      const int block = std::atoi(text.c_str()) - 1;
      const int32_t frame = doc->GetBlockList().ClampToBlock(block, hosts.rememberedCurrent);
      outcome = doc->SetCameraPos(FramePos{static_cast<int16_t>(block), frame});
      break;
    }
    case 1240:
    case 1241: {
      const bool start = id == 1240;
      const int block = std::atoi(text.c_str()) - 1;
      const int32_t frame =
          doc->GetBlockList().ClampToBlock(block, start ? hosts.rememberedStart : hosts.rememberedEnd);
      std::string blockOut, frameOut;
      outcome = start ? SetPlayStartPos(text, QvSendLong(frame), blockOut, frameOut)
                      : SetPlayEndPos(text, QvSendLong(frame), blockOut, frameOut);
      param = 3012;
      old = blockOut;
      break;
    }
    case 1093: restore = true; break;
    default:
      EndBusy();
      return 0;
  }
  if (restore) outcome = 0;
  if (outcome == 0 && !skipRestore) RestoreControl(id, old);
  CheckWaveInput(param);
  SendNotice(param);
  // A new rate narrows the size list and the shutter list.
  if (id == 1134) {
    FillCombo(1138, doc->GetFrameSizeText());
    FillCombo(1137, doc->GetRecShutterText());
  }
  EndBusy();
  return outcome;
}

int CQvParameterSetDlg::ApplyCurrentFrame(int& param, std::string& old, const std::string& text) {
  CDevCtlDoc* doc = m_pDoc;
  param = 3001;
  old = QvSendLong(doc->GetCurrentPos().frame);
  const std::string block = GetComboText(1239);
  if (block.empty()) return 0;
  const int32_t frame = static_cast<int32_t>(std::atol(text.c_str()));
  CurrentParameterSetHosts().rememberedCurrent = frame;
  return doc->SetCameraPos(FramePos{static_cast<int16_t>(std::atoi(block.c_str()) - 1), frame});
}

int CQvParameterSetDlg::ApplyStartFrame(int& param, std::string& old, const std::string& text) {
  const std::string block = GetComboText(1240);
  if (block.empty()) {
    param = 0;
    old.clear();  // nothing sent: the edit empties
    return 0;
  }
  std::string blockOut, frameOut;
  const int result = SetPlayStartPos(block, text, blockOut, frameOut);
  CurrentParameterSetHosts().rememberedStart = static_cast<int32_t>(std::atol(text.c_str()));
  param = 3012;
  old = frameOut;
  return result;
}

int CQvParameterSetDlg::ApplyEndFrame(int& param, std::string& old, const std::string& text) {
  const std::string block = GetComboText(1241);
  if (block.empty()) {
    param = 0;
    old.clear();
    return 0;
  }
  std::string blockOut, frameOut;
  const int result = SetPlayEndPos(block, text, blockOut, frameOut);
  CurrentParameterSetHosts().rememberedEnd = static_cast<int32_t>(std::atol(text.c_str()));
  param = 3012;
  old = frameOut;
  return result;
}

int CQvParameterSetDlg::SetPlayStartPos(const std::string& block, const std::string& frame, std::string& blockOut,
                                        std::string& frameOut) {
  CDevCtlDoc* doc = m_pDoc;
  const FramePos request{static_cast<int16_t>(std::atoi(block.c_str()) - 1),
                         static_cast<int32_t>(std::atol(frame.c_str()))};
  EnableRangeControls(false);
  doc->SetRangeStart(request);
  const FramePos start = doc->GetRangeStart();
  const FramePos end = doc->GetRangeEnd();
  int result = 1;
  if (start != request) {
    result = 0;
    blockOut = FormatText("%d", start.block + 1);
    frameOut = QvSendLong(start.frame);
  }
  SelectComboText(1241, std::to_string(end.block + 1));
  if (!m_bApplyingAll) SetText(1159, QvSendLong(end.frame));
  const ParameterSetHosts& hosts = CurrentParameterSetHosts();
  if (hosts.setPlayRange) hosts.setPlayRange(start.block, start.frame, end.block, end.frame);
  EnableRangeControls(true);
  return result;
}

int CQvParameterSetDlg::SetPlayEndPos(const std::string& block, const std::string& frame, std::string& blockOut,
                                      std::string& frameOut) {
  CDevCtlDoc* doc = m_pDoc;
  const FramePos request{static_cast<int16_t>(std::atoi(block.c_str()) - 1),
                         static_cast<int32_t>(std::atol(frame.c_str()))};
  EnableRangeControls(false);
  doc->SetRangeEnd(request);
  const FramePos start = doc->GetRangeStart();
  const FramePos end = doc->GetRangeEnd();
  int result = 1;
  if (end != request) {
    result = 0;
    blockOut = FormatText("%d", end.block + 1);
    frameOut = QvSendLong(end.frame);
  }
  SelectComboText(1240, std::to_string(start.block + 1));
  SetText(1157, QvSendLong(start.frame));
  const ParameterSetHosts& hosts = CurrentParameterSetHosts();
  if (hosts.setPlayRange) hosts.setPlayRange(start.block, start.frame, end.block, end.frame);
  EnableRangeControls(true);
  return result;
}

void CQvParameterSetDlg::OnComboSelChange(int id) {
  const std::string text = GetComboText(id);
  if ((id == 1134 || id == 1138) && text == "CUSTOM") {
    if (auto* box = Control<QCheckBox>(this, id == 1134 ? kIdCustomRate : kIdCustomSize)) box->setChecked(true);
    OnCustomFrameCheck(id == 1134 ? kIdCustomRate : kIdCustomSize);
    return;
  }
  if (id == 1577) {
    OnPixelBitDepth();
    return;
  }
  if (id == 1140) {
    OnWhiteBalanceChange();
    return;
  }
  if (id == 1153) {
    OnPlayWhiteBalanceChange();
    return;
  }
  SetParam(id, text);
}

void CQvParameterSetDlg::ChangeWhiteBalance(int id) {
  const std::string text = GetComboText(id);
  const bool setUp = text == "SET";
  const ParameterSetHosts& hosts = CurrentParameterSetHosts();
  if (setUp && hosts.openMessageWindow) hosts.openMessageWindow(LoadString(kQvSendWhiteBalanceMsg), this);
  SetParam(id, text);
  if (setUp && hosts.closeMessageWindow) hosts.closeMessageWindow();
}

void CQvParameterSetDlg::OnPixelBitDepth() {
  std::string text = GetComboText(1577);
  const QvParameterSetHosts& qv = CurrentQvParameterSetHosts();
  if (qv.confirmPivBitDepth && !qv.confirmPivBitDepth(m_pDoc, text, this)) {
    text = m_pDoc->GetBitDepthText();
    SelectComboText(1577, text);
  }
  SetParam(1577, text);
}

bool CQvParameterSetDlg::HasEditChanges() {
  CDevCtlDoc* doc = m_pDoc;
  if (!doc) return false;
  const bool empty = doc->IsMemoryEmpty();
  const std::pair<int, std::string> rows[] = {
      {1191, doc->GetDeviceIdText()},
      {1129, doc->GetRecSceneText()},
      {1128, doc->GetRecMessageText()},
      {1144, doc->GetCommentText()},
      {1147, QvSendLong(doc->GetCurrentPos().frame)},
      {1157, QvSendLong(doc->GetRangeStart().frame)},
      {1159, QvSendLong(doc->GetRangeEnd().frame)},
      {1149, doc->GetScrollXText()},
      {1151, doc->GetScrollYText()},
      {1130, doc->GetExposurePhaseText()},
  };
  for (const auto& [id, value] : rows) {
    if (!ControlWidget(this, id)) return false;
    if (ControlText(this, id) == value) continue;
    // A frame edit counts only while the camera holds a recording.
    if ((id == 1147 || id == 1157 || id == 1159) && empty) continue;
    return true;
  }
  return false;
}

void CQvParameterSetDlg::OnEditChange() { EnableApplyButton(HasEditChanges()); }

void CQvParameterSetDlg::ApplyEdits(bool focusedOnly) {
  if (focusedOnly) {
    QWidget* focus = focusWidget();
    for (int id : m_lists.appliedEdits) {
      if (focus && focus == ControlWidget(this, id)) {
        SetParam(id, ControlText(this, id));
        return;
      }
    }
    return;
  }
  std::vector<std::pair<int, std::string>> texts;
  for (int id : m_lists.appliedEdits) texts.emplace_back(id, ControlText(this, id));
  m_bApplyingAll = 1;
  for (const auto& [id, text] : texts) SetParam(id, text);
  m_bApplyingAll = 0;
  EnableApplyButton(false);
}

void CQvParameterSetDlg::SetRatePriority(int priority) {
  const ParameterSetHosts& hosts = CurrentParameterSetHosts();
  if (hosts.setFrameRatePriority) hosts.setFrameRatePriority(priority);
  if (hosts.checkFrameRateOrSize) hosts.checkFrameRateOrSize(priority == 1);
  if (!m_pDoc) return;
  FillCombo(1134, m_pDoc->GetFrameRateText());
  FillCombo(1138, m_pDoc->GetFrameSizeText());
}

void CQvParameterSetDlg::ShowVariableRateButton() {
  auto* box = Control<QCheckBox>(this, kIdVariableRate);
  if (!box) return;
  const bool on = m_pDoc->GetTrecSwitchText() == "ON";
  box->setChecked(on);
  SetDlgItemIcon(this, on ? kQvSendIconVariableOn : kQvSendIconVariableOff, kIdVariableRate);
}

void CQvParameterSetDlg::OnCustomFrameCheck(int id) {
  auto* box = Control<QCheckBox>(this, id);
  CDevCtlDoc* doc = m_pDoc;
  if (!box || !doc) return;
  BeginBusy();
  if (box->isChecked()) {
    const QvParameterSetHosts& qv = CurrentQvParameterSetHosts();
    const ParameterSetHosts& hosts = CurrentParameterSetHosts();
    const int priority = hosts.frameRatePriority ? hosts.frameRatePriority() : 1;
    m_bCustomFrameOpen = 1;
    int chosen = -1;
    if (qv.runCustomFrame) {
      chosen = qv.runCustomFrame(doc, priority, this);
    } else {
      // The custom frame rate and size dialog for this camera; it writes the camera itself and
      // follows the camera's notices while it runs.
      int32_t customRate = 0, customWidth = 0, customHeight = 0;
      doc->GetCustomFrame(customRate, customWidth, customHeight);
      long width = 0, height = 0;
      std::sscanf(doc->GetFrameSizeText().c_str(), "%ldx%ld", &width, &height);
      auto* v5 = dynamic_cast<CZeloV5Doc*>(doc);
      CustomFrameSetDlg dialog(priority, {doc}, 0, nullptr);
      dialog.SetCustomValues(customRate, customWidth, customHeight, v5 ? v5->GetRecShutterNumber() : 0);
      dialog.SetOpeningState(doc->IsCustomFrameSizeMode() ? 1 : 0, std::atoi(doc->GetFrameRateText().c_str()),
                             static_cast<int32_t>(width), static_cast<int32_t>(height));
      dialog.headPriority = FsMixPriority();
      m_pCustomFrameDlg = &dialog;
      if (dialog.DoModal() == kIdOk) chosen = dialog.priority;
      m_pCustomFrameDlg = nullptr;
    }
    m_bCustomFrameOpen = 0;
    if (chosen >= 0) {
      auto* rate = Control<QRadioButton>(this, kIdRatePriority);
      auto* size = Control<QRadioButton>(this, kIdSizePriority);
      if (rate && rate->isChecked() && chosen == 0) {
        SetRatePriority(0);
        if (size) size->setChecked(true);
      } else if (size && size->isChecked() && chosen != 0) {
        SetRatePriority(1);
        rate->setChecked(true);
      }
    }
    FillCombo(1134, doc->GetFrameRateText());
    FillCombo(1138, doc->GetFrameSizeText());
    if (doc->HasTrecSwitch()) ShowVariableRateButton();
  }
  box->setChecked(false);
  EndBusy();
}

void CQvParameterSetDlg::OnTriggerModeCheck() {
  auto* box = Control<QCheckBox>(this, kIdTriggerMode);
  if (!box || !box->isChecked() || !m_pDoc) return;
  CBlockChgDlg dialog(m_pDoc, nullptr, false);
  SetCaptionText(&dialog, LoadString(kQvSendBlocksCaption));
  dialog.DoModal();
  box->setChecked(false);
}

int CQvParameterSetDlg::CreateCustomTriggerDlg() {
  const ParameterSetHosts& hosts = CurrentParameterSetHosts();
  const int fine = hosts.fineTimeDisplay ? hosts.fineTimeDisplay() : 0;
  if (m_pDoc->GetDeviceText().find("qv8") != std::string::npos) {
    CQv8CustomTriggerDlg dialog(m_pDoc, fine, this);
    if (hosts.postTriggerFrameLimit) dialog.m_postTriggerLimit = hosts.postTriggerFrameLimit();
    return dialog.DoModal();
  }
  CCustomTriggerDlg dialog(m_pDoc, fine, this);
  return dialog.DoModal();
}

void CQvParameterSetDlg::OnCustomTriggerCheck() {
  auto* box = Control<QCheckBox>(this, kIdCustomTrigger);
  CDevCtlDoc* doc = m_pDoc;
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
  if (CreateCustomTriggerDlg() == kIdOk) {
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

void CQvParameterSetDlg::OnCustomShutterCheck() {
  auto* box = Control<QCheckBox>(this, kIdCustomShutter);
  CDevCtlDoc* doc = m_pDoc;
  if (!box || !box->isChecked() || !doc) return;
  RunCustomShutterDlg();
  box->setChecked(false);
}

int CQvParameterSetDlg::RunCustomShutterDlg() {
  CDevCtlDoc* doc = m_pDoc;
  if (doc == nullptr) return 0;
  if (!doc->IsCustomShutterValid()) {
    pw::messageBox(this, FormatText(LoadString(kQvSendNoCustomShutter).c_str(), doc->GetDisplayName().c_str()), {},
                   pw::MB_OK);
    return 0;
  }
  // The custom dialog sends the shutter itself; the camera's notices refresh the combo.
  CCustomShtDlg dialog({doc}, this);
  return dialog.DoModal();
}

void CQvParameterSetDlg::OnLowLightCheck() {
  auto* box = Control<QCheckBox>(this, kIdLowLight);
  CDevCtlDoc* doc = m_pDoc;
  if (!box || !doc) return;
  if (doc->GetLowLightRateText().empty()) {
    pw::messageBox(this, FormatText(LoadString(kQvSendNoLowLight).c_str(), doc->GetDisplayName().c_str()), {},
                   pw::MB_OK);
    box->setChecked(false);
    EnableControl(this, 1143, false);
    return;
  }
  EnableLowLightCombo();
  SetParam(1143, box->isChecked() ? GetComboText(1143) : std::string("OFF"));
}

void CQvParameterSetDlg::OnBlackBalanceCheck() {
  auto* box = Control<QCheckBox>(this, kIdBlackBalance);
  if (!box || !m_pDoc) return;
  const QvParameterSetHosts& qv = CurrentQvParameterSetHosts();
  if (qv.calcBlackBalance) {
    qv.calcBlackBalance({m_pDoc});
  } else if (m_pOwner) {
    m_pOwner->OnBlackBalanceCalc();  // the frame's own calculation for its camera
  }
  box->setChecked(false);
}

void CQvParameterSetDlg::OnCentreCheck() {
  auto* box = Control<QCheckBox>(this, kIdCentre);
  CDevCtlDoc* doc = m_pDoc;
  if (!box || !doc) return;
  const std::string oldX = doc->GetScrollXText();
  const std::string oldY = doc->GetScrollYText();
  const bool xTaken = doc->SetVideoScrollX(0) != 0;
  if (xTaken && doc->SetVideoScrollY(0) != 0) {
    SendNotice(1089);
    SetText(1149, "0");
    SetText(1151, "0");
  } else {
    doc->SetVideoScrollX(std::atoi(oldX.c_str()));
    doc->SetVideoScrollY(std::atoi(oldY.c_str()));
  }
  box->setChecked(false);
}

void CQvParameterSetDlg::OnViewLive() {
  auto* box = Control<QCheckBox>(this, kIdLive);
  if (!box || !m_pDoc) return;
  if (m_pDoc->SetLiveImage(box->isChecked()) == 0) pw::messageBox(this, "Live Failed.", {}, pw::MB_OK);
}

}  // namespace pelmora
