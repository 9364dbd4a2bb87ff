#pragma once
// The thread manager of one camera node: it builds and owns the node's channels, registers them
// by name, starts and stops them, turns the node manager's requests into messages to the
// node's "API" channel, and holds what the channels of one node share: the connect request,
// the parameter catalogue, the lists of parameter values in flight, the ring of the last 32
// errors, the four node logs ("Error", "CmdNode", "ActNode", "TknNode"), the live report
// ("Bdp-yc<n>.log"), the tt databases and the format-conversion parameters.
//
// Several nodes may be heads of one camera on one connection: the first node of such a group
// (the leader) builds every channel; a later node of the group builds only its "API" channel
// and reaches the leader's channels through the leader.

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ulvolib/Utility/Event.h"
#include "zeloax3/IF2TT/AxTTConverter.h"
#include "zeloax3/IF2TT/DrpParam.h"
#include "zeloax3/IF2TT/ZeloFParam.h"
#include "zeloax3/IMC/FcParams.h"
#include "zeloax3/Threads/ConnectionNode.h"
#include "v3link/IscsiControl.h"
#include "zeloax3/Threads/VeyTTThread.h"
#include "zeloax3/Threads/ZeloRespParam.h"
#include "zeloax3/Util/LogFolders.h"
#include "zeloax3/YC/YcpLog.h"
#include "zeloax3/ttcv3db/ttcv3db.h"

namespace zeloax3 {

// What a thread manager reads of the object that owns the node managers (the control).
class CZeloThreadManager;

class CZeloHost {
 public:
  virtual ~CZeloHost() = default;
  // The folder of the node logs; empty or unusable means the per-user log folder.
  virtual std::string ActLogFolder() const = 0;
  // The translation table between parameter ids and tt commands that the command channels of
  // every node read (one per control, read-only). By default one built for the process.
  virtual const CAxTTConverter& TranslationTable() const;
  // The copy of the connect-time settings mode taken at Connect: whether a ready camera gets
  // the set-all after its first inquiry-all.
  virtual bool ConnectedSettingsMode() const { return false; }
  // A channel of the node ("API", "RMC", "IMC", "YC", "DATAP") when the host brings its own
  // (null: the built-in one); tests put recording or stand-in channels in place this way.
  virtual std::unique_ptr<CVeyTTThread> CreateChannel(const std::string& name, CZeloThreadManager* node) {
    return nullptr;
  }
  // A response record for the control's response thread (dropped when there is none).
  virtual void PostResponse(const ZeloRespParam& record) {}
  // The control's live settings: live views resume by themselves once open; the cameras take
  // turns in multi-live mode.
  virtual bool LiveAutoStart() const { return true; }
  virtual bool MultiLiveStart() const { return false; }
  // A line of the control-interface log.
  virtual void ControlTrace(const std::string& text) {}
};

// The node's connect request, built from its node record. The transport writes the link
// fields from the camera's configuration record before anything reads them.
class ZeloConnectParam : public ZeloFuncParam {
 public:
  explicit ZeloConnectParam(const CZeloConnectionNode& node);

  std::string name;
  std::string deviceType;
  std::string third;    // the camera's serial number in decimal
  std::string address;  // the camera's address
  std::uint16_t number1 = 0;
  std::uint16_t number2 = 0;
  std::array<std::uint8_t, 4> linkAddress{};  // a link of type 1 or 3: its address, reversed
  std::array<std::uint8_t, 6> linkUla{};      // its hardware address
  std::uint32_t linkWord = 0;                 // a link of type 2: the first byte of its address
  std::array<std::uint8_t, 6> secondUla{};    // its hardware address
  std::uint32_t connectCounter = 1000;        // 0 from the first connect request on
  std::uint16_t headNumber = 0;               // the fifth field in decimal, else 0
  std::uint8_t useControlConnection = 1;      // the transport opens the control connection
};

class CZeloThreadManager : public CThreadManager {
 public:
  static constexpr std::size_t kErrorRingSize = 32;
  // Connection types.
  static constexpr std::int32_t kTcp = 1;
  static constexpr std::int32_t kScsi = 2;
  static constexpr std::int32_t kIScsi = 3;

  // The common part of every manager (everything but the channels). Throws ulvoException when
  // the tt database settings cannot be read or the databases they name cannot be loaded.
  CZeloThreadManager(CZeloHost* host, std::int32_t node, const CZeloConnectionNode& record,
                     CZeloThreadManager* parent);
  // Its owner stops the channels (StopThreads) before it deletes the manager; the destructor
  // stops any that still run.
  ~CZeloThreadManager() override;

  virtual std::int32_t GetConnectType() const = 0;

  void WriteActLog(const std::string& text) override { actLog.Write(text); }
  bool ActLogOn() const override { return actLog.IsOpen(); }
  void WriteErrLog(const std::string& text) override { errorLog.Write(text); }
  // "%s  OS error = %d  User error = %d  File name = %s  File line = %d\n" to the debugger
  // output and the Error log.
  void OnError(const ulvoException& error) override;
  // Files the error in the ring; with `notify` posts 1055 (the ring slot) to "API".
  void ReportError(const char* sender, const ulvoException& error, bool notify) override;
  std::int32_t NodeNumber() const override { return nodeNumber; }
  // The multi-head flag of the group's leader.
  std::uint8_t LargeMemoryFlag() const override;

  // A channel of this node, else of the group's leader.
  CVeyTTThread* GetChannel(const std::string& name) const override;
  ulvo::CMessageQueue* GetChannelQueue(const std::string& name) const override;

  // Head groups. RegisterNode is false when the head number is already registered.
  bool RegisterNode(std::uint32_t head, CZeloThreadManager* manager);
  // The manager registered under the head number, or this manager.
  CZeloThreadManager* GetNodeManager(std::uint32_t head);
  CZeloThreadManager* Parent() const { return parent; }

  // Requests of the node manager: "CONNECT", "DISCONNECT" (no value), "INQALL", "CTRL", "SET",
  // "INQ". Posts one message to "API"; false for an unknown action or a missing value.
  bool Request(const std::string& action, const ZeloFuncParam* value = nullptr);
  // "CMDS": the packet channel sends what it holds. "CMDW": a tt command text for the packet
  // channel in a record of the command channel's send ring, with the node's head number;
  // refused (false, written to the command log) while the command channel has no free record.
  bool CommandText(const std::string& action, const std::string& text);
  // True while a download runs: the API channel's saving flag, or camera mode 8 in the
  // catalogue.
  bool IsSaving() const;
  // Stores the save method unless a download runs.
  void SetSaveMethod(std::int16_t method);
  // The caller's buffers of a memory save, handed to the download channel of the node's
  // connection (ignored while a download runs or without a download channel).
  void AddSaveBuffer(std::uintptr_t address, std::uint32_t size);
  void ClearSaveBuffers();
  // A filled buffer of a memory save the container has consumed goes back to the download
  // channel, and the channel asks for the next block (response thread).
  void ReleaseSaveBuffer(void* block);
  bool RequestSaveBlock(std::uint32_t argument);

  // The request list (the API channel's pending requests) and the transit list (values handed
  // between channels); entries in insertion order, searched from the oldest.
  ZeloFuncParam* ReserveRequest(const ZeloFuncParam& value);
  // The first entry of the id (3037 also matches 3016 and 3017) whose sequence is `key`.
  ZeloFuncParam* FindRequest(std::int32_t parameterId, std::int32_t key);
  ZeloFuncParam* FindRequestLike(const ZeloFuncParam& value);
  ZeloFuncParam* FindParameter(std::int32_t parameterId);
  // The first entry made before the tick count (unsigned comparison).
  ZeloFuncParam* FindExpiredRequest(std::uint32_t tick);
  ZeloFuncParam* FindStale(std::uint32_t tick) { return FindExpiredRequest(tick); }
  bool ReleaseRequest(const ZeloFuncParam& value);
  // Copies of the waiting requests, oldest first (taken under the list's lock).
  std::vector<ZeloFuncParam> PendingRequests();
  // Whether the request is still in the list.
  bool HoldsRequest(const ZeloFuncParam* request);
  // Runs `f` on a request of the list under the list's lock; false when it is not there.
  template <class F>
  bool EditRequest(ZeloFuncParam* request, F&& f) {
    std::lock_guard guard(requestLock);
    for (auto& entry : requests)
      if (entry.get() == request) {
        f(*entry);
        return true;
      }
    return false;
  }
  // Runs `f` on the first request of the id under the list's lock; false when there is none.
  template <class F>
  bool EditParameter(std::int32_t parameterId, F&& f) {
    std::lock_guard guard(requestLock);
    for (auto& entry : requests)
      if (entry->funcId == parameterId) {
        f(*entry);
        return true;
      }
    return false;
  }
  ZeloFuncParam* PushParameter(const ZeloFuncParam& value);
  bool ReleaseParameter(const ZeloFuncParam& value);
  bool RemoveAnswered(const ZeloFuncParam& value) { return ReleaseParameter(value); }

  // The error's line ("%s  OS error = ..." as OnError writes it) to the debugger output and the
  // Error log, without an error event.
  void TraceError(const ulvoException& error) { OnError(error); }
  // The head number of the node (the fifth field of its record; 0 for a single-head camera):
  // the node number under which the command channel serves it.
  std::int32_t HeadNumber() const { return connectRequest.headNumber; }

  // A copy of an error ring slot, taken under the ring's lock (the slot of a 1055 message).
  ulvoException CopyError(const void* slot) const;
  // Copies of the filed errors, oldest first.
  std::vector<ulvoException> RecentErrors() const;

  // One line of the live report (nothing while the report is off).
  void WriteLiveReport(const CYcpLog& record);
  // The records of live images handed to the API channel and not yet fired as LiveRedraw.
  void AppendYcLog(const CYcpLog& record);
  void ClearYcLog();
  // The newest delivered-image record gets its event time and goes to the live report.
  void StampLiveFrame();
  bool LiveReportEnabled() const { return liveReportEnabled; }
  const std::string& LiveReportName() const { return liveReportName; }

  const std::int32_t nodeNumber;
  CZeloHost* const host;
  CDrpParameter catalogue;
  ZeloConnectParam connectRequest;
  std::atomic<std::uint8_t> connected{0};
  ulvoLogWFile errorLog;
  ulvoLogWFile cmdLog;
  ulvoLogWFile actLog;
  ulvoLogWFile tknLog;
  ulvo::Event disconnectEvent{0};
  std::atomic<std::uint8_t> multiHead{0};
  std::atomic<bool> saving{false};  // the API channel's saving flag
  std::atomic<std::int16_t> saveMethod{0};
  std::atomic<std::uint32_t> saveBufferMaxSize{0};
  std::unique_ptr<ttcv3db> ttDatabases;
  // The conversion settings: the container's thread writes them and the download channel
  // copies them, both under fcLock.
  CFcParams fcParams;
  mutable std::mutex fcLock;
  CFcParams CopyFcParams() const {
    std::lock_guard guard(fcLock);
    return fcParams;
  }

 protected:
  // Builds a channel and registers it under its name: a failure becomes ulvoException with
  // `userError` and "Can't create <label>. ".
  template <class Channel>
  void CreateChannel(const char* name, int userError, const char* label);
  // Rows 1 to 5 of the channel table: API, and for a leader RMC, IMC, YC and DATAP.
  void CreateCommonChannels();

 private:
  void OpenLogs();
  void RegisterHead();
  void ReadTtDatabases();
  template <class F>
  ZeloFuncParam* FindIn(std::list<std::unique_ptr<ZeloFuncParam>>& list, std::mutex& lock,
                        F&& match);

  CZeloThreadManager* parent;
  std::map<std::uint32_t, CZeloThreadManager*> nodeMap;
  std::list<std::unique_ptr<ZeloFuncParam>> requests;
  std::mutex requestLock;
  std::list<std::unique_ptr<ZeloFuncParam>> transit;
  std::mutex transitLock;
  std::vector<ulvoException> errorRing;
  std::size_t errorIndex = 0;
  std::size_t errorCount = 0;
  mutable std::mutex errorLock;
  bool liveReportEnabled = false;
  std::string liveReportName;
  std::FILE* liveReport = nullptr;
  std::vector<CYcpLog> pendingLive;
  std::mutex liveLock;
};

// A TCP node: every channel and the seven socket threads of its connection.
class CZeloTcpThreadManager : public CZeloThreadManager {
 public:
  CZeloTcpThreadManager(CZeloHost* host, std::int32_t node, const CZeloConnectionNode& record,
                        CZeloThreadManager* parent);
  std::int32_t GetConnectType() const override { return kTcp; }
};

// SCSI and iSCSI nodes: the channels above the transport; their transport and control
// connection join them with the SCSI transports.
class CZeloScsiThreadManager : public CZeloThreadManager {
 public:
  CZeloScsiThreadManager(CZeloHost* host, std::int32_t node, const CZeloConnectionNode& record,
                         CZeloThreadManager* parent);
  std::int32_t GetConnectType() const override { return kScsi; }
};

// An iSCSI node: before its channels are built, the workstation's initiator logs in to the
// camera's target (only when the node has a camera address), and the node then waits the
// log-in delay (ISCSI_REG_DELAY, milliseconds) for the target's device to appear; the
// initiator logs out again when the node goes, after its channels have stopped.
class CZeloIScsiThreadManager : public CZeloThreadManager {
 public:
  CZeloIScsiThreadManager(CZeloHost* host, std::int32_t node, const CZeloConnectionNode& record,
                          CZeloThreadManager* parent);
  ~CZeloIScsiThreadManager() override;
  std::int32_t GetConnectType() const override { return kIScsi; }

  // Logs the initiator in to the camera's target; false (with the initiator's failure text)
  // when that failed or the node has no camera address.
  bool LoginCamera();
  bool LoggedIn() const { return loggedIn_; }
  const std::string& LoginFailure() const { return loginFailure_; }

  std::unique_ptr<v3link::CiSCSIControl> iscsi;
  std::uint32_t loginDelayMs = 100;

 private:
  bool loggedIn_ = false;
  std::string loginFailure_;
};

}  // namespace zeloax3
