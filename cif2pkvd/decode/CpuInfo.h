#pragma once
// The processor's vendor and family, for choosing a vector form of the decoder stages. This
// build keeps the scalar stages for every processor.

#include <string>

namespace cif2pkvd {

class CpuInfo {
 public:
  CpuInfo();
  const std::string& Vendor() const { return m_vendor; }
  // The processor code of the decoders (-1 when unknown or not that vendor).
  int Code() const { return m_code; }
  // The code from a vendor's family, model and type fields.
  static int CodeOf(int family, int model, int type);

 private:
  std::string m_vendor;
  int m_code = -1;
};

}  // namespace cif2pkvd
