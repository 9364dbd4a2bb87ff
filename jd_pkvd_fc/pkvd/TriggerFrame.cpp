#include "jd_pkvd_fc/pkvd/TriggerFrame.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "jd_pkvd_fc/pkvd/F2Play.h"
#include "jd_pkvd_fc/pkvd/JdPlay.h"
#include "jd_pkvd_fc/pkvd/QvPlay.h"
#include "jd_pkvd_fc/pkvd/V4Play.h"
#include "jd_pkvd_fc/pkvd/WkPlay.h"

namespace jd_pkvd_fc {

namespace {

constexpr const char* kTriggerFrameSource = "PkvdLap";
constexpr int kErrNotSupported = 100;

[[noreturn]] void RaiseTriggerFault(int line, int code, const char* text) {
  const int err = errno;
  throw ulvo::ulvoException(kTriggerFrameSource, line, code, err, text);
}

// The family's change of one play object: undo the previous shift D (block stamp from PLY0),
// apply the new one and move the event blocks.
struct Change {
  std::function<std::unique_ptr<BasePlay>(const BasePlay&)> copy;
  std::function<void(BasePlay&)> apply;
  std::function<std::span<const uint8_t>(const BasePlay&)> record;
};

template <typename Play>
std::unique_ptr<BasePlay> CopyOf(const BasePlay& play) {
  const auto& p = static_cast<const Play&>(play);
  return std::make_unique<Play>(p.GetRecord().Bytes(), p.GetLayoutVersion(), p.GetDeviceType());
}

template <typename Play>
std::span<const uint8_t> RecordOf(const BasePlay& play) {
  return static_cast<const Play&>(play).GetRecord().Bytes();
}

std::unique_ptr<BasePlay> CopyOfWk(const BasePlay& play) {
  const auto& p = static_cast<const WkBasePlay&>(play);
  return MakeWkPlay(p.GetRecord(), p.GetLayoutVersion());
}

std::span<const uint8_t> RecordOfWk(const BasePlay& play) {
  return static_cast<const WkBasePlay&>(play).GetRecord();
}

}  // namespace

bool WriteTriggerFrame(JdIPKVD& reader, int16_t block, int32_t shift) {
  const JdIPKVD::Family family = reader.GetFamily();
  BasePlay* play = reader.GetPlay();
  BasePlay* ply0 = reader.GetPly0();
  BaseFsz* fsz = reader.GetFsz();
  const bool wk2 = play && play->GetLayoutVersion() == kLayoutWkPlay2;
  const int line = family == JdIPKVD::Family::F2   ? 922
                   : family == JdIPKVD::Family::Qv ? 997
                   : family == JdIPKVD::Family::Wk ? (wk2 ? 1069 : 1031)
                   : family == JdIPKVD::Family::V4 ? 1109
                                                   : 963;
  if (family != JdIPKVD::Family::Jd && family != JdIPKVD::Family::F2 &&
      family != JdIPKVD::Family::Qv && family != JdIPKVD::Family::Wk &&
      family != JdIPKVD::Family::V4)
    RaiseTriggerFault(__LINE__, kErrNotSupported, "Not support operation.");
  if (!ply0) RaiseTriggerFault(line, kErrNotSupported, "");
  if (!play || !fsz) RaiseTriggerFault(__LINE__, kErrNotSupported, "Not support operation.");

  const int32_t previous = play->GetRecFirstFrame(block) - ply0->GetRecFirstFrame(block);
  const uint32_t rate = fsz->GetFrameRate();
  const int32_t cycle = fsz->GetFrameRateMode();

  Change change;
  if (family == JdIPKVD::Family::V4) {
    // One block: the cut uses neither the block number nor the cycle; no event blocks.
    const BlockStamp stamp = static_cast<const v4Play*>(ply0)->GetBlockStamp();
    change.copy = CopyOf<v4Play>;
    change.record = RecordOf<v4Play>;
    change.apply = [=](BasePlay& p) {
      auto& v = static_cast<v4Play&>(p);
      v.CutBlock(previous, stamp);
      v.ShiftBlock(block, rate, shift, cycle);
    };
  } else if (family == JdIPKVD::Family::Wk) {
    const uint8_t* entry = static_cast<const WkBasePlay*>(ply0)->GetBlockEntry(block);
    if (!entry) RaiseTriggerFault(__LINE__, kErrNotSupported, "Not support operation.");
    std::array<uint8_t, 16> stamp;
    std::copy_n(entry + 40, stamp.size(), stamp.begin());
    change.copy = CopyOfWk;
    change.record = RecordOfWk;
    change.apply = [=](BasePlay& p) {
      auto& w = static_cast<WkBasePlay&>(p);
      w.RebaseBlock(block, stamp.data(), previous, cycle);
      w.ShiftBlock(block, rate, shift, cycle);
      w.ShiftEventBlocks(shift - previous);
    };
  } else if (family == JdIPKVD::Family::Qv) {
    const BlockStamp stamp = static_cast<const QvPlay*>(ply0)->GetBlockStamp(block);
    change.copy = CopyOf<QvPlay>;
    change.record = RecordOf<QvPlay>;
    change.apply = [=](BasePlay& p) {
      auto& q = static_cast<QvPlay&>(p);
      q.CutBlock(block, stamp, previous, cycle);
      q.ShiftBlock(block, rate, shift, cycle);
      q.ShiftEventBlocks(shift - previous);
    };
  } else {
    const BlockStamp stamp = static_cast<const GnComPlay*>(ply0)->GetBlockStamp(block);
    const bool f2 = family == JdIPKVD::Family::F2;
    const BaseGen* gen = reader.GetGen();
    const int32_t divisor = gen && gen->HasExtendedInfo() ? 1000 : 840;
    change.copy = f2 ? CopyOf<F2Play> : CopyOf<JdPlay>;
    change.record = f2 ? RecordOf<F2Play> : RecordOf<JdPlay>;
    change.apply = [=](BasePlay& p) {
      auto& g = static_cast<GnComPlay&>(p);
      g.CutBlock(block, previous, stamp, cycle);
      if (f2)
        g.ShiftBlockPartly(block, rate, shift, cycle, divisor);
      else
        g.ShiftBlock(block, rate, shift, cycle);
      g.ShiftEventBlocks(shift - previous);
    };
  }

  // The new play data, computed without touching the reader.
  std::unique_ptr<BasePlay> changed = change.copy(*play);
  change.apply(*changed);
  const size_t index = reader.FindSection(kTagPLAY);
  const SectionTableEntry entry = reader.GetSections()[index];
  std::vector<uint8_t> oldBytes(entry.m_length);
  if (reader.ReadSectionData(index, oldBytes) != entry.m_length)
    RaiseTriggerFault(__LINE__, kErrRead, "PKVD read error ");
  std::vector<uint8_t> newBytes = oldBytes;
  const auto record = change.record(*changed);
  std::copy_n(record.begin(), std::min<size_t>(record.size(), newBytes.size()), newBytes.begin());

  SectionTableEntry cleared = entry;
  cleared.m_CRC = 0;
  const uint64_t trailer = reader.GetHeader().m_Length - reader.GetHeader().m_HeadLength;
  if (reader.WriteSectionData(index, newBytes) != entry.m_length) {
    reader.WriteSectionData(index, oldBytes);
    RaiseTriggerFault(__LINE__, kErrWrite, "PKVD write error ");
  }
  try {
    reader.SetSection(cleared, entry.m_Version, newBytes);
    reader.WriteHeader(0, true);
    reader.WriteHeader(trailer, true);
  } catch (...) {
    // Put the old play data and table back as far as the file still takes it.
    reader.SetSection(cleared, entry.m_Version, oldBytes);
    reader.WriteSectionData(index, oldBytes);
    try {
      reader.WriteHeader(0, true);
      reader.WriteHeader(trailer, true);
    } catch (...) {
    }
    throw;
  }

  // The file holds the move: the reader follows.
  change.apply(*play);
  if (family == JdIPKVD::Family::F2)
    if (auto* ftime = dynamic_cast<F2FTime*>(reader.GetFTime())) ftime->SetFirstFrameDifference(shift);
  reader.BuildBlockIndex();
  // The frame the reader stands on keeps its place in the file under its new number.
  reader.MoveCurrentFrame(previous, shift);
  return true;
}

}  // namespace jd_pkvd_fc
