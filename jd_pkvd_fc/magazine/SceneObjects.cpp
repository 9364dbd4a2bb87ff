#include "jd_pkvd_fc/magazine/SceneObjects.h"

#include <cstdint>
#include <cstdio>

#include "jd_pkvd_fc/magazine/src/HostOrder.h"

namespace jd_pkvd_fc {

using magazine_detail::LoadBig16;
using magazine_detail::LoadHost16;
using magazine_detail::LoadHost32;

namespace {

uint16_t word(const Block& block, size_t at) {
  return at + 2 <= block.size() ? LoadHost16(block.data() + at) : 0;
}

uint32_t dword(const Block& block, size_t at) {
  return at + 4 <= block.size() ? LoadHost32(block.data() + at) : 0;
}

// Words of the mode block that the readers keep as stored (big-endian).
uint16_t storedWord(const Block& block, size_t at) {
  return at + 2 <= block.size() ? LoadBig16(block.data() + at) : 0;
}

template <typename... Args>
std::string format(const char* pattern, Args... args) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, args...);
  return text;
}

}  // namespace

uint16_t V2sObject::RecordingWord(size_t at) const { return word(m_pRecording, at); }
uint16_t V2sObject::ModeWord(size_t at) const { return word(m_pMode, at); }

void V2sObject::SetMode(Block block) {
  m_pMode = std::move(block);
  size_t first = 428, second = 492;
  const uint16_t rate = ModeWord(2);
  if (rate == 200) {
    first = 424, second = 488;
  } else if (rate == 300) {
    first = 426, second = 490;
  }
  m_nLineStride = storedWord(m_pMode, first) * 4 + 4;
  m_nLineCount = storedWord(m_pMode, second) * 8;
}

void V2sObject::SetGroupBlock(Block block, int i) {
  if (i == 0 || i == 1) m_pGroup[i] = std::move(block);
}

void V2sObject::SetIndexBlock(Block block, int i) {
  if (i == 0 || i == 1) m_pIndex[i] = std::move(block);
}

const Block* V2sObject::GetIndexBlock(int i) const {
  return (i == 0 || i == 1) && !m_pIndex[i].empty() ? &m_pIndex[i] : nullptr;
}

void V2sObject::ClearBlocks() {
  m_pHeader.clear(), m_pGeneral.clear(), m_pRecording.clear(), m_pMode.clear(), m_pExtra.clear();
  for (auto& b : m_pGroup) b.clear();
  for (auto& b : m_pIndex) b.clear();
}

std::string V2sObject::GetModeText() const {
  switch (ModeWord(0)) {
    case 1: return "L ";
    case 2: return "M ";
    case 3: return "S ";
    default: return "";
  }
}

std::string V2sObject::GetRateText() const { return format("%5d", ModeWord(2)); }

std::string V2sObject::GetColourText() const {
  switch (RecordingWord(616)) {
    case 3200: return "3100";
    case 5000: return "5000";
    case 9000: return "9000";
    case 0: return "AUTO";
    case 0xFFFF: return "HOLD";
    default: return "";
  }
}

std::string V2sObject::GetShutterText() const {
  const uint16_t code = RecordingWord(634);
  return code == 0 ? "OPEN" : format("1/%-5d", code);
}

std::string V2sObject::GetGainText() const {
  switch (RecordingWord(722)) {
    case 1: return "NOR";
    case 2: return "HIGH";
    default: return "OFF";
  }
}

std::string V2sObject::GetFilterText() const { return RecordingWord(728) ? "NORM" : "OFF"; }

bool V2sObject::GetAspect(float& aspect) const {
  aspect = 1.0f;
  if (RecordingWord(636) && m_pImage && m_pImage->GetSize())
    aspect = static_cast<float>(m_nLineCount) * m_nLineStride * 2 / m_pImage->GetSize();
  return true;
}

void V3Object::SetMode(Block block) {
  m_pMode = std::move(block);
  const bool alt = RecordingWord(636) != 0;
  m_nLineStride = ModeWord(alt ? 1456 : 1452) * 4 + 4;
  m_nLineCount = ModeWord(alt ? 1458 : 1454) * 8;
}

void V3Object::SetGroupBlock(Block block, int i) {
  V2sObject::SetGroupBlock(std::move(block), i);
  if (i != 0) return;
  m_GroupMap.fill(0);
  const Block& g = m_pGroup[0];
  if (word(g, 18) == 0) return;
  int number = 0;
  for (int bit = 0; bit < 128 && number < 32; ++bit)
    if (word(g, 32 + 2 * (bit / 16)) & (1u << (bit % 16))) m_GroupMap[bit] = static_cast<uint8_t>(++number);
}

std::string V3Object::GetRateText() const {
  const uint16_t rate = ModeWord(2);
  std::string text = format("%d", rate);
  if (rate == 500) {
    const uint16_t mode = ModeWord(0);
    text += mode == 1 ? "F" : mode == 2 ? "S" : "?";
  }
  return text;
}

bool V3Object::GetAspect(float& aspect) const {
  aspect = 1.0f;
  if (!RecordingWord(636) || !m_pImage) return true;
  uint32_t bytes = m_pImage->GetSize();
  if (ModeWord(22)) bytes /= 2;
  if (bytes) aspect = static_cast<float>(m_nLineCount) * m_nLineStride * 2 / bytes;
  return true;
}

uint16_t ViObject::PlayWord(size_t at) const { return word(m_pPlay, at); }

void ViObject::SetPlay(Block block) {
  m_pPlay = std::move(block);
  m_nFirstFrame = static_cast<int32_t>(dword(m_pPlay, 188));
  m_nLastFrame = static_cast<int32_t>(dword(m_pPlay, 192));
  m_nDefaultFrame = m_nFirstFrame > 0 ? m_nFirstFrame : m_nLastFrame < 0 ? m_nLastFrame : 0;
}

void ViObject::SetFrameSize(Block block) {
  m_pFrameSize = std::move(block);
  const int32_t x0 = word(m_pFrameSize, 68), y0 = word(m_pFrameSize, 70);
  const int32_t x1 = word(m_pFrameSize, 72), y1 = word(m_pFrameSize, 74);
  // A window whose far corner lies before its near one has no picture.
  m_nWidth = x1 > x0 ? (x1 - x0) * 4 : 0;
  m_nHeight = y1 > y0 ? y1 - y0 : 0;
  m_nSizeValue1 = word(m_pFrameSize, 22);
  m_nSizeValue2 = word(m_pFrameSize, 24);
  const int64_t bytes = int64_t{m_nWidth} * m_nHeight;
  m_nFrameSize = bytes <= INT32_MAX ? static_cast<int32_t>(bytes) : 0;
}

void ViObject::ClearBlocks() {
  m_pHeader.clear(), m_pGeneral.clear(), m_pPlay.clear(), m_pFrameSize.clear();
}

uint16_t ViObject::GetShutterCode() const { return PlayWord(1440); }

std::string ViObject::GetShutterText() const {
  static const char* const kNames[] = {"NONE   ", "FREEZ  ", "HALT   ", "OPEN   ",
                                       "LOCK   ", "FREE   ", "WAIT   ", "START  "};
  const uint16_t code = GetShutterCode();
  if (code > 10) return format("ER=%02X  ", code);
  if (code >= 8) return format("1/%-5ld", static_cast<long>(dword(m_pFrameSize, 140 + 4 * (code - 8))));
  return kNames[code];
}

uint16_t Zr2Object::GetShutterCode() const { return PlayWord(1446); }

std::string Zr2Object::GetShutterText() const {
  const uint16_t code = GetShutterCode();
  return code == 0 ? "OPEN" : format("1/%-5d", code);
}

}  // namespace jd_pkvd_fc
