#include "pelmora/camdocs/camsel/NetworkPreCheck.h"

#include "platform/cfgchk/cfgchk.h"

namespace pelmora {

bool CheckNetworkSettings(void* owner, const CamSelSettings& settings) {
  namespace cc = platform::cfgchk;
  std::string folder = settings.programFolder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  constexpr int kCheckOption = 1;
  switch (settings.connectJdType) {
    case 0:
      return cc::Chk_TcpDelAckTicks(owner, settings.regChkWarnEnb) == cc::kSettingsAcceptable;
    case 1:
      return cc::Chk_MaximumSGList(owner, settings.regChkWarnEnb, kCheckOption, folder) == cc::kSettingsAcceptable;
    case 2:
      return cc::Chk_iSCSI(owner, settings.regChkWarnEnb, kCheckOption, folder) == cc::kSettingsAcceptable;
    default:
      return true;
  }
}

}  // namespace pelmora
