#pragma once
// Frame-size records of the families: "FSZP"/"FSZ0" of the JD and F2 families, the frame-size
// part of the QV and WK play records, the v4 play record, and the vi media records.

#include <cstdint>
#include <span>

#include "jd_pkvd_fc/pkvd/BaseFsz.h"
#include "jd_pkvd_fc/pkvd/SectionRecord.h"

namespace jd_pkvd_fc {

// `jd_gn_fsz` / `f2_gn_fsz` (400 bytes, common record header). With the crop flag set the
// display height follows from the line count by the 8/5 rule.
class GnFsz : public BaseFsz {
 public:
  static constexpr size_t kRecordSize = 400;

  uint32_t GetRecordLength() const override { return m_record.U32(8); }
  int32_t GetRecordRevision() const override { return m_record.S16(12); }
  uint32_t GetFrameLength() const override { return m_record.U32(96); }
  uint32_t GetRecNumFrames() const override { return m_record.U32(100); }
  uint32_t GetFrameRate() const override { return m_record.U32(48); }
  uint8_t GetFrameRateMode() const override { return m_record.U8(107); }
  int32_t GetWidth() const override { return m_record.S16(52); }
  int32_t GetHeight() const override { return m_record.S16(54); }
  int32_t GetDispWidth() const override { return m_record.S16(60); }
  int32_t GetDispHeight() const override;
  int64_t GetShutterValueNumMax() const override { return m_record.S16(390); }
  int32_t ToDispHeight(int32_t height) const override;
  int32_t FromDispHeight(int32_t displayHeight) const override;
  void SetFrameLength(uint32_t bytes) override { m_record.PutU32(96, bytes); }
  void SetDispWidth(int32_t value) override { m_record.PutS16(60, static_cast<int16_t>(value)); }
  void SetDispHeight(int32_t value) override { m_record.PutS16(62, static_cast<int16_t>(value)); }

  // The converters' terms: frame size, stored bits per pixel (JD and F2 frames are packed
  // 10-bit), bytes per frame, the fixed-pattern placement (none in this record), the display
  // rows of n sensor rows and back (the 8/5 rule while the vertical-stretch flag, the crop flag,
  // is set).
  int32_t GetFrameWidth() const { return GetWidth(); }
  int32_t GetFrameHeight() const { return GetHeight(); }
  int32_t GetBitDepth() const { return 10; }
  uint32_t GetFrameBytes() const { return GetFrameLength(); }
  int32_t GetFpnBlack() const { return 0; }
  int32_t GetRowOffset() const { return 0; }
  int32_t GetColumnOffset() const { return 0; }
  int32_t ToDispRows(int32_t n) const { return ToDispHeight(n); }
  int32_t ToSensorRows(int32_t y) const { return FromDispHeight(y); }
  bool GetVerticalStretch() const { return GetCropFlag(); }
  void SetVerticalStretch(bool on) { SetCropFlag(on); }

  const SectionRecord& GetRecord() const { return m_record; }

 protected:
  GnFsz(std::span<const uint8_t> section, uint32_t layoutVersion);
  void StoreWidth(int32_t width) override { m_record.PutS16(52, static_cast<int16_t>(width)); }
  void StoreHeight(int32_t height) override { m_record.PutS16(54, static_cast<int16_t>(height)); }
  SectionRecord m_record;
};

class JdFsz : public GnFsz {
 public:
  JdFsz(std::span<const uint8_t> section, uint32_t layoutVersion) : GnFsz(section, layoutVersion) {}
};

class F2Fsz : public GnFsz {
 public:
  F2Fsz(std::span<const uint8_t> section, uint32_t layoutVersion) : GnFsz(section, layoutVersion) {}
};

// `cfszdt` / `wk_cfszdt` (84 bytes, no common header, layout version held as 0xFFFFFFFF).
// With the swap flag the constructor exchanges the stored width and height and the stored
// display width and height.
class CfszdtFsz : public BaseFsz {
 public:
  static constexpr size_t kRecordSize = 84;

  uint32_t GetFrameLength() const override { return m_record.U32(52); }
  uint32_t GetRecNumFrames() const override { return m_record.U32(56); }
  uint32_t GetFrameRate() const override { return m_record.U32(4); }
  int32_t GetWidth() const override { return m_record.S16(8); }
  int32_t GetHeight() const override { return m_record.S16(10); }
  int32_t GetDispWidth() const override { return m_record.S16(16); }
  int32_t GetDispHeight() const override { return m_record.S16(18); }
  int64_t GetShutterValueNumMax() const override { return m_record.U32(64); }
  void SetFrameLength(uint32_t bytes) override { m_record.PutU32(52, bytes); }
  void SetDispWidth(int32_t value) override { m_record.PutS16(16, static_cast<int16_t>(value)); }
  void SetDispHeight(int32_t value) override { m_record.PutS16(18, static_cast<int16_t>(value)); }
  int32_t GetPixelBitLength() const override { return m_record.S16(60); }

  // The converters' terms: frame size, stored bits per pixel (8, 10 or 12), bytes per frame;
  // the QV and WK rows map one to one.
  int32_t GetFrameWidth() const { return GetWidth(); }
  int32_t GetFrameHeight() const { return GetHeight(); }
  int32_t GetBitDepth() const { return GetPixelBitLength(); }
  uint32_t GetFrameBytes() const { return GetFrameLength(); }
  int32_t ToDispRows(int32_t n) const { return n; }
  int32_t ToSensorRows(int32_t y) const { return y; }

  const SectionRecord& GetRecord() const { return m_record; }

 protected:
  CfszdtFsz(std::span<const uint8_t> record, bool swap);
  void StoreWidth(int32_t width) override { m_record.PutS16(8, static_cast<int16_t>(width)); }
  void StoreHeight(int32_t height) override { m_record.PutS16(10, static_cast<int16_t>(height)); }
  SectionRecord m_record;
};

class QvFsz : public CfszdtFsz {
 public:
  // `record`: bytes 1536 to 1619 of the "PLAY" record.
  QvFsz(std::span<const uint8_t> record, bool swap) : CfszdtFsz(record, swap) {}
};

class WkFsz : public CfszdtFsz {
 public:
  WkFsz(std::span<const uint8_t> record, bool swap) : CfszdtFsz(record, swap) {}

  // While set, the display size answers the frame size.
  bool GetDispEqualsFrame() const { return m_dispEqualsFrame != 0; }
  void SetDispEqualsFrame(bool on) { m_dispEqualsFrame = on ? 1 : 0; }

  int32_t GetDispWidth() const override;
  int32_t GetDispHeight() const override;
  // The recorded image area without the optical-black columns and rows (the stored display
  // size, whatever the display-equals-frame flag).
  int32_t GetImageAreaWidth() const { return CfszdtFsz::GetDispWidth(); }
  int32_t GetImageAreaHeight() const { return CfszdtFsz::GetDispHeight(); }

 private:
  uint8_t m_dispEqualsFrame = 0;
};

// `v4_gn_com`: the whole 1024-byte v4 "PLAY" record.
class v4Fsz : public BaseFsz {
 public:
  static constexpr size_t kRecordSize = 1024;
  v4Fsz(std::span<const uint8_t> playRecord, uint32_t layoutVersion);

  uint32_t GetFrameLength() const override { return m_record.U32(496); }
  uint32_t GetRecNumFrames() const override { return m_record.U32(500); }
  uint32_t GetFrameRate() const override { return m_record.U32(448); }
  int32_t GetWidth() const override { return m_record.S16(452); }
  int32_t GetHeight() const override { return m_record.S16(454); }
  int32_t GetDispWidth() const override { return m_record.S16(460); }
  int32_t GetDispHeight() const override { return m_record.S16(462); }
  int64_t GetShutterValueNumMax() const override { return 0; }
  void SetFrameLength(uint32_t bytes) override { m_record.PutU32(496, bytes); }
  void SetDispWidth(int32_t value) override { m_record.PutS16(460, static_cast<int16_t>(value)); }
  void SetDispHeight(int32_t value) override { m_record.PutS16(462, static_cast<int16_t>(value)); }
  // The depth is the byte at 504; the white-balance code follows at 505. A record holding the
  // depth as a 16-bit word (high byte 0) reads as before.
  int32_t GetPixelBitLength() const override {
    const uint8_t depth = m_record.U8(504);
    return depth != 0 ? depth : m_record.S16(504);
  }

  const SectionRecord& GetRecord() const { return m_record; }

 protected:
  void StoreWidth(int32_t width) override { m_record.PutS16(452, static_cast<int16_t>(width)); }
  void StoreHeight(int32_t height) override { m_record.PutS16(454, static_cast<int16_t>(height)); }

 private:
  SectionRecord m_record;
};

// The vi media frame-size record (848 bytes, layout 0x3200): a window given by its corners,
// x in units of four columns.
class ViFsz : public BaseFsz {
 public:
  static constexpr size_t kRecordSize = 848;
  explicit ViFsz(std::span<const uint8_t> record);

  uint32_t GetRecordLength() const override { return m_record.U32(8); }
  int32_t GetRecordRevision() const override { return m_record.S16(12); }
  uint32_t GetFrameLength() const override;  // width × height
  uint32_t GetRecNumFrames() const override { return 0; }
  uint32_t GetFrameRate() const override { return static_cast<uint32_t>(m_record.S16(54)); }
  int32_t GetWidth() const override { return (m_record.S16(120) - m_record.S16(116)) * 4; }
  int32_t GetHeight() const override { return m_record.S16(122) - m_record.S16(118); }
  int32_t GetLeft() const override { return m_record.S16(116) * 4; }
  int32_t GetTop() const override { return m_record.S16(118) * 4; }
  int32_t GetDispWidth() const override { return GetWidth(); }
  int32_t GetDispHeight() const override { return ToDispHeight(GetLineCount()); }
  int32_t ToDispHeight(int32_t lines) const override;  // 2a - 2, 0 when negative
  // h = a >> 1 (the sign kept); h + 1, or 0 when h is 0.
  int32_t FromDispHeight(int32_t displayHeight) const override;
  void SetFrameLength(uint32_t) override {}
  // The window words: x0 = first >> 2, x1 = last >> 2 (the sign kept, so -1 gives -1).
  void SetWidthRange(int32_t first, int32_t last) override;
  void SetHeightRange(int32_t first, int32_t last) override;  // y0, y1 the same way
  void SetDispWidth(int32_t) override {}
  void SetDispHeight(int32_t) override {}

  // The converters' terms: frame size, one-byte frames, and the vi line mapping.
  int32_t GetFrameWidth() const { return GetWidth(); }
  int32_t GetFrameHeight() const { return GetHeight(); }
  uint32_t GetFrameBytes() const { return GetFrameLength(); }
  int32_t ToDispRows(int32_t n) const { return ToDispHeight(n); }
  int32_t ToSensorRows(int32_t y) const { return FromDispHeight(y); }

  // The shutter table: three 32-bit shutter values n (exposure 1/n second) at 188, 192 and
  // 196, selected by the play record's shutter code (ViPlay::GetShutterTableIndex). An index
  // outside the table answers -1 (no value).
  static constexpr int32_t kShutterTableEntries = 3;
  virtual int32_t GetShutterTableValue(int32_t index) const;

  const SectionRecord& GetRecord() const { return m_record; }

 protected:
  void StoreWidth(int32_t) override {}
  void StoreHeight(int32_t) override {}
  SectionRecord m_record;
};

// ViFsz of a ZR2 recording, which shows 240 of its lines.
class Zr2Fsz : public ViFsz {
 public:
  explicit Zr2Fsz(std::span<const uint8_t> record);
  int32_t ToDispHeight(int32_t height) const override { return CroppedToDisp(height); }
  int32_t FromDispHeight(int32_t displayHeight) const override {
    return CroppedFromDisp(displayHeight);
  }
  // ZR2 recordings keep no table: the play record's second shutter code is the shutter value
  // itself, taken when it is greater than the frame rate (an exposure shorter than a frame
  // period) and 0 otherwise.
  int32_t GetShutterTableValue(int32_t shutter) const override;
};

}  // namespace jd_pkvd_fc
