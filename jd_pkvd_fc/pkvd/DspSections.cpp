#include "jd_pkvd_fc/pkvd/DspSections.h"

#include "jd_pkvd_fc/pkvd/PKVDFormat.h"

namespace jd_pkvd_fc {

BaseDsp::~BaseDsp() = default;
uint32_t BaseDsp::GetTag() const { return kTagDSPP; }
uint32_t BaseDsp::GetRecordLength() const { return 0; }
uint32_t BaseDsp::GetTableLength() const { return 0; }
uint16_t BaseDsp::GetChannel0Value(int) const { return 0; }
uint16_t BaseDsp::GetChannel1Value(int) const { return 0; }
uint16_t BaseDsp::GetChannel2Value(int) const { return 0; }

bool BaseDsp::GetMatrixValues(std::array<int32_t, 9>& out) const {
  out.fill(0);
  return true;
}

GnDsp::GnDsp(std::span<const uint8_t> section, uint32_t layoutVersion)
    : BaseDsp(layoutVersion), m_record(kRecordSize, {}) {
  m_record.CopyRange(section, 0, kBaseSize);
  if (IsExtended()) m_record.CopyRange(section, kBaseSize, kRecordSize - kBaseSize);
}

uint16_t GnDsp::Channel(int entry, int channel) const {
  if (entry < 0 || entry >= kEntries) return 0;
  const size_t base = 152 + 28 * static_cast<size_t>(entry);
  const unsigned shift = m_record.U8(base + 14 + 2 * channel) & 31u;
  const uint64_t value = uint64_t{m_record.U8(base + 20 + 2 * channel)} / 2;
  return static_cast<uint16_t>(value << shift);
}

RgbMatDsp::RgbMatDsp(std::span<const uint8_t> record, std::span<const uint8_t> matrix,
                     uint32_t layoutVersion)
    : BaseDsp(layoutVersion), m_record(kRecordSize, record), m_matrix(kMatrixSize, matrix) {}

int32_t RgbMatDsp::GetColourMatrixWord(int index) const {
  if (index < 0 || index >= 5) return 0;
  return static_cast<int32_t>(m_matrix.U32(4 * static_cast<size_t>(index)));
}

bool RgbMatDsp::GetMatrixValues(std::array<int32_t, 9>& out) const {
  for (size_t i = 0; i < 9; ++i) out[i] = m_record.S16(62 + 2 * i);
  return true;
}

bool RgbMatDsp::GetMatrix(std::array<int16_t, 9>& m) const {
  if (!m_record.Bit(56, 0)) return false;
  for (size_t i = 0; i < 9; ++i) m[i] = m_record.S16(62 + 2 * i);
  return true;
}

void RgbMatDsp::GetMatrix2(std::array<int16_t, 9>& m) const {
  for (size_t i = 0; i < 9; ++i) m[i] = m_matrix.S16(2 + 2 * i);
}

ViDsp::ViDsp() : BaseDsp(kLayoutVi) {}

}  // namespace jd_pkvd_fc
