#pragma once
// The QV and WK recordings as their converters read them. Both families keep the display
// parameters in the play section: the set-up word at 160 (colour kind in bits 0..3, read-out
// type in bits 4..7, read-out flags in bits 14 and 15), the development selections, the colour
// matrix with its switch word, the custom tone curve and the block flags. The QV record holds
// them from 1536 on; the WK record in its 400-byte parameter block, whose offsets are those of
// the QV record less 1536, and which adds the white-detection limits, the knee words and the
// optical-black switch.

#include <array>
#include <cstdint>
#include <string>

#include "jd_pkvd_fc/fc/FcSections.h"
#include "jd_pkvd_fc/fc/WkParamRecord.h"

namespace jd_pkvd_fc {

class BasePlay;
class QvPlay;
class WkBasePlay;
class CfszdtFsz;
class WkFsz;

// Display parameters of a QV or WK recording.
class QvWkFcPlay : public FcPlay {
 public:
  int GetColorKind() const override { return SetupWord() & 0x0F; }
  int GetWBSel() const override;
  int GetGainSel() const override;
  int GetEnhSel() const override;
  int GetGammaSel() const override;
  int GetKneeSel() const override;
  int GetChromaSel() const override;
  int GetLutSel() const override;

  // The device type as the section carries it.
  const std::string& GetDeviceType() const;
  int GetReadoutType() const { return (SetupWord() >> 4) & 0x0F; }
  int GetReadoutFlag() const { return (SetupWord() >> 15) & 1; }
  int GetReadoutFlag2() const { return (SetupWord() >> 14) & 1; }
  // The recorded knee (dynamic-range) mode, 0 when not in effect.
  virtual int GetKneeMode() const = 0;
  // Bit 0 of the matrix word: whether the recorded colour matrix applies.
  int GetMatrixSwitch() const;
  // The recorded custom tone curve's minimum and maximum; true when its gamma word is not 0.
  bool GetCustomCurve(int& min, int& max) const;
  int GetCustomGamma() const;
  // Bit 3 of the block's flags word: the correction set of the block's even frames.
  int GetBlockFpnPhase(int block) const;
  // The nine signed colour-matrix values after the switch word; true when any is non-zero.
  bool GetMatrixData(std::array<int32_t, 9>& m) const;

 protected:
  explicit QvWkFcPlay(const BasePlay& play) : play_(play) {}
  uint16_t SetupWord() const;
  // Byte and big-endian word of the parameter block (QV: record offset - 1536).
  virtual uint8_t P8(size_t offset) const = 0;
  uint16_t P16(size_t offset) const {
    return static_cast<uint16_t>((P8(offset) << 8) | P8(offset + 1));
  }

  const BasePlay& play_;
};

class QvFcPlay final : public QvWkFcPlay {
 public:
  explicit QvFcPlay(const QvPlay& play);
  int GetWBGainR(int preset) const override { return WbGain(preset, 0); }
  int GetWBGainG(int preset) const override { return WbGain(preset, 1); }
  int GetWBGainB(int preset) const override { return WbGain(preset, 2); }
  // The effective dynamic-range mode (0 while frames are straddled).
  int GetKneeMode() const override;
  // The six recorded white-detection limit bytes; true when any is non-zero.
  bool GetWhiteLimitBytes(std::array<uint8_t, 6>& bytes) const;

 private:
  uint8_t P8(size_t offset) const override;
  int WbGain(int preset, size_t colour) const;
  const QvPlay& qv_;
};

class WkFcPlay final : public QvWkFcPlay {
 public:
  // The play section is the reader's own object: SetPlayTimeParam changes it.
  explicit WkFcPlay(WkBasePlay& play);
  int GetWBGainR(int preset) const override;
  int GetWBGainG(int preset) const override;
  int GetWBGainB(int preset) const override;
  // The dynamic-range mode when the knee flag (the first knee word) is set, else 0.
  int GetKneeMode() const override;
  // 4 when the recording asks for the optical-black clamp (bit 2 of the word at 250), else 0.
  int GetRecordedObCorrection() const { return P16(250) & 4; }
  // Stores and answers 10 - value for 0..10 (taken modulo 65536), 10 otherwise.
  int SetPlayTimeParam(int value) const;

  // The parameter record's blocks in host order.
  WkKneeWords GetKneeWords() const;
  WkKneeBlock GetKneeBlock() const;
  WkRecordBlock GetRecordBlock() const;
  bool GetWhiteDetection(int16_t (&limits)[6]) const;
  // The three knee values of the WK tone curve.
  WkKneeParameters GetKneeParameters() const;

 private:
  uint8_t P8(size_t offset) const override;
  WkBasePlay& wk_;
};

// Frame geometry of a QV or WK recording: rows map one to one; WK adds the image area without
// the optical-black columns and rows and the full-frame switch.
class QvWkFcFsz final : public FcFsz {
 public:
  explicit QvWkFcFsz(const CfszdtFsz& fsz, WkFsz* wk = nullptr) : fsz_(fsz), wk_(wk) {}
  int GetFrameWidth() const override;
  int GetFrameHeight() const override;
  int GetDispWidth() const override;
  int GetDispHeight() const override;
  int GetBitDepth() const override;
  int ToDispRows(int n) const override { return n; }
  int ToSensorRows(int y) const override { return y; }
  bool GetVerticalStretch() const override { return false; }

  bool IsWk() const { return wk_ != nullptr; }
  int GetImageAreaWidth() const;
  int GetImageAreaHeight() const;
  bool IsFullFrame() const;
  void SetFullFrame(bool on) const;

 private:
  const CfszdtFsz& fsz_;
  WkFsz* wk_;
};

}  // namespace jd_pkvd_fc
