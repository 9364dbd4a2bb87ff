#pragma once
// Vi recordings ("vi  ", "ZR2 ": removable-media scenes and recorded files of layout 0x3200)
// as their converters read them, and the Develix parameter block built from them.
//
// The recorded development settings come from the play section, which holds the recorder's
// recording block behind its 48-byte section head: the current colour-matrix preset and the
// eight presets' matrix entries, the tone sets of the gamma selections, the aperture sets of
// the enhancement selections and the gains of the colour differences. The frame-size section
// holds the recorder's frame-size block behind its head: the size mode and frame rate that
// choose the filter pattern, the black offset the post table adds, and the level tables of the
// three gain settings.

#include <array>
#include <cstdint>
#include <string>

#include "jd_pkvd_fc/fc/FcSections.h"

namespace jd_pkvd_fc {

class ViPlay;
class ViFsz;

class ViFcPlay final : public FcPlay {
 public:
  explicit ViFcPlay(const ViPlay& play) : play_(play) {}
  // Colour unless the colour field (at 716) marks a monochrome scene.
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
  int GetLutSel() const override { return -1; }

  // The recorded colour-matrix preset (16-bit at 686 of the recording block).
  int GetCurrentPreset() const;
  // The preset's 24-byte matrix entry (twelve flags and magnitude pairs, from 1240 of the
  // recording block); false for a preset outside the eight the record holds.
  bool GetMatrixEntry(int preset, std::array<uint8_t, 24>& entry) const;
  // The tone set of the gamma setting t (0, 2 or 4): luminance gamma index, chroma gamma index
  // and chroma black index; zeros for another t.
  std::array<int8_t, 3> GetLevelBytes(int t) const;
  // The gains of the two colour differences for the chroma t = 100; zeros for another t.
  std::array<int8_t, 2> GetOffsetBytes(int t) const;
  // The aperture set of the enhancement setting t (0, 2, 4 or 6): horizontal low gain,
  // horizontal high gain and vertical gain; zeros for another t.
  std::array<int8_t, 3> GetColourBytes(int t) const;

 private:
  const ViPlay& play_;
};

class ViFcFsz final : public FcFsz {
 public:
  explicit ViFcFsz(const ViFsz& fsz) : fsz_(fsz) {}
  int GetFrameWidth() const override;
  int GetFrameHeight() const override;
  int GetDispWidth() const override;
  int GetDispHeight() const override;
  int GetBitDepth() const override { return 8; }
  int ToDispRows(int n) const override;
  int ToSensorRows(int y) const override;
  bool GetVerticalStretch() const override { return false; }

  // The black offset the post table adds (signed 16-bit at 180).
  int GetPostTableParam() const;
  // The size mode (16-bit at 52) and the frame rate (16-bit at 54) that choose the filter
  // pattern.
  int GetPatternWord() const;
  int GetPatternValue() const;
  // The first four bytes of the level table that the gain step (0, 6, 12 dB) selects; the first
  // byte's low seven bits are its black level. Zeros for another step.
  std::array<uint8_t, 4> GetGainStepValues(int step) const;

 private:
  const ViFsz& fsz_;
};

// The 512-byte little-endian development parameter block of a Vi recording. Its colour
// matrix holds ViCoefficients.
std::array<uint8_t, 512> BuildViDspBlock(const ViFcPlay& play, const ViFcFsz& fsz);

// The four-colour coefficients (three rows of four) of the current preset's matrix entry, or
// the pen camera's where the recorded preset names no entry.
std::array<int8_t, 12> ViCoefficients(const ViFcPlay& play);

// The demosaic coefficient of a matrix pair: trunc(trunc(+-m / 2^(f & 3)) / 4), negative when
// bit 2 of f is set.
int8_t ViMatrixCoefficient(uint8_t flags, uint8_t magnitude);

}  // namespace jd_pkvd_fc
