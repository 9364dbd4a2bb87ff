#pragma once
// The builder of a version-4 recorded file: the header with its section table, the sections
// GENP, PLAY, DFCT and PLY0, the frame-section entries and the trailer, collected as two lists
// of memory blocks (what goes before the frames and what goes after them). The blocks point
// into the builder's own areas; nothing is copied into one buffer, and the trailer block is
// the header area itself, so the trailer repeats the finished header byte for byte.

#include <array>
#include <cstdint>
#include <vector>

#include "voka_ctrl/FrameCorrection.h"

namespace voka_ctrl {

class CPkvMakerBase {
 public:
  struct CPkvBlk {
    virtual ~CPkvBlk() = default;
    const uint8_t* bytes = nullptr;
    uint32_t length = 0;
  };

  static constexpr uint32_t kMaxBlockBytes = 0x200000;
  static constexpr size_t kHeaderArea = 512, kZeroArea = 256, kEntryBytes = 16;

  CPkvMakerBase();
  virtual ~CPkvMakerBase() = default;
  virtual void Reset();

  // Appends to `list` a gap of zero bytes up to the next multiple of `alignment` (0: none)
  // after `offset`, then the bytes in blocks of at most kMaxBlockBytes (one empty block for a
  // length of 0). Returns the gap plus the length.
  uint32_t AddBlocks(std::vector<CPkvBlk>& list, const uint8_t* bytes, uint32_t length, uint64_t offset,
                     uint32_t alignment);
  // The 16-byte section entry {tag, gap, length, CRC (0 without bytes)}, and the layout version
  // into `versionSlot` when one is given; numbers big-endian, the CRC least significant byte
  // first.
  static void FillEntry(uint8_t* entry, uint8_t* versionSlot, const uint8_t* bytes, uint32_t length,
                        uint32_t tag, uint32_t version, uint32_t gap);
  // The same for a section of two pieces: one CRC over both (0 when either is missing).
  static void FillEntry2(uint8_t* entry, uint8_t* versionSlot, const uint8_t* bytes1, uint32_t length1,
                         const uint8_t* bytes2, uint32_t length2, uint32_t tag, uint32_t version, uint32_t gap);

  size_t DataCount() const { return data_.size(); }
  size_t TrailerCount() const { return trailer_.size(); }
  // Out of range: an empty scratch block.
  const CPkvBlk& DataBlock(size_t i) const { return i < data_.size() ? data_[i] : scratch_; }
  const CPkvBlk& TrailerBlock(size_t i) const { return i < trailer_.size() ? trailer_[i] : scratch_; }
  const uint8_t* HeaderArea() const { return header_.data(); }

 protected:
  static constexpr size_t kReservedData = 26, kReservedTrailer = 3;

  std::array<uint8_t, kHeaderArea> header_{};
  std::array<uint8_t, kZeroArea> zero_{};
  std::vector<CPkvBlk> data_;
  std::vector<CPkvBlk> trailer_;
  CPkvBlk scratch_;
};

// What a version-4 file takes from the camera and the controller: pointers into the blocks of
// a save (sizes as named).
struct CV4SaveSources {
  const uint8_t* apl = nullptr;          // the application record, kAplBytes
  const uint8_t* cinfo = nullptr;        // camera information from byte 16, 48 bytes (C)
  const uint8_t* frameHead = nullptr;    // the first saved frame's head, 16 bytes (R)
  const uint8_t* frameInfo = nullptr;    // its frame information, 56 bytes (F)
  const uint8_t* settings = nullptr;     // camera settings from byte 16, 64 bytes (S)
  const uint8_t* defects = nullptr;      // the defect list from byte 16, kDefectBlockBytes
  const uint8_t* calibration = nullptr;  // camera settings from byte 80, kCalibrationBytes
};

class CPkvMakerV4 : public CPkvMakerBase {
 public:
  static constexpr uint32_t kGenBytes = 256, kPlayBytes = 1024, kDfctHeadBytes = 64;
  static constexpr uint32_t kFrameBytes = static_cast<uint32_t>(kSavedFrameBytes);
  static constexpr uint32_t kLayoutVersion = 0x00040000;
  // Build flags: the sections to list, or the frame data size alone.
  enum : uint32_t { kGenp = 0x01, kPlay = 0x02, kDfct = 0x04, kPly0 = 0x08, kFram = 0x10, kAll = 0x1F, kSizeOnly = 0x20 };

  CPkvMakerV4() { CPkvMakerV4::Reset(); }
  void Reset() override;

  // Fills the sections from the camera's records and loads the correction tables; returns the
  // calibration-check bits.
  uint16_t Fill(const CV4SaveSources& sources);
  // Lays the file out; returns its total length (flag kSizeOnly: frames x bytes per frame).
  uint64_t Build(uint32_t flags, uint16_t checkBits);

  // The frames of the save range that PLAY records (0 when the range is empty).
  uint32_t FrameCount() const;
  uint64_t NonFrameBytes() const { return nonFrameBytes_; }
  const CorrectionTables& Tables() const { return tables_; }
  const uint8_t* Genp() const { return genp_.data(); }
  const uint8_t* Play() const { return play_.data(); }

 protected:
  std::array<uint8_t, kGenBytes> genp_{};
  std::array<uint8_t, kPlayBytes> play_{};
  std::array<uint8_t, kDfctHeadBytes> dfct_{};
  std::array<uint8_t, kMaxDefects * 4> defectEntries_{};
  uint32_t defectCount_ = 0;
  CorrectionTables tables_;
  uint64_t nonFrameBytes_ = 0;
};

}  // namespace voka_ctrl
