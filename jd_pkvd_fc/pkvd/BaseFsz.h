#pragma once
// Frame-size records: frame rate, sensor and display geometry, bytes per frame, recorded frames,
// pixel bit length and largest shutter value. Writers that cut a range change the geometry
// through the setters before the record is written again.

#include <cstdint>

namespace jd_pkvd_fc {

class BaseFsz {
 public:
  virtual ~BaseFsz();

  virtual uint32_t GetTag() const;            // "FSZP"
  virtual uint32_t GetRecordLength() const;   // 0 for records without the common header
  virtual int32_t GetRecordRevision() const;  // 0 likewise
  virtual uint32_t GetFrameLength() const = 0;
  virtual uint32_t GetRecNumFrames() const = 0;
  virtual uint32_t GetFrameRate() const = 0;
  virtual uint32_t GetFrameRateOfRecord() const;  // GetFrameRate
  virtual uint8_t GetFrameRateMode() const;       // 0
  virtual int32_t GetWidth() const = 0;
  virtual int32_t GetHeight() const = 0;
  virtual int32_t GetDispWidth() const = 0;
  virtual int32_t GetDispHeight() const = 0;
  virtual int64_t GetShutterValueNumMax() const;  // -1
  virtual int32_t ToDispHeight(int32_t height) const;           // the height
  virtual int32_t FromDispHeight(int32_t displayHeight) const;  // unchanged
  virtual void SetFrameLength(uint32_t bytes) = 0;
  // Cut the width (height) to an inclusive column (line) range, then set the display size and
  // the frame length of 10-bit packed pixels.
  virtual void SetWidthRange(int32_t first, int32_t last);
  virtual void SetHeightRange(int32_t first, int32_t last);
  virtual void SetDispWidth(int32_t value) = 0;
  virtual void SetDispHeight(int32_t value) = 0;
  virtual int32_t GetPixelBitLength() const;  // 0
  // The first column and line of the stored window on the sensor; 0 for records that store
  // the whole frame.
  virtual int32_t GetLeft() const { return 0; }
  virtual int32_t GetTop() const { return 0; }

  // The converters' terms.
  uint32_t GetRecordFrames() const { return GetRecNumFrames(); }
  uint8_t GetTimeFlag() const { return GetFrameRateMode(); }
  int32_t GetDisplayWidth() const { return GetDispWidth(); }
  int32_t GetDisplayHeight() const { return GetDispHeight(); }
  void SetDisplayWidth(int32_t value) { SetDispWidth(value); }
  void SetDisplayHeight(int32_t value) { SetDispHeight(value); }
  int64_t GetShutterNumMax() const { return GetShutterValueNumMax(); }
  // Displayed rows of stored rows, and back.
  int32_t GetDisplayRows(int32_t storedRows) const { return ToDispHeight(storedRows); }
  int32_t GetStoredRows(int32_t displayedRows) const { return FromDispHeight(displayedRows); }
  void SetHorizontalWindow(int32_t first, int32_t last) { SetWidthRange(first, last); }
  void SetVerticalWindow(int32_t first, int32_t last) { SetHeightRange(first, last); }
  int32_t GetPixelBits() const { return GetPixelBitLength(); }

  // Set by the family reader after building.
  uint32_t GetLayoutVersion() const { return m_layoutVersion; }
  void SetLayoutVersion(uint32_t version) { m_layoutVersion = version; }
  bool GetCropFlag() const { return m_cropFlag != 0; }
  void SetCropFlag(bool crop) { m_cropFlag = crop ? 1 : 0; }
  int16_t GetLineCount() const { return m_lineCount; }
  void SetLineCount(int16_t lines) { m_lineCount = lines; }
  // Bytes from the start of a frame to its image.
  uint32_t GetImageOffset() const { return m_imageOffset; }
  void SetImageOffset(uint32_t offset) { m_imageOffset = offset; }
  // The file header's word at 34, taken big-endian.
  int16_t GetHeadWord() const { return m_headWord; }
  void SetHeadWord(int16_t word) { m_headWord = word; }

 protected:
  explicit BaseFsz(uint32_t layoutVersion) : m_layoutVersion(layoutVersion) {}
  // Store the width (height) field of the family's record.
  virtual void StoreWidth(int32_t width) = 0;
  virtual void StoreHeight(int32_t height) = 0;

  // Height × 128 / 80 and display height × 5 / 8 rounded: the conversions of recordings that
  // show 240 of their lines.
  static int32_t CroppedToDisp(int32_t height);
  static int32_t CroppedFromDisp(int32_t displayHeight);

 private:
  uint32_t m_layoutVersion = 0;
  uint8_t m_cropFlag = 0;
  int16_t m_lineCount = 0;
  uint32_t m_imageOffset = 0;
  int16_t m_headWord = 0;
};

}  // namespace jd_pkvd_fc
