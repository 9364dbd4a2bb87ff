#include "zeloax3/IF2TT/FszTable.h"

#include <cstdlib>
#include <sstream>

namespace zeloax3 {

namespace {

// The next blank-separated token as a number; false (and nothing read) when there is none or
// it does not start with one.
bool ReadNumber(std::istringstream& in, std::int32_t& out) {
  std::string token;
  if (!(in >> token)) return false;
  char* end = nullptr;
  const long long v = std::strtoll(token.c_str(), &end, 10);
  if (end == token.c_str()) return false;
  out = static_cast<std::int32_t>(v);
  return true;
}

// The height a new rate may have at most when no height is carried over.
std::int32_t HeightLimit(std::int32_t rate) {
  if (rate <= 4000) return 1024;
  if (rate <= 10000) return 432;
  if (rate <= 20000) return 128;
  if (rate <= 30000) return 176;
  if (rate <= 40000) return 144;
  if (rate <= 80000) return 80;
  if (rate <= 105000) return 64;
  return 48;
}

}  // namespace

FszRecord::FszRecord(const std::string& text) {
  std::istringstream in(text);
  if (!ReadNumber(in, index) || !ReadNumber(in, rate)) return;
  if (!(in >> text1) || !(in >> text2)) return;
  if (!ReadNumber(in, width) || !ReadNumber(in, height)) return;
  if (!ReadNumber(in, third)) return;
  ReadNumber(in, fourth);
}

// ---- SizeSel ----

std::int32_t FszTable::SizeSel::GetAt(std::int32_t position) const {
  if (position < 0 || static_cast<std::size_t>(position) >= heights.size()) return -1;
  auto it = heights.begin();
  std::advance(it, position);
  return it->first;
}

bool FszTable::SizeSel::Select(std::int32_t height) {
  if (heights.find(height) == heights.end()) return false;
  for (auto& [h, selected] : heights) selected = h == height;
  return true;
}

void FszTable::SizeSel::SelectLast() {
  if (heights.empty()) return;
  Select(heights.rbegin()->first);
}

bool FszTable::SizeSel::Add(const FszRecord& row) {
  if (row.width != width) return false;
  heights.emplace(row.height, false);
  return true;
}

bool FszTable::SizeSel::Equals(const SizeSel& other) const {
  if (width != other.width || heights.size() != other.heights.size()) return false;
  for (auto a = heights.begin(), b = other.heights.begin(); a != heights.end(); ++a, ++b)
    if (a->first != b->first) return false;
  return true;
}

std::int32_t FszTable::SizeSel::SelectedHeight() const {
  for (const auto& [h, selected] : heights)
    if (selected) return h;
  return -1;
}

// ---- table ----

bool FszTable::IsDeviceType(const char* code) const { return deviceType.compare(0, 4, code) == 0; }

void FszTable::Expect(std::int32_t count) {
  rows.clear();
  expected = count;
}

void FszTable::Add(const FszRecord& row) {
  rows.emplace(row.index, row);
  auto& widths = store[row.rate];
  auto it = widths.find(row.width);
  if (it == widths.end()) it = widths.emplace(row.width, SizeSel(row.width)).first;
  it->second.Add(row);
  if (expected == static_cast<std::int32_t>(rows.size())) Finish();
}

void FszTable::Finish() {
  // The first selector of the selection map (ascending rate, then width) equal to `own`.
  auto shared = [&](const SizeSel& own) -> SizeSel* {
    for (auto& [rate, entries] : selection)
      for (auto& [width, selector] : entries)
        if (selector->Equals(own)) return selector;
    return nullptr;
  };
  for (auto& [rate, widths] : store) {
    for (auto& [width, own] : widths) {
      SizeSel* chosen = shared(own);
      if (chosen == nullptr) chosen = &own;
      chosen->SelectLast();
      selection[rate].emplace(width, chosen);
    }
  }
}

FszTable::SizeSel* FszTable::SelectorAt(std::int32_t rate, std::int32_t width) {
  const auto r = selection.find(rate);
  if (r == selection.end()) return nullptr;
  const auto w = r->second.find(width);
  return w == r->second.end() ? nullptr : w->second;
}

void FszTable::Select(std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= rows.size()) return;
  const auto it = rows.find(index);
  if (it == rows.end()) return;
  const FszRecord row = it->second;
  currentRate = row.rate;
  currentWidth = row.width;
  currentHeight = row.height;
  SetSize(row.width, row.height);
}

std::int32_t FszTable::SetSize(std::int32_t width, std::int32_t height) {
  SizeSel* current = SelectorAt(currentRate, width);
  if (current == nullptr || !current->Select(height)) return -1;
  const std::int32_t result = FindRow(currentRate, width, height);
  for (auto& [rate, entries] : selection) {
    if (rate == currentRate) continue;
    const auto w = entries.find(width);
    if (w != entries.end()) w->second->Select(height);
  }
  if (IsDeviceType("jdt4") || IsDeviceType("jdt5")) {
    if (currentRate <= 20000 && selection.count(2000) != 0) {
      for (auto it = selection.find(2000); it != selection.end() && it->first <= 20000; ++it) {
        if (it->first == currentRate) continue;
        for (auto& [w, selector] : it->second) {
          const auto above = selector->heights.upper_bound(480);
          if (above != selector->heights.end()) selector->Select(above->first);
        }
      }
    }
  } else if (IsDeviceType("jdt6") || IsDeviceType("jdz6")) {
    if (currentRate <= 2000 && width == 512 && height > 384 && selection.count(5000) != 0) {
      if (SizeSel* s = SelectorAt(5000, 512)) s->Select(500);
    }
  }
  return result;
}

std::int32_t FszTable::FindRow(std::int32_t rate, std::int32_t width, std::int32_t height) const {
  for (const auto& [index, row] : rows)
    if (row.rate == rate && row.width == width && row.height == height) return index;
  return -1;
}

std::int32_t FszTable::IndexForSize(std::int32_t width, std::int32_t height) const {
  const auto r = selection.find(currentRate);
  if (r == selection.end() || r->second.find(width) == r->second.end()) return -1;
  return FindRow(currentRate, width, height);
}

std::int32_t FszTable::IndexForRate(std::int32_t rate) {
  if (selection.find(rate) == selection.end()) return -1;
  SizeSel* entry = IsDeviceType("jdt4") || IsDeviceType("jdt5") ? ChooseSizeForRate(rate)
                                                                : NearestWidth(rate);
  if (entry == nullptr) return -1;
  return FindRow(rate, entry->width, entry->SelectedHeight());
}

FszTable::SizeSel* FszTable::NearestWidth(std::int32_t rate) {
  const auto r = selection.find(rate);
  if (r == selection.end()) return nullptr;
  auto& widths = r->second;
  const auto same = widths.find(currentWidth);
  if (same != widths.end()) return same->second;
  SizeSel* best = nullptr;
  std::int64_t bestDistance = 32767;
  for (auto& [width, selector] : widths) {
    const std::int64_t distance = std::llabs(std::int64_t{currentWidth} - width);
    if (bestDistance < distance) break;
    best = selector;
    bestDistance = distance;
  }
  return best;
}

FszTable::SizeSel* FszTable::ChooseSizeForRate(std::int32_t rate) {
  const auto r = selection.find(rate);
  if (r == selection.end() || r->second.empty()) return nullptr;
  auto& widths = r->second;
  const auto same = widths.find(currentWidth);
  const bool jump = (currentRate <= 5000 && currentWidth > 640 && rate == 5000) ||
                    (currentRate <= 20000 && currentWidth > 320 && rate == 20000) ||
                    (currentRate == 5000 && currentHeight == 560) ||
                    (currentRate == 20000 && currentHeight == 240);
  if (jump) {
    SizeSel* largest = widths.rbegin()->second;
    largest->SelectLast();
    return largest;
  }
  if (same != widths.end()) return same->second;
  SizeSel* nearest = NearestWidth(rate);
  if (nearest == nullptr) return nullptr;
  const std::int32_t limit = HeightLimit(rate);
  std::int32_t candidate = 0;
  for (const auto& [height, selected] : nearest->heights) {
    if (height == currentHeight) {
      candidate = height;
      break;
    }
    if (height > candidate && height <= limit) candidate = height;
  }
  nearest->Select(candidate);  // 0, or a height not offered, leaves the selection
  return nearest;
}

}  // namespace zeloax3
