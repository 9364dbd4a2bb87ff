#pragma once
// The base of every source converter: the recording information a source carries (read back
// from the information text an earlier conversion left beside the file), and the operations a
// conversion job calls. Frames leave a source as packed device-independent bitmaps (40-byte
// header, colour table, rows) in a buffer the job owns.

#include <cstdint>
#include <string>

namespace pkvdconv {

class CConvParam;

// Source types.
enum SourceType : int32_t { kSourceAvi = 0, kSourceJpegSeq = 1, kSourcePkvd = 2, kSourceBmpSeq = 3, kSourceOther = -1 };

class ConverterFromBase {
 public:
  ConverterFromBase() = default;
  virtual ~ConverterFromBase() = default;
  ConverterFromBase(const ConverterFromBase&) = delete;
  ConverterFromBase& operator=(const ConverterFromBase&) = delete;

  // Stores the path and its extension, then reads the information text beside the file back.
  virtual bool Open(const std::string& path);
  virtual bool Close() { return true; }
  // One frame into `buffer`: `size` holds the buffer's capacity on entry and the bitmap's
  // size on return. `frame` is in the recording's own numbering; a source may move it to the
  // frame it actually read.
  virtual bool ReadFrame(int32_t& frame, uint8_t* buffer, uint32_t& size) = 0;
  // Restricts the frames read to a rectangle (sources that cut themselves).
  virtual void SetCutOut(int16_t left, int16_t top, int16_t right, int16_t bottom) {}
  // The time text of a frame with the shutter's numerator and denominator; false without one.
  virtual bool GetBlockInfo(int16_t block, int32_t frame, std::string& text, int32_t& numerator,
                            int32_t& denominator) {
    return false;
  }
  // The event flags of a frame; false without them.
  virtual bool GetFrameEvents(int16_t block, int32_t frame, int16_t& status) { return false; }
  // The information file beside the source: the path without its extension, "_", the
  // extension, ".txt".
  virtual std::string GetInfoFileName() const;
  // Its lines, each followed by "\n" (LF or CR LF accepted); empty when it cannot be read.
  virtual std::string ReadInfoText() const;
  // Takes the recording information back from an information text.
  virtual void ParseInfoText(const std::string& text);
  // The same two steps under the names the conversion's opening steps give them.
  std::string ReadInfoFile() const { return ReadInfoText(); }
  void ReadInfo(const std::string& text) { ParseInfoText(text); }
  // Keeps T0_OFFSET as the frame offset.
  virtual bool SetParameters(const CConvParam& param);
  // The source part of the information text.
  virtual std::string GetInfoText();
  virtual void SetConvertAngle(int angle) { rotationAngle = angle; }

  // The value of the first line holding `key` whose rest is not empty, trimmed; empty when
  // no line has one.
  static std::string FindInfoValue(const std::string& text, const std::string& key);
  // The shutter as the superimposed text shows it at a display rate.
  std::string FormatShutterText(int32_t displayRate) const;

  std::string path;
  std::string extension;
  int32_t sourceType = kSourceOther;
  int32_t sourceValue = 0;  // the failure code a source keeps from a failed open
  uint16_t width = 0, height = 0;
  int32_t frameRate = 0;
  int32_t firstFrame = 0, lastFrame = 0, currentFrame = 0;
  int32_t frameOffset = 0;  // T0_OFFSET
  std::string id;           // recorder id
  std::string cameraType;   // product name
  std::string cid;
  std::string deviceName;   // the device-type code as recorded
  std::string recordTime;
  std::string comment;
  int32_t sceneNumber = -1;
  int32_t triggerMode = -1;  // 0 START, 1 CENTER, 2 END, 3 CUSTOM, 4 BURST
  int32_t shutter = -1;      // N: 1/N s; 0 open; -1 custom; -999 none
  int32_t shutterNumerator = -1;
  int32_t shutterDenominator = -1;
  std::string eventFrameText;
  int16_t bitsPerChannel = 8;
  int16_t channelCount = 3;
  std::string imageType = "RGB";
  int32_t requestedClass = 1;
  int32_t usedClass = 1;
  uint32_t frameSize = 0;  // bytes of one frame as a packed bitmap
  int32_t rotationAngle = 0;
  bool microsecondMode = false;  // sub-millisecond numbers of the record time are microseconds
};

// Shared text rules of the information text.
std::string InfoFileNameOf(const std::string& path);
std::string ExtensionOf(const std::string& path);
// "OPEN" for 0, "CUSTOM" below 0, "%ldk" of shutter / 1000 from 1000 on, else empty.
std::string ShortShutterText(int32_t shutter);
const char* TriggerModeText(int32_t mode, bool withBurst);
// The lines of a text file, each followed by "\n"; empty when it cannot be read.
std::string ReadTextLines(const std::string& path);
// The text with CR LF line ends.
std::string TextFileBytes(const std::string& text);
// Writes the text with CR LF line ends under a temporary name and renames it over the file when
// whole; false (errno set, the file as it was) when it cannot.
bool WriteTextFile(const std::string& path, const std::string& text);

}  // namespace pkvdconv
