#include "jd_pkvd_fc/pkvd/StreamCheck.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "jd_pkvd_fc/pkvd/ByteOrder.h"
#include "jd_pkvd_fc/pkvd/Crc32Mpeg2.h"
#include "jd_pkvd_fc/pkvd/FourCC.h"
#include "jd_pkvd_fc/pkvd/PKVDFormat.h"

namespace jd_pkvd_fc {

void PkvdStreamCheck::Damaged(std::string part) {
  verdict_ = Verdict::kDamaged;
  damaged_ = std::move(part);
  area_ = {};
  tail_ = {};
  ranges_.clear();
  next_ = 0;
}

void PkvdStreamCheck::Feed(const uint8_t* data, size_t size) {
  const uint64_t at = fed_;
  fed_ += size;
  if (size == 0 || verdict_ == Verdict::kDamaged || verdict_ == Verdict::kNotRecordedFile) return;
  size_t used = 0;
  if (!headerDone_) {
    // The fixed header tells H; the whole area is kept until it is in.
    const uint64_t want = headLength_ != 0 ? headLength_ : kFixedHeaderSize;
    used = static_cast<size_t>(std::min<uint64_t>(size, want - area_.size()));
    area_.insert(area_.end(), data, data + used);
    if (area_.size() >= 4 && FccFromBytes(area_.data()) != kTagPKVD) {
      verdict_ = Verdict::kNotRecordedFile;
      area_ = {};
      return;
    }
    if (headLength_ == 0 && area_.size() == kFixedHeaderSize) {
      const PKVDHeadder header = ParseFixedHeader(area_.data());
      if (header.m_HeadLength < HeaderAreaUsed(header.m_nSections) || header.m_HeadLength > kMostHeaderBytes)
        return Damaged("header");
      headLength_ = header.m_HeadLength;
      area_.reserve(headLength_);
      if (used < size) {
        const size_t more = static_cast<size_t>(std::min<uint64_t>(size - used, headLength_ - area_.size()));
        area_.insert(area_.end(), data + used, data + used + more);
        used += more;
      }
    }
    if (headLength_ == 0 || area_.size() < headLength_) return;
    TakeHeaderArea();
    if (verdict_ == Verdict::kDamaged) return;
  }
  CheckRanges(data + used, size - used, at + used);
  if (verdict_ == Verdict::kDamaged) return;
  KeepTail(data + used, size - used, at + used);
}

void PkvdStreamCheck::TakeHeaderArea() {
  headerDone_ = true;
  const PKVDHeadder header = ParseFixedHeader(area_.data());
  const bool be = header.IsBigEndian();
  if (header.m_CRC != 0 && Crc32Mpeg2(area_.data() + 8, area_.size() - 8) != header.m_CRC) return Damaged("header");
  fileLength_ = header.m_Length;
  const uint64_t n = header.m_nSections;
  uint64_t running = headLength_;
  for (uint64_t i = 0; i < n; ++i) {
    const uint8_t* p = area_.data() + kFixedHeaderSize + kSectionEntrySize * i;
    Range r;
    r.tag = FccFromBytes(p);
    r.start = running + Load32(p + 4, be);
    r.end = r.start + Load32(p + 8, be);
    r.stored = Load32(p + 12, be);
    r.crc = kCrc32Mpeg2Preset;
    running = r.end;
    if (r.stored != 0) ranges_.push_back(r);
  }
  sectionsEnd_ = running;
  // Sections without data are complete at once.
  CheckRanges(nullptr, 0, headLength_);
}

void PkvdStreamCheck::CheckRanges(const uint8_t* data, size_t size, uint64_t at) {
  const uint64_t end = at + size;
  while (next_ < ranges_.size()) {
    Range& r = ranges_[next_];
    if (r.start >= end && !(r.start == r.end && r.start <= end)) return;
    const uint64_t from = std::max(r.start, at), to = std::min(r.end, end);
    if (to > from) r.crc = Crc32Mpeg2Update(r.crc, data + (from - at), static_cast<size_t>(to - from));
    if (r.end > end) return;
    if (Crc32Mpeg2Value(r.crc) != r.stored) return Damaged(FccText(r.tag));
    ++next_;
  }
}

void PkvdStreamCheck::KeepTail(const uint8_t* data, size_t size, uint64_t at) {
  const uint64_t end = at + size;
  if (end <= sectionsEnd_) return;
  const uint64_t from = std::max(at, sectionsEnd_);
  const size_t n = static_cast<size_t>(end - from);
  const uint8_t* piece = data + (from - at);
  if (n >= headLength_) {
    tail_.assign(piece + (n - headLength_), piece + n);
    return;
  }
  tail_.insert(tail_.end(), piece, piece + n);
  if (tail_.size() > 2 * headLength_) tail_.erase(tail_.begin(), tail_.end() - static_cast<std::ptrdiff_t>(headLength_));
}

bool PkvdStreamCheck::TrailerMatches() const {
  // The last H bytes repeat the header area: the tag, every field, the table, the version list
  // and the fill; its checksum field is the header's or 0 (a trailer written without one).
  if (tail_.size() < headLength_ || area_.size() != headLength_) return false;
  const uint8_t* trailer = tail_.data() + (tail_.size() - headLength_);
  static constexpr uint8_t kNoChecksum[4] = {};
  return std::memcmp(trailer, area_.data(), 4) == 0 &&
         (std::memcmp(trailer + 4, area_.data() + 4, 4) == 0 || std::memcmp(trailer + 4, kNoChecksum, 4) == 0) &&
         std::memcmp(trailer + 8, area_.data() + 8, headLength_ - 8) == 0;
}

PkvdStreamCheck::Verdict PkvdStreamCheck::Finish() const {
  if (verdict_ != Verdict::kIntact) return verdict_;
  if (fed_ == 0) return Verdict::kNotRecordedFile;
  if (!headerDone_ || next_ < ranges_.size()) return Verdict::kIncomplete;
  if (fed_ > FullEnd()) return Verdict::kDamaged;
  if (fed_ != ShortEnd() && fed_ != FullEnd()) return Verdict::kIncomplete;
  if (TrailerMatches()) return Verdict::kIntact;
  // Without its end fill and its trailer's last bytes the file stops where a whole one could.
  return fed_ < FullEnd() ? Verdict::kIncomplete : Verdict::kDamaged;
}

PkvdStreamCheck::Verdict PkvdStreamCheck::FinishSections(uint64_t announced) const {
  if (verdict_ != Verdict::kIntact) return verdict_;
  if (fed_ == 0) return Verdict::kNotRecordedFile;
  if (!headerDone_ || next_ < ranges_.size() || fed_ < sectionsEnd_) return Verdict::kIncomplete;
  if (announced == ShortEnd() || announced == FullEnd()) return Verdict::kIntact;
  return announced < FullEnd() ? Verdict::kIncomplete : Verdict::kDamaged;
}

std::string PkvdStreamCheck::DamagedPart() const {
  if (!damaged_.empty() || Finish() != Verdict::kDamaged) return damaged_;
  return fed_ > FullEnd() ? "length" : "trailer";
}

std::string PkvdStreamCheck::Finding(Verdict verdict, uint64_t end) const {
  if (end == kFed) end = fed_;
  char text[160];
  switch (verdict) {
    case Verdict::kIntact:
      return {};
    case Verdict::kNotRecordedFile:
      return "PKVD Headder TAG error.";
    case Verdict::kDamaged:
      if (!damaged_.empty()) return "PKVD " + damaged_ + " CRC Error.";
      if (end > FullEnd()) {
        std::snprintf(text, sizeof text, "PKVD length error: %" PRIu64 " bytes of a file of %" PRIu64 ".", end,
                      FullEnd());
        return text;
      }
      return "PKVD trailer error: it does not repeat the header.";
    case Verdict::kIncomplete:
      if (!headerDone_)
        std::snprintf(text, sizeof text, "PKVD file ended in its header at %" PRIu64 " bytes.", end);
      else
        std::snprintf(text, sizeof text, "PKVD file ended at %" PRIu64 " of %" PRIu64 " bytes.", end, FullEnd());
      return text;
  }
  return {};
}

std::string PkvdStreamCheck::OverrunFinding(uint64_t announced) const {
  char text[128];
  std::snprintf(text, sizeof text, "PKVD transfer of %" PRIu64 " bytes brought %" PRIu64 ".", announced, fed_);
  return text;
}

}  // namespace jd_pkvd_fc
