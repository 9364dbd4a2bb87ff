#include "jd_pkvd_fc/fc/RawSections.h"

#include "jd_pkvd_fc/pkvd/RawCameraFile.h"

namespace jd_pkvd_fc {

int RawFcPlay::GetColorKind() const { return play_.GetMode() == 0 ? 1 : 2; }
int RawFcPlay::GetWBSel() const { return play_.GetWhiteBalance(); }
int RawFcPlay::GetWBGainR(int preset) const { return play_.GetWBGainR(preset); }
int RawFcPlay::GetWBGainG(int preset) const { return play_.GetWBGainG(preset); }
int RawFcPlay::GetWBGainB(int preset) const { return play_.GetWBGainB(preset); }
int RawFcPlay::GetGainSel() const { return play_.GetGain(); }
int RawFcPlay::GetEnhSel() const { return play_.GetEnhance(); }
int RawFcPlay::GetGammaSel() const { return play_.GetGamma(); }
int RawFcPlay::GetKneeSel() const { return play_.GetKnee(); }
int RawFcPlay::GetChromaSel() const { return play_.GetChroma(); }
int RawFcPlay::GetLutSel() const { return play_.GetLutSel(); }

int PlainFcFsz::GetFrameWidth() const { return fsz_.GetWidth(); }
int PlainFcFsz::GetFrameHeight() const { return fsz_.GetHeight(); }
int PlainFcFsz::GetDispWidth() const { return fsz_.GetDispWidth(); }
int PlainFcFsz::GetDispHeight() const { return fsz_.GetDispHeight(); }
int PlainFcFsz::GetBitDepth() const { return fsz_.GetPixelBitLength(); }

}  // namespace jd_pkvd_fc
