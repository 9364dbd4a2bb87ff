#pragma once
// Texts of a recording's play section as the control writes them: the block lists with
// each block's (corrected) trigger time and frame range, the trigger list of the event
// entries, the shutter and the trigger mode; and the heading of a recording-information list.
//
// A block text is the block count, then per block "/<i> <time> <first>..<last>", the time as
// "yymmddhhmmss mmm sss" (the last field the raw count, or microseconds in the microsecond
// forms).

#include <cstdint>
#include <string>

#include "jd_pkvd_fc/pkvd/ETimeSections.h"
#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/GenSections.h"
#include "jd_pkvd_fc/pkvd/JdPlay.h"

namespace fcdl {

// What the corrected block texts need beside the play section.
struct BlockTextSources {
  const jd_pkvd_fc::JdGen* gen = nullptr;
  const jd_pkvd_fc::JdFsz* fsz = nullptr;
  const jd_pkvd_fc::CJdETime* etime = nullptr;  // may be absent
  int32_t rate = 0;          // recording frame rate
  uint8_t timingByte = 0;    // frame-size byte at 107
  uint16_t timingWord = 0;   // general word at 280, bits 4 to 6
  bool correction = false;   // refer the times to the exposure
  int32_t frame = 0;         // frame of block 0 whose exposure pair is used
};

// The stored stamps, raw counts, without frames ("/%d %s").
std::string BlockTimesRaw(const jd_pkvd_fc::JdPlay& play);
// Tick-form corrections with the recorded or the transferred ranges.
std::string BlockTextTicks(const jd_pkvd_fc::JdPlay& play, const BlockTextSources& s);
std::string TransferTextTicks(const jd_pkvd_fc::JdPlay& play, const BlockTextSources& s);
// Nanosecond-form corrections rounded to microseconds.
std::string BlockTextMicros(const jd_pkvd_fc::JdPlay& play, const BlockTextSources& s);
std::string TransferTextMicros(const jd_pkvd_fc::JdPlay& play, const BlockTextSources& s);
// The tick-form exposure reference without an exposure pair whenever the correction is on;
// the stored stamps otherwise. Transferred ranges.
std::string TransferTextReference(const jd_pkvd_fc::JdPlay& play, const BlockTextSources& s);
// The same text; the form whose callers hold no further argument.
inline std::string TransferTextReferenceShort(const jd_pkvd_fc::JdPlay& play,
                                              const BlockTextSources& s) {
  return TransferTextReference(play, s);
}

// "<n>/" then "<first transferred> <time>/" for every valid entry 1..15 (raw counts).
std::string TriggerList(const jd_pkvd_fc::JdPlay& play);
// "OPEN", "<n>us" (custom exposure, or the frame time when the frame time is the exposure),
// "?us" (custom without a denominator), or the thousands text of the shutter value.
std::string ShutterText(const jd_pkvd_fc::JdPlay& play, const jd_pkvd_fc::JdGen& gen,
                        const jd_pkvd_fc::JdFsz& fsz);
// "START", "CENTER", "END", "CUSTOM", "BURST", "LINEAR" or "???".
std::string TriggerModeText(const jd_pkvd_fc::JdPlay& play);

// The heading of a recording-information list by recording mode: 1 event, 2 burst, 3 and 4
// multi-trigger, any other normal.
std::string RecInfHeading(int kind);

}  // namespace fcdl
