#pragma once
// The converter base: everything the converters of all camera families share. A converter
// turns one raw frame of an open recording into a 24-bit bottom-up bitmap. The base holds the
// recording's sections (read, not owned), every development parameter the client can set with
// the rule of each setter, the eight white-balance presets and the automatic white balance,
// the working buffers and auxiliary objects, the common initialisation, and the pixel routines
// that back ends use after developing: rotation, vertical stretch by 1.6 and row doubling.
//
// The families supply the frame operations (SetImage, conv), the tone curves and enhancer and
// the application of the colour parameters.

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "jd_pkvd_fc/fc/AWB.h"
#include "jd_pkvd_fc/fc/AwbSample.h"
#include "jd_pkvd_fc/fc/BayerFC.h"
#include "jd_pkvd_fc/fc/CGamma.h"
#include "jd_pkvd_fc/fc/Defect.h"
#include "jd_pkvd_fc/fc/Enhancer.h"
#include "jd_pkvd_fc/fc/F2JdFcParams.h"
#include "jd_pkvd_fc/fc/FcSections.h"
#include "jd_pkvd_fc/fc/FpnFilter.h"
#include "jd_pkvd_fc/fc/LPF.h"
#include "jd_pkvd_fc/fc/WBParam.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Dib.h"
#include "ulvolib/Utility/ulvoException.h"

namespace jd_pkvd_fc {

// A converter refused or failed. Codes: 210 library not loadable, 211 library context, 212
// development handle, 213 device type not supported, 217 and 218 library interface, 100 matrix
// correction not supported, 225 decompression, 3002 conversion class not supported.
class BaseFcException : public ulvo::ulvoException {
 public:
  BaseFcException(const char* file, int line, int code, int osError, std::string message)
      : ulvo::ulvoException(file, line, code, osError, std::move(message)) {}
};

using BitmapInfoHeader = platform::gdi::BITMAPINFOHEADER;

class BaseFc {
 public:
  virtual ~BaseFc();
  BaseFc(const BaseFc&) = delete;
  BaseFc& operator=(const BaseFc&) = delete;

  // ---- geometry ----
  virtual void SetDepth(bool is12Bit);
  virtual void SetAlignment(int value) { alignment = value; }
  virtual int GetAlignment() const { return alignment; }
  virtual int SetConvOffs(int x, int y);
  virtual void SetFullConvSize();
  void ResetConvSize() { SetFullConvSize(); }
  virtual void SetConvSize(int w, int h);
  virtual bool SetBaseRotate(int angle);
  bool SetBaseRotation(int angle) { return SetBaseRotate(angle); }
  virtual bool SetRotate(int angle);
  virtual void UpdateOutputSize() {}
  // The two angles as the camera servers' conversions set them: the output angle and the
  // recording's own (mounting) angle, summed when a picture is turned.
  bool SetConvertAngle(int angle) { return SetRotate(angle); }
  bool SetConvertAngle2(int angle) { return SetBaseRotate(angle); }
  void UpdateBitmapSize() { UpdateOutputSize(); }

  // ---- life cycle and frames ----
  virtual void init();
  virtual void init2();
  // The lighter initialisation of a converter already set up for its recording.
  void Reinit() { init2(); }
  // Takes the stored frame (its bytes as the recording holds them) into the working frame. The
  // frame stays the caller's: it must remain valid until the next SetImage, since the raw
  // pixel reads (GetPkvdPixel, DecodeFrameTo) read it again.
  virtual void SetImage(std::span<const uint8_t> frame) = 0;
  // Develops the working frame into `bits` (24-bit, bottom-up; room for the output size).
  virtual void conv(uint8_t* bits) = 0;
  virtual void GetBitmapInfo(BitmapInfoHeader& header);
  virtual int conv2(int bitmapType, void* target);
  // A DIB section with the header of GetBitmapInfo holding the last developed bitmap
  // (dibBuffer, rows padded to 4 bytes); null when it cannot be made. The server keeps it in
  // `bitmap`.
  platform::gdi::BitmapPtr CreateBitmap();

  // ---- helpers the initialisation calls ----
  virtual void AllocBuffers();
  virtual void CreateToneCurves() = 0;
  virtual void CreateEnhancer() = 0;
  virtual void InitWBPresets();
  virtual int16_t* GetWorkFrame();
  // The first pixel of the frame SetImage decompressed, inside the work buffer.
  int16_t* GetImageBuffer() { return GetWorkFrame(); }
  // Bytes of the work image GetWorkFrame points to (16-bit values, row after row).
  virtual size_t GetWorkFrameBytes() const {
    return 2 * static_cast<size_t>(std::max(frameWidth, 0)) * static_cast<size_t>(std::max(frameHeight, 0));
  }
  // The luminance plane of the last development. The processor converters develop it into the
  // rows of yData between its two zero rows above and below, convWidth values a row; the
  // library converters fetch it into the start of yData.
  virtual int16_t* GetYData() { return yData.data() + 2 * static_cast<size_t>(std::max(convWidth, 0)); }
  virtual int16_t GetYMin() const { return 64; }
  virtual int16_t GetYMax() const { return 1023; }
  virtual int16_t GetPkvdPixel(int, int) { return -1; }
  virtual int16_t GetFpnPixel(int, int) { return -1; }
  virtual int16_t GetPixelFilter(int, int) { return -1; }
  virtual bool DecodeFrameTo(std::span<int16_t>) { return false; }
  virtual void ApplyColorParams() = 0;

  // ---- development parameters ----
  virtual void SetInGainR(int v);
  virtual void SetInGainG(int v);
  virtual void SetInGainB(int v);
  virtual void SetInGainDenom(int v);
  virtual void SetInputGain(int r, int g, int b, int d);
  void SetInputGains(int r, int g, int b, int d) { SetInputGain(r, g, b, d); }
  virtual int SetDbGainNum(int v);
  virtual void SetDbGainDenom(int v) { dbGainDenom = static_cast<int16_t>(v); }
  virtual void SetGainY(int v) { tuning.yGain = v; }
  virtual void SetGainYDenom(int v) { tuning.yGainDenom = v; }
  virtual void SetContrast(int v) { contrast = static_cast<int16_t>(v); }
  virtual void SetSetupR(int v);
  virtual void SetSetupG(int v);
  virtual void SetSetupB(int v);
  virtual void SetSetupY(int v) { tuning.setupY = v; }
  virtual void SetBrightness(int v) { brightness = static_cast<int16_t>(v); }
  virtual void SetOffsetR(int v);
  virtual void SetOffsetG(int v);
  virtual void SetOffsetB(int v);
  virtual void SetCrGain(int v);
  virtual void SetCbGain(int v);
  virtual void SetCrClip(int v);
  virtual void SetCbClip(int v);
  virtual void SetAwbFrame() {}
  virtual void SetAwbFrame2() {}
  virtual void SetAwbSamplePos(int x, int y);
  virtual void SetAwbSampleRange(int w, int h);
  virtual void TakeAwbResult();
  virtual void SetWB(int sel);
  virtual void SetWBGainR(double gain);
  virtual void SetWBGainG(double gain);
  virtual void SetWBGainB(double gain);
  virtual void SetChromaSel(int v);
  virtual void SetChromaGain(int v);
  virtual void SetHue(int v);
  virtual int GetDefectMode() const { return defect.mode; }
  virtual void SetDefectMode(int mode) { defect.mode = mode; }
  virtual bool IsFpnEnabled() { return fpnEnabled; }
  virtual void SetFpnEnabled(bool on) { fpnEnabled = on; }
  // The same switches under the names of the server's properties.
  int GetEnableDefect() const { return GetDefectMode(); }
  void SetEnableDefect(int mode) { SetDefectMode(mode); }
  bool IsEnableFPN() { return IsFpnEnabled(); }
  void SetEnableFPN(bool on) { SetFpnEnabled(on); }
  virtual bool IsEnableLPF() { return lpfEnabled; }
  virtual void SetEnableLPF(uint8_t on) { lpfEnabled = on != 0; }
  virtual bool IsBayerEnabled() const { return bayerEnabled; }
  virtual void SetBayerEnabled(bool on) { bayerEnabled = on; }
  virtual void SetGain(int sel);
  virtual int16_t GetLutSel() const { return lutSel; }
  virtual bool SetCustomLut(int, int, int) { return false; }
  virtual bool GetCustomLut(int&, int&, int&) { return false; }
  virtual void SetGamma(int sel) { gammaSel = sel; }
  virtual void SetGammaValue(float value);
  virtual void SetKnee(int sel) { kneeSel = sel; }
  virtual void SetEnh(int level) { enhSel = level; }
  virtual void SetMatrixCorrect(int sel) { matrixCorrect = sel; }
  virtual bool RgbToRbGain(double, double, double, double&, double&) { return false; }
  virtual bool RbToRgbGain(double, double, double&, double&, double&) { return false; }
  virtual void SetFpnBlackOffset(uint16_t v) { fpnBlackOffset = v; }
  virtual void SetLutSel(int sel) { lutSel = static_cast<int16_t>(sel); }
  virtual bool GetAwbKind();
  bool ReadAwbKind() { return GetAwbKind(); }
  virtual FpnFilter* CreateFpnFilterA() { return nullptr; }
  virtual FpnFilter* CreateFpnFilterB() { return nullptr; }
  virtual void SetCurrentFrame(int, int) {}
  // The colour-filter phase of a frame, set before SetImage.
  void SetFramePhase(int block, int frame) { SetCurrentFrame(block, frame); }
  virtual void SetFpnFrameParam(int) {}
  virtual uint16_t* GetLutTable() { return lutTable.empty() ? nullptr : lutTable.data(); }
  // Copies `count` entries into the client look-up table; 0 (refused) when count exceeds
  // 4096, is negative or there is no table, else 1.
  virtual int SetLutTable(int count, const uint16_t* entries);
  int SetUserLut(int count, const uint16_t* entries) { return SetLutTable(count, entries); }
  uint16_t* GetUserLut() { return GetLutTable(); }
  virtual void CreateLutTables() {}
  virtual bool SetKneeParams(int, int, int) { return false; }
  virtual bool ApplyRecordedKnee() { return false; }
  virtual int GetInterpolateType() { return 0; }
  virtual bool SetInterpolateType(int type);
  virtual int __get_binning_type() { return -1; }
  virtual bool __set_binning_type(int) { return false; }

  // ---- non-virtual operations ----
  // Every 24-bit bitmap a converter develops, receives or hands on (conv's bits, dibBuffer,
  // stretchBuffer, what Develix and the board deliver) has bottom-up rows of BitmapStride
  // bytes: the pixels, then zero bytes up to a multiple of 4, as a DIB's rows are.
  static size_t BitmapStride(int width);
  // Zeroes the bytes after the `width` pixels of each of `rows` rows.
  static void ClearRowPadding(uint8_t* bits, int width, int rows);
  // Blackens the pixels beyond `developed` in each of `rows` rows of a bitmap turned by
  // `angle` (90 or 270) whose rows hold `developed` rounded up to 4 pixels: at the end of a
  // row turned by 90 degrees, at its start by 270.
  static void ClearTurnedPadding(uint8_t* bits, int developed, int rows, int angle);
  // Moves `rows` rows of `pixelBytes` bytes that start `from` bytes apart to the rows of a
  // bitmap `width` pixels wide (BitmapStride(width) apart, not closer than `from`), in place;
  // the bytes after each row's pixels become zero (black pixels, then the padding).
  static void SpreadRows(uint8_t* bits, int rows, size_t from, size_t pixelBytes, int width);
  bool IsMonochrome() const;
  bool IsMono() const { return IsMonochrome(); }
  // Fills `buffer` with the fixed-pattern frame of the stored frame (width × height, which
  // must be the frame's) as the converter's FPN filter corrects it (FpnFilter::PatternFrame).
  // False, buffer untouched, when the converter has no such frame or the sizes do not fit.
  bool GetFpnFrame(std::span<uint16_t> buffer, int width, int height) const;
  // Rotates a developed bitmap of `rows` rows of `width` pixels by (rotate + baseRotate).
  void RotateInPlace(uint8_t* bits, int width, int rows) const;
  void RotateOutput(uint8_t* bits, int width, int rows) const { RotateInPlace(bits, width, rows); }
  // Turns a developed bitmap of the conversion size (convWidth pixels, the frame-size section's
  // displayed rows of convHeight) in place.
  void RotateConverted(uint8_t* bits) const { RotateInPlace(bits, convWidth, fsz->ToDispRows(convHeight)); }
  // Where a back end that develops upright and turns afterwards (Develix, the board) puts an
  // upright bitmap of `bytes`: `bits` itself when the bitmap stays upright, else the
  // converter's own buffer (kept for the next frames). A bitmap turned by 90 or 270 degrees can
  // take fewer bytes than the upright one, whose rows are rounded up to 4 bytes where the
  // turned rows are rounded up to 4 pixels, so it is not developed where it is turned to.
  uint8_t* UprightTarget(uint8_t* bits, size_t bytes);
  // Turns the upright bitmap of `rows` rows of `width` pixels developed at UprightTarget into
  // `bits` by (rotate + baseRotate); nothing when it was developed in `bits`.
  void TurnUpright(uint8_t* bits, const uint8_t* upright, int width, int rows) const;
  // Vertical stretch by 1.6 of convHeight rows of `src` into `bits`, turned by `rotate`.
  void StretchVertically(uint8_t* bits, const uint8_t* src) const;
  void StretchRowsTo(uint8_t* bits, const uint8_t* src) const { StretchVertically(bits, src); }
  void StretchRows(uint8_t* bits, const uint8_t* src) const { StretchVertically(bits, src); }
  // Row doubling of convHeight rows of `src` into `bits`, turned by `rotate`.
  void DoubleRows(uint8_t* bits, const uint8_t* src) const;
  // Registry "MaxOpenCount"; 16 when missing or not positive.
  int ReadMaxOpenCount() const;
  void GetConvOffs(int& x, int& y) const;
  void GetConvSize(int& w, int& h) const;
  void AddPlanes(int16_t* target, const int16_t* a, const int16_t* b, int x, int y, int width,
                 int rows, int offset) const;
  // Rows of the stretched output for h sensor rows: floor(128 h / 80).
  static int StretchedRows(int h) { return 128 * h / 80; }
  // Copies a bitmap of `rows` rows of `width` pixels into `dst` turned by `angle` (0, 90,
  // 180, 270); for 90 and 270 the target rows hold `rows` rounded up to a multiple of 4
  // pixels, those beyond `rows` black. Rows of BitmapStride bytes on both sides.
  static void RotateCopy(uint8_t* dst, const uint8_t* src, int width, int rows, int angle);

  // ---- members (the server reads and writes some of them directly) ----
  std::array<WBParam, 8> wbPreset;
  double userWbGain[3] = {1.0, 1.0, 1.0};
  int32_t kind = 0;
  int16_t serverClass = 0;
  int32_t interpolateType = -1;
  int32_t frameWidth = 0;
  int32_t frameHeight = 0;
  bool processorPlanes = true;
  int32_t gainSel = 0;
  int32_t enhSel = 0;
  int32_t gammaSel = 0;
  int32_t wbSel = 0;
  int32_t kneeSel = 0;
  int16_t chroma = 100;
  int16_t chromaSel = 100;
  int16_t chromaGain = 100;
  int16_t hueInEffect = 0;
  int16_t hue = 0;
  int16_t offsetR = 0, offsetG = 0, offsetB = 0;
  int16_t dbGainNum = 128;
  int16_t dbGainDenom = 128;
  int16_t brightness = 0;
  int16_t contrast = 100;
  bool initialised = false;
  bool awbCollect = false;
  bool fpnEnabled = true;
  bool lpfEnabled = true;
  bool bayerEnabled = true;
  int32_t awbByFrame = 0;
  int16_t rotate = 0;
  int16_t baseRotate = 0;
  int32_t conversionClass = 0;
  int32_t matrixCorrect = 1;
  bool recordFlag = false;
  int16_t lutSel = 0;
  BayerFC bayer;
  std::array<std::unique_ptr<CGamma>, 3> toneCurve;
  std::unique_ptr<CEnhance> enhancer;
  std::unique_ptr<FpnFilter> fpnFilter;
  AWB awb;
  platform::gdi::BitmapPtr bitmap;  // device bitmap of the last conversion, owned
  std::unique_ptr<AwbSample> awbSample;
  F2JdFcParams tuning;
  LPF lpf;
  CDefect defect;
  std::vector<uint8_t> dibBuffer;
  std::vector<uint8_t> stretchBuffer;
  std::vector<uint8_t> uprightBuffer;  // an upright bitmap before it is turned (UprightTarget)
  std::vector<int16_t> workFrame;
  std::vector<int16_t> lpfPlanes;
  std::vector<int16_t> planes;
  std::vector<int16_t> yData;
  std::vector<int16_t> awbBuffer;
  std::vector<int16_t> sampleBuffer;
  std::span<const uint8_t> currentFrame;
  const BaseGen* gen;
  const BaseFpn* fpn;
  const BaseDsp* dsp;
  const FcFsz* fsz;
  const FcPlay* play;
  const FcDefect* defectList;
  int16_t convX = 0;
  int16_t convY = 0;
  int32_t convWidth = 0;
  int32_t convHeight = 0;
  uint16_t fpnBlackOffset = 0;
  int32_t alignment = 0;
  int16_t depth12 = 0;
  std::vector<uint16_t> lutTable;
  std::vector<uint16_t> lutWork;

 protected:
  BaseFc(const FcSections& sections, int conversionClass, int interpolateType);

  // The recording's device type (four characters).
  std::string DeviceType() const;
  // Image row 0 of the working frame.
  int16_t* ImageRow0() { return workFrame.data() + frameWidth + 1; }
  // Mirrors the border rows and guard elements of the working frame.
  void MirrorBorders();
  // Completes the development of the current frame into the planes where SetImage left part of
  // it for conv (the planes are read before then: the white-balance sample).
  virtual void FinishDevelopment() {}
  // Steps A2 to A13 of the common initialisation (the caller times and traces).
  void InitBody();
  void ApplyRecordedSettings();
  void ReplaceFpnFilter();
  void SetUpDefectCorrection();
  void SetUpAwb();
  const WBParam& CurrentPreset() const { return wbPreset[static_cast<size_t>(wbSel) & 7]; }
  // The white-balance preset a gain setter changes: 5 when wbSel is 5, else 0.
  WBParam& GainTargetPreset() { return wbPreset[wbSel == 5 ? 5 : 0]; }
};

}  // namespace jd_pkvd_fc
