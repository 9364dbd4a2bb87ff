#include "addin/wave_fio/VwfWriter.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

#include "addin/common/LittleEndian.h"
#include "addin/common/WaveLayout.h"
#include "addin/wave_fio/FileIo.h"
#include "addin/wave_fio/SampleRange.h"
#include "addin/wave_fio/WAFile.h"

namespace fiowvwf {

namespace {

using namespace addin;

constexpr std::uint64_t kMaxPropertyOffset = std::numeric_limits<std::uint32_t>::max();

// What is written of one block.
struct BlockPlan {
  const std::uint8_t* block = nullptr;
  std::uint32_t channels = 0;
  std::int32_t firstHeld = 0;
  SampleSpan rows;  // sample numbers written
  bool ranged = false;
};

bool PlanBlock(const void* pointer, const std::optional<TimeRange>& range, BlockPlan& plan,
               std::uint64_t& expected) {
  if (pointer == nullptr) return false;
  const auto* b = static_cast<const std::uint8_t*>(pointer);
  const std::uint8_t* h = b + kBlockHeaderOffset;
  plan.block = b;
  plan.channels = LoadU32(h + block_header::kChannels);
  plan.firstHeld = LoadS32(h + block_header::kFirstHeld);
  const std::uint32_t held = LoadU32(h + block_header::kHeld);
  // Held samples must agree with the first and last held sample numbers: the reader refuses a
  // file whose blocks disagree, so such a block is not written.
  if (held > 0 && std::int64_t{plan.firstHeld} + held - 1 != LoadS32(h + block_header::kLastHeld)) return false;
  // The block must hold what its header says: the samples lie behind the channel records.
  const std::uint64_t rowBytes = std::uint64_t{8} * plan.channels;
  std::uint64_t sampleBytes = 0;
  if (__builtin_mul_overflow(rowBytes, std::uint64_t{held}, &sampleBytes)) return false;
  const std::uint64_t withSamples = BlockBytesWithoutSamples(plan.channels) + sampleBytes;
  if (LoadU32(b + block_head::kBlockSize) < withSamples) return false;

  plan.rows = SampleSpan{plan.firstHeld, std::int64_t{plan.firstHeld} + held - 1};
  if (range) {
    const std::uint32_t frequency = LoadU32(h + block_header::kFrequency);
    const auto span = SamplesOfTimes(range->t0, range->t1, frequency);
    const std::int64_t lastHeld = plan.rows.last;
    if (range->t1 < range->t0 || !span || held == 0 || span->first > lastHeld || span->last < plan.firstHeld) {
      return false;
    }
    plan.rows = ClampToHeld(span, plan.firstHeld, held);
    plan.ranged = true;
  }
  expected += kBlockHeaderSize + kChannelRecordSize * std::uint64_t{plan.channels} +
              rowBytes * static_cast<std::uint64_t>(plan.rows.Count());
  return true;
}

void AppendBlockHeader(FileReplacement& out, const BlockPlan& plan) {
  std::uint8_t header[kBlockHeaderSize];
  std::memcpy(header, plan.block + kBlockHeaderOffset, kBlockHeaderSize);
  if (plan.ranged) {
    const std::uint32_t frequency = LoadU32(header + block_header::kFrequency);
    const auto count = static_cast<std::uint32_t>(plan.rows.Count());
    StoreU32(header + block_header::kHeld, count);
    StoreF32(header + block_header::kHeldSpan, static_cast<float>(count) / static_cast<float>(frequency));
    StoreS32(header + block_header::kFirstHeld, static_cast<std::int32_t>(plan.rows.first));
    StoreS32(header + block_header::kLastHeld, static_cast<std::int32_t>(plan.rows.last));
  }
  out.Append(header, sizeof header);
  out.Append(plan.block + kChannelRecordsOffset, kChannelRecordSize * std::size_t{plan.channels});
}

void AppendSamples(FileReplacement& out, const BlockPlan& plan) {
  if (plan.rows.Empty()) return;
  const std::size_t rowBytes = std::size_t{8} * plan.channels;
  const std::uint8_t* first = plan.block + BlockBytesWithoutSamples(plan.channels) +
                              rowBytes * static_cast<std::uint64_t>(plan.rows.first - plan.firstHeld);
  out.Append(first, rowBytes * static_cast<std::size_t>(plan.rows.Count()));
}

// The property text of an existing file at `path`, to carry into its replacement. False when
// the file exists but cannot be read.
bool CarriedSections(const std::string& path, PropertyList& sections) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return errno == ENOENT;
  FileReader file;
  if (!file.Open(path)) return false;
  std::uint8_t header[kVwfHeaderSize];
  if (file.Size() < kVwfHeaderSize || !file.ReadAt(0, header, sizeof header)) return true;
  const std::uint32_t offset = LoadU32(header + vwf_header::kPropertyOffset);
  if (offset == 0) return true;
  return ReadPropertyText(path, kVwfHeaderSize + std::uint64_t{offset}, sections);
}

}  // namespace

int WriteWaveSet(const std::string& path, const WaveWriteRequest* set, const std::optional<TimeRange>& range) {
  if (path.empty() || set == nullptr) return 0;
  PropertyList sections;
  if (!CarriedSections(path, sections)) return 0;

  const unsigned blockCount = static_cast<unsigned>(set->blockCount & 0xFFFF);
  const unsigned itemCount = static_cast<unsigned>(set->itemCount & 0xFFFF);
  if (blockCount == 0 || set->blocks == nullptr || (itemCount > 0 && set->items == nullptr)) return 0;
  std::uint64_t expected = 0;
  std::vector<BlockPlan> plans(blockCount);
  for (unsigned i = 0; i < blockCount; ++i) {
    if (!PlanBlock(set->blocks[i], range, plans[i], expected)) return 0;
  }
  for (unsigned i = 0; i < itemCount; ++i) {
    const auto* item = static_cast<const std::uint8_t*>(set->items[i]);
    if (item == nullptr) return 0;
    expected += item_record::Size(LoadU16(item + item_record::kEntries16), LoadU16(item + item_record::kEntries40));
  }
  if (expected > kMaxPropertyOffset) return 0;

  FileReplacement out(path);
  if (!out.Begin()) return 0;
  std::uint8_t header[kVwfHeaderSize] = {};
  out.Append(header, sizeof header);
  for (const BlockPlan& plan : plans) AppendBlockHeader(out, plan);
  for (const BlockPlan& plan : plans) AppendSamples(out, plan);
  for (unsigned i = 0; i < itemCount; ++i) {
    const auto* item = static_cast<const std::uint8_t*>(set->items[i]);
    out.Append(item, item_record::Size(LoadU16(item + item_record::kEntries16), LoadU16(item + item_record::kEntries40)));
  }
  const std::uint64_t written = out.Position() - kVwfHeaderSize;

  const std::uint8_t* head = plans.front().block;
  std::uint16_t major = LoadU16(head + block_head::kVersionMajor);
  std::uint16_t minor = LoadU16(head + block_head::kVersionMinor);
  const std::string text = FormatPropertyText(sections);
  if (!text.empty() && PackVersion(major, minor) < kPropertyTextVersion) {
    major = 1;
    minor = 10;
  }
  StoreU16(header + vwf_header::kHeaderSize, kVwfHeaderSize);
  StoreU16(header + vwf_header::kVersionMajor, major);
  StoreU16(header + vwf_header::kVersionMinor, minor);
  StoreU16(header + vwf_header::kBlocks, static_cast<std::uint16_t>(blockCount));
  StoreU16(header + vwf_header::kItems, static_cast<std::uint16_t>(itemCount));
  header[vwf_header::kFlags] = head[block_head::kFlags];
  StoreU32(header + vwf_header::kPropertyOffset, static_cast<std::uint32_t>(written));
  std::memcpy(header + vwf_header::kTriggerTime, head + block_head::kTriggerTime, 16);
  out.Append(text.data(), text.size());
  out.WriteAt(0, header, sizeof header);
  if (written != expected || !out.Commit()) return 0;
  return 1;
}

int WriteSections(const std::string& path, const PropertyList& sections) {
  const std::string text = FormatPropertyText(sections);
  if (text.empty()) return 1;
  FileReader file;
  std::uint8_t header[kVwfHeaderSize];
  if (!file.Open(path) || file.Size() < kVwfHeaderSize || !file.ReadAt(0, header, sizeof header)) return 0;
  const std::uint64_t size = file.Size();
  const std::uint32_t version =
      PackVersion(LoadU16(header + vwf_header::kVersionMajor), LoadU16(header + vwf_header::kVersionMinor));
  const std::uint32_t offset = LoadU32(header + vwf_header::kPropertyOffset);
  std::uint64_t place = 0;
  if (version < kPropertyTextVersion || offset == 0) {
    // No text yet: it goes behind the last byte, and the header names it. (A header of 1.10
    // or later without an offset would otherwise put the text over the blocks.)
    if (size - kVwfHeaderSize > kMaxPropertyOffset) return 0;
    if (version < kPropertyTextVersion) {
      StoreU16(header + vwf_header::kVersionMajor, 1);
      StoreU16(header + vwf_header::kVersionMinor, 10);
    }
    StoreU32(header + vwf_header::kPropertyOffset, static_cast<std::uint32_t>(size - kVwfHeaderSize));
    place = size;
  } else {
    place = kVwfHeaderSize + std::uint64_t{offset};
    if (place > size) return 0;
  }
  FileReplacement out(path);
  if (!out.Begin()) return 0;
  out.Append(header, sizeof header);
  out.AppendFrom(file, kVwfHeaderSize, place - kVwfHeaderSize);
  out.Append(text.data(), text.size());
  return out.Commit() ? 1 : 0;
}

}  // namespace fiowvwf
