#pragma once
// The frame conversion base of a download with conversion: it takes the complete recording
// header, develops each selected raw frame through the WK colour converter (on the processor
// or the graphics card), cuts, scales and mirrors the picture, and hands it to the output
// writer; at the end it writes the information text and the AVI text stream.
//
// Steps, in the order the download calls them: Prepare once the header is complete, Begin
// before the first frame, ConvertFrame for every selected frame, Finish after the last one,
// Close when the recording is closed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fcdl/FcDstBuf.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Dib.h"
#include "zelov56/FcDL/FcDstFile.h"
#include "zelov56/FcDL/WkSI.h"
#include "zelov56/FcDL/WkPkvdHedBuf.h"
#include "zelov56/MCL/MclFc.h"
#include "zelov56/ServerConfig.h"
#include "zelov56/Util/FcParams.h"

namespace zelov56 {

// A 24-bit drawing surface: a bottom-up device-independent section selected into a memory
// device context, with the bitmap header the writers take (image size of packed rows, width x 3
// bytes). Sizing it makes the device context anew and writes the trace line
// "CreateCompatibleDC m_hdc = %08x GetLastError = %d"; a section that cannot be made raises
// ulvoException. A surface of no width or height holds no pixels.
class FcPicture {
 public:
  void Size(int32_t width, int32_t height);
  // Rows of Stride() bytes (padded to four), last row first; null while empty.
  uint8_t* Bits() const { return bits_; }
  size_t Stride() const;
  // The pixels as the writers take them: packed rows (the section's own memory when its rows
  // need no padding, else `scratch`).
  const uint8_t* Packed(std::vector<uint8_t>& scratch) const;
  platform::gdi::DC* Context() const { return dc_.get(); }

  platform::gdi::BITMAPINFOHEADER header{};

 private:
  platform::gdi::BitmapPtr dib_;
  uint8_t* bits_ = nullptr;
  std::unique_ptr<platform::gdi::DC> dc_;
};

// The output size for a resize type: 1 halves, 2 quarters (integer division), others keep.
void ResizedSize(int32_t resizeType, int32_t width, int32_t height, int32_t& outWidth, int32_t& outHeight);
// Destination placement of a picture by mirror bits (bit 0 upside down, bit 1 left to right)
// on a W x H surface: origin and extent as a stretch copy takes them.
struct MirrorPlacement {
  int32_t x, y, w, h;
};
MirrorPlacement PlaceMirrored(int mirror, int32_t W, int32_t H);
// The mirror bits of the play object's flip value for an output angle: at 90 and 270 degrees
// bits 0 and 1 change places.
int MirrorForAngle(int flip, int angle);

class CPkvFcBase {
 public:
  static constexpr int kUnitWidth = 64;

  CPkvFcBase(const CFcParams& params, std::unique_ptr<CMclFc> engine);
  virtual ~CPkvFcBase();
  CPkvFcBase(const CPkvFcBase&) = delete;
  CPkvFcBase& operator=(const CPkvFcBase&) = delete;

  // The colour converter, display size and writer for the complete header.
  void Prepare(std::unique_ptr<Wk1PkvHed> header);
  // Output size, AVI text stream, opens the writer. Raises ulvoException 29 before the header
  // was taken.
  void Begin();
  // Develops and writes one frame; the bytes the writer reports. `forceEvent` marks the frame
  // as an event frame in its frame information.
  int64_t ConvertFrame(int32_t block, int32_t frame, const uint8_t* data, bool firstFrame, bool forceEvent);
  // The information file (FcTxtOut) and the final AVI text. False when the AVI text could not
  // be replaced (the file keeps its first text).
  bool Finish();
  // The current picture into the preview buffer (header, then pixels), bounded by the buffer;
  // the buffer's memory.
  uint8_t* CopyPreview();
  void Close();

  // Whether the frame is converted at the output rate (FcConvPps) of the recording; `eventMark`
  // tells whether an event frame lies after the previous converted frame and at or before
  // this one (the frames thinned out hand their event on to the next converted frame).
  bool IsFrameSelected(int32_t block, int32_t frame, bool& eventMark) const;
  uint32_t GetRawFrameSize() const { return engine_->raw_frame_bytes(); }
  // Bytes of one unit of kUnitWidth pixels at the frame-size section's pixel bits (taken as a
  // 16-bit value); 0 before the header was taken.
  uint32_t GetPixelUnitBytes() const;
  const Wk1PkvHed* Header() const { return engine_->Header(); }
  // The recording's block list once the header was taken (null before).
  virtual const CGnBlks* Blocks() const;
  const CFcParams& Params() const { return params_; }
  CFcDstFile* Writer() const { return writer_.get(); }
  CMclFc& Engine() const { return *engine_; }
  const FcPicture* CurrentPicture() const { return current_; }
  int32_t OutputWidth() const { return outWidth_; }
  int32_t OutputHeight() const { return outHeight_; }
  fcdl::CFcDstBuf& Preview() { return *preview_; }
  WkSI& Superimposition() { return *si_; }

  // The information texts; empty until a text builder is set.
  virtual std::string InfoText(bool chunkForm) const;

 protected:
  // The records a frame is converted from: `data` the frame's own; a converter whose stamps
  // come from elsewhere also takes the next record, the record holding the frame's stamp and
  // an argument for its frame information.
  struct FrameRecords {
    const uint8_t* data = nullptr;
    const uint8_t* second = nullptr;
    const uint8_t* alternative = nullptr;
    uint32_t arg = 0;
  };

  // Turn, mirror, frame rate, stamps and the writer, once the engine has the header.
  void OpenOutput(int flip, uint32_t recordRate, bool timeStamps);
  // The writer of the output type, its pictures width x height.
  std::unique_ptr<CFcDstFile> CreateWriter(int32_t width, int32_t height) const;
  // The raw buffers of the 16-bit outputs (types 6, 7 and 8), once the developed size is
  // known: bytes, the converter's buffer type and the samples per pixel; false (bytes 0) for
  // the other outputs.
  bool RawBufferSizes(size_t& bytes, int& bufferType, int& components) const;
  // Develops the frame (again with the automatic white balance when asked), cuts, scales and
  // mirrors it, marks it and hands it to the writer; the bytes the writer reports.
  int64_t DevelopFrame(int32_t block, int32_t frame, const FrameRecords& records, bool autoWhite);
  // Draws `si` onto the picture through its device context; raises when the drawing failed.
  template <class Si>
  void DrawOver(FcPicture& picture, Si& si) {
    DrawnOver(si.DrawOn(picture.Context(), picture.header.biWidth, picture.header.biHeight));
  }

  // Builds the colour engine of the conversion type from the header the frame reader holds
  // (the processor or card engine); raises the engine's exceptions.
  virtual void OpenEngine() { engine_->_open(); }

  // What the recording's header decides.
  // Whether the recording carries no white balance of its own.
  virtual bool NeedsAutoWhite() const;
  virtual void PrepareSuperimposition();
  // Hands the frame's record to the engine.
  virtual void LoadFrame(int32_t block, int32_t frame, const uint8_t* data);
  // The frame's information and superimposition over the developed picture.
  virtual void MarkFrame(FcPicture& picture, int32_t block, int32_t frame, const FrameRecords& records);

  CFcParams params_;
  std::unique_ptr<CMclFc> engine_;
  std::unique_ptr<fcdl::CFcDstBuf> preview_;
  std::unique_ptr<CFcDstFile> writer_;
  // The developed picture (the converter writes into its pixels) and the scaled or mirrored one.
  FcPicture first_, output_;
  const FcPicture* current_ = nullptr;
  std::vector<uint8_t> packed_;  // the current picture's packed rows, where they need packing
  std::vector<uint8_t> raw1_, raw2_;
  int components_ = 3;
  int rgbType_ = 0;
  int32_t devWidth_ = 0, devHeight_ = 0, outWidth_ = 0, outHeight_ = 0;
  int angle_ = 0, mirror_ = 0;
  uint32_t recordRate_ = 0;
  bool timeStamps_ = false;
  std::unique_ptr<WkSI> si_;

 private:
  // Raises when the superimposition could not be drawn.
  static void DrawnOver(bool drawn);
};

class CFcSDC : public CPkvFcBase {
 public:
  static constexpr int kBackEnd = 11;
  using CPkvFcBase::CPkvFcBase;
};
class CFcGPU : public CPkvFcBase {
 public:
  static constexpr int kBackEnd = 9;
  using CPkvFcBase::CPkvFcBase;
};
class WkFcSDC : public CFcSDC {
 public:
  using CFcSDC::CFcSDC;
};
class WkFcGPU : public CFcGPU {
 public:
  using CFcGPU::CFcGPU;
};
// The WK-1 converters: every WK model, the 2624 x 1928 12-bit frame buffer.
class Wk1FcSDC : public WkFcSDC {
 public:
  explicit Wk1FcSDC(const CFcParams& params, const ServerConfig& config = ServerConfig::V6());
};
class Wk1FcGPU : public WkFcGPU {
 public:
  explicit Wk1FcGPU(const CFcParams& params, const ServerConfig& config = ServerConfig::V6());
};

// Wk1FcGPU for conversion types 4, 7 and 8, else Wk1FcSDC.
std::unique_ptr<CPkvFcBase> MakeWk1Converter(const CFcParams& params, const ServerConfig& config = ServerConfig::V6());

}  // namespace zelov56
