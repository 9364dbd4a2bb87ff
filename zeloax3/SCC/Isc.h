#pragma once
// The transport channel of an iSCSI node: a SCSI channel whose camera is a target the
// workstation's initiator has logged in to (the node's thread manager logs in before it builds
// its channels). When that log-in failed it is tried again at each connect, and a connect
// without a session fails at once (the node reports a failed connection with the initiator's
// failure text). A node without a camera address searches the SCSI ports as they are.

#include <string>

#include "zeloax3/SCC/Scc.h"

namespace zeloax3 {

inline constexpr int kSccIScsiLoginError = 806;

class CZeloIScsiThreadManager;

// The iSCSI channel changes nothing of the SCSI channel's handler.
using CIscHandler = CSccHandler;

class CIsc : public CScc {
 public:
  explicit CIsc(CZeloThreadManager* owner);

  void ConnectControl(CMsgObject* message) override;  // the log-in first, then OnCtlpConnect

  bool LoggedIn() const;
  std::string LoginFailure() const;

 private:
  CZeloIScsiThreadManager* iscsiNode_;  // null when the owner is no iSCSI node
};

}  // namespace zeloax3
