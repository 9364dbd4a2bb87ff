#pragma once
// Byte layouts of the wave block (AIWaveBlock), the VWF file and the item record. All numbers
// are little-endian (LittleEndian.h); texts are fixed fields (FixedText.h). Offsets are bytes
// from the start of the structure named by the namespace.
//
// Wave block in memory: 32-byte head, 96-byte block header at 32, channel records of 160 bytes
// at 128, then the samples: doubles, one row per sample held, each row one value per channel
// in channel-record order; channel c of sample number s is element (s - first held) x channels
// + c.
//
// VWF file: 32-byte file header; per block its block header and channel records; the samples
// of every block, block after block; the item records; the property text from 32 + property
// offset to the end of the file. Block heads are not stored.

#include <cstddef>
#include <cstdint>

namespace addin {

inline constexpr std::size_t kBlockHeadSize = 32;
inline constexpr std::size_t kBlockHeaderOffset = 32;
inline constexpr std::size_t kBlockHeaderSize = 96;
inline constexpr std::size_t kChannelRecordsOffset = 128;
inline constexpr std::size_t kChannelRecordSize = 160;
inline constexpr std::size_t kSampleSize = 8;
inline constexpr std::size_t kVwfHeaderSize = 32;

// Format version of blocks and files written today: 1.11. Files below 1.10 have no property
// text; blocks from 1.11 on carry the trigger-detected flag.
inline constexpr std::uint16_t kWaveVersionMajor = 1;
inline constexpr std::uint16_t kWaveVersionMinor = 11;
inline constexpr std::uint32_t kPropertyTextVersion = 0x1000A;  // 1.10
inline constexpr std::uint32_t kTriggerDetectedVersion = 0x1000B;  // 1.11
inline constexpr std::uint32_t PackVersion(std::uint16_t major, std::uint16_t minor) {
  return (static_cast<std::uint32_t>(major) << 16) | minor;
}

// Block head (32 bytes, start of an AIWaveBlock).
namespace block_head {
inline constexpr std::size_t kHeadSize = 0;        // u16, 32
inline constexpr std::size_t kBlockSize = 4;       // u32, bytes of the block as held in memory
inline constexpr std::size_t kVersionMajor = 8;    // u16
inline constexpr std::size_t kVersionMinor = 10;   // u16
inline constexpr std::size_t kFlags = 15;          // u8, bit 0: recorded in EST mode
inline constexpr std::size_t kTriggerTime = 16;    // 8 x u16: y, mo, d, h, mi, s, ms, us
inline constexpr std::uint8_t kFlagEst = 0x01;
}  // namespace block_head

// Block header (96 bytes; at 32 in a wave block, stored as such in a file). It is also the
// acquisition settings record.
namespace block_header {
inline constexpr std::size_t kHeaderSize = 0;       // u32, 96
inline constexpr std::size_t kChannels = 4;         // u32
inline constexpr std::size_t kTriggerType = 8;      // u16: 0 START 1 CENTER 2 END 3 CUSTOM 5 as cameras
inline constexpr std::size_t kTriggerEdge = 10;     // u16: 0 rising
inline constexpr std::size_t kValue12 = 12;         // u32, carried
inline constexpr std::size_t kValue16 = 16;         // u32, carried
inline constexpr std::size_t kClock = 20;           // u16: non-zero external
inline constexpr std::size_t kFrequency = 24;       // u32, samples per second per channel
inline constexpr std::size_t kAcquired = 28;        // u32
inline constexpr std::size_t kAcquiredSpan = 32;    // f32 seconds
inline constexpr std::size_t kFirstAcquired = 36;   // s32
inline constexpr std::size_t kLastAcquired = 40;    // s32
inline constexpr std::size_t kTimeZeroOffset = 44;  // s32, T=0 offset in samples
inline constexpr std::size_t kHeld = 48;            // u32, sample rows in the block
inline constexpr std::size_t kHeldSpan = 52;        // f32 seconds
inline constexpr std::size_t kFirstHeld = 56;       // s32
inline constexpr std::size_t kLastHeld = 60;        // s32
inline constexpr std::size_t kDeviceName = 64;      // 16 characters
inline constexpr std::size_t kDeviceNameSize = 16;
inline constexpr std::size_t kTriggerDetected = 80;  // u8 (from 1.11)
inline constexpr std::size_t kCopiedBytes = 84;      // bytes 0..83 are carried, 84..95 reserved
}  // namespace block_header

// Channel record (160 bytes).
namespace channel_record {
inline constexpr std::size_t kRecordSize = 0;     // u32, 160
inline constexpr std::size_t kNumber = 4;         // u32; low 16 bits, signed, order the records
inline constexpr std::size_t kY1 = 8;             // f32 first physical value
inline constexpr std::size_t kY2 = 12;            // f32 second physical value
inline constexpr std::size_t kX1 = 16;            // f32 first measured voltage
inline constexpr std::size_t kX2 = 20;            // f32 second measured voltage
inline constexpr std::size_t kGradient = 24;      // f32
inline constexpr std::size_t kIntercept = 28;     // f32
inline constexpr std::size_t kEquationType = 32;  // u16: 0 none, 1 from the pairs, 2 manual
inline constexpr std::size_t kRange = 34;         // u16: 0 10 V, 1 5 V, 2 2.5 V, 3 1.25 V
inline constexpr std::size_t kOffset = 36;        // f32 seconds
inline constexpr std::size_t kName = 48;          // 32 characters
inline constexpr std::size_t kNameSize = 32;
inline constexpr std::size_t kUnit = 112;         // 16 characters
inline constexpr std::size_t kUnitSize = 16;
}  // namespace channel_record

// VWF file header (32 bytes at offset 0).
namespace vwf_header {
inline constexpr std::size_t kHeaderSize = 0;      // u16, 32
inline constexpr std::size_t kVersionMajor = 2;    // u16
inline constexpr std::size_t kVersionMinor = 4;    // u16
inline constexpr std::size_t kBlocks = 6;          // u16
inline constexpr std::size_t kItems = 8;           // u16
inline constexpr std::size_t kFlags = 11;          // u8, as the block head's
inline constexpr std::size_t kPropertyOffset = 12;  // u32, bytes from the header's end; 0: none
inline constexpr std::size_t kTriggerTime = 16;    // 16 bytes, as the block head's
}  // namespace vwf_header

// Item record: 16-byte head, 160-byte body, m 16-byte entries, k 40-byte entries.
namespace item_record {
inline constexpr std::size_t kHeadSize = 0;   // u16, 16
inline constexpr std::size_t kEntries16 = 2;  // u16, m
inline constexpr std::size_t kEntries40 = 4;  // u16, k
inline constexpr std::size_t kHead = 16;
inline constexpr std::size_t kBody = 160;
inline constexpr std::size_t kFixed = kHead + kBody;  // 176
inline constexpr std::size_t kEntry16 = 16;
inline constexpr std::size_t kEntry40 = 40;
inline constexpr std::size_t Size(std::size_t m, std::size_t k) { return kFixed + kEntry16 * m + kEntry40 * k; }
}  // namespace item_record

// Bytes of a wave block without samples: 128 + 160 x channels.
inline constexpr std::uint64_t BlockBytesWithoutSamples(std::uint64_t channels) {
  return kChannelRecordsOffset + kChannelRecordSize * channels;
}

}  // namespace addin
