#pragma once
// The QV family's processor converter: decompresses the stored frame with the decompressor of
// the recording's device type, corrects fixed-pattern noise (per-block choice between two
// correction sets) and the defect pixels the correction data marks, demosaics with the
// recorded colour matrix and develops in 16-bit integer arithmetic. It is also the base of the
// WK processor converter and of the QV Develix converter.
//
// Built over QV or WK section views (QvWkSections.h); init refuses (BaseFcException 213) a
// recording without fixed-pattern section and (225) a DE-5 recording whose read-out type has no
// decompressor, so no converter develops frames it cannot read.

#include <cstdint>
#include <memory>

#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/fc/C8064QvFc.h"

namespace jd_pkvd_fc {

class QvWkFcPlay;
class QvWkFcFsz;
class QvWkFpn;

class QvFc : public BaseFc {
 public:
  // `sections.play` and `.fsz` must be QV or WK views; `dsp` may be null.
  QvFc(const FcSections& sections, int conversionClass);
  ~QvFc() override;

  void init() override;
  void init2() override;
  // Throws BaseFcException 225 when the frame cannot be decompressed (short frame, no
  // decompressor) or the conversion rectangle leaves the frame.
  void SetImage(std::span<const uint8_t> frame) override;
  // Throws BaseFcException 225 when the current frame was not developed into planes (no
  // SetImage yet, or the demosaic was switched off): earlier planes are never shown again.
  void conv(uint8_t* bits) override;
  void CreateToneCurves() override;
  void CreateEnhancer() override;
  void CreateLutTables() override;
  void ApplyColorParams() override;
  int16_t GetPkvdPixel(int x, int y) override;
  int16_t GetFpnPixel(int x, int y) override;
  int16_t GetPixelFilter(int x, int y) override;
  bool DecodeFrameTo(std::span<int16_t> target) override;
  void SetGamma(int sel) override;
  void SetKnee(int sel) override;
  void SetEnh(int level) override;
  // Registry value "AWBKindQV" is 1.
  bool GetAwbKind() override;
  FpnFilter* CreateFpnFilterA() override;
  FpnFilter* CreateFpnFilterB() override;
  void SetCurrentFrame(int block, int frame) override;
  void SetFpnFrameParam(int value) override;

  virtual void SetOrderWord(uint16_t value) { orderWord = value; }
  virtual uint16_t GetOrderWord() const { return orderWord; }
  virtual int16_t GetLutSelection() const { return lutSel; }

  // False without a general section; else true unless the recorder is one of "qv1 ", "qv3 ",
  // "KB7_", "qv1f" with a version below 0x10D00.
  bool HasWhiteDetection() const;
  // Demosaic phases and filter codes of a colour kind.
  static void PhaseOfColorKind(int colorKind, int& columnPhase, int& rowPhase);
  static int16_t FilterCode(int colorKind, int x, int sensorRow);

  std::unique_ptr<C8064QvFc> decompressor;
  uint16_t orderWord = 0;

 protected:
  // The recorded colour matrix and custom tone curve (init step 8).
  void ApplyRecordedColour();
  // The steps of init after the base initialisation: decompressor, correction window and
  // black level, the defects the correction data marks, recorded colour, filter phase.
  void InitFrameCorrection();
  virtual void CreateDecompressor();
  virtual void AfterDecompressor() {}
  void SetColourPhase();
  // Columns the conversion rectangle is shifted by (the WK optical-black columns).
  virtual int ColumnShift() const { return 0; }

  const QvWkFcPlay& qvPlay;
  const QvWkFcFsz& qvFsz;
  const QvWkFpn* qvFpn;
  const int16_t* developed_ = nullptr;
};

}  // namespace jd_pkvd_fc
