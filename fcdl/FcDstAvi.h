#pragma once
// The AVI writers: one OpenDML AVI file named by the folder and name (the name is used as it
// is, extension included) with the information text as a "txts" chunk in the video stream's
// list. CFcDstAvi writes 24-bit frames through the handler of FcAviFcc ("DIB " uncompressed,
// any compressor of the codec registry, or the built-in motion-JPEG coder when FcAviSoftMjpg
// is set and the handler is "MJPG"); CFcDstAviMono writes 8-bit grey frames with the grey
// palette (the first byte of every 24-bit pixel); CFcDstMjpeg is CFcDstAvi for the built-in
// motion-JPEG coder. The grey and motion-JPEG writers write their frames under the process's
// writer lock.

#include <memory>
#include <string>
#include <vector>

#include "fcdl/FcDst.h"

namespace ulvo {
class AVI2;
}

namespace fcdl {

class CFcDstAvi : public CFcDst {
 public:
  explicit CFcDstAvi(const FcDstParams& params, const FcDstInfoTextProvider& provider = {});
  ~CFcDstAvi() override;

  // Creates the file and its streams for `frames` frames of width × height. -1 when the file
  // or the streams cannot be created; else the result of setting the compression options (1
  // set, 0 refused by the compressor). The file object's own exception raises
  // "CMovieException: <its text>", any other "CFcDstAvi::open Failed CreateStream".
  int Open(int32_t width, int32_t height, int32_t frames) override;
  bool Close() override;
  // The pixel bytes (image-size bytes) as one frame; the bytes the file took. Packed 24-bit
  // rows whose length is no multiple of four are spread to the bitmap rows an AVI frame holds.
  // A frame that cannot be written raises "CFcDstAvi::Add flame failed !".
  int64_t WriteFrame(int32_t block, int32_t frame, const FrameHeader& header, const void* pixels) override;
  std::string InfoName() const override;
  int GetCodecDescription(std::string& text) const override;
  int GetQuality(long& quality) const override;
  int GetFourCC(std::string& text) const override;

  // The text of the "txts" chunk; set before Open.
  void SetTextStream(const std::string& text) { m_aviText = text; }
  const std::string& GetAviText() const { return m_aviText; }
  // Replaces the chunk's text with one of the same length: 0 (nothing changed) for another
  // length; else the text is stored and, while the file is open, rewritten in place: 1 when
  // that worked.
  int RewriteTextChunk(const std::string& text);
  // The same, true only when the chunk was rewritten.
  bool ReplaceText(const std::string& text) { return RewriteTextChunk(text) == 1; }

  // The file's path: folder, "/" when it does not end in one, name.
  std::string GetOutputPath() const;
  bool IsOpen() const { return m_avi != nullptr; }

 protected:
  CFcDstAvi(const FcDstParams& params, const FcDstInfoTextProvider& provider, int bitsPerPixel);
  // The file object for writing (a seam for tests).
  virtual std::unique_ptr<ulvo::AVI2> MakeAviFile(const std::string& path);
  int64_t AddFrame(const void* bits, uint32_t size);

  int m_bitsPerPixel;
  std::string m_compState;
  std::vector<uint8_t> m_compStateBytes;
  std::string m_aviText;
  std::unique_ptr<ulvo::AVI2> m_avi;
  std::vector<uint8_t> m_padded;  // a frame's rows spread to four-byte bitmap rows
};

class CFcDstAviMono : public CFcDstAvi {
 public:
  explicit CFcDstAviMono(const FcDstParams& params, const FcDstInfoTextProvider& provider = {});
  int Open(int32_t width, int32_t height, int32_t frames) override;
  // A 24-bit frame of the opened size: its first bytes as one grey frame.
  int64_t WriteFrame(int32_t block, int32_t frame, const FrameHeader& header, const void* pixels) override;

 private:
  int32_t m_width = 0;
  int32_t m_height = 0;
  size_t m_stride = 0;
  std::vector<uint8_t> m_grey;
};

class CFcDstMjpeg : public CFcDstAvi {
 public:
  explicit CFcDstMjpeg(const FcDstParams& params, const FcDstInfoTextProvider& provider = {});
  int64_t WriteFrame(int32_t block, int32_t frame, const FrameHeader& header, const void* pixels) override;
  // An empty handler text.
  int GetFourCC(std::string& text) const override;
};

}  // namespace fcdl
