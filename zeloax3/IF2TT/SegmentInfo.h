#pragma once
// One recorded block (segment) of the camera's memory, read from its reply text: block number,
// date-time token, recorded start and end, play start and end, state word (blank-separated;
// missing or unreadable tokens leave 0 or an empty text). A play range 0..-1 means none.

#include <cstdint>
#include <string>

namespace zeloax3 {

class SegmentInfo {
 public:
  SegmentInfo() = default;
  explicit SegmentInfo(const std::string& text);
  virtual ~SegmentInfo() = default;

  // True when the state is none of "COMP", "ABORT", "REC" and "ARM".
  bool IsRecordingState() const;
  // The reported time text (every "." a blank), and the date-time text's "." made blanks.
  void SetTimeText(const std::string& time);
  void CopyValues(const SegmentInfo& other) { *this = other; }
  bool HasPlayRange() const { return !(playStart == 0 && playEnd == -1); }

  std::int32_t blockNumber = 0;
  std::string dateTime;
  std::string reportedTime;
  std::int32_t recordedStart = 0;
  std::int32_t recordedEnd = 0;
  std::int32_t playStart = 0;
  std::int32_t playEnd = 0;
  std::string state;
};

// A requested play range clipped to a block's recorded range (first, last): each end inside
// the block stays; an end outside it becomes the block's end on that side; with both ends
// outside, a request covering the block gives the block's range and any other (0, -1).
inline void ClipPlayRange(std::int32_t start, std::int32_t end, std::int32_t first,
                          std::int32_t last, std::int32_t& outStart, std::int32_t& outEnd) {
  const bool startIn = start >= first && start <= last;
  const bool endIn = end >= first && end <= last;
  if (startIn && endIn) {
    outStart = start, outEnd = end;
  } else if (startIn) {
    outStart = start, outEnd = last;
  } else if (endIn) {
    outStart = first, outEnd = end;
  } else if (start <= first && end >= last) {
    outStart = first, outEnd = last;
  } else {
    outStart = 0, outEnd = -1;
  }
}

}  // namespace zeloax3
