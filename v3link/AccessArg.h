#pragma once
// The access argument: what a channel hands a transport thread for one transfer, a descriptor
// of the frame to build and the data the frame carries (a packet list, a download or live
// request record, all borrowed).

#include <cstdint>
#include <memory>

#include "v3link/Token.h"

namespace v3link {

class CAccessArg {
 public:
  explicit CAccessArg(std::unique_ptr<CTokenDevCtrl> descriptor)
      : devCtrl(std::move(descriptor)) {}
  virtual ~CAccessArg() = default;
  CAccessArg(const CAccessArg&) = delete;
  CAccessArg& operator=(const CAccessArg&) = delete;

  std::unique_ptr<CTokenDevCtrl> devCtrl;  // owned
  void* data = nullptr;                    // borrowed
  std::uint32_t word = 0;                  // 0 when handed out; the transport's own use after
};

// Over TCP: a TCP descriptor with all fields zero.
class CSockAccessArg : public CAccessArg {
 public:
  CSockAccessArg() : CAccessArg(std::make_unique<CTcpTokenDevCtrl>()) {}
};

// Over SCSI: a SCSI descriptor with all fields zero.
class CScsiAccessArg : public CAccessArg {
 public:
  CScsiAccessArg() : CAccessArg(std::make_unique<CScsiTokenDevCtrl>()) {}
};

}  // namespace v3link
