#include "cif2pkvd/cartridge/SceneObjects.h"

#include <cstdio>
#include <initializer_list>

#include "cif2pkvd/cartridge/src/Fields.h"

namespace cif2pkvd {

using detail::Big32;
using detail::Host16;
using detail::Host32;
using detail::HostS16;
using detail::HostS32;

namespace {

std::string format(const char* fmt, long value) {
  char text[32];
  std::snprintf(text, sizeof text, fmt, value);
  return text;
}

int64_t sum(const Block* b, std::initializer_list<size_t> at) {
  int64_t total = 0;
  if (b)
    for (size_t a : at) total += Host32(*b, a);
  return total;
}

}  // namespace

FieldSlot MapField(int pattern, int64_t n) {
  FieldSlot slot;
  if (pattern == 1 || pattern == 257) {
    slot.storage = n / 2;
    const bool odd = n % 2 != 0;
    if (odd && n <= 0) slot.storage -= 1;
    slot.code = odd ? (pattern == 1 ? 257 : 1) : pattern;
    return slot;
  }
  const int64_t q = n / 4, r = n % 4;
  // Patterns that start on the second phase, and unknown ones, take the later storage index.
  const bool late = pattern != 2 && pattern != 258;
  switch (r) {
    case 0: case 1: case 2: slot.storage = q; break;
    case 3: slot.storage = late ? q + 1 : q; break;
    case -3: case -2: slot.storage = q - 1; break;
    case -1: slot.storage = late ? q : q - 1; break;
  }
  static constexpr int kCycle[] = {2, 4, 258, 260};
  int start = -1;
  for (int i = 0; i < 4; ++i)
    if (kCycle[i] == pattern) start = i;
  if (start >= 0) slot.code = kCycle[(start + (r < 0 ? r + 4 : r)) % 4];
  return slot;
}

// ---- shared ----

int32_t SceneObject::GetFirstFrame() const { return m_recording ? HostS32(*m_recording, 188) : 0; }
int32_t SceneObject::GetLastFrame() const { return m_recording ? HostS32(*m_recording, 192) : 0; }
int32_t SceneObject::GetRecordValueA() const { return m_recording ? HostS32(*m_recording, 176) : 0; }
int32_t SceneObject::GetRecordValueB() const { return m_recording ? HostS32(*m_recording, 180) : 0; }
void SceneObject::SetFirstFrame(int32_t n) { if (m_recording) detail::SetHost32(*m_recording, 188, n); }
void SceneObject::SetLastFrame(int32_t n) { if (m_recording) detail::SetHost32(*m_recording, 192, n); }

void SceneObject::SetRecordingBlock(std::optional<Block> b) {
  m_recording = std::move(b);
  if (!m_recording || m_invalid) return;
  const int32_t first = HostS32(*m_recording, 188), last = HostS32(*m_recording, 192);
  m_currentFrame = first > 0 ? first : (last >= 0 ? 0 : last);
}

// ---- kind '2' ----

int64_t V2sObject::GetFrameUnit() const {
  return m_recording ? int64_t{GetLastFrame()} - GetFirstFrame() + 1 : 0;
}

int64_t V2sObject::GetFramesBytes(int32_t a, int32_t b) const {
  // A frame's size is that of its own index entry; every frame of the range needs one.
  int64_t total = 0;
  FrameSpot spot;
  for (int64_t n = a; n <= b; ++n) {
    if (!LookupFrame(n, spot)) return -1;
    total += spot.size;
  }
  return total;
}

int64_t V2sObject::GetHeaderSize() const {
  const Block* h = SceneHeader();
  return 510 + sum(h, {6, 10, 14, 18, 22, 26, 30, 34, 66});
}

bool V2sObject::Compressed() const { return m_recording && Host16(*m_recording, 636) != 0; }
bool V2sObject::FieldPairs() const { return m_image && Host16(*m_image, 22) != 0; }
int V2sObject::FieldPattern() const { return m_recording ? Host16(*m_recording, 642) : 0; }
bool V2sObject::ConverterFlagZero() const { return !m_recording || Host16(*m_recording, 730) == 0; }

int V2sObject::FrameOffsetByte() const {
  if (!m_image || m_image->size() < 12) return 0;
  size_t at = 9;
  if (!Compressed()) at = 10;
  else if (FieldPairs()) at = (FieldPattern() == 2 || FieldPattern() == 258) ? 9 : 11;
  return static_cast<int8_t>((*m_image)[at]);
}

bool V2sObject::IsSecondField(int64_t frame) const {
  if (!FieldPairs()) return false;
  const int code = FieldOf(frame).code;
  return code == 4 || code == 260;
}

void V2sObject::SetImageBlock(std::optional<Block> b) {
  m_image = std::move(b);
  if (!m_image || m_invalid) return;
  const int rate = Host16(*m_image, 2);
  const size_t p = rate == 200 ? 424 : rate == 300 ? 426 : 428;
  m_indexSizes[0] = 4 * int64_t{detail::Big16(*m_image, p)} + 4;
  m_indexSizes[1] = 8 * int64_t{detail::Big16(*m_image, p + 64)};
}

bool V2sObject::LookupFrame(int64_t frame, FrameSpot& spot) const {
  const FieldSlot slot = FieldOf(frame);
  const int table = slot.code >= 256 ? 1 : 0;
  const Block* block = GetFrameIndexBlock(table);
  if (!block || !m_recording) return false;
  const int64_t e = slot.storage - int64_t{HostS32(*m_recording, table ? 664 : 660)};
  const int64_t count = Big32(*block, 20);
  const int64_t entries = block->size() >= 48 ? int64_t(block->size() - 48) / 4 : 0;
  if (e < 0 || e > count || e >= entries) return false;
  const uint32_t entry = Host32(*block, 48 + size_t(e) * 4);
  int64_t next;
  if (e == count) next = Big32(*block, 24);
  else if (e + 1 < entries) next = Host32(*block, 48 + size_t(e + 1) * 4) & 0x1FFFFFFu;
  else return false;
  const int64_t position = entry & 0x1FFFFFFu;
  if (next < position) return false;
  spot.offset = position * 4;
  spot.size = (next - position) * 4;
  spot.tag = static_cast<int>(entry >> 25);
  return true;
}

bool V2sObject::LocateFrame(int64_t a, FrameSpot& spot) const {
  if (!m_recording) return false;
  FrameSpot own;
  if (!LookupFrame(a, own)) return false;
  const int64_t first = GetFirstFrame(), last = GetLastFrame();
  // Every frame of the range needs an entry, so a range larger than the index blocks can
  // describe is refused before it is walked.
  int64_t capacity = 0;
  for (int t = 0; t < 2; ++t)
    if (const Block* b = GetFrameIndexBlock(t); b && b->size() > 48) capacity += int64_t(b->size() - 48) / 4;
  if (last - first > 4 * capacity + 8 || a - first > 4 * capacity + 8) return false;
  auto parity = [&](int64_t n) { return FieldOf(n).code >= 256; };
  auto late = [&](int64_t n) { const int c = FieldOf(n).code; return c == 4 || c == 260; };
  const bool pa = parity(a), p0 = parity(first);
  const int64_t step = FieldPairs() ? 2 : 1;
  int64_t offset = 0;
  FrameSpot other;
  if (pa != p0)
    for (int64_t n = first; n <= last; n += step)
      if (parity(n) == p0) {
        if (!LookupFrame(n, other)) return false;
        offset += other.size;
      }
  const int64_t f0 = FieldPairs() && late(first) ? first - 1 : first;
  const int64_t a0 = FieldPairs() && late(a) ? a - 1 : a;
  for (int64_t n = f0; n < a0; n += step)
    if (parity(n) == pa) {
      if (!LookupFrame(n, other)) return false;
      offset += other.size;
    }
  spot = {offset, own.size, own.tag};
  return true;
}

int64_t V2sObject::GetFrameOffset(int64_t frame) const {
  FrameSpot s;
  return LocateFrame(frame, s) ? s.offset : -1;
}

int64_t V2sObject::GetFrameSize(int64_t frame) const {
  FrameSpot s;
  return LocateFrame(frame, s) ? s.size : -1;
}

std::string V2sObject::GetSizeModeText() const {
  switch (m_image ? Host16(*m_image, 0) : 0) {
    case 1: return "L ";
    case 2: return "M ";
    case 3: return "S ";
    default: return "";
  }
}

std::string V2sObject::GetFrameRateText() const { return format("%5ld", m_image ? Host16(*m_image, 2) : 0); }

std::string V2sObject::GetShutterText() const {
  const int v = m_recording ? Host16(*m_recording, 634) : 0;
  return v == 0 ? "OPEN" : format("1/%-5ld", v);
}

std::string V2sObject::GetGainText() const {
  const int v = m_recording ? Host16(*m_recording, 722) : 0;
  return v == 1 ? "NOR" : v == 2 ? "HIGH" : "OFF";
}

std::string V2sObject::GetNormalModeText() const {
  return m_recording && Host16(*m_recording, 728) != 0 ? "NORM" : "OFF";
}

float V2sObject::GetCompressionRatio() const {
  if (!Compressed()) return 1.0f;
  if (!m_frame || m_frame->empty()) return 0.0f;
  return static_cast<float>(2.0 * double(m_indexSizes[0]) * double(m_indexSizes[1]) / double(m_frame->size()));
}

std::string V2sObject::GetWhiteBalanceText() const {
  switch (m_recording ? HostS16(*m_recording, 616) : 1) {
    case 3200: return "3100";
    case 5000: return "5000";
    case 9000: return "9000";
    case 0: return "AUTO";
    case -1: return "HOLD";
    default: return "";
  }
}

std::string V2sObject::GetTriggerPositionText() const {
  static const char* const kTexts[] = {"END ", "CENTER", "START", "CUSTOM", "+CUST"};
  const unsigned v = m_recording ? Host16(*m_recording, 716) : 0;
  return v < 5 ? kTexts[v] : "";
}

// ---- kind '3' ----

int64_t V3Object::GetHeaderSize() const {
  return 514 + sum(SceneHeader(), {6, 10, 14, 18, 22, 26, 30, 62});
}

int64_t V3Object::GetFramesBytes(int32_t a, int32_t b) const {
  int64_t total = 0;
  for (int64_t n = a; n <= b; ++n) {
    const int64_t size = GetFrameSize(n);
    if (size < 0) return -1;
    total += size;
  }
  return total;
}

std::string V3Object::GetFrameRateText() const {
  const int rate = m_image ? Host16(*m_image, 2) : 0;
  std::string text = format("%ld", rate);
  if (rate == 500) {
    const int mode = Host16(*m_image, 0);
    text += mode == 1 ? "F" : mode == 2 ? "S" : "?";
  }
  return text;
}

void V3Object::SetImageBlock(std::optional<Block> b) {
  m_image = std::move(b);
  if (!m_image || m_invalid) return;
  const size_t at = Compressed() ? 1456 : 1452;
  m_indexSizes[0] = Host16(*m_image, at);
  m_indexSizes[1] = Host16(*m_image, at + 2);
}

void V3Object::SetTable(int i, std::optional<Block> b) {
  V2sObject::SetTable(i, std::move(b));
  const Block* table = GetTable(0);
  if ((i & 1) != 0 || !table) return;
  m_queue.fill(0);
  if (Host16(*table, 18) == 0) return;
  int number = 0;
  for (int k = 0; k < 128 && number < 32; ++k)
    if ((Host16(*table, 32 + 2 * size_t(k / 16)) >> (k % 16)) & 1) m_queue[k] = ++number;
}

int64_t V3Object::EntryIndex(int64_t frame) const {
  const int64_t first = m_table ? Host32(*m_table, 32) : 0;
  int64_t e = frame - first;
  if (Compressed() && FieldPairs()) e >>= 1;
  return e;
}

std::optional<uint32_t> V3Object::Entry(int64_t e) const {
  if (!m_table || e < 0) return std::nullopt;
  const int64_t count = Host32(*m_table, 28);
  const int64_t held = m_table->size() > kTableHead ? int64_t(m_table->size() - kTableHead) / 4 : 0;
  if (e >= count || e >= held) return std::nullopt;
  return Host32(*m_table, kTableHead + size_t(e) * 4);
}

bool V3Object::LocateFrame(int64_t frame, FrameSpot& spot) const {
  const int64_t e = EntryIndex(frame);
  const auto here = Entry(e), next = Entry(e + 1);
  if (!here || !next) return false;
  const int64_t p = *here & 0x3FFFFFFu, q = *next & 0x3FFFFFFu;
  if (q < p) return false;
  spot = {p * 4, (q - p) * 4, static_cast<int>(*here >> 26)};
  return true;
}

int64_t V3Object::GetFrameOffset(int64_t frame) const {
  const auto here = Entry(EntryIndex(frame));
  return here ? int64_t{*here & 0x3FFFFFFu} * 4 : -1;
}

int64_t V3Object::GetFrameSize(int64_t frame) const {
  FrameSpot s;
  return LocateFrame(frame, s) ? s.size : -1;
}

int V3Object::GetTagPosition() const {
  const auto entry = Entry(EntryIndex(m_currentFrame));
  if (!entry) return 0;
  const int t = static_cast<int>(*entry >> 26);
  for (int j = 0; j < 128; ++j)
    if (m_queue[j] == t) return j;
  return 0;
}

int V3Object::GetFieldParity(int64_t frame) const {
  if (!Compressed() || !FieldPairs() || !m_table) return 0;
  return static_cast<int>((frame - int64_t{Host32(*m_table, 32)}) & 1);
}

// ---- vi family ----

int64_t ViObject::GetHeaderSize() const { return 514 + sum(SceneHeader(), {6, 10, 14, 18, 42}); }

bool ViObject::ConverterFlagZero() const { return !m_recording || Host16(*m_recording, 668) == 0; }

void ViObject::SetImageBlock(std::optional<Block> b) {
  m_image = std::move(b);
  if (!m_image || m_invalid) return;
  const int64_t width = (int64_t{Host16(*m_image, 72)} - Host16(*m_image, 68)) * 4;
  const int64_t rows = int64_t{HostS16(*m_image, 74)} - HostS16(*m_image, 70);
  // A window that is empty or turned round has no frames to read.
  if (width > 0 && rows > 0) {
    m_width = static_cast<int32_t>(width);
    m_height = static_cast<int32_t>(rows);
    m_frameBytes = width * rows;
  } else {
    m_width = m_height = 0;
    m_frameBytes = 0;
  }
  m_flag22 = Host16(*m_image, 22);
  m_flag24 = Host16(*m_image, 24);
}

int ViObject::GetShutterCode() const { return m_recording ? HostS16(*m_recording, 1440) : 0; }

std::string ViObject::GetShutterText() const {
  static const char* const kTexts[] = {"NONE   ", "FREEZ  ", "HALT   ", "OPEN   ",
                                       "LOCK   ", "FREE   ", "WAIT   ", "START  "};
  const int code = GetShutterCode();
  if (code >= 0 && code <= 7) return kTexts[code];
  if (code >= 8 && code <= 10)
    return format("1/%-5ld", m_image ? HostS32(*m_image, 4 * size_t(code + 27)) : 0);
  char text[16];
  std::snprintf(text, sizeof text, "ER=%02X  ", static_cast<unsigned>(static_cast<uint16_t>(code)));
  return text;
}

std::string ViObject::GetSizeModeText() const {
  switch (m_image ? Host16(*m_image, 4) : 0) {
    case 1: return "L ";
    case 2: return "M ";
    case 4: return "S ";
    default: return "";
  }
}

std::string ViObject::GetTriggerPositionText() const {
  if (!m_camera || !m_recording || !m_image) return "";
  if (HostS16(*m_camera, 112) > 130) {
    static const char* const kTexts[] = {"END   ", "CENTER", "START ", "CUSTOM", "CUSTOM"};
    const unsigned v = Host16(*m_recording, 1442);
    return v < 5 ? kTexts[v] : "";
  }
  const uint32_t at = Host32(*m_recording, 472);
  if (Host32(*m_image, 80) == at) return "END   ";
  if (Host32(*m_image, 84) == at) return "CENTER";
  if (Host32(*m_image, 88) == at) return "START ";
  return "CUSTOM";
}

int Zr2Object::GetShutterCode() const { return m_recording ? Host16(*m_recording, 1446) : 0; }

std::string Zr2Object::GetShutterValueText() const {
  const int v = GetShutterCode();
  return v == 0 ? "OPEN" : format("1/%-5ld", v);
}

}  // namespace cif2pkvd
