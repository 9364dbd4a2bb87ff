#pragma once
// The results of checking requested save or conversion ranges against the recorded ranges,
// scene by scene and block by block (filled by the conversion-range checks, listed by the
// range warning), and the texts of range times with their "---" markers.

#include <cstdint>
#include <string>
#include <vector>

namespace pelmora {

// One side (start or end) of a block's check.
struct PosChkSts {
  double position = 0;  // seconds
  int32_t status = 0;   // 0 inside the recording, 1 outside (clipped), 2 no result

  void Init(double p, int32_t s) {
    position = p;
    status = s;
  }
  void Set(double p, int32_t s) { Init(p, s); }
  int32_t Get(double* p) const {
    if (p) *p = position;
    return status;
  }
};

// One block of one scene: its number (0-based), recorded span and both sides' checks.
struct RangeChkSts {
  explicit RangeChkSts(int16_t block = 0) : blockNo(block) {}
  void SetBegin(double p, int32_t s) { begin.Init(p, s); }
  void SetEnd(double p, int32_t s) { end.Init(p, s); }
  void SetStart(double p, int32_t s) { SetBegin(p, s); }
  int32_t GetStart(double* p) const { return begin.Get(p); }
  int32_t GetEnd(double* p) const { return end.Get(p); }

  int16_t blockNo;
  double blockBegin = 0;
  double blockEnd = 0;
  PosChkSts begin;
  PosChkSts end;
};

// One scene (a recording file): its text and its blocks in check order. Copies are
// independent.
struct SceneRangeSts {
  std::string name;
  std::vector<RangeChkSts> blocks;
};

// A time in seconds as sign, whole seconds, a point and six digits ("+1.234567"); "---" for
// the unset markers kUnsetBeginTime and kUnsetEndTime (compared exactly).
std::string FormatTimeOrDash(double seconds);
// The same with a seventh digit, the tenths of a microsecond ("+1.2345678").
std::string FormatTimeOrDashFine(double seconds);

}  // namespace pelmora
