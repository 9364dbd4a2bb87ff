#pragma once
// The recordings the stand-in serves: a complete recorded file (WK family) made of synthetic
// frames, as the camera streams it over the recording-data connection; and the synthetic live
// picture.

#include <cstdint>
#include <string>
#include <vector>

#include "testpeers/shared/LiveMark.h"
#include "testpeers/shared/RecordedMark.h"

namespace v6cam {

// Who makes a recording: the number its frames' recorder cells spell (standin::RecorderNumber of
// the camera's ID and head) and the kind of the head (Options::headKinds; 0 for a camera without
// head ports).
struct RecordedBy {
  uint32_t recorder = 0;
  uint8_t headKind = 0;
};

// Makes the recorded file of one block of `frames` frames: what the mode machine records.
using RecordingBuilder = std::vector<uint8_t> (*)(const std::string& deviceType, int frames, int width,
                                                  int height, int bits, const RecordedBy& by);

// A recorded file of one block of `frames` frames of width × height pixels of `bits` bits.
// Frame k shows the ramp with the moving mark of picture k and the recorder's cells
// (testpeers/shared/RecordedMark.h).
std::vector<uint8_t> BuildRecording(const std::string& deviceType, int frames, int width,
                                    int height, int bits, const RecordedBy& by = {});
// The byte at `index` of frame `frame` of such a recording.
inline uint8_t RecordedByte(int frame, uint64_t index, int width, int height, int bits, uint32_t recorder = 0) {
  return standin::RecordedFrameByte(static_cast<uint32_t>(frame), index, width, height, bits, recorder);
}

// The live picture, seen from the top-left corner: a grey level and the blue, green and red of
// its colour version.
inline uint8_t LiveLevel(int x, int y) { return static_cast<uint8_t>(x * 3 + y * 5); }
struct LiveColour {
  uint8_t blue, green, red;
};
inline LiveColour LivePixel(int x, int y) {
  return {LiveLevel(x, y), static_cast<uint8_t>(x), static_cast<uint8_t>(y * 2)};
}
// The same with the moving mark of picture `number` of width x height pixels laid over it (grey
// where it lies).
inline uint8_t MarkedLiveLevel(int x, int y, int width, int height, uint32_t number) {
  return standin::MarkAt(x, y, width, height, number).value_or(LiveLevel(x, y));
}
inline LiveColour MarkedLivePixel(int x, int y, int width, int height, uint32_t number) {
  if (const auto mark = standin::MarkAt(x, y, width, height, number)) return {*mark, *mark, *mark};
  return LivePixel(x, y);
}

}  // namespace v6cam

namespace v6cam {

// A WK-1 recording that the conversion engine can develop, for frame access: general, play
// (either layout) with blocks and trigger stamps, fixed-pattern head, optional lookup table, and
// frames of a computable pattern packed as the camera stores them.
struct WkRecordingOptions {
  std::string deviceType = "wk1 ";
  int width = 64, height = 48;
  int bits = 12;                          // stored bits per sample: 8, 10 or 12
  std::vector<int> blockFrames = {10};    // frames per block; block b's range starts at kFirst(b)
  bool bigEndian = true;                  // the header's byte order
  bool playV2 = false;                    // the 64-block play layout
  bool timeStamps = true;                 // header word 36 and the play's time-stamp byte
  bool lut = false;
  bool fpnTable = false;                  // a correction table (unity gain, no offset) per pixel
  int rotation = 0;                       // the play's display rotation: 0, 90, 180, 270
  // The recording mode: the play's record type (kWkNormal, kWkEvent, kWkBurst, kWkDual, ...),
  // the blocks that carry the event mark, and IRIG time stamps instead of the camera clock's.
  uint8_t recordType = 0;
  std::vector<int> eventBlocks;
  bool irig = false;
};

// Record types of the play section.
inline constexpr uint8_t kWkNormal = 0, kWkEvent = 3, kWkBurst = 6, kWkMultiA = 9, kWkDual = 13, kWkLinear = 20;
// The recording-method text the camera reports for a record type (P_RECMETHOD).
const char* WkRecordMethodText(uint8_t recordType);

struct WkRecording {
  std::vector<uint8_t> file;
  uint32_t headerBytes = 0;  // everything in front of the frames
  uint32_t frameBytes = 0;
  size_t playData = 0;       // where the play section's data starts in the file
  size_t blockTable = 0;     // offset of the block table inside the play data
  size_t blockEntry = 72;    // bytes of one block entry (the QV play section's are 68)
  std::vector<std::pair<int32_t, int32_t>> ranges;  // recorded range of each block
  int width = 0, height = 0;

  // The first frame of block b's recorded range.
  static int32_t FirstFrame(int block) { return block == 0 ? -5 : 100 * block; }
  // The index (in recording order) of (block, frame), or -1 when the block does not hold it.
  int64_t FrameIndex(int block, int64_t frame) const;
  const uint8_t* Frame(int64_t index) const { return file.data() + headerBytes + index * frameBytes; }
  int64_t FrameCount() const;
};

// The 10-bit sample of pixel (x, y) of the frame with index k (in recording order).
inline uint16_t WkSample(int64_t k, int x, int y) {
  return static_cast<uint16_t>((x * 13 + y * 7 + k * 29) % 1024);
}

WkRecording BuildWkRecording(const WkRecordingOptions& options);

}  // namespace v6cam
