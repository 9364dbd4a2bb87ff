#pragma once
// An open VWF file: the block headers and channel records of every block (as wave blocks
// without samples), the item records and the property sections, kept in memory from the open
// to the close. Samples stay on disk; the file is opened again briefly for each sample read.
//
// Everything read from the file is checked before it is trusted: every count and size is
// bounded by the file's length before anything is allocated or sought, a block's held samples
// must agree with its first and last held sample numbers, and the property text must lie behind
// the items. A file that fails any check does not open. A channel number stored twice in a
// block keeps its later record; the earlier one's slot is left zero at the end of the block.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "addin/wave_fio/Properties.h"
#include "addin/wave_fio/SampleRange.h"

namespace fiowvwf {

struct KeptBlock {
  // Head, block header and channel records in ascending channel order: 128 + 160 x channels.
  std::vector<std::uint8_t> bytes;
  std::uint32_t channels = 0;
  std::uint32_t frequency = 0;
  std::uint32_t held = 0;
  std::int32_t firstHeld = 0;
  std::uint64_t samplesOffset = 0;  // where the block's sample rows begin in the file
  // storedColumn[c]: the column of the c-th channel record (in memory order) in the file's
  // rows; empty when the file stored the records in order.
  std::vector<std::uint32_t> storedColumn;

  std::uint64_t SampleBytes() const { return std::uint64_t{8} * channels * held; }
  std::uint32_t StoredColumn(std::uint32_t c) const { return storedColumn.empty() ? c : storedColumn[c]; }
};

class WAFile {
 public:
  virtual ~WAFile() = default;

  // Reads the file's structure and property text; null when it cannot be read or fails a check
  // (the reason in *why when given).
  static std::unique_ptr<WAFile> Open(const std::string& path, std::string* why = nullptr);

  const std::string& Path() const { return path_; }
  int BlockCount() const { return static_cast<int>(blocks_.size()); }
  int ItemCount() const { return static_cast<int>(items_.size()); }
  const KeptBlock* Block(int index) const;
  const std::vector<std::uint8_t>* Item(int index) const;

  // 128 + 160 c + 8 c n; 0 when c x n is 0, the index is out of range, or the size exceeds the
  // 32-bit signed range of the table's answer.
  int BlockDataSize(int index) const;
  // The whole block with its samples, the head's size field set to that size.
  bool ReadBlockData(int index, std::uint8_t* buffer) const;
  // The held samples of [t0, t1] of one channel.
  SampleSpan RangeOf(int index, int channel, double t0, double t1) const;
  int RangeSize(int index, int channel, double t0, double t1) const;
  // One value (a native double) per sample of the range, in order.
  bool ReadRange(int index, int channel, double t0, double t1, double* buffer) const;

  PropertyList& Sections() { return sections_; }
  const PropertyList& Sections() const { return sections_; }
  bool dirty = false;

 private:
  std::string path_;
  std::vector<KeptBlock> blocks_;
  std::vector<std::vector<std::uint8_t>> items_;  // stored form, head {16, m, k}
  PropertyList sections_;
};

// The property sections of the file at `path` from `position` to its end: an empty list when
// the position is at or past the end; false when the file cannot be read or its text is larger
// than kMaxPropertyTextBytes.
bool ReadPropertyText(const std::string& path, std::uint64_t position, PropertyList& out);

}  // namespace fiowvwf
