#pragma once
// The superimposed information of QV conversions: fcdl's item board configured from the node's
// conversion settings, with the QV recording's texts (ID, model, camera ID, scene, trigger mode,
// shutter, recording rate or sync source, comment) and, per frame, the frame or time item (to
// the microsecond), the reference date-time, the measured shutter and the trigger and lock
// marks from the frame's 32-byte stamp record.

#include <cstdint>
#include <string>

#include "fcdl/SiCsi.h"
#include "zelov56/FcDL/QvFrmInfo.h"
#include "zelov56/FcDL/QvPkvdHedBuf.h"
#include "zelov56/Util/FcParams.h"

namespace zelov56 {

class QvSI : public fcdl::CSI {
 public:
  explicit QvSI(const CFcParams& params);

  // Once per conversion, for pictures of width x height.
  void Prepare(const QvPkvHed& header, int32_t width, int32_t height);
  // The lock and IRIG marks of the frame's stamp record (only with usable stamps).
  void UpdateLock(const QvFrameInfo& info, bool irig);
  // The frame or time item, the reference date-time, the shutter and the trigger mark of a
  // frame whose converted number is `frame`.
  void UpdateFrame(const QvFrameInfo& info, int32_t frame);
  bool DrawOn(platform::gdi::DC* dc, int32_t width, int32_t height);

  // The recording-rate item: the conversion rate below the recorded rate, "EST1" or "EST2" by
  // the EST mode, else the recorded rate.
  static std::string RateItemText(uint32_t recordRate, uint32_t convRate, int estMode);
  // The set-up shutter text: an "OPEN" shutter converted at a rate below the recorded one shows
  // the recorded rate in thousands ("%0.4gk"); any other text stays.
  static std::string ShutterItemText(const std::string& shutter, uint32_t recordRate, uint32_t convRate);
  // The frame item's label and value for a time mode.
  static std::pair<std::string, std::string> FrameItemText(int timeMode, const QvFrameInfo& info, int32_t frame);

 private:
  // The per-frame texts of JD frames do not fit a QV frame: that overload stays out of reach.
  using fcdl::CSI::UpdateFrame;
  CFcParams params_;
  std::string shutter_;
};

}  // namespace zelov56
