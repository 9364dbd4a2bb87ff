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

// Frame access through the recording-data channel (results as the channel reports them; a node
// without the channel reports the channel's failure).
namespace {
constexpr int32_t kNoFrameReader = -9999;
}
bool CZeloThreadManager::FrameAccessOpen() const {
  const CImc* imc = Imc();
  return imc && imc->mcl->IsOpen();
}
bool CZeloThreadManager::FrameReaderPrepared() const {
  const CImc* imc = Imc();
  return imc && imc->mcl->IsPrepared();
}
int32_t CZeloThreadManager::ReadFrames(int kind, int32_t block, int64_t frame, int32_t count, void* buffer,
                                       int32_t size, int32_t* length) {
  CImc* imc = Imc();
  if (!imc) {
    if (length) *length = 0;
    return kNoFrameReader;
  }
  return imc->mcl->ReadFrames(kind, block, frame, count, buffer, size, length);
}
int32_t CZeloThreadManager::QueryCurrentFrameSize(int32_t block, int64_t frame, int32_t* width, int32_t* height) {
  CImc* imc = Imc();
  return imc ? imc->mcl->QueryCurrentFrameSize(block, frame, width, height) : kNoFrameReader;
}
int32_t CZeloThreadManager::GetMaxFrameSize(int32_t* width, int32_t* height) {
  CImc* imc = Imc();
  return imc ? imc->mcl->GetMaxFrameSize(width, height) : kNoFrameReader;
}
int32_t CZeloThreadManager::QueryStraddlingType(int32_t block, int64_t frame, int32_t* timing) {
  CImc* imc = Imc();
  return imc ? imc->mcl->QueryStraddlingType(block, frame, timing) : kNoFrameReader;
}
int32_t CZeloThreadManager::SetFrameBlock(int32_t block) {
  CImc* imc = Imc();
  return imc ? imc->mcl->SetFrameBlock(block) : kNoFrameReader;
}
int32_t CZeloThreadManager::OpenFrameAccess() {
  CImc* imc = Imc();
  return imc ? imc->mcl->OpenFrameAccess() : kNoFrameReader;
}
int32_t CZeloThreadManager::CloseFrameAccess() {
  CImc* imc = Imc();
  return imc ? imc->mcl->CloseFrameAccess() : kNoFrameReader;
}
const char* CZeloThreadManager::FrameTypeName(int kind) {
  static const char* const names[] = {"Raw", "Luminance", "Luminance8", "RGB48", "RGB24", "DIB"};
  return kind >= 0 && kind < 6 ? names[kind] : "";
}

}  // namespace zelov56
