#pragma once
// The "[CONV_PARAM]" block of a QV conversion's information text: one "key=value" line per
// conversion setting in the key order of the conversion-parameter file, with the values of the
// QV recording (its play and frame-size sections, the colour converter's current settings) and
// the range entry under "BEGIN_FRAME" chosen by the record mode: one range over block 0, one
// from the first to the last block with frames (burst), or one numbered group per block with
// frames (multi-trigger). The three white-balance lines take 128 characters together (spaces
// after the green gain), so an AVI text stream can be rewritten in place with new gains.

#include <cstdint>
#include <string>

#include "fcdl/CnvPrmsStr.h"
#include "zelov56/Util/FcParams.h"

namespace jd_pkvd_fc {
class BaseFc;
}

namespace zelov56 {

class QvPkvHed;
class QvFrameInfo;

// What the block is made from: the converter's parameters, complete header, frame information
// (bound to the header), colour converter (may be missing: its values print as the defaults) and
// the output writer's type text.
struct QvCnvSources {
  const CFcParams* params = nullptr;
  const QvPkvHed* header = nullptr;
  QvFrameInfo* info = nullptr;
  const jd_pkvd_fc::BaseFc* colour = nullptr;
  std::string fileType;
};

class QvCnvPrmsStr : public fcdl::cnv_prms_str {
 public:
  static constexpr size_t kWhiteBalanceArea = 128;
  // Empty (no entries) without parameters, a complete header or frame information.
  explicit QvCnvPrmsStr(const QvCnvSources& sources);

  // The range entry by record mode; times of the frames relative to their reference, computed
  // without stamps or the second reference (the frame information is left as it was).
  static std::string RangeText(const QvPkvHed& header, QvFrameInfo& info);
  // A signed time in microseconds as "+s.uuuuuu" (seconds with at least `secondDigits` digits).
  static std::string TimeText(int64_t microseconds, int secondDigits);

 private:
  fcdl::ConvTextSources none_;
};

}  // namespace zelov56
