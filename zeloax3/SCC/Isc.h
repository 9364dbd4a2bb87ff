#pragma once
// The transport channel of an iSCSI node: a SCSI channel whose camera is a target the
// workstation's initiator logs in to first. The log-in is made when the channel is built and,
// when that failed, again at each connect; a connect without a session fails at once (the node
// reports a failed connection with the initiator's failure text). The session ends with the
// channel.

#include <memory>
#include <string>

#include "v3link/IscsiControl.h"
#include "zeloax3/SCC/Scc.h"

namespace zeloax3 {

inline constexpr int kSccIScsiLoginError = 806;

class CIsc : public CScc {
 public:
  explicit CIsc(CZeloThreadManager* owner);
  ~CIsc() override;

  void ConnectControl(CMsgObject* message) override;

  bool LoggedIn() const { return loggedIn_; }
  const std::string& LoginFailure() const { return failure_; }

 private:
  bool Login();

  std::unique_ptr<v3link::CiSCSIControl> iscsi_;
  std::string address_;
  bool loggedIn_ = false;
  std::string failure_;
};

}  // namespace zeloax3
