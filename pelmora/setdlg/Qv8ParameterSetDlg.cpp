// The DA-8 form of the QV Detail settings: the rotation combo (a live restart after an accepted
// rotation) and the variable-rate button.
#include <QCheckBox>

#include "common/ui/DialogControls.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/setdlg/FrameSettingCameras.h"
#include "pelmora/setdlg/QvParameterSetDlg.h"

namespace pelmora {

namespace {
constexpr int kQv8RotationParam = 1107;
}  // namespace

CQv8ParameterSetDlg::CQv8ParameterSetDlg(CDevCtlDoc* doc, CDevCtrlChildFrame* owner, QWidget* parent)
    : CQvParameterSetDlg(doc, owner, parent, kTemplate) {
  if (auto* box = Control<QCheckBox>(this, kIdVariableRate))
    connect(box, &QCheckBox::clicked, this, [this] { OnVariableRateCheck(); });
}

void CQv8ParameterSetDlg::BuildControlLists() {
  CQvParameterSetDlg::BuildControlLists();
  m_lists.recordColour.push_back(kIdVariableRate);
  m_lists.recordMono.push_back(kIdVariableRate);
  m_lists.video = {1148, 1094, 1149, 1151, 1402, kIdRotation};
  m_lists.excluded.clear();
}

void CQv8ParameterSetDlg::FillCurrentValues() {
  CQvParameterSetDlg::FillCurrentValues();
  FillCombo(kIdRotation, m_pDoc->GetRotationText());
}

void CQv8ParameterSetDlg::ShowDocumentValues() {
  CQvParameterSetDlg::ShowDocumentValues();
  ShowControl(this, kIdVariableRate, true);
  ShowVariableRateButton();
}

int CQv8ParameterSetDlg::SetParam(int id, const std::string& text) {
  if (id != kIdRotation) return CQvParameterSetDlg::SetParam(id, text);
  BeginBusy();
  const std::string old = m_pDoc->GetRotationText();
  const int outcome = m_pDoc->SetRotation(text);
  if (outcome == 0) RestoreControl(id, old);
  CheckWaveInput(kQv8RotationParam);
  SendNotice(kQv8RotationParam);
  EndBusy();
  return outcome;
}

void CQv8ParameterSetDlg::OnComboSelChange(int id) {
  if (id != kIdRotation) {
    CQvParameterSetDlg::OnComboSelChange(id);
    return;
  }
  // The live images follow only a rotation the camera took.
  if (SetParam(kIdRotation, GetComboText(kIdRotation)) != 0) m_pDoc->RestartLiveImage();
}

void CQv8ParameterSetDlg::OnVariableRateCheck() {
  auto* box = Control<QCheckBox>(this, kIdVariableRate);
  if (!box) return;
  box->setEnabled(false);
  const QvParameterSetHosts& qv = CurrentQvParameterSetHosts();
  bool changed = false;
  const FrameSettingHosts& frameHosts = CurrentFrameSettingHosts();
  if (qv.toggleVariableRate) {
    changed = qv.toggleVariableRate(m_pDoc, box->isChecked(), this);
  } else if (frameHosts.toggleVariableRate) {
    // The main frame's toggle: the variable frame rate dialog when checked, off otherwise. The
    // rate and size may have changed either way.
    frameHosts.toggleVariableRate(m_pDoc, {m_pDoc}, this);
    changed = true;
  } else if (!box->isChecked()) {
    // Switching off needs no values; switching on needs the variable frame rate dialog.
    changed = m_pDoc->SetTrecSwitch("OFF") != 0;
  }
  if (changed) {
    FillCombo(1134, m_pDoc->GetFrameRateText());
    FillCombo(1138, m_pDoc->GetFrameSizeText());
  }
  ShowVariableRateButton();
  box->setEnabled(true);
}

}  // namespace pelmora
