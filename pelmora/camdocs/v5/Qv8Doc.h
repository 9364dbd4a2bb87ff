#pragma once
// CQV8Doc: the document of a DA-8 camera, a QV camera with W-frame (frame straddling), W-frame
// select and time, the A-EST sync clock, the trigger record rate and switch and the extended
// trigger interface; frame sizes follow the pixel depth, and the exposure range of the camera
// timing model filters the shutter choices. The trigger record switch is set through the
// frame's camera-mode machine. CQV2Doc (QV-2) is a DA-8 with other frame-size steps.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pelmora/camdocs/v5/ZeloV5Doc.h"

namespace pelmora {

class CQV8Doc : public CZeloV5Doc {
 public:
  // Parameter ids of the DA-8's own settings.
  static constexpr int kWFrame = 2074;
  static constexpr int kPlayWFrame = 3074;
  static constexpr int kEstSync = 2075;
  static constexpr int kWFrameSel = 2077;
  static constexpr int kPlayWFrameSel = 3077;
  static constexpr int kTrecRate = 2078;
  static constexpr int kPlayTrecRate = 3078;
  static constexpr int kTrecSwitch = 2079;
  static constexpr int kPlayTrecSwitch = 3079;
  static constexpr int kWFrameTime = 2080;
  static constexpr int kPlayWFrameTime = 3080;
  static constexpr int kTrigValueEx = 2081;
  static constexpr int kPlayTrigValueEx = 3081;
  static constexpr int kTrigIfEx = 1105;  // G_TRIGIFEX
  static constexpr int kStringTriggerReset = 1934;
  static constexpr int kStringAEstHighAccuracy = 1935;
  static constexpr int kStringFrameSizeTotal = 4031;
  static constexpr int kExposureGapClocks = 14;

  CQV8Doc() = default;

  // The frame's camera-mode machine: sends the trigger record switch and answers the handler's
  // result. Unset (no frame): the switch cannot be set.
  std::function<int(const std::string& value)> m_sendTrecSwitch;

  std::string GetPropertyText() override;

  std::string GetWFrameText() override;
  std::string GetPlayWFrameText() override;
  int SetWFrame(const std::string& text) override;
  int GetWFrameChoices(std::vector<std::string>& list) override;
  std::string GetWFrameSelText() override;
  std::string GetPlayWFrameSelText() override;
  int SetWFrameSel(const std::string& text) override;
  int SetPlayWFrameSel(const std::string& text) override;
  int GetWFrameSelChoices(std::vector<std::string>& list) override;
  std::string GetWFrameTimeText() override;
  std::string GetPlayWFrameTimeText() override;
  int SetWFrameTime(const std::string& text) override;
  int GetWFrameTimeChoices(std::vector<std::string>& list) override;
  std::string GetEstSyncText() override;
  int SetEstSync(const std::string& text) override;
  int GetEstSyncClockChoices(std::vector<std::string>& list) override;
  std::string GetTrecRateText() override;
  std::string GetPlayTrecRateText() override;
  int SetTrecRate(const std::string& text) override;
  int GetTrecRatePair(std::string& rate, std::string& frames) override;
  int GetPlayTrecRatePair(std::string& rate, std::string& frames) override;
  std::string GetTrecSwText() override;
  std::string GetPlayTrecSwText() override;
  int SetTrecSwitch(const std::string& text) override;
  bool IsWFrameOn() override;
  bool IsPlayWFrameOn() override;
  bool IsTrigSyncOn() override;
  bool IsPlayTrigSyncOn() override;
  bool HasWFrame() override;
  bool HasTrigSync() override;
  bool HasTrecSwitch() override;
  bool IsWFrameEffective() override;
  bool IsTrigSyncEffective() override;
  int32_t GetTrigValueEx(bool inquire) override;
  int32_t GetPlayTrigValueEx() override;
  std::string GetTrigIfParamText() override;
  int SetTrigIfParamText(const std::string& text) override;
  int SetTrigIf(const std::string& input, const std::string& polarity1,
                const std::string& polarity2) override;
  int SetTrigIfType(const std::string& text) override;
  std::string GetTimeSourceCaption() override;
  int SetTimeSourceCaption(const std::string& text) override;
  int GetTimeSourceChoices(std::vector<std::string>& list) override;
  int GetEstSyncChoices(std::vector<std::string>& list) override;
  void GetFrameSizeStep(int& horizontal, int& vertical) override;
  void GetFrameSizeMultiple(int& width, int& height) override;
  bool CheckFrameSizeTotal(int width, int height, std::string& message) override;
  // The table flag makes a W-frame table strict.
  std::unique_ptr<CIFSZDataManeger> CreateFrameSizeTable(int tableFlag) override;
  // The frame-size table for the settings the camera would end with: trigger sync on keeps the
  // trigger-sync sizes, frame straddling on the straddling ones (strict: the pair rules of
  // straddling apply in full), otherwise the plain table; its depth is the recording's.
  std::unique_ptr<CIFSZDataManeger> GetFszManager(int strict);
  bool GetExposureRange(int64_t& shortestNs, int64_t& longestNs) override;
  double GetMinExposureMicros() override;
  int GetShutterChoices(std::vector<std::string>& list) override;

  // Frames the trigger still leaves for recording: the recording's frame count less the
  // extended trigger value (all of them for a negative value).
  int32_t GetFreeTrigFrames();
  // A trigger record frame count limited to the free frames; below 3 it becomes 2.
  int32_t ClampTrecFrames(int32_t count);
  // The same for the variable-rate setting's high-speed frame count.
  int32_t GetMaxHighSpeedFrames() { return GetFreeTrigFrames(); }
  int32_t ClampHighSpeedFrames(int32_t count) { return ClampTrecFrames(count); }

  // The rate of a shutter choice text: 0 for "OPEN" and "CUSTOM", else its leading number,
  // times 1000 with a "k".
  static uint32_t ShutterRateOf(const std::string& text);

 protected:
  // The DA-8's text getters: "---" without a camera.
  std::string Qv8Text(int id);
  // The DA-8's setters: false without a camera or for a text outside `allowed`; true without
  // a write when the camera has it already.
  int Qv8Set(int id, const std::string& text, const std::vector<std::string>& allowed);
  int Qv8SetCoded(int id, const std::string& text, const std::vector<std::pair<std::string, int>>& codes);
  std::string Qv8CodedText(int id, const std::vector<std::pair<std::string, int>>& codes);
  // The V5 shutter choices, as the base gives them.
  int GetV5ShutterChoices(std::vector<std::string>& list) { return CZeloV5Doc::GetShutterChoices(list); }
};

class CQV2Doc : public CQV8Doc {
 public:
  void GetFrameSizeStep(int& horizontal, int& vertical) override;
  void GetFrameSizeMultiple(int& width, int& height) override;
};

}  // namespace pelmora
