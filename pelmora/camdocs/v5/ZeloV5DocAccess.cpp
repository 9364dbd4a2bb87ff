// The lowest layer of the QV document: the connection test, typed reads and writes of one
// parameter through the controller, the inquiry and the camera commands with their waits.
#include <cinttypes>
#include <cstdio>

#include "common/camctl/DraloCtl.h"
#include "common/camctl/ZeloV5Ctl.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/MainFrameAccess.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace pelmora {
namespace {

int16_t NodeOf(uint16_t node) { return static_cast<int16_t>(node); }

}  // namespace

bool CZeloV5Doc::IsCameraConnected() {
  return m_pCamCtl != nullptr && m_pCamCtl->IsConnected(NodeOf(m_nNode));
}

std::string CZeloV5Doc::GetParamText(int id) {
  if (m_pCamCtl == nullptr) return {};
  try {
    return m_pCamCtl->GetText(NodeOf(m_nNode), id);
  } catch (const ulvo::ulvoException& e) {
    ShowReadError(e.message);
  }
  return {};
}

// A failed read shows the controller's text ("GetLong(%d , %ld)\n" ...) and counts as 0.
int32_t CZeloV5Doc::GetParamLong(int id) {
  CDraloCtl* ctl = Ctl();
  if (ctl == nullptr) return 0;
  try {
    return static_cast<int32_t>(ctl->GetLong(NodeOf(m_nNode), id));
  } catch (const ulvo::ulvoException& e) {
    ShowReadError(e.message);
  }
  return 0;
}

int16_t CZeloV5Doc::GetParamShort(int id) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(GetParamLong(id))));
}

bool CZeloV5Doc::GetParamBool(int id) {
  CDraloCtl* ctl = Ctl();
  if (ctl == nullptr) return false;
  try {
    return ctl->GetBoolean(NodeOf(m_nNode), id);
  } catch (const ulvo::ulvoException& e) {
    ShowReadError(e.message);
  }
  return false;
}

int CZeloV5Doc::GetParamRange(int id, int32_t& minimum, int32_t& maximum) {
  CDraloCtl* ctl = Ctl();
  if (ctl == nullptr) return 0;
  try {
    long low = 0;
    long high = 0;
    const bool ok = ctl->GetRange(NodeOf(m_nNode), id, low, high);
    minimum = static_cast<int32_t>(low);
    maximum = static_cast<int32_t>(high);
    return ok ? 1 : 0;
  } catch (const ulvo::ulvoException& e) {
    ShowReadError(e.message);
  }
  return 0;
}

int CZeloV5Doc::SetParamText(int id, const std::string& text) {
  if (!IsCameraConnected()) return 0;
  return m_pCamCtl->SetAndWait(NodeOf(m_nNode), id, text) ? 1 : 0;
}

int CZeloV5Doc::SetParamShort(int id, int16_t value) {
  if (!IsCameraConnected()) return 0;
  CDraloCtl* ctl = Ctl();
  return ctl != nullptr && ctl->SetShortAndWait(NodeOf(m_nNode), id, value) ? 1 : 0;
}

int CZeloV5Doc::SetParamLong(int id, int32_t value) {
  if (!IsCameraConnected()) return 0;
  CDraloCtl* ctl = Ctl();
  return ctl != nullptr && ctl->SetLongAndWait(NodeOf(m_nNode), id, value) ? 1 : 0;
}

int CZeloV5Doc::SetParamBool(int id, bool value) {
  if (!IsCameraConnected()) return 0;
  CDraloCtl* ctl = Ctl();
  return ctl != nullptr && ctl->SetBooleanAndWait(NodeOf(m_nNode), id, value) ? 1 : 0;
}

// The V5 controller writes no ranges: it waits for the id's completion and answers failure.
int CZeloV5Doc::SetParamRange(int id, int32_t, int32_t) {
  if (!IsCameraConnected()) return 0;
  if (CDraloCtl* ctl = Ctl()) ctl->WaitForCode(NodeOf(m_nNode), id, 0, 0);
  return 0;
}

int CZeloV5Doc::InquireParam(int id) { return InquireParam(id, std::string()); }

int CZeloV5Doc::InquireParam(int id, const std::string& text) {
  CDraloCtl* ctl = Ctl();
  if (ctl == nullptr || !IsCameraConnected()) return 0;
  return ctl->InquiryAndWait(NodeOf(m_nNode), id, text) ? 1 : 0;
}

// ---- commands ----

int CZeloV5Doc::SendStopCommand() {
  CDraloCtl* ctl = Ctl();
  if (ctl == nullptr || !IsCameraConnected()) return 0;
  return ctl->ServerStopAndWait(NodeOf(m_nNode)) ? 1 : 0;
}

int CZeloV5Doc::StopAndWait() {
  if (!IsCameraConnected()) return 0;
  SendStopCommand();  // the camera may not know L_STOP; Stop goes out all the same
  return m_pCamCtl->StopAndWait(NodeOf(m_nNode)) ? 1 : 0;
}

int CZeloV5Doc::ViewAndWait() {
  if (!IsCameraConnected()) return 0;
  return m_pCamCtl->ViewAndWait(NodeOf(m_nNode)) ? 1 : 0;
}

int CZeloV5Doc::ArmAndWait() {
  if (!IsCameraConnected()) return 0;
  return m_pCamCtl->ArmAndWait(NodeOf(m_nNode)) ? 1 : 0;
}

int CZeloV5Doc::RecAndWait() {
  if (!IsCameraConnected()) return 0;
  return m_pCamCtl->RecAndWait(NodeOf(m_nNode)) ? 1 : 0;
}

int CZeloV5Doc::PlayAndWait() {
  CDraloCtl* ctl = Ctl();
  if (ctl == nullptr || !IsCameraConnected()) return 0;
  m_playStart = GetCurrentCameraPos();
  return ctl->PlayAndWait(NodeOf(m_nNode)) ? 1 : 0;
}

int CZeloV5Doc::LoopPlayAndWait() {
  if (!IsCameraConnected()) return 0;
  m_playStart = GetCurrentCameraPos();
  return m_pCamCtl->LoopPlayAndWait(NodeOf(m_nNode)) ? 1 : 0;
}

int CZeloV5Doc::ReadyAndWait() {
  CDraloCtl* ctl = Ctl();
  if (ctl == nullptr || !IsCameraConnected()) return 0;
  return ctl->ReadyAndWait(NodeOf(m_nNode)) ? 1 : 0;
}

int CZeloV5Doc::SaveAndWait(const std::string& path, int flags) {
  return SaveAndWait(NodeOf(m_nNode), path, flags);
}

int CZeloV5Doc::SaveAndWait(int16_t node, const std::string& path, int) {
  if (m_pCamCtl == nullptr || !m_pCamCtl->IsConnected(node)) return 0;
  return m_pCamCtl->SaveAndWait(node, path) ? 1 : 0;
}

int CZeloV5Doc::FCSaveStart() {
  ulvo::DebugOutput("CZeloV5Doc::FCSaveStart()--->>Camera[%s]CID[%s]Time[%d]\n",
                    GetModelCodeText().c_str(), m_tableEntry.cid.c_str(),
                    static_cast<int>(TickCount()));
  std::string folder;
  std::string name;
  GetSavePathParts(folder, name);
  CDraloCtl* ctl = Ctl();
  if (ctl == nullptr || !IsCameraConnected()) return 0;
  return ctl->FcSaveAndWait(NodeOf(m_nNode), folder, name) ? 1 : 0;
}

// ---- small services ----

int CZeloV5Doc::GetConnectedCameraCount() {
  CDraloCtl* ctl = Ctl();
  return ctl != nullptr ? ctl->ConnectedCount() : 0;
}

void CZeloV5Doc::CancelCommandWait() {
  if (!IsCameraConnected()) return;
  if (CDraloCtl* ctl = Ctl()) ctl->CancelWait();
}

void CZeloV5Doc::ReleaseOperationWait() { SignalModeWait(); }

int CZeloV5Doc::SetSystemTimeText(const std::string& text) {
  return SetParamText(v5id::kSystemTime, text);
}

// The main frame counts the requests: the first shows the hourglass, the last release the arrow.
void CZeloV5Doc::SetWaitCursor(bool on) {
  CMainFrame* frame = GetMainFrame();
  if (frame == nullptr) return;
  if (on)
    frame->BeginWaitCursor();
  else
    frame->EndWaitCursor();
}

}  // namespace pelmora
