#pragma once
// Recorded blocks (scenes) of a camera head, their texts, the camera's attention notices, and
// the conversion of frame positions between the full frame rate and a recording's stored rate.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zelov56 {

class BlockInfo {
 public:
  BlockInfo() = default;
  // From a P_BLOCK_INFO or P_RTIME2 text (three time words), or with `timeWords` 4 from a
  // P_BLOCK_INFO_NS or P_RTIME3 text. A short text leaves the rest empty.
  BlockInfo(const std::string& text, int timeWords);
  virtual ~BlockInfo() = default;

  // One of the four states that count as a block in use.
  bool InUse() const;

  int32_t block = 0;
  std::string time;
  std::string recordTime;
  int32_t recStart = 0, recEnd = 0;
  int32_t playStart = 0, playEnd = 0;
  int32_t saveStart = -1, saveEnd = 0;
  std::string state;
};

class CBlockInfoNs : public BlockInfo {
 public:
  CBlockInfoNs() = default;
  explicit CBlockInfoNs(const std::string& text) : BlockInfo(text, 4) {}
};

using BlockMap = std::map<int32_t, BlockInfo>;

// The request (s, e) clamped into a recorded range; (0, -1) when it lies wholly outside.
std::pair<int32_t, int32_t> ClampRange(int32_t s, int32_t e, int32_t rs, int32_t re);

class CAttention {
 public:
  CAttention() = default;
  // From "[head,]flags,first,second,text,mode[,...]".
  explicit CAttention(const std::string& text);
  virtual ~CAttention() = default;

  uint64_t Flags() const { return (uint64_t{high} << 32) | low; }

  uint32_t head = 0;
  uint32_t low = 1;  // a default attention has only bit 0 set
  uint32_t high = 0;
  int32_t first = 0, second = 0;
  std::string text;
  std::string mode;
};

class CMultiAttentions {
 public:
  CMultiAttentions() = default;
  explicit CMultiAttentions(const std::string& text);
  virtual ~CMultiAttentions() = default;

  bool HasAny() const;
  int IndexOfHead(uint32_t head) const;
  void OrFlags(uint32_t low, uint32_t high);
  void ClearFlags();
  CMultiAttentions CopyNonEmpty() const;

  std::vector<CAttention> attentions;
  int32_t valid = 0;
};

// A time-stamp answer of P_TMSDAT: its text, the block and frame it names and the 32 bytes of
// its hexadecimal part.
class CWkTmsData {
 public:
  CWkTmsData() = default;
  explicit CWkTmsData(const std::string& text);

  std::string text;
  std::string hexText;
  std::array<uint8_t, 36> area{};
  int32_t block = -1;
  int32_t frame = 0;
  bool valid = false;
};

// The general block interface of a recording: lengths and ranges A, B and C of its blocks.
class CGnBlks {
 public:
  virtual ~CGnBlks() = default;
  virtual std::pair<int32_t, int32_t> RangeC(int32_t block) const = 0;
  int32_t BlockCount() const { return count; }

  int32_t count = 0;
  uint8_t blockAware = 0;
};

// The block list of a WK recording: recorded (A), play (B) and save (C) ranges per block.
class WkGnBlks : public CGnBlks {
 public:
  void SetBlocks(const BlockMap& blocks);
  std::pair<int32_t, int32_t> RangeC(int32_t block) const override;

  struct Entry {
    std::pair<int32_t, int32_t> recorded, play, save;
    std::string time;
  };
  std::vector<Entry> entries;
};

int32_t ScaleUp(int32_t a, int32_t b, int32_t c);
int32_t ScaleDown(int32_t a, int32_t b, int32_t c);
int32_t ScaleDownInBlocks(int32_t a, int32_t b, int32_t c, int32_t block, const CGnBlks& blocks);
int32_t ScaleUpInBlocks(int32_t a, int32_t b, int32_t c, int32_t block, const CGnBlks& blocks);

}  // namespace zelov56
