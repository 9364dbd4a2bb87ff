#pragma once
// The iSCSI initiator control of a camera node: logs the workstation's initiator in to the
// camera's target before the node's channels are built, and out again afterwards. It reads the
// initiator's state through its WMIService and changes it by runs of the initiator tool
// (platform/iscsi, iscsiadm). It remembers per camera address the target and session it made
// and keeps the text of its last failure.
//
// The target is the one discovered through a portal whose address equals the camera's address
// exactly (a camera at 10.0.0.1 never takes the target of 10.0.0.12). Every run of the tool is
// bounded and its exit status checked; a run that fails is a failed step.

#include <chrono>
#include <map>
#include <string>

#include "platform/iscsi/Iscsiadm.h"
#include "v3link/WmiService.h"

namespace v3link {

class CiSCSIControl {
 public:
  struct Record {
    std::string address;
    std::string targetName;
    std::string sessionId;
  };

  // The texts of the last failure.
  static constexpr const char* kQueryFailed = "WMIの検索に失敗しました";
  static constexpr const char* kNoInitiator = "iSCSI Initiatorの検索に失敗しました";
  static constexpr const char* kAddPortalFailed = "TargetPotalの登録に失敗しました";
  static constexpr const char* kNoTarget = "Targetの登録に失敗しました";
  static constexpr const char* kLoginFailed = "TargetへのLoginに失敗しました";
  static constexpr const char* kLogoutFailed = "TargetからのLogoutに失敗しました";
  static constexpr const char* kRemovePortalFailed = "TargetPotalの削除に失敗しました";
  static constexpr const char* kNoRecord = "該当するレコードが存在しません";

  // The tool and the initiator-name file are found as platform/iscsi finds them.
  CiSCSIControl();
  // The state service is connected here; a failed connection is not reported (every later
  // query fails).
  CiSCSIControl(std::string program, std::string initiatorFile,
                std::chrono::milliseconds timeout = platform::iscsi::kRunTimeout);
  // Drops the state connection and the records; it does not log out.
  virtual ~CiSCSIControl();

  // The initiator's name; empty (with the failure text) when there is none.
  std::string GetInitiatorName();
  // Discovers the camera's portal, logs in to its target and records the session (an address
  // that already has a record keeps it).
  bool LoginTarget(const std::string& address);
  // Logs out of the recorded session (if any) and deletes the portal's discovery record.
  bool LogoutTarget(const std::string& address);
  // The record of an address (exact, case-sensitive key); false with kNoRecord when there is
  // none, the outputs left as they were.
  bool FindSession(const std::string& address, std::string& cameraAddress, std::string& targetName,
                  std::string& sessionId);

  // The same under the names the V3 control's transports use.
  bool LoginPortal(const std::string& address) { return LoginTarget(address); }
  bool LogoutPortal(const std::string& address) { return LogoutTarget(address); }
  bool FindRecord(const std::string& address, std::string& cameraAddress, std::string& targetName,
                  std::string& sessionId) {
    return FindSession(address, cameraAddress, targetName, sessionId);
  }

  const std::string& LastFailure() const { return failure_; }
  const std::map<std::string, Record>& Sessions() const { return sessions_; }

 private:
  WMIService wmi_;
  platform::iscsi::Iscsiadm tool_;
  std::map<std::string, Record> sessions_;
  std::string failure_;
};

}  // namespace v3link
