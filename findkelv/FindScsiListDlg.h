#pragma once
// CFindScsiListDlg: the search over the SCSI ports (connection type 1). The table's texts are
// identification numbers, compared with what each target reports in its Inquiry data; the
// address texts are left exactly as the caller gave them.

#include <cstdint>
#include <string>

#include "findkelv/FindListDlg.h"
#include "findkelv/ScsiPortScan.h"

namespace findkelv {

class CFindScsiListDlg : public CFindListDlg {
 public:
  static constexpr int32_t kConnectionKind = 1;
  // An identification without hexadecimal digits reads as this number.
  static constexpr int32_t kIdStart = 0;

  explicit CFindScsiListDlg(CFindOwner& owner);

  // ScanPorts, then Finish.
  void Search() override;
  // Identifies the extended entry against the camera at the target.
  int16_t CheckDevice(void* record, int32_t targetId) override;
  std::string GetFirstColumnCaption() const override { return "S/N"; }
  void NormalizeAddress(char*) const override {}

  bool ScanPorts() { return scan_.ScanPorts(*this, kIdStart); }
  uint32_t ReadMaxDevices() const { return scan_.ReadMaxDevices(); }
  uint32_t ReadIscsiRegDelay() const { return scan_.ReadIscsiRegDelay(); }
  CScsiPortScan& Scan() { return scan_; }

 private:
  CScsiPortScan scan_;
};

}  // namespace findkelv
