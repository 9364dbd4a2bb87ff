#pragma once
// The frame list of a conversion: the frames of one block in conversion order, each with the
// source frame to read (position), the output frame number, an event mark and a time-zero mark.

#include <cstdint>
#include <string>
#include <vector>

namespace pkvdconv {

struct ConvFno {
  int32_t position = 0;  // source frame to read
  int32_t frame = 0;     // output frame number
  uint8_t eventMark = 0;
  uint8_t t0Mark = 0;
};

struct ConvFnoBlock {
  int16_t block = 0;
  std::vector<ConvFno> records;
};

// Appends to `result` (which takes the list's block number): the first record alone when
// `high` lies below its position; one record (position count - 1, frame 0, no marks) when
// the last record's position lies below `low`; otherwise the records with a position within
// [low, high], in list order, up to the first above `high`. True when `result` holds a record.
bool SelectRange(const ConvFnoBlock& list, int32_t low, int32_t high, ConvFnoBlock& result);
// Block number and copies of the first and last record; false for an empty list.
bool GetFirstLast(const ConvFnoBlock& list, int16_t& block, ConvFno& first, ConvFno& last);
// The record at the index; the index must lie below GetCount.
ConvFno GetAt(const ConvFnoBlock& list, size_t index);
// "%ld " of the output frame of every event-marked record whose frame is not 0, trailing
// white space removed.
std::string GetMarkedFrameText(const ConvFnoBlock& list);
inline size_t GetCount(const ConvFnoBlock& list) { return list.records.size(); }
inline void Append(ConvFnoBlock& list, const ConvFno& record) { list.records.push_back(record); }

}  // namespace pkvdconv
