#pragma once
// The setting dialogs' test document with the values the QV, DA-8 and VOKA Eye Detail settings
// read beyond the JD ones (bit depth, DRES, black balance, RGB matrix, rotation, variable rate,
// video, trigger input, sensor gain and trigger delay), kept and refused the same way.

#include <string>

#include "pelmora/setdlg/tests/ParameterSetTestDoc.h"

namespace setdlg_test {

class QvTestDoc : public SetDlgTestDoc {
 public:
#define QVDOC_TEXT(fn, key) \
  std::string fn() override { return V(key); }
#define QVDOC_LIST(fn, key) \
  int fn(std::vector<std::string>& list) override { return L(key, list); }
#define QVDOC_SET(fn, key) \
  int fn(const std::string& text) override { return Set(key, text); }
  QVDOC_TEXT(GetDepthText, "Depth")
  QVDOC_SET(SetDepth, "Depth")
  QVDOC_LIST(GetBitDepthChoices, "Depth")
  QVDOC_TEXT(GetPlayDepthText, "PlayDepth")
  QVDOC_TEXT(GetDynamicRangeText, "Dres")
  QVDOC_SET(SetDynamicRange, "Dres")
  QVDOC_LIST(GetDynamicRangeChoices, "Dres")
  QVDOC_TEXT(GetRecBlackBalanceText, "BB")
  QVDOC_SET(SetRecBlackBalance, "BB")
  QVDOC_LIST(GetBlackBalanceStateChoices, "BB")
  QVDOC_TEXT(GetPlayBlackBalanceText, "PlayBB")
  QVDOC_SET(SetPlayBlackBalance, "PlayBB")
  QVDOC_TEXT(GetRgbMatrixEnableText, "Rgb")
  QVDOC_SET(SetRgbMatrixEnable, "Rgb")
  QVDOC_LIST(GetRgbMatrixEnableChoices, "Rgb")
  QVDOC_TEXT(GetRotationText, "Rotation")
  QVDOC_SET(SetRotation, "Rotation")
  QVDOC_LIST(GetRotationChoices, "Rotation")
  QVDOC_TEXT(GetTrecSwText, "Trec")
  QVDOC_SET(SetTrecSwitch, "Trec")
  QVDOC_TEXT(GetAutoViewText, "AutoView")
  QVDOC_SET(SetAutoViewText, "AutoView")
  QVDOC_LIST(GetAutoViewChoices, "AutoView")
  QVDOC_TEXT(GetVideoMagText, "Zoom")
  QVDOC_SET(SetVideoMag, "Zoom")
  QVDOC_LIST(GetMagnificationChoices, "Zoom")
  QVDOC_TEXT(GetVideoScrollXText, "X")
  QVDOC_TEXT(GetVideoScrollYText, "Y")
  QVDOC_SET(SetExposurePhase, "Phase")
  QVDOC_TEXT(GetLowLightSwitchText, "LowLightSw")
  QVDOC_TEXT(GetVokaSettingText, "Delay")
  QVDOC_SET(SetVokaSettingText, "Delay")
  QVDOC_TEXT(GetTrigIfPolarity1Text, "Trig1")
  QVDOC_SET(SetTrigIfPolarity1, "Trig1")
  QVDOC_TEXT(GetRecSensorGainCode, "SensorGain")
  QVDOC_SET(SetRecSensorGain, "SensorGain")
  QVDOC_TEXT(GetPhotoAreaText, "Area")
  QVDOC_SET(SetPhotoArea, "Area")
#undef QVDOC_TEXT
#undef QVDOC_LIST
#undef QVDOC_SET
  // Low light off keeps the rate: the switch goes off.
  int SetLowLightText(const std::string& text) override {
    if (text != "OFF") {
      const int r = Set("LowLight", text);
      if (r) v["LowLightSw"] = "ON";
      return r;
    }
    sets.push_back("LowLight=OFF");
    if (refuse.count("LowLight")) return 0;
    v["LowLightSw"] = "OFF";
    return 1;
  }
  int SetVideoScrollX(int x) override { return Set("X", std::to_string(x)); }
  int SetVideoScrollY(int y) override { return Set("Y", std::to_string(y)); }
  bool HasTrecSwitch() override { return true; }
  bool IsCustomFrameSizeMode() override { return customFrame; }
  void RestartLiveImage() override { sets.push_back("RestartLive"); }
  bool customFrame = true;
};

// A QV camera in READY with a recording of two blocks.
void QvCamera(QvTestDoc& d);

}  // namespace setdlg_test
