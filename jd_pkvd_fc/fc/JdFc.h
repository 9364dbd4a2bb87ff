#pragma once
// The JD family's processor converter: decompresses the packed 10-bit (or T4) frame, corrects
// fixed-pattern noise and defective pixels, demosaics, applies input gains, tone curves,
// luminance and colour-difference separation, enhancement, brightness, contrast, chroma and
// hue, and writes a 24-bit bottom-up bitmap turned by the current rotation. It is also the base
// of the JD Develix converter, which keeps its decompression, curves and parameter rules.

#include <array>
#include <memory>

#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/fc/C8064Fc.h"

namespace jd_pkvd_fc {

class JdFc : public BaseFc {
 public:
  // Conversion class 0 shows the mosaic without interpolation, 1 interpolates.
  JdFc(const FcSections& sections, int conversionClass, int matrixCorrect);
  ~JdFc() override;

  void init() override;
  // Throws BaseFcException 225 when the frame holds fewer bytes than one stored frame or the
  // conversion rectangle does not lie inside the frame.
  void SetImage(std::span<const uint8_t> frame) override;
  void conv(uint8_t* bits) override;
  void CreateToneCurves() override;
  void CreateEnhancer() override;
  void CreateLutTables() override;
  void ApplyColorParams() override;
  void SetEnh(int level) override;
  void SetGamma(int sel) override;
  void SetKnee(int sel) override;
  int16_t GetPkvdPixel(int x, int y) override;
  int16_t GetFpnPixel(int x, int y) override;
  int16_t GetPixelFilter(int x, int y) override;
  // Unpacks and corrects the current frame into frameWidth x frameHeight samples.
  bool DecodeFrameTo(std::span<int16_t> target) override;
  // The same pixel access under the colour processor's own names: the raw sample of the current
  // frame, the corrected work-image sample, the colour-filter code and the corrected frame.
  int16_t GetRawPixel(int x, int y) { return GetPkvdPixel(x, y); }
  int16_t GetWorkPixel(int x, int y) { return GetFpnPixel(x, y); }
  int16_t GetColourCode(int x, int y) { return GetPixelFilter(x, y); }
  bool DecompressTo(std::span<int16_t> target) { return DecodeFrameTo(target); }
  // Collects the zero samples of the working frame as defect points and hands them to the
  // defect correction; returns how many were found.
  virtual int CollectZeroPixels();

  // Reverses the order of `rows` rows of `width` samples in place.
  static void FlipRows(int16_t* image, int rows, int width);
  // The enhancement level of an enhancement setting.
  static int EnhanceLevel(int setting);

  const C8064Fc* GetDecompressor() const { return decompressor.get(); }

 protected:
  bool IsJdq5() const;
  bool IsJd4Device() const;
  bool IsJdp5() const;
  // Decompression and the per-frame corrections that every JD back end shares.
  void TakeFrame(std::span<const uint8_t> frame);
  // TakeFrame's decompression and correction a band of rows at a time, where both go row by row;
  // false, with nothing done, for the frames that take them one after the other.
  bool TakeFrameInBands(std::span<const uint8_t> frame, bool hadFrame);
  // The zero samples of the working frame in sensor coordinates and the sensor area size.
  std::vector<DefectPoint> FindZeroPixels(int& areaWidth, int& areaHeight);

  std::unique_ptr<C8064Fc> decompressor;
  bool frameSeen = false;

 protected:
  // Runs the development that SetImage left for conv, when it is still to be done.
  void FinishDevelopment() override;

 private:
  // Develops the current frame into the planes; the demosaic, filter and gains of the usual
  // filter are left for conv (taken with the colour passes in one job), `later` allowing.
  void DevelopPlanes(bool later);
  // The development SetImage left for conv: the rectangle and the gains it was asked with.
  struct PendingDevelopment {
    bool pending = false;
    int x = 0, y = 0, w = 0, h = 0;
    int gains[3] = {};
    int denominator = 0;
  };
  // Whether the pending development still fits the converter's rectangle and filter.
  bool PendingFits() const;
  PendingDevelopment pending_;
  // The developed red, green and blue planes (convWidth x convHeight each).
  int16_t* developed_ = nullptr;
  std::vector<uint16_t> rowScratch_;  // rows of the colour passes
};

}  // namespace jd_pkvd_fc
