// Writing a block and frame range of an open recording.
#include <algorithm>
#include <cerrno>
#include <memory>
#include <span>
#include <vector>

#include "jd_pkvd_fc/pkvd/F2Play.h"
#include "jd_pkvd_fc/pkvd/FTimeSections.h"
#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "jd_pkvd_fc/pkvd/JdIPKVDW.h"
#include "jd_pkvd_fc/pkvd/JdPlay.h"
#include "jd_pkvd_fc/pkvd/QvPlay.h"
#include "jd_pkvd_fc/pkvd/Range.h"
#include "jd_pkvd_fc/pkvd/V4Play.h"
#include "jd_pkvd_fc/pkvd/ViPlay.h"
#include "jd_pkvd_fc/pkvd/WkPlay.h"

namespace jd_pkvd_fc {

namespace {

constexpr const char* kJdIPKVDWRangeSource = "PkvdLap";

struct PlayCopy {
  std::unique_ptr<BasePlay> play;
  std::span<const uint8_t> (*record)(const BasePlay&) = nullptr;
};

template <typename Play>
std::span<const uint8_t> RecordOf(const BasePlay& play) {
  return static_cast<const Play&>(play).GetRecord().Bytes();
}

template <typename Play>
PlayCopy Make(std::span<const uint8_t> bytes, uint32_t version, const std::string& type) {
  return PlayCopy{std::make_unique<Play>(bytes, version, type), RecordOf<Play>};
}

// A play object of the source's family built from stored play bytes.
PlayCopy BuildPlay(JdIPKVD::Family family, std::span<const uint8_t> bytes, uint32_t version,
                   const std::string& type) {
  switch (family) {
    case JdIPKVD::Family::Jd: return Make<JdPlay>(bytes, version, type);
    case JdIPKVD::Family::F2: return Make<F2Play>(bytes, version, type);
    case JdIPKVD::Family::Qv: return Make<QvPlay>(bytes, version, type);
    case JdIPKVD::Family::Vi: return Make<ViPlay>(bytes, version, type);
    case JdIPKVD::Family::V4: return Make<v4Play>(bytes, version, type);
    case JdIPKVD::Family::Wk:
      return PlayCopy{MakeWkPlay(bytes, version),
                      [](const BasePlay& p) { return static_cast<const WkBasePlay&>(p).GetRecord(); }};
    default: {
      const int err = errno;
      throw ulvo::ulvoException(kJdIPKVDWRangeSource, __LINE__, 100, err, "Not support operation.");
    }
  }
}

// The cut of a play section to [startBlock/first, endBlock/last], as the family addresses it.
void Cut(JdIPKVD::Family family, BasePlay& play, int16_t startBlock, int32_t first,
         int16_t endBlock, int32_t last) {
  bool blocks = false, playRange = false;
  switch (family) {
    case JdIPKVD::Family::Vi: break;
    case JdIPKVD::Family::Qv:
      blocks = play.IsMultiBlock() || play.IsKHedSyncMode();
      playRange = true;
      break;
    case JdIPKVD::Family::V4: playRange = true; break;
    case JdIPKVD::Family::Wk:
      blocks = play.IsMultiBlock() || play.IsBlockRecording();
      playRange = true;
      break;
    default: blocks = play.IsMultiBlock(); break;
  }
  const int16_t b0 = blocks ? startBlock : -1, b1 = blocks ? endBlock : -1;
  play.SetFirstFrame(b0, first);
  play.SetLastFrame(b1, last);
  if (playRange) {
    play.SetPlayFirst(b0, first);
    play.SetPlayLast(b1, last);
  }
}

}  // namespace

void JdIPKVDW::Write(JdIPKVD& source, int16_t startBlock, int32_t firstFrame, int16_t endBlock,
                     int32_t lastFrame) {
  // The held header words are carried.
  const PKVDHeadder& held = source.GetHeader();
  Header().m_Version = held.m_Version;
  std::copy(std::begin(held.m_CarriedWord), std::end(held.m_CarriedWord), Header().m_CarriedWord);
  Header().m_FrameInfoFlags = held.m_FrameInfoFlags;
  Header().m_InterleaveUnit = held.m_InterleaveUnit;
  Header().m_FrameInfoWord = held.m_FrameInfoWord;
  Header().m_ReservedWord = held.m_ReservedWord;

  if (startBlock == 0 && endBlock == -1) endBlock = 0;
  if (endBlock < startBlock) Range<short>(startBlock, endBlock);

  const JdIPKVD::Family family = source.GetFamily();
  BasePlay* sourcePlay = source.GetPlay();
  if (!sourcePlay) {
    const int err = errno;
    throw ulvo::ulvoException(kJdIPKVDWRangeSource, __LINE__, 100, err, "Not support operation.");
  }
  PlayCopy cut;
  std::unique_ptr<BasePlay> uncut;
  const auto& sections = source.GetSections();
  for (size_t i = 0; i < sections.size(); ++i) {
    const SectionTableEntry& e = sections[i];
    if (e.m_fccTag == kTagFRAM) continue;
    std::vector<uint8_t> bytes(e.m_length, 0);
    if (source.ReadSectionData(i, bytes) != e.m_length) {
      const int err = errno;
      throw ulvo::ulvoException(kJdIPKVDWRangeSource, __LINE__, 3, err, "PKVD read error ");
    }
    if (e.m_fccTag == kTagPLAY) {
      cut = BuildPlay(family, bytes, e.m_Version, sourcePlay->GetDeviceType());
      uncut = BuildPlay(family, bytes, e.m_Version, sourcePlay->GetDeviceType()).play;
      Cut(family, *cut.play, startBlock, firstFrame, endBlock, lastFrame);
      std::vector<uint8_t> changed = bytes;
      const auto record = cut.record(*cut.play);
      std::copy_n(record.begin(), std::min(record.size(), changed.size()), changed.begin());
      WriteSection(e, std::move(bytes), std::move(changed));
    } else if (e.m_fccTag == kTagFTIM && e.m_Version != kLayoutVi && uncut) {
      std::vector<uint8_t> changed =
          EncodeFrameTime(bytes, *uncut, startBlock, firstFrame, endBlock, lastFrame);
      WriteSection(e, std::move(bytes), std::move(changed));
    } else {
      WriteSection(e, std::move(bytes));
    }
  }
  if (!cut.play) {
    const int err = errno;
    throw ulvo::ulvoException(kJdIPKVDWRangeSource, __LINE__, 100, err, "Not support operation.");
  }

  // Whole frames of the range, block after block, with the margin frame of a K-HED head. The
  // slots are those the reader's block index gives the written file: in a multi-block
  // recording every block outside the range (now empty) still takes its margin slot, so the
  // blocks before the range are preceded, and those after it followed, by one empty slot each.
  const int32_t margin = source.IsKHed() ? 1 : 0;
  std::vector<std::pair<int32_t, int32_t>> ranges;
  uint64_t count = 0;
  for (int16_t b = startBlock; b <= endBlock; ++b) {
    const Range<long> r = cut.play->GetPlayRange(b);
    const int32_t f0 = b == startBlock ? firstFrame : static_cast<int32_t>(r.first);
    const int32_t f1 = b == endBlock ? lastFrame : static_cast<int32_t>(r.last);
    if (f1 < f0) Range<long>(f0, f1);
    ranges.emplace_back(f0, f1);
    count += static_cast<uint64_t>(f1 - f0 + 1 + margin);
  }
  const bool perBlock = margin != 0 && cut.play->IsMultiBlock();
  const int16_t blockCount = cut.play->GetBlockCount();
  const uint64_t slotsBefore = perBlock ? static_cast<uint64_t>(std::max<int>(startBlock, 0)) : 0;
  const uint64_t slotsAfter =
      perBlock && blockCount - 1 > endBlock ? static_cast<uint64_t>(blockCount - 1 - endBlock) : 0;
  count += slotsBefore + slotsAfter;
  const int16_t headWord = held.GetHeadWord();
  PlanFrameSections(count, source.GetFrameBytes(), source.GetFrameLayoutVersion(), headWord);

  // Defects added after the source was read are cleared in the written frames.
  const BaseDefect* defects = source.GetDefect();
  const bool clear = family != JdIPKVD::Family::Vi && defects && defects->IsChanged() &&
                     !defects->GetDefectList().empty();
  if (clear && !m_clearPixel) {
    const int err = errno;
    throw ulvo::ulvoException(kJdIPKVDWRangeSource, __LINE__, 100, err, "Not support operation.");
  }
  const std::vector<uint8_t> emptySlot(perBlock ? source.GetFrameBytes() : 0, 0);
  uint64_t slot = 0;
  for (uint64_t i = 0; i < slotsBefore; ++i) WriteFrameAt(slot++, emptySlot.data());
  for (int16_t b = startBlock; b <= endBlock; ++b) {
    const auto [f0, f1] = ranges[static_cast<size_t>(b - startBlock)];
    for (int32_t f = f0; f <= f1 + margin; ++f) {
      uint8_t* frame = source.ReadFrameRaw(b, f);
      if (clear)
        for (const auto& p : defects->GetDefectList())
          m_clearPixel(std::span<uint8_t>(frame, source.GetFrameBytes()), p.x, p.y);
      WriteFrameAt(slot++, frame);
    }
  }
  for (uint64_t i = 0; i < slotsAfter; ++i) WriteFrameAt(slot++, emptySlot.data());
  Finish(headWord, true);
}

}  // namespace jd_pkvd_fc
