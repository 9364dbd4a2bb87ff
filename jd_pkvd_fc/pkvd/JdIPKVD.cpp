#include "jd_pkvd_fc/pkvd/JdIPKVD.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "jd_pkvd_fc/pkvd/ByteOrder.h"
#include "jd_pkvd_fc/pkvd/F2Play.h"
#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/GenSections.h"
#include "jd_pkvd_fc/pkvd/JdPlay.h"
#include "jd_pkvd_fc/pkvd/QvPlay.h"
#include "jd_pkvd_fc/pkvd/QvWkFpn.h"
#include "jd_pkvd_fc/pkvd/V4Play.h"
#include "jd_pkvd_fc/pkvd/ViGen.h"
#include "jd_pkvd_fc/pkvd/ViPlay.h"
#include "jd_pkvd_fc/pkvd/WkFrameInfoDecode.h"
#include "jd_pkvd_fc/pkvd/src/ReadInPieces.h"

#include "ulvolib/Utility/DebugOutput.h"

namespace jd_pkvd_fc {
namespace {

constexpr const char* kJdIPKVDSource = "PkvdLap";

// Up to `length` bytes of `data` from `offset`; shorter (or empty) where the data ends.
std::span<const uint8_t> Part(const std::vector<uint8_t>& data, size_t offset, size_t length) {
  if (offset >= data.size()) return {};
  return std::span<const uint8_t>(data).subspan(offset, std::min(length, data.size() - offset));
}

[[noreturn]] void FrameError(int line) { throw ulvo::ulvoException(kJdIPKVDSource, line, 3, errno, ""); }

void Trace(const char* text) { ulvo::DebugOutput("%s", text); }

}  // namespace

// ---- open ----

JdIPKVD::JdIPKVD(const std::string& path, bool checkCrc, int openMode, FrameCheck frames)
    : IPKVD(path, checkCrc, openMode), m_frameCheck(frames) {
  if (IsLayout3200()) {
    m_family = Family::Vi;
    OpenWith(&JdIPKVD::OpenViSections);
  } else if (IsLayout20000()) {
    m_family = Family::F2;
    OpenWith(&JdIPKVD::OpenF2Sections);
  } else if (IsLayout30000()) {
    m_family = Family::Qv;
    OpenWith(&JdIPKVD::OpenQvSections);
    m_qvHolder = std::make_unique<QvFrameInfoHolder>();
  } else if (IsWkFamily()) {
    m_family = Family::Wk;
    OpenWith(&JdIPKVD::OpenWkSections);
    m_wkHolder = std::make_unique<WkFrameInfoHolder>();
  } else if (IsLayout40000()) {
    m_family = Family::V4;
    OpenWith(&JdIPKVD::OpenV4Sections);
  } else if (IsLayout60000()) {
    throw ulvo::ulvoException(kJdIPKVDSource, 101, 206, errno, "yq7t PKVD not support device type.");
  } else {
    m_family = Family::Jd;
    OpenWith(&JdIPKVD::OpenJdSections);
  }

  // The frame length comes from the file: a frame larger than the whole file cannot be read,
  // and no buffer is sized by such a number.
  const int64_t fileSize = GetFileSize();
  if (fileSize < 0 || uint64_t{m_frameBytes} > static_cast<uint64_t>(fileSize)) {
    ReleaseSections();
    FrameError(__LINE__);
  }
  m_frameBufferSize = m_frameBytes;
  m_kHed = m_play->IsKHedModel() && !m_play->IsKHedSyncMode() &&
           m_gen->GetDrpVersion() >= 0x13C00 && !m_play->IsKHedCutExempt();
  if (m_kHed) {
    char line[160];
    m_fsz->SetImageOffset(m_frameBytes);
    std::snprintf(line, sizeof line, "JdIPKVD::JdIPKVD : K-Hed対応 フレームオフセット設定（%ld）\n",
                  static_cast<long>(m_frameBytes));
    Trace(line);
    m_frameBufferSize = m_frameBytes * 2;
    std::snprintf(line, sizeof line, "JdIPKVD::JdIPKVD : フレームバッファ取得サイズ　（%ld）\n",
                  static_cast<long>(m_frameBufferSize));
    Trace(line);
    // The index was built before the head was known: margin frames move the later blocks.
    BuildBlockIndex();
  }
  m_frameBuffer.assign(m_frameBufferSize, 0);
}

JdIPKVD::~JdIPKVD() { ReleaseSections(); }

void JdIPKVD::OpenWith(void (JdIPKVD::*opener)()) {
  try {
    (this->*opener)();
  } catch (...) {
    ReleaseSections();
    throw;
  }
}

void JdIPKVD::ReleaseSections() {
  m_open = false;
  m_gen.reset();
  m_play.reset();
  m_ply0.reset();
  m_fsz.reset();
  m_fpn.reset();
  m_dsp.reset();
  m_segm.reset();
  m_brst.reset();
  m_defect.reset();
  m_ftime.reset();
  m_etime.reset();
  m_lut.reset();
  m_frameBuffer.clear();
}

bool JdIPKVD::HasSection(uint32_t tag) const {
  for (const SectionTableEntry& e : GetSections())
    if (e.m_fccTag == tag) return true;
  return false;
}

std::vector<uint8_t> JdIPKVD::ReadRequired(uint32_t tag, uint32_t& version) {
  // A recording without one of its family's required sections cannot be opened.
  if (!HasSection(tag)) throw PKVDException(kJdIPKVDSource, __LINE__, kErrNotFound, 0, "not found tag.");
  std::vector<uint8_t> data;
  ReadSection(tag, data, version, IsCrcCheckEnabled());
  return data;
}

bool JdIPKVD::ReadOptional(uint32_t tag, std::vector<uint8_t>& data, uint32_t& version) {
  data.clear();
  if (!HasSection(tag)) return false;
  ReadSection(tag, data, version, IsCrcCheckEnabled());
  return true;
}

void JdIPKVD::FinishOpen(bool fit) {
  const size_t entry = FindSection(kTagFRAM);
  m_frameLayoutVersion = GetSections()[entry].m_Version;
  m_frameDataPosition = GetSections()[entry].m_offset;
  // Frame sections are never read by tag: with checking on, each is checked here once.
  if (IsCrcCheckEnabled() && m_frameCheck == FrameCheck::kAtOpen)
    for (size_t i = entry; i < GetSections().size(); ++i)
      if (GetSections()[i].m_fccTag == kTagFRAM) CheckSectionData(i);
  if (fit) {
    const int64_t before = m_play->GetTotalFrames();
    FitFramesToFileSize();
    m_framesCut = std::max<int64_t>(0, before - m_play->GetTotalFrames());
  }
  BuildBlockIndex();
  m_open = true;
}

void JdIPKVD::OpenJdSections() {
  ReleaseSections();
  uint32_t v = 0;
  std::vector<uint8_t> d = ReadRequired(kTagGENP, v);
  m_gen = std::make_unique<JdGen>(d, v);
  const std::string type = m_gen->GetDrpType();
  d = ReadRequired(kTagPLAY, v);
  m_play = std::make_unique<JdPlay>(d, v, type);
  if (ReadOptional(kTagPLY0, d, v)) m_ply0 = std::make_unique<JdPlay>(d, v, type);
  d = ReadRequired(kTagFSZP, v);
  auto fsz = std::make_unique<JdFsz>(d, v);
  fsz->SetLineCount(fsz->GetRecord().S16(54));
  m_frameBytes = fsz->GetFrameLength();
  if (BaseGen::IsJdp5Device(*m_gen)) {
    const int64_t h = fsz->GetHeight(), w = fsz->GetWidth();
    fsz->SetCropFlag(true);
    fsz->SetLineCount(240);
    fsz->SetImageOffset(static_cast<uint32_t>((h - 240) * w * 10 / 8));
  }
  fsz->SetHeadWord(GetHeader().GetHeadWord());
  m_fsz = std::move(fsz);
  d = ReadRequired(kTagFPNP, v);
  m_fpn = std::make_unique<JdFpn>(d, v);
  d = ReadRequired(kTagDSPP, v);
  m_dsp = std::make_unique<JdDsp>(d, v);
  if (ReadOptional(kTagSEGM, d, v)) m_segm = std::make_unique<std::vector<uint8_t>>(d);
  if (ReadOptional(kTagBRST, d, v)) m_brst = std::make_unique<std::vector<uint8_t>>(d);
  if (ReadOptional(kTagDFCT, d, v)) {
    m_defect = std::make_unique<JdDefect>(d);
    m_defect->SetLayoutVersion(v);
  } else {
    m_defect = std::make_unique<JdDefect>();
  }
  if (ReadOptional(kTagETIM, d, v)) m_etime = std::make_unique<CJdETime>(d);
  FinishOpen(true);
}

void JdIPKVD::OpenF2Sections() {
  ReleaseSections();
  uint32_t v = 0;
  std::vector<uint8_t> d = ReadRequired(kTagGENP, v);
  m_gen = std::make_unique<F2Gen>(d, v);
  const std::string type = m_gen->GetDrpType();
  d = ReadRequired(kTagPLAY, v);
  m_play = std::make_unique<F2Play>(d, v, type);
  if (ReadOptional(kTagPLY0, d, v)) m_ply0 = std::make_unique<F2Play>(d, v, type);
  d = ReadRequired(kTagFSZP, v);
  auto fsz = std::make_unique<F2Fsz>(d, v);
  fsz->SetLineCount(fsz->GetRecord().S16(54));
  m_frameBytes = fsz->GetFrameLength();
  fsz->SetHeadWord(GetHeader().GetHeadWord());
  m_fsz = std::move(fsz);
  if (ReadOptional(kTagFPNP, d, v))
    m_fpn = std::make_unique<F2Fpn>(d, v);
  else
    m_fpn = std::make_unique<F2Fpn>(F2Fpn::EmptyRecord(), kLayoutF2);
  if (ReadOptional(kTagDSPP, d, v))
    m_dsp = std::make_unique<F2Dsp>(d, v);
  else
    m_dsp = std::make_unique<F2Dsp>(std::span<const uint8_t>{}, kLayoutF2);
  if (ReadOptional(kTagSEGM, d, v)) m_segm = std::make_unique<std::vector<uint8_t>>(d);
  if (ReadOptional(kTagBRST, d, v)) m_brst = std::make_unique<std::vector<uint8_t>>(d);
  if (ReadOptional(kTagDFCT, d, v)) {
    m_defect = std::make_unique<F2Defect>(d);
    m_defect->SetLayoutVersion(v);
  } else {
    m_defect = std::make_unique<F2Defect>();
  }
  if (ReadOptional(kTagFTIM, d, v)) {
    auto ftime = std::make_unique<F2FTime>(d);
    ftime->BindToPlay(*m_play);
    ftime->SetLayoutVersion(v);
    if (m_ply0) {
      const Range<short> blocks = m_play->GetBlockRange();
      for (short b = blocks.first; b <= blocks.last; ++b)
        ftime->SetFirstFrameDifference(m_play->GetRecFirstFrame(b) - m_ply0->GetRecFirstFrame(b));
    }
    ftime->AttachDates(0);
    m_ftime = std::move(ftime);
  }
  FinishOpen(true);
}

void JdIPKVD::OpenViSections() {
  ReleaseSections();
  uint32_t v = 0;
  std::vector<uint8_t> d = ReadRequired(kTagGENP, v);
  m_gen = std::make_unique<ViGen>(d);
  m_gen->SetLayoutVersion(v);
  const std::string type = m_gen->GetDrpType();
  const bool vi = type == "vi  ";
  d = ReadRequired(kTagPLAY, v);
  if (vi)
    m_play = std::make_unique<ViPlay>(d, v, type);
  else
    m_play = std::make_unique<Zr2Play>(d, v, type);
  d = ReadRequired(kTagFSZP, v);
  if (vi)
    m_fsz = std::make_unique<ViFsz>(d);
  else
    m_fsz = std::make_unique<Zr2Fsz>(d);
  m_fsz->SetLayoutVersion(v);
  m_frameBytes = m_fsz->GetFrameLength();
  d = ReadRequired(kTagFPNP, v);
  m_fpn = std::make_unique<ViFpn>(d);
  m_fpn->SetLayoutVersion(v);
  m_dsp = std::make_unique<ViDsp>();
  if (ReadOptional(kTagDSPP, d, v)) m_dsp->SetLayoutVersion(v);
  if (ReadOptional(kTagSEGM, d, v)) m_segm = std::make_unique<std::vector<uint8_t>>(d);
  if (ReadOptional(kTagBRST, d, v)) m_brst = std::make_unique<std::vector<uint8_t>>(d);
  FinishOpen(false);
}

void JdIPKVD::OpenQvSections() {
  ReleaseSections();
  uint32_t v = 0;
  std::vector<uint8_t> d = ReadRequired(kTagGENP, v);
  m_gen = std::make_unique<QvGen>(d, v);
  const std::string type = m_gen->GetDrpType();
  std::vector<uint8_t> play = ReadRequired(kTagPLAY, v);
  m_play = std::make_unique<QvPlay>(play, v, type);
  m_fsz = std::make_unique<QvFsz>(Part(play, 1536, 84), BaseGen::IsQv8Device(*m_gen));
  m_fsz->SetLayoutVersion(0xFFFFFFFFu);
  m_frameBytes = m_fsz->GetFrameLength();
  m_fsz->SetHeadWord(GetHeader().GetHeadWord());
  if (ReadOptional(kTagPLY0, d, v)) m_ply0 = std::make_unique<QvPlay>(d, v);
  d = ReadRequired(kTagFPNP, v);
  m_fpn = std::make_unique<QvFpn>(d, v);
  if (IsLayout30000Only()) {
    d = ReadRequired(kTagDSPP, v);
    m_dsp = std::make_unique<QvDsp>(Part(d, 0, 80), std::span<const uint8_t>{}, v);
  } else {
    play = ReadRequired(kTagPLAY, v);
    m_dsp = std::make_unique<QvDsp>(std::span<const uint8_t>{}, Part(play, 1672, 20), v);
  }
  FinishOpen(true);
}

void JdIPKVD::OpenWkSections() {
  ReleaseSections();
  uint32_t v = 0;
  std::vector<uint8_t> d = ReadRequired(kTagGENP, v);
  auto gen = std::make_unique<WkGen>(d, v);
  const uint8_t digits = gen->GetTimeDigits();
  m_gen = std::move(gen);
  const std::string type = m_gen->GetDrpType();
  const auto firmware = static_cast<uint32_t>(m_gen->GetDrpVersion());
  std::vector<uint8_t> play = ReadRequired(kTagPLAY, v);
  auto wk = MakeWkPlay(play, v);
  wk->SetDeviceType(type);
  wk->SetFirmwareWord(firmware);
  const size_t fszOffset = wk->GetConditionOffset();
  m_play = std::move(wk);
  auto fsz = std::make_unique<WkFsz>(Part(play, fszOffset, 84), false);
  fsz->SetLayoutVersion(0xFFFFFFFFu);
  m_frameBytes = fsz->GetFrameLength();
  fsz->SetHeadWord(GetHeader().GetHeadWord());
  const int firstColumn = fsz->GetRecord().S16(8) - fsz->GetRecord().S16(16);
  m_fsz = std::move(fsz);
  if (ReadOptional(kTagPLY0, d, v)) {
    auto ply0 = MakeWkPlay(d, v);
    ply0->SetDeviceType(type);
    ply0->SetFirmwareWord(firmware);
    m_ply0 = std::move(ply0);
  }
  SetWkTimeRounding(digits);
  d = ReadRequired(kTagFPNP, v);
  m_fpn = std::make_unique<WkFpn>(d, firstColumn, v);
  play = ReadRequired(kTagPLAY, v);
  m_dsp = std::make_unique<WkDsp>(Part(play, fszOffset + 136, 20), v);
  if (ReadOptional(kTagLUT, d, v)) m_lut = std::make_unique<WkLutDat>(d, v);
  FinishOpen(true);
}

void JdIPKVD::OpenV4Sections() {
  ReleaseSections();
  uint32_t v = 0;
  std::vector<uint8_t> d = ReadRequired(kTagGENP, v);
  m_gen = std::make_unique<v4Gen>(d, v);
  const std::string type = m_gen->GetDrpType();
  std::vector<uint8_t> play = ReadRequired(kTagPLAY, v);
  m_play = std::make_unique<v4Play>(play, v, type);
  m_fsz = std::make_unique<v4Fsz>(play, v);
  m_frameBytes = m_fsz->GetFrameLength();
  m_fsz->SetHeadWord(GetHeader().GetHeadWord());
  d = ReadRequired(kTagPLY0, v);
  m_ply0 = std::make_unique<v4Play>(d, v, type);
  if (ReadOptional(kTagDFCT, d, v)) {
    m_defect = std::make_unique<v4Defect>(d);
    m_defect->SetLayoutVersion(v);
  }
  FinishOpen(true);
}

void JdIPKVD::SetWkTimeRounding(int digits) {
  if (auto* wk = dynamic_cast<WkBasePlay*>(m_play.get())) wk->SetFrameTimeRound(digits);
  if (auto* wk = dynamic_cast<WkBasePlay*>(m_ply0.get())) wk->SetFrameTimeRound(digits);
}

// ---- frames present and block index ----

void JdIPKVD::FitFramesToFileSize() {
  uint64_t nonFrame = GetHeader().m_HeadLength;
  for (const SectionTableEntry& e : GetSections())
    if (e.m_fccTag != kTagFRAM) nonFrame += e.m_length;
  const int64_t size = GetFileSize();
  if (m_frameBytes == 0) return;  // nothing to count frames by; reading them fails instead
  int64_t present = size > static_cast<int64_t>(nonFrame)
                        ? (size - static_cast<int64_t>(nonFrame)) / int64_t{m_frameBytes}
                        : 0;
  if (present >= m_play->GetTotalFrames()) return;
  if (!m_play->IsMultiBlock()) {
    if (present == 0) {
      m_play->SetFirstFrame(-1, 0);
      m_play->SetLastFrame(-1, -1);
    } else {
      m_play->SetLastFrame(-1, static_cast<int32_t>(m_play->GetFirstFrame(-1) + present - 1));
    }
    return;
  }
  const int16_t count = m_play->GetBlockCount();
  for (int16_t b = 0; b < count; ++b) {
    const int32_t first = m_play->GetFirstFrame(b), last = m_play->GetLastFrame(b);
    const int64_t n = int64_t{last} - first + 1;
    if (n <= present) {
      present -= n;
      continue;
    }
    // Setting a block's last frame empties every later block, which is what the file holds.
    if (present == 0) {
      if (b == 0) {
        m_play->SetFirstFrame(0, 0);
        m_play->SetLastFrame(0, -1);
      } else {
        m_play->SetLastFrame(static_cast<int16_t>(b - 1), m_play->GetLastFrame(static_cast<int16_t>(b - 1)));
      }
    } else {
      m_play->SetLastFrame(b, static_cast<int32_t>(first + present - 1));
      present = 0;
    }
    return;
  }
}

void JdIPKVD::BuildBlockIndex() {
  m_index.clear();
  const uint64_t k = m_kHed ? 1 : 0;
  uint64_t position = m_frameDataPosition;
  if (!m_play->IsMultiBlock()) {
    m_index.emplace_back(position, m_play->GetPlayRange(0),
                         Range<long>(m_play->GetRecFirstFrame(0), m_play->GetRecLastFrame(0)));
    return;
  }
  const int16_t count = m_play->GetBlockCount();
  m_index.reserve(static_cast<size_t>(count));
  for (int16_t b = 0; b < count; ++b) {
    const Range<long> play = m_play->GetPlayRange(b);
    m_index.emplace_back(position, play,
                         Range<long>(m_play->GetRecFirstFrame(b), m_play->GetRecLastFrame(b)));
    position += (play.Count() + k) * uint64_t{m_frameBytes};
  }
}

// ---- frames ----

const BlockIndex* JdIPKVD::IndexOf(int16_t block) const {
  if (block < 0 || static_cast<size_t>(block) >= m_index.size()) return nullptr;
  return &m_index[static_cast<size_t>(block)];
}

bool JdIPKVD::InPlayRange(int16_t block, int32_t frame) const {
  const BlockIndex* e = IndexOf(block);
  return e != nullptr && !e->storedFrames.IsEmpty() && !e->storedFrames.IsOutside(frame);
}

bool JdIPKVD::FindBlock(int16_t& block, int32_t frame) const {
  if (!m_open) return false;
  if (!m_play->IsBlockRecording()) return true;
  if (InPlayRange(block, frame)) return true;
  if (block != 0) return false;
  for (size_t b = 0; b < m_index.size(); ++b) {
    if (InPlayRange(static_cast<int16_t>(b), frame)) {
      block = static_cast<int16_t>(b);
      return true;
    }
  }
  return false;
}

uint8_t* JdIPKVD::ReadAt(int16_t block, int32_t frame, size_t bytes, int lineShort) {
  const BlockIndex* e = IndexOf(block);
  const int64_t at = SeekFile(static_cast<int64_t>(e->FramePosition(frame, m_frameBytes)), kFromBegin);
  // A frame is read in pieces on the worker threads; a failed read throws as ReadBytes does.
  bool failed = false;
  const size_t got = bytes == 0 ? 0 : detail::ReadInPieces(GetFd(), at, m_frameBuffer.data(), bytes, failed);
  if (failed) throw XRead{};
  if (bytes == 0 || got < bytes) FrameError(lineShort);
  return m_frameBuffer.data();
}

uint8_t* JdIPKVD::ReadFrame(int16_t block, int32_t frame) {
  if (!m_open) return m_frameBuffer.data();
  if (!FindBlock(block, frame)) FrameError(1437);
  m_currentBlock = block;
  if (!InPlayRange(block, frame)) FrameError(1448);
  uint8_t* p = ReadAt(block, frame, m_frameBufferSize, 1459);
  m_currentFrame = frame;
  return p;
}

uint8_t* JdIPKVD::ReadFrameRaw(int16_t block, int32_t frame) {
  if (!m_open) return m_frameBuffer.data();
  if (!FindBlock(block, frame)) FrameError(1576);
  m_currentBlock = block;
  const BlockIndex* e = IndexOf(block);
  if (e == nullptr || e->storedFrames.IsEmpty() || frame < e->storedFrames.first) FrameError(1599);
  uint8_t* p = ReadAt(block, frame, m_frameBytes, 1605);
  m_currentFrame = frame;
  return p;
}

uint8_t* JdIPKVD::GetFrameImage(int16_t block, int32_t frame) {
  uint8_t* buffer = ReadFrame(block, frame);
  const uint16_t flags = GetHeader().m_FrameInfoFlags;
  if (HasFrameInfo() <= 0 || (flags & 0x10) != 0) return buffer;
  const size_t b = GetFrameInfoBytes();
  if (b > m_frameBytes) return buffer;
  if (flags & 0x04) {
    Extract(buffer + m_frameBytes - b, b);
    return buffer;
  }
  Extract(buffer, b);
  return buffer + b;
}

bool JdIPKVD::SnapForward(int16_t& block, int32_t& frame) const {
  if (!m_open) return false;
  if (!m_play->IsBlockRecording()) return true;
  for (size_t b = 0; b < m_index.size(); ++b) {
    const BlockIndex& e = m_index[b];
    if (e.blockFrames.IsEmpty() || e.blockFrames.IsOutside(frame)) continue;
    if (frame < e.storedFrames.first) {
      block = static_cast<int16_t>(b);
      frame = static_cast<int32_t>(e.storedFrames.first);
      return true;
    }
    if (b + 1 >= m_index.size()) return false;
    block = static_cast<int16_t>(b + 1);
    frame = static_cast<int32_t>(m_index[b + 1].storedFrames.first);
    return true;
  }
  return true;
}

bool JdIPKVD::SnapBackward(int16_t& block, int32_t& frame) const {
  if (!m_open) return false;
  if (!m_play->IsBlockRecording()) return true;
  for (size_t b = 0; b < m_index.size(); ++b) {
    const BlockIndex& e = m_index[b];
    if (e.blockFrames.IsEmpty() || e.blockFrames.IsOutside(frame)) continue;
    if (frame > e.storedFrames.last) {
      block = static_cast<int16_t>(b);
      frame = static_cast<int32_t>(e.storedFrames.last);
      return true;
    }
    if (b == 0) return false;
    block = static_cast<int16_t>(b - 1);
    frame = static_cast<int32_t>(m_index[b - 1].storedFrames.last);
    return true;
  }
  return true;
}

bool JdIPKVD::ClampRange(int16_t& firstBlock, int32_t& firstFrame, int16_t& lastBlock,
                         int32_t& lastFrame) const {
  if (!m_open) return false;
  if (!m_play->IsBlockRecording()) return true;
  int16_t fb = firstBlock, lb = lastBlock;
  int32_t ff = firstFrame, lf = lastFrame;
  if (!FindBlock(fb, ff) && !SnapForward(fb, ff)) return false;
  if (!FindBlock(lb, lf) && !SnapBackward(lb, lf)) return false;
  if (fb > lb || (fb == lb && ff > lf)) return false;
  firstBlock = fb;
  firstFrame = ff;
  lastBlock = lb;
  lastFrame = lf;
  return true;
}

int16_t JdIPKVD::GetTimeStampFlags() const {
  if (GetFrameInfoCount() == 0) return 0;
  const PKVDHeadder& h = GetHeader();
  return (h.m_FrameInfoFlags & 0x10) != 0 ? int16_t{1} : static_cast<int16_t>(h.m_Version & 0xFFFF);
}

bool JdIPKVD::GetFirstBlock(int16_t& block, int32_t& frame) const {
  for (size_t b = 0; b < m_index.size(); ++b) {
    if (!m_index[b].storedFrames.IsEmpty()) {
      block = static_cast<int16_t>(b);
      frame = 0;
      return true;
    }
  }
  return false;
}

// ---- frame information ----

int JdIPKVD::GetFrameInfoCount() const {
  const PKVDHeadder& h = GetHeader();
  if (h.m_Version < 0x10001 || (h.m_FrameInfoFlags & 1) == 0) return 0;
  if (m_family == Family::Qv && m_gen && BaseGen::IsQv5Device(*m_gen) && m_play &&
      m_play->GetModelNumber() == 0)
    return 0;
  if (h.m_FrameInfoFlags & 0x10) return 1;
  return static_cast<int>(h.m_Version & 0xFF);
}

int JdIPKVD::HasFrameInfo() const {
  const int count = GetFrameInfoCount();
  if (count != 0 && m_family == Family::Wk) {
    const auto* wk = dynamic_cast<const WkBasePlay*>(m_play.get());
    if (wk == nullptr || m_gen == nullptr || !wk->HasFrameInfoData(*m_gen)) return 0;
  }
  return count;
}

namespace {
int FrameInfoMode(const BasePlay* play) {
  if (const auto* qv = dynamic_cast<const QvPlay*>(play)) return qv->GetFrameInfoMode() & 0xFFFF;
  return 0;
}
}  // namespace

uint16_t JdIPKVD::GetFrameInfoBytes() const {
  if (m_family == Family::Wk) return static_cast<uint16_t>(kWkFrameInfoSize);
  const int32_t bits = m_fsz ? m_fsz->GetPixelBitLength() : 0;
  const int pixels = FrameInfoMode(m_play.get()) == 2 ? 256 : 64;
  return static_cast<uint16_t>(bits * pixels / 8);
}

uint16_t JdIPKVD::GetFrameInfoSize() const {
  const uint16_t b = GetFrameInfoBytes();
  return FrameInfoMode(m_play.get()) == 2 ? static_cast<uint16_t>(b / 4) : b;
}

bool JdIPKVD::Extract(const uint8_t* source, size_t available) {
  const size_t s = GetFrameInfoSize();
  const size_t skip = s * ((GetHeader().m_FrameInfoWord >> 4) & 3);
  const size_t unit = GetHeader().m_InterleaveUnit;
  // The record must lie inside the bytes that were read.
  if (s == 0 || skip > available || s > available - skip) return false;
  if (m_frameInfo.size() != s) m_frameInfo.assign(s, 0);
  const uint8_t* src = source + skip;
  if (unit != 0) {
    const size_t half = s / 2;
    for (size_t i = 0; i < half / unit; ++i, src += 2 * unit) {
      std::memcpy(m_frameInfo.data() + i * unit, src, unit);
      std::memcpy(m_frameInfo.data() + half + i * unit, src + unit, unit);
    }
  } else {
    std::memcpy(m_frameInfo.data(), src, s);
  }
  if (m_qvHolder) m_qvHolder->info = m_frameInfo.data();
  if (m_wkHolder) m_wkHolder->info = m_frameInfo.data();
  return true;
}

const uint8_t* JdIPKVD::ReadQvRecord(int16_t block, int32_t frame) {
  if (!m_open) return m_frameInfo.empty() ? nullptr : m_frameInfo.data();
  if (HasFrameInfo() == 0 || !InPlayRange(block, frame)) return nullptr;
  const size_t b = GetFrameInfoBytes();
  if (b == 0 || b > m_frameBuffer.size() || b > m_frameBytes) return nullptr;
  uint64_t position = IndexOf(block)->FramePosition(frame, m_frameBytes);
  if (GetHeader().m_FrameInfoFlags & 0x04) position += m_frameBytes - b;
  SeekFile(static_cast<int64_t>(position), kFromBegin);
  if (ReadBytes(m_frameBuffer.data(), b) < b) return nullptr;
  return Extract(m_frameBuffer.data(), b) ? m_frameInfo.data() : nullptr;
}

const uint8_t* JdIPKVD::ReadWkRecord(int16_t block, int32_t frame) {
  if (!m_open) return m_frameInfo.empty() ? nullptr : m_frameInfo.data();
  if (HasFrameInfo() == 0 || !InPlayRange(block, frame) || m_frameBytes == 0) return nullptr;
  SeekFile(static_cast<int64_t>(IndexOf(block)->FramePosition(frame, m_frameBytes)), kFromBegin);
  if (ReadBytes(m_frameBuffer.data(), m_frameBytes) < m_frameBytes) return nullptr;
  const auto* wk = dynamic_cast<const WkBasePlay*>(m_play.get());
  uint8_t record[kWkFrameInfoSize];
  // A frame too small to carry the record has no frame information.
  if (DecodeWkFrameInfo({m_frameBuffer.data(), m_frameBytes}, m_fsz->GetWidth(), m_fsz->GetHeight(),
                        m_fsz->GetPixelBitLength(), wk->IsCameraBit14(), wk->IsQvcEnabled(),
                        wk->GetFrameHeaderType(), record) == 0)
    return nullptr;
  return Extract(record, sizeof record) ? m_frameInfo.data() : nullptr;
}

JdIPKVD::QvFrameInfoHolder* JdIPKVD::ReadQvFrameInfo(int16_t block, int32_t frame) {
  if (!m_qvHolder) return nullptr;
  return ReadQvRecord(block, frame) ? m_qvHolder.get() : nullptr;
}

JdIPKVD::WkFrameInfoHolder* JdIPKVD::ReadWkFrameInfo(int16_t block, int32_t frame) {
  if (!m_wkHolder) return nullptr;
  return ReadWkRecord(block, frame) ? m_wkHolder.get() : nullptr;
}

const uint8_t* JdIPKVD::FromKeptCopy(int16_t block, int32_t frame) {
  if (!HasFrameInfoCopy(block, frame)) return nullptr;
  int32_t length = GetFrameInfoSize();
  if (m_frameBuffer.size() < static_cast<size_t>(length)) return nullptr;
  GetFrameInfoCopy(block, frame, length, m_frameBuffer.data());
  m_frameInfo.assign(m_frameBuffer.begin(), m_frameBuffer.begin() + length);
  if (m_qvHolder) m_qvHolder->info = m_frameInfo.data();
  if (m_wkHolder) m_wkHolder->info = m_frameInfo.data();
  return m_frameInfo.data();
}

JdIPKVD::QvFrameInfoHolder* JdIPKVD::GetQvFrameInfo(int16_t block, int32_t frame) {
  if (!m_qvHolder) return nullptr;
  if (ReadQvRecord(block, frame) || FromKeptCopy(block, frame)) return m_qvHolder.get();
  return nullptr;
}

JdIPKVD::WkFrameInfoHolder* JdIPKVD::GetWkFrameInfo(int16_t block, int32_t frame) {
  if (!m_wkHolder) return nullptr;
  if (ReadWkRecord(block, frame) || FromKeptCopy(block, frame)) return m_wkHolder.get();
  return nullptr;
}

const uint8_t* JdIPKVD::GetFrameInfo(int16_t block, int32_t frame) {
  if (m_family == Family::Wk) {
    const WkFrameInfoHolder* h = GetWkFrameInfo(block, frame);
    return h ? h->info : nullptr;
  }
  const QvFrameInfoHolder* h = GetQvFrameInfo(block, frame);
  return h ? h->info : nullptr;
}

int JdIPKVD::SetFrameInfo(int16_t block, int32_t frame, int32_t length, const uint8_t* bytes) {
  if (bytes == nullptr || static_cast<int16_t>(length) != static_cast<int32_t>(GetFrameInfoSize()) ||
      HasFrameInfoCopy(block, frame))
    return 0;
  m_overrides.emplace(BlkFrm(block, frame),
                      std::vector<uint8_t>(bytes, bytes + static_cast<int16_t>(length)));
  return 1;
}

bool JdIPKVD::HasFrameInfoCopy(int16_t block, int32_t frame) const {
  return m_overrides.count(BlkFrm(block, frame)) != 0;
}

int JdIPKVD::GetFrameInfoCopy(int16_t block, int32_t frame, int32_t& length,
                              uint8_t* destination) const {
  if (destination == nullptr) {
    length = GetFrameInfoSize();
    return 1;
  }
  const auto it = m_overrides.find(BlkFrm(block, frame));
  if (length == static_cast<int32_t>(GetFrameInfoSize()) && it != m_overrides.end())
    std::memcpy(destination, it->second.data(), static_cast<size_t>(length));
  return 1;
}

// ---- summaries ----

int16_t JdIPKVD::GetFpnOffset() const {
  if (m_family == Family::Vi || m_family == Family::Jd || m_family == Family::V4 || !m_fpn)
    return 0;
  const auto* qvwk = dynamic_cast<const QvWkFpn*>(m_fpn.get());
  const auto* gn = dynamic_cast<const GnFpn*>(m_fpn.get());
  const uint16_t word74 = qvwk ? qvwk->GetHead().U16(74) : gn ? gn->GetHead().U16(74) : 0;
  if (word74 & 1) return static_cast<int16_t>(m_fpn->GetOffsetValue());
  if (const auto* qv = dynamic_cast<const QvGen*>(m_gen.get())) return qv->GetFpnOffset();
  if (const auto* f2 = dynamic_cast<const F2Gen*>(m_gen.get())) return f2->GetFpnOffset();
  return 0;
}

std::string JdIPKVD::GetSegmentList() const {
  PlayTextContext ctx;
  ctx.gen = m_gen.get();
  ctx.fsz = m_fsz.get();
  ctx.frameRate = m_fsz->GetFrameRate();
  ctx.frameRateMode = m_fsz->GetFrameRateMode();
  ctx.timeFlags = m_gen->GetTimeFlags();
  const Range<long> range = m_play->GetPlayRange(0);
  char text[256];
  std::snprintf(text, sizeof text, "%s %d %d %d %s %d %d/", m_gen->GetDrpType().c_str(),
                m_gen->GetDrpId(), static_cast<int>(static_cast<uint16_t>(m_play->GetSceneNumber())),
                static_cast<int>(m_fsz->GetFrameRate()),
                m_play->GetBlockTimeTextShort(ctx, 0).c_str(), static_cast<int>(range.first),
                static_cast<int>(range.last));
  return text;
}

}  // namespace jd_pkvd_fc
