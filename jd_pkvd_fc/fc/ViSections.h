#pragma once
// Vi recordings ("vi  ", "ZR2 ": removable-media scenes and recorded files of layout 0x3200)
// as their converters read them, and the Develix parameter block built from them.
//
// The recorded development settings come from the play section, which holds the recorder's
// recording block behind its 48-byte section head: among them the current colour-matrix
// preset and the eight presets' matrix entries. The level, offset and colour bytes, the
// gain-step values, the post-table parameter and the filter-pattern word and value have no
// known place in the Vi records: the views answer them as not recorded (zero bytes and
// values), so the converters develop with black level 0, the plain post table and filter
// pattern 1.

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
  std::array<int8_t, 3> GetLevelBytes(int t) const;
  std::array<int8_t, 2> GetOffsetBytes(int t) const;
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

  int GetPostTableParam() const { return 0; }
  int GetPatternWord() const { return 0; }
  int GetPatternValue() const { return 0; }
  // Four bytes of a gain step (0, 6, 12 dB); the first byte's low seven bits are its black
  // level.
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
