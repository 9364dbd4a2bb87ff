#include "voka_ctrl/PkvMaker.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "jd_pkvd_fc/pkvd/Crc32Mpeg2.h"
#include "voka_ctrl/CameraBlocks.h"

namespace voka_ctrl {

namespace {

constexpr uint32_t kHeaderFixed = 88, kHeaderPerSection = 20, kHeaderUnit = 256;
constexpr uint32_t kSectionAlignment = 16, kFrameAlignment = 256;
constexpr uint32_t kMaxChunkBytes = 0xFFFFFFFF;
constexpr size_t kCommonHead = 48;
constexpr size_t kCommentField = 258, kCommentTextChars = 255;

void PutTag(uint8_t* at, const char* tag) { std::memcpy(at, tag, 4); }

uint32_t Tag(const char* tag) {
  return uint32_t{static_cast<uint8_t>(tag[0])} << 24 | uint32_t{static_cast<uint8_t>(tag[1])} << 16 |
         uint32_t{static_cast<uint8_t>(tag[2])} << 8 | static_cast<uint8_t>(tag[3]);
}

// The head GENP, PLAY and DFCT share.
void CommonHead(uint8_t* s, uint32_t length, const char* tag, uint16_t version, uint32_t tailLength,
                const char* kind, const char* name) {
  PutTag(s, "CmnH");
  PutBe32(s, 8, length);
  PutBe16(s, 12, 1);
  s[14] = 1;
  PutTag(s + 16, tag);
  PutBe16(s, 20, version);
  PutBe16(s, 22, 1);
  PutBe32(s, 24, 32);
  PutBe32(s, 28, tailLength);
  PutTag(s + 32, kind);
  PutBe16(s, 36, version);
  PutBe16(s, 38, 1);
  PutTag(s + 40, name);
  PutTag(s + 44, "BIN ");
}

// Frames per second of the camera's frame-rate index.
uint32_t RateOfIndex(uint16_t index) {
  if (index == 0) return 60;
  uint32_t decade = 100;
  for (uint16_t first = 1; first <= 28; first = static_cast<uint16_t>(first + 9), decade *= 10)
    if (index < first + 9) return (index - first + 1u) * decade;
  switch (index) {
    case 37: return 1000000;
    case 38: return 1250000;
    case 39: return 1500000;
    case 40: return 2000000;
    default: return 3000000;
  }
}

uint16_t Apl16(const uint8_t* apl, size_t at) { return Le16(apl, at); }
uint32_t Apl32(const uint8_t* apl, size_t at) { return Le32(apl, at); }

}  // namespace

CPkvMakerBase::CPkvMakerBase() {
  data_.reserve(kReservedData);
  trailer_.reserve(kReservedTrailer);
}

void CPkvMakerBase::Reset() {
  header_.fill(0);
  zero_.fill(0);
}

uint32_t CPkvMakerBase::AddBlocks(std::vector<CPkvBlk>& list, const uint8_t* bytes, uint32_t length,
                                  uint64_t offset, uint32_t alignment) {
  uint32_t gap = 0;
  if (alignment != 0 && offset % alignment != 0) {
    gap = alignment - static_cast<uint32_t>(offset % alignment);
    CPkvBlk fill;
    fill.bytes = zero_.data();
    fill.length = gap;
    list.push_back(fill);
  }
  uint32_t done = 0;
  do {
    CPkvBlk block;
    block.bytes = bytes + done;
    block.length = std::min(length - done, kMaxBlockBytes);
    list.push_back(block);
    done += block.length;
  } while (done < length);
  return gap + length;
}

void CPkvMakerBase::FillEntry(uint8_t* entry, uint8_t* versionSlot, const uint8_t* bytes, uint32_t length,
                              uint32_t tag, uint32_t version, uint32_t gap) {
  PutBe32(entry, 0, tag);
  PutBe32(entry, 4, gap);
  PutBe32(entry, 8, length);
  // The reversed CRC taken big-endian: the CRC itself, least significant byte first.
  PutBe32(entry, 12, bytes ? jd_pkvd_fc::Crc32Mpeg2(bytes, length) : 0);
  if (versionSlot) PutBe32(versionSlot, 0, version);
}

void CPkvMakerBase::FillEntry2(uint8_t* entry, uint8_t* versionSlot, const uint8_t* bytes1, uint32_t length1,
                               const uint8_t* bytes2, uint32_t length2, uint32_t tag, uint32_t version,
                               uint32_t gap) {
  uint32_t crc = 0;
  if (bytes1 && bytes2) {
    std::vector<uint8_t> both(bytes1, bytes1 + length1);
    both.insert(both.end(), bytes2, bytes2 + length2);
    crc = jd_pkvd_fc::Crc32Mpeg2(both.data(), both.size());
  }
  PutBe32(entry, 0, tag);
  PutBe32(entry, 4, gap);
  PutBe32(entry, 8, length1 + length2);
  PutBe32(entry, 12, crc);
  if (versionSlot) PutBe32(versionSlot, 0, version);
}

void CPkvMakerV4::Reset() {
  CPkvMakerBase::Reset();
  genp_.fill(0);
  play_.fill(0);
  dfct_.fill(0);
  defectEntries_.fill(0);
  defectCount_ = 0;
  tables_ = CorrectionTables{};
  nonFrameBytes_ = 0;

  uint8_t* g = genp_.data();
  CommonHead(g, kGenBytes, "GENP", 5, 224, "GEN ", "GEN ");
  PutBe16(g, 48, 5);
  PutBe16(g, 50, 128);
  PutBe16(g, 52, 5);
  PutBe16(g, 54, 256);
  PutTag(g + 68, "voka");
  g[74] = 6;
  g[80] = 0xFF;
  g[105] = 10;

  uint8_t* p = play_.data();
  CommonHead(p, kPlayBytes, "PLAY", 5, 992, "PLAY", "DCOM");
  PutBe16(p, 48, 5);
  PutBe16(p, 50, 624);
  PutBe16(p, 52, 5);
  PutBe16(p, 54, 1024);
  PutBe16(p, 128, 3);
  PutBe16(p, 130, 1);
  p[180] = 0xFF;
  PutBe16(p, 452, kOutWidth);
  PutBe16(p, 454, kOutHeight);
  PutBe16(p, 460, kOutWidth);
  PutBe16(p, 462, kOutHeight);
  std::memcpy(p + 480, "360x412", 7);
  PutBe32(p, 496, kFrameBytes);
  p[504] = 10;
  p[509] = 100;
  p[510] = 1;
  p[512] = 1;
  PutBe32(p, 576, 1000000000);
  PutLe16(p, 588, 1);
  PutLe16(p, 590, 100);

  uint8_t* d = dfct_.data();
  CommonHead(d, kDfctHeadBytes, "DFCT", 4, 32, "DFC ", "DFC ");
  PutBe16(d, 50, 1);
  PutBe16(d, 58, kOutWidth);
  PutBe16(d, 60, kOutHeight);
  PutBe16(d, 62, 64);
}

uint16_t CPkvMakerV4::Fill(const CV4SaveSources& src) {
  Reset();
  const uint8_t* c = src.cinfo;
  const uint8_t* f = src.frameInfo;
  const uint8_t* apl = src.apl;
  uint8_t* g = genp_.data();
  uint8_t* p = play_.data();

  std::memcpy(g + 192, c, 48);
  std::memcpy(p + 832, f, FrameHead::kInfoBytes);
  std::memcpy(p + 896, src.settings, 64);
  std::memcpy(p + 768, src.frameHead, FrameHead::kHeadBytes);

  // Defects inside the crop of the first saved frame.
  uint16_t kind = 0;
  const auto defects = SelectDefects(src.defects, Le16(src.frameHead, 8), Le16(src.frameHead, 10), &kind);
  defectCount_ = static_cast<uint32_t>(defects.size());
  for (size_t i = 0; i < defects.size(); ++i) {
    PutBe16(defectEntries_.data(), 4 * i, defects[i][0]);
    PutBe16(defectEntries_.data(), 4 * i + 2, defects[i][1]);
  }
  uint8_t* d = dfct_.data();
  PutBe32(d, 8, kDfctHeadBytes + 4 * defectCount_);
  PutBe16(d, 48, kind);
  PutBe16(d, 54, 4 * defectCount_);
  PutBe16(d, 56, defectCount_);

  // GENP from the camera information.
  PutBe32(g, 64, uint32_t{Le16(c, 0x24)} * 65536u + Le16(c, 0x26));
  g[72] = Le16(c, 0x0E) == 1 ? 0 : 4;
  g[73] = Le16(c, 0x10) == 0 ? 5 : 1;
  g[76] = c[0x28];
  g[77] = c[0x29];
  g[78] = c[0x2A];
  g[79] = c[0x2B];
  g[81] = c[0x2C];
  g[82] = c[0x2D];
  g[83] = c[0x2E];
  std::memcpy(g + 86, c + 0x1C, 4);
  std::memcpy(g + 90, c + 0x20, 2);
  PutBe32(g, 92, Le32(c, 0x14));
  PutBe32(g, 96, Le32(c, 0x18));
  g[104] = Le16(c, 0x08) != 0 ? 0x82 : 0x85;
  PutBe16(g, 106, Apl16(apl, 84));

  // PLAY from the application record, the frame information and the settings.
  PutBe16(p, 144, 0xA0u + (g[104] & 0x0Fu));
  p[147] = apl[4];
  PutBe32(p, 148, Apl32(apl, 8));
  PutBe32(p, 152, Apl32(apl, 96));
  PutBe32(p, 156, Apl32(apl, 100));
  PutBe32(p, 160, Apl32(apl, 88));
  PutBe32(p, 164, Apl32(apl, 92));
  PutBe32(p, 168, Apl32(apl, 76));
  PutBe32(p, 172, Apl32(apl, 80));
  p[176] = f[0x20];
  p[177] = f[0x21];
  p[178] = f[0x22];
  p[179] = f[0x23];
  p[181] = f[0x24];
  p[182] = f[0x25];
  p[183] = f[0x26];
  const size_t commentLength = strnlen(reinterpret_cast<const char*>(apl + 104), kCommentTextChars);
  std::memcpy(p + 188, apl + 104, commentLength);
  static_assert(188 + kCommentField == 446);
  PutBe16(p, 446, Apl16(apl, 86));
  const uint32_t rate = RateOfIndex(Le16(f, 0x0A));
  PutBe32(p, 448, rate);
  std::snprintf(reinterpret_cast<char*>(p + 464), 16, "%ld", static_cast<long>(rate));
  PutBe32(p, 500, Apl32(apl, 100) - Apl32(apl, 96) + 1);
  p[505] = apl[0];
  p[506] = Le16(src.settings, 0x1A) == 1 ? 1 : 0;
  p[507] = apl[1];
  p[508] = apl[6];
  p[511] = apl[2];
  for (size_t group = 0; group < 4; ++group)
    for (size_t channel = 0; channel < 3; ++channel)
      PutBe16(p, 516 + 8 * group + 2 * channel, Apl16(apl, 16 + 8 * group + 2 * channel));
  for (size_t i = 0; i < 8; ++i) PutBe16(p, 556 + 2 * i, Apl16(apl, 56 + 2 * i));
  PutBe32(p, 580, Apl32(apl, 12));
  p[584] = apl[5];
  p[585] = f[0x28];
  PutLe32(p, 592, uint32_t{Le16(f, 0x30)} * 10000000u + uint32_t{Le16(f, 0x32)} * 10000u +
                      uint32_t{Le16(f, 0x34)} * 10u + Le16(f, 0x36));

  return LoadCorrectionTables(src.calibration, Le16(f, 0x28), tables_);
}

uint32_t CPkvMakerV4::FrameCount() const {
  const int64_t first = static_cast<int32_t>(Be32(play_.data(), 168));
  const int64_t last = static_cast<int32_t>(Be32(play_.data(), 172));
  return last >= first ? static_cast<uint32_t>(last - first + 1) : 0;
}

uint64_t CPkvMakerV4::Build(uint32_t flags, uint16_t checkBits) {
  const uint64_t frames = FrameCount();
  const uint64_t perChunk = kMaxChunkBytes / kFrameBytes;
  const uint64_t chunks = (frames + perChunk - 1) / perChunk;
  data_.clear();
  trailer_.clear();
  if (flags & kSizeOnly) return frames * kFrameBytes;

  const uint64_t n = std::popcount(flags & (kGenp | kPlay | kDfct | kPly0)) + ((flags & kFram) ? chunks : 0);
  const uint64_t used = kHeaderFixed + kHeaderPerSection * n;
  if (used > kHeaderArea) throw std::length_error("version-4 header: too many sections");
  const uint32_t H = static_cast<uint32_t>((used + kHeaderUnit - 1) / kHeaderUnit * kHeaderUnit);
  uint8_t* h = header_.data();
  std::memset(h, 0, kHeaderArea);
  auto entry = [&](uint64_t i) { return h + 48 + kEntryBytes * i; };
  auto slot = [&](uint64_t i) { return h + 68 + kEntryBytes * n + 4 * i; };

  uint64_t running = AddBlocks(data_, h, H, 0, 0);
  uint64_t index = 0;
  auto section = [&](const uint8_t* bytes, uint32_t length, const char* tag) {
    const uint32_t added = AddBlocks(data_, bytes, length, running, kSectionAlignment);
    FillEntry(entry(index), slot(index), bytes, length, Tag(tag), kLayoutVersion, added - length);
    ++index;
    running += added;
  };
  if (flags & kGenp) section(genp_.data(), kGenBytes, "GENP");
  if (flags & kPlay) section(play_.data(), kPlayBytes, "PLAY");
  if (flags & kDfct) {
    if (defectCount_ == 0) {
      section(dfct_.data(), kDfctHeadBytes, "DFCT");
    } else {
      const uint32_t entries = 4 * defectCount_;
      uint32_t added = AddBlocks(data_, dfct_.data(), kDfctHeadBytes, running, kSectionAlignment);
      const uint32_t gap = added - kDfctHeadBytes;
      added += AddBlocks(data_, defectEntries_.data(), entries, running + added, 0);
      FillEntry2(entry(index), slot(index), dfct_.data(), kDfctHeadBytes, defectEntries_.data(), entries,
                 Tag("DFCT"), kLayoutVersion, gap);
      ++index;
      running += added;
    }
  }
  if (flags & kPly0) section(play_.data(), kPlayBytes, "PLY0");
  if (flags & kFram) {
    uint32_t gap = 0;
    if (running % kFrameAlignment != 0) {
      gap = kFrameAlignment - static_cast<uint32_t>(running % kFrameAlignment);
      CPkvBlk fill;
      fill.bytes = zero_.data();
      fill.length = gap;
      data_.push_back(fill);
      running += gap;
    }
    uint64_t left = frames;
    for (uint64_t c = 0; c < chunks; ++c) {
      const uint64_t inChunk = left < perChunk ? left : perChunk;
      const uint32_t length = static_cast<uint32_t>(inChunk * kFrameBytes);
      FillEntry(entry(index), slot(index), nullptr, length, Tag("FRAM"), kLayoutVersion, c == 0 ? gap : 0);
      ++index;
      running += length;
      left -= inChunk;
    }
  }
  const uint32_t trailerAdded = AddBlocks(trailer_, h, H, running, kFrameAlignment);
  FillEntry(entry(n), nullptr, nullptr, H, Tag("TRIL"), 0, trailerAdded - H);
  running += trailerAdded;

  PutTag(h, "PKVD");
  PutBe64(h, 8, running);
  PutBe32(h, 16, H);
  PutTag(h + 20, "MMMM");
  h[25] = 1;
  h[27] = 2;
  PutBe16(h, 32, 10);
  PutBe16(h, 34, 5);
  PutBe16(h, 42, checkBits);
  PutBe32(h, 44, static_cast<uint32_t>(n));
  PutTag(h + 64 + kEntryBytes * n, "VERS");
  std::memset(h + H - 16, 0x55, 16);
  uint32_t crc = jd_pkvd_fc::Crc32Mpeg2(h + 8, H - 8);
  if (crc == 0) {
    PutBe32(h, 28, 1);
    crc = jd_pkvd_fc::Crc32Mpeg2(h + 8, H - 8);
  }
  PutBe32(h, 4, crc);

  nonFrameBytes_ = running - frames * kFrameBytes;
  return running;
}

}  // namespace voka_ctrl
