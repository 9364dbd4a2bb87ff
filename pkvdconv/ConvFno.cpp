#include "pkvdconv/ConvFno.h"

namespace pkvdconv {

bool SelectRange(const ConvFnoBlock& list, int32_t low, int32_t high, ConvFnoBlock& result) {
  result.block = list.block;
  if (list.records.empty()) return !result.records.empty();
  if (high < list.records.front().position) {
    result.records.push_back(list.records.front());
  } else if (list.records.back().position < low) {
    result.records.push_back({static_cast<int32_t>(list.records.size()) - 1, 0, 0, 0});
  } else {
    for (const ConvFno& r : list.records) {
      if (r.position > high) break;
      if (r.position >= low) result.records.push_back(r);
    }
  }
  return !result.records.empty();
}

bool GetFirstLast(const ConvFnoBlock& list, int16_t& block, ConvFno& first, ConvFno& last) {
  if (list.records.empty()) return false;
  block = list.block;
  first = list.records.front();
  last = list.records.back();
  return true;
}

ConvFno GetAt(const ConvFnoBlock& list, size_t index) { return list.records.at(index); }

std::string GetMarkedFrameText(const ConvFnoBlock& list) {
  std::string text;
  for (const ConvFno& r : list.records)
    if (r.eventMark && r.frame != 0) text += std::to_string(r.frame) + " ";
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  return text;
}

}  // namespace pkvdconv
