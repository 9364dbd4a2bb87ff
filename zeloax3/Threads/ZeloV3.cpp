#include "zeloax3/Threads/ZeloV3.h"

namespace zeloax3 {

struct CZeloV3::Discovery {};

ZeloGetFuncNotSelect::ZeloGetFuncNotSelect(const char* file, int line)
    : ulvoException(file, line, 2, 0, "Get function of ZELO must not select 0 in Node ID.") {}

CZeloV3::CZeloV3(CZeloControlSite* control, std::int32_t connectionType)
    : connectionType_(connectionType), control_(control) {
  throw ulvoException(__FILE__, __LINE__, 101, 0, "node manager not available yet");
}
CZeloV3::~CZeloV3() = default;
bool CZeloV3::Connect(std::int32_t, std::int32_t) { return false; }
bool CZeloV3::Disconnect() { return false; }
bool CZeloV3::Set(const ZeloFuncParam&) { return false; }
bool CZeloV3::SetLocal(const ZeloFuncParam&) { return false; }
bool CZeloV3::Control(const ZeloFuncParam&) { return false; }
bool CZeloV3::Inquiry(std::int32_t) { return false; }
bool CZeloV3::InquireAll() { return false; }
bool CZeloV3::CommandWrite(const std::string&) { return false; }
bool CZeloV3::CommandSend() { return false; }
bool CZeloV3::SetSaveMethod(std::uint16_t) { return false; }
bool CZeloV3::Get(ZeloFuncParam&) { return false; }
std::uint16_t CZeloV3::GetSaveMethod() { return 0; }
std::uint32_t CZeloV3::GetSaveBufferMaxSize() { return 0; }
void CZeloV3::AddSaveBuffer(std::uintptr_t, std::uint32_t) {}
void CZeloV3::ClearAllSaveBuffer() {}
std::int32_t CZeloV3::GetConnectedCount() const { return 0; }
CZeloThreadManager* CZeloV3::GetNodeThreadManager(std::int32_t) const { return nullptr; }
void CZeloV3::Trace(const std::string&) {}
void CZeloV3::ReportException(const ulvoException&, std::int32_t) {}
std::string CZeloV3::ActLogFolder() const { return control_ ? control_->ActLogFolder() : std::string(); }
bool CZeloV3::ConnectedSettingsMode() const { return false; }
void CZeloV3::PostResponse(const ZeloRespParam&) {}
bool CZeloV3::LiveAutoStart() const { return true; }
bool CZeloV3::MultiLiveStart() const { return false; }
void CZeloV3::LoadNodes() {}
void CZeloV3::ReadSettings() {}
void CZeloV3::Discover(std::int32_t, std::int32_t) {}
std::vector<CZeloThreadManager*> CZeloV3::Addressed() const { return {}; }
CZeloThreadManager* CZeloV3::Selected(bool) const { return nullptr; }

}  // namespace zeloax3
