#include "common/camctl/ZeloAx3Wrap.h"

namespace pelmora {

namespace com = platform::com;
namespace axid = zeloax3_dispid;

com::HRESULT CZeloAx3::CreateControl() { return m_driver.createDispatch(kZeloAx3Clsid); }

void CZeloAx3::AttachControl(com::ComPtr<com::IDispatch> control) {
  m_driver.attach(std::move(control));
}

bool CZeloAx3::CallBool(com::DISPID member, std::vector<com::Variant> args) {
  if (!m_driver.isAttached()) return false;
  const com::Variant result = m_driver.call(member, std::move(args));
  if (result.isEmpty()) return false;
  com::Variant flag;
  if (com::failed(com::changeType(flag, result, com::VT_BOOL))) return false;
  return flag.boolVal();
}

com::Variant CZeloAx3::GetProperty(com::DISPID member) {
  if (!m_driver.isAttached()) return {};
  return m_driver.getProperty(member);
}

void CZeloAx3::PutProperty(com::DISPID member, com::Variant value) {
  if (m_driver.isAttached()) m_driver.setProperty(member, std::move(value));
}

bool CZeloAx3::Disconnect() { return CallBool(axid::Disconnect, {}); }
void CZeloAx3::Connect(int16_t device) {
  if (m_driver.isAttached()) m_driver.call(axid::Connect, {com::Variant(device)});
}
bool CZeloAx3::Inquiry(int32_t f) { return CallBool(axid::Inquiry, {com::Variant(f)}); }
bool CZeloAx3::GetLong(int16_t n, int32_t f, int32_t* v) {
  return CallBool(axid::GetLong, {com::Variant(n), com::Variant(f), com::Variant::byRef(v)});
}
bool CZeloAx3::SetLong(int16_t n, int32_t f, int32_t v) {
  return CallBool(axid::SetLong, {com::Variant(n), com::Variant(f), com::Variant(v)});
}
bool CZeloAx3::GetShort(int16_t n, int32_t f, int16_t* v) {
  return CallBool(axid::GetShort, {com::Variant(n), com::Variant(f), com::Variant::byRef(v)});
}
bool CZeloAx3::SetShort(int16_t n, int32_t f, int16_t v) {
  return CallBool(axid::SetShort, {com::Variant(n), com::Variant(f), com::Variant(v)});
}
bool CZeloAx3::GetString(int16_t n, int32_t f, std::string* v) {
  return CallBool(axid::GetString, {com::Variant(n), com::Variant(f), com::Variant::byRef(v)});
}
bool CZeloAx3::SetString(int16_t n, int32_t f, const std::string& v) {
  return CallBool(axid::SetString, {com::Variant(n), com::Variant(f), com::Variant(v)});
}
bool CZeloAx3::GetBoolean(int16_t n, int32_t f, bool* v) {
  return CallBool(axid::GetBoolean, {com::Variant(n), com::Variant(f), com::Variant::byRef(v)});
}
bool CZeloAx3::SetBoolean(int16_t n, int32_t f, bool v) {
  return CallBool(axid::SetBoolean, {com::Variant(n), com::Variant(f), com::Variant(v)});
}
bool CZeloAx3::GetRange(int16_t n, int32_t f, int32_t* b, int32_t* e) {
  return CallBool(axid::GetRange, {com::Variant(n), com::Variant(f), com::Variant::byRef(b),
                                 com::Variant::byRef(e)});
}
bool CZeloAx3::SetRange(int16_t n, int32_t f, int32_t b, int32_t e) {
  return CallBool(axid::SetRange,
                  {com::Variant(n), com::Variant(f), com::Variant(b), com::Variant(e)});
}
bool CZeloAx3::Stop2(int16_t n) { return CallBool(axid::Stop2, {com::Variant(n)}); }
bool CZeloAx3::View2(int16_t n) { return CallBool(axid::View2, {com::Variant(n)}); }
bool CZeloAx3::Arm2(int16_t n) { return CallBool(axid::Arm2, {com::Variant(n)}); }
bool CZeloAx3::Rec2(int16_t n) { return CallBool(axid::Rec2, {com::Variant(n)}); }
bool CZeloAx3::Play2(int16_t n) { return CallBool(axid::Play2, {com::Variant(n)}); }
bool CZeloAx3::Save2(int16_t n, const std::string& file, bool dialog) {
  return CallBool(axid::Save2, {com::Variant(n), com::Variant(file), com::Variant(dialog)});
}
bool CZeloAx3::SyncStart2(int16_t n) { return CallBool(axid::SyncStart2, {com::Variant(n)}); }
bool CZeloAx3::KHubTrig2(int16_t n) { return CallBool(axid::KHubTrig2, {com::Variant(n)}); }
bool CZeloAx3::InqAll2(int16_t n) { return CallBool(axid::InqAll2, {com::Variant(n)}); }
bool CZeloAx3::LPlay2(int16_t n) { return CallBool(axid::LPlay2, {com::Variant(n)}); }
bool CZeloAx3::FcSave(int16_t n, const std::string& folder, const std::string& file) {
  return CallBool(axid::FcSave, {com::Variant(n), com::Variant(folder), com::Variant(file)});
}

std::string CZeloAx3::GetDrpVersion() {
  const com::Variant v = GetProperty(axid::DrpVersion);
  return v.baseType() == com::VT_BSTR ? v.bstr() : std::string();
}
std::string CZeloAx3::GetVersion() {
  const com::Variant v = GetProperty(axid::Version);
  return v.baseType() == com::VT_BSTR ? v.bstr() : std::string();
}
namespace {
int32_t AsLong(const com::Variant& v) {
  com::Variant n;
  return v.isEmpty() || com::failed(com::changeType(n, v, com::VT_I4)) ? 0 : n.i4();
}
}  // namespace
int32_t CZeloAx3::GetConnectionSize() { return AsLong(GetProperty(axid::ConnectionSize)); }
int32_t CZeloAx3::GetConnectionRegSize() { return AsLong(GetProperty(axid::ConnectionRegSize)); }
int32_t CZeloAx3::GetMemorySize() { return AsLong(GetProperty(axid::MemorySize)); }
void CZeloAx3::SetSelect(int16_t node) { PutProperty(axid::Select, com::Variant(node)); }
void CZeloAx3::SetCameraConnectedSettingsMode(bool on) {
  PutProperty(axid::CameraConnectedSettingsMode, com::Variant(on));
}
void CZeloAx3::PutFcSetting(com::DISPID member, com::Variant value) {
  PutProperty(member, std::move(value));
}

}  // namespace pelmora
