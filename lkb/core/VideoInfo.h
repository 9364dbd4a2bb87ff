#pragma once
// What a video window learns about the camera behind an AVI or recorded file: the camera type,
// rate, frame range, shutter, trigger and recording time, read from the AVI file and its
// "_avi.txt" side file, or from the recorded file through the conversion server.

#include <climits>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace lkb {

class EVideoInfo : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class EVideoInfoFileNotFound : public EVideoInfo {
 public:
  using EVideoInfo::EVideoInfo;
};
class EVideoInfoFileOpen : public EVideoInfo {
 public:
  using EVideoInfo::EVideoInfo;
};

inline constexpr int32_t kVideoInfoNotSet = INT32_MIN;

class TVideoInfo {
 public:
  // Reads the file; throws EVideoInfoFileNotFound, EVideoInfoFileOpen or EVideoInfo.
  explicit TVideoInfo(const std::string& file);

  std::string fileName;
  int type = -1;  // -1 none, 0 AVI, 1 PKVD
  std::string cameraType = "Unknown";
  int32_t frameRateNumerator = kVideoInfoNotSet;
  int32_t frameRateDivisor = 0;
  int32_t firstFrame = kVideoInfoNotSet, lastFrame = kVideoInfoNotSet;
  int32_t topFrame = kVideoInfoNotSet, bottomFrame = kVideoInfoNotSet;
  std::string shutterSpeed = "Unknown";
  std::string triggerSelect = "Unknown";
  std::string triggerValue = "Unknown";
  std::string recordingTime = "Unknown";
  int32_t conversionBegin = kVideoInfoNotSet, conversionEnd = kVideoInfoNotSet;
  int32_t triggerFrame = kVideoInfoNotSet, timeZeroFrame = kVideoInfoNotSet;
  int32_t width = kVideoInfoNotSet, height = kVideoInfoNotSet;

  // The "_avi.txt" side file's lines (applied to this object); false for an empty file.
  bool readAviSideText(std::vector<std::string> lines);

 private:
  bool readAvi();
  bool readPkvd();
};

// "yyyy/mm/dd hh:mm:ss nnn" style recording time of the conversion server, with its last
// three digits turned into milliseconds; empty for another form.
std::string pkvdRecordingTime(const std::string& recorded);

}  // namespace lkb
