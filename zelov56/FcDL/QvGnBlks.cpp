#include "zelov56/FcDL/QvGnBlks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace zelov56 {

namespace {

uint32_t QvBlkU32(const uint8_t* b, size_t at) {
  return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
}
uint16_t QvBlkU16(const uint8_t* b, size_t at) { return static_cast<uint16_t>((b[at] << 8) | b[at + 1]); }

}  // namespace

QvBlockRecord QvBlockRecord::FromStored(const uint8_t* b) {
  QvBlockRecord r;
  std::memcpy(r.head, b, 2);
  std::memcpy(r.word2, b + 2, 2);
  r.aFirst = static_cast<int32_t>(QvBlkU32(b, 4));
  r.aLast = static_cast<int32_t>(QvBlkU32(b, 8));
  r.bFirst = static_cast<int32_t>(QvBlkU32(b, 12));
  r.bLast = static_cast<int32_t>(QvBlkU32(b, 16));
  r.recFirst = static_cast<int32_t>(QvBlkU32(b, 20));
  r.recLast = static_cast<int32_t>(QvBlkU32(b, 24));
  r.value28 = QvBlkU32(b, 28);
  r.value32 = QvBlkU32(b, 32);
  r.flags = QvBlkU16(b, 36);
  r.value38 = QvBlkU16(b, 38);
  r.time = DateTime::FromStored(b + 40);
  for (int i = 0; i < 4; ++i) r.tail[i] = QvBlkU32(b, 52 + 4 * static_cast<size_t>(i));
  return r;
}

int32_t QvRangeCount(std::pair<int32_t, int32_t> r) {
  if (r.first == 0 && r.second == -1) return 0;
  const int64_t n = int64_t{r.second} - r.first + 1;
  return n <= 0 ? 0 : static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX));
}

void QvGnBlks::BuildFromPlay(std::span<const uint8_t> area) {
  uint8_t padded[kAreaBytes] = {};
  if (!area.empty()) std::memcpy(padded, area.data(), std::min(area.size(), kAreaBytes));
  count = padded[kBlockCountAt];
  records.clear();
  for (int i = 0; i < kPlayBlocks; ++i)
    records.push_back(QvBlockRecord::FromStored(padded + kRecordsAt + QvBlockRecord::kSize * static_cast<size_t>(i)));
  const uint8_t mode = padded[kRecordModeAt];
  eventMode = mode >= 3 && mode <= 5;
}

void QvGnBlks::BuildFromInfo(const std::vector<BlockInfo>& list) {
  records.clear();
  count = static_cast<int32_t>(list.size());
  for (const BlockInfo& item : list) {
    QvBlockRecord r;
    r.aFirst = item.recStart;
    r.aLast = item.recEnd;
    r.bFirst = item.playStart;
    r.bLast = item.playEnd;
    r.recFirst = item.saveStart;
    r.recLast = item.saveEnd;
    int v[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    // A text shorter than its eight numbers leaves the rest zero.
    std::sscanf(item.time.c_str(), "%2d%2d%2d%2d%2d%2d%3d%3d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]);
    r.time.year = static_cast<uint16_t>(v[0]);
    r.time.month = static_cast<uint8_t>(v[1]);
    r.time.day = static_cast<uint8_t>(v[2]);
    r.time.hour = static_cast<uint8_t>(v[3]);
    r.time.minute = static_cast<uint8_t>(v[4]);
    r.time.second = static_cast<uint8_t>(v[5]);
    r.time.millisecond = static_cast<uint16_t>(v[6]);
    r.time.microsecond = static_cast<uint16_t>(v[7]);
    records.push_back(r);
  }
  ClearStamps();
}

const QvBlockRecord* QvGnBlks::Record(int32_t block) const {
  if (block < 0 || static_cast<size_t>(block) >= records.size()) return nullptr;
  return &records[static_cast<size_t>(block)];
}

std::pair<int32_t, int32_t> QvGnBlks::RecordedRange(int32_t block) const {
  const QvBlockRecord* r = Record(block);
  return r ? std::pair{r->recFirst, r->recLast} : std::pair{0, -1};
}
std::pair<int32_t, int32_t> QvGnBlks::RangeB(int32_t block) const {
  const QvBlockRecord* r = Record(block);
  return r ? std::pair{r->bFirst, r->bLast} : std::pair{0, -1};
}
std::pair<int32_t, int32_t> QvGnBlks::RangeA(int32_t block) const {
  const QvBlockRecord* r = Record(block);
  return r ? std::pair{r->aFirst, r->aLast} : std::pair{0, -1};
}

int32_t QvGnBlks::RecordedCount(int32_t block) const { return QvRangeCount(RecordedRange(block)); }
int32_t QvGnBlks::CountB(int32_t block) const { return QvRangeCount(RangeB(block)); }
int32_t QvGnBlks::CountA(int32_t block) const { return QvRangeCount(RangeA(block)); }

int32_t QvGnBlks::TotalRecorded() const {
  int64_t n = 0;
  for (int32_t b = 0; b < count; ++b) n += RecordedCount(b);
  return static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX));
}
int32_t QvGnBlks::TotalB() const {
  int64_t n = 0;
  for (int32_t b = 0; b < count; ++b) n += CountB(b);
  return static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX));
}
int32_t QvGnBlks::TotalA() const {
  int64_t n = 0;
  for (int32_t b = 0; b < count; ++b) n += CountA(b);
  return static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX));
}

int32_t QvGnBlks::FirstRecorded(int32_t from) const {
  for (int32_t b = std::max(from, 0); b < count; ++b)
    if (RecordedCount(b) != 0) return b;
  return -1;
}
int32_t QvGnBlks::FirstB(int32_t from) const {
  for (int32_t b = std::max(from, 0); b < count; ++b)
    if (CountB(b) != 0) return b;
  return -1;
}
int32_t QvGnBlks::FirstA(int32_t from) const {
  for (int32_t b = std::max(from, 0); b < count; ++b)
    if (CountA(b) != 0) return b;
  return -1;
}

int32_t QvGnBlks::FindEventBlock(bool skip, int32_t frame) const {
  if (!eventMode || skip) return -1;
  for (int32_t b = 1; b < kPlayBlocks; ++b) {
    const QvBlockRecord* r = Record(b);
    if (r == nullptr) break;
    if (r->IsEvent() && r->aFirst == frame) return b;
  }
  return -1;
}

const QvBlockRecord* QvGnBlks::NextEventBlock(int32_t& index) const {
  if (eventMode) {
    for (int32_t b = std::max(index, 1); b < kPlayBlocks; ++b) {
      const QvBlockRecord* r = Record(b);
      if (r == nullptr) break;
      if (r->IsEvent()) {
        index = b;
        return r;
      }
    }
  }
  index = -1;
  return nullptr;
}

int32_t QvGnBlks::EventBlocks(std::vector<const QvBlockRecord*>& out) const {
  int32_t n = 0;
  for (int32_t i = 0;; ++i) {
    const QvBlockRecord* r = NextEventBlock(i);
    if (r == nullptr) break;
    out.push_back(r);
    ++n;
  }
  return n;
}

int32_t QvGnBlks::FramesWithHeads() const {
  int64_t n = 0;
  for (int32_t b = 0; b < count; ++b) {
    const int32_t c = RecordedCount(b);
    if (c != 0) n += c + 1;
  }
  return static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX));
}

QvGnBlks::StampRow& QvGnBlks::Stamps(int32_t block) {
  const size_t at = static_cast<size_t>(std::max(block, 0));
  if (stamps.size() <= at) stamps.resize(at + 1);
  return stamps[at];
}

void QvGnBlks::ClearStamps() {
  stamps.clear();
  eventStampsA.clear();
  eventStampsB.clear();
}

void QvGnBlks::TakeStamps(const std::vector<CWkTmsData>& first, const std::vector<CWkTmsData>& second, bool events,
                          bool secondEvents) {
  auto of = [](const std::vector<CWkTmsData>& list, int32_t block) {
    std::vector<CQvTmsData> out;
    for (const CWkTmsData& r : list) {
      if (r.block != block) continue;
      if (r.text.empty()) {
        out.emplace_back();
        continue;
      }
      const TmsReplyRecord answer(r.text);
      out.push_back(answer.stampRead ? CQvTmsData(answer.data.data()) : CQvTmsData());
    }
    return out;
  };
  for (int32_t b = 0; b < GetBlockCount(); ++b) {
    const std::vector<CQvTmsData> a = of(first, b), s = of(second, b);
    StampRow& row = Stamps(b);
    if (a.size() > 0) row[0] = a[0];
    if (a.size() > 1) row[1] = a[1];
    if (s.size() > 0) row[2] = s[0];
    if (s.size() > 1) row[3] = s[1];
    if (a.size() > 2) row[4] = a[2];
  }
  if (!events) return;
  const std::vector<CQvTmsData> a = of(first, 0);
  for (size_t i = 3; i < a.size(); ++i) eventStampsA.push_back(a[i]);
  if (!secondEvents) return;
  const std::vector<CQvTmsData> s = of(second, 0);
  for (size_t i = 2; i < s.size(); ++i) eventStampsB.push_back(s[i]);
}

const uint8_t* QvGnBlks::Stamp(int32_t block, int slot) const {
  if (!stampsValid || block < 0 || static_cast<size_t>(block) >= stamps.size()) return nullptr;
  const CQvTmsData& s = stamps[static_cast<size_t>(block)][static_cast<size_t>(slot)];
  return s.present ? s.record.data() : nullptr;
}

}  // namespace zelov56
