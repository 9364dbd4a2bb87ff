#pragma once
// The superimposed information of WK conversions: fcdl's item board (CSI) configured from the
// node's conversion settings, with the WK recording's texts (ID, model, camera ID, scene,
// trigger mode, shutter, recording rate, comment) and, per frame, the frame or time item, the
// block's trigger time, the measured shutter and the trigger and IRIG event marks.

#include <cstdint>
#include <string>

#include "fcdl/SiCsi.h"
#include "zelov56/FcDL/WkFrmInfo.h"
#include "zelov56/FcDL/WkPkvdHedBuf.h"
#include "zelov56/Util/FcParams.h"

namespace zelov56 {

// The superimposition settings of a node's conversion settings.
fcdl::SiSettings SiSettingsOf(const CFcParams& params);

class WkSI : public fcdl::CSI {
 public:
  explicit WkSI(const CFcParams& params);

  // Once per conversion, for pictures of width x height.
  void Prepare(const Wk1PkvHed& header, int32_t width, int32_t height, bool timeStamps);
  // The frame or time item, the trigger time, the shutter and the trigger mark of a frame.
  void UpdateFrameInfo(const WkFrmInfo& info, int32_t frame);
  // The IRIG and event marks of a frame (only with time stamps).
  void UpdateEventMarks(const WkFrmInfo& info);
  // Draws the items onto the picture of `dc`.
  bool DrawOn(platform::gdi::DC* dc, int32_t width, int32_t height);

  bool HasContent() const { return DrawFlag(); }
  const std::string& SetupShutter() const { return shutter_; }

 private:
  CFcParams params_;
  std::string shutter_;
};

}  // namespace zelov56
