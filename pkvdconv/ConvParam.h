#pragma once
// The batch library's conversion parameters: the section CONV_PARAM of a conversion-parameter
// file (".fcv"). The key names are the file format the main program writes; the defaults,
// clamps and range rules here are the batch library's own.
//
// Each field starts at its default. A getter named after a key copies the field and answers
// true when it holds a value; it answers false, leaving the output untouched, while the field
// holds its unset value. Read never fails on a malformed value: every key falls back by its
// rule; it fails only for an empty path or a file that is not found.

#include <array>
#include <cfloat>
#include <cstdint>
#include <string>
#include <vector>

#include "common/SpiParam.h"
#include "ulvolib/Utility/CParamFile.h"

namespace pkvdconv {

inline constexpr const char* kConvParamSection = "CONV_PARAM";

struct SlotRange {
  int slot = 0;
  int32_t begin = 0;
  int32_t end = 0;
};

class CConvParam : public ulvo::CParamFile {
 public:
  static constexpr int kSlotCount = 16;
  static constexpr int32_t kUnsetBeginFrame = INT32_MAX;
  static constexpr int32_t kUnsetEndFrame = INT32_MIN;
  static constexpr double kUnsetBeginTime = DBL_MAX;
  static constexpr double kUnsetEndTime = -DBL_MAX;
  static constexpr int32_t kUnsetAwbFrame = INT32_MIN;

  // What the file's range keys described.
  enum RangeKind : int32_t { kNoRange = -1, kFrameRange = 0, kTimeRanges = 1, kSlotFrameRanges = 2 };

  CConvParam();
  CConvParam(const CConvParam&) = default;
  CConvParam& operator=(const CConvParam&) = default;
  ~CConvParam() override = default;

  // Every field (the write-range switch aside) back to its default.
  void Reset() override;
  // Deletes an existing file of that name first (failing when it cannot), then writes the
  // fields in section CONV_PARAM.
  virtual bool Write(const std::string& path);
  virtual bool Read(const std::string& path);
  bool Save(const std::string& path) override { return Write(path); }
  bool Load(const std::string& path) override { return Read(path); }

  // The parameter-file part first, then every setting.
  bool operator==(const CConvParam& other) const;

  // ---- getters with an unset value ----
  bool GetSoftMjpeg(int32_t& v) const { return Set(softMjpeg, -1, v); }
  bool GetResizeSel(int16_t& v) const { return Set(resizeSel, int16_t{-1}, v); }
  bool GetCutSel(int16_t& v) const { return Set(cutSel, int16_t{-1}, v); }
  bool GetCutRectPos(int32_t& x, int32_t& y) const { return Pair(crectX, crectY, x, y); }
  bool GetCutRectBlock0Pos(int32_t& x, int32_t& y) const { return Pair(crectBl0X, crectBl0Y, x, y); }
  bool GetCutRectSize(int32_t& w, int32_t& h) const { return Pair(crectW, crectH, w, h); }
  bool GetSiType(int16_t& v) const { return Set(siType, int16_t{-1}, v); }
  bool GetSiRecComment(int32_t& v) const { return Set(siRecComment, -1, v); }
  bool GetSiFrameType(int16_t& v) const { return Set(siFrameType, int16_t{-1}, v); }
  bool GetSiFontSizeType(int16_t& v) const { return Set(siFontSizeType, int16_t{-1}, v); }
  bool GetBeginFrame(int32_t& v) const;
  bool GetEndFrame(int32_t& v) const;
  bool GetFileType(std::string& v) const;
  bool GetVideoCodec(std::string& v) const;
  bool GetFccHandler(int32_t& v) const { return Set(fccHandler, 0, v); }
  bool GetQuality(int32_t& v) const { return Set(quality, -1, v); }
  bool GetJpegQuality(int32_t& v) const {
    v = jpegQuality;
    return true;
  }
  bool GetSegSel(int32_t& v) const { return Set(segSel, -1, v); }
  bool GetGainSel(int16_t& v) const { return Set(gainSel, int16_t{-1}, v); }
  bool GetGammaSel(int16_t& v) const { return Set(gammaSel, int16_t{-1}, v); }
  bool GetEnhSel(int16_t& v) const { return Set(enhSel, int16_t{-1}, v); }
  bool GetWbSel(int16_t& v) const { return Set(wbSel, int16_t{-1}, v); }
  bool GetChroma(int16_t& v) const { return Set(chroma, int16_t{-1}, v); }
  bool GetKnee(int16_t& v) const { return Set(knee, int16_t{-1}, v); }
  bool GetLpfEnb(int32_t& v) const { return Set(lpfEnb, -1, v); }
  bool GetChGainNum(int16_t& v) const { return Set(chGainNum, int16_t{-1}, v); }
  bool GetChGainDenom(int16_t& v) const { return Set(chGainDenom, int16_t{-1}, v); }
  bool GetHue(int16_t& v) const { return Set(hue, int16_t{-9999}, v); }
  bool GetContrast(int16_t& v) const { return Set(contrast, int16_t{-1}, v); }
  bool GetBrightness(int16_t& v) const { return Set(brightness, int16_t{-9999}, v); }
  bool GetGammaCoeff(float& v) const { return Set(gammaCoeff, -1.0f, v); }
  bool GetEnhIdx(int16_t& v) const { return Set(enhIdx, int16_t{-1}, v); }
  bool GetLpfIdx(int16_t& v) const { return Set(lpfIdx, int16_t{-1}, v); }
  bool GetConvertType(int16_t& v) const { return Set(convertType, int16_t{1}, v); }
  bool GetConvertAngle(int16_t& v) const { return Set(convertAngle, int16_t{0}, v); }
  bool GetAwbFrmNo(int32_t& v) const { return Set(awbFrmNo, kUnsetAwbFrame, v); }
  bool GetWbYRGain(double& v) const { return Set(wbYRGain, -1.0, v); }
  bool GetWbYBGain(double& v) const { return Set(wbYBGain, -1.0, v); }
  bool GetWbYGGain(double& v) const { return Set(wbYGGain, -1.0, v); }
  bool GetWbRGain(double& v) const { return Set(wbRGain, -1.0, v); }
  bool GetWbBGain(double& v) const { return Set(wbBGain, -1.0, v); }
  bool GetFrameTime(int32_t& v) const { return Set(frameTime, -1, v); }
  // These store the field in either case.
  bool GetInputBlackLevel(int16_t& v) const {
    v = inputBlackLevel;
    return inputBlackLevel != -9999;
  }
  bool GetRgbMatrix(int32_t& v) const {
    v = rgbMatrix;
    return rgbMatrix != -1;
  }
  bool GetAviFpsScale(int32_t& v) const {
    v = aviFpsScale;
    return aviFpsScale != -1;
  }
  bool GetAviFpsRate(int32_t& v) const {
    v = aviFpsRate;
    return aviFpsRate != -1;
  }
  bool GetCustomLutMin(int16_t& v) const { return Set(customLutMin, int16_t{32767}, v); }
  bool GetCustomLutMax(int16_t& v) const { return Set(customLutMax, int16_t{-32768}, v); }
  bool GetCustomLutGamma(int16_t& v) const { return Set(customLutGamma, int16_t{-32768}, v); }
  // The ten switches, only when SI_TYPE is 3.
  bool GetSpiParam(pelmora::CSpiParam& out) const;
  // "NORMAL" 0, "LINEAR" 1, "CUSTOM" 2; an empty text false; any other text -1 and false.
  bool GetLutType(int& out) const;
  // 0, 1, 2 store the names, -1 the empty text; any other number changes nothing.
  void SetLutType(int type);

  // ---- range slots (0..15, filled from the keys numbered 1..16) ----
  bool GetSlotBeginFrame(int slot, int32_t& v) const;
  bool GetSlotEndFrame(int slot, int32_t& v) const;
  bool GetSlotBeginTime(int slot, double& v) const;
  bool GetSlotEndTime(int slot, double& v) const;
  void GetSlotRanges(std::vector<SlotRange>& list) const;
  // The value into that slot and the unset value into the fifteen others.
  void SetSlotBeginFrame(int slot, int32_t value);
  void SetSlotEndFrame(int slot, int32_t value);

  // ---- fields, in the file's order ----
  int16_t bpc;
  int16_t chCount;
  std::string imageType;
  std::string lutSel;
  int16_t customLutMin;
  int16_t customLutMax;
  int16_t customLutGamma;
  int32_t softMjpeg;
  bool writeRange = false;  // no key: Write puts the range keys only while it is on
  int16_t resizeSel;
  int16_t cutSel;
  int32_t crectX, crectY, crectBl0X, crectBl0Y, crectW, crectH;
  int16_t siType;
  pelmora::CSpiParam spi;
  int32_t siRecComment;
  int16_t siCommentPos;
  int16_t siFrameType;
  int16_t siFontSizeType;
  int32_t spiTestNo;
  std::string spiTestNoStr;
  int32_t beginFrame;
  int32_t endFrame;
  std::string fileType;
  std::string videoCodec;
  int32_t fccHandler;
  int32_t quality;
  int32_t compKeyFrm;
  int32_t compBps;
  std::string compState;
  int32_t jpegQuality;
  int32_t jpegIconQuality;
  int32_t jpegSeqQuality;
  int32_t segSel;
  int16_t gainSel, gammaSel, enhSel, wbSel, chroma, knee;
  int32_t lpfEnb;
  int16_t chGainNum, chGainDenom;
  int16_t hue;
  int16_t contrast;
  int16_t brightness;
  float gammaCoeff;
  int16_t enhIdx, lpfIdx;
  int16_t convertType;
  int16_t convertAngle;
  bool tbRevers;
  bool lrRevers;
  int32_t awbFrmNo;
  double wbYRGain, wbYBGain, wbYGGain, wbRGain, wbBGain;
  std::array<int32_t, kSlotCount> slotBeginFrame;
  std::array<int32_t, kSlotCount> slotEndFrame;
  std::array<double, kSlotCount> slotBeginTime;
  std::array<double, kSlotCount> slotEndTime;
  int32_t aviFpsScale, aviFpsRate;
  int16_t aviConvType;
  int16_t inputBlackLevel;
  int32_t rgbMatrix;
  int32_t rangeKind;
  int32_t frameRate;
  std::string nodeTitle, nodeName;
  int32_t t0Offset;
  int32_t frameTime;
  std::string coverBmpFile;
  bool spiImgSet;
  std::string spiImgFileName;
  int32_t spiImgSize;
  int32_t spiImgSWidth, spiImgMWidth, spiImgLWidth;
  int32_t spiImgPosition, spiCornorPt;
  int32_t irigLockEvent2, spiEventDebug;
  int32_t dspEvtMk;
  bool dspEvtMkPresent;

 private:
  template <class T>
  static bool Set(T field, T unset, T& out) {
    if (field == unset) return false;
    out = field;
    return true;
  }
  static bool Pair(int32_t a, int32_t b, int32_t& outA, int32_t& outB) {
    if (a == -1 || b == -1) return false;
    outA = a;
    outB = b;
    return true;
  }
};

}  // namespace pkvdconv
