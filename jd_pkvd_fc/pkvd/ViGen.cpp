#include "jd_pkvd_fc/pkvd/ViGen.h"

#include "jd_pkvd_fc/pkvd/PKVDFormat.h"

namespace jd_pkvd_fc {

ViGen::ViGen(std::span<const uint8_t> section) : BaseGen(kLayoutVi), m_record(kRecordSize, section) {}

std::string ViGen::GetDrpType() const {
  std::string type(4, ' ');
  for (size_t i = 0; i < 4; ++i) {
    const uint8_t c = m_record.U8(80 + i);
    type[i] = c == 0 ? ' ' : static_cast<char>(c);
  }
  return type;
}

}  // namespace jd_pkvd_fc
