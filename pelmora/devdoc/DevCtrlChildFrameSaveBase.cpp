// Base forms of the camera child frame's save, progress, warning and recording-setting
// operations: each does nothing and answers 0. The sources that implement one of them for
// real remove its line here.

#include "pelmora/devdoc/DevCtrlChildFrame.h"

namespace pelmora {

CDevCtrlChildFrame::LRESULT CDevCtrlChildFrame::OnSaveStartedMsg(WPARAM, LPARAM) { return 0; }
CDevCtrlChildFrame::LRESULT CDevCtrlChildFrame::OnFcSaveStartedMsg(WPARAM, LPARAM) { return 0; }
CDevCtrlChildFrame::LRESULT CDevCtrlChildFrame::OnSavingMsg(WPARAM, LPARAM) { return 0; }
CDevCtrlChildFrame::LRESULT CDevCtrlChildFrame::OnSaveEndMsg(WPARAM, LPARAM) { return 0; }
CDevCtrlChildFrame::LRESULT CDevCtrlChildFrame::OnDownloadStepMsg(WPARAM, LPARAM) { return 0; }
CDevCtrlChildFrame::LRESULT CDevCtrlChildFrame::OnCameraWarningMsg(WPARAM, LPARAM) { return 0; }
void CDevCtrlChildFrame::ShowCameraErrors(const std::string&) {}
bool CDevCtrlChildFrame::IsWarningEnabled(const std::string&) { return false; }
std::string CDevCtrlChildFrame::FormatWarningLine(const std::string& line) { return line; }
int CDevCtrlChildFrame::OnSaveEnd(int) { return 0; }
int CDevCtrlChildFrame::OnSaveStarted(int, const std::string&) { return 0; }
int CDevCtrlChildFrame::OnSaving(int, const std::string&) { return 0; }
int CDevCtrlChildFrame::OnFcSaveStarted(int, const std::string&) { return 0; }
int CDevCtrlChildFrame::OnFcSaving(int, const std::string&) { return 0; }
void CDevCtrlChildFrame::OnSaveRecordSetting() {}
void CDevCtrlChildFrame::OnCompositeImage() {}
void CDevCtrlChildFrame::OnUpdateCompositeImage(CCmdUI* ui) { ui->Enable(false); }
void CDevCtrlChildFrame::OnBlackBalanceCalc() {}
void CDevCtrlChildFrame::OnSegmentScanAll() {}
void CDevCtrlChildFrame::OnUpdateSegmentScanAll(CCmdUI* ui) { ui->Enable(false); }

}  // namespace pelmora
