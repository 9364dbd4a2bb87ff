#include "fcdl/PlayShutter.h"

#include "jd_pkvd_fc/pkvd/JdFlags.h"

namespace fcdl {

namespace {

constexpr size_t kShutterCode = 1590;
constexpr int32_t kNoValue = -9999;

}  // namespace

int32_t ShutterCode(const jd_pkvd_fc::JdPlay& play) {
  const auto& p = play.GetRecord();
  return jd_pkvd_fc::jd_flags::IntensifierUsed(p) ? kNoValue : p.S16(kShutterCode);
}

int32_t ShutterClass(const jd_pkvd_fc::JdPlay& play) {
  const int32_t code = ShutterCode(play);
  if (code == 0) return 0;
  return code >= 1 && code <= 8 ? -2 : -11;
}

int32_t ShutterValue(const jd_pkvd_fc::JdPlay& play) {
  static constexpr int32_t kValues[9] = {0, 1000, 2000, 5000, 10000, 20000, 50000, 100000, 200000};
  const int32_t code = ShutterCode(play);
  if (code >= 0 && code <= 8) return kValues[code];
  return code == kNoValue ? kNoValue : -1;
}

}  // namespace fcdl
