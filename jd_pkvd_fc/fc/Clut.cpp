#include "jd_pkvd_fc/fc/Clut.h"

#include <algorithm>
#include <fstream>
#include <ostream>

namespace jd_pkvd_fc {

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
  for (size_t i = 0; i < count; ++i) target[i] = Entry((source[i] << shift) - inMin);
}

void CLUT::Apply8(int16_t* target, const uint8_t* source, size_t count, int shift) const {
  for (size_t i = 0; i < count; ++i) target[i] = Entry((source[i] << shift) - inMin);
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
