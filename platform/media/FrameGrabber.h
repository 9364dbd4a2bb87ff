#pragma once
// The frame grabber: any video file that FFmpeg (libavformat, libavcodec, libswscale) can
// decode, as 24-bit frames by number. It stands where the suite's Windows build used a
// DirectShow graph with a sample grabber: Open measures the file in frames, Grab decodes one
// frame (sequential requests continue from the last one, others seek to the nearest key frame
// before it) and keeps a copy, and the copy operations hand out the pixels (bottom-up BGR rows
// padded to 4 bytes) or a packed bitmap (40-byte header, pixels).
//
// Failures are an HRESULT and a debug trace line ("GrabBitmaps(line): ..."); nothing is shown.
// A grab waits at most the grab time-out (10 s unless set): a file whose frame does not come
// within it fails the grab.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/hresult.h"

namespace platform::media {

using platform::com::HRESULT;

class FrameGrabber {
 public:
  FrameGrabber();
  ~FrameGrabber();
  FrameGrabber(const FrameGrabber&) = delete;
  FrameGrabber& operator=(const FrameGrabber&) = delete;

  // S_OK when the file's video can be decoded; E_FAIL (or FFmpeg's code as an HRESULT) when it
  // cannot be opened, has no video stream or no decoder for it.
  HRESULT Open(const std::string& fileName);
  // Makes the grabber hold that frame. E_FAIL when not open, out of range, undecodable or past
  // the time-out.
  HRESULT Grab(int64_t frame);
  HRESULT Close();

  void GetSize(int32_t& width, int32_t& height, int32_t& open) const;
  int64_t GetFrameCount() const { return frameCount_; }
  double GetFrameRate() const { return frameRate_; }
  void GetRange(int64_t& first, int64_t& last) const;
  // Copies the held frame's pixels (with a buffer) and reports their size; 0 with size 0 when
  // not open.
  int CopyPixels(uint8_t* buffer, uint32_t* size) const;
  // The 40-byte header and then the pixels; with a null buffer only the size.
  int CopyBitmap(uint8_t* buffer, uint32_t* size) const;
  const uint8_t* Header() const { return header_; }
  bool IsOpen() const { return open_; }
  bool HasFrame() const { return !pixels_.empty(); }

  void SetGrabTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
  // Frames decoded since Open (tests count seeks and sequential decoding with it).
  int64_t DecodedFrames() const { return decoded_; }
  int64_t Seeks() const { return seeks_; }

 private:
  struct Impl;
  bool DecodeUntil(int64_t frame, std::chrono::steady_clock::time_point deadline);
  bool Convert();

  std::unique_ptr<Impl> impl_;
  bool open_ = false;
  int64_t frameCount_ = 0;
  int64_t lastRequested_ = 0;
  int64_t held_ = -1;  // the frame the pixels hold
  double frameRate_ = 0;
  int32_t width_ = 0, height_ = 0;
  uint8_t header_[40] = {};
  std::vector<uint8_t> pixels_;
  std::chrono::milliseconds timeout_{10000};
  int64_t decoded_ = 0;
  int64_t seeks_ = 0;
};

}  // namespace platform::media
