#include "addin/wave_fio/WAFile.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>
#include <string_view>

#include "addin/common/LittleEndian.h"
#include "addin/common/WaveLayout.h"
#include "addin/wave_fio/FileIo.h"

namespace fiowvwf {

namespace {

using namespace addin;

constexpr std::uint64_t kMaxTableSize = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
// Rows of a multi-channel range read are read this many bytes at a time.
constexpr std::size_t kRangeChunkBytes = 1u << 20;

bool Fail(std::string* why, const char* reason) {
  if (why) *why = reason;
  return false;
}

// a x b, or none when it overflows 64 bits.
bool MulChecked(std::uint64_t a, std::uint64_t b, std::uint64_t& out) {
  return !__builtin_mul_overflow(a, b, &out);
}
bool AddChecked(std::uint64_t a, std::uint64_t b, std::uint64_t& out) {
  return !__builtin_add_overflow(a, b, &out);
}

// Builds the kept block from its stored header and channel records.
void BuildKeptBlock(const std::uint8_t* fileHeader, const std::uint8_t* header,
                    const std::vector<std::uint8_t>& records, std::uint32_t channels, KeptBlock& block) {
  block.channels = channels;
  block.frequency = LoadU32(header + block_header::kFrequency);
  block.held = LoadU32(header + block_header::kHeld);
  block.firstHeld = LoadS32(header + block_header::kFirstHeld);

  const std::size_t keptSize = static_cast<std::size_t>(BlockBytesWithoutSamples(channels));
  block.bytes.assign(keptSize, 0);
  std::uint8_t* b = block.bytes.data();
  StoreU16(b + block_head::kHeadSize, kBlockHeadSize);
  StoreU32(b + block_head::kBlockSize, static_cast<std::uint32_t>(keptSize));
  StoreU16(b + block_head::kVersionMajor, LoadU16(fileHeader + vwf_header::kVersionMajor));
  StoreU16(b + block_head::kVersionMinor, LoadU16(fileHeader + vwf_header::kVersionMinor));
  b[block_head::kFlags] = fileHeader[vwf_header::kFlags];
  std::memcpy(b + block_head::kTriggerTime, fileHeader + vwf_header::kTriggerTime, 16);
  std::memcpy(b + kBlockHeaderOffset, header, block_header::kCopiedBytes);

  // Records in ascending order of their signed 16-bit channel numbers; the file's rows keep
  // the stored order, so each record remembers its column.
  std::vector<std::uint32_t> order(channels);
  std::iota(order.begin(), order.end(), 0u);
  auto key = [&](std::uint32_t i) {
    return LoadS16(records.data() + std::size_t{i} * kChannelRecordSize + channel_record::kNumber);
  };
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t c) { return key(a) < key(c); });
  // A channel number stored twice: the later record replaces the earlier one, whose slot moves
  // to the end and stays zero (its column keeps the earlier record's samples, read by nobody who
  // goes by channel number).
  std::vector<std::uint32_t> kept;
  std::vector<std::uint32_t> replaced;
  kept.reserve(channels);
  for (std::uint32_t c = 0; c < channels; ++c) {
    const bool laterFollows = c + 1 < channels && key(order[c]) == key(order[c + 1]);
    (laterFollows ? replaced : kept).push_back(order[c]);
  }
  bool inOrder = replaced.empty();
  for (std::uint32_t c = 0; c < kept.size(); ++c) {
    std::memcpy(b + kChannelRecordsOffset + std::size_t{c} * kChannelRecordSize,
                records.data() + std::size_t{kept[c]} * kChannelRecordSize, kChannelRecordSize);
    inOrder = inOrder && kept[c] == c;
  }
  if (!inOrder) {
    kept.insert(kept.end(), replaced.begin(), replaced.end());
    block.storedColumn = std::move(kept);
  }
}

}  // namespace

std::unique_ptr<WAFile> WAFile::Open(const std::string& path, std::string* why) {
  FileReader file;
  if (!file.Open(path)) return Fail(why, "cannot be opened"), nullptr;
  const std::uint64_t size = file.Size();
  std::uint8_t header[kVwfHeaderSize];
  if (size < kVwfHeaderSize || !file.ReadAt(0, header, sizeof header)) {
    return Fail(why, "no file header"), nullptr;
  }
  auto wa = std::unique_ptr<WAFile>(new WAFile);
  wa->path_ = path;
  const unsigned blockCount = LoadU16(header + vwf_header::kBlocks);
  const unsigned itemCount = LoadU16(header + vwf_header::kItems);
  const std::uint32_t propertyOffset = LoadU32(header + vwf_header::kPropertyOffset);

  // The counts must fit the file before anything is made for them: every block takes at least
  // its header, every item at least its head and body.
  if (std::uint64_t{blockCount} * kBlockHeaderSize + std::uint64_t{itemCount} * item_record::kFixed >
      size - kVwfHeaderSize) {
    return Fail(why, "more blocks or items than the file holds"), nullptr;
  }
  // Block headers and channel records.
  std::uint64_t pos = kVwfHeaderSize;
  wa->blocks_.resize(blockCount);
  for (KeptBlock& block : wa->blocks_) {
    std::uint8_t blockHeader[kBlockHeaderSize];
    if (size - pos < kBlockHeaderSize || !file.ReadAt(pos, blockHeader, sizeof blockHeader)) {
      return Fail(why, "block header past the end"), nullptr;
    }
    pos += kBlockHeaderSize;
    const std::uint32_t channels = LoadU32(blockHeader + block_header::kChannels);
    const std::uint64_t recordBytes = std::uint64_t{kChannelRecordSize} * channels;
    if (BlockBytesWithoutSamples(channels) > kMaxTableSize) return Fail(why, "too many channels"), nullptr;
    if (size - pos < recordBytes) return Fail(why, "channel records past the end"), nullptr;
    std::vector<std::uint8_t> records(static_cast<std::size_t>(recordBytes));
    if (!file.ReadAt(pos, records.data(), records.size())) return Fail(why, "short read"), nullptr;
    pos += recordBytes;
    BuildKeptBlock(header, blockHeader, records, channels, block);
    const std::int64_t lastHeld = LoadS32(blockHeader + block_header::kLastHeld);
    if (block.held > 0 && std::int64_t{block.firstHeld} + block.held - 1 != lastHeld) {
      return Fail(why, "held samples disagree with the first and last held sample"), nullptr;
    }
  }

  // Samples of every block, in block order.
  for (KeptBlock& block : wa->blocks_) {
    std::uint64_t bytes = 0;
    if (!MulChecked(std::uint64_t{8} * block.channels, block.held, bytes) || size - pos < bytes) {
      return Fail(why, "samples past the end"), nullptr;
    }
    block.samplesOffset = pos;
    pos += bytes;
  }

  // Items.
  wa->items_.reserve(itemCount);
  for (unsigned i = 0; i < itemCount; ++i) {
    std::uint8_t head[item_record::kHead];
    if (size - pos < item_record::kFixed || !file.ReadAt(pos, head, sizeof head)) {
      return Fail(why, "item past the end"), nullptr;
    }
    const std::uint16_t m = LoadU16(head + item_record::kEntries16);
    const std::uint16_t k = LoadU16(head + item_record::kEntries40);
    const std::uint64_t itemSize = item_record::Size(m, k);
    if (size - pos < itemSize) return Fail(why, "item entries past the end"), nullptr;
    std::vector<std::uint8_t> item(static_cast<std::size_t>(itemSize), 0);
    if (!file.ReadAt(pos + item_record::kHead, item.data() + item_record::kHead, itemSize - item_record::kHead)) {
      return Fail(why, "short read"), nullptr;
    }
    StoreU16(item.data() + item_record::kHeadSize, item_record::kHead);
    StoreU16(item.data() + item_record::kEntries16, m);
    StoreU16(item.data() + item_record::kEntries40, k);
    wa->items_.push_back(std::move(item));
    pos += itemSize;
  }

  // Property text, behind the items.
  if (propertyOffset != 0) {
    const std::uint64_t textPos = kVwfHeaderSize + std::uint64_t{propertyOffset};
    if (textPos < pos || textPos > size) return Fail(why, "property text outside the file"), nullptr;
    if (size - textPos > kMaxPropertyTextBytes) return Fail(why, "property text too large"), nullptr;
    std::string text(static_cast<std::size_t>(size - textPos), '\0');
    if (!file.ReadAt(textPos, text.data(), text.size())) return Fail(why, "short read"), nullptr;
    wa->sections_ = ParsePropertyText(text);
  }
  return wa;
}

const KeptBlock* WAFile::Block(int index) const {
  return index >= 0 && index < BlockCount() ? &blocks_[static_cast<std::size_t>(index)] : nullptr;
}

const std::vector<std::uint8_t>* WAFile::Item(int index) const {
  return index >= 0 && index < ItemCount() ? &items_[static_cast<std::size_t>(index)] : nullptr;
}

int WAFile::BlockDataSize(int index) const {
  const KeptBlock* block = Block(index);
  if (block == nullptr || block->channels == 0 || block->held == 0) return 0;
  const std::uint64_t total = block->bytes.size() + block->SampleBytes();
  return total <= kMaxTableSize ? static_cast<int>(total) : 0;
}

bool WAFile::ReadBlockData(int index, std::uint8_t* buffer) const {
  const KeptBlock* block = Block(index);
  if (block == nullptr || buffer == nullptr) return false;
  const std::uint64_t total = block->bytes.size() + block->SampleBytes();
  if (total > kMaxTableSize) return false;
  std::memcpy(buffer, block->bytes.data(), block->bytes.size());
  FileReader file;
  if (!file.Open(path_)) return false;
  std::uint8_t* samples = buffer + block->bytes.size();
  if (!file.ReadAt(block->samplesOffset, samples, static_cast<std::size_t>(block->SampleBytes()))) return false;
  if (!block->storedColumn.empty()) {
    // Put each value under its channel record.
    const std::size_t rowBytes = std::size_t{8} * block->channels;
    std::vector<std::uint8_t> row(rowBytes);
    for (std::uint32_t r = 0; r < block->held; ++r) {
      std::uint8_t* p = samples + std::size_t{r} * rowBytes;
      std::memcpy(row.data(), p, rowBytes);
      for (std::uint32_t c = 0; c < block->channels; ++c) {
        std::memcpy(p + std::size_t{8} * c, row.data() + std::size_t{8} * block->storedColumn[c], 8);
      }
    }
  }
  StoreU32(buffer + block_head::kBlockSize, static_cast<std::uint32_t>(total));
  return true;
}

SampleSpan WAFile::RangeOf(int index, int channel, double t0, double t1) const {
  const KeptBlock* block = Block(index);
  if (block == nullptr || channel < 0 || static_cast<std::uint32_t>(channel) >= block->channels) return {};
  return ClampToHeld(SamplesOfTimes(t0, t1, block->frequency), block->firstHeld, block->held);
}

int WAFile::RangeSize(int index, int channel, double t0, double t1) const {
  const SampleSpan span = RangeOf(index, channel, t0, t1);
  const std::uint64_t bytes = std::uint64_t{8} * static_cast<std::uint64_t>(span.Count());
  return bytes <= kMaxTableSize ? static_cast<int>(bytes) : 0;
}

bool WAFile::ReadRange(int index, int channel, double t0, double t1, double* buffer) const {
  const SampleSpan span = RangeOf(index, channel, t0, t1);
  if (buffer == nullptr || span.Empty() || RangeSize(index, channel, t0, t1) == 0) return false;
  const KeptBlock& block = blocks_[static_cast<std::size_t>(index)];
  FileReader file;
  if (!file.Open(path_)) return false;
  const std::size_t rowBytes = std::size_t{8} * block.channels;
  const std::uint64_t rows = static_cast<std::uint64_t>(span.Count());
  const std::uint64_t start =
      block.samplesOffset + rowBytes * static_cast<std::uint64_t>(span.first - block.firstHeld);
  const std::size_t column = std::size_t{8} * block.StoredColumn(static_cast<std::uint32_t>(channel));
  const std::size_t rowsPerChunk = std::max<std::size_t>(1, kRangeChunkBytes / rowBytes);
  std::vector<std::uint8_t> chunk(std::min<std::uint64_t>(rows, rowsPerChunk) * rowBytes);
  for (std::uint64_t done = 0; done < rows;) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(rows - done, rowsPerChunk));
    if (!file.ReadAt(start + done * rowBytes, chunk.data(), n * rowBytes)) return false;
    const std::uint8_t* p = chunk.data() + column;
    double* out = buffer + done;
    for (std::size_t r = 0; r < n; ++r, p += rowBytes) out[r] = LoadF64(p);
    done += n;
  }
  return true;
}

bool ReadPropertyText(const std::string& path, std::uint64_t position, PropertyList& out) {
  FileReader file;
  if (!file.Open(path)) return false;
  out.clear();
  if (position >= file.Size()) return true;
  if (file.Size() - position > kMaxPropertyTextBytes) return false;
  std::string text(static_cast<std::size_t>(file.Size() - position), '\0');
  if (!file.ReadAt(position, text.data(), text.size())) return false;
  out = ParsePropertyText(text);
  return true;
}

}  // namespace fiowvwf
