#pragma once
// The recorded-file source: every operation goes through one conversion-server object
// ("JD_PKVD_FC.JD_PKVD_FC"), which opens the file, develops its frames with the colour
// settings put on it and answers the recording's properties. Settings given before the
// server exists are stored and sent when the file opens; a setting at its not-set value is
// not sent.

#include <memory>
#include <string>

#include "pkvdconv/converters/ConverterFromBase.h"
#include "pkvdconv/converters/JdPkvdFcDriver.h"

namespace pkvdconv {

inline constexpr const char* kJdPkvdFcProgId = "JD_PKVD_FC.JD_PKVD_FC";
// A recording may be shorter or longer than it says by less than this.
inline constexpr int64_t kPkvdLengthTolerance = 256;

class ConverterFromPkvd : public ConverterFromBase {
 public:
  ConverterFromPkvd();
  ~ConverterFromPkvd() override;

  bool Open(const std::string& path) override;
  bool Close() override;
  bool ReadFrame(int32_t& frame, uint8_t* buffer, uint32_t& size) override;
  void SetCutOut(int16_t left, int16_t top, int16_t right, int16_t bottom) override;
  bool GetBlockInfo(int16_t block, int32_t frame, std::string& text, int32_t& numerator,
                    int32_t& denominator) override;
  bool GetFrameEvents(int16_t block, int32_t frame, int16_t& status) override;
  // Ignores the text: the recording's information comes from the server.
  void ParseInfoText(const std::string& text) override;
  bool SetParameters(const CConvParam& param) override;
  // The server's own information text of the recording, followed by "\n".
  std::string GetInfoText() override;
  void SetConvertAngle(int angle) override;

  // ---- the recording, read from the server (a server error passes to the caller) ----
  int32_t GetWidth();
  int32_t GetHeight();
  std::string GetDrpType();

  // ---- settings: stored, and put on the server when it exists ----
  void SetConversionClass(int32_t v);
  void SetFrameTime(int32_t v);
  void SetSegment(int32_t v);
  void SetGain(int16_t v);
  void SetEnhance(int16_t v);
  void SetGamma(int16_t v);
  void SetKnee(int16_t v);
  void SetWhiteBalance(int16_t v);
  void SetChroma(int16_t v);
  void SetHue(int16_t v);
  void SetChromaGainNum(int32_t v);
  void SetChromaGainDenom(int32_t v);
  void SetContrast(int16_t v);
  void SetBrightness(int16_t v);
  void SetEnableLPF(int32_t v);
  void SetRGBMatrix(int32_t v);
  // Stores the five gains and sends one pair (R, B) or the triple (R2, G2, B2) by the class.
  void SetWBGains(double r2, double g2, double b2, double r, double b);
  void SetBlackOffset(int16_t v);
  int SetLutSel(int16_t v);
  int SetCustomLutMin(int16_t v);
  int SetCustomLutMax(int16_t v);
  int SetCustomLutGamma(int16_t v);
  void SetBitmapType(int32_t v) { bitmapType = v; }

  // The rectangle of a frame of width w and height h turned by `angle`.
  struct Rect {
    int32_t left, top, right, bottom;
  };
  static Rect RotateRect(int angle, Rect r, int32_t w, int32_t h);

  CJdPkvdFcDriver* GetJdFc() { return server_.get(); }
  // Opens through this server object instead of a new one made from the ProgID (tests give a
  // stand-in).
  void UseServer(std::unique_ptr<CJdPkvdFcDriver> server) { server_ = std::move(server); }

  // ---- own fields, with their values after construction ----
  int32_t conversionClass = 2;
  int32_t frameTime = -1;
  int32_t segment = 0;
  int16_t gain = -1, enhance = -1, gamma = -1, knee = -1, whiteBalance = -1, chroma = -1;
  int16_t hue = 0;
  int32_t chromaGainNum = -1, chromaGainDenom = 100;
  int16_t contrast = -1, brightness = -1;
  int32_t enableLpf = 1;
  int32_t rgbMatrix = 1;
  double wbGainR = -1.0, wbGainB = -1.0;
  double wbGainR2 = -1.0, wbGainG2 = -1.0, wbGainB2 = -1.0;
  int16_t lutSel = -1;
  int16_t customLutMin = 32767, customLutMax = -32768, customLutGamma = -32768;
  int16_t blackOffset = -9999;
  int32_t bitmapType = 2;

 private:
  bool OpenWithRetries(const std::string& path);
  bool OpenRest(const std::string& path);
  void CloseServerFile();
  void SendSettings();
  template <class Fn>
  void Send(Fn&& fn);

  std::unique_ptr<CJdPkvdFcDriver> server_;
};

// 1 when the device name in capitals is "TX893" or begins with "QV": its times carry
// microseconds; else 0.
int GetAbsTimeMode(const std::string& deviceName);

}  // namespace pkvdconv
