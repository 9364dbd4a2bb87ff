// A NOTE payload written by the class itself (date, code, number, flag, title, items) and the
// default note's payload.

#include "fuzz/common/FuzzSeeds.h"
#include "movie/CstNote.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  using movie::CstNote::Note;
  Note plain;
  plain.ResetDefault();
  Note full;
  full.ResetDefault();
  full.SetYear(2024), full.SetMonth(3), full.SetDay(14), full.SetHour(10), full.SetMinute(20);
  full.SetCodeNumber(7), full.SetNumber(42), full.SetFlag(true), full.SetTitle("crash test 3");
  full.SetItem(0, "front camera"), full.SetItem(1, "\xE6\x97\xA5\xE6\x9C\xAC");
  return {{"default.note", plain.Serialize()}, {"full.note", full.Serialize()}};
}
