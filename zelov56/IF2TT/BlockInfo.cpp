#include "zelov56/IF2TT/BlockInfo.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include "jd_pkvd_fc/pkvd/WkPlay.h"

#include "ulvolib/Utility/NumberUtil.h"
#include "ulvolib/Utility/TextListUtil.h"
#include "zelov56/Commands/VeyTTCommand.h"
#include "zelov56/Util/Saturate.h"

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

bool BlockInfo::InUse(const std::vector<std::string>& extraStates) const {
  return state == "COMP" || state == "ABORT" || state == "REC" || state == "ARM" ||
         std::find(extraStates.begin(), extraStates.end(), state) != extraStates.end();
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

CWkTmsData::CWkTmsData(const uint8_t* record) {
  if (record != nullptr) FromCamera(record, *this);
}

CWkTmsData& CWkTmsData::FromCamera(const uint8_t* record, CWkTmsData& out) {
  std::memcpy(out.area.data(), record, kRecordBytes);
  uint8_t* a = out.area.data();
  auto swap = [a](size_t at, size_t width) {
    if constexpr (std::endian::native == std::endian::little) std::reverse(a + at, a + at + width);
  };
  for (size_t at : {0, 4, 8, 16, 32}) swap(at, 4);
  for (size_t at : {12, 14, 20, 22, 24, 26, 28, 30}) swap(at, 2);
  out.valid = true;
  return out;
}

// ---- block list ----

namespace {

uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
uint32_t Be32(const uint8_t* p) { return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3]; }
uint64_t Be64(const uint8_t* p) { return (uint64_t{Be32(p)} << 32) | Be32(p + 4); }

int32_t Length(std::pair<int32_t, int32_t> r) {
  if (r.first == 0 && r.second == -1) return 0;
  return static_cast<int32_t>(int64_t{r.second} - r.first + 1);
}
bool Empty(std::pair<int32_t, int32_t> r) { return r.first == 0 && r.second == -1; }

}  // namespace

CWkBlockRecord CWkBlockRecord::FromStored(const uint8_t* b) {
  CWkBlockRecord r;
  std::memcpy(r.head, b, 4);
  r.recFirst = static_cast<int32_t>(Be32(b + 4));
  r.recLast = static_cast<int32_t>(Be32(b + 8));
  r.secondFirst = static_cast<int32_t>(Be32(b + 12));
  r.secondLast = static_cast<int32_t>(Be32(b + 16));
  r.saveFirst = static_cast<int32_t>(Be32(b + 20));
  r.saveLast = static_cast<int32_t>(Be32(b + 24));
  r.word28 = static_cast<int32_t>(Be32(b + 28));
  std::memcpy(r.bytes32, b + 32, 4);
  r.flags = Be16(b + 36);
  r.word38 = Be16(b + 38);
  r.trigger.year = Be16(b + 40);
  r.trigger.month = b[42];
  r.trigger.day = b[43];
  r.trigger.weekday = b[44];
  r.trigger.hour = b[45];
  r.trigger.minute = b[46];
  r.trigger.second = b[47];
  r.trigger.millisecond = Be16(b + 48);
  r.trigger.microsecond = Be16(b + 50);
  r.trigger.nanosecond = Be16(b + 52);
  std::memcpy(r.trigger.reserved, b + 54, 2);
  r.word56 = Be64(b + 56);
  r.word64 = Be64(b + 64);
  return r;
}

WkGnBlks::WkGnBlks(const jd_pkvd_fc::WkBasePlay& play) {
  slots = play.GetMaxBlocks();
  count = std::min<int32_t>(play.GetBlockCountRaw(), slots);
  records.reserve(static_cast<size_t>(slots));
  for (int i = 0; i < slots; ++i) {
    const uint8_t* entry = play.GetBlockEntry(i);
    records.push_back(entry ? CWkBlockRecord::FromStored(entry) : CWkBlockRecord{});
  }
  const int16_t mode = play.GetRecMethodCode();
  eventMode = mode >= 3 && mode <= 5;
}

void WkGnBlks::LoadCameraBlocks(const std::vector<BlockInfo>& blocks) {
  records.clear();
  times.clear();
  for (const BlockInfo& b : blocks) {
    CWkBlockRecord r;
    r.recFirst = b.recStart, r.recLast = b.recEnd;
    r.secondFirst = b.playStart, r.secondLast = b.playEnd;
    r.saveFirst = b.saveStart, r.saveLast = b.saveEnd;
    int v[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    std::sscanf(b.time.c_str(), "%2d%2d%2d%2d%2d%2d%3d%3d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]);
    r.trigger.year = static_cast<uint16_t>(v[0]);
    r.trigger.month = static_cast<uint8_t>(v[1]);
    r.trigger.day = static_cast<uint8_t>(v[2]);
    r.trigger.hour = static_cast<uint8_t>(v[3]);
    r.trigger.minute = static_cast<uint8_t>(v[4]);
    r.trigger.second = static_cast<uint8_t>(v[5]);
    r.trigger.millisecond = static_cast<uint16_t>(v[6]);
    r.trigger.microsecond = static_cast<uint16_t>(v[7]);
    r.trigger.weekday = 0;
    records.push_back(r);
    times.push_back(b.time);
  }
  count = static_cast<int32_t>(blocks.size());
}

void WkGnBlks::SetBlocks(const BlockMap& blocks) {
  std::vector<BlockInfo> list;
  list.reserve(blocks.size());
  for (const auto& [number, b] : blocks) list.push_back(b);
  LoadCameraBlocks(list);
}

int32_t WkGnBlks::Blocks() const { return std::min<int32_t>(count, static_cast<int32_t>(records.size())); }

const CWkBlockRecord& WkGnBlks::At(int32_t block) const {
  if (block < 0 || static_cast<size_t>(block) >= records.size()) throw std::out_of_range("WkGnBlks: block index");
  return records[static_cast<size_t>(block)];
}

std::pair<int32_t, int32_t> WkGnBlks::GetSaveRange(int32_t b) const { return {At(b).saveFirst, At(b).saveLast}; }
std::pair<int32_t, int32_t> WkGnBlks::GetSecondRange(int32_t b) const { return {At(b).secondFirst, At(b).secondLast}; }
std::pair<int32_t, int32_t> WkGnBlks::GetRecRange(int32_t b) const { return {At(b).recFirst, At(b).recLast}; }
int32_t WkGnBlks::GetSaveFrameCount(int32_t b) const { return Length(GetSaveRange(b)); }
int32_t WkGnBlks::GetSecondFrameCount(int32_t b) const { return Length(GetSecondRange(b)); }
int32_t WkGnBlks::GetRecFrameCount(int32_t b) const { return Length(GetRecRange(b)); }

int32_t WkGnBlks::GetSaveFrameTotal() const {
  int64_t total = 0;
  for (int32_t b = 0; b < Blocks(); ++b) total += GetSaveFrameCount(b);
  return static_cast<int32_t>(total);
}
int32_t WkGnBlks::GetSecondFrameTotal() const {
  int64_t total = 0;
  for (int32_t b = 0; b < Blocks(); ++b) total += GetSecondFrameCount(b);
  return static_cast<int32_t>(total);
}
int32_t WkGnBlks::GetRecFrameTotal() const {
  int64_t total = 0;
  for (int32_t b = 0; b < Blocks(); ++b) total += GetRecFrameCount(b);
  return static_cast<int32_t>(total);
}

int32_t WkGnBlks::NextSaveBlock(int32_t from) const {
  for (int32_t b = std::max(from, 0); b < Blocks(); ++b)
    if (!Empty(GetSaveRange(b))) return b;
  return -1;
}
int32_t WkGnBlks::NextSecondBlock(int32_t from) const {
  for (int32_t b = std::max(from, 0); b < Blocks(); ++b)
    if (!Empty(GetSecondRange(b))) return b;
  return -1;
}
int32_t WkGnBlks::NextRecBlock(int32_t from) const {
  for (int32_t b = std::max(from, 0); b < Blocks(); ++b)
    if (!Empty(GetRecRange(b))) return b;
  return -1;
}

std::pair<int32_t, int32_t> WkGnBlks::RangeC(int32_t block) const {
  if (block < 0 || static_cast<size_t>(block) >= records.size()) return {0, -1};
  return GetSaveRange(block);
}

const CWkBlockRecord* WkGnBlks::GetBlock(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= records.size()) return nullptr;
  return &records[static_cast<size_t>(index)];
}

int32_t WkGnBlks::FindEventBlock(bool ignore, int32_t frame) const {
  if (!eventMode || ignore) return -1;
  const int32_t end = std::min<int32_t>(slots, static_cast<int32_t>(records.size()));
  for (int32_t b = 1; b < end; ++b)
    if (records[static_cast<size_t>(b)].IsEvent() && records[static_cast<size_t>(b)].recFirst == frame) return b;
  return -1;
}

const CWkBlockRecord* WkGnBlks::NextEventBlock(int32_t& index) const {
  if (eventMode) {
    const int32_t end = std::min<int32_t>(slots, static_cast<int32_t>(records.size()));
    for (int32_t b = std::max(index, 1); b < end; ++b)
      if (records[static_cast<size_t>(b)].IsEvent()) {
        index = b;
        return &records[static_cast<size_t>(b)];
      }
  }
  index = -1;
  return nullptr;
}

void WkGnBlks::CollectEventBlocks(std::vector<const CWkBlockRecord*>& out) const {
  int32_t index = 1;
  while (const CWkBlockRecord* r = NextEventBlock(index)) {
    out.push_back(r);
    ++index;
  }
}

void WkGnBlks::ClearTimeStamps() {
  timeStamps = false;
  stampSets.clear();
  eventStamps.clear();
  eventStamps2.clear();
}

const uint8_t* WkGnBlks::Stamp(int32_t block, int kind) const {
  if (!timeStamps || block < 0 || static_cast<size_t>(block) >= stampSets.size()) return nullptr;
  const CWkTmsData& d = stampSets[static_cast<size_t>(block)][static_cast<size_t>(kind - 1)];
  return d.valid ? d.area.data() : nullptr;
}

// ---- frame positions ----

namespace {
int32_t Factor(int32_t b, int32_t c) { return c == 0 || c > b ? b : c; }
}  // namespace

int32_t ScaleUp(int32_t a, int32_t b, int32_t c) {
  c = Factor(b, c);
  if (c == 0) return a;
  const double v = std::floor(std::fabs(static_cast<double>(a)) * b / c + 0.5);
  return SaturatingCast<int32_t>(a < 0 ? -v : v);  // rates from a recording may make it large
}

int32_t ScaleDown(int32_t a, int32_t b, int32_t c) {
  c = Factor(b, c);
  if (b == 0) return a;
  const double product = std::fabs(static_cast<double>(a)) * c / b;
  int64_t f = SaturatingCast<int32_t>(a < 0 ? std::ceil(product) : std::floor(product));
  if (f < INT32_MAX && std::llabs(a) >= ScaleUp(static_cast<int32_t>(f + 1), b, c)) f += 1;
  return static_cast<int32_t>(a < 0 ? -f : f);
}

int32_t ScaleDownInBlocks(int32_t a, int32_t b, int32_t c, int32_t block, const CGnBlks& blocks) {
  if (!blocks.blockAware) return ScaleDown(a, b, c);
  // The ranges come from the recording: the sums are taken in 64 bits and held in range.
  int64_t sum = 0;
  for (int32_t j = 0; j < block && j < blocks.BlockCount(); ++j) {
    const auto r = blocks.RangeC(j);
    if (r.first == 0 && r.second == -1) continue;
    sum += int64_t{ScaleDown(SaturatingCast<int32_t>(double(r.second) - r.first), b, c)} + 1;
  }
  return SaturatingCast<int32_t>(
      double(sum) + ScaleDown(SaturatingCast<int32_t>(double(a) - blocks.RangeC(block).first), b, c));
}

int32_t ScaleUpInBlocks(int32_t a, int32_t b, int32_t c, int32_t block, const CGnBlks& blocks) {
  if (!blocks.blockAware) return ScaleUp(a, b, c);
  const int32_t s = blocks.RangeC(block).first;
  const int32_t inBlock = SaturatingCast<int32_t>(double(a) - ScaleDownInBlocks(s, b, c, block, blocks));
  return SaturatingCast<int32_t>(double(ScaleUp(inBlock, b, c)) + s);
}

}  // namespace zelov56
