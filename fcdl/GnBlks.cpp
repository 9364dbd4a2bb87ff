#include "fcdl/GnBlks.h"

#include <algorithm>

#include "jd_pkvd_fc/pkvd/ByteOrder.h"
#include "ulvolib/Utility/ulvoException.h"

namespace fcdl {

namespace {

constexpr const char* kSource = "fcdl\\GnBlks";
constexpr int kBadIndexCode = 8;

int64_t Frames(int32_t first, int32_t last) {
  if (first == 0 && last == -1) return 0;
  return int64_t{last} - first + 1;
}

}  // namespace

bool CGnBlks::IsBlockStart(int, int32_t) const { return false; }

JdGnBlks::JdGnBlks(std::span<const uint8_t> play) {
  using jd_pkvd_fc::LoadBE16;
  using jd_pkvd_fc::LoadBE32;
  if (play.size() < kTableOffset + kEntrySize * kEntries)
    throw ulvo::ulvoException(kSource, __LINE__, kBadIndexCode, 0,
                              "play section shorter than its block table.");
  mode4 = true;
  blockCount = std::min<int>(LoadBE16(play.data() + 186), kEntries);
  for (int i = 0; i < kEntries; ++i) {
    const uint8_t* p = play.data() + kTableOffset + kEntrySize * static_cast<size_t>(i);
    BlockEntry e;
    e.status = LoadBE16(p + 2);
    e.firstRecorded = static_cast<int32_t>(LoadBE32(p + 4));
    e.lastRecorded = static_cast<int32_t>(LoadBE32(p + 8));
    e.firstTransferred = static_cast<int32_t>(LoadBE32(p + 12));
    e.lastTransferred = static_cast<int32_t>(LoadBE32(p + 16));
    e.word20 = LoadBE32(p + 20);
    e.word24 = LoadBE32(p + 24);
    e.counter = LoadBE16(p + 28);
    e.flags = LoadBE16(p + 30);
    e.stamp.year = LoadBE16(p + 32);
    e.stamp.month = p[34];
    e.stamp.day = p[35];
    e.stamp.spare = p[36];
    e.stamp.hour = p[37];
    e.stamp.minute = p[38];
    e.stamp.second = p[39];
    e.stamp.millisecond = LoadBE16(p + 40);
    e.stamp.fraction = LoadBE16(p + 42);
    e.frameCounter = LoadBE32(p + 44);
    e.word48 = LoadBE32(p + 48);
    e.word52 = LoadBE32(p + 52);
    e.word56 = LoadBE32(p + 56);
    e.word60 = LoadBE32(p + 60);
    entries_.push_back(e);
  }
  // Recordings of one trigger (count word 1) and block-mode recordings (trigger word 4 or
  // 0x8000) keep their further entries as marks, not as blocks. The words are compared as
  // numbers.
  const uint16_t count = LoadBE16(play.data() + 184);
  const uint16_t trigger = LoadBE16(play.data() + 162);
  if (count != 1 && trigger != 4 && trigger != 0x8000)
    multiBlock = std::any_of(entries_.begin() + 1, entries_.end(),
                             [](const BlockEntry& e) { return e.IsValid(); });
}

const BlockEntry& JdGnBlks::At(int block) const {
  if (block < 0 || block >= kEntries)
    throw ulvo::ulvoException(kSource, __LINE__, kBadIndexCode, 0, "block index out of range.");
  return entries_[static_cast<size_t>(block)];
}

int64_t JdGnBlks::TotalTransferred() const {
  int64_t n = 0;
  for (int b = 0; b < blockCount; ++b) n += Transferred(b);
  return n;
}

int64_t JdGnBlks::TotalRecorded() const {
  int64_t n = 0;
  for (int b = 0; b < blockCount; ++b) n += Recorded(b);
  return n;
}

int64_t JdGnBlks::Transferred(int block) const {
  const BlockEntry& e = At(block);
  return Frames(e.firstTransferred, e.lastTransferred);
}

int64_t JdGnBlks::Recorded(int block) const {
  const BlockEntry& e = At(block);
  return Frames(e.firstRecorded, e.lastRecorded);
}

void JdGnBlks::TransferRange(int block, int32_t& first, int32_t& last) const {
  const BlockEntry& e = At(block);
  first = e.firstTransferred;
  last = e.lastTransferred;
}

void JdGnBlks::RecordedRange(int block, int32_t& first, int32_t& last) const {
  const BlockEntry& e = At(block);
  first = e.firstRecorded;
  last = e.lastRecorded;
}

int JdGnBlks::NextTransferred(int n) const {
  for (int b = std::max(n, 0); b < blockCount; ++b)
    if (Transferred(b) != 0) return b;
  return -1;
}

int JdGnBlks::NextRecorded(int n) const {
  for (int b = std::max(n, 0); b < blockCount; ++b)
    if (Recorded(b) != 0) return b;
  return -1;
}

const BlockEntry* JdGnBlks::Entry(int n) const {
  if (n < 0 || n >= kEntries) return nullptr;
  return &entries_[static_cast<size_t>(n)];
}

const BlockEntry* JdGnBlks::NextValid(int& p) const {
  for (int i = std::max(p, 1); i < kEntries; ++i)
    if (entries_[static_cast<size_t>(i)].IsValid()) {
      p = i;
      return &entries_[static_cast<size_t>(i)];
    }
  p = -1;
  return nullptr;
}

void JdGnBlks::ValidEntries(std::vector<BlockEntry>& out) const {
  for (int i = 1; i < kEntries; ++i)
    if (entries_[static_cast<size_t>(i)].IsValid()) out.push_back(entries_[static_cast<size_t>(i)]);
}

BlockDateTime JdGnBlks::TriggerDateTime(int n) const {
  BlockDateTime t;
  const BlockEntry* e = Entry(n);
  if (e == nullptr) return t;
  const jd_pkvd_fc::BlockStamp& s = e->stamp;
  t.year = s.year;
  t.month = s.month;
  t.day = s.day;
  t.extra = s.spare;
  t.hour = s.hour;
  t.minute = s.minute;
  t.second = s.second;
  t.millisecond = s.millisecond;
  t.microsecond = static_cast<uint16_t>((uint32_t{s.fraction} * 100 + 42) / 84);
  return t;
}

int JdGnBlks::BlockStartSearch(int selector, int32_t frame) const {
  if (!multiBlock || selector != 0) return -1;
  for (int i = 1; i < kEntries; ++i) {
    const BlockEntry& e = entries_[static_cast<size_t>(i)];
    if (e.IsValid() && e.firstRecorded == frame) return i;
  }
  return -1;
}

}  // namespace fcdl
