#pragma once
// The recording information of a recording open in a conversion-server client, answered from
// the client alone: the family from the device type, the merged block list, the server's block,
// trigger and event texts. The recorded-file document derives from it and answers what it keeps
// itself (the block list with the user's ranges, the current position, the conversion
// settings); tools and tests use it as it is.

#include <string>

#include "pelmora/pkvdinfo/PkvdInfoDocument.h"

namespace pelmora {

class PkvdClientInfoDocument : public PkvdInfoDocument {
 public:
  // Reads the device type and the time accuracy of the open recording.
  explicit PkvdClientInfoDocument(CPkvdFcClient& client);

  CPkvdFcClient& GetClient() override { return client_; }
  PkvdFamily GetFamily() override { return family_; }
  bool IsOlderRecorderFile() override { return olderRecorder_; }
  int GetTimeAccuracyFlag() override { return timeAccuracyFlag_; }
  int GetEventTimeFlag() override { return cameraTimeFormat_; }
  int GetTimeOrigin() override { return timeOrigin; }
  bool HasTimeBase() override;
  bool HasTimeStamps() override;
  bool GetTimeAccuracy(int& flag) override;
  bool SetTimeAccuracy(int value) override;

  SBILIST GetBlockList() override;
  SBILIST GetSceneList() override { return GetBlockList(); }
  SBILIST BuildSceneList() override;
  std::string GetBlockInfoText() override;
  bool HasTriggerFrames() override;
  int GetBlockTriggerFrame(int16_t block, int32_t& frame) override;
  std::vector<int32_t> GetTriggerFrameVector() override { return {}; }
  FramePos GetCurrentPos() override { return currentPos; }
  FramePos GetRangeBegin() override { return rangeBegin; }
  FramePos GetRangeEnd() override { return rangeEnd; }
  FramePos GetFramePosOfIndex(int32_t index) override;
  int32_t FrameToPeriods(int32_t frame) override;

  TriggerTimeTable GetTrigTimeList() override;
  TriggerTimeTable GetEventTimeList() override;
  bool GetFrameTime2Str(int16_t block, int32_t frame, std::string& text) override;
  std::string GetBlockTimeText(int block, int layout) override;
  std::string GetTriggerTimeListText() override;
  std::string GetTriggerTimeListNsText() override;
  std::string GetRecTimeText() override;
  std::string GetLutName() override;
  std::string GetExposureMicroseconds(const std::string& shutter, int32_t frameRate) override;
  std::string GetAutoExposureText() override;

  int32_t GetConvFrameRate() override;
  std::string GetConvBlockInfoText(const SBILIST& list) override { return list.ToText(); }
  std::string GetVideoCodecName() override { return videoCodecName; }
  std::string GetShutterText() override;
  std::string GetCutShortFramesText(long frames, long inHeader) override;

  // What a document keeps of its own.
  FramePos currentPos{0, 0};
  FramePos rangeBegin{0, 0};
  FramePos rangeEnd{0, -1};
  int timeOrigin = 0;
  int32_t convFrameRateLimit = 0;
  std::string videoCodecName;

 protected:
  bool IsQvOrWk() const { return family_ == PkvdFamily::kQv || family_ == PkvdFamily::kWk; }

  CPkvdFcClient& client_;
  std::string deviceType_;
  PkvdFamily family_ = PkvdFamily::kNone;
  bool olderRecorder_ = false;
  int cameraTimeFormat_ = 0;
  int timeAccuracyFlag_ = 0;
};

// The family of a device type ("vi" and "ZR2", the older recorders, have none).
PkvdFamily FamilyOfDeviceType(const std::string& deviceType);

}  // namespace pelmora
