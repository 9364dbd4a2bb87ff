#pragma once
// Recorded blocks (scenes) of a camera head, their texts, the camera's attention notices, and
// the conversion of frame positions between the full frame rate and a recording's stored rate.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "zelov56/Util/CamDateTime.h"

namespace jd_pkvd_fc {
class WkBasePlay;
}

namespace zelov56 {

class BlockInfo {
 public:
  BlockInfo() = default;
  // From a P_BLOCK_INFO or P_RTIME2 text (three time words), or with `timeWords` 4 from a
  // P_BLOCK_INFO_NS or P_RTIME3 text. A short text leaves the rest empty.
  BlockInfo(const std::string& text, int timeWords);
  virtual ~BlockInfo() = default;

  // One of the four states that count as a block in use, or one of `extraStates`.
  bool InUse(const std::vector<std::string>& extraStates = {}) const;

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
// its hexadecimal part, as the camera sends them (big-endian). Built from a 36-byte record of
// the camera instead, it holds that record in host byte order: the fields at 0, 4, 8, 16 and 32
// are 32-bit, those at 12, 14 and 20 to 30 16-bit; a null record gives 36 zero bytes, not valid.
class CWkTmsData {
 public:
  static constexpr size_t kRecordBytes = 36;

  CWkTmsData() = default;
  explicit CWkTmsData(const std::string& text);
  explicit CWkTmsData(const uint8_t* record);
  virtual ~CWkTmsData() = default;
  CWkTmsData(const CWkTmsData&) = default;
  CWkTmsData& operator=(const CWkTmsData&) = default;

  // Copies the 36 camera-order bytes at `record` into `out` in host order; `out`.
  static CWkTmsData& FromCamera(const uint8_t* record, CWkTmsData& out);

  std::string text;
  std::string hexText;
  std::array<uint8_t, 36> area{};
  int32_t block = -1;
  int32_t frame = 0;
  bool valid = false;
};

// The general block interface of a recording: for its blocks the lengths and ranges of the
// save (C), second (B) and recorded (A) frames, the next block that holds frames of a kind, and
// the event-block check; the block count and the block-aware flag that makes the frame-position
// conversion work block by block.
class CGnBlks {
 public:
  virtual ~CGnBlks() = default;
  virtual int32_t GetSaveFrameTotal() const = 0;
  virtual int32_t GetSecondFrameTotal() const = 0;
  virtual int32_t GetRecFrameTotal() const = 0;
  virtual int32_t GetSaveFrameCount(int32_t block) const = 0;
  virtual int32_t GetSecondFrameCount(int32_t block) const = 0;
  virtual int32_t GetRecFrameCount(int32_t block) const = 0;
  virtual std::pair<int32_t, int32_t> GetSaveRange(int32_t block) const = 0;
  virtual std::pair<int32_t, int32_t> GetSecondRange(int32_t block) const = 0;
  virtual std::pair<int32_t, int32_t> GetRecRange(int32_t block) const = 0;
  int32_t GetBlockCount() const { return count; }
  virtual int32_t NextSaveBlock(int32_t from) const = 0;
  virtual int32_t NextSecondBlock(int32_t from) const = 0;
  virtual int32_t NextRecBlock(int32_t from) const = 0;
  virtual bool IsEventBlock(bool ignore, int32_t frame) const { return false; }
  // The range the frame-position conversion counts block by block (the save range).
  virtual std::pair<int32_t, int32_t> RangeC(int32_t block) const = 0;
  int32_t BlockCount() const { return count; }

  int32_t count = 0;
  uint8_t blockAware = 0;  // block-aware (BURST and LINEAR recordings)
};

class CGnBlksEx : public CGnBlks {};

// One block of a WK recording (72 bytes in the play section, big-endian there; host order
// here, converted field by field).
struct CWkBlockRecord {
  static constexpr size_t kSize = 72;
  uint8_t head[4] = {0, 0, 0, 0};  // byte 1: the block number; 2-3 as stored (big-endian)
  int32_t recFirst = 0, recLast = -1;
  int32_t secondFirst = 0, secondLast = -1;
  int32_t saveFirst = 0, saveLast = -1;
  int32_t word28 = 0;
  uint8_t bytes32[4] = {0, 0, 0, 0};
  uint16_t flags = 0;  // bit 0: event block
  uint16_t word38 = 0;
  CamDateTime trigger;  // bytes 40 to 55
  uint64_t word56 = 0, word64 = 0;

  // From the 72 stored bytes.
  static CWkBlockRecord FromStored(const uint8_t* bytes);
  bool IsEvent() const { return (flags & 1) != 0; }
};

// The block list of a WK recording: per block its recorded, second and save ranges, trigger time
// and event mark, and the time-stamp sets the frame phases fill. A range (0, -1) is empty; any
// other holds last - first + 1 frames.
class WkGnBlks : public CGnBlksEx {
 public:
  WkGnBlks() = default;
  // The per-block records and the stamp sets go with the object.
  ~WkGnBlks() override = default;
  // From a play section: the blocks in use, every slot's record, the event mode.
  explicit WkGnBlks(const jd_pkvd_fc::WkBasePlay& play);

  // From the camera's block reports (before a download): the ranges in order recorded, second
  // (play), save, and the trigger time read from the time text as "%2d%2d%2d%2d%2d%2d%3d%3d"
  // (two-digit year as read). Slots and modes stay.
  void LoadCameraBlocks(const std::vector<BlockInfo>& blocks);
  // The same from a block map in ascending block number, keeping the time texts.
  void SetBlocks(const BlockMap& blocks);

  int32_t GetSaveFrameTotal() const override;
  int32_t GetSecondFrameTotal() const override;
  int32_t GetRecFrameTotal() const override;
  int32_t GetSaveFrameCount(int32_t block) const override;
  int32_t GetSecondFrameCount(int32_t block) const override;
  int32_t GetRecFrameCount(int32_t block) const override;
  std::pair<int32_t, int32_t> GetSaveRange(int32_t block) const override;
  std::pair<int32_t, int32_t> GetSecondRange(int32_t block) const override;
  std::pair<int32_t, int32_t> GetRecRange(int32_t block) const override;
  int32_t NextSaveBlock(int32_t from) const override;
  int32_t NextSecondBlock(int32_t from) const override;
  int32_t NextRecBlock(int32_t from) const override;
  bool IsEventBlock(bool ignore, int32_t frame) const override { return FindEventBlock(ignore, frame) != -1; }
  std::pair<int32_t, int32_t> RangeC(int32_t block) const override;

  // The record, or null for an index outside the records.
  const CWkBlockRecord* GetBlock(int32_t index) const;
  // The first block from 1 on (below the slots) that is an event block whose recorded range
  // starts at `frame`; -1 when none, when the event mode is off or `ignore` is set.
  int32_t FindEventBlock(bool ignore, int32_t frame) const;
  // From max(index, 1): the next event block; its index in `index` and its record, or -1 and
  // null (also when the event mode is off).
  const CWkBlockRecord* NextEventBlock(int32_t& index) const;
  // Every event block's record in block order.
  void CollectEventBlocks(std::vector<const CWkBlockRecord*>& out) const;

  // The time-stamp record data of a block (kinds 1 to 5); null without time stamps, for a block
  // without a set or a record that is not valid.
  const uint8_t* GetTimeStamps1(int32_t block) const { return Stamp(block, 1); }
  const uint8_t* GetTimeStamps2(int32_t block) const { return Stamp(block, 2); }
  const uint8_t* GetTimeStamps3(int32_t block) const { return Stamp(block, 3); }
  const uint8_t* GetTimeStamps4(int32_t block) const { return Stamp(block, 4); }
  const uint8_t* GetTimeStamps5(int32_t block) const { return Stamp(block, 5); }
  const uint8_t* GetTimeStampsA(int32_t block, bool second) const { return Stamp(block, second ? 3 : 1); }
  const uint8_t* GetTimeStampsB(int32_t block, bool second) const { return Stamp(block, second ? 4 : 2); }
  // Empties the sets and the two further lists (and clears the time-stamp mark).
  void ClearTimeStamps();

  bool eventMode = false;
  std::vector<CWkBlockRecord> records;
  int32_t slots = 0;
  std::vector<std::string> times;  // the camera's time texts (SetBlocks)
  bool timeStamps = false;
  std::vector<std::array<CWkTmsData, 5>> stampSets;
  std::vector<CWkTmsData> eventStamps;
  std::vector<CWkTmsData> eventStamps2;

 private:
  const CWkBlockRecord& At(int32_t block) const;
  int32_t Blocks() const;
  const uint8_t* Stamp(int32_t block, int kind) const;
};

int32_t ScaleUp(int32_t a, int32_t b, int32_t c);
int32_t ScaleDown(int32_t a, int32_t b, int32_t c);
int32_t ScaleDownInBlocks(int32_t a, int32_t b, int32_t c, int32_t block, const CGnBlks& blocks);
int32_t ScaleUpInBlocks(int32_t a, int32_t b, int32_t c, int32_t block, const CGnBlks& blocks);
// The V5 build's names of the four frame conversions.
inline int32_t ScaleFrame(int32_t i, int32_t r, int32_t s) { return ScaleUp(i, r, s); }
inline int32_t UnscaleFrame(int32_t f, int32_t r, int32_t s) { return ScaleDown(f, r, s); }
inline int32_t BlockScaleFrame(int32_t i, int32_t r, int32_t s, int32_t block, const CGnBlks& blocks) {
  return ScaleUpInBlocks(i, r, s, block, blocks);
}
inline int32_t BlockUnscaleFrame(int32_t f, int32_t r, int32_t s, int32_t block, const CGnBlks& blocks) {
  return ScaleDownInBlocks(f, r, s, block, blocks);
}

}  // namespace zelov56
