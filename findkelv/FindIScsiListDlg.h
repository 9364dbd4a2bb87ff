#pragma once
// CFindIScsiListDlg: the search over iSCSI (connection type 2). The table's addresses are swept
// with echo requests; with a simple table an answer is all that is asked. With an extended
// table every answering address is registered as an iSCSI target portal (so that its cameras
// appear as SCSI devices), the SCSI ports are scanned, and the portals this search registered
// are removed again. A portal that was known before the search (its targets listed, or a
// session to it) is left as it was: it is neither registered again nor removed.

#include <cstdint>
#include <string>
#include <vector>

#include "findkelv/FindTcpListDlg.h"
#include "findkelv/ScsiPortScan.h"
#include "platform/iscsi/Iscsiadm.h"
#include "v3link/IscsiControl.h"

namespace findkelv {

class CFindIScsiListDlg : public CFindTcpListDlg {
 public:
  static constexpr int32_t kConnectionKind = 2;
  // An identification without hexadecimal digits reads as this number.
  static constexpr int32_t kIdStart = -1;

  CFindIScsiListDlg(CFindOwner& owner, CEchoService& echo);
  // Removes any portal the search registered and has not removed yet.
  ~CFindIScsiListDlg() override;

  void Search() override;
  // As the SCSI search, and the camera's network links must carry the entry's address.
  int16_t CheckDevice(void* record, int32_t targetId) override;
  std::string GetFirstColumnCaption() const override { return "S/N"; }

  // Registers every answering address that is a dotted IPv4 address and not known yet, and
  // waits ISCSI_REG_DELAY after each.
  void AddTargetPortals();
  // Logs out of and removes the portals AddTargetPortals registered.
  void RemoveTargetPortals();
  // The portals registered by this search and not removed yet, in the order registered.
  const std::vector<std::string>& AddedPortals() const { return added_; }
  CScsiPortScan& Scan() { return scan_; }

 private:
  // The addresses of the portals the initiator knows now; false when they cannot be listed.
  bool ListKnownPortals(std::vector<std::string>& known);

  CScsiPortScan scan_;
  v3link::CiSCSIControl iscsi_;
  platform::iscsi::Iscsiadm tool_;
  std::vector<std::string> added_;
};

}  // namespace findkelv
