#include "jd_pkvd_fc/pkvd/ViPlay.h"

#include <algorithm>

#include "jd_pkvd_fc/pkvd/BaseFsz.h"
#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/PKVDFormat.h"
#include "jd_pkvd_fc/pkvd/src/TextFormat.h"

namespace jd_pkvd_fc {

ViPlay::ViPlay(std::span<const uint8_t> section, uint32_t layoutVersion, std::string deviceType)
    : BasePlay(layoutVersion), m_record(kRecordSize, section) {
  SetDeviceType(std::move(deviceType));
}

uint32_t ViPlay::GetTag() const { return kTagPLAY; }

int32_t ViPlay::GetTotalFrames() const {
  return static_cast<int32_t>(int64_t{GetLastFrame(0)} - GetFirstFrame(0) + 1);
}

void ViPlay::PutEntryRange(int16_t, int32_t first, int32_t last) {
  PutS32(236, first);
  PutS32(240, last);
}

void ViPlay::SetFirstFrame(int16_t block, int32_t frame) {
  SetFirstOverBlocks(block < 0 ? int16_t{-1} : int16_t{0}, frame);
}

void ViPlay::SetLastFrame(int16_t block, int32_t frame) {
  SetLastOverBlocks(block < 0 ? int16_t{-1} : int16_t{0}, frame);
}

BlockStamp ViPlay::GetBlockStamp() const {
  BlockStamp s;
  const int yy = m_record.U8(244);
  s.year = static_cast<uint16_t>(yy < 80 ? 2000 + yy : 1900 + yy);
  s.month = m_record.U8(245);
  s.day = m_record.U8(246);
  s.hour = m_record.U8(247);
  s.minute = m_record.U8(248);
  s.second = m_record.U8(249);
  // Tenths of a millisecond, kept to the half millisecond.
  const int16_t v = m_record.S16(250);
  s.millisecond = static_cast<uint16_t>(v / 10);
  s.fraction = static_cast<uint16_t>(v % 10 != 0 ? 420 : 0);
  return s;
}

std::string ViPlay::GetBlockTimeText(const PlayTextContext&, int16_t) const {
  return StampTimeText(GetBlockStamp());
}
std::string ViPlay::GetBlockTimeTextShort(const PlayTextContext& ctx, int16_t block) const {
  return GetBlockTimeText(ctx, block);
}
std::string ViPlay::GetBlockTimeCode(const PlayTextContext&, int16_t) const {
  return StampTimeCode(GetBlockStamp());
}
std::string ViPlay::GetBlockTimeCodeShort(const PlayTextContext& ctx, int16_t block) const {
  return GetBlockTimeCode(ctx, block);
}

std::string ViPlay::RangeList(bool recorded) const {
  const long first = recorded ? GetRecFirstFrame(0) : GetFirstFrame(0);
  const long last = recorded ? GetRecLastFrame(0) : GetLastFrame(0);
  return detail::Format("1/0 %s %ld..%ld", StampTimeCode(GetBlockStamp()).c_str(), first, last);
}

std::string ViPlay::GetBlockInfoText(const PlayTextContext&) const { return RangeList(true); }
std::string ViPlay::GetPlayRangeText(const PlayTextContext&) const { return RangeList(false); }
std::string ViPlay::GetTriggerTimeList() const { return "1/0 " + StampTimeCode(GetBlockStamp()); }

std::string ViPlay::GetFrameTimeShutter(const PlayTextContext& ctx, int16_t block, int32_t frame,
                                        int32_t* numerator, int32_t* denominator) const {
  if (block != 0) return {};
  int32_t n = -1, d = -1;
  const int32_t code = GetShutterCode();
  if (code == 0) {
    n = 0;
    d = 1;
  } else if (code == -2) {
    if (const auto* vi = dynamic_cast<const ViFsz*>(ctx.fsz)) {
      const int32_t value = vi->GetShutterTableValue(GetShutterTableIndex());
      if (value > 0) {
        n = 1;
        d = value;
      }
    }
  }
  if (numerator) *numerator = n;
  if (denominator) *denominator = d;
  const uint32_t rate = ctx.fsz != nullptr ? ctx.fsz->GetFrameRate() : 0;
  return StampFrameText(MoveStampByFrames(GetBlockStamp(), frame, rate, 840));
}

int16_t ViPlay::GetTriggerMode() const {
  switch (m_record.U16(1490)) {
    case 0: return 2;
    case 1: return 1;
    case 2: return 0;
    case 3:
    case 4: return 3;
    default: return -1;
  }
}

int32_t ViPlay::GetShutterCode() const {
  static const int32_t kCodes[11] = {-9, -8, -7, 0, -6, -5, -4, -3, -2, -2, -2};
  const uint16_t code = m_record.U16(1488);
  return code <= 10 ? kCodes[code] : -10;
}

int32_t ViPlay::GetShutterTableIndex() const {
  const int index = static_cast<int>(m_record.U16(1488)) - 8;
  return (index >= 0 && index <= 2) ? index : -1;
}

int16_t ViPlay::GetWhiteBalance() const {
  switch (m_record.U16(698)) {
    case 0: return 4;
    case 1: return 1;
    case 2: return 2;
    case 3: return 3;
    case 65: return 0;
    default: return -1;
  }
}

int16_t ViPlay::WBGain(int kind, size_t colour) const {
  const size_t preset = kind == 4 ? 0 : (kind == 1 || kind == 3) ? static_cast<size_t>(kind) : 2;
  const size_t at = kRecordingBlock + 966 + 26 * preset + 2 * colour;
  const unsigned exponent = m_record.U8(at);
  const uint64_t mantissa = m_record.U8(at + 6);
  // Any mantissa shifted by more than 16 exceeds what the 16-bit result holds.
  const uint64_t gain = exponent > 16 ? (mantissa != 0 ? UINT64_MAX : 0) : (mantissa << exponent) >> 1;
  return static_cast<int16_t>(std::min<uint64_t>(gain, 32767));
}

int16_t ViPlay::GetGain() const {
  const uint16_t code = m_record.U16(1480);
  return code <= 2 ? static_cast<int16_t>(code * 6) : int16_t{-1};
}

int16_t ViPlay::GetEnhance() const {
  const uint8_t code = m_record.U16(722) & 0xFF;
  return code <= 3 ? static_cast<int16_t>(code * 2) : int16_t{-1};
}

int16_t ViPlay::GetGamma() const {
  static const int16_t kGamma[3] = {2, 4, 0};
  const uint8_t code = m_record.U16(710) & 0xFF;
  return code <= 2 ? kGamma[code] : int16_t{-1};
}

}  // namespace jd_pkvd_fc
