#pragma once
// Camera-server managers: the only place in the main program that calls the V6 camera server
// (CZeloV6Manage, WK series) or the V5 camera server (CZeloV5Manage, QV series). A manager owns
// the camera nodes of its generation (one server object per camera, heads of one camera sharing
// it), selects the camera head before each call, registers which node issued a command so that
// the server's completion event reaches that node, and turns every server event into the window
// message registered for its event index, posted to the manager's window.
//
// Node numbers are 1-based; 0 means every node for Command, Inquiry, SetParameter, LiveStart,
// LiveStop and Disconnect. Calls are made on the user-interface thread.
//
// Event messages: wParam carries the node number in its high 16 bits (the low 16 bits are the
// parameter id of CommandEnd and ParameterChanged, the block of FrameChanged, else 0); lParam
// is a number, or an owned text object for the text events (take it with TakeEventText), or an
// owned image copy for FcPtrate (TakeEventImage). An owned object in a message that was posted
// belongs to the receiver; a message that could not be posted frees it at once.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/camctl/CamDevice.h"
#include "common/camctl/FcParams.h"
#include "common/camctl/FindDev.h"
#include "common/camctl/LiveData.h"
#include "platform/window/MessageTarget.h"
#include "ulvolib/Utility/CLockSection.h"

namespace pelmora {

class CZeloNode;

// Command codes of CZeloManageBase::Command.
enum ZeloCommandCode : int {
  kZeloInqAll = 0,
  kZeloView = 1,
  kZeloArm = 2,
  kZeloRec = 3,
  kZeloPlay = 4,
  kZeloLPlay = 5,
  kZeloStop = 6,
  kZeloReady = 7,         // Set 5006 with an empty text
  kZeloSet1557 = 8,       // Set 1557 with an empty text
  kZeloLiveStart = 9,
  kZeloLiveStop = 10,
  kZeloPause = 11,        // V6 only
  kZeloReadyNoSave = 12,  // Set 5007 with an empty text, V6 only
};

// Event indices (keys of the event-message map).
enum ZeloEventIndex : int32_t {
  kEvConnected = 0,
  kEvDisconnected = 1,
  kEvCommandEnd = 2,
  kEvRecStarted = 3,
  kEvRecEnded = 4,
  kEvInqAllEnd = 5,
  kEvModeChanged = 6,
  kEvParameterChanged = 7,
  kEvFrameChanged = 8,
  kEvSaveStarted = 11,
  kEvSaving = 12,
  kEvSaveEnd = 13,
  kEvDrpError = 15,
  kEvDrpWarning = 16,
  kEvLiveStarted = 17,
  kEvLiveStopped = 18,
  kEvAttentionInqEnd = 21,
  kEvArmStarted = 22,
  kEvTransfered = 23,
  kEvSearchEnd = 24,
  kEvFcStart = 25,
  kEvFcIng = 26,
  kEvFcEnd = 27,
  kEvFcPtrate = 28,
  kEvAuxText = 29,  // V6 only
};

// The first default event message (index 0); the defaults count up from it.
inline constexpr uint16_t kFirstEventMessage = 11025;

// The owned objects of the event messages: the receiver takes them over from lParam.
using CamEventText = std::string;
using CamEventImage = std::vector<uint8_t>;
std::unique_ptr<CamEventText> TakeEventText(platform::window::LPARAM lParam);
std::unique_ptr<CamEventImage> TakeEventImage(platform::window::LPARAM lParam);

class CZeloManageBase {
 public:
  using EventMessageMap = std::map<int32_t, uint16_t>;

  CZeloManageBase(const CZeloManageBase&) = delete;
  CZeloManageBase& operator=(const CZeloManageBase&) = delete;
  virtual ~CZeloManageBase();

  // 1 when the server queued the save, 0 for an invalid node, a dispatch failure (reported in a
  // message box) or a negative status returned at once.
  virtual int Save(int16_t node, const std::string& fileName);
  // Node 0: every node that owns a server. 1 done, 0 for a code outside the table, an invalid
  // node, a dispatch failure or a negative status returned at once (the call then ends).
  virtual int Command(int16_t node, int code);
  virtual int Inquiry(int16_t node, int16_t id, const std::string& text);
  virtual int IsConnected(int16_t node);
  virtual int16_t NextNodeNumber();
  // Node 0 refused; an unconnected node is left alone (result 1).
  virtual int SetParameterForHead(int16_t node, int head, int16_t id, const std::string& text);
  // Node 0: every node, connected or not. A single node that is not connected: 0, nothing sent.
  virtual int SetParameter(int16_t node, int16_t id, const std::string& text);
  virtual int GetParameterForHead(int16_t node, int head, int16_t id, std::string& text);
  virtual int GetParameter(int16_t node, int16_t id, std::string& text);
  virtual int LiveStart(int16_t node);
  virtual int LiveStop(int16_t node);
  virtual uint32_t GetNodeStatus(int16_t node);
  virtual int FcSave(int16_t node, const std::string& folder, const std::string& fileName);
  virtual int SetFcType(int16_t node, int16_t type);
  // Puts the conversion settings on the node's server, its own camera head selected first; 1,
  // 0 for an invalid node (nothing put). A failing put raises to the caller.
  virtual int SetConversion(int16_t node, const CFcParams& params);
  // The server's version text (a temporary server object when there is no node).
  virtual std::string GetVersion(std::string& text);
  virtual void SetWindow(platform::window::TargetRef window);
  virtual int SetEventMessage(int32_t index, uint16_t message);
  // The same registration: 1 when the index is in the table (its message replaced), 0 when
  // not (nothing changed).
  int RegisterEventMessage(int32_t index, uint16_t message) { return SetEventMessage(index, message); }
  virtual int DeleteAllNodes();
  // Image-channel operations: the server's status, 0 for an invalid node.
  virtual int32_t PkvdLiveStart(int16_t node);
  virtual int32_t PkvdLiveStop(int16_t node);
  virtual int32_t GetCurrentFrameSize(int16_t node, int32_t block, int64_t frame, int32_t& width,
                                      int32_t& height);
  virtual int32_t GetFrameDIB(int16_t node, int32_t block, int64_t frame, int32_t count,
                              uint8_t* buffer, int32_t bufferSize, int32_t& length);
  virtual int32_t GetMaxFrameSize(int16_t node, int32_t& width, int32_t& height);
  virtual int32_t SetFrameSetting(int16_t node, int32_t block);
  virtual int32_t GetStraddlingFrameType(int16_t node, int32_t block, int64_t frame,
                                         int32_t& timing);

  // Live images of the node's camera head (head 1 for a node without heads); null when no new
  // image arrived, the reader still holds one, or the node is invalid (flag then unchanged).
  virtual CLiveData* GetLiveData(int16_t node, int32_t& ok);
  virtual void ReleaseLiveData(int16_t node, CLiveData* data);
  // Every buffer of the node's camera, in head order; the number of buffers (0 for an invalid
  // node).
  int GetAllLiveData(int16_t node, std::vector<CLiveData*>& data, std::vector<int32_t>& flags);
  void ReleaseAllLiveData(int16_t node, std::vector<CLiveData*>& data);

  // Node 0: every node that owns a server. 1, 0 for an invalid node.
  int Disconnect(int16_t node);
  // The nodes that own a server, in list order.
  void GetServerNodes(std::vector<int16_t>& nodes) const;
  size_t NodeCount() const { return m_nodes.size(); }
  // A copy of the node's device record fields; false for an invalid node.
  bool GetDeviceRecord(int16_t node, CZeloV6Device& out) const;
  bool GetDeviceRecord(int16_t node, CZeloV5Device& out) const;

  // Search connection.
  void PassSearchLock();
  void CheckSearchFinished(int32_t state);
  void FinishSearchConnection();
  bool IsSearchConnecting() const { return m_searchConnecting != 0; }
  // The adapter table the camera search reads (the machine's adapters when none is set).
  void SetSearchAdapters(SearchAdapterSource adapters) { m_searchAdapters = std::move(adapters); }
  const std::string& AttentionMask() const { return m_attMask; }

  // The status that the last Save, Set, Inquiry or mode command returned at once.
  int32_t LastImmediateStatus() const { return m_lastImmediateStatus.load(); }
  const EventMessageMap& EventMessages() const { return m_eventMessages; }
  platform::window::TargetRef Window() const { return m_hWnd; }

  // The locks shared with the event sinks; each is held only around the field it guards
  // (the two words are read under them in const reads as well).
  mutable ulvo::CLockSection m_lockConnected{true};
  mutable ulvo::CLockSection m_lockStatus{true};
  ulvo::CLockSection m_lockPending{true};
  ulvo::CLockSection m_lockSearch{true};

 protected:
  // `eventIndexCount` defaults (30 for V6, 29 for V5).
  explicit CZeloManageBase(int eventIndexCount);

  // A new node of the generation for `record`.
  virtual std::unique_ptr<CZeloNode> CreateNode(const CZeloDeviceRecord& record,
                                                bool ownsServer) = 0;
  // The registry key of the server's settings ("SOFTWARE\VEY\ZELO_V6" ...).
  virtual const char* RegistryKey() const = 0;
  // The server call of command `code` on `node`; false for a code outside the table.
  virtual bool CallCommand(CZeloNode& node, int code, int32_t& status);
  virtual int LastCommandCode() const { return kZeloLiveStop; }

  // Creates the nodes of `records` (numbers written into them) and connects the new servers.
  int ConnectRecords(std::vector<CZeloDeviceRecord*>& records);
  std::string LogFolder() const;

  CZeloNode* Lookup(int16_t node) const;
  // The node's device record, its connected and status words read under their locks.
  void CopyRecord(const CZeloNode& node, CZeloDeviceRecord& out) const;
  // The node serving `node` through its sink: the node itself when it owns a server.
  CZeloNode* OwnerOf(int16_t node) const;
  void SelectHead(CZeloNode& node, int head, bool reportFailure);
  void RegisterPending(CZeloNode& node);
  // Withdraws the registration of a command that failed to start.
  void WithdrawPending(CZeloNode& node);
  bool TakeStatus(int32_t status);

  std::string m_attMask = "FFFFFFFFFFFFFFFF";
  EventMessageMap m_eventMessages;
  std::vector<std::unique_ptr<CZeloNode>> m_nodes;
  platform::window::TargetRef m_hWnd;
  std::atomic<int32_t> m_searchConnecting{0};
  std::atomic<int32_t> m_lastImmediateStatus{0};
  SearchAdapterSource m_searchAdapters;

  friend class CZeloEvents;
};

class CZeloV6Manage : public CZeloManageBase {
 public:
  CZeloV6Manage();
  ~CZeloV6Manage() override;

  // Command for each listed node in order; 1 when every call returned non-zero.
  virtual int CommandList(const std::vector<int16_t>& nodes, int code);
  int ConnectDevices(std::vector<CZeloV6Device>& records);
  int GetDevice(int16_t node, CZeloV6Device& out) const { return GetDeviceRecord(node, out) ? 1 : 0; }
  // The camera search: connection type 0 searches by UDP, 1 to 3 return 0 and leave `out`
  // alone, any other type lists the camera list file. `out` gets one record per camera head;
  // the finder's result (1 or 0).
  int FindDevices(int connectionType, std::vector<CZeloV6Device>& out);

 protected:
  std::unique_ptr<CZeloNode> CreateNode(const CZeloDeviceRecord& record, bool ownsServer) override;
  const char* RegistryKey() const override;
  bool CallCommand(CZeloNode& node, int code, int32_t& status) override;
  int LastCommandCode() const override { return kZeloReadyNoSave; }
};

class CZeloV5Manage : public CZeloManageBase {
 public:
  CZeloV5Manage();
  ~CZeloV5Manage() override;

  int ConnectDevices(std::vector<CZeloV5Device>& records);
  int GetDevice(int16_t node, CZeloV5Device& out) const { return GetDeviceRecord(node, out) ? 1 : 0; }
  // As CZeloV6Manage::FindDevices, for the QV series.
  int FindDevices(int connectionType, std::vector<CZeloV5Device>& out);
  // The start-up search-and-connect: 0 when connections were started, 1 when a node is already
  // connected (nothing done), 2 when no camera head was found to connect.
  int FindAndConnect(int connectionType);

  // Search connection: connects one head of each found camera, inquires its camera
  // information and disconnects it again; index 24 is posted when every node is done.
  int StartSearchConnection(const std::vector<CZeloV5Device>& found);
  void AbortSearchConnection();
  // Stores the node's G_CAMINFO head values into the found-device records (event thread).
  void StoreHeadInfo(int16_t node);
  std::vector<CZeloV5Device> FoundDevices();

 protected:
  std::unique_ptr<CZeloNode> CreateNode(const CZeloDeviceRecord& record, bool ownsServer) override;
  const char* RegistryKey() const override;

  std::vector<CZeloV5Device> m_foundDevices;
};

}  // namespace pelmora
