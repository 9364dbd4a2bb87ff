#include "zelov56/IF2TT/FszTable.h"

#include <cstdlib>
#include <sstream>

namespace zelov56 {

FszRecord::FszRecord(const std::string& text) {
  std::istringstream in(text);
  long long v[2] = {0, 0};
  in >> v[0] >> v[1] >> first >> second >> width >> height >> width2 >> height2;
  index = static_cast<uint32_t>(v[0]);
  rate = static_cast<uint32_t>(v[1]);
  valid = 1;
}

// ---- selectors ----

bool FszTable::SizeSel::AddHeight(const FszRecord& r) {
  if (static_cast<int32_t>(r.width) != width) return false;
  heights.emplace(static_cast<int32_t>(r.height), false);
  return true;
}

int32_t FszTable::SizeSel::HeightAt(size_t i) const {
  if (i >= heights.size()) return -1;
  auto it = heights.begin();
  std::advance(it, static_cast<long>(i));
  return it->first;
}

bool FszTable::SizeSel::SameAs(const SizeSel& other) const {
  if (width != other.width || heights.size() != other.heights.size()) return false;
  for (auto a = heights.begin(), b = other.heights.begin(); a != heights.end(); ++a, ++b)
    if (a->first != b->first) return false;
  return true;
}

bool FszTable::SizeSel::SelectHeight(int32_t height) {
  auto it = heights.find(height);
  if (it == heights.end()) return false;
  for (auto& h : heights) h.second = false;
  it->second = true;
  return true;
}

void FszTable::SizeSel::SelectLast() {
  if (!heights.empty()) SelectHeight(heights.rbegin()->first);
}

int32_t FszTable::SizeSel::GetSelected() const {
  for (const auto& h : heights)
    if (h.second) return h.first;
  return -1;
}

int32_t FszTable::SizeSel::SmallestAbove(int32_t limit) const {
  auto it = heights.upper_bound(limit);
  return it == heights.end() ? -1 : it->first;
}

// ---- table ----

const FszRecord* FszTable::Record(int32_t index) const {
  auto it = records.find(index);
  return it == records.end() ? nullptr : &it->second;
}

FszTable::SizeSel* FszTable::Selector(int32_t rate, int32_t width) const {
  auto r = selection.find(rate);
  if (r == selection.end()) return nullptr;
  auto w = r->second.find(width);
  return w == r->second.end() ? nullptr : w->second.get();
}

void FszTable::Add(const FszRecord& record) {
  records[static_cast<int32_t>(record.index)] = record;
  if (record.index != 0) {
    WidthMap& widths = source[static_cast<int32_t>(record.rate)];
    auto w = widths.find(static_cast<int32_t>(record.width));
    if (w == widths.end())
      widths.emplace(static_cast<int32_t>(record.width), std::make_shared<SizeSel>(record));
    else
      w->second->AddHeight(record);
  }
  if (records.size() == expectedCount) Build();
}

void FszTable::Build() {
  for (const auto& [rate, widths] : source) {
    for (const auto& [width, selector] : widths) {
      std::shared_ptr<SizeSel> taken;
      for (const auto& [r2, w2] : selection) {
        for (const auto& [width2, candidate] : w2)
          if (candidate->SameAs(*selector)) {
            taken = candidate;
            break;
          }
        if (taken) break;
      }
      if (!taken) taken = selector;
      taken->SelectLast();
      selection[rate].emplace(width, taken);
    }
  }
}

void FszTable::SetCurrent(int32_t index) {
  const FszRecord* r = Record(index);
  if (!r) return;
  currentRate = static_cast<int32_t>(r->rate);
  currentWidth = static_cast<int32_t>(r->width);
  Select(static_cast<int32_t>(r->width), static_cast<int32_t>(r->height));
}

int32_t FszTable::Select(int32_t width, int32_t height) {
  SizeSel* selector = Selector(currentRate, width);
  if (!selector || !selector->SelectHeight(height)) return -1;
  const int32_t result = FindIndex(currentRate, width, height);
  for (auto& [rate, widths] : selection) {
    if (rate == currentRate) continue;
    auto w = widths.find(width);
    if (w != widths.end()) w->second->SelectHeight(height);
  }
  if (modelCode == "jdt4") RuleT4(height);
  if (IsT6Family()) RuleT6(width, height);
  return result;
}

void FszTable::RuleT6(int32_t width, int32_t height) {
  if (currentRate > 5000 || width != 512 || height < 385) return;
  if (currentRate == 5000) {
    for (auto& [rate, widths] : selection) {
      if (rate == 5000 || rate > 5000) continue;
      auto w = widths.find(512);
      if (w != widths.end()) w->second->SelectHeight(512);
    }
  } else if (SizeSel* s = Selector(5000, 512)) {
    s->SelectHeight(500);
  }
}

void FszTable::RuleT4(int32_t height) {
  if (currentRate > 5000 || height <= 480 || selection.find(2000) == selection.end()) return;
  for (auto& [rate, widths] : selection) {
    if (rate < 2000 || rate > 5000 || rate == currentRate) continue;
    for (auto& entry : widths) {
      const int32_t h = entry.second->SmallestAbove(480);
      if (h != -1) entry.second->SelectHeight(h);
    }
  }
}

int32_t FszTable::FindIndex(int32_t rate, int32_t width, int32_t height) const {
  for (const auto& [index, r] : records)
    if (index != 0 && static_cast<int32_t>(r.rate) == rate &&
        static_cast<int32_t>(r.width) == width && static_cast<int32_t>(r.height) == height)
      return index;
  if (const FszRecord* zero = Record(0);
      zero && static_cast<int32_t>(zero->width) == width && static_cast<int32_t>(zero->height) == height)
    return 0;
  return -1;
}

int32_t FszTable::IndexForSize(int32_t width, int32_t height) const {
  if (!Selector(currentRate, width)) return -1;
  return FindIndex(currentRate, width, height);
}

int32_t FszTable::NearestWidth(int32_t rate) const {
  auto r = selection.find(rate);
  if (r == selection.end() || r->second.empty()) return -1;
  if (r->second.count(currentWidth)) return currentWidth;
  int32_t best = -1;
  for (const auto& [width, s] : r->second) {
    const int32_t d = std::abs(width - currentWidth);
    if (best == -1 || d < std::abs(best - currentWidth) ||
        (d == std::abs(best - currentWidth) && width > best))
      best = width;
  }
  return best;
}

int32_t FszTable::IndexForRate(int32_t rate) const {
  auto r = selection.find(rate);
  if (r == selection.end()) return -1;
  int32_t width = NearestWidth(rate);
  if (modelCode == "jdt4" && currentRate >= 5000 && rate < 5000) {
    if (SizeSel* s5000 = Selector(5000, 640)) {
      width = -1;
      if (s5000->GetSelected() > 480) {
        for (const auto& [w, s] : r->second)
          if (w > 640) {
            width = w;
            break;
          }
      } else if (r->second.count(640)) {
        width = 640;
      }
    }
  }
  if (width == -1) return -1;
  const SizeSel* s = Selector(rate, width);
  return FindIndex(rate, width, s ? s->GetSelected() : -1);
}

}  // namespace zelov56
