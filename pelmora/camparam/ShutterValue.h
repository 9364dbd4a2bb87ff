#pragma once
// The custom shutter value of the QV detail-settings dialog: a value in `unit` parts of a
// second (10^6 or 10^9), the same in microseconds, and the limits the camera announces per
// position, of which `key` selects the one in force. The dialog owns the record; these are
// the value operations the camera documents and the dialog share.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace pelmora {

// The clock of cameras that count exposure in nanoseconds.
inline constexpr int32_t kShutterNanoClock = 1000000000;

// count x 10^6 / frequency and count x 10^9 / frequency, rounded half up with a 64-bit
// product; 0 for frequency 0.
int64_t ShutterCountToMicros(int64_t count, int32_t frequency);
int64_t ShutterCountToNanos(int64_t count, int32_t frequency);

struct jdShtVal {
  // MulMillionDivRound(value, unit) and MulBillionDivRound(value, unit).
  int32_t MicroSeconds() const;
  int32_t NanoSeconds() const;
  // value = v, then micro = MicroSeconds(); SetValueAndUnit also sets the unit.
  void SetValue(int32_t v);
  void SetValueAndUnit(int32_t v, int32_t u);
  // Reads the camera's shutter information text (G_SHUTINFO 1064): trimmed and split at single
  // blanks; every field after the first sets limits[position - 1] (at least 1). Then the
  // value and unit (a unit below 1 reads as 1) are taken and the record becomes valid. A text
  // without fields changes nothing.
  void ParseShutterInfo(std::string_view text, int32_t v, int32_t u);
  // Clamps the value to the limit in force (in the value's unit, never above the limit
  // itself), stores it and returns it as "%ld".
  std::string FormatValue();
  // limits[key]; a missing position reads as 0 (and is added with 0).
  int32_t CurrentLimit();
  // The count of the key in force (CurrentLimit), as the exposure dialogs ask for it.
  int32_t GetCurrentKeyCount() { return CurrentLimit(); }
  // The base count `value` in microseconds and nanoseconds of the clock `unit`.
  int64_t GetBaseMicros() const { return ShutterCountToMicros(value, unit); }
  int64_t GetBaseNanos() const { return ShutterCountToNanos(value, unit); }
  // The shutter information text with its value and unit (ParseShutterInfo).
  void Set(std::string_view text, int32_t v, int32_t u) { ParseShutterInfo(text, v, u); }

  int32_t valid = 0;                 // 1 once a shutter information text was read
  std::map<int32_t, int32_t> limits;  // position -> limit (at least 1)
  int32_t unit = 1000000;            // 1000000 or 1000000000 parts of a second
  int32_t micro = 0;                 // value in microseconds
  int32_t value = 0;                 // in unit parts of a second
  int32_t key = 0;                   // position of the limit in force (set by the dialog)
};

}  // namespace pelmora
