#pragma once
// The scene objects of a data cartridge, one per index record and of the record's kind. Each
// owns the blocks the cartridge reader read for its scene (in host order), the flag that marks
// the scene unusable, and the last raw frame read; it answers where frames lie and the short
// setting texts of the scene list.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cif2pkvd {

using Block = std::vector<uint8_t>;

// Where a frame of kind '2' or '3' lies in the scene's frame area.
struct FrameSpot {
  int64_t offset = 0;  // bytes from the start of the frame area
  int64_t size = 0;    // bytes
  int tag = 0;         // the entry's tag bits
};

// Field map of kinds '2' and '3': the storage index of a frame number and its field code
// (codes of 256 and above are the second field; 0 when the pattern gives none).
struct FieldSlot {
  int64_t storage = 0;
  int code = 0;
};
FieldSlot MapField(int pattern, int64_t n);

class SceneObject {
 public:
  virtual ~SceneObject() = default;
  virtual const char* GetRuntimeClassName() const = 0;

  virtual int32_t GetFirstFrame() const;
  virtual int32_t GetLastFrame() const;
  int32_t GetRecordValueA() const;
  int32_t GetRecordValueB() const;
  virtual int64_t GetFramesBytes(int32_t a, int32_t b) const = 0;
  virtual int64_t GetAllFramesBytes() const = 0;
  virtual int64_t GetFrameUnit() const = 0;
  int64_t GetSceneBytes(int32_t a, int32_t b) const { return GetHeaderSize() + GetFramesBytes(a, b); }
  int64_t GetAllSceneBytes() const { return GetHeaderSize() + GetAllFramesBytes(); }
  virtual int64_t GetHeaderSize() const = 0;
  void SetFirstFrame(int32_t n);
  void SetLastFrame(int32_t n);
  virtual std::string GetShutterText() const = 0;
  virtual std::string GetSizeModeText() const = 0;
  virtual std::string GetTriggerPositionText() const = 0;
  // The recording block's word handed to the frame converter at selection is zero.
  virtual bool ConverterFlagZero() const = 0;

  // Blocks: installing replaces without deleting what the reader handed in before.
  const Block* SceneHeader() const { return m_header ? &*m_header : nullptr; }
  const Block* CameraBlock() const { return m_camera ? &*m_camera : nullptr; }
  const Block* RecordingBlock() const { return m_recording ? &*m_recording : nullptr; }
  const Block* ImageBlock() const { return m_image ? &*m_image : nullptr; }
  const Block* CurrentFrame() const { return m_frame ? &*m_frame : nullptr; }
  virtual void SetSceneHeader(std::optional<Block> b) { m_header = std::move(b); }
  void SetCameraBlock(std::optional<Block> b) { m_camera = std::move(b); }
  virtual void SetRecordingBlock(std::optional<Block> b);
  virtual void SetImageBlock(std::optional<Block> b) { m_image = std::move(b); }
  void SetCurrentFrame(std::optional<Block> b) { m_frame = std::move(b); }
  int32_t CurrentFrameNumber() const { return m_currentFrame; }
  void SetCurrentFrameNumber(int32_t n) { m_currentFrame = n; }

  int16_t Invalid() const { return m_invalid; }
  void SetInvalid(int16_t v = 1) { m_invalid = v; }

 protected:
  std::optional<Block> m_header, m_camera, m_recording, m_image, m_frame;
  int32_t m_currentFrame = 0;
  int16_t m_invalid = 0;
};

// Kind '2'.
class V2sObject : public SceneObject {
 public:
  static constexpr size_t kHeaderBytes = 510;
  const char* GetRuntimeClassName() const override { return "V2sObject"; }

  int64_t GetFramesBytes(int32_t a, int32_t b) const override;
  int64_t GetAllFramesBytes() const override { return GetFramesBytes(GetFirstFrame(), GetLastFrame()); }
  int64_t GetFrameUnit() const override;
  int64_t GetHeaderSize() const override;
  std::string GetShutterText() const override;
  std::string GetSizeModeText() const override;
  std::string GetTriggerPositionText() const override;
  bool ConverterFlagZero() const override;
  virtual std::string GetFrameRateText() const;
  std::string GetWhiteBalanceText() const;
  std::string GetGainText() const;
  std::string GetNormalModeText() const;
  // 1 for an uncompressed scene; else 2 × W × H over the bytes of the current raw frame (W and
  // H the frame-index sizes of the image block); 0 without a frame.
  virtual float GetCompressionRatio() const;

  void SetImageBlock(std::optional<Block> b) override;
  const Block* GetTable(int i) const { return m_tables[i & 1] ? &*m_tables[i & 1] : nullptr; }
  virtual void SetTable(int i, std::optional<Block> b) { m_tables[i & 1] = std::move(b); }
  const Block* GetFrameIndexBlock(int i) const { return m_index[i & 1] ? &*m_index[i & 1] : nullptr; }
  void SetFrameIndexBlock(int i, std::optional<Block> b) { m_index[i & 1] = std::move(b); }
  // The two sizes taken from the image block when it was installed.
  int64_t FrameIndexSize(int i) const { return m_indexSizes[i & 1]; }

  bool Compressed() const;
  bool FieldPairs() const;
  int FieldPattern() const;
  int FrameOffsetByte() const;
  FieldSlot FieldOf(int64_t frame) const { return MapField(FieldPattern(), frame + FrameOffsetByte()); }
  bool IsSecondField(int64_t frame) const;

  // Frame n looked up in its field's frame index block; false when the entry is not in the
  // block or the sizes are inconsistent.
  bool LookupFrame(int64_t frame, FrameSpot& spot) const;
  // Offset of the frame within the frame area, its size and tag.
  virtual bool LocateFrame(int64_t frame, FrameSpot& spot) const;
  virtual int64_t GetFrameOffset(int64_t frame) const;
  virtual int64_t GetFrameSize(int64_t frame) const;

 protected:
  std::array<std::optional<Block>, 2> m_tables, m_index;
  std::array<int64_t, 2> m_indexSizes{0, 0};
};

// Kind '3'.
class V3Object : public V2sObject {
 public:
  static constexpr size_t kHeaderBytes = 514;
  static constexpr size_t kTableHead = 64;
  const char* GetRuntimeClassName() const override { return "V3Object"; }

  int64_t GetFramesBytes(int32_t a, int32_t b) const override;
  int64_t GetHeaderSize() const override;
  std::string GetFrameRateText() const override;
  void SetImageBlock(std::optional<Block> b) override;
  void SetTable(int i, std::optional<Block> b) override;
  const Block* GetFrameIndexTable() const { return m_table ? &*m_table : nullptr; }
  void SetFrameIndexTable(std::optional<Block> b) { m_table = std::move(b); }

  // Entry index of a frame; the entry's bytes, or nullopt outside the table.
  int64_t EntryIndex(int64_t frame) const;
  std::optional<uint32_t> Entry(int64_t e) const;
  bool LocateFrame(int64_t frame, FrameSpot& spot) const override;
  int64_t GetFrameOffset(int64_t frame) const override;
  int64_t GetFrameSize(int64_t frame) const override;
  int GetTagPosition() const;
  int GetFieldParity(int64_t frame) const;
  const std::array<int, 128>& QueueMap() const { return m_queue; }

 private:
  std::optional<Block> m_table;
  std::array<int, 128> m_queue{};
};

// Kind vi, and vizr and ebra derived.
class ViObject : public SceneObject {
 public:
  static constexpr size_t kHeaderBytes = 514;
  const char* GetRuntimeClassName() const override { return "ViObject"; }

  int64_t GetFramesBytes(int32_t a, int32_t b) const override { return FramesTimesUnit(int64_t{b} - a + 1); }
  int64_t GetAllFramesBytes() const override { return FramesTimesUnit(FrameCount()); }
  int64_t GetFrameUnit() const override { return 2 * m_frameBytes; }
  int64_t GetHeaderSize() const override;
  std::string GetShutterText() const override;
  std::string GetSizeModeText() const override;
  std::string GetTriggerPositionText() const override;
  bool ConverterFlagZero() const override;
  virtual int GetShutterCode() const;

  void SetImageBlock(std::optional<Block> b) override;
  int32_t Width() const { return m_width; }    // samples a row
  int32_t Height() const { return m_height; }  // rows
  int64_t FrameBytes() const { return m_frameBytes; }  // stored bytes a frame
  int64_t FrameCount() const { return int64_t{GetLastFrame()} - GetFirstFrame() + 1; }
  // The bytes of `frames` frames; -1 when a damaged scene's counts give more than 64 bits hold.
  int64_t FramesTimesUnit(int64_t frames) const {
    int64_t bytes = 0;
    return __builtin_mul_overflow(frames, GetFrameUnit(), &bytes) ? -1 : bytes;
  }
  uint16_t Flag22() const { return m_flag22; }
  uint16_t Flag24() const { return m_flag24; }

  // The 16-bit reference picture: Width() × (RefRows() + 3) samples after four leading ones.
  const std::vector<int16_t>* ReferenceImage() const { return m_reference ? &*m_reference : nullptr; }
  int32_t ReferenceRows() const { return m_referenceRows; }
  void SetReferenceImage(std::optional<std::vector<int16_t>> picture, int32_t rows) {
    m_reference = std::move(picture);
    m_referenceRows = rows;
  }

 protected:
  int32_t m_width = 0, m_height = 0;
  int64_t m_frameBytes = 0;
  uint16_t m_flag22 = 0, m_flag24 = 0;
  std::optional<std::vector<int16_t>> m_reference;
  int32_t m_referenceRows = 0;
};

class Zr2Object : public ViObject {
 public:
  const char* GetRuntimeClassName() const override { return "Zr2Object"; }
  int GetShutterCode() const override;
  std::string GetShutterText() const override { return GetShutterValueText(); }
  std::string GetShutterValueText() const;
};

class ebraObject : public ViObject {
 public:
  const char* GetRuntimeClassName() const override { return "ebraObject"; }
};

}  // namespace cif2pkvd
