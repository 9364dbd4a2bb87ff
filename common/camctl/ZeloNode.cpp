#include "common/camctl/ZeloNode.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/com/connection_point.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace pelmora {

namespace com = platform::com;
namespace win = platform::window;

const ZeloServerKind& ZeloV6Kind() {
  static const ZeloServerKind kind{"ZeloV6.ZeloV6Ctrl",
                                   com::makeGuid("{C2FFFC13-187A-4AA9-8EDA-69917AEE4619}"), 23,
                                   kZeloV6LiveCapacity, false};
  return kind;
}

const ZeloServerKind& ZeloV5Kind() {
  static const ZeloServerKind kind{"ZeloV5.ZeloV5Ctrl",
                                   com::makeGuid("{B63CDD9D-2FB9-479B-9979-879640897B85}"), 22,
                                   kZeloV5LiveCapacity, true};
  return kind;
}

size_t PackedDibSize(uint8_t* bitmap, size_t capacity) {
  constexpr uint32_t kInfoHeaderSize = 40;
  if (!bitmap) return 0;
  uint32_t headerSize = 0, sizeImage = 0, colorsUsed = 0;
  int32_t width = 0, height = 0;
  uint16_t bitCount = 0;
  std::memcpy(&headerSize, bitmap, 4);
  std::memcpy(&width, bitmap + 4, 4);
  std::memcpy(&height, bitmap + 8, 4);
  std::memcpy(&bitCount, bitmap + 14, 2);
  std::memcpy(&sizeImage, bitmap + 20, 4);
  std::memcpy(&colorsUsed, bitmap + 32, 4);
  if (headerSize < kInfoHeaderSize || headerSize > capacity) return 0;
  if (width <= 0 || height == 0 || height == INT32_MIN) return 0;
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
      bitCount != 32)
    return 0;
  const uint64_t rows = static_cast<uint64_t>(height < 0 ? -int64_t{height} : height);
  uint64_t image = sizeImage;
  // Rows of a device-independent bitmap are padded to whole 32-bit words; an image size of 0
  // stands for that padded size (bits per pixel / 8 x width would cut short every picture
  // whose rows need padding, and give 0 below 8 bits per pixel).
  if (image == 0) image = rows * ((static_cast<uint64_t>(width) * bitCount + 31) / 32 * 4);
  const uint64_t colors = colorsUsed != 0 ? colorsUsed : (bitCount <= 8 ? (1u << bitCount) : 0);
  const uint64_t total = image + 4 * colors + headerSize;
  if (total > capacity) return 0;
  const uint16_t planes = 1;
  std::memcpy(bitmap + 12, &planes, 2);
  const uint32_t image32 = static_cast<uint32_t>(image);
  std::memcpy(bitmap + 20, &image32, 4);
  return static_cast<size_t>(total);
}

// ---- node ----

CZeloNode::CZeloNode(const ZeloServerKind& kind, CZeloManageBase* manager,
                     win::TargetRef window, const CZeloManageBase::EventMessageMap* messages,
                     bool ownsServer)
    : m_hWnd(std::move(window)),
      m_eventMessages(messages),
      kind_(kind),
      manager_(manager),
      m_ownsServer(ownsServer ? 1 : 0) {}

CZeloNode::~CZeloNode() = default;

void CZeloNode::Setup() {
  if (!m_ownsServer) return;
  CreateServer();
  ConnectSink();
}

void CZeloNode::Teardown() {
  if (m_ownsServer) {
    DisconnectSink();
    ReleaseServer();
  }
  DeleteLiveBuffers();
  m_server = nullptr;
  m_sink = nullptr;
}

void CZeloNode::CreateServer() {
  ownServer_ = MakeDriver();
  m_server = ownServer_.get();
  try {
    const com::HRESULT hr = ownServer_->createDispatch(kind_.progId);
    if (com::failed(hr))
      ulvo::DebugOutput("camera node: %s not created (0x%08X)\n", kind_.progId,
                        static_cast<unsigned>(hr));
  } catch (...) {
    // Whatever the creation raised: the node stays without a server object.
    ulvo::DebugOutput("camera node: %s not created\n", kind_.progId);
  }
}

void CZeloNode::ConnectSink() {
  if (!m_server || !m_server->isAttached()) return;
  try {
    sinkRef_ = MakeSink();
  } catch (const std::bad_alloc&) {
    return;
  }
  sinkRef_->Attach(this, manager_);
  m_sink = sinkRef_.get();
  com::advise(m_server->dispatch(), kind_.eventsIid, sinkRef_->asUnknown(), &m_cookie);
}

void CZeloNode::DisconnectSink() {
  if (!m_sink) return;
  // From here on no event reaches this node (a running one is waited for).
  m_sink->Detach();
  if (m_server && m_server->isAttached())
    com::unadvise(m_server->dispatch(), kind_.eventsIid, m_cookie);
  m_sink = nullptr;
  sinkRef_.reset();
}

void CZeloNode::ReleaseServer() {
  try {
    if (ownServer_) ownServer_->release();
  } catch (...) {
  }
  ownServer_.reset();
  m_server = nullptr;
}

void CZeloNode::ShareServerOf(CZeloNode& owner) {
  m_ownsServer = 0;
  m_server = owner.m_server;
  if (owner.m_sink) owner.m_sink->AddServedNode(this);
}

void CZeloNode::CreateLiveBuffers() {
  const int count = Head() < 1 ? 1 : kMaxCameraHeads;
  for (int i = 0; i < count; ++i)
    m_liveBuffers.push_back(std::make_unique<CLiveDataBuff>(Record().deviceType,
                                                            Record().cameraId,
                                                            kind_.liveCapacity));
}

void CZeloNode::DeleteLiveBuffers() { m_liveBuffers.clear(); }

void CZeloNode::PutLive(int index, const std::string& text, const void* image, size_t size) {
  if (index < 1 || static_cast<size_t>(index) > m_liveBuffers.size()) return;
  m_liveBuffers[static_cast<size_t>(index) - 1]->Put(text, image, size);
}

CLiveData* CZeloNode::TakeLive(int index, int32_t& ok) {
  if (index < 1 || static_cast<size_t>(index) > m_liveBuffers.size()) return nullptr;
  return m_liveBuffers[static_cast<size_t>(index) - 1]->TakeLatest(ok);
}

void CZeloNode::GiveBackLive(int index, CLiveData* item) {
  if (index < 1 || static_cast<size_t>(index) > m_liveBuffers.size()) return;
  m_liveBuffers[static_cast<size_t>(index) - 1]->GiveBack(item);
}

CZeloV6Node::CZeloV6Node(CZeloManageBase* manager, const CZeloDeviceRecord& record,
                         win::TargetRef window, const CZeloManageBase::EventMessageMap* messages,
                         bool ownsServer)
    : CZeloNode(ZeloV6Kind(), manager, std::move(window), messages, ownsServer) {
  static_cast<CZeloDeviceRecord&>(*this) = record;
  Setup();
}

CZeloV6Node::~CZeloV6Node() { Teardown(); }

std::unique_ptr<CZeloServerDriver> CZeloV6Node::MakeDriver() const {
  return std::make_unique<CZeloV6Driver>();
}

com::ComPtr<CZeloEvents> CZeloV6Node::MakeSink() {
  return com::ComPtr<CZeloEvents>(new CZeloV6Events());
}

CZeloV5Node::CZeloV5Node(CZeloManageBase* manager, const CZeloDeviceRecord& record,
                         win::TargetRef window, const CZeloManageBase::EventMessageMap* messages,
                         bool ownsServer)
    : CZeloNode(ZeloV5Kind(), manager, std::move(window), messages, ownsServer) {
  static_cast<CZeloDeviceRecord&>(*this) = record;
  Setup();
}

CZeloV5Node::~CZeloV5Node() { Teardown(); }

std::unique_ptr<CZeloServerDriver> CZeloV5Node::MakeDriver() const {
  return std::make_unique<CZeloV5Driver>();
}

com::ComPtr<CZeloEvents> CZeloV5Node::MakeSink() {
  return com::ComPtr<CZeloEvents>(new CZeloV5Events());
}

}  // namespace pelmora
