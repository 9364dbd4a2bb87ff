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
