#pragma once
// Camera nodes of the camera-server managers and their event sinks. A node is its camera's
// device record plus the server side: a node that owns a server creates the server object by
// ProgID, advises its event sink on it and holds the live-image buffers of its camera heads;
// the other heads of a multi-head camera are nodes that share the owner's server and sink.

#include <array>
#include <atomic>
#include <chrono>
#include <span>
#include <string_view>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/camctl/CamDevice.h"
#include "common/camctl/LiveData.h"
#include "common/camctl/ZeloConnectParam.h"
#include "common/camctl/ZeloDrivers.h"
#include "common/camctl/ZeloManage.h"
#include "platform/com/object.h"

namespace pelmora {

class CZeloEvents;

// Live-image block capacity per generation: a packed bitmap (40-byte header and pixels).
inline constexpr size_t kZeloV6LiveCapacity = 40 + 2560 * 1920 * 3;  // 14,745,640 bytes
inline constexpr size_t kZeloV5LiveCapacity = 40 + 1327104;          // 1,327,144 bytes
inline constexpr int kMaxCameraHeads = 8;

// What differs between the two server generations.
struct ZeloServerKind {
  const char* progId;
  platform::com::IID eventsIid;
  int lastEventDispid;  // 23 (V6) or 22 (V5)
  size_t liveCapacity;
  bool v5;
};
const ZeloServerKind& ZeloV6Kind();
const ZeloServerKind& ZeloV5Kind();

class CZeloNode {
 public:
  CZeloNode(const CZeloNode&) = delete;
  CZeloNode& operator=(const CZeloNode&) = delete;
  virtual ~CZeloNode();

  virtual CZeloDeviceRecord& Record() = 0;
  virtual const CZeloDeviceRecord& Record() const = 0;
  int16_t Number() const { return static_cast<int16_t>(Record().nodeNumber); }
  int32_t Head() const { return Record().headNumber; }

  const ZeloServerKind& Kind() const { return kind_; }
  CZeloServerDriver* Server() const { return m_server; }
  CZeloEvents* Sink() const { return m_sink; }
  bool OwnsServer() const { return m_ownsServer != 0; }
  // A sharing node takes its owner's server and joins the owner's sink.
  void ShareServerOf(CZeloNode& owner);

  void CreateLiveBuffers();
  void DeleteLiveBuffers();
  void PutLive(int index, const std::string& text, const void* image, size_t size);
  CLiveData* TakeLive(int index, int32_t& ok);
  void GiveBackLive(int index, CLiveData* item);
  size_t LiveBufferCount() const { return m_liveBuffers.size(); }

  CZeloManageBase* Manager() const { return manager_; }
  platform::window::TargetRef m_hWnd;
  const CZeloManageBase::EventMessageMap* m_eventMessages = nullptr;
  std::atomic<int32_t> m_searchState{0};

 protected:
  CZeloNode(const ZeloServerKind& kind, CZeloManageBase* manager,
            platform::window::TargetRef window,
            const CZeloManageBase::EventMessageMap* messages, bool ownsServer);
  // Called by the derived constructor once the record is in place: creates the server object
  // and advises the sink (owners only). Failures leave the node without server or sink.
  void Setup();
  // Called by the derived destructor: unadvises, releases the server, deletes the buffers.
  void Teardown();
  virtual std::unique_ptr<CZeloServerDriver> MakeDriver() const = 0;
  virtual platform::com::ComPtr<CZeloEvents> MakeSink() = 0;

 private:
  void CreateServer();
  void ConnectSink();
  void DisconnectSink();
  void ReleaseServer();

  const ZeloServerKind& kind_;
  CZeloManageBase* manager_;
  std::unique_ptr<CZeloServerDriver> ownServer_;
  CZeloServerDriver* m_server = nullptr;
  CZeloEvents* m_sink = nullptr;
  // The node's own reference to its sink, so that a failed advise leaves no dangling pointer.
  platform::com::ComPtr<CZeloEvents> sinkRef_;
  uint32_t m_cookie = 0;
  int32_t m_ownsServer = 0;
  std::vector<std::unique_ptr<CLiveDataBuff>> m_liveBuffers;
};

class CZeloV6Node : public CZeloV6Device, public CZeloNode {
 public:
  CZeloV6Node(CZeloManageBase* manager, const CZeloDeviceRecord& record,
              platform::window::TargetRef window,
              const CZeloManageBase::EventMessageMap* messages, bool ownsServer);
  ~CZeloV6Node() override;
  CZeloDeviceRecord& Record() override { return *this; }
  const CZeloDeviceRecord& Record() const override { return *this; }
  CZeloV6Driver* V6Server() const { return static_cast<CZeloV6Driver*>(Server()); }

 protected:
  std::unique_ptr<CZeloServerDriver> MakeDriver() const override;
  platform::com::ComPtr<CZeloEvents> MakeSink() override;
};

class CZeloV5Node : public CZeloV5Device, public CZeloNode {
 public:
  CZeloV5Node(CZeloManageBase* manager, const CZeloDeviceRecord& record,
              platform::window::TargetRef window,
              const CZeloManageBase::EventMessageMap* messages, bool ownsServer);
  ~CZeloV5Node() override;
  CZeloDeviceRecord& Record() override { return *this; }
  const CZeloDeviceRecord& Record() const override { return *this; }

 protected:
  std::unique_ptr<CZeloServerDriver> MakeDriver() const override;
  platform::com::ComPtr<CZeloEvents> MakeSink() override;
};

// The event sink of one server object: checks and converts each event's arguments, finds the
// node the event belongs to and posts the registered message to that node's window.
// Events arrive on the server's event thread.
class CZeloEvents : public platform::com::Object<CZeloEvents, platform::com::IDispatch> {
 public:
  platform::com::HRESULT GetIDsOfNames(std::span<const std::string_view> names,
                        std::span<platform::com::DISPID> ids) override;
  platform::com::HRESULT Invoke(platform::com::DISPID id, platform::com::DispatchFlags flags,
                 platform::com::DispParams& params, platform::com::Variant* result,
                 platform::com::ExcepInfo* excep, unsigned* argErr) override;

  void Attach(CZeloNode* node, CZeloManageBase* manager);
  // After Detach no event touches the node or the manager; it waits for a running event.
  void Detach();
  void AddServedNode(CZeloNode* node) { m_servedNodes.push_back(node); }
  const std::vector<CZeloNode*>& ServedNodes() const { return m_servedNodes; }
  // Appended by the manager under its pending lock.
  std::vector<CZeloNode*> m_pendingNodes;
  int32_t TargetHead() const { return m_targetHead.load(); }

  // How long a Transfered event waits for the user-interface thread to take it.
  static constexpr std::chrono::milliseconds kTransferSendTimeout{5000};
  // The largest FcPtrate bitmap copied.
  static constexpr size_t kMaxFcImageBytes = 64u * 1024 * 1024;

 protected:
  CZeloEvents(const ZeloServerKind& kind);
  ~CZeloEvents() override;
  void* queryOther(const platform::com::IID& iid) override;

 private:
  static constexpr size_t kMaxEventArgs = 3;
  using Args = std::array<const platform::com::Variant*, kMaxEventArgs>;
  platform::com::HRESULT Dispatch(platform::com::DISPID id, const Args& args);
  void OnConnected(int32_t status);
  void OnDisconnected(int32_t status);
  void OnCommandEnd(int16_t id, int32_t status);
  void OnModeChanged(CZeloNode* target, const std::string& mode);
  void OnParameterChanged(int16_t id, const std::string& text);
  void OnLiveRedraw(const std::string& text, uint8_t* bitmap);
  // The status word of every connected served node: 1 while live runs.
  void SetLiveStatus(bool started);
  void OnFcPtrate(uint8_t* bitmap);
  void OnTransfered(int16_t head, const int32_t* buffer, uint32_t size);
  void OnSearchEvent(CZeloNode* node, int kind);
  // One step of a node's camera search for the event kind (connected, command end,
  // disconnected): the next search state of the node and the nodes it serves.
  void SearchStep(CZeloNode* node, int kind);
  void PostEvent(int32_t index, platform::window::LPARAM lParam);
  void PostText(CZeloNode* target, int32_t index, const std::string& text, uint16_t low = 0);
  bool Post(CZeloNode* target, int32_t index, uint16_t low, platform::window::LPARAM lParam);
  CZeloNode* FindNode(int32_t head) const;
  CZeloNode* ByTargetHead() const;
  CZeloNode* BySaveHead() const;
  CZeloNode* ByPendingQueue();
  bool IsNodeConnected(const CZeloNode* node) const;
  std::vector<CZeloNode*> AllServed() const;

  const ZeloServerKind& kind_;
  std::recursive_mutex attachLock_;
  CZeloNode* m_node = nullptr;
  CZeloManageBase* m_manager = nullptr;
  CSaveData m_saveData;
  std::vector<uint8_t> m_fcImage;
  std::vector<CZeloNode*> m_servedNodes;
  std::atomic<int32_t> m_targetHead{-1};

  friend class CZeloV6Events;
  friend class CZeloV5Events;
};

class CZeloV6Events : public CZeloEvents {
 public:
  CZeloV6Events() : CZeloEvents(ZeloV6Kind()) {}
};

class CZeloV5Events : public CZeloEvents {
 public:
  CZeloV5Events() : CZeloEvents(ZeloV5Kind()) {}
};

// Total size of a packed bitmap (header, colour table, pixels) whose header checks out within
// `capacity` bytes; 0 when it does not (header size, width, height, bit count, or a size beyond
// the capacity). Sets the header's plane count to 1 and fills in a zero image size.
size_t PackedDibSize(uint8_t* bitmap, size_t capacity);

}  // namespace pelmora
