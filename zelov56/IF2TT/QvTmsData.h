#pragma once
// The QV cameras' 32-byte time-stamp record. The camera sends it big-endian with its time and
// day words packed first field highest; the host form keeps every field at its offset in
// little-endian order with the packed words' first field lowest (the memory image of bit fields
// allocated from the least significant bit). A record is turned once, when it is loaded.
// Also: the P_TMSDAT answer that carries one record as hexadecimal text, and the gathering of
// the interleaved frame-information bytes of a DE-5 frame.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "zelov56/IF2TT/BlockInfo.h"

namespace zelov56 {

inline constexpr size_t kQvTmsBytes = 32;

// Turns the 32 bytes at `record` from camera order into host form in place; bytes 30 and 31 end
// as zero. A null pointer changes nothing.
void ConvertTmsRecord(uint8_t* record);
// Clears the 32 bytes at `destination`, copies 32 bytes from `source` and turns them; returns
// `destination`.
uint8_t* LoadTmsRecord(uint8_t* destination, const uint8_t* source);
// Copies the chunks at even positions of block `blockIndex` of interleaved data (each block
// `length` bytes) to `destination`: length / chunkSize chunks of chunkSize bytes, a remainder is
// not copied. Chunk size 0 copies `length` bytes from the start of `source`. Only the low 16 bits
// of chunk size and block index count. The caller guarantees `length` bytes at `destination`
// and (2 n - 1) chunks from the block start at `source`.
void ExtractFrameInfoChunks(uint32_t length, uint32_t chunkSize, uint32_t blockIndex,
                            const uint8_t* source, uint8_t* destination);

// One time-stamp record in host form and whether it came from camera bytes.
class CQvTmsData {
 public:
  CQvTmsData() = default;
  // From 32 camera-order bytes; a null pointer gives the empty record.
  explicit CQvTmsData(const uint8_t* camera);
  CQvTmsData(const CQvTmsData&) = default;
  CQvTmsData& operator=(const CQvTmsData&) = default;
  virtual ~CQvTmsData() = default;

  bool operator==(const CQvTmsData& other) const {
    return record == other.record && present == other.present;
  }

  std::array<uint8_t, kQvTmsBytes> record{};
  bool present = false;
};

// A P_TMSDAT answer "<segment> <block> <frame> <64 hexadecimal digits in groups>": the block and
// frame it names and its stamp bytes as the camera sent them. The stamp text is the answer's
// last 79 characters without spaces; only a stamp text of exactly 64 hexadecimal digits fills
// the 32 bytes, any other leaves them zero.
class TmsReplyRecord {
 public:
  TmsReplyRecord() = default;
  explicit TmsReplyRecord(const std::string& answer);

  // The record as the parameter store keeps its time-stamp answers.
  CWkTmsData Stored() const;

  std::string text;
  std::string stampText;
  std::array<uint8_t, kQvTmsBytes> data{};
  int32_t block = -1;
  int32_t frame = 0;
  bool stampRead = false;  // the stamp text was 64 digits
};

}  // namespace zelov56
