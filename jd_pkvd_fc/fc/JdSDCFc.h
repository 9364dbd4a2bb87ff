#pragma once
// The JD converter over the Develix library: the frame is decompressed and corrected on the
// processor (fixed-pattern noise and the JD model fixes), then Develix demosaics, corrects the
// defects and colours and writes the 24-bit bitmap or RGB planes. Every setter passes its value
// to the open development handle in the library's scale and writes a trace line.
//
// The library calls of the initialisation are checked: a refusal fails init (BaseFcException
// 218 naming the call) instead of leaving a converter that would develop a wrong frame.

#include <string>
#include <vector>

#include "jd_pkvd_fc/fc/DevelixDll.h"
#include "jd_pkvd_fc/fc/JdFc.h"

namespace jd_pkvd_fc {

class JdSDCFc : public JdFc, public DevelixDll {
 public:
  // Loads and binds Develix; throws BaseFcException 210 "Develix Load error!" when it cannot be
  // loaded and 218 when it lacks an export the converter needs.
  JdSDCFc(const FcSections& sections, int interpolateType, int matrixCorrect);
  ~JdSDCFc() override;

  // The library's device-type code and colour filter of a device type; false when Develix does
  // not serve it.
  static bool DeviceCode(const std::string& deviceType, int& code, int& colorFilter);
  // The little-endian defect record the library takes.
  static std::vector<uint8_t> BuildDefectRecord(uint16_t p1, uint16_t p2, uint16_t p3,
                                                const std::vector<DefectPoint>& points,
                                                int areaWidth, int areaHeight);

  int SetConvOffs(int x, int y) override;
  void SetConvSize(int w, int h) override;
  bool SetRotate(int angle) override;
  void UpdateOutputSize() override;
  void init() override;
  void SetImage(std::span<const uint8_t> frame) override;
  // Throws BaseFcException 218 when the library refuses the development.
  void conv(uint8_t* bits) override;
  void GetBitmapInfo(BitmapInfoHeader& header) override;
  int conv2(int bitmapType, void* target) override;
  int16_t* GetYData() override;
  int16_t GetYMin() const override { return 16; }
  int16_t GetYMax() const override { return 255; }
  void SetContrast(int c) override;
  void SetBrightness(int b) override;
  void SetAwbFrame() override;
  void SetAwbSamplePos(int x, int y) override;
  void SetAwbSampleRange(int w, int h) override;
  void SetWB(int sel) override;
  void SetWBGainR(double gain) override;
  void SetWBGainG(double gain) override;
  void SetWBGainB(double gain) override;
  void SetChromaSel(int v) override;
  void SetChromaGain(int v) override;
  void SetHue(int v) override;
  bool IsFpnEnabled() override { return true; }
  bool IsEnableLPF() override;
  void SetEnableLPF(uint8_t on) override;
  void SetGain(int sel) override;
  bool SetCustomLut(int max, int min, int gamma) override { return LibSetCustomLut(max, min, gamma); }
  bool GetCustomLut(int& max, int& min, int& gamma) override {
    return LibGetCustomLut(max, min, gamma);
  }
  void SetGamma(int sel) override;
  void SetKnee(int sel) override;
  void SetEnh(int level) override;
  void SetMatrixCorrect(int m) override;
  bool RgbToRbGain(double r, double g, double b, double& rOut, double& bOut) override {
    return __rgb2rbgain(r, g, b, rOut, bOut);
  }
  bool RbToRgbGain(double r, double b, double& rOut, double& gOut, double& bOut) override {
    return __rb2rgbgain(r, b, rOut, gOut, bOut);
  }
  void SetLutSel(int sel) override;
  int SetLutTable(int count, const uint16_t* entries) override;
  int GetInterpolateType() override;
  bool SetInterpolateType(int type) override;
  int __get_binning_type() override;
  bool __set_binning_type(int type) override;
  int CollectZeroPixels() override;

  // Library values of the settings (integers truncated toward zero).
  static int32_t ContrastValue(int v) { return static_cast<int32_t>(v / 100.0 * 65536); }
  static int32_t BrightnessValue(int v) { return static_cast<int32_t>(v / 1024.0 * 255); }
  static int32_t ChromaValue(int v) { return static_cast<int32_t>(v / 100.0 * 65536); }
  static int32_t HueValue(int v) { return static_cast<int32_t>(v / 100.0 * 65536); }

 private:
  // Notes a library result; while init runs, the first refusal is kept and fails init.
  int32_t Check(const char* call, int32_t result);
  void SendGains(const double gains[3]);
  void SendCurrentGains();
  void TakeMeasuredGains(WBParam& preset, const int32_t gains[3]);
  bool Halved();
  const uint16_t* Raw() { return reinterpret_cast<const uint16_t*>(ImageRow0()); }

  bool checking_ = false;
  std::string refusedCall_;
  int32_t refusedResult_ = 0;
};

}  // namespace jd_pkvd_fc
