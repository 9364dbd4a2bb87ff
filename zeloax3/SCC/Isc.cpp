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
    : CScc(owner), iscsiNode_(dynamic_cast<CZeloIScsiThreadManager*>(owner)) {}

bool CIsc::LoggedIn() const { return iscsiNode_ != nullptr && iscsiNode_->LoggedIn(); }

std::string CIsc::LoginFailure() const { return iscsiNode_ ? iscsiNode_->LoginFailure() : std::string(); }

void CIsc::ConnectControl(CMsgObject* message) {
  if (iscsiNode_ != nullptr && !iscsiNode_->connectRequest.address.empty() && !iscsiNode_->LoggedIn()) {
    if (!iscsiNode_->LoginCamera()) {
      Post("SIO", kEvError, IntData(kSccIScsiLoginError));
      throw ulvoException(kSccSource, __LINE__, kSccIScsiLoginError, 0, iscsiNode_->LoginFailure());
    }
    // The target's device appears some time after the log-in.
    std::this_thread::sleep_for(std::chrono::milliseconds(iscsiNode_->loginDelayMs));
  }
  OnCtlpConnect(message);
}

}  // namespace zeloax3
