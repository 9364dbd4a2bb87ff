#include "findkelv/FindScsiListDlg.h"

namespace findkelv {

CFindScsiListDlg::CFindScsiListDlg(CFindOwner& owner) : CFindListDlg(owner, kConnectionKind) {}

void CFindScsiListDlg::Search() {
  if (!ScanPorts()) return;  // stopped
  Finish();
}

int16_t CFindScsiListDlg::CheckDevice(void* record, int32_t targetId) {
  return IdentifyScsiCamera(scan_, *static_cast<FindDeviceEx*>(record), targetId, false);
}

}  // namespace findkelv
