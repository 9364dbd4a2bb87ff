#pragma once
// The design the JD, QV and WK graphics-card converters share: a family's processor converter
// `Family` (bookkeeping of selections, presets, sections, tone-curve object and enhancer) with
// the graphics-card side beside it. The stored frame goes to the card as it is; every setting
// becomes a parameter of the conversion object or a request to the worker; decompression,
// corrections, development, cropping and rotation happen on the card.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

#include "jd_pkvd_fc/fc/Enhancer.h"
#include "jd_pkvd_fc/fc/GPUBaseFc.h"
#include "jd_pkvd_fc/fc/SDCGamma.h"

namespace jd_pkvd_fc {

template <class Family>
class GPUFc : public Family, public GPUBaseFc {
 public:
  // Builds the family part, then checks the graphics environment (222 without a usable device).
  template <class... FamilyArgs>
  GPUFc(int interpolate, FamilyArgs&&... args) : Family(std::forward<FamilyArgs>(args)...), GPUBaseFc() {
    this->processorPlanes = false;
    this->interpolateType = interpolate;
  }

  // ---- geometry ----
  int SetConvOffs(int x, int y) override {
    const int w = this->convWidth, h = this->fsz->ToDispRows(this->convHeight);
    const int result = BaseFc::SetConvOffs(x, y);
    PutCropRect(x, y, w, h);
    return result;
  }
  void SetConvSize(int w, int h) override {
    const int x = this->convX, y = this->fsz->ToDispRows(this->convY);
    Family::SetConvSize(w, h);
    if (this->enhancer) {
      this->enhancer->SetImage(this->yData.data() + 2 * static_cast<size_t>(this->convWidth), this->convWidth,
                               this->convHeight);
      this->enhancer->ResizeKernels(3, 11);
    }
    PutCropRect(x, y, w, h);
  }
  bool SetRotate(int angle) override {
    const int16_t a = static_cast<int16_t>(angle);
    if (a != 0 && a != 90 && a != 180 && a != 270) return false;
    this->rotate = a;
    PutRotation(DeviceRotation(a));
    return true;
  }
  void GetBitmapInfo(BitmapInfoHeader& header) override { GPUBaseFc::GetBitmapInfo(header); }

  // ---- frames ----
  void SetImage(std::span<const uint8_t> frame) override {
    this->currentFrame = frame;
    UploadImage(frame.data(), static_cast<uint32_t>(frame.size()));
  }
  // The 24-bit bitmap of the conversion rectangle (rows of a turned bitmap padded to whole
  // groups of four pixels, as GetBitmapInfo says). The card hands its rows over back to back,
  // without padding; they are moved apart to the bitmap's row stride here (a turned row's
  // pixels after its padding at 270 degrees, as the processor converters place them) and the
  // padding blackened.
  void conv(uint8_t* bits) override {
    if (gpulib::CCudaFc* fc = Fc(); fc && fc->outputFormat != gpulib::kFormatDib24) {
      fc->outputFormat = gpulib::kFormatDib24;
      Tone().SetNarrowOutput(true);
      this->ApplyColorParams();
    }
    ConvImage(bits, BitmapBytes());
    BitmapInfoHeader h;
    GetBitmapInfo(h);
    const int width = std::abs(h.biWidth), rows = std::abs(h.biHeight);
    const gpulib::CCudaFc* fc = Fc();
    if (!fc || (this->rotation != 90 && this->rotation != 270)) {
      BaseFc::SpreadRows(bits, rows, size_t(3) * width, size_t(3) * width, width);
      return;
    }
    const size_t developed = size_t(3) * std::clamp(fc->cropBottom - fc->cropTop + 1, 0, width);
    const size_t stride = BaseFc::BitmapStride(width);
    const size_t lead = this->rotation == 270 ? size_t(3) * width - developed : 0;
    for (int r = rows - 1; r >= 0; --r) {
      uint8_t* row = bits + static_cast<size_t>(r) * stride;
      std::memmove(row + lead, bits + static_cast<size_t>(r) * developed, developed);
      std::memset(row, 0, lead);
      std::memset(row + lead + developed, 0, stride - lead - developed);
    }
  }
  int conv2(int type, void* target) override {
    const size_t pixels = size_t(this->convWidth) * this->convHeight;
    int format;
    size_t bytes;
    switch (type) {
      case 0: format = gpulib::kFormatRaw, bytes = pixels * 2; break;
      case 4: format = gpulib::kFormatMono16, bytes = pixels * 2; break;
      case 6: format = gpulib::kFormatRgb48, bytes = pixels * 6; break;
      default: return 333;
    }
    if (gpulib::CCudaFc* fc = Fc(); fc && fc->outputFormat != format) {
      fc->outputFormat = format;
      Tone().SetNarrowOutput(false);
      this->ApplyColorParams();
    }
    ConvImage(target, static_cast<uint32_t>(bytes));
    return 0;
  }
  // The bytes the bitmap of GetBitmapInfo takes.
  uint32_t BitmapBytes() {
    BitmapInfoHeader h;
    GetBitmapInfo(h);
    return static_cast<uint32_t>(size_t(3) * std::abs(h.biWidth) * std::abs(h.biHeight));
  }

  // ---- buffers and helpers ----
  void AllocBuffers() override {
    const size_t w = static_cast<size_t>(this->frameWidth), h = static_cast<size_t>(this->frameHeight);
    const size_t w4 = (w + 3) / 4 * 4, h4 = (h + 3) / 4 * 4;
    this->dibBuffer.assign(w4 * h4 * 3, 0);
    this->yData.assign(YDataSize(), 0);
    // The family's start-up still places its pixel objects on the working frame.
    this->workFrame.assign(w * (h + 2) + 2, 0);
  }
  void CreateToneCurves() override {
    for (auto& curve : this->toneCurve) curve.reset();
    this->toneCurve[1] = MakeTone(this->depth12 ? 12 : 10);
  }
  void CreateEnhancer() override {
    auto e = std::make_unique<SDCEnhance>();
    e->SetImage(this->yData.data() + 2 * static_cast<size_t>(this->frameWidth), this->frameWidth,
                this->frameHeight);
    e->ResizeKernels(3, 11);
    this->enhancer = std::move(e);
  }
  int16_t* GetWorkFrame() override {
    GetRawImage(this->yData.data(), ImageBytes(), this->fpnEnabled);
    return this->yData.data();
  }
  size_t GetWorkFrameBytes() const override { return ImageBytes(); }
  int16_t* GetYData() override {
    GetLuminanceImage(this->yData.data(), ImageBytes());
    return this->yData.data();
  }
  int16_t GetYMin() const override { return 16; }
  int16_t GetYMax() const override { return 255; }

  // Rebuilds the tone table from the selections and loads it with its clip range.
  void ApplyColorParams() override {
    if (!this->toneCurve[1] || !Fc()) return;
    SDCGamma& tone = Tone();
    const int gainKind = this->gainSel == 6 ? 2 : (this->gainSel == 12 ? 3 : 1);
    const int gammaType = this->gammaSel == 2 ? 2 : (this->gammaSel == 4 ? 3 : 1);
    const int kneeType = this->kneeSel == 1 ? 2 : 1;
    const int mode = ToneMode(this->lutSel);
    tone.SetMode(mode);
    tone.SetGammaType(gammaType);
    tone.SetKneeType(kneeType);
    tone.SetGainKind(gainKind);
    if (mode == 10) {
      const bool is12 = this->fsz->GetBitDepth() == 12;
      if (!is12) {
        this->lutWork.assign(1024, 0);
        for (size_t i = 0; i < 1024 && 4 * i < this->lutTable.size(); ++i) this->lutWork[i] = this->lutTable[4 * i] >> 2;
      }
      const std::vector<uint16_t>& table = is12 ? this->lutTable : this->lutWork;
      PutClipRange(0, tone.IsNarrowOutput() ? 255 : 65535);
      SetLut(table.data(), static_cast<uint32_t>((is12 ? 4096 : 1024) * 2));
      return;
    }
    tone.Build();
    PutClipRange(static_cast<uint16_t>(tone.GetLowValue()), static_cast<uint16_t>(tone.GetHighValue()));
    if (const uint16_t* t = tone.GetTable()) SetLut(t, static_cast<uint32_t>(tone.GetTableLength() * 2));
  }

  // ---- settings ----
  void SetContrast(int c) override {
    this->contrast = static_cast<int16_t>(c);
    PutContrast(c);  // contrast c / 100 on the card
  }
  void SetBrightness(int b) override {
    this->brightness = static_cast<int16_t>(b);
    PutBrightness(b);  // brightness b / 4 on the card
  }
  void SetAwbFrame() override {
    float r = 1, g = 1, b = 1;
    MeasureAwb(r, g, b);
    SetPreset(5, r, g, b);
    if (this->wbSel == 5 && !this->IsMonochrome()) PutWBGains(r, g, b);
  }
  void SetAwbSamplePos(int x, int y) override {
    BaseFc::SetAwbSamplePos(x, y);
    MeasureRect(x, y, this->awbSample->rangeW, this->awbSample->rangeH);
  }
  void SetAwbSampleRange(int w, int h) override {
    if (!this->IsMonochrome()) this->awbSample->SetRange(static_cast<int16_t>(w), static_cast<int16_t>(h));
    MeasureRect(this->awbSample->x, this->awbSample->y, w, h);
  }
  void SetWB(int sel) override {
    BaseFc::SetWB(sel);
    if (!this->IsMonochrome()) PutPreset(this->wbSel);
  }
  void SetWBGainR(double x) override { SetGainOf(0, x); }
  void SetWBGainG(double x) override { SetGainOf(1, x); }
  void SetWBGainB(double x) override { SetGainOf(2, x); }
  void SetChromaSel(int a) override {
    if (!this->IsMonochrome()) this->chromaSel = this->chroma = static_cast<int16_t>(a);
    PutChroma(a);
  }
  void SetChromaGain(int a) override {
    if (!this->IsMonochrome()) this->chromaGain = this->chroma = static_cast<int16_t>(a);
    PutChroma(a);
  }
  void SetHue(int a) override {
    if (!this->IsMonochrome()) this->hue = this->hueInEffect = static_cast<int16_t>(a % 360);
    PutHue(a);
  }
  void SetDefectMode(int m) override {
    this->defect.mode = m;
    if (gpulib::CCudaFc* fc = Fc()) fc->defectCorrection = m == 2 ? 1 : 0;
  }
  void SetEnableLPF(uint8_t on) override {
    this->lpfEnabled = on != 0;
    if (gpulib::CCudaFc* fc = Fc()) fc->detailFlag = on ? 1 : 0;
  }
  void SetGain(int sel) override {
    BaseFc::SetGain(sel);
    this->ApplyColorParams();
  }
  bool SetCustomLut(int max, int min, int gamma) override {
    if (!this->toneCurve[1]) return false;
    Tone().SetCustomCurve(static_cast<uint16_t>(int16_t(min)), static_cast<uint16_t>(int16_t(max)), gamma / 100.0f);
    if (this->GetLutSel() == 2) this->ApplyColorParams();
    return true;
  }
  bool GetCustomLut(int& max, int& min, int& gamma) override {
    if (!this->toneCurve[1]) return false;
    max = Tone().GetCustomInMax();
    min = Tone().GetCustomInMin();
    gamma = static_cast<int>(Tone().GetCustomGamma() * 100);
    return true;
  }
  void SetEnh(int level) override {
    this->enhSel = level;
    if (this->enhancer) {
      this->enhancer->SetLevel(level);
      TakeCoefficients();
    }
    SendCoefficients();
  }
  void SetMatrixCorrect(int on) override {
    this->matrixCorrect = on;
    if (gpulib::CCudaFc* fc = Fc()) fc->matrixFlag = on != 0 ? 1 : 0;
  }
  bool RgbToRbGain(double r, double g, double b, double& rOut, double& bOut) override {
    return GPUBaseFc::RgbToRbGain(r, g, b, rOut, bOut);
  }
  bool RbToRgbGain(double r, double b, double& rOut, double& gOut, double& bOut) override {
    return GPUBaseFc::RbToRgbGain(r, b, rOut, gOut, bOut);
  }
  void SetFpnBlackOffset(uint16_t v) override {
    this->fpnBlackOffset = v;
    if (gpulib::CCudaFc* fc = Fc()) fc->userOffset = static_cast<int16_t>(v);
  }
  void SetLutSel(int sel) override {
    this->lutSel = static_cast<int16_t>(sel);
    this->ApplyColorParams();
    const int mode = ToneMode(this->lutSel);
    if (SkipsRangeCode(mode)) return;
    PutLutRangeCode(mode == 7 ? 1 : (mode == 9 ? 6 : (mode == 10 ? 7 : 0)));
  }
  int SetLutTable(int count, const uint16_t* entries) override {
    const int copied = BaseFc::SetLutTable(count, entries);
    if (copied) this->ApplyColorParams();
    return copied;
  }
  int GetInterpolateType() override { return this->interpolateType; }
  bool SetInterpolateType(int type) override {
    this->interpolateType = type;
    if (gpulib::CCudaFc* fc = Fc()) fc->interpolateType = type;
    SendCoefficients();
    return true;
  }

  // Added operation: the recording's defect list to the card.
  virtual int SetDefectPoints() = 0;
  using GPUBaseFc::SetDefectPoints;

  float coef3[3] = {};
  float coef11[11] = {};

 protected:
  // The device's rotation of a converter angle.
  virtual int DeviceRotation(int angle) const { return angle; }
  virtual std::unique_ptr<CGamma> MakeTone(int bits) const { return std::make_unique<SDCGamma>(bits); }
  // Whether SetLutSel leaves the range code alone for the tone mode.
  virtual bool SkipsRangeCode(int) const { return false; }
  virtual size_t YDataSize() const { return size_t(this->frameHeight + 4) * this->frameWidth; }

  SDCGamma& Tone() { return *static_cast<SDCGamma*>(this->toneCurve[1].get()); }
  static int ToneMode(int lutSel) { return lutSel == 1 ? 7 : (lutSel == 2 ? 9 : (lutSel == 3 ? 10 : 4)); }
  // The raw or luminance request's byte count: the frame's display rows, never more than yData.
  uint32_t ImageBytes() const {
    const size_t rows = static_cast<size_t>(std::max(0, this->fsz->ToDispRows(this->frameHeight)));
    return static_cast<uint32_t>(std::min(rows * this->frameWidth * 2, this->yData.size() * 2));
  }
  void TakeCoefficients() {
    const auto& v = this->enhancer->GetKernelA();
    const auto& h = this->enhancer->GetKernelB();
    for (size_t k = 0; k < 3; ++k)
      coef3[k] = k < v.weights.size() && v.divisor ? float(int16_t(v.weights[k])) / float(v.divisor) : 0.0f;
    for (size_t k = 0; k < 11; ++k)
      coef11[k] = k < h.weights.size() && h.divisor ? float(int16_t(h.weights[k])) / float(h.divisor) : 0.0f;
  }
  void SendCoefficients() {
    if (!Fc()) return;
    const int level = this->enhancer ? this->enhancer->GetLevel() : 0;
    SetEnhanceCoef(coef3, sizeof coef3, coef11, sizeof coef11,
                   CEnhance::GetCoringLevel(this->interpolateType, level, this->depth12 != 0));
  }
  void SetPreset(int p, double r, double g, double b) {
    WBParam& w = this->wbPreset[static_cast<size_t>(p)];
    w.red = r;
    w.green = g;
    w.blue = b;
  }
  void PutPreset(int p) {
    const WBParam& w = this->wbPreset[static_cast<size_t>(p) & 7];
    PutWBGains(float(w.red), float(w.green), float(w.blue));
  }
  // Rectangle measurement into preset 0; the rectangle cut to the frame.
  void MeasureRect(int x, int y, int w, int h) {
    if (x + w > this->frameWidth) w = this->frameWidth - x;
    if (y + h > this->frameHeight) h = this->frameHeight - y;
    float r = 1, g = 1, b = 1;
    MeasureAwbRect(x, y, w, h, r, g, b);
    SetPreset(0, r, g, b);
    if (this->wbSel == 0 && !this->IsMonochrome()) PutWBGains(r, g, b);
  }
  void SetGainOf(int channel, double x) {
    if (this->IsMonochrome()) return;
    const int p = this->wbSel == 5 ? 5 : 0;
    WBParam& w = this->wbPreset[static_cast<size_t>(p)];
    (channel == 0 ? w.red : (channel == 1 ? w.green : w.blue)) = x;
    if (this->wbSel == p) this->ApplyColorParams();
    if (this->wbSel == 0 || this->wbSel == 5) PutPreset(this->wbSel);
  }
};

}  // namespace jd_pkvd_fc
