#pragma once
// The recordings the QV camera stand-in serves: a complete QV recorded file (general, play with
// its block table and frame-size record, display, fixed-pattern and frame sections) made of
// synthetic frames, as the camera streams it over the recording-data connection. Each camera
// type's frames are stored in the order its sensor is read out, so that every type's picture
// shows the mark upright and whole.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "testpeers/shared/RecordedMark.h"
#include "testpeers/v6cam/Recording.h"

namespace v5cam {

struct QvRecordingOptions {
  std::string deviceType = "qv5 ";   // four characters
  std::vector<int> blockFrames = {30};  // frames per block; block b's range starts at FirstFrame(b)
  int width = 64, height = 48;
  int bits = 8;                      // bits per stored sample
  uint32_t version = 0x00010000;     // the camera version in the general section
  uint32_t recorder = 0;             // the frames' recorder cells (standin::RecorderNumber)
  // A DE-5 (and DE-5F) recording of its B1S4 head, read out quadrant by quadrant, where its P1V1
  // head reads out row after row.
  bool b1s4 = false;
};

// The kind of a DE-5's B1S4 head (v6cam::Options::headKinds), and the quadrant read-out order
// its recordings name: upper left, upper right, lower left, lower right, the low four bits set
// as the camera marks a valid order.
inline constexpr uint8_t kB1S4HeadKind = 4;
inline constexpr uint16_t kB1S4OrderWord = 0xE40F;

struct QvRecording {
  std::vector<uint8_t> file;
  uint64_t headerBytes = 0;  // everything in front of the frames
  uint32_t frameBytes = 0;
  std::vector<std::pair<int32_t, int32_t>> ranges;  // recorded range of each block

  // The first frame of block b's recorded range.
  static int32_t FirstFrame(int block) { return block == 0 ? 0 : 100 * block; }
  int64_t FrameCount() const;
  // Frame `index` (in recording order) as stored in the file.
  const uint8_t* Frame(int64_t index) const { return file.data() + headerBytes + index * frameBytes; }
};

// Whether a camera of the device type (four characters) reads its sensor out row after row, as
// the QV-2 and the DE-5's P1V1 head do (its B1S4 head reads out a quadrant at a time); the others
// read it out from the centre in blocks of two columns by eight rows, and so store their frames
// in that order.
bool QvReadsOutInRasterOrder(const std::string& deviceType);
// Whether pictures of the device type are shown turned a quarter (the DA-8's sensor lies
// turned): its frames are `height` samples wide and `width` high and hold the mark turned the
// other way, so that it shows upright in a picture of width x height.
bool QvShowsTurned(const std::string& deviceType);

// Byte i of the frame with index k (in recording order) of a recording of width x height
// samples of `bits` bits, of a camera that reads out in raster order: the ramp with the moving
// mark of picture k (testpeers/shared/RecordedMark.h).
inline uint8_t QvRecordedByte(int64_t k, uint64_t i, int width, int height, int bits, uint32_t recorder = 0) {
  return standin::RecordedFrameByte(static_cast<uint32_t>(k), i, width, height, bits, recorder);
}

QvRecording BuildQvRecording(const QvRecordingOptions& options);

// The recorded file of one block of `frames` frames made by `by`: the form the stand-in's mode
// machine records with (REC, --record).
std::vector<uint8_t> BuildQvFile(const std::string& deviceType, int frames, int width, int height,
                                 int bits, const v6cam::RecordedBy& by = {});

}  // namespace v5cam
