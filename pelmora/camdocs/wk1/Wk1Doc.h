#pragma once
// CWK1Doc: the document of a WK-1 camera, a DA-8 document driven through the V6 camera server.
// Beyond the DA-8 it answers the WK-only camera parameters (dual recording, windowing, optical
// black, sensor gain and fixed-pattern-noise correction, LUT data, image-trigger rule, segment
// division, monitor display mode, network settings), offers "DUAL", "MORE", "CUSTOM" and
// "TABLE" in its recording-method, dynamic-range and luminance lists, keeps the sensor gain in
// the camera parameter records and switches the video output through the V6 controller.
//
// The WK parameters are reached in five ways: a read into a value object, a write from a value
// object, a text write, a text read and, for the LUT data, an inquiry with an argument before
// the read. Writes compare with the camera's current text first and send only a change.

#include <string>
#include <vector>

#include "pelmora/cambar/ZeloBarMultiDlDoc.h"
#include "pelmora/camdocs/v5/Qv8Doc.h"
#include "pelmora/camdocs/wk1/Wk1NetworkText.h"

namespace pelmora {

// Parameter ids of the WK-1's own settings (recording side 20xx, playback side 30xx).
namespace wk1id {
inline constexpr int kRecDualRecPrimary = 2082;    // R_DUALREC_PRI
inline constexpr int kRecDualRecSecondary = 2083;  // R_DUALREC_SEC
inline constexpr int kRecWindowing = 2084;         // R_WINDOWING
inline constexpr int kRecWindowSize = 2085;        // R_IFSZW
inline constexpr int kRecImageTrigCustom = 2086;   // R_ITCUSTOM
inline constexpr int kRecImageTrig2 = 2087;
inline constexpr int kRecOpticalBlack = 2088;      // R_OB
inline constexpr int kRecSensorGain = 2090;        // R_SENSORGAIN
inline constexpr int kRecSensorFpn = 2091;         // R_SENSORFPN
inline constexpr int kRecObRec = 2092;             // R_OBREC
inline constexpr int kRecLutData = 2093;           // R_LUTDATA
inline constexpr int kRecImageTrigRule = 2094;     // R_IMGTRGRULE
inline constexpr int kPlayDualRecPrimary = 3082;   // P_DUALREC_PRI
inline constexpr int kPlayDualRecSecondary = 3083; // P_DUALREC_SEC
inline constexpr int kPlayWindowing = 3084;        // P_WINDOWING
inline constexpr int kPlayWindowSize = 3085;       // P_IFSZW
inline constexpr int kPlayImageTrigCustom = 3086;  // P_ITCUSTOM
inline constexpr int kPlayImageTrig2 = 3087;
inline constexpr int kPlayOpticalBlack = 3088;     // P_OB
inline constexpr int kPlaySensorGain = 3090;       // P_SENSORGAIN
inline constexpr int kPlaySensorFpn = 3091;        // P_SENSORFPN
inline constexpr int kPlayObRec = 3092;            // P_OBREC
inline constexpr int kPlayLutData = 3093;          // P_LUTDATA
inline constexpr int kPlayImageTrigRule = 3094;    // P_IMGTRGRULE
inline constexpr int kSegmentDivision = 1110;
inline constexpr int kDisplayMode = 1111;          // G_DISPMODE
inline constexpr int kDisplayCount = 1615;         // L_DISPENUM
inline constexpr int kDisplayList = 1616;          // L_DISPLIST
inline constexpr int kNetwork = 1048;              // G_ETHCFG
inline constexpr int kVideoSelect = 1026;          // G_VIDEOSEL
}  // namespace wk1id

class CWK1Doc : public CQV8Doc {
 public:
  static constexpr int kDocTypeWk1 = 5;
  static constexpr int kFrameStepX = 64;
  static constexpr int kFrameStepY = 4;

  CWK1Doc() = default;

  int GetDocType() const override { return kDocTypeWk1; }
  bool HasWkFunctions() const override { return true; }
  std::string GetPropertyText() override;

  // ---- camera parameter records ----
  // The DA-8 record with the recording sensor gain.
  void FillCameraRecord(CZeloParam& entry) override;
  // The base application of the file's entry, then the sensor gain of every entry of this
  // camera. An entry without a sensor gain leaves the camera's; a file that cannot be read
  // applies nothing (0).
  int ApplyRecFileEntry(const std::string& path) override;

  // ---- video output through the V6 controller ----
  int SetVideoOutput(bool on) override;

  // ---- downloads the control bar starts ----
  // One scene of a multi-camera download: the scene's range (its times in each recorded block)
  // becomes the camera's save range and the save of the scene's file path starts. Non-zero when
  // the camera accepted the save; 0, with nothing started, when the camera is not connected, the
  // scene has no path, its range meets no recorded frame or the range is refused.
  int StartSceneDownload(SceneParam& scene) override;
  // The save of the range between two positions into the document's save path.
  int StartRangeDownload(const FramePos& begin, const FramePos& end) override;

  // ---- selection lists ----
  int GetRecModeChoices(std::vector<std::string>& list) override;
  int GetDynamicRangeChoices(std::vector<std::string>& list) override;
  int GetLutSelectChoices(std::vector<std::string>& list) override;
  int GetPlayLutSelectChoices(std::vector<std::string>& list) override;

  // ---- texts without information on the WK-1: empty while connected, else "---" ----
  std::string GetWkInfoText() override;
  std::string GetWkStatusText() override;

  // ---- sensor gain (2090, 3090) ----
  int SetRecSensorGainText(const std::string& text) override;
  std::string GetRecSensorGainText() override;
  std::string GetPlaySensorGainText() override;
  int SetRecSensorGain(const std::string& text) override { return SetRecSensorGainText(text); }
  std::string GetRecSensorGainCode() override { return GetRecSensorGainText(); }
  std::string GetPlaySensorGainCode() override { return GetPlaySensorGainText(); }

  // ---- custom frame-size steps ----
  void GetFrameSizeStep(int& horizontal, int& vertical) override;
  void GetFrameSizeMultiple(int& width, int& height) override;

  // ---- dual recording, windowing, optical black ----
  int ReadDualRecPrimary(CDualRecParam& value) override;
  int WriteDualRecPrimary(const CDualRecParam& value) override;
  int ReadDualRecSecondary(CDualRecParam& value) override;
  int WriteDualRecSecondary(const CDualRecParam& value) override;
  std::string GetRecWindowingText() override;
  bool MatchRecWindowingText(const std::string& text) override;
  int ReadRecWindowSize(CWindowingParam& value) override;
  int WriteRecWindowSize(const CWindowingParam& value) override;
  std::string GetRecObText() override;
  bool MatchRecObText(const std::string& text) override;
  int ReadPlayDualRecPrimary(CDualRecParam& value) override;
  int ReadPlayDualRecSecondary(CDualRecParam& value) override;
  std::string GetPlayWindowingText() override;
  int ReadPlayWindowSize(CWindowingParam& value) override;
  std::string GetPlayObText() override;

  // ---- monitor display mode ----
  int ReadDisplayMode(CDispModeParam& value) override;
  int WriteDisplayMode(const CDispModeParam& value) override;
  int WriteDisplaySetting(const CDispModeParam& value) override { return WriteDisplayMode(value); }
  int GetDisplayEnumCount() override;

  // ---- image trigger: custom values (2086, 3086) and the second value (2087, 3087) ----
  int ReadImageTriggerCustom(CItCustomParam& value) override { return ReadItCustomPlay(value); }
  bool MatchRecItCustomText(const std::string& text) override;
  int ReadItCustom(CItCustomParam& value) override;
  int ReadItCustomPlay(CItCustomParam& value) override;
  bool MatchRecItRuleText(const std::string& text) override;
  int ReadRecItRule(WKImgTrgParam& value) override;

  // ---- sensor FPN, OB recording, image-trigger rule ----
  std::string GetPlaySensorFpnText() override;
  bool MatchRecSensorFpnText(const std::string& text) override;
  std::string GetRecSensorFpnText() override;
  std::string GetPlayObRecText() override;
  bool MatchRecObRecText(const std::string& text) override;
  std::string GetRecObRecText() override;
  std::string GetPlayImgTrgRuleText() override;
  bool MatchRecImgTrgRuleText(const std::string& text) override;
  std::string GetRecImgTrgRuleText() override;

  // ---- LUT data ----
  bool MatchPlayLutDataText(const std::string& text) override;
  bool MatchRecLutDataText(const std::string& text) override;
  // The LUT data texts of the empty item.
  std::string GetLutDataChoiceText() override { return GetPlayLutData(std::string()); }
  std::string GetRecLutDataText() override { return GetRecLutData(std::string()); }

  // ---- operations of the WK-1 alone ----
  virtual int SetPlayOpticalBlack(const std::string& text);
  // False, record unchanged, without a camera or for a network text that is not three fields
  // with two "/"-separated parts in the second.
  virtual bool GetNetworkSettings(WK1NetworkSettings& out);
  // 0 without a camera, for an empty or malformed second, third or fourth text, or when the
  // camera's text cannot be read; 1 when the camera holds the settings already; else the send.
  virtual int SetNetworkSettings(const WK1NetworkSettings& settings);
  // Segment division (1110), the camera's display list (1616) and the playback image-trigger
  // value (3087, only while the recording is readable).
  virtual int GetSegmentDivision(CSegDivParam& value);
  virtual int SetSegmentDivision(const CSegDivParam& value);
  virtual int GetDisplayList(std::vector<CDispModeLstParam>& list);
  virtual int GetPlayImageTrig2(WKImgTrgParam& value);
  // The LUT data of one item: inquired with the item, then read; "---" without a camera (the
  // playback side also while the recording is not readable) or when the inquiry failed.
  virtual std::string GetRecLutData(const std::string& item);
  virtual std::string GetPlayLutData(const std::string& item);

 protected:
  // The text of a WK parameter: "---" without a camera; with `needsRecording` also while the
  // recording is not readable.
  std::string Wk1Text(int id, bool needsRecording = false);
  // Compare-then-set: 0 without a camera, 1 when the camera holds the text, else the send.
  int Wk1Write(int id, const std::string& text);
  bool IsRecordingReadable();
  std::string Wk1InquiredText(int id, const std::string& item, bool needsRecording);
};

}  // namespace pelmora
