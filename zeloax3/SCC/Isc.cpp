#include "zeloax3/SCC/Isc.h"

#include <chrono>
#include <thread>

#include "zeloax3/SCC/SccSupport.h"
#include "zeloax3/Threads/ZeloThManage.h"
#include "zeloax3/Util/ZeloReg.h"

namespace zeloax3 {

namespace {

constexpr std::int32_t kEvError = 15;

}  // namespace

CIsc::CIsc(CZeloThreadManager* owner)
    : CScc(owner),
      iscsi_(std::make_unique<v3link::CiSCSIControl>(
          platform::iscsi::IscsiadmPath(), platform::iscsi::InitiatorNameFile(),
          std::chrono::milliseconds(SccIScsiRunTimeout()))),
      address_(owner->connectRequest.address) {
  Login();
}

CIsc::~CIsc() {
  if (loggedIn_ && !iscsi_->LogoutTarget(address_) && node_ != nullptr)
    node_->WriteErrLog("CIsc: " + iscsi_->LastFailure());
}

bool CIsc::Login() {
  loggedIn_ = iscsi_->LoginTarget(address_);
  failure_ = loggedIn_ ? std::string() : iscsi_->LastFailure();
  if (!loggedIn_ && node_ != nullptr) node_->WriteErrLog("CIsc: " + failure_);
  // The target's SCSI device appears some time after the log-in; the device search waits for it.
  if (loggedIn_) std::this_thread::sleep_for(std::chrono::milliseconds(SccIScsiRegDelay()));
  return loggedIn_;
}

void CIsc::ConnectControl(CMsgObject* message) {
  if (!loggedIn_ && !Login()) {
    Post("SIO", kEvError, IntData(kSccIScsiLoginError));
    throw ulvoException(kSccSource, __LINE__, kSccIScsiLoginError, 0, failure_);
  }
  CScc::ConnectControl(message);
}

}  // namespace zeloax3
