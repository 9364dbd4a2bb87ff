#pragma once
// CFcDst: the output writer of a download conversion. The converter hands it every developed
// frame; the writer names the output files, creates them, writes each frame in its format,
// writes the information text beside the output and closes it. AVI writers (FcDstAvi.h) write
// one file; sequence writers (FcDstSeq.h) one numbered file per frame.
//
// Frames arrive as a bitmap information header (width, height, bit count, image size) and
// the pixel bytes: packed rows (width × bytes per pixel, no padding), the last picture row
// first when the height is positive.
//
// Failures raise ulvo::ulvoException (code, message, operating-system error) to the
// converter's caller; a sequence file that cannot be written stops the conversion at that
// frame, the files already written stay.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "fcdl/FcDstInfoText.h"
#include "fcdl/FcDstParams.h"
#include "platform/gdi/Dib.h"

namespace fcdl {

using FrameHeader = platform::gdi::BITMAPINFOHEADER;

class CFcDst {
 public:
  CFcDst(const FcDstParams& params, std::string extension, InfoTextForm form,
         const FcDstInfoTextProvider& provider);
  virtual ~CFcDst();
  CFcDst(const CFcDst&) = delete;
  CFcDst& operator=(const CFcDst&) = delete;

  // AVI writers create the file and streams: 1 when set up, 0 when the compressor refused its
  // options, -1 when the file or its streams could not be created. Sequence writers find the
  // first sequence number and answer 1.
  virtual int Open(int32_t width, int32_t height, int32_t frames) = 0;
  // False when the output could not be finished.
  virtual bool Close() = 0;
  // Stores the text and writes it as the information-text file (created anew).
  virtual void WriteInfoText(const std::string& text);
  // The builder's text for this output, written as above; false (nothing written) without a
  // builder.
  bool WriteInfoText();
  // One frame; the bytes written. The first two values are the converter's and not used.
  virtual int64_t WriteFrame(int32_t block, int32_t frame, const FrameHeader& header, const void* pixels) = 0;

  virtual std::string InfoPath() const;
  virtual std::string InfoName() const = 0;
  // 1 with the description of the AVI codec; 0 for writers without one.
  virtual int GetCodecDescription(std::string& text) const { return (void)text, 0; }
  // 1 with the quality of writers that have one; 0 for the others.
  virtual int GetQuality(long& quality) const { return (void)quality, 0; }
  // 1 with the AVI handler's four characters; 0 for writers without one.
  virtual int GetFourCC(std::string& text) const { return (void)text, 0; }

  const std::string& GetExtension() const { return m_extension; }
  const std::string& GetInfoText() const { return m_infoText; }
  FcDstInfoTextBuilder* GetInfoTextBuilder() const { return m_builder.get(); }
  const FcDstParams& GetParams() const { return m_params; }

 protected:
  // folder + "/" (unless it ends in one) + file.
  std::string InFolder(const std::string& file) const;

  FcDstParams m_params;
  std::string m_extension;
  std::string m_folder;
  std::string m_name;
  std::string m_infoText;
  std::string m_infoTextExtension = "txt";
  std::unique_ptr<FcDstInfoTextBuilder> m_builder;
};

// The one lock of the process that serialises the frame writes of the grey AVI and
// motion-JPEG writers.
std::mutex& FcDstWriterLock();

// The writer for an output type (FcFileType): 0 motion JPEG (FcAviSoftMjpg) or AVI, 1 8-bit
// TIFF, 2 TIFF, 3 grey BMP, 4 BMP, 5 JPEG (of width × height), 6 16-bit raw TIFF, 7 16-bit
// grey TIFF, 8 48-bit TIFF, 10 grey AVI (its handler becomes "DIB "), any other AVI.
std::unique_ptr<CFcDst> MakeFcDst(const FcDstParams& params, int32_t width, int32_t height,
                                  const FcDstInfoTextProvider& provider = {});
// The extension and bits per pixel of an output type.
std::string FcDstExtension(int32_t fileType);
int FcDstBitsPerPixel(int32_t fileType);

// ---- codec texts ----

// The description of an AVI handler: "DIB " text 5 ("(uncompress)"), "MJPG" text 6 ("MJPEG"),
// any other the installed compressor's description (at most 127 bytes; text 5 when it gives
// none). 1, or 0 with an empty text when no compressor of that code can be opened.
int CodecDescription(uint32_t fourcc, std::string& text);
// The texts 5 and 6 come from the control's string table when it installs its loader (an
// empty loader restores the English texts).
void SetFcDstCodecTexts(std::function<std::string(int id)> loader);
// The four characters of a handler code.
std::string FourCCText(uint32_t fourcc);
// Hexadecimal text, two upper-case digits per byte, the first the high four bits; a trailing
// odd digit is ignored.
std::vector<uint8_t> DecodeHexState(const std::string& text);

// ---- file helpers shared by the writers ----

// Creates the file anew and writes the bytes; false with the system's reason in `cause`.
bool WriteWholeFile(const std::string& path, const void* data, size_t size, std::string& cause);
// Raises the writers' exception.
[[noreturn]] void ThrowFcDstError(int line, int osError, const std::string& message);

}  // namespace fcdl
