#include "fcdl/ExposureReference.h"

#include <initializer_list>
#include <string>

#include "jd_pkvd_fc/pkvd/BlockTimeCalc.h"
#include "jd_pkvd_fc/pkvd/JdFlags.h"

namespace fcdl {

namespace {

bool IsDevice(const jd_pkvd_fc::JdGen& gen, std::initializer_list<const char*> codes) {
  const std::string type = gen.GetDeviceType();
  for (const char* c : codes)
    if (type == c) return true;
  return false;
}

template <class Stamp>
void Reference(Stamp& out, const jd_pkvd_fc::JdGen& gen, const jd_pkvd_fc::JdPlay& play,
               const jd_pkvd_fc::JdFsz& fsz, int block, int32_t rate, uint16_t timingWord,
               uint32_t numerator, uint32_t denominator) {
  SectionRecord p = play.GetRecord();
  if (numerator != 0 && denominator != 0) {
    p.PutU16(1590, 0xFFFF);
    p.PutU16(1626, static_cast<uint16_t>(numerator));
    p.PutU32(1632, denominator);
  }
  if (UsesGroupA(gen, play, fsz))
    ExposureTimeA(out, p, block, gen.GetRecord(), fsz.GetRecord());
  else
    ExposureTimeB(out, p, block, rate, timingWord);
}

}  // namespace

bool UsesGroupA(const jd_pkvd_fc::JdGen& gen, const jd_pkvd_fc::JdPlay& play,
                const jd_pkvd_fc::JdFsz& fsz) {
  const SectionRecord& p = play.GetRecord();
  if (IsT45FromVersion25(gen)) return true;
  const uint16_t index = p.U16(1590);
  const bool custom = (index & 0x8000) || jd_pkvd_fc::jd_flags::IntensifierUsed(p);
  const bool open = index == 0 || (custom && p.U16(1626) == 0);
  const uint8_t m58 = fsz.GetRecord().U8(106);
  const bool pen = IsDevice(gen, {"jdp5", "jhp5"});
  return (pen ? m58 != 1 : m58 > 1) && !open && ((p.U32(188) >> 6) & 1u);
}

bool IsT45FromVersion25(const jd_pkvd_fc::JdGen& gen) {
  const uint32_t version = gen.GetRecord().U32(64);
  return IsDevice(gen, {"jdt4", "jdt5"}) && (version >> 16) >= 2 && ((version >> 8) & 0xFF) >= 5;
}

bool ExposureTimeTest(const jd_pkvd_fc::JdGen& gen, const jd_pkvd_fc::JdPlay& play) {
  return jd_pkvd_fc::UsesExposureChangeList(play.GetRecord(), gen.GetRecord());
}

void ExposureReference(BlockStamp& out, const jd_pkvd_fc::JdGen& gen, const jd_pkvd_fc::JdPlay& play,
                       const jd_pkvd_fc::JdFsz& fsz, int block, int32_t rate, uint16_t timingWord,
                       uint32_t numerator, uint32_t denominator) {
  Reference(out, gen, play, fsz, block, rate, timingWord, numerator, denominator);
}

void ExposureReference(ExactStamp& out, const jd_pkvd_fc::JdGen& gen, const jd_pkvd_fc::JdPlay& play,
                       const jd_pkvd_fc::JdFsz& fsz, int block, int32_t rate, uint16_t timingWord,
                       uint32_t numerator, uint32_t denominator) {
  Reference(out, gen, play, fsz, block, rate, timingWord, numerator, denominator);
}

}  // namespace fcdl
