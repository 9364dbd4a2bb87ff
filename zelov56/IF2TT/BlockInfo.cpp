#include "zelov56/IF2TT/BlockInfo.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "ulvolib/Utility/NumberUtil.h"
#include "ulvolib/Utility/TextListUtil.h"
#include "zelov56/Commands/VeyTTCommand.h"

namespace zelov56 {

namespace {

std::string Trim(const std::string& text, const char* chars = " \t\r\n") {
  const size_t a = text.find_first_not_of(chars);
  if (a == std::string::npos) return {};
  return text.substr(a, text.find_last_not_of(chars) - a + 1);
}

}  // namespace

BlockInfo::BlockInfo(const std::string& text, int timeWords) {
  std::istringstream in(text);
  if (!(in >> block)) return;
  for (int i = 0; i < timeWords; ++i) {
    std::string word;
    if (!(in >> word)) return;
    time += (i ? " " : "") + word;
  }
  int32_t* numbers[] = {&recStart, &recEnd, &playStart, &playEnd, &saveStart, &saveEnd};
  for (int32_t* n : numbers) {
    long v;
    if (!(in >> v)) return;
    *n = static_cast<int32_t>(v);
  }
  in >> state;
}

bool BlockInfo::InUse() const {
  return state == "COMP" || state == "ABORT" || state == "REC" || state == "ARM";
}

std::pair<int32_t, int32_t> ClampRange(int32_t s, int32_t e, int32_t rs, int32_t re) {
  const bool sIn = s >= rs && s <= re;
  const bool eIn = e >= rs && e <= re;
  if (sIn && eIn) return {s, e};
  if (sIn) return {s, re};
  if (eIn) return {rs, e};
  if (s <= rs && e >= re) return {rs, re};
  return {0, -1};
}

// ---- attentions ----

CAttention::CAttention(const std::string& value) {
  std::vector<std::string> pieces;
  ulvo::SplitString(value, ',', pieces, false);
  size_t at = 0;
  if (pieces.size() == 6) head = static_cast<uint32_t>(std::atol(pieces[at++].c_str()));
  low = 0;
  if (pieces.size() < 5) return;
  const std::string flags = Trim(pieces[at].substr(0, 16));
  const uint64_t bits = std::strtoull(flags.c_str(), nullptr, 16) & ~(uint64_t{1} << 19);
  low = static_cast<uint32_t>(bits);
  high = static_cast<uint32_t>(bits >> 32);
  first = static_cast<int32_t>(std::atol(pieces[at + 1].c_str()));
  second = static_cast<int32_t>(std::atol(pieces[at + 2].c_str()));
  text = at + 3 < pieces.size() ? Trim(pieces[at + 3]) : std::string();
  mode = at + 4 < pieces.size() ? Trim(pieces[at + 4]) : std::string();
}

CMultiAttentions::CMultiAttentions(const std::string& text) {
  std::vector<std::string> pieces;
  if (!ulvo::SplitString(text, ',', pieces, false)) return;
  try {
    for (const std::string& piece : pieces) {
      ttCmdReader reader;
      reader.Read(piece);
      std::string joined;
      for (size_t i = 0; i < reader.Tokens().size(); ++i)
        joined += (i ? "," : "") + Trim(Trim(reader.Tokens()[i]), "\"");
      attentions.emplace_back(joined);
    }
    valid = 1;
  } catch (const ulvo::ulvoException&) {
    attentions.clear();
    valid = 0;
  }
}

bool CMultiAttentions::HasAny() const {
  for (const auto& a : attentions)
    if (a.Flags() != 0) return true;
  return false;
}

int CMultiAttentions::IndexOfHead(uint32_t head) const {
  for (size_t i = 0; i < attentions.size(); ++i)
    if (attentions[i].head == head) return static_cast<int>(i);
  return -1;
}

void CMultiAttentions::OrFlags(uint32_t low, uint32_t high) {
  for (auto& a : attentions) a.low |= low, a.high |= high;
}

void CMultiAttentions::ClearFlags() {
  for (auto& a : attentions) a.low = a.high = 0;
}

CMultiAttentions CMultiAttentions::CopyNonEmpty() const {
  CMultiAttentions copy;
  for (const auto& a : attentions)
    if (a.Flags() != 0) copy.attentions.push_back(a);
  copy.valid = 1;
  return copy;
}

// ---- time stamps ----

CWkTmsData::CWkTmsData(const std::string& whole) : text(whole) {
  std::vector<std::string> pieces;
  ulvo::SplitString(whole, ' ', pieces, false);
  if (pieces.size() >= 3) {
    block = static_cast<int32_t>(std::atol(pieces[1].c_str()));
    frame = static_cast<int32_t>(std::atol(pieces[2].c_str()));
  }
  if (pieces.size() >= 4) {
    const std::string tail = whole.size() > 79 ? whole.substr(whole.size() - 79) : whole;
    for (char c : tail)
      if (c != ' ') hexText += c;
    const size_t digits = std::min<size_t>(hexText.size(), 64);
    ulvo::HexToBytes(area.data(), hexText.c_str(), digits);
  }
  valid = true;
}

// ---- frame positions ----

void WkGnBlks::SetBlocks(const BlockMap& blocks) {
  entries.clear();
  for (const auto& [number, b] : blocks)
    entries.push_back(Entry{{b.recStart, b.recEnd}, {b.playStart, b.playEnd}, {b.saveStart, b.saveEnd}, b.time});
  count = static_cast<int32_t>(blocks.size());
}

std::pair<int32_t, int32_t> WkGnBlks::RangeC(int32_t block) const {
  if (block < 0 || static_cast<size_t>(block) >= entries.size()) return {0, -1};
  return entries[static_cast<size_t>(block)].save;
}

namespace {
int32_t Factor(int32_t b, int32_t c) { return c == 0 || c > b ? b : c; }
}  // namespace

int32_t ScaleUp(int32_t a, int32_t b, int32_t c) {
  c = Factor(b, c);
  if (c == 0) return a;
  const double v = std::floor(std::fabs(static_cast<double>(a)) * b / c + 0.5);
  return static_cast<int32_t>(a < 0 ? -v : v);
}

int32_t ScaleDown(int32_t a, int32_t b, int32_t c) {
  c = Factor(b, c);
  if (b == 0) return a;
  const double product = std::fabs(static_cast<double>(a)) * c / b;
  int64_t f = static_cast<int64_t>(a < 0 ? std::ceil(product) : std::floor(product));
  if (std::llabs(a) >= ScaleUp(static_cast<int32_t>(f + 1), b, c)) f += 1;
  return static_cast<int32_t>(a < 0 ? -f : f);
}

int32_t ScaleDownInBlocks(int32_t a, int32_t b, int32_t c, int32_t block, const CGnBlks& blocks) {
  if (!blocks.blockAware) return ScaleDown(a, b, c);
  int32_t sum = 0;
  for (int32_t j = 0; j < block && j < blocks.BlockCount(); ++j) {
    const auto r = blocks.RangeC(j);
    if (r.first == 0 && r.second == -1) continue;
    sum += ScaleDown(r.second - r.first, b, c) + 1;
  }
  return sum + ScaleDown(a - blocks.RangeC(block).first, b, c);
}

int32_t ScaleUpInBlocks(int32_t a, int32_t b, int32_t c, int32_t block, const CGnBlks& blocks) {
  if (!blocks.blockAware) return ScaleUp(a, b, c);
  const int32_t s = blocks.RangeC(block).first;
  return ScaleUp(a - ScaleDownInBlocks(s, b, c, block, blocks), b, c) + s;
}

}  // namespace zelov56
