#pragma once
// The node manager: the one object through which the control reaches its cameras. It reads the
// registered nodes from the node file, builds one thread manager per node for the connection
// type chosen at the control's first Connect (0 TCP, 1 SCSI, 2 iSCSI), keeps the selected node
// (0: every node), and turns every control request into an action for the selected node's
// thread manager, or for every node in turn. Parameter reads are answered from the node's
// catalogue without camera traffic. It owns the camera-discovery object with which the TCP
// addresses are checked before all nodes connect, and the control-interface log "ZeloAxIf".
//
// Used only on the control's thread. Failures are ulvoException records thrown to the control,
// which reports them through ReportException and answers false.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ulvolib/Utility/ulvoException.h"
#include "zeloax3/IF2TT/ZeloFParam.h"
#include "zeloax3/Threads/ConnectionNode.h"
#include "zeloax3/Threads/ZeloControlSite.h"
#include "zeloax3/Threads/ZeloThManage.h"
#include "zeloax3/Util/LogFolders.h"

namespace zeloax3 {

// Get of a node's state with node 0 selected (code 2).
class ZeloGetFuncNotSelect : public ulvoException {
 public:
  ZeloGetFuncNotSelect(const char* file, int line);
};

class CZeloV3 : public CZeloHost {
 public:
  // Connection types (the nDevice argument of the control's Connect).
  static constexpr std::int32_t kTcp = 0;
  static constexpr std::int32_t kScsi = 1;
  static constexpr std::int32_t kIScsi = 2;
  // Error codes.
  static constexpr int kErrUnknownType = 100;
  static constexpr int kErrNoNode = 101;
  static constexpr int kErrNodeZero = 2;
  static constexpr int kErrNotConnected = 4;

  // Reads the nodes, the settings and builds and starts every node's thread manager. Throws
  // ulvoException: 100 unknown connection type, 101 no node registered, RegError when the
  // control's key cannot be opened, or a thread manager's own failure.
  CZeloV3(CZeloControlSite* control, std::int32_t connectionType);
  // Detaches from the response thread, stops and deletes every node, closes the log.
  ~CZeloV3() override;
  CZeloV3(const CZeloV3&) = delete;
  CZeloV3& operator=(const CZeloV3&) = delete;

  // ---- actions: selected node, or every node in turn (result of the last) ----
  // A TCP manager with node 0 selected checks the addresses through the discovery object
  // first (its failures are shown and never stop the connect).
  bool Connect(std::int32_t maxRetry, std::int32_t timeout);
  // Posts the disconnect and waits (pumping the user interface's messages) until every
  // addressed node has disconnected.
  bool Disconnect();
  bool Set(const ZeloFuncParam& value);
  // Ids 1022 and 1072: stored in the catalogue, CommandEnd(node, id, 0) per node.
  bool SetLocal(const ZeloFuncParam& value);
  bool Control(const ZeloFuncParam& value);
  bool Inquiry(std::int32_t parameterId);
  bool InquireAll();
  bool CommandWrite(const std::string& text);
  bool CommandSend();
  // Every node takes the method unless it is saving; false when a node raised.
  bool SetSaveMethod(std::uint16_t method);

  // ---- reads of the selected node (node 0: ZeloGetFuncNotSelect) ----
  bool Get(ZeloFuncParam& value);
  std::uint16_t GetSaveMethod();
  std::uint32_t GetSaveBufferMaxSize();
  void AddSaveBuffer(std::uintptr_t address, std::uint32_t size);
  void ClearAllSaveBuffer();

  std::int32_t GetNodeCount() const { return static_cast<std::int32_t>(managers_.size()); }
  std::int32_t GetConnectedCount() const;
  std::int32_t GetSelectedNode() const { return selected_; }
  void SetSelectedNode(std::int32_t node) { selected_ = node; }
  std::int32_t GetConnectionType() const { return connectionType_; }
  // The thread manager of a 1-based node; null for 0 or a number beyond the nodes.
  CZeloThreadManager* GetNodeThreadManager(std::int32_t node) const;
  const std::vector<CZeloConnectionNode>& Nodes() const { return nodes_; }

  // ---- the control-interface log ----
  // One line of the control-interface log "ZeloAxIf" (when it is open).
  void WriteAxIfLog(const std::string& text);
  void Trace(const std::string& text);
  // "Node [%d]\n", "user error : [%d]%s\n", "os error(last error) : %d\n",
  // "File name : %s line : %d\n" to the debugger output and the log.
  void ReportException(const ulvoException& error, std::int32_t node);

  // ---- CZeloHost (what the thread managers read) ----
  std::string ActLogFolder() const override;
  bool ConnectedSettingsMode() const override;
  void PostResponse(const ZeloRespParam& record) override;
  bool LiveAutoStart() const override;
  bool MultiLiveStart() const override;
  void ControlTrace(const std::string& text) override { Trace(text); }
  std::unique_ptr<CVeyTTThread> CreateChannel(const std::string& name,
                                              CZeloThreadManager* node) override {
    return control_->CreateChannel(name, node);
  }

 private:
  void LoadNodes();
  void ReadSettings();
  // One thread manager per node (heads of one camera under their leader), then the discovery
  // object, then every node's channels started.
  void BuildNodes();
  void Discover(std::int32_t maxRetry, std::int32_t timeout);
  // The addressed thread managers (selected, or all); code 4 for a selected node outside.
  std::vector<CZeloThreadManager*> Addressed() const;
  CZeloThreadManager* Selected(bool allowZero) const;

  std::int32_t connectionType_;
  std::int32_t nodeCount_ = 0;
  std::atomic<std::int32_t> selected_{0};
  std::vector<CZeloConnectionNode> nodes_;
  std::string nodeFileFailure_;  // why the node file could not be read, for the no-node error
  std::vector<std::unique_ptr<CZeloThreadManager>> managers_;
  CZeloControlSite* control_;
  struct Discovery;
  std::unique_ptr<Discovery> discovery_;
  ulvoLogWFile log_{"ZeloAxIf", ulvoLogWFile::kNoNumber, "log"};
};

}  // namespace zeloax3
