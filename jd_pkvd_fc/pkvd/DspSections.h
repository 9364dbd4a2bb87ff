#pragma once
// Display and colour data ("DSPP"). The JD and F2 records hold a table of per-entry channel
// values; the QV and WK objects carry the five-word colour matrix that the colour conversion
// reads.

#include <array>
#include <cstdint>
#include <span>

#include "jd_pkvd_fc/pkvd/SectionRecord.h"

namespace jd_pkvd_fc {

class BaseDsp {
 public:
  virtual uint32_t GetTag() const;           // "DSPP"
  virtual uint32_t GetRecordLength() const;  // 0
  virtual uint32_t GetTableLength() const;   // 0
  virtual ~BaseDsp();
  // Channel values of a table entry (JD and F2 records); 0 in every other family.
  virtual uint16_t GetChannel0Value(int entry) const;
  virtual uint16_t GetChannel1Value(int entry) const;
  virtual uint16_t GetChannel2Value(int entry) const;
  // The nine recorded colour-matrix values, widened to 32 bits with their sign, in stored order
  // (row by row); zeros in a section without a matrix. Always true.
  virtual bool GetMatrixValues(std::array<int32_t, 9>& out) const;

  uint32_t GetLayoutVersion() const { return m_layoutVersion; }
  void SetLayoutVersion(uint32_t version) { m_layoutVersion = version; }

 protected:
  explicit BaseDsp(uint32_t layoutVersion) : m_layoutVersion(layoutVersion) {}

 private:
  uint32_t m_layoutVersion = 0;
};

// `jd_gn_dsp` / `f2_gn_dsp`: 80 bytes, extended to 316 when the word at 60 is 1.
class GnDsp : public BaseDsp {
 public:
  static constexpr size_t kRecordSize = 316;
  static constexpr size_t kBaseSize = 80;
  static constexpr int kEntries = 4;

  uint32_t GetRecordLength() const override { return m_record.U32(8); }
  uint32_t GetTableLength() const override { return 256; }
  // (value byte / 2) × 2^(shift byte & 31) of entry 0..3, as an unsigned 16-bit number;
  // 0 for an entry outside the table.
  uint16_t GetChannel0Value(int entry) const override { return Channel(entry, 0); }
  uint16_t GetChannel1Value(int entry) const override { return Channel(entry, 1); }
  uint16_t GetChannel2Value(int entry) const override { return Channel(entry, 2); }

  bool IsExtended() const { return m_record.U16(60) == 1; }
  const SectionRecord& GetRecord() const { return m_record; }

 protected:
  GnDsp(std::span<const uint8_t> section, uint32_t layoutVersion);

 private:
  uint16_t Channel(int entry, int channel) const;
  SectionRecord m_record;
};

class JdDsp : public GnDsp {
 public:
  JdDsp(std::span<const uint8_t> section, uint32_t layoutVersion) : GnDsp(section, layoutVersion) {}
};

class F2Dsp : public GnDsp {
 public:
  F2Dsp(std::span<const uint8_t> section, uint32_t layoutVersion) : GnDsp(section, layoutVersion) {}
};

// `gn_dsp` + `gn_rgbmat` (QV) and `wk_gn_dsp` + `wk_gn_rgbmat` (WK): an 80-byte record (empty
// when the file has none to read) and a colour matrix of five 32-bit words.
class RgbMatDsp : public BaseDsp {
 public:
  static constexpr size_t kRecordSize = 80;
  static constexpr size_t kMatrixSize = 20;

  uint32_t GetRecordLength() const override { return m_record.U32(8); }
  uint32_t GetTableLength() const override { return 256; }

  // The matrix bytes as stored, and word i (0..4) taken big-endian (0 outside).
  std::span<const uint8_t> GetColourMatrixBytes() const { return m_matrix.Bytes(); }
  int32_t GetColourMatrixWord(int index) const;
  const SectionRecord& GetRecord() const { return m_record; }

  // The nine 16-bit values at bytes 62..79 of the record (the values GetMatrix reads, without
  // its flag test).
  bool GetMatrixValues(std::array<int32_t, 9>& out) const override;
  // The record's matrix: false unless bit 0 of the 32-bit flags at 56 is set; then the nine
  // values at 62..79.
  bool GetMatrix(std::array<int16_t, 9>& m) const;
  // The nine values after the leading word of the colour matrix (bytes 2..19 of the matrix,
  // "PLAY" bytes 1674..1691 of a QV recording).
  void GetMatrix2(std::array<int16_t, 9>& m) const;

 protected:
  RgbMatDsp(std::span<const uint8_t> record, std::span<const uint8_t> matrix,
            uint32_t layoutVersion);

 private:
  SectionRecord m_record;
  SectionRecord m_matrix;
};

class QvDsp : public RgbMatDsp {
 public:
  // `record` from "DSPP" when every section is 0x30000 (matrix empty), otherwise no record and
  // the matrix from offset 1672 of the "PLAY" record.
  QvDsp(std::span<const uint8_t> record, std::span<const uint8_t> matrix, uint32_t layoutVersion)
      : RgbMatDsp(record, matrix, layoutVersion) {}
};

class WkDsp : public RgbMatDsp {
 public:
  // The matrix comes from the WK "PLAY" record; "DSPP" is not read.
  WkDsp(std::span<const uint8_t> matrix, uint32_t layoutVersion)
      : RgbMatDsp({}, matrix, layoutVersion) {}
};

// vi family: no record.
class ViDsp : public BaseDsp {
 public:
  ViDsp();
};

}  // namespace jd_pkvd_fc
