#pragma once
// The recordings the stand-in serves: a complete recorded file (WK family) made of synthetic
// frames, as the camera streams it over the recording-data connection; and the synthetic live
// picture.

#include <cstdint>
#include <string>
#include <vector>

namespace v6cam {

// A recorded file of one block of `frames` frames of width × height pixels of `bits` bits.
// Byte i of frame k is (k × 7 + i) & 0xFF.
std::vector<uint8_t> BuildRecording(const std::string& deviceType, int frames, int width,
                                    int height, int bits);
// The byte at `index` of frame `frame` of such a recording.
inline uint8_t RecordedByte(int frame, uint64_t index) {
  return static_cast<uint8_t>(static_cast<uint64_t>(frame) * 7 + index);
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

}  // namespace v6cam
