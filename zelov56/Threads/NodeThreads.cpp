#include "zelov56/Threads/NodeThreads.h"

#include "zelov56/API/Api.h"
#include "zelov56/RMC/Rmc.h"
#include "zelov56/SIO/Sio.h"
#include "zelov56/SIO/SockClientThread.h"
#include "zelov56/Threads/ZeloThManage.h"

namespace zelov56 {

namespace {

// A channel that takes its messages and acts on none of them.
class CStandInHandler : public CVeyTTHandler {
 public:
  using CVeyTTHandler::CVeyTTHandler;
  int32_t EventOf(const CMsgObject& message) override { return message.id; }
};

class CStandInThread : public CVeyTTThread {
 public:
  CStandInThread(const char* name, CThreadManager* manager)
      : CVeyTTThread(&handlerObject, name, manager), handlerObject(name, manager) {}
  void ConnectChannels() override { AddChannel(name); }

 private:
  CStandInHandler handlerObject;
};

template <const char* Name>
std::unique_ptr<CVeyTTThread> MakeStandIn(CZeloThreadManager& manager) {
  return std::make_unique<CStandInThread>(Name, &manager);
}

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
      {kImc, 2, "Can't create IMC. ", MakeStandIn<kImc>},
      {kLive, 3, "Can't create Live. ", MakeStandIn<kLive>},
      {kSio, 9, "Can't create SIO. ", Make<CSio>},
      {kLiveSock, 12, "Can't create LiveTx Sock. ", Make<CLiveClientThread>},
      {kPkvdSock, 14, "Can't create PKVDTx Sock. ", Make<CPkvdClientThread>},
      {kCmdSock, 16, "Can't create CmdTx Sock. ", Make<CCmdClientThread>},
  };
  return specs;
}

// The recording-data channel's services; this node has none yet.
CImc* CZeloThreadManager::Imc() const { return nullptr; }
void CZeloThreadManager::AddSaveBuffer(void*, uint32_t) {}
void CZeloThreadManager::ClearAllSaveBuffers() {}
uint8_t* CZeloThreadManager::ImcBlockAddress(ZeloFuncParam*, int32_t) const { return nullptr; }
void CZeloThreadManager::ReturnImcRecord(ZeloFuncParam*) {}
bool CZeloThreadManager::RequestNextBlock() { return false; }
void CZeloThreadManager::StampLiveToken(bool) {}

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
