#pragma once
// The Develix back end shared by the QV, WK, F2, raw, Vi and version-4 converters: a family's
// processor converter (or converter core) `Base` with the Develix binding beside it. The
// processor side decompresses and corrects the frame; Develix demosaics, corrects defects and
// colours and writes the bitmap. Every setter passes its value to the open development handle
// in the library's scale and writes a trace line headed by the converter's name.
//
// The library calls of a family's initialisation go through Check: the first refusal fails
// init (BaseFcException 218 naming the call) rather than leaving a converter that would
// develop a wrong frame. A refused development or white-balance measurement is reported.

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/fc/DevelixDll.h"
#include "jd_pkvd_fc/fc/JdSDCFc.h"
#include "ulvolib/Utility/ulvoException.h"

namespace jd_pkvd_fc {

// What a family's Develix converter does differently from the common form.
struct SDCFeatures {
  const char* name = "SDCFc";  // class name in trace lines and exceptions
  bool libraryLut = false;     // lookup-table selection, table and custom curve reach Develix
  bool binning = false;        // binning type through Develix (else -1 and refused)
  bool sd2rgb = false;         // conv2 develops RGB planes (else 333)
  bool yDataConvSize = false;  // luminance of the conversion rectangle (else the whole frame)
  bool roundWidth = false;     // GetBitmapInfo rounds the width to 4 in every orientation
  bool colourOnlyGain = false; // the gain reaches Develix only for colour recordings
  const char* frameWb2Missing = "not support sdp_get_frame_wb2";
  int frameWb2MissingCode = 217;
  // Chroma gain and hue reach the library also for monochrome recordings (stored only for
  // colour ones).
  bool monochromeChromaSent = false;
  // The class SetAwbFrame's trace line names (`name` when null).
  const char* awbFrameTraceName = nullptr;
  // SetGain traces the value it was given ("input gain") before the value sent.
  bool gainInputTraced = false;
  // SetAwbSampleRange also turns the measured gains into the library's red and blue gains,
  // only to trace them.
  bool rangeRbGainTraced = false;
  // A library that cannot be loaded is named in the trace before the log closes.
  bool loadErrorTraced = false;
};

namespace sdc {

// A context or handle whose upper 16 bits are all ones is one of the library's error codes.
inline bool IsLibraryError(int32_t v) {
  return (static_cast<uint32_t>(v) & 0xFFFF0000u) == 0xFFFF0000u;
}
inline int32_t Fixed(double v) { return static_cast<int32_t>(v * 65536); }

}  // namespace sdc

// `Binder` is the library binding: DevelixDll, or a binding that fills the same slots from
// another library (the conversion board's).
template <class Base, class Binder = DevelixDll>
class SDCFc : public Base, public Binder {
 public:
  // Loads and binds Develix; throws BaseFcException 210 "Develix Load error!" (the given
  // source line) when it cannot be loaded, 218 when it lacks an export the converters call.
  template <class... BaseArgs>
  SDCFc(const SDCFeatures& features, int loadLine, int interpolate, BaseArgs&&... args)
      : Base(std::forward<BaseArgs>(args)...), features_(features) {
    this->processorPlanes = false;
    this->OpenLog();
    if (!this->LoadBinding()) {
      const int os = errno;
      if (features_.loadErrorTraced) this->Trace("%s", Binder::kLoadError);
      this->CloseLog();
      throw BaseFcException(features_.name, loadLine, 210, os, Binder::kLoadError);
    }
    this->Bind();
    Binder::RefuseIncomplete();
    this->interpolateType = interpolate;
  }

  ~SDCFc() override {
    this->Trace("%s::~%s()\n", features_.name, features_.name);
    if (this->handle) {
      this->Trace("%s()\n", Binder::kCloseCall);
      if (this->p_sdp_close) this->p_sdp_close(this->handle);
      this->handle = 0;
    }
    if (this->context) {
      this->Trace("%s()\n", Binder::kTermCall);
      if (this->p_sdc_term) this->p_sdc_term(this->context);
      this->context = 0;
    }
    this->Clear();
    this->FreeModule();
    this->CloseLog();
  }


  // ---- geometry ----
  int SetConvOffs(int x, int y) override {
    this->Trace("%s::SetConvOffs()\n", features_.name);
    this->Trace("        input x, y = %d, %d\n", x, y);
    const int result = BaseFc::SetConvOffs(x, y);
    SendRect();
    UpdateOutputSize();
    return result;
  }
  void SetConvSize(int w, int h) override {
    this->Trace("%s::SetConvSize()\n", features_.name);
    this->Trace("        input w, h = %d, %d\n", w, h);
    Base::SetConvSize(w, h);
    SendRect();
    UpdateOutputSize();
  }
  bool SetRotate(int angle) override {
    if (angle != 0 && angle != 90 && angle != 180 && angle != 270) return false;
    this->rotate = static_cast<int16_t>(angle);
    UpdateOutputSize();
    return true;
  }
  void UpdateOutputSize() override {
    int w = this->convWidth;
    int h = this->fsz->ToDispRows(this->convHeight);
    if (Turned()) std::swap(w, h);
    if (Halved()) {
      w /= 2;
      h /= 2;
    }
    this->bitmapHeader.biWidth = w;
    this->bitmapHeader.biHeight = h;
  }
  void GetBitmapInfo(BitmapInfoHeader& header) override {
    this->Trace("%s::GetBitmapInfo()\n", features_.name);
    header = this->bitmapHeader;
    int w = this->convWidth;
    int h = this->fsz->ToDispRows(this->convHeight);
    if (Turned()) std::swap(w, h);
    if (Halved()) {
      w /= 2;
      h /= 2;
    }
    if (Turned() || features_.roundWidth) {
      header.biWidth = (w + 3) & ~3;
      header.biHeight = h;
    }
  }

  // ---- development ----
  void conv(uint8_t* bits) override {
    this->Trace("%s::conv()\n", features_.name);
    BitmapInfoHeader header = this->bitmapHeader;
    header.biWidth = this->convWidth;
    header.biHeight = this->convHeight;
    if (Halved()) {
      header.biWidth /= 2;
      header.biHeight /= 2;
    }
    int32_t result;
    if (this->fsz->GetVerticalStretch()) {
      result = this->p_sdp_sd2dib(this->handle, Raw(), &header, this->stretchBuffer.data());
      if (result == 0) this->StretchVertically(bits, this->stretchBuffer.data());
    } else {
      // Develix develops upright; a turned bitmap is turned from the converter's own buffer.
      uint8_t* upright = this->UprightTarget(
          bits, BaseFc::BitmapStride(header.biWidth) * static_cast<size_t>(std::max(header.biHeight, 0)));
      result = this->p_sdp_sd2dib(this->handle, Raw(), &header, upright);
      if (result == 0) this->TurnUpright(bits, upright, header.biWidth, header.biHeight);
      // An upright bitmap whose header rounds the width up gets black columns up to it.
      const int w = header.biWidth;
      if (result == 0 && features_.roundWidth && !Turned() && w % 4 != 0)
        BaseFc::SpreadRows(bits, header.biHeight, BaseFc::BitmapStride(w), size_t(3) * w, (w + 3) & ~3);
    }
    this->Trace("        sdp_sd2dib(bmp.biWidth=%d, bmp.biHeight=%d)\n", header.biWidth, header.biHeight);
    if (result != 0)
      throw BaseFcException(features_.name, __LINE__, 218, result, "sdp_sd2dib error!");
  }
  int conv2(int bitmapType, void* target) override {
    if (!features_.sd2rgb) return BaseFc::conv2(bitmapType, target);
    this->Trace("%s::conv2()\n", features_.name);
    this->LibSetBitmapType(bitmapType);
    this->Trace("        __sd2rgb(btype=%d)\n", bitmapType);
    const int result = this->LibHasSd2rgb() ? this->p_sdp_sd2rgb(this->handle, Raw(), target) : 333;
    this->LibResetBitmapType();
    return result;
  }
  int16_t* GetYData() override {
    const bool conv = features_.yDataConvSize;
    if (this->p_sdp_get_ydata)
      this->p_sdp_get_ydata(this->handle, conv ? this->convWidth : this->frameWidth,
                      conv ? this->convHeight : this->frameHeight, this->yData.data());
    return this->yData.data();
  }
  int16_t GetYMin() const override { return 16; }
  int16_t GetYMax() const override { return 255; }

  // ---- settings ----
  void SetContrast(int c) override {
    this->Trace("%s::SetContrast()\n", features_.name);
    this->Trace("        input offset = %ld\n", static_cast<long>(c));
    this->contrast = static_cast<int16_t>(c);
    const int32_t v = static_cast<int32_t>(this->contrast / 100.0 * 65536);
    this->Trace("        SDP set contrast = %ld\n", static_cast<long>(v));
    Check("sdp_set_contrast", this->p_sdp_set_contrast(this->handle, v));
  }
  void SetBrightness(int b) override {
    this->Trace("%s::SetBrightness()\n", features_.name);
    this->Trace("        input offset = %ld\n", static_cast<long>(b));
    this->brightness = static_cast<int16_t>(b);
    const int32_t v = static_cast<int32_t>(this->brightness / 1024.0 * 255);
    this->Trace("        SDP set brightness = %ld\n", static_cast<long>(v));
    Check("sdp_set_brightness", this->p_sdp_set_brightness(this->handle, v));
  }
  void SetAwbFrame() override {
    this->Trace("%s::SetAwbFrame()\n", features_.awbFrameTraceName ? features_.awbFrameTraceName : features_.name);
    MeasureFrame(!this->GetAwbKind());
  }
  void SetAwbFrame2() override {
    this->Trace("%s::SetAwbFrame2()\n", features_.name);
    MeasureFrame(true);
  }
  void SetAwbSamplePos(int x, int y) override {
    this->Trace("%s::SetAwbSamplePos()\n", features_.name);
    this->Trace("        input pos = %d, %d\n", x, y);
    BaseFc::SetAwbSamplePos(x, y);
    int32_t gains[3];
    MeasureArea(x, y, this->awbSample->rangeW, this->awbSample->rangeH, gains);
  }
  void SetAwbSampleRange(int w, int h) override {
    this->Trace("%s::SetAwbSamplePos()\n", features_.name);
    this->Trace("        input range = %d, %d\n", w, h);
    if (!this->IsMonochrome())
      this->awbSample->SetRange(static_cast<int16_t>(w), static_cast<int16_t>(h));
    int32_t gains[3];
    if (MeasureArea(this->awbSample->x, this->awbSample->y, w, h, gains) && features_.rangeRbGainTraced) {
      int32_t rb[3] = {0, 0, 0};
      if (this->p_sdp_rgb2rbgain) this->p_sdp_rgb2rbgain(this->handle, gains, rb);
      this->Trace("        sdp_rgb2rbgain(R = %x, G = %x, B = %x) = %x, %x\n", static_cast<unsigned>(gains[0]),
                  static_cast<unsigned>(gains[1]), static_cast<unsigned>(gains[2]), static_cast<unsigned>(rb[0]),
                  static_cast<unsigned>(rb[2]));
    }
  }
  void SetWB(int sel) override {
    this->Trace("%s::SetWB()\n", features_.name);
    this->Trace("        input whitebalance = %ld\n", static_cast<long>(sel));
    BaseFc::SetWB(sel);
    if (this->IsMonochrome()) return;
    if (sel >= 0 && sel <= 5) {
      SendCurrentGains();
    } else {
      const double unity[3] = {1.0, 1.0, 1.0};
      SendGains(unity);
    }
  }
  void SetWBGainR(double gain) override { SetGainOf(0, gain); }
  void SetWBGainG(double gain) override { SetGainOf(1, gain); }
  void SetWBGainB(double gain) override { SetGainOf(2, gain); }
  void SetChromaSel(int v) override { SetChroma("SetChromaSel", v, true); }
  void SetChromaGain(int v) override { SetChroma("SetChromaGain", v, false); }
  void SetHue(int v) override {
    this->Trace("%s::SetHue()\n", features_.name);
    this->Trace("        input gain = %ld\n", static_cast<long>(v));
    if (!this->IsMonochrome()) this->hue = this->hueInEffect = static_cast<int16_t>(v % 360);
    else if (!features_.monochromeChromaSent) return;
    const int32_t value = static_cast<int32_t>(v / 100.0 * 65536);
    this->Trace("        SDP set hue = %ld\n", static_cast<long>(value));
    Check("sdp_set_hue", this->p_sdp_set_hue(this->handle, value));
  }
  bool IsFpnEnabled() override { return true; }
  bool IsEnableLPF() override {
    this->Trace("%s::IsEnableLPF()\n", features_.name);
    this->Trace("        %s()\n", Binder::kGetLpfCall);
    return this->p_sdp_get_lpf(this->handle) == 1;
  }
  void SetEnableLPF(uint8_t on) override {
    this->Trace("%s::SetEnableLPF()\n", features_.name);
    this->Trace("        %s(val = %d)\n", Binder::kSetLpfCall, on);
    Check("sdp_set_lpf", this->p_sdp_set_lpf(this->handle, on != 0 ? 1 : 0));
  }
  void SetGain(int sel) override {
    this->Trace("%s::SetGain()\n", features_.name);
    if (features_.gainInputTraced) this->Trace("        input gain = %ld\n", static_cast<long>(sel));
    BaseFc::SetGain(sel);
    if (this->IsMonochrome() && features_.colourOnlyGain) return;
    const int32_t v = (sel == 6 || sel == 12) ? sel : 0;
    this->Trace("        SDP set gain = %ld\n", static_cast<long>(v));
    Check("sdp_set_gain", this->p_sdp_set_gain(this->handle, v));
  }
  void SetGamma(int sel) override {
    this->Trace("%s::SetGamma()\n", features_.name);
    this->Trace("        input gamma = %ld\n", static_cast<long>(sel));
    Base::SetGamma(sel);
    const int32_t v = (sel == 2 || sel == 4) ? sel : 0;
    this->Trace("        SDP set gamma = %ld\n", static_cast<long>(v));
    Check("sdp_set_gamma", this->p_sdp_set_gamma(this->handle, v));
  }
  void SetKnee(int sel) override {
    this->Trace("%s::SetKnee()\n", features_.name);
    this->Trace("        input knee = %ld\n", static_cast<long>(sel));
    Base::SetKnee(sel);
    const int32_t v = sel == 1 ? 1 : 0;
    this->Trace("        SDP set knee = %ld\n", static_cast<long>(v));
    Check("sdp_set_knee", this->p_sdp_set_knee(this->handle, v));
  }
  void SetEnh(int level) override {
    this->Trace("%s::SetEnh()\n", features_.name);
    this->Trace("        input enhance = %ld\n", static_cast<long>(level));
    Base::SetEnh(level);
    const int32_t v = (level == 2 || level == 4 || level == 6) ? level : 0;
    this->Trace("        SDP set enhance = %ld\n", static_cast<long>(v));
    Check("sdp_set_enh", this->p_sdp_set_enh(this->handle, v));
  }
  void SetMatrixCorrect(int m) override {
    this->Trace("%s::SetMatrixCorrect()\n", features_.name);
    this->Trace("        input value = %ld\n", static_cast<long>(m));
    this->matrixCorrect = m;
    if (!this->p_sdp_set_rgbmatrix) throw BaseFcException("", 0, 100, 0, "not support rgbmatrix");
    if (this->IsMonochrome()) return;
    this->Trace("        SDP set rgbmatrix = %ld\n", static_cast<long>(m));
    Check("sdp_set_rgbmatrix", this->p_sdp_set_rgbmatrix(this->handle, m));
  }
  bool RgbToRbGain(double r, double g, double b, double& rOut, double& bOut) override {
    return this->__rgb2rbgain(r, g, b, rOut, bOut);
  }
  bool RbToRgbGain(double r, double b, double& rOut, double& gOut, double& bOut) override {
    return this->__rb2rgbgain(r, b, rOut, gOut, bOut);
  }
  void SetLutSel(int sel) override {
    if (!features_.libraryLut) return BaseFc::SetLutSel(sel);
    this->Trace("%s::SetLutSel()\n", features_.name);
    this->Trace("       input value = %d\n", sel);
    this->lutSel = static_cast<int16_t>(sel);
    if (!this->p_sdp_set_lut) {
      this->lutSel = -1;
      return;
    }
    const int32_t v = sel == 1 ? 7 : (sel == 2 ? 9 : (sel == 3 ? 10 : 4));
    Check("sdp_set_lut", this->p_sdp_set_lut(this->handle, v));
  }
  int SetLutTable(int count, const uint16_t* entries) override {
    const int copied = BaseFc::SetLutTable(count, entries);
    if (!features_.libraryLut) return copied;
    if (copied && this->p_sdp_set_lutdat) return Check("sdp_set_lutdat", this->p_sdp_set_lutdat(this->handle, count, entries));
    return 0;
  }
  bool SetCustomLut(int max, int min, int gamma) override {
    return features_.libraryLut && this->LibSetCustomLut(max, min, gamma);
  }
  bool GetCustomLut(int& max, int& min, int& gamma) override {
    return features_.libraryLut && this->LibGetCustomLut(max, min, gamma);
  }
  int GetInterpolateType() override {
    this->Trace("%s::GetInterpolateType()\n", features_.name);
    int type = 0;
    return this->LibGetInterpolateType(type) ? type : 0;
  }
  bool SetInterpolateType(int type) override {
    this->Trace("%s::SetInterpolateType()\n", features_.name);
    return this->LibSetInterpolateType(type) || type == 0;
  }
  int __get_binning_type() override {
    if (!features_.binning || !this->p_sdp_get_binning_type) return -1;
    const int type = this->p_sdp_get_binning_type(this->handle);
    this->Trace("%s __get_binning_type(type=%d)\n", features_.name, type);
    return type;
  }
  bool __set_binning_type(int type) override {
    this->Trace("%s __set_binning_type(type=%d)\n", features_.name, type);
    if (!features_.binning || !this->p_sdp_set_binning_type) return false;
    return this->p_sdp_set_binning_type(this->handle, type) == 0;
  }

  const SDCFeatures& Features() const { return features_; }

 protected:
  // Image row 0 of the working frame as the library reads it.
  const uint16_t* Raw() { return reinterpret_cast<const uint16_t*>(this->ImageRow0()); }
  // The rectangle's first column as sent (WK shifts it past the optical-black columns).
  virtual int RectX() const { return this->convX; }
  // The sample area's height handed to the area measurement (Vi counts sensor rows).
  virtual int AreaRows(int y, int h) const { return h; }

  bool Turned() const {
    const int a = (this->rotate + this->baseRotate) % 360;
    return a == 90 || a == 270;
  }
  bool Halved() {
    const int b = __get_binning_type();
    return b == 1 || b == 2;
  }

  // Notes a library result; while init runs, the first refusal (one of the library's error
  // codes, -0xffff .. -1) is kept and fails init.
  int32_t Check(const char* call, int32_t result) {
    if (checking_ && sdc::IsLibraryError(result) && refusedCall_.empty()) {
      refusedCall_ = call;
      refusedResult_ = result;
    }
    return result;
  }
  void BeginChecks() {
    checking_ = true;
    refusedCall_.clear();
  }
  // Ends the checked part of init; throws 218 for the first refusal.
  void EndChecks() {
    checking_ = false;
    if (!refusedCall_.empty())
      throw BaseFcException(features_.name, __LINE__, 218, refusedResult_, refusedCall_ + " error!");
  }
  // Runs `body` with every library result checked; an exception leaves the checks off.
  template <class Body>
  void Checked(Body body) {
    BeginChecks();
    try {
      body();
    } catch (...) {
      checking_ = false;
      throw;
    }
    EndChecks();
  }

  // The library context: 211 when it cannot be made (source line of the family).
  void OpenContext(int contextLine) {
    this->Trace("%s::init()\n", features_.name);
    this->Trace("        sdc_init()\n");
    this->context = this->p_sdc_init(this->ReadMaxOpenCount(), this->GetDeviceTable(),
                         reinterpret_cast<const void*>(this->p_sdp_cs));
    if (this->context == 0 || sdc::IsLibraryError(this->context)) {
      this->context = 0;
      throw ulvo::ulvoExceptionEx(211, "sdc_init error!", errno, 0, features_.name, contextLine);
    }
  }
  // A development handle of the library's device code `code`: 212 when it cannot be opened.
  void OpenHandle(int code, int handleLine) {
    this->Trace("        sdp_open()\n");
    const int32_t opened = this->p_sdp_open(this->context, code);
    if (sdc::IsLibraryError(opened))
      throw ulvo::ulvoExceptionEx(212, "sdp_open error!", errno, opened, features_.name, handleLine);
    this->handle = opened;
  }
  void ApplyInterpolation(int refusalCode) {
    if (this->interpolateType != -1 && !SetInterpolateType(this->interpolateType))
      throw BaseFcException("", 0, refusalCode, 0, "not support conversion class.");
  }
  // Frame size, rectangle (0, 0, frame), bitmap type 2 and colour format.
  void SendFrameGeometry(int colorFormat) {
    Check("sdp_set_fsize", this->p_sdp_set_fsize(this->handle, this->frameWidth, this->frameHeight));
    Check("sdp_set_brect", this->p_sdp_set_brect(this->handle, 0, 0, this->frameWidth, this->frameHeight));
    Check("sdp_set_btype", this->p_sdp_set_btype(this->handle, 2));
    Check("sdp_set_colorf", this->p_sdp_set_colorf(this->handle, colorFormat));
  }
  void SendRect() {
    this->Trace("        SDP set rect point = %d, %d, size = %d, %d\n", this->convX, this->convY,
          this->convWidth, this->convHeight);
    Check("sdp_set_brect", this->p_sdp_set_brect(this->handle, RectX(), this->convY, this->convWidth,
                                            this->convHeight));
  }
  void FillBitmapHeader() {
    this->bitmapHeader = BitmapInfoHeader{};
    this->bitmapHeader.biSize = 40;
    this->bitmapHeader.biWidth = this->frameWidth;
    this->bitmapHeader.biHeight = this->fsz->ToDispRows(this->frameHeight);
    this->bitmapHeader.biPlanes = 1;
    this->bitmapHeader.biBitCount = 24;
  }
  // The white-balance presets 0..5 and 7 through the library's gain form.
  void ConvertPresets() {
    for (int p : {0, 1, 2, 3, 4, 5, 7}) {
      WBParam& preset = this->wbPreset[static_cast<size_t>(p)];
      int32_t in[3] = {sdc::Fixed(preset.red), sdc::Fixed(preset.green), sdc::Fixed(preset.blue)};
      int32_t out[3] = {65536, 65536, 65536};
      Check("sdp_rb2rgbgain", this->p_sdp_rb2rgbgain(this->handle, in, out));
      preset.red = out[0] / 65536.0;
      preset.green = out[1] / 65536.0;
      preset.blue = out[2] / 65536.0;
    }
  }
  // The recorded white balance, or the frame preset when none is recorded.
  void ApplyRecordedWB() { SetWB(this->play->GetWBSel() == 0 ? 5 : this->wbSel); }
  void SendDefects(uint16_t p1, uint16_t p2, uint16_t p3, const std::vector<DefectPoint>& points,
                   int areaWidth, int areaHeight) {
    if (points.empty() || !this->p_sdp_set_defect) return;
    const std::vector<uint8_t> record =
        JdSDCFc::BuildDefectRecord(p1, p2, p3, points, areaWidth, areaHeight);
    Check("sdp_set_defect", this->p_sdp_set_defect(this->handle, record.data()));
  }

  // The recording's defect list, with the frame as its area when none is recorded.
  void SendDefectList() {
    const FcDefect* list = this->defectList;
    if (!list) return;
    int aw = list->GetAreaWidth(), ah = list->GetAreaHeight();
    if (aw == 0 || ah == 0) {
      aw = this->frameWidth;
      ah = this->frameHeight;
    }
    uint16_t words[3];
    list->GetHeaderWords(words);
    SendDefects(words[0], words[1], words[2], list->GetPoints(), aw, ah);
  }
  void SendGains(const double gains[3]) {
    int32_t g[3] = {sdc::Fixed(gains[0]), sdc::Fixed(gains[1]), sdc::Fixed(gains[2])};
    this->TraceSentGains(g);
    Check("sdp_set_rgbgain", this->p_sdp_set_rgbgain(this->handle, g));
  }
  void SendCurrentGains() {
    const WBParam& p = this->wbPreset[static_cast<size_t>(this->wbSel) & 7];
    const double gains[3] = {p.red, p.green, p.blue};
    SendGains(gains);
  }
  static void TakeMeasuredGains(WBParam& preset, const int32_t gains[3]) {
    preset.red = static_cast<uint32_t>(gains[0]) / 65536.0;
    preset.green = static_cast<uint32_t>(gains[1]) / 65536.0;
    preset.blue = static_cast<uint32_t>(gains[2]) / 65536.0;
  }

  // Frame white balance into preset 5, sent when it is the current preset.
  void MeasureFrame(bool second) {
    int32_t gains[3] = {65536, 65536, 65536};
    int32_t result;
    if (second) {
      if (!this->p_sdp_get_frame_wb2)
        throw BaseFcException("", 0, features_.frameWb2MissingCode, 0, features_.frameWb2Missing);
      result = this->p_sdp_get_frame_wb2(this->handle, Raw(), gains);
    } else {
      result = this->p_sdp_get_frame_wb(this->handle, Raw(), gains);
    }
    this->Trace("        sdp_get_frame_wb = %x, %x, %x\n", static_cast<unsigned>(gains[0]),
          static_cast<unsigned>(gains[1]), static_cast<unsigned>(gains[2]));
    // A refused measurement must not become the automatic preset.
    if (result != 0)
      throw BaseFcException(features_.name, __LINE__, 218, result, "sdp_get_frame_wb error!");
    TakeMeasuredGains(this->wbPreset[5], gains);
    if (this->wbSel == 5 && !this->IsMonochrome()) SendCurrentGains();
  }
  SDCFeatures features_;

 private:
  void SetGainOf(int channel, double gain) {
    static const char* const kNames[3] = {"SetWBGainR", "SetWBGainG", "SetWBGainB"};
    this->Trace("%s::%s()\n", features_.name, kNames[channel]);
    this->Trace("        input gain = %lf\n", gain);
    if (channel == 0) BaseFc::SetWBGainR(gain);
    if (channel == 1) BaseFc::SetWBGainG(gain);
    if (channel == 2) BaseFc::SetWBGainB(gain);
    if ((this->wbSel == 0 || this->wbSel == 5) && !this->IsMonochrome()) SendCurrentGains();
  }
  void SetChroma(const char* name, int v, bool selection) {
    this->Trace("%s::%s()\n", features_.name, name);
    this->Trace("        input chroma = %ld\n", static_cast<long>(v));
    if (!this->IsMonochrome())
      (selection ? this->chromaSel : this->chromaGain) = this->chroma = static_cast<int16_t>(v);
    else if (selection || !features_.monochromeChromaSent)
      return;
    const int32_t value = static_cast<int32_t>(v / 100.0 * 65536);
    this->Trace("        SDP set chroma = %ld\n", static_cast<long>(value));
    Check("sdp_set_chroma", this->p_sdp_set_chroma(this->handle, value));
  }
  // Area white balance into preset 0 and `gains` (16.16); a position the library refuses leaves
  // the preset as it was (false).
  bool MeasureArea(int x, int y, int w, int h, int32_t (&gains)[3]) {
    gains[0] = gains[1] = gains[2] = 65536;
    const int32_t result = this->p_sdp_get_area_wb(this->handle, Raw(), x, this->fsz->ToSensorRows(y), w,
                                             AreaRows(y, h), gains);
    this->Trace("        sdp_get_area_wb = %x, %x, %x\n", static_cast<unsigned>(gains[0]),
          static_cast<unsigned>(gains[1]), static_cast<unsigned>(gains[2]));
    if (result != 0) return false;
    TakeMeasuredGains(this->wbPreset[0], gains);
    if (this->wbSel == 0 && !this->IsMonochrome()) SendCurrentGains();
    return true;
  }

  bool checking_ = false;
  std::string refusedCall_;
  int32_t refusedResult_ = 0;
};

}  // namespace jd_pkvd_fc
