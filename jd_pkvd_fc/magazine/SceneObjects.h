#pragma once
// The scene objects of a data magazine: one per scene, holding its blocks in host order, the
// values derived from them and the frame and noise images last read.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ulvolib/image/IMGObject.h"

namespace jd_pkvd_fc {

using Block = std::vector<uint8_t>;

// What every scene object has: its run-time class and whether a block failed.
class SceneObject {
 public:
  virtual ~SceneObject() = default;
  virtual const char* GetRuntimeClassName() const = 0;
  bool m_bInvalid = false;
};

// V2s scenes (and V3 scenes, derived): scene header, general, recording, mode, group and
// extra blocks.
class V2sObject : public SceneObject {
 public:
  static constexpr size_t kHeaderSize = 510;
  const char* GetRuntimeClassName() const override { return "V2sObject"; }

  virtual void SetHeader(Block block) { m_pHeader = std::move(block); }
  void SetGeneral(Block block) { m_pGeneral = std::move(block); }
  void SetRecording(Block block) { m_pRecording = std::move(block); }
  // Stores the mode block and derives the line stride and count.
  virtual void SetMode(Block block);
  virtual void SetGroupBlock(Block block, int i);
  void SetIndexBlock(Block block, int i);
  const Block* GetIndexBlock(int i) const;
  void ClearBlocks();

  std::string GetModeText() const;
  virtual std::string GetRateText() const;
  std::string GetColourText() const;
  std::string GetShutterText() const;
  std::string GetGainText() const;
  std::string GetFilterText() const;
  // Line count × line stride × 2 / the frame image's size when the recording block's word at
  // 636 is set (and the image is there), else 1.
  virtual bool GetAspect(float& aspect) const;

  // ---- frame positioning in the scene's frame data ----
  // Frames are stored by field: first every stored field of the first frame's parity, then
  // those of the other. Each field has a frame-index block: its entry count (uint32 at 20),
  // end position (uint32 at 24) and one uint32 entry per stored field from 48, all as stored
  // (big-endian); an entry's top 7 bits are the field's group number, its low 25 bits its
  // position in 4-byte units. The recording block's uint32 at 660 and 664 are the storage
  // numbers of entry 0 of either block.
  //
  // Computes the frame's byte offset and size and keeps them with the frame; false (offset
  // and size 0) when an index block does not cover a frame that the walk needs.
  virtual bool PositionFrame(int32_t frame);
  // The offset of the frame last positioned (V2s scenes); -1 for another frame.
  virtual int64_t GetFrameOffset(int32_t frame) const;
  uint32_t GetFrameBytes() const { return m_nFrameBytes; }
  virtual int32_t GetGroupNumber() const;
  // Whether the frame lies in the second field: with two fields (mode block word at 22 set),
  // its phase code is 4 or 260.
  virtual bool IsSecondField(int32_t frame) const;

  // Where a frame is stored: the stored field's number and the colour-filter phase code of
  // its first line (codes of 256 and above belong to the second field; 0 when the recording's
  // phase code is of no known period).
  struct FieldPlace {
    int32_t index = 0;
    uint16_t code = 0;
    bool SecondField() const { return code >= 256; }
  };
  FieldPlace MapField(int32_t frame) const;
  // The signed line offset of the scene's frames (mode block byte 10, 9 or 11).
  int32_t GetLineOffset() const;

  int32_t m_nCurrentFrame = 0;
  int64_t m_nFrameOffset = 0;
  uint32_t m_nFrameBytes = 0;
  uint32_t m_nFrameEntry = 0;
  // Colour-filter phase of the frame last positioned.
  int32_t m_nLineOffset = 0;
  uint16_t m_nPhaseCode = 0;
  bool m_bSecondField = false;

  Block m_pHeader, m_pGeneral, m_pRecording, m_pMode, m_pExtra;
  std::array<Block, 2> m_pGroup, m_pIndex;
  std::unique_ptr<ulvo::IMGObject> m_pImage;
  int32_t m_nLineStride = 0;
  int32_t m_nLineCount = 0;

 protected:
  uint16_t RecordingWord(size_t at) const;
  uint16_t ModeWord(size_t at) const;
};

class V3Object : public V2sObject {
 public:
  static constexpr size_t kHeaderSize = 514;
  const char* GetRuntimeClassName() const override { return "V2sObject"; }
  void SetMode(Block block) override;
  // Group block 0 also builds the group map.
  void SetGroupBlock(Block block, int i) override;
  std::string GetRateText() const override;
  bool GetAspect(float& aspect) const override;

  // The frame-index table: one uint32 entry (as stored, big-endian) per stored frame from 64
  // bytes into the block, the low 26 bits a position in 4-byte units, the top 6 bits a group.
  void SetIndexTable(Block block) { m_pIndexTable = std::move(block); }
  const Block& GetIndexTable() const { return m_pIndexTable; }
  void SetExtra(Block block) { m_pExtra = std::move(block); }

  bool PositionFrame(int32_t frame) override;
  // The frame's table entry × 4 (low 26 bits); -1 when the table has no such entry.
  int64_t GetFrameOffset(int32_t frame) const override;
  // (next entry − entry) × 4 (low 26 bits); 0 when the table has no such pair.
  uint32_t GetFrameSize(int32_t frame) const;
  int32_t GetGroupNumber() const override;
  // With two fields: the frame's parity counted from the first frame.
  bool IsSecondField(int32_t frame) const override;

  Block m_pIndexTable;

  // Slot i holds the running number (1..32) of set bit i of group block 0's map, else 0.
  std::array<uint8_t, 128> m_GroupMap{};
};

// vi scenes (and vir2 and ebra scenes, derived): scene header, general, play and frame-size
// blocks, noise image and frame image.
class ViObject : public SceneObject {
 public:
  static constexpr size_t kHeaderSize = 514;
  static constexpr size_t kGeneralSize = 1960;
  static constexpr size_t kPlaySize = 1632;
  static constexpr size_t kFrameSizeSize = 800;
  const char* GetRuntimeClassName() const override { return "CObject"; }

  void SetHeader(Block block) { m_pHeader = std::move(block); }
  void SetGeneral(Block block) { m_pGeneral = std::move(block); }
  // Recomputes the default and first frame.
  void SetPlay(Block block);
  // Recomputes width, height, the two size values and the frame size.
  void SetFrameSize(Block block);
  void SetNoise(std::unique_ptr<ulvo::IMGObject> image) { m_pNoise = std::move(image); }
  void SetFrame(std::unique_ptr<ulvo::IMGObject> image) { m_pFrame = std::move(image); }
  void ClearBlocks();

  virtual std::string GetShutterText() const;
  virtual uint16_t GetShutterCode() const;

  int32_t m_nWidth = 0;
  int32_t m_nHeight = 0;
  int32_t m_nSizeValue1 = 0;
  int32_t m_nSizeValue2 = 0;
  int32_t m_nFrameSize = 0;
  int32_t m_nDefaultFrame = 0;
  int32_t m_nFirstFrame = 0;
  int32_t m_nLastFrame = 0;
  Block m_pHeader, m_pGeneral, m_pPlay, m_pFrameSize;
  std::unique_ptr<ulvo::IMGObject> m_pNoise;
  std::unique_ptr<ulvo::IMGObject> m_pFrame;

 protected:
  uint16_t PlayWord(size_t at) const;
};

class Zr2Object : public ViObject {
 public:
  std::string GetShutterText() const override;
  uint16_t GetShutterCode() const override;
};

class ebraObject : public ViObject {};

}  // namespace jd_pkvd_fc
