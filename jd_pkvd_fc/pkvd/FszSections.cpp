#include "jd_pkvd_fc/pkvd/FszSections.h"

#include "jd_pkvd_fc/pkvd/PKVDFormat.h"

namespace jd_pkvd_fc {

// ---- JD and F2 ----

GnFsz::GnFsz(std::span<const uint8_t> section, uint32_t layoutVersion)
    : BaseFsz(layoutVersion), m_record(kRecordSize, section) {
  SetLineCount(m_record.S16(54));
}

int32_t GnFsz::GetDispHeight() const {
  return GetCropFlag() ? ToDispHeight(GetLineCount()) : m_record.S16(62);
}

int32_t GnFsz::ToDispHeight(int32_t height) const {
  return GetCropFlag() ? CroppedToDisp(height) : height;
}

int32_t GnFsz::FromDispHeight(int32_t displayHeight) const {
  return GetCropFlag() ? CroppedFromDisp(displayHeight) : displayHeight;
}

// ---- QV and WK ----

CfszdtFsz::CfszdtFsz(std::span<const uint8_t> record, bool swap)
    : BaseFsz(0xFFFFFFFFu), m_record(kRecordSize, record) {
  if (swap) {
    const uint16_t w = m_record.U16(8), h = m_record.U16(10);
    m_record.PutU16(8, h);
    m_record.PutU16(10, w);
    const uint16_t dw = m_record.U16(16), dh = m_record.U16(18);
    m_record.PutU16(16, dh);
    m_record.PutU16(18, dw);
  }
  SetLineCount(m_record.S16(10));
}

int32_t WkFsz::GetDispWidth() const {
  return GetDispEqualsFrame() ? GetWidth() : CfszdtFsz::GetDispWidth();
}

int32_t WkFsz::GetDispHeight() const {
  return GetDispEqualsFrame() ? GetHeight() : CfszdtFsz::GetDispHeight();
}

// ---- v4 ----

v4Fsz::v4Fsz(std::span<const uint8_t> playRecord, uint32_t layoutVersion)
    : BaseFsz(layoutVersion), m_record(kRecordSize, playRecord) {
  SetLineCount(m_record.S16(454));
}

// ---- vi ----

ViFsz::ViFsz(std::span<const uint8_t> record) : BaseFsz(kLayoutVi), m_record(kRecordSize, record) {
  SetLineCount(static_cast<int16_t>(m_record.S16(122) - m_record.S16(118)));
}

uint32_t ViFsz::GetFrameLength() const {
  return static_cast<uint32_t>(int64_t{GetWidth()} * GetHeight());
}

int32_t ViFsz::ToDispHeight(int32_t lines) const {
  const int32_t d = 2 * lines - 2;
  return d < 0 ? 0 : d;
}

int32_t ViFsz::FromDispHeight(int32_t a) const {
  const int32_t h = a >> 1;
  return h != 0 ? h + 1 : 0;
}

void ViFsz::SetWidthRange(int32_t first, int32_t last) {
  m_record.PutS16(116, static_cast<int16_t>(first >> 2));
  m_record.PutS16(120, static_cast<int16_t>(last >> 2));
}

void ViFsz::SetHeightRange(int32_t first, int32_t last) {
  m_record.PutS16(118, static_cast<int16_t>(first >> 2));
  m_record.PutS16(122, static_cast<int16_t>(last >> 2));
}

int32_t ViFsz::GetShutterTableValue(int32_t index) const {
  if (index < 0 || index >= kShutterTableEntries) return -1;
  return static_cast<int32_t>(m_record.U32(188 + 4 * static_cast<size_t>(index)));
}

Zr2Fsz::Zr2Fsz(std::span<const uint8_t> record) : ViFsz(record) {
  const int32_t recordedLines = GetLineCount();
  SetCropFlag(true);
  SetLineCount(240);
  // Lines above the 240 shown; a record with fewer lines has nothing to skip.
  const int64_t offset = int64_t{recordedLines - 240} * GetWidth();
  SetImageOffset(offset > 0 ? static_cast<uint32_t>(offset) : 0);
}

int32_t Zr2Fsz::GetShutterTableValue(int32_t shutter) const {
  return int64_t{shutter} > int64_t{GetFrameRate()} ? shutter : 0;
}

}  // namespace jd_pkvd_fc
