#include "zelov56/Threads/NodeThreads.h"

#include "zelov56/API/Api.h"
#include "zelov56/IMC/Imc.h"
#include "zelov56/LIVE/Live.h"
#include "zelov56/RMC/Rmc.h"
#include "zelov56/SIO/Sio.h"
#include "zelov56/SIO/SockClientThread.h"
#include "zelov56/Threads/ZeloThManage.h"

namespace zelov56 {

namespace {

template <class T>
std::unique_ptr<CVeyTTThread> Make(CZeloThreadManager& manager) {
  return std::make_unique<T>(&manager);
}

constexpr char kApi[] = "API", kRmc[] = "RMC", kImc[] = "IMC", kLive[] = "LIVE", kSio[] = "SIO",
               kLiveSock[] = "LiveSock", kPkvdSock[] = "PKVDSock", kCmdSock[] = "CmdSock";

}  // namespace

const std::vector<NodeThreadSpec>& NodeThreadSpecs() {
  static const std::vector<NodeThreadSpec> specs = {
      {kApi, 0, "Can't create API. ", Make<CApi>},
      {kRmc, 1, "Can't create RMC. ", Make<CRmc>},
      {kImc, 2, "Can't create IMC. ", Make<CImc>},
      {kLive, 3, "Can't create Live. ", Make<CLive>},
      {kSio, 9, "Can't create SIO. ", Make<CSio>},
      {kLiveSock, 12, "Can't create LiveTx Sock. ", Make<CLiveClientThread>},
      {kPkvdSock, 14, "Can't create PKVDTx Sock. ", Make<CPkvdClientThread>},
      {kCmdSock, 16, "Can't create CmdTx Sock. ", Make<CCmdClientThread>},
  };
  return specs;
}

// ---- the recording-data and live channels' services ----

CImc* CZeloThreadManager::Imc() const { return dynamic_cast<CImc*>(TryFind("IMC")); }

void CZeloThreadManager::AddSaveBuffer(void* buffer, uint32_t size) {
  if (IsSaving()) return;  // the buffers of a download under way stay as they are
  if (CImc* imc = Imc()) imc->AddSaveBuffer(buffer, size);
}

void CZeloThreadManager::ClearAllSaveBuffers() {
  if (IsSaving()) return;
  if (CImc* imc = Imc()) imc->ClearSaveBuffers();
}

uint8_t* CZeloThreadManager::ImcBlockAddress(ZeloFuncParam* block, int32_t offset) const {
  auto* record = static_cast<ZeloBdpParam*>(block);
  if (!record || !record->buffer || offset < 0 || static_cast<uint32_t>(offset) > record->bufferSize)
    return nullptr;
  return record->buffer + offset;
}

void CZeloThreadManager::ReturnImcRecord(ZeloFuncParam* block) {
  if (CImc* imc = Imc()) imc->ReleaseBuffer(static_cast<ZeloBdpParam*>(block));
}

bool CZeloThreadManager::RequestNextBlock() {
  CImc* imc = Imc();
  return imc && imc->RequestNextData();
}

void CZeloThreadManager::StampLiveToken(bool received) {
  if (auto* live = dynamic_cast<CLive*>(TryFind("LIVE"))) live->StampToken(received);
}

}  // namespace zelov56

namespace zelov56 {

// Frame access belongs to the recording-data channel's frame reader, which this node lacks:
// every call reports the channel's failure result.
namespace {
constexpr int32_t kNoFrameReader = -9999;
}
bool CZeloThreadManager::FrameAccessOpen() const { return false; }
bool CZeloThreadManager::FrameReaderPrepared() const { return false; }
int32_t CZeloThreadManager::ReadFrames(int, int32_t, int64_t, int32_t, void*, int32_t, int32_t*) {
  return kNoFrameReader;
}
int32_t CZeloThreadManager::QueryCurrentFrameSize(int32_t, int64_t, int32_t*, int32_t*) {
  return kNoFrameReader;
}
int32_t CZeloThreadManager::GetMaxFrameSize(int32_t*, int32_t*) { return kNoFrameReader; }
int32_t CZeloThreadManager::QueryStraddlingType(int32_t, int64_t, int32_t*) {
  return kNoFrameReader;
}
int32_t CZeloThreadManager::SetFrameBlock(int32_t) { return kNoFrameReader; }
int32_t CZeloThreadManager::OpenFrameAccess() { return kNoFrameReader; }
int32_t CZeloThreadManager::CloseFrameAccess() { return kNoFrameReader; }
const char* CZeloThreadManager::FrameTypeName(int kind) {
  static const char* const names[] = {"Raw", "Luminance", "Luminance8", "RGB48", "RGB24", "DIB"};
  return kind >= 0 && kind < 6 ? names[kind] : "";
}

}  // namespace zelov56
