#pragma once
// A recorded file opened for conversion: the file reader's front end, the converter source it
// gives (family, section objects, header values), the stored frames, and converters made by the
// converter factory. Tests and tools use it where the conversion server is not wanted.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "jd_pkvd_fc/fc/ConverterFactory.h"

namespace jd_pkvd_fc {

class BaseFc;
class JdIPKVD;

class FcRecording {
 public:
  // Opens the file; the reader's exceptions pass on.
  explicit FcRecording(const std::string& path, bool checkCrc = true);
  virtual ~FcRecording();
  FcRecording(const FcRecording&) = delete;
  FcRecording& operator=(const FcRecording&) = delete;

  const ConverterSource& Source() const { return source_; }
  ConverterSource& Source() { return source_; }
  RecordingFamily Family() const { return source_.family; }
  const JdIPKVD& Reader() const { return *reader_; }
  // The stored frame (valid until the next read); empty when it cannot be read.
  std::span<const uint8_t> ReadFrame(int16_t block, int32_t frame);
  // The factory's converter for a conversion class, initialised.
  std::unique_ptr<BaseFc> CreateConverter(int conversionClass);

 private:
  std::unique_ptr<JdIPKVD> reader_;
  ConverterSource source_;
  int16_t inputDepth_ = -1;
};

// A raw camera file opened for conversion.
class FcRawRecording {
 public:
  // Opens the file; the raw-file reader's exceptions pass on.
  explicit FcRawRecording(const std::string& path);
  ~FcRawRecording();
  FcRawRecording(const FcRawRecording&) = delete;
  FcRawRecording& operator=(const FcRawRecording&) = delete;

  const ConverterSource& Source() const { return source_; }
  // The stored frame (valid until the next read).
  std::span<const uint8_t> ReadFrame(uint32_t frame);
  std::unique_ptr<BaseFc> CreateConverter(int conversionClass);

 private:
  std::unique_ptr<veyRowFile> file_;
  ConverterSource source_;
};

}  // namespace jd_pkvd_fc
