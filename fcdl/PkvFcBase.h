#pragma once
// CPkvFcBase: the recorded-file converter of a conversion while downloading. One object per
// recording turns the raw frame records that arrive into pictures and hands them to the output
// writer. It owns everything of its conversion: the recording header as it streams in, the
// model's raw frame buffer, the frame information, the superimposition, the information text,
// the colour converter of the conversion library, the writer and two drawing surfaces.
//
// The download drives it in this order:
//
//   auto made = CreateFcConverter(deviceType, FcConvParamsOf(node), angle, flip);
//   made.converter->Header().AddData(piece, n);   // until Header().IsComplete()
//   made.converter->Prepare();                     // colour converter, writer, selector
//   made.converter->BeginOutput();                 // surfaces, AVI text, writer opened
//   for every frame record of the transfer:
//     if (IsFrameSelected(block, frame, out, mark)) total += ConvertFrame(block, frame, record, 0, first, mark);
//   made.converter->WriteInfoText();               // after the last data
//   made.converter->EndOutput();                   // closes the writer
//
// Errors are thrown as ulvo::ulvoException (the writers' and the colour converters' own
// exceptions derive from it) to the caller; nothing is swallowed. Every operation runs on the
// download channel's thread; the graphics-card converter forwards its work to its own worker.
//
// CFcSDC develops through the development library on the processor, CFcGPU on the graphics
// card; the model classes (JdFcModels.h) supply the colour converter.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fcdl/ConvPps.h"
#include "fcdl/DispImgSize.h"
#include "fcdl/FcConvParams.h"
#include "fcdl/FcDst.h"
#include "fcdl/FcDstBuf.h"
#include "fcdl/FrameInfo.h"
#include "fcdl/PkvFrmBuf.h"
#include "fcdl/PkvHedBuf.h"
#include "jd_pkvd_fc/fc/FcSections.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Dib.h"
#include "ulvolib/Utility/ulvoException.h"

namespace jd_pkvd_fc {
class BaseFc;
}
namespace platform::gdi {
class DC;
}

namespace fcdl {

class CPkvCnvInfoJd;
class JdSI;
class CFcDstAvi;

// ---- size and placement rules of the converter ----

// Output types 1, 3, 7 and 10 develop grey; 6, 7 and 8 develop into 16-bit buffers.
bool IsMonochromeFcOutput(int32_t fileType);
bool IsRawFcOutput(int32_t fileType);
// Mirror bits (bit 0 vertical, bit 1 horizontal) of a picture turned by `rotation` degrees: at
// 90 and 270 the two bits change places.
uint16_t MirrorForRotation(uint16_t flip, int rotation);
// Origin and extent of the developed picture on a w x h output surface (a negative extent
// runs back from the origin).
struct FcPlacement {
  int32_t x, y, width, height;
  bool operator==(const FcPlacement&) const = default;
};
FcPlacement PlaceOnSurface(uint16_t flip, int32_t width, int32_t height);
// The output size of a surface: halved for resize type 1, quartered for 2, else the same.
void ResizedFcSize(uint32_t resizeType, int32_t width, int32_t height, int32_t& outWidth, int32_t& outHeight);
// The 16-bit work buffers of output types 6 (bit type 0, one channel), 7 (bit type 4, one
// channel) and 8 (bit type 6, three channels); false for the other types.
struct FcWorkBufferLayout {
  int bitType = 0;
  int channels = 0;
  int bytesPerPixel = 0;
  bool bothBuffers = false;  // type 6 needs only the first one
};
bool GetWorkBufferLayout(int32_t fileType, FcWorkBufferLayout& layout);
// Stretches a bottom-up 24-bit picture (rows of `srcStride` bytes) onto a dw x dh picture
// (rows of `dstStride` bytes) placed by `placement` (nearest pixel, mirrored by negative
// extents).
void StretchCopy24(const uint8_t* src, int32_t sw, int32_t sh, size_t srcStride, uint8_t* dst, int32_t dw,
                   int32_t dh, size_t dstStride, const FcPlacement& placement);

class CPkvFcBase {
 public:
  // Bits per unit of the frame-size section's per-frame data count.
  static constexpr int32_t kDataUnitBits = 64;

  // One 24-bit drawing surface: a bottom-up DIB section (rows padded to four bytes) with its
  // bitmap header and, where pictures are drawn on, a device context.
  class GDI {
   public:
    GDI();
    ~GDI();
    GDI(const GDI&) = delete;
    GDI& operator=(const GDI&) = delete;
    // A new DIB section of width x height at `bits` per pixel; raises ulvoException when it
    // cannot be made.
    void Create(int32_t width, int32_t height, int bits);
    // The header (40 bytes) and the pixels as the DIB holds them (rows padded to four bytes)
    // into the picture record; rows beyond the record's room are left out.
    void CopyTo(CFcDstBuf& buffer) const;
    // The pixels as the writers take them: packed rows (the DIB's own memory when its rows
    // need no padding, else `scratch`).
    const uint8_t* Packed(std::vector<uint8_t>& scratch) const;
    // The device context with the DIB selected (made with the surface).
    platform::gdi::DC* Context();

    int32_t width = 0;
    int32_t height = 0;
    platform::gdi::BITMAPINFOHEADER header{};
    uint8_t* bits = nullptr;  // DIB rows of Stride() bytes, last row first
    size_t Stride() const;

   private:
    struct DcDelete {
      void operator()(platform::gdi::DC* dc) const;
    };
    platform::gdi::BitmapPtr dib_;
    std::unique_ptr<platform::gdi::DC, DcDelete> dc_;
    platform::gdi::Bitmap* previous_ = nullptr;
  };

  CPkvFcBase(const FcConvParams& params, std::unique_ptr<CPkvHedBuf> header, std::unique_ptr<CPkvFrmBuf> frameBuffer,
             int16_t rotation, int16_t flip);
  virtual ~CPkvFcBase();
  CPkvFcBase(const CPkvFcBase&) = delete;
  CPkvFcBase& operator=(const CPkvFcBase&) = delete;

  // Once the header is complete: colour converter, image offset, display size, picture
  // record, writer, frame information and frame selector.
  virtual void Prepare();
  // Surfaces, the AVI text chunk, the writer opened, superimposition set up, grey outputs,
  // 16-bit work buffers.
  virtual void BeginOutput();
  // Closes the writer when there is one; false when the writer could not finish its output.
  virtual bool EndOutput();
  // Develops and writes one frame record (at least GetRecordSize() bytes); the bytes the writer
  // wrote. `first` marks the first converted frame (white balance measured on it when the
  // recording asks for that), `mark` sets the frame's event mark.
  virtual int64_t ConvertFrame(int32_t block, int32_t frame, const uint8_t* record, int32_t reserved, bool first,
                               bool mark);
  // Creates and initialises the colour converter from the header's sections.
  virtual void CreateConverter() = 0;
  // SetImage, then the develop call into `bits` / `target`; the develop call's result.
  virtual int ConvertToDib(uint8_t* bits, const uint8_t* image);
  virtual int ConvertToRgb(void* target, const uint8_t* image, int bitType);
  // The frame-size section's frame record size in bytes.
  virtual uint32_t GetRecordSize() const;
  // The per-frame data in bytes: the frame-size section's count x 64 / 8 (none for JD).
  virtual uint32_t GetFrameDataSize() const;
  virtual uint32_t GetFrameDataSize2() const { return GetFrameDataSize(); }
  virtual int16_t GetRotation() const { return rotation_; }
  virtual int16_t GetFlip() const { return flip_; }

  // Whether frame `frame` of block `block` is converted at FcConvPps, with its output frame
  // number and whether it starts a block. Every frame before Prepare.
  bool IsFrameSelected(int32_t block, int32_t frame, int64_t& outputFrame, bool& mark) const;
  // The last written picture (40-byte header and pixels) in the picture record; its address
  // crosses to the container. Null before Prepare.
  uint8_t* GetPreviewPicture();
  // The information text beside the output (FcTxtOut) and, for AVI outputs, the text chunk
  // rewritten in place. False when the chunk could not be rewritten (the text's length
  // changed; the first text stays and a trace line is written).
  bool WriteInfoText();
  // Where a failure that does not end the conversion goes: the superimposition's drawing of a
  // frame (the frame is written as developed). Set by the conversion that owns the converter.
  using ErrorHandler = std::function<void(const ulvo::ulvoException&)>;
  void SetErrorHandler(ErrorHandler handler);

  // The model's raw frame buffer size in bytes: the largest frame record accepted.
  uint32_t GetFrameBufferSize() const { return frameBuffer_->size; }
  CPkvFrmBuf& FrameBuffer() { return *frameBuffer_; }
  CPkvHedBuf& Header() { return *header_; }
  const CPkvHedBuf& Header() const { return *header_; }
  const FcConvParams& Params() const { return params_; }
  jd_pkvd_fc::BaseFc* Converter() const { return converter_.get(); }
  CFcDst* Writer() const { return writer_.get(); }
  // Where the image starts in a frame record.
  uint32_t ImageOffset() const { return imageOffset_; }
  const CDispImgSize& DisplaySize() const { return display_; }
  // The surface that received the last frame (null before the first).
  const GDI* LastSurface() const { return last_; }
  int32_t OutputWidth() const { return outWidth_; }
  int32_t OutputHeight() const { return outHeight_; }
  // The information text of the recording as the writer or the AVI chunk gets it.
  virtual std::string MakeInfoText(bool aviChunk);

 protected:
  // The writer of the output type (FcFileType) for the written size (the JPEG coder is set up
  // for it).
  virtual std::unique_ptr<CFcDst> MakeWriter(int32_t width, int32_t height);
  // Measures white balance on the current frame and selects the measured preset, when the
  // recording asks for that on its first frame; true when it did.
  bool FirstFrameWhiteBalance(bool first);
  const uint8_t* ImageOf(const uint8_t* record) const { return record + imageOffset_; }
  // The play and frame-size sections ("PLAY"/"FSZP", else "PLY0"/"FSZ0"); null before the
  // header holds them.
  const jd_pkvd_fc::JdPlay* PlaySection() const;
  const jd_pkvd_fc::JdFsz* FszSection() const;
  // The sections of the complete header as the conversion library's converters take them
  // (kept in views_); raises ulvoException 213 when the general, play or frame-size section
  // is missing.
  jd_pkvd_fc::FcSections MakeLibrarySections();
  // Sets the header word and the conversion type on a new colour converter, initialises it
  // and keeps it.
  void AdoptConverter(std::unique_ptr<jd_pkvd_fc::BaseFc> converter);

  FcConvParams params_;
  std::unique_ptr<CPkvFrmBuf> frameBuffer_;
  std::unique_ptr<CPkvHedBuf> header_;
  std::unique_ptr<JdFrameInfo> info_;
  bool frameData_ = false;
  uint32_t frameDataSize_ = 0;
  uint32_t imageOffset_ = 0;
  std::unique_ptr<CFcDstBuf> picture_;
  std::unique_ptr<CFcDst> writer_;
  // The library's views of the header's sections; they outlive the colour converter.
  struct SectionViews;
  std::unique_ptr<SectionViews> views_;
  std::unique_ptr<jd_pkvd_fc::BaseFc> converter_;
  std::unique_ptr<JdSI> si_;
  std::unique_ptr<CPkvCnvInfoJd> text_;
  std::vector<uint16_t> work1_, work2_;
  int bitType_ = 0;
  int channels_ = 3;
  std::unique_ptr<CJdConvPps> selector_;
  int16_t rotation_ = 0;
  int16_t flip_ = 0;
  GDI full_, output_;
  const GDI* last_ = nullptr;
  CDispImgSize display_;
  int32_t outWidth_ = 0, outHeight_ = 0;
  std::string aviText_;             // the text chunk given at BeginOutput
  std::vector<uint8_t> packed_;     // a surface's rows packed for the writer
};

// The two back ends; the model code tells the class apart in traces.
class CFcSDC : public CPkvFcBase {
 public:
  CFcSDC(const FcConvParams& params, std::unique_ptr<CPkvHedBuf> header, std::unique_ptr<CPkvFrmBuf> frameBuffer,
         int16_t rotation, int16_t flip, int32_t modelCode)
      : CPkvFcBase(params, std::move(header), std::move(frameBuffer), rotation, flip), modelCode(modelCode) {}
  const int32_t modelCode;
};

class CFcGPU : public CPkvFcBase {
 public:
  CFcGPU(const FcConvParams& params, std::unique_ptr<CPkvHedBuf> header, std::unique_ptr<CPkvFrmBuf> frameBuffer,
         int16_t rotation, int16_t flip, int32_t modelCode)
      : CPkvFcBase(params, std::move(header), std::move(frameBuffer), rotation, flip), modelCode(modelCode) {}
  const int32_t modelCode;
};

}  // namespace fcdl
