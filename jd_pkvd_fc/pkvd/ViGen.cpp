#include "jd_pkvd_fc/pkvd/ViGen.h"

#include "jd_pkvd_fc/pkvd/DeviceCodes.h"
#include "jd_pkvd_fc/pkvd/PKVDFormat.h"

namespace jd_pkvd_fc {

ViGen::ViGen(std::span<const uint8_t> section) : BaseGen(kLayoutVi), m_record(kRecordSize, section) {}

std::string ViGen::GetDrpType() const {
  char word[4];
  for (size_t i = 0; i < 4; ++i) word[i] = static_cast<char>(m_record.U8(kDeviceWordOffset + i));
  return TranslateDeviceCode(word, sizeof word);
}

}  // namespace jd_pkvd_fc
