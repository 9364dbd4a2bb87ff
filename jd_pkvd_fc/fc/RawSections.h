#pragma once
// A raw camera file as its converters read it: the frame-access object gives the development
// settings (a colour recording has the standard filter arrangement, colour kind 2; a
// monochrome one colour kind 1) and the frame-size object the geometry, rows one to one.

#include "jd_pkvd_fc/fc/FcSections.h"

namespace jd_pkvd_fc {

class RawPlay;
class BaseFsz;

class RawFcPlay final : public FcPlay {
 public:
  explicit RawFcPlay(const RawPlay& play) : play_(play) {}
  int GetColorKind() const override;
  int GetWBSel() const override;
  int GetWBGainR(int preset) const override;
  int GetWBGainG(int preset) const override;
  int GetWBGainB(int preset) const override;
  int GetGainSel() const override;
  int GetEnhSel() const override;
  int GetGammaSel() const override;
  int GetKneeSel() const override;
  int GetChromaSel() const override;
  int GetLutSel() const override;

 private:
  const RawPlay& play_;
};

// Frame geometry from a frame-size object whose rows map one to one (raw files, version 4).
class PlainFcFsz final : public FcFsz {
 public:
  explicit PlainFcFsz(const BaseFsz& fsz) : fsz_(fsz) {}
  int GetFrameWidth() const override;
  int GetFrameHeight() const override;
  int GetDispWidth() const override;
  int GetDispHeight() const override;
  int GetBitDepth() const override;
  int ToDispRows(int n) const override { return n; }
  int ToSensorRows(int y) const override { return y; }
  bool GetVerticalStretch() const override { return false; }

 private:
  const BaseFsz& fsz_;
};

}  // namespace jd_pkvd_fc
