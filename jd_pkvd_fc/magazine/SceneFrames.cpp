// Frame positioning of V2s and V3 scenes: where a frame lies in the scene's frame data.

#include <cstdint>
#include <optional>

#include "jd_pkvd_fc/magazine/SceneObjects.h"
#include "jd_pkvd_fc/magazine/src/HostOrder.h"

namespace jd_pkvd_fc {

using magazine_detail::LoadBig32;
using magazine_detail::LoadHost32;

namespace {

constexpr size_t kV2sEntries = 48;
constexpr size_t kV3Entries = 64;
constexpr uint32_t kV2sPositionMask = 0x1FFFFFF;
constexpr uint32_t kV3PositionMask = 0x3FFFFFF;

uint32_t hostDword(const Block& block, size_t at) {
  return at + 4 <= block.size() ? LoadHost32(block.data() + at) : 0;
}

std::optional<uint32_t> bigDword(const Block& block, size_t at) {
  if (at + 4 > block.size()) return std::nullopt;
  return LoadBig32(block.data() + at);
}

bool lateCode(uint16_t code) { return code == 4 || code == 260; }

// One stored field of a V2s index block: entry, byte size.
struct Field {
  uint32_t entry = 0;
  uint32_t bytes = 0;
};

}  // namespace

int32_t V2sObject::GetLineOffset() const {
  auto byte = [this](size_t at) {
    return at < m_pMode.size() ? int32_t{static_cast<int8_t>(m_pMode[at])} : 0;
  };
  if (RecordingWord(636) == 0) return byte(10);
  if (ModeWord(22) == 0) return byte(9);
  const uint16_t c = RecordingWord(642);
  return c == 2 || c == 258 ? byte(9) : byte(11);
}

V2sObject::FieldPlace V2sObject::MapField(int32_t frame) const {
  const uint16_t c = RecordingWord(642);
  const int64_t n = int64_t{frame} + GetLineOffset();
  FieldPlace place;
  if (c == 1 || c == 257) {
    int64_t index = n / 2;
    if (n % 2 != 0 && n <= 0) --index;
    place.index = static_cast<int32_t>(index);
    place.code = n % 2 == 0 ? c : static_cast<uint16_t>(c == 1 ? 257 : 1);
    return place;
  }
  static constexpr uint16_t kCycle[4] = {2, 4, 258, 260};
  int at = -1;
  for (int i = 0; i < 4; ++i)
    if (kCycle[i] == c) at = i;
  const int64_t q = n / 4;
  const int r = static_cast<int>(n % 4);
  // A code of no known period is stored like the late phases 4 and 260.
  const bool late = at < 0 || lateCode(c);
  int64_t index = q;
  if (r == 3 && late) index = q + 1;
  if (r == -3 || r == -2 || (r == -1 && !late)) index = q - 1;
  place.index = static_cast<int32_t>(index);
  place.code = at < 0 ? 0 : kCycle[(at + (r < 0 ? r + 4 : r)) % 4];
  return place;
}

bool V2sObject::PositionFrame(int32_t frame) {
  m_nCurrentFrame = frame;
  m_nFrameOffset = 0;
  m_nFrameBytes = 0;
  m_nFrameEntry = 0;
  m_nLineOffset = GetLineOffset();
  const FieldPlace place = MapField(frame);
  m_nPhaseCode = place.code;
  m_bSecondField = place.SecondField();

  // The stored field of a frame, from its field's index block.
  auto field = [this](const FieldPlace& p) -> std::optional<Field> {
    const int t = p.SecondField() ? 1 : 0;
    const Block& block = m_pIndex[t];
    const int64_t e = int64_t{p.index} - static_cast<int32_t>(hostDword(m_pRecording, 660 + 4 * t));
    const auto count = bigDword(block, 20), end = bigDword(block, 24);
    if (!count || !end || e < 0 || e >= *count) return std::nullopt;
    const auto entry = bigDword(block, kV2sEntries + 4 * static_cast<size_t>(e));
    if (!entry) return std::nullopt;
    const auto next = e + 1 < *count ? bigDword(block, kV2sEntries + 4 * static_cast<size_t>(e + 1))
                                     : end;
    if (!next) return std::nullopt;
    const uint32_t from = *entry & kV2sPositionMask, to = *next & kV2sPositionMask;
    if (to < from) return std::nullopt;
    return Field{*entry, (to - from) * 4};
  };

  const int32_t first = static_cast<int32_t>(hostDword(m_pRecording, 188));
  const int32_t last = static_cast<int32_t>(hostDword(m_pRecording, 192));
  const bool pairs = ModeWord(22) != 0;
  const int step = pairs ? 2 : 1;
  const FieldPlace firstPlace = MapField(first);
  const bool p0 = firstPlace.SecondField(), pa = place.SecondField();

  const auto own = field(place);
  if (!own || frame < first || frame > last) return false;
  int64_t offset = 0;
  // Every stored field of the first frame's parity lies before those of the other one.
  if (pa != p0) {
    for (int64_t f = first; f <= last; f += step) {
      const FieldPlace p = MapField(static_cast<int32_t>(f));
      if (p.SecondField() != p0) continue;
      const auto stored = field(p);
      if (!stored) return false;
      offset += stored->bytes;
    }
  }
  // Then the fields of the frame's parity before it; with two fields per stored frame the walk
  // starts on a pair's first phase.
  const int64_t from = pairs && lateCode(firstPlace.code) ? int64_t{first} - 1 : first;
  const int64_t below = pairs && lateCode(place.code) ? int64_t{frame} - 1 : frame;
  for (int64_t f = from; f < below; f += step) {
    const FieldPlace p = MapField(static_cast<int32_t>(f));
    if (p.SecondField() != pa) continue;
    const auto stored = field(p);
    if (!stored) return false;
    offset += stored->bytes;
  }
  m_nFrameOffset = offset;
  m_nFrameBytes = own->bytes;
  m_nFrameEntry = own->entry;
  return true;
}

int64_t V2sObject::GetFrameOffset(int32_t frame) const {
  return frame == m_nCurrentFrame ? m_nFrameOffset : -1;
}

int32_t V2sObject::GetGroupNumber() const { return static_cast<int32_t>(m_nFrameEntry >> 25); }

bool V2sObject::IsSecondField(int32_t frame) const {
  return ModeWord(22) != 0 && lateCode(MapField(frame).code);
}

namespace {

// Entry `e` of a V3 frame-index table, if the table holds it.
std::optional<uint32_t> v3Entry(const Block& table, int64_t e) {
  const size_t count = table.size() > kV3Entries ? (table.size() - kV3Entries) / 4 : 0;
  if (e < 0 || static_cast<uint64_t>(e) >= count) return std::nullopt;
  return bigDword(table, kV3Entries + 4 * static_cast<size_t>(e));
}

// The table entry of a frame: counted from the first frame, halved with two fields.
int64_t v3Index(const Block& recording, bool twoFields, int32_t frame) {
  int64_t e = int64_t{frame} - static_cast<int32_t>(hostDword(recording, 188));
  if (twoFields) e >>= 1;
  return e;
}

}  // namespace

int64_t V3Object::GetFrameOffset(int32_t frame) const {
  const auto entry = v3Entry(m_pIndexTable, v3Index(m_pRecording, ModeWord(22) != 0, frame));
  return entry ? int64_t{*entry & kV3PositionMask} * 4 : -1;
}

uint32_t V3Object::GetFrameSize(int32_t frame) const {
  const int64_t e = v3Index(m_pRecording, ModeWord(22) != 0, frame);
  const auto entry = v3Entry(m_pIndexTable, e), next = v3Entry(m_pIndexTable, e + 1);
  if (!entry || !next) return 0;
  const uint32_t from = *entry & kV3PositionMask, to = *next & kV3PositionMask;
  return to >= from ? (to - from) * 4 : 0;
}

bool V3Object::PositionFrame(int32_t frame) {
  m_nCurrentFrame = frame;
  const int64_t e = v3Index(m_pRecording, ModeWord(22) != 0, frame);
  const auto entry = v3Entry(m_pIndexTable, e);
  const int64_t offset = GetFrameOffset(frame);
  m_nFrameEntry = entry ? *entry : 0;
  m_nFrameOffset = offset < 0 ? 0 : offset;
  m_nFrameBytes = GetFrameSize(frame);
  m_bSecondField = IsSecondField(frame);
  return entry && v3Entry(m_pIndexTable, e + 1) && offset >= 0;
}

int32_t V3Object::GetGroupNumber() const { return m_GroupMap[m_nFrameEntry >> 26]; }

bool V3Object::IsSecondField(int32_t frame) const {
  if (ModeWord(22) == 0) return false;
  return ((int64_t{frame} - static_cast<int32_t>(hostDword(m_pRecording, 188))) & 1) != 0;
}

}  // namespace jd_pkvd_fc
