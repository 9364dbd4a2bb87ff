// The life of the document's custom auto-exposure area dialog: made on first use through the
// dialog factory of the camera windows, shown and hidden, and destroyed with the document.
#include "pelmora/camdocs/v5/ZeloV5Doc.h"

namespace pelmora {

void CZeloV5Doc::ShowAEAreaDialog() {
  if (!m_pAeAreaDlg) {
    const ZeloV5DocHosts& hosts = CurrentZeloV5DocHosts();
    if (hosts.createAeAreaDialog) m_pAeAreaDlg = hosts.createAeAreaDialog(*this);
    if (!m_pAeAreaDlg) return;
  }
  m_pAeAreaDlg->Show();
  m_bAeAreaDlgShown = 1;
}

void CZeloV5Doc::HideAEAreaDialog() {
  if (m_pAeAreaDlg) m_pAeAreaDlg->Hide();
}

void CZeloV5Doc::ShowAEAreaDialogAgain() {
  if (m_pAeAreaDlg) m_pAeAreaDlg->Show();
}

void CZeloV5Doc::DestroyAEAreaDialog() {
  if (m_pAeAreaDlg && m_pAeAreaDlg->HasWindow()) m_pAeAreaDlg->DestroyWindow();
  m_pAeAreaDlg.reset();
  m_bAeAreaDlgShown = 0;
}

void CZeloV5Doc::UpdateAEAreaDialog() {
  if (m_pAeAreaDlg) m_pAeAreaDlg->Reload();
}

void CZeloV5Doc::SetAEAreaDialogValue(int value) {
  if (m_pAeAreaDlg && m_pAeAreaDlg->HasWindow()) m_pAeAreaDlg->SetValue(value);
}

bool CZeloV5Doc::IsAEAreaShown() {
  if (!IsAEOn() && !IsImageTriggerOn()) return false;
  return CAESettingParam(GetRecAutoExposureText()).GetArea() == kAeAreaCustom;
}

}  // namespace pelmora
