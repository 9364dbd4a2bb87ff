#pragma once
// Play sections of the vi family (`_PkvdViCom`, 1680 bytes; removable-media scenes and files
// of layout 0x3200) and of its ZR2 recordings: one block, a block time of two-digit year and
// half-millisecond resolution, and settings codes mapped to the values every family reports.

#include <cstdint>
#include <span>
#include <string>

#include "jd_pkvd_fc/pkvd/BasePlay.h"
#include "jd_pkvd_fc/pkvd/SectionRecord.h"

namespace jd_pkvd_fc {

class ViPlay : public BasePlay {
 public:
  static constexpr size_t kRecordSize = 1680;
  // The recorder's recording block follows the section's 48-byte common header.
  static constexpr size_t kRecordingBlock = 48;
  ViPlay(std::span<const uint8_t> section, uint32_t layoutVersion = kBareLayoutVersion,
         std::string deviceType = {});

  uint32_t GetTag() const override;
  uint32_t GetRecordLength() const override { return m_record.U32(8); }
  int16_t GetRecordRevision() const override { return m_record.S16(12); }
  int32_t GetTotalFrames() const override;
  std::string GetBlockTimeText(const PlayTextContext& ctx, int16_t block) const override;
  std::string GetBlockTimeTextShort(const PlayTextContext& ctx, int16_t block) const override;
  std::string GetBlockTimeCode(const PlayTextContext& ctx, int16_t block) const override;
  std::string GetBlockTimeCodeShort(const PlayTextContext& ctx, int16_t block) const override;
  int32_t GetSceneNumber() const override { return static_cast<int32_t>(m_record.U32(252)); }
  std::string GetComment() const override { return m_record.Text(264, 256); }
  std::string GetBlockInfoText(const PlayTextContext& ctx) const override;
  std::string GetPlayRangeText(const PlayTextContext& ctx) const override;
  std::string GetTriggerTimeList() const override;
  // The frame's time and its exposure in seconds as numerator / denominator: shutter open
  // gives (0, 1); a shutter-table code gives (1, n) for the frame-size object's table value n
  // (ViFsz or Zr2Fsz); a code without a value, an empty table entry or no vi frame-size object
  // gives the not-recorded pair (-1, -1).
  std::string GetFrameTimeShutter(const PlayTextContext& ctx, int16_t block, int32_t frame,
                                  int32_t* numerator, int32_t* denominator) const override;
  int16_t GetTriggerMode() const override;

  int32_t GetFirstFrame(int16_t) const override { return S32(236); }
  int32_t GetLastFrame(int16_t) const override { return S32(240); }
  void SetFirstFrame(int16_t block, int32_t frame) override;
  void SetLastFrame(int16_t block, int32_t frame) override;
  int32_t GetRecFirstFrame(int16_t) const override { return S32(224); }
  int32_t GetRecLastFrame(int16_t) const override { return S32(228); }
  void SetRecFirstFrame(int16_t, int32_t frame) override { PutS32(224, frame); }
  void SetRecLastFrame(int16_t, int32_t frame) override { PutS32(228, frame); }
  int32_t GetShutterCode() const override;
  int32_t GetModelNumber() const override { return m_record.U16(1496); }
  int16_t GetWhiteBalance() const override;
  int16_t GetGain() const override;
  int16_t GetEnhance() const override;
  int16_t GetGamma() const override;
  int16_t GetChroma() const override { return m_record.U16(716) == 0 ? 100 : 0; }
  // The recorded gains of a white-balance preset (1/128 units): kind 4 names the recorder's
  // preset 0, kinds 1 and 3 its presets 1 and 3, any other kind its preset 2, each a 26-byte
  // record of the recording block (kRecordingBlock + 966 + 26 p) with an exponent byte for red,
  // green and blue at 0, 2 and 4 and a mantissa byte at 6, 8 and 10. A gain is half the mantissa
  // shifted left by the exponent; one that does not fit 16 bits is held at 32767.
  int16_t GetWBGainR(int kind) const override { return WBGain(kind, 0); }
  int16_t GetWBGainG(int kind) const override { return WBGain(kind, 1); }
  int16_t GetWBGainB(int kind) const override { return WBGain(kind, 2); }

  // Appended: the index into the frame-size object's shutter table (-1 when the code names
  // none).
  virtual int32_t GetShutterTableIndex() const;

  // The block time as a 12-byte stamp (fraction in 1/840 ms).
  BlockStamp GetBlockStamp() const;
  const SectionRecord& GetRecord() const { return m_record; }

 protected:
  int32_t EntryFirst(int16_t) const override { return S32(236); }
  int32_t EntryLast(int16_t) const override { return S32(240); }
  void PutEntryRange(int16_t block, int32_t first, int32_t last) override;
  int32_t S32(size_t at) const { return static_cast<int32_t>(m_record.U32(at)); }
  void PutS32(size_t at, int32_t v) { m_record.PutU32(at, static_cast<uint32_t>(v)); }

  SectionRecord m_record;

 private:
  std::string RangeList(bool recorded) const;
  int16_t WBGain(int kind, size_t colour) const;
};

// ZR2 recordings: the shutter is always the frame-size object's table entry, selected by the
// second shutter code.
class Zr2Play : public ViPlay {
 public:
  using ViPlay::ViPlay;
  int32_t GetShutterCode() const override { return -2; }
  int32_t GetShutterTableIndex() const override { return m_record.S16(1494); }
};

}  // namespace jd_pkvd_fc
