#pragma once
// The AVI destination: one AVI file with one video stream, coded by software motion JPEG or by
// a codec of the codec registry ("DIB ", "MJPG", "VMJP"), in the platform's AVI file interface
// (the movie library) or in the AVI2 container with OpenDML indexes (AVI_CONV_TYPE 2). Every
// file carries the job's information text as the "txts" chunk of its video stream. The file
// and its information file are written under temporary names and named when the job wrote every
// frame (or was stopped, with the frames written before) and the file closed whole; a job that
// fails leaves neither.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pkvdconv/converters/ConverterToBase.h"
#include "platform/vfw/vfw.h"

namespace movie {
class CAvi;
class CAviStream;
class CCompressedStream;
class CMjpegAvi;
}  // namespace movie
namespace ulvo {
class AVI2;
class ReplacingFile;
}

namespace pkvdconv {

class ConverterToAvi : public ConverterToBase {
 public:
  // Used when the parameter file gives no QUALITY or no FCC_HANDLER.
  static constexpr int32_t kDefaultQuality = 7500;
  static constexpr uint32_t kDefaultHandler = 0x20424944;  // "DIB "

  ConverterToAvi();
  ~ConverterToAvi() override;

  std::string GetInfoText() override;
  bool Open(const std::string& path) override;
  // Removes an output not finished.
  bool Close() override;
  // Closes the writers and names the file and its information file when the file is whole.
  bool Finish() override;
  // Prepares the information file, named with the AVI file by Finish.
  void BeginWrite() override;
  bool WriteFrame(int32_t frame, const uint8_t* dib, uint32_t size) override;
  bool SetParameters(const CConvParam& param) override;

  int32_t quality = kDefaultQuality;
  uint32_t handler = kDefaultHandler;
  std::string codecName;
  std::string compressorState;  // hexadecimal text
  bool softMjpeg = false;
  int32_t rateScale = 1;
  int32_t rate = 30;
  bool avi2 = false;

 private:
  bool OpenCompressed(const std::string& path);
  bool OpenMjpeg(const std::string& path);
  // One output frame's pixels through the compressor's stream or the motion-JPEG writer; the
  // writer's result (AVIERR_OK when written). May throw CMovieException.
  int32_t WriteCompressedFrame(int32_t n, const uint8_t* pixels, uint32_t count);
  int32_t WriteMjpegFrame(int32_t n, const uint8_t* pixels);
  void DeleteWriters();
  // Closes the writers; false when the file they leave is not whole.
  bool CloseWriters();
  // Error 202 with the system's reason when there is one, else the writer's value.
  void RecordWriteError(int error, int32_t detail);
  platform::vfw::AVISTREAMINFO StreamInfo(uint32_t fccHandler) const;
  uint32_t ExpectedFrames() const;

  std::unique_ptr<movie::CAvi> movie_;
  std::unique_ptr<movie::CAviStream> rawStream_;
  std::unique_ptr<movie::CCompressedStream> compressed_;
  movie::CMjpegAvi* mjpeg_ = nullptr;  // movie_ when it is the motion-JPEG writer
  std::unique_ptr<ulvo::AVI2> avi2_;
  std::unique_ptr<ulvo::ReplacingFile> file_;  // the AVI file under its temporary name
  std::unique_ptr<ulvo::ReplacingFile> info_;  // its information file, likewise
  platform::vfw::AVICOMPRESSOPTIONS options_{};
  std::vector<uint8_t> state_;
  std::string infoText_;
};

}  // namespace pkvdconv
