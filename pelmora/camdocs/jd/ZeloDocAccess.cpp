// The lowest layer of the JD document: typed reads and writes of one parameter through the
// controller with the document's node, the commands with their waits, and the wait for the
// document's event.
#include <exception>

#include "common/camctl/DraloCtl.h"
#include "common/camctl/ZeloCtl.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace pelmora {

void CZeloDoc::ShowReadError(const std::string& text) {
  platform::window::messageBox(text, {}, platform::window::MB_OK);
}

bool CZeloDoc::IsCameraConnected() {
  return m_pZeloCtl != nullptr && m_pZeloCtl->IsNodeActive(Node());
}

// ---- getters: called even while the node is not active ----

std::string CZeloDoc::GetParamText(int id) {
  if (m_pZeloCtl == nullptr) return {};
  return m_pZeloCtl->GetStringValue(Node(), id);
}

int32_t CZeloDoc::GetParamLong(int id) {
  if (m_pZeloCtl == nullptr) return 0;
  try {
    return m_pZeloCtl->GetLongValue(Node(), id);
  } catch (const CCamCtlError& e) {
    ShowReadError(e.Text());
  } catch (const std::exception& e) {
    ShowReadError(e.what());
  }
  return 0;
}

int16_t CZeloDoc::GetParamShort(int id) {
  if (m_pZeloCtl == nullptr) return 0;
  try {
    return m_pZeloCtl->GetShortValue(Node(), id);
  } catch (const CCamCtlError& e) {
    ShowReadError(e.Text());
  } catch (const std::exception& e) {
    ShowReadError(e.what());
  }
  return 0;
}

bool CZeloDoc::GetParamBool(int id) {
  if (m_pZeloCtl == nullptr) return false;
  try {
    return m_pZeloCtl->GetBooleanValue(Node(), id);
  } catch (const CCamCtlError& e) {
    ShowReadError(e.Text());
  } catch (const std::exception& e) {
    ShowReadError(e.what());
  }
  return false;
}

int CZeloDoc::GetParamRange(int id, int32_t& begin, int32_t& end) {
  if (m_pZeloCtl == nullptr) return 0;
  try {
    return m_pZeloCtl->GetRange(Node(), id, &begin, &end) ? 1 : 0;
  } catch (const std::exception& e) {
    ShowReadError(e.what());
  }
  return 0;
}

// ---- setters: refused without a connection ----

int CZeloDoc::SetParamText(int id, const std::string& text) {
  if (!IsCameraConnected()) return 0;
  return m_pZeloCtl->SetStringAndWait(Node(), id, text) ? 1 : 0;
}

int CZeloDoc::SetParamShort(int id, int16_t value) {
  if (!IsCameraConnected()) return 0;
  return m_pZeloCtl->SetShortAndWait(Node(), id, value) ? 1 : 0;
}

int CZeloDoc::SetParamBool(int id, bool value) {
  if (!IsCameraConnected()) return 0;
  return m_pZeloCtl->SetBooleanAndWait(Node(), id, value) ? 1 : 0;
}

int CZeloDoc::SetParamLong(int id, int32_t value) {
  if (!IsCameraConnected()) return 0;
  return m_pZeloCtl->SetLongAndWait(Node(), id, value) ? 1 : 0;
}

int CZeloDoc::SetParamRange(int id, int32_t begin, int32_t end) {
  if (!IsCameraConnected()) return 0;
  return m_pZeloCtl->SetRangeAndWait(Node(), id, begin, end) ? 1 : 0;
}

int CZeloDoc::SetParamLongAndWaitEvent(int id, int32_t value) {
  // Cleared before the set: the set's own wait pumps messages, and the camera's event may be
  // handled there, before the set has ended.
  ResetDoneEvent();
  const int result = SetParamLong(id, value);
  if (result != 1) return result;
  return WaitDoneEvent(kEventWaitMs) ? 1 : 0;
}

// ---- commands ----

int CZeloDoc::StopAndWait() {
  if (!IsCameraConnected()) return 0;
  return m_pZeloCtl->Stop2AndWait(Node()) ? 1 : 0;
}

int CZeloDoc::ReadyAndWait() {
  // The camera's mode while it saves (L_MODE).
  constexpr int32_t kModeSave = 8;
  if (!IsCameraConnected() || GetModeValue() != kModeSave) return 0;
  return StopAndWait();
}

int CZeloDoc::ViewAndWait() {
  if (!IsCameraConnected()) return 0;
  return m_pZeloCtl->View2AndWait(Node()) ? 1 : 0;
}

int CZeloDoc::ArmAndWait() {
  if (!IsCameraConnected()) return 0;
  return m_pZeloCtl->Arm2AndWait(Node()) ? 1 : 0;
}

int CZeloDoc::RecAndWait() {
  if (!IsCameraConnected()) return 0;
  return m_pZeloCtl->Rec2AndWait(Node()) ? 1 : 0;
}

int CZeloDoc::PlayAndWait() {
  if (!IsCameraConnected()) return 0;
  SetFirstPos(GetCurrentPos());
  return m_pZeloCtl->Play2AndWait(Node()) ? 1 : 0;
}

int CZeloDoc::LoopPlayAndWait() {
  if (!IsCameraConnected()) return 0;
  SetFirstPos(GetCurrentPos());
  return m_pZeloCtl->LPlay2AndWait(Node()) ? 1 : 0;
}

int CZeloDoc::SaveAndWait(const std::string& path, int flags) {
  if (!IsCameraConnected()) return 0;
  return m_pZeloCtl->Save2AndWait(Node(), path, flags != 0) ? 1 : 0;
}

int CZeloDoc::InquireParam(int id) {
  if (m_pZeloCtl == nullptr) return 0;
  return m_pZeloCtl->InquiryAndWait(Node(), id) ? 1 : 0;
}

void CZeloDoc::CancelWait() {
  if (IsCameraConnected()) m_pZeloCtl->CancelWait();
}

void CZeloDoc::SetCommandTimeout(int ms) {
  if (m_pZeloCtl != nullptr && ms > 0) m_pZeloCtl->SetCommandTimeout(static_cast<uint32_t>(ms));
}

// The controller keeps one second time-out of its own for the inquiry of every setting; it is
// fixed there, so the document has nothing to change.
void CZeloDoc::SetInquireAllTimeout(int) {}

int CZeloDoc::GetConnectionSize() {
  if (m_pZeloCtl == nullptr) return 0;
  try {
    return m_pZeloCtl->GetConnectionSize();
  } catch (const std::exception& e) {
    ulvo::DebugOutput("CZeloDoc::GetConnectionSize: %s\n", e.what());
  }
  return 0;
}

}  // namespace pelmora
