#pragma once
// The base of every destination converter: what a destination keeps about the job (frame
// size, rate, shutter, output range, conversion classes, the parameter file's text) and the
// information text it writes beside its output.

#include <atomic>
#include <cstdint>
#include <string>

namespace pkvdconv {

class CConvParam;

class ConverterToBase {
 public:
  ConverterToBase() = default;
  virtual ~ConverterToBase() = default;
  ConverterToBase(const ConverterToBase&) = delete;
  ConverterToBase& operator=(const ConverterToBase&) = delete;

  // The destination part of the information text.
  virtual std::string GetInfoText();
  // Stores the path and its extension.
  virtual bool Open(const std::string& path);
  // Closes the output. A destination written under a temporary name removes it: an output is
  // named only by Finish.
  virtual bool Close() { return true; }
  // Closes the output of a job that wrote every frame (or was stopped after some) and gives it
  // its name; false, with the reason in the error list, when it cannot be finished whole
  // (nothing is named then).
  virtual bool Finish() { return Close(); }
  // Writes one packed bitmap of `size` bytes as output frame `frame`.
  virtual bool WriteFrame(int32_t frame, const uint8_t* dib, uint32_t size) = 0;
  // Takes BPC, CH_COUNT and IMAGE_TYPE and the parameter file's lines.
  virtual bool SetParameters(const CConvParam& param);
  // Writes the whole information text to the information file (failures are ignored).
  virtual void BeginWrite();
  virtual void SetOutputRange(int32_t first, int32_t last) {
    firstOutput = first;
    lastOutput = last;
  }
  // The same three under the names the engine's job steps use.
  bool SetParam(const CConvParam& param) { return SetParameters(param); }
  void SetRange(int32_t first, int32_t last) { SetOutputRange(first, last); }
  void WriteInfoFile() { BeginWrite(); }

  // "CONV_TYPE_TARGET=%d\nCONV_TYPE_ACTUAL=%d\n\n".
  std::string GetConvTypeText() const;
  // Source part, destination part, conversion classes and parameter text.
  std::string BuildInfoText();
  virtual std::string GetInfoFileName() const;

  std::string path;
  std::string extension;
  std::string sourcePart;  // the source's information text, set when the job is prepared
  std::string paramText;   // the parameter file's lines
  uint16_t width = 0, height = 0;
  int32_t firstOutput = 0, lastOutput = 0;
  std::atomic<int32_t> currentOutput{0};  // read by the caller's thread while a job runs
  int32_t frameRate = 0;
  int32_t shutter = -1;
  int16_t bitsPerChannel = 8;
  int16_t channelCount = 3;
  std::string imageType = "RGB";
  int32_t requestedClass = 1;
  int32_t usedClass = 1;
  int32_t systemError = 0;
};

}  // namespace pkvdconv
