#pragma once
// The superimposition of a conversion: the item board configured once from the node's
// conversion settings and the recording's sections (nickname, ID, device type, CID, scene,
// trigger mode, shutter, recording rate, comment, picture, display type, size class and the
// grey scheme of the grey outputs), then updated and drawn for every converted frame (frame
// number or time, trigger time, shutter of the frame, event mark). The raw outputs get
// nothing drawn.

#include <cstdint>
#include <string>

#include "common/SpiParam.h"
#include "fcdl/FrameInfo.h"
#include "fcdl/GnBlks.h"
#include "fcdl/SiRInf.h"
#include "fcdl/SiSettings.h"
#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/GenSections.h"
#include "jd_pkvd_fc/pkvd/JdPlay.h"
#include "platform/gdi/DeviceContext.h"

namespace fcdl {

class CPkvHedBuf;

// The recording's parts the configuration reads; any may be missing (its items keep their
// initial texts). Borrowed: they must outlive the superimposition.
struct SiSources {
  const jd_pkvd_fc::JdGen* gen = nullptr;
  const jd_pkvd_fc::JdPlay* play = nullptr;
  const jd_pkvd_fc::JdFsz* fsz = nullptr;
  const CGnBlks* blocks = nullptr;
};
SiSources SourcesOf(const CPkvHedBuf& header);

// A bottom-up, uncompressed DIB section of one plane for a converted frame; `bits` receives
// the pixel pointer. Null for a size below 1 or an unsupported bit count.
platform::gdi::BitmapPtr CreateFrameDib(int32_t width, int32_t height, int bitCount, void** bits);

// The corner picture: the file read by the suite's picture loader (BMP, JPEG, TIFF, PNG or
// GIF, of a bounded size) and scaled with half-tones to the width of the size index (0, 1, 2: small,
// middle, large; other: its own width) and the height in proportion. Null when the file gives
// no picture or the scaled size is empty or beyond the largest picture side.
platform::gdi::BitmapPtr LoadSiPicture(const SiSettings& settings);

class CSI : public SiRInf {
 public:
  explicit CSI(const SiSettings& settings);
  ~CSI() override;

  // Output types that get no superimposition (16-bit and 48-bit TIFF), and those drawn in
  // grey and white (8-bit TIFF, grey BMP, grey AVI).
  static bool IsRawOutput(int32_t fileType) { return fileType == 6 || fileType == 7 || fileType == 8; }
  static bool IsGreyOutput(int32_t fileType) { return fileType == 1 || fileType == 3 || fileType == 10; }

  // Sets the items from the settings and the recording for frames of width x height.
  virtual void Configure(const SiSources& sources, int32_t width, int32_t height);
  // The per-frame texts: shutter, event mark, frame item and trigger time.
  virtual void UpdateFrame(const JdFrameInfo& info);
  // One converted frame, as the converter does it: nothing without the draw flag; else the
  // target and layout, the per-frame texts when a display type is set and `info` is given,
  // then the drawing. False only when the drawing failed (reported to the error handler).
  bool Superimpose(platform::gdi::DC* dc, int32_t width, int32_t height, const JdFrameInfo* info);

  bool DrawFlag() const { return draw_ != 0; }
  const std::string& FileShutterText() const { return shutter_; }
  const pelmora::CSpiParam& SpiParam() const { return spi_; }
  const SiSettings& Settings() const { return params_; }

  // The shutter item's value for a shutter text: a leading number of 1000 or more is written
  // as that number (at most 99999) with "us"; any other text is kept.
  static std::string ShutterValueText(const std::string& text);

 private:
  void ApplyDisplayType(uint32_t type);
  void ApplyGreyColours();

  SiSettings params_;
  pelmora::CSpiParam spi_;
  uint8_t draw_ = 0;
  std::string shutter_;
  const CGnBlks* blocks_ = nullptr;
  int32_t recordingRate_ = 0;
};

// The superimposition every camera model's converter owns.
class JdSI : public CSI {
 public:
  using CSI::CSI;
};

}  // namespace fcdl
