#pragma once
// Lookup tables from a range of 16-bit inputs to a range of 16-bit outputs, and the two
// companding tables of the pen-camera and Vi converters: CPreDecomp (0..1023 to 0..1023) and
// CPost (0..2048 to 0..511). Every stored value is clamped into the output range.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "jd_pkvd_fc/pkvd/Range.h"

namespace jd_pkvd_fc {

class CLUT {
 public:
  // Throws Range<short>::illegal for an invalid input or output range.
  CLUT(Range<short> input, Range<short> output);
  virtual ~CLUT() = default;

  bool Resize(int n);
  int Size() const { return static_cast<int>(table.size()); }
  int16_t* At(int input) { return table.data() + (input - inMin); }
  int16_t Get(int input) const { return table[static_cast<size_t>(input - inMin)]; }
  // Every entry = clamp(int16(factor x entry)).
  void ScaleEntries(double factor);
  // Entries from..to = clamp(start + trunc(slope (i - from))) (16-bit sum); entries above
  // `to` repeat the entry of `to`. False (nothing written) for a segment outside the table.
  bool FillSegment(double slope, int start, int from, int to);
  // target[i] = entry of (source[i] << shift), the index held to the table; target may be
  // source.
  void Apply(int16_t* target, const int16_t* source, size_t count, int shift) const;
  void Apply8(int16_t* target, const uint8_t* source, size_t count, int shift) const;
  virtual bool Dump(std::ostream& out) const;
  virtual bool DumpToFile(const std::string& path) const;

  std::vector<int16_t> table;
  int16_t inMin, inMax, outMin, outMax;

 protected:
  int16_t Clamp(int v) const;
  int16_t Entry(int index) const;
};

class CPreDecomp : public CLUT {
 public:
  CPreDecomp() : CLUT({0, 1023}, {0, 1023}) {}
  // 2 i up to 235, then 470 + 8 (i - 236), capped at 1023.
  void Build();
};

class CPost : public CLUT {
 public:
  CPost() : CLUT({0, 2048}, {0, 511}) {}
  // k + i up to 470, then a quarter slope from the entry of 470, capped at 511.
  void Build(int k);
};

}  // namespace jd_pkvd_fc
