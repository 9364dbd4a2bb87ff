#include "pelmora/setdlg/SetBBSensorGainLink.h"

#include "pelmora/camdocs/voka/V4ChildFrame.h"
#include "pelmora/setdlg/SetBBSensorGainDlg.h"

namespace pelmora {

SetBBSensorGainLink::SetBBSensorGainLink(CSetBBSensorGainDlg& dialog) {
  V4FrameHosts& hosts = CurrentV4FrameHosts();
  enableBlackBalance_ = hosts.enableBlackBalance;
  enableSensorGain_ = hosts.enableSensorGain;
  selectSensorGain_ = hosts.selectSensorGain;
  hosts.enableBlackBalance = [before = enableBlackBalance_, &dialog](bool on) {
    if (before) before(on);
    dialog.EnableBlackBalance(on);
  };
  hosts.enableSensorGain = [before = enableSensorGain_, &dialog](bool on) {
    if (before) before(on);
    dialog.EnableSensorGain(on);
  };
  hosts.selectSensorGain = [before = selectSensorGain_, &dialog](int index) {
    if (before) before(index);
    dialog.SelectSensorGain(index);
  };
}

SetBBSensorGainLink::~SetBBSensorGainLink() {
  V4FrameHosts& hosts = CurrentV4FrameHosts();
  hosts.enableBlackBalance = enableBlackBalance_;
  hosts.enableSensorGain = enableSensorGain_;
  hosts.selectSensorGain = selectSensorGain_;
}

}  // namespace pelmora
