#include "common/camctl/ZeloDrivers.h"

namespace pelmora {

namespace com = platform::com;
namespace zid = zelo_dispid;

void CZeloServerDriver::CallVoid(com::DISPID member, std::vector<com::Variant> args) const {
  if (isAttached()) call(member, std::move(args));
}

void CZeloServerDriver::Put(com::DISPID member, com::Variant value) const {
  if (isAttached()) setProperty(member, std::move(value));
}

std::string CZeloServerDriver::GetVersion() const {
  if (!isAttached()) return {};
  const com::Variant v = getProperty(zid::Version);
  return v.baseType() == com::VT_BSTR ? v.bstr() : std::string();
}

void CZeloServerDriver::Connect(const std::string& device, int16_t cameraId) const {
  CallVoid(zid::Connect, {com::Variant(device), com::Variant(cameraId)});
}
void CZeloServerDriver::Disconnect() const { CallVoid(zid::Disconnect); }
int32_t CZeloServerDriver::Stop() const { return CallLong(zid::Stop, {}); }
int32_t CZeloServerDriver::Save(const std::string& fileName) const {
  return CallLong(zid::Save, {com::Variant(fileName)});
}

std::string CZeloServerDriver::Get(int16_t parameter) const {
  if (!isAttached()) return {};
  const com::Variant v = call(zid::Get, {com::Variant(parameter)});
  return v.baseType() == com::VT_BSTR ? v.bstr() : std::string();
}

int32_t CZeloServerDriver::Inquiry(int16_t parameter, const std::string& value) const {
  return CallLong(zid::Inquiry, {com::Variant(parameter), com::Variant(value)});
}
void CZeloServerDriver::InqAll() const { CallVoid(zid::InqAll); }
void CZeloServerDriver::LiveStart() const { CallVoid(zid::LiveStart); }
void CZeloServerDriver::LiveStop() const { CallVoid(zid::LiveStop); }
void CZeloServerDriver::SetConnectionType(int16_t type) const {
  Put(zid::ConnectionType, com::Variant(type));
}
void CZeloServerDriver::SetLogFilePath(const std::string& path) const {
  Put(zid::LogFilePath, com::Variant(path));
}
void CZeloServerDriver::SetCamHeadNo(int16_t head) const { Put(zid::CamHeadNo, com::Variant(head)); }
void CZeloServerDriver::FcSave(const std::string& folder, const std::string& fileName) const {
  CallVoid(zid::FcSave, {com::Variant(folder), com::Variant(fileName)});
}
void CZeloServerDriver::SetFcType(int16_t type) const { Put(zid::FcType, com::Variant(type)); }
void CZeloServerDriver::PutFcProperty(com::DISPID member, com::Variant value) const {
  Put(member, std::move(value));
}
void CZeloServerDriver::SetAttMask(const std::string& mask) const {
  Put(zid::AttMask, com::Variant(mask));
}

int32_t CZeloServerDriver::GetCurentFrameSize(int32_t block, int64_t frame, int32_t* width,
                                              int32_t* height) const {
  return CallLong(zid::GetCurentFrameSize,
                  {com::Variant(block), com::Variant(static_cast<long long>(frame)),
                   com::Variant::byRef(width), com::Variant::byRef(height)});
}

int32_t CZeloServerDriver::GetMaxFrameSize(int32_t* width, int32_t* height) const {
  return CallLong(zid::GetMaxFrameSize, {com::Variant::byRef(width), com::Variant::byRef(height)});
}

int32_t CZeloServerDriver::GetStraddlingFrameType(int32_t block, int64_t frame,
                                                  int32_t* timing) const {
  return CallLong(zid::GetStraddlingFrameType,
                  {com::Variant(block), com::Variant(static_cast<long long>(frame)),
                   com::Variant::byRef(timing)});
}

int32_t CZeloServerDriver::SetFrameSetting(int32_t block) const {
  return CallLong(zid::SetFrameSetting, {com::Variant(block)});
}
int32_t CZeloServerDriver::PkvdLiveStart() const { return CallLong(zid::PkvdLiveStart, {}); }
int32_t CZeloServerDriver::PkvdLiveStop() const { return CallLong(zid::PkvdLiveStop, {}); }

}  // namespace pelmora
