#include "common/camctl/VokaifManage.h"

#include <cstdio>
#include <exception>

#include "platform/com/hresult.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace com = platform::com;
namespace win = platform::window;
namespace vid = vokaif_dispid;

namespace {

void ReportCurrentFailure() {
  std::string text = "unknown failure";
  try {
    throw;
  } catch (const com::DispatchException& e) {
    text = e.description().empty() ? e.what() : e.description();
  } catch (const std::exception& e) {
    text = e.what();
  } catch (...) {
  }
  win::messageBox(text, {}, win::MB_OK | win::MB_ICONEXCLAMATION);
}

}  // namespace

CVokaifManage::CVokaifManage(Owner owner) : m_sinkOwner(owner) {
  SetOwnerWindow(std::move(owner));
  const com::HRESULT hr = m_driver.createDispatch(kVokaifProgId);
  if (com::failed(hr)) {
    char text[160];
    std::snprintf(text, sizeof text, "%s could not be created (%s, 0x%08X).", kVokaifProgId,
                  com::hresultName(hr).c_str(), static_cast<unsigned>(hr));
    win::messageBox(text, {}, win::MB_OK | win::MB_ICONEXCLAMATION);
  }
  m_sink = com::makeObject<CVokaEvents>(m_sinkOwner);
  if (m_driver.isAttached()) m_sink->Advise(m_driver.dispatch());
}

CVokaifManage::~CVokaifManage() {
  if (m_sink) m_sink->Unadvise();
  m_sink.reset();
  m_driver.release();
  CloseWaitEvents(true);
}

bool CVokaifManage::Call(com::DISPID member, std::vector<com::Variant> args, bool report,
                         com::Variant* result) {
  if (!m_driver.isAttached()) return false;
  try {
    com::Variant r = m_driver.call(member, std::move(args));
    if (result) *result = std::move(r);
    return true;
  } catch (...) {
    if (report) ReportCurrentFailure();
    return false;
  }
}

bool CVokaifManage::SetParameter(int16_t, int parameter, const std::string& value) {
  return Call(vid::Set, {com::Variant(static_cast<int16_t>(parameter)), com::Variant(value)}, true);
}

bool CVokaifManage::GetParameter(int16_t, int parameter, std::string& out) {
  com::Variant r;
  if (!Call(vid::Get, {com::Variant(static_cast<int16_t>(parameter))}, false, &r)) return false;
  const com::Variant v = r.dereferenced();
  out = v.baseType() == com::VT_BSTR ? v.bstr() : std::string();
  return true;
}

bool CVokaifManage::View(int16_t) { return Call(vid::View, {}, false); }
bool CVokaifManage::Arm(int16_t) { return Call(vid::Arm, {}, false); }
bool CVokaifManage::Rec(int16_t) { return Call(vid::Rec, {}, false); }
bool CVokaifManage::LoopPlay(int16_t) { return Call(vid::LPlay, {}, false); }
bool CVokaifManage::Stop(int16_t) { return Call(vid::Stop, {}, false); }
bool CVokaifManage::Save(int16_t, const std::string& fileName) {
  return Call(vid::Save, {com::Variant(fileName)}, true);
}
bool CVokaifManage::LiveStart(int16_t) { return Call(vid::LiveStart, {}, false); }
bool CVokaifManage::LiveStop(int16_t) { return Call(vid::LiveStop, {}, false); }

int CVokaifManage::BuildNodeTable(int16_t node) {
  m_nodeTable[static_cast<int16_t>(static_cast<uint16_t>(node))] = 1;
  return 2;
}

bool CVokaifManage::PrepareCommand(int16_t node, int code, const std::string&, bool& followUp) {
  const bool claimed = BeginCommand(code);
  if (claimed) CreateWaitEvents(node);
  followUp = false;
  return claimed;
}

bool CVokaifManage::WaitComplete(int16_t node, bool) { return WaitEvents(node); }

bool CVokaifManage::IsStatusOk(int32_t status) {
  // The whole status counts: a status with only high bits set is a failure too.
  if (status == 0) return true;
  m_lastRejected = static_cast<int16_t>(status);
  return false;
}

void CVokaifManage::Complete(int16_t node, int code, int32_t status) {
  int32_t kept = status != 0 && static_cast<int16_t>(status) == 0 ? -1 : status;
  // The controller answers a Stop once: 5006 when it ended a save, 1502 otherwise (in READY
  // with a mode error). A Stop sent to end a save that had already ended by itself is answered
  // 1502, so that answer ends the wait for the save's stop at once, as nothing stopped. The
  // save's next step, left queued behind a Stop that ended the save, is refused in READY the
  // same way, after the Stop's own answer: it changes nothing then.
  if (code == kCodeMode && PendingCode() == kCodeReady) {
    if (m_statuses.size() > 1 && m_statuses[1] != -1) return;
    code = kCodeReady;
    if (kept == 0) kept = -1;
  }
  CCamCtlBase::Complete(node, code, kept);
}

bool CVokaifManage::ReportWaitError(int16_t node, const std::string& text) {
  m_owner.send(kVokaWaitErrorMessage, static_cast<win::WPARAM>(static_cast<intptr_t>(node)),
               reinterpret_cast<win::LPARAM>(&text));
  return true;
}

bool CVokaifManage::IsConnected(int16_t) {
  if (!m_driver.isAttached()) return false;
  try {
    const com::Variant v = m_driver.getProperty(vid::IsConnected);
    com::Variant flag;
    if (v.isEmpty() || com::failed(com::changeType(flag, v, com::VT_BOOL))) return false;
    return flag.boolVal();
  } catch (...) {
    return false;
  }
}

bool CVokaifManage::Connect(const std::string& device, const std::string& macAddress) {
  return Call(vid::Connect, {com::Variant(device), com::Variant(macAddress)}, false);
}

bool CVokaifManage::Disconnect() { return Call(vid::Disconnect, {}, false); }

bool CVokaifManage::SetIpAddress(const std::string& address) {
  if (!m_driver.isAttached()) return false;
  try {
    m_driver.setProperty(vid::IpAddress, com::Variant(address));
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace pelmora
