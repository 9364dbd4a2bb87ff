#pragma once
// Recordings for the recorded-file document's tests and screenshots: JD recorded files of
// chosen blocks whose frames develop into vertical colour bars (grey, red, green, blue), the
// grey bar's level following the frame's position in the file so that a step is visible; and a
// recording split over several files (rec.pkv, rec-V2.pkv, ...). The grey bar's level follows the
// block and the frame's place in it, so that every step and block change shows.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pelmora::testkit {

struct JdBlockSpec {
  int32_t first = 0;
  int32_t last = 9;
  // False for a block that the recording holds but this file does not (its frames are in
  // another file of a split recording).
  bool stored = true;
};

struct JdRecordingSpec {
  std::string deviceType = "jdr5";
  int width = 128;   // a multiple of 32
  int height = 96;
  uint16_t cameraSN = 1234;
  std::vector<JdBlockSpec> blocks = {{0, 9}};
  // Seconds of the blocks' trigger stamps (every file of a split recording shares them).
  uint8_t second = 8;
  // False: the blocks carry no trigger stamp (an all-zero date).
  bool stamps = true;
  // True: the recording keeps a copy of its play section as recorded ("PLY0"), which lets its
  // trigger frames be moved.
  bool originalPlay = false;
  // The side of a white square over the bars in every frame's top-left corner (0: none): a
  // picture no turn or mirror maps onto itself, so where the square ends up tells them apart.
  int cornerMark = 0;
};

// The 10-bit level of the corner mark's samples.
inline constexpr uint16_t kCornerMarkLevel = 1000;

// The bars' 10-bit sensor levels (red, green, blue) from left to right.
inline const std::vector<std::array<uint16_t, 3>> kColourBars = {
    {400, 400, 400}, {700, 300, 250}, {250, 650, 300}, {200, 300, 700}};

// The grey bar's 10-bit level in the frame at `offset` from its block's first frame.
inline int GreyLevel(int blockIndex, int offset) { return 120 + 25 * offset + 60 * blockIndex; }

// Writes a JD recorded file; answers the path.
std::string WriteJdRecording(const std::string& path, const JdRecordingSpec& spec);

// Writes <folder>/<base>.pkv, <base>-V2.pkv, ... one file per entry of `frameRanges`, each
// holding block 0 over its range; answers the paths in order.
std::vector<std::string> WriteSplitRecording(const std::string& folder, const std::string& base,
                                             const std::vector<JdBlockSpec>& frameRanges,
                                             JdRecordingSpec spec = {});

// Writes <folder>/<base>.pkv, <base>-V2.pkv, ... one file per block of `blocks`: every file
// lists every block, file i holds the frames of block i; answers the paths in order.
std::vector<std::string> WriteBlockSplitRecording(const std::string& folder, const std::string& base,
                                                  const std::vector<JdBlockSpec>& blocks, JdRecordingSpec spec = {});

}  // namespace pelmora::testkit
