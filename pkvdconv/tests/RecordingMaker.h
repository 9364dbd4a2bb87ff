#pragma once
// Recordings for the batch library's tests, built with the project's recorded-file fixture
// builders: JD recordings whose frames develop into a picture that differs along both axes
// and from frame to frame, so that every turn, mirror and cut shows.

#include <cstdint>
#include <string>

namespace pkvdconv::test {

struct RecordingSpec {
  std::string deviceType = "jdr5";
  int width = 128;  // a multiple of 32
  int height = 96;
  int32_t first = 0;
  int32_t last = 9;
  uint32_t frameRate = 1000;
  // A section whose stored checksum is wrong.
  bool badSectionCrc = false;
};

// Writes the recording; answers the path.
std::string WriteRecording(const std::string& path, const RecordingSpec& spec);
// Appends `bytes` zero bytes to a file (its stated length stays).
void GrowFile(const std::string& path, size_t bytes);
// A recording of the WK family (which the batch library refuses).
std::string WriteWkRecording(const std::string& path);

}  // namespace pkvdconv::test
