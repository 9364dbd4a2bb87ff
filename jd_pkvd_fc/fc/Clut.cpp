#include "jd_pkvd_fc/fc/Clut.h"

#include <algorithm>
#include <fstream>
#include <ostream>

#include "jd_pkvd_fc/fc/src/Vectorised.h"
#include "ulvolib/Utility/TableLookUp.h"

namespace jd_pkvd_fc {

namespace {

constexpr size_t kChunk = 256;

// Table indices of n values: (v << shift) - first, held to 0 .. last.
template <typename T>
FC_INLINE void Indices(const T* __restrict source, uint16_t* __restrict index, size_t n, int shift, int first,
                       int last) {
  for (size_t i = 0; i < n; ++i) index[i] = static_cast<uint16_t>(std::clamp((source[i] << shift) - first, 0, last));
}

FC_HOT void IndexChunk(const int16_t* source, uint16_t* index, size_t n, int shift, int first, int last) {
  Indices(source, index, n, shift, first, last);
}

FC_HOT void IndexChunk(const uint8_t* source, uint16_t* index, size_t n, int shift, int first, int last) {
  Indices(source, index, n, shift, first, last);
}

// target[i] = table[(source[i] << shift) - first], the index held to the table (0 from an empty
// one). The entries are looked up a chunk at a time through 16-bit indices (every table of a
// 16-bit input range has at most 65536 entries); a longer table goes entry by entry.
template <typename T>
void LookUpAll(const std::vector<int16_t>& table, int first, int16_t* target, const T* source, size_t count,
               int shift) {
  const int last = static_cast<int>(table.size()) - 1;
  if (table.empty()) {
    std::fill_n(target, count, int16_t{0});
  } else if (table.size() > 65536) {
    for (size_t i = 0; i < count; ++i)
      target[i] = table[static_cast<size_t>(std::clamp((source[i] << shift) - first, 0, last))];
  } else {
    const auto* entries = reinterpret_cast<const uint16_t*>(table.data());
    uint16_t index[kChunk];
    for (size_t i = 0; i < count; i += kChunk) {
      const size_t m = std::min(kChunk, count - i);
      IndexChunk(source + i, index, m, shift, first, last);
      ulvo::LookUp16(entries, index, reinterpret_cast<uint16_t*>(target + i), static_cast<int>(m));
    }
  }
}

}  // namespace

CLUT::CLUT(Range<short> input, Range<short> output)
    : inMin(input.first), inMax(input.last), outMin(output.first), outMax(output.last) {
  table.assign(input.IsEmpty() ? 0 : static_cast<size_t>(input.Count()), 0);
}

bool CLUT::Resize(int n) {
  table.assign(static_cast<size_t>(std::max(n, 0)), 0);
  inMax = static_cast<int16_t>(inMin + n - 1);
  return true;
}

int16_t CLUT::Clamp(int v) const {
  return std::max<int16_t>(std::min<int16_t>(static_cast<int16_t>(v), outMax), outMin);
}

int16_t CLUT::Entry(int index) const {
  return table.empty() ? int16_t{0} : table[static_cast<size_t>(std::clamp(index, 0, Size() - 1))];
}

void CLUT::ScaleEntries(double factor) {
  for (int16_t& e : table) e = Clamp(static_cast<int16_t>(static_cast<int>(factor * e)));
}

bool CLUT::FillSegment(double slope, int start, int from, int to) {
  if (from < inMin || to > inMax || from > to) return false;
  for (int i = from; i <= to; ++i)
    table[static_cast<size_t>(i - inMin)] =
        Clamp(static_cast<int16_t>(start + static_cast<int>(slope * (i - from))));
  const int16_t last = table[static_cast<size_t>(to - inMin)];
  for (int i = to + 1; i <= inMax; ++i) table[static_cast<size_t>(i - inMin)] = last;
  return true;
}

void CLUT::Apply(int16_t* target, const int16_t* source, size_t count, int shift) const {
  LookUpAll(table, inMin, target, source, count, shift);
}

void CLUT::Apply8(int16_t* target, const uint8_t* source, size_t count, int shift) const {
  LookUpAll(table, inMin, target, source, count, shift);
}

bool CLUT::Dump(std::ostream& out) const {
  out << "Input Min[" << inMin << "] Max[" << inMax << "]\n\n";
  out << "Original Points\n" << "In, Out\n" << "LUT\n";
  for (int i = 0; i < Size(); ++i) out << (inMin + i) << ", " << table[static_cast<size_t>(i)] << "\n";
  return true;
}

bool CLUT::DumpToFile(const std::string& path) const {
  std::ofstream out(path);
  if (!out) return false;
  return Dump(out) && static_cast<bool>(out);
}

void CPreDecomp::Build() {
  FillSegment(2, 0, 0, 235);
  FillSegment(8, Get(235), 236, 511);
}

void CPost::Build(int k) {
  FillSegment(1, k, 0, 470);
  FillSegment(0.25, Get(470), 471, 1023);
}

}  // namespace jd_pkvd_fc
