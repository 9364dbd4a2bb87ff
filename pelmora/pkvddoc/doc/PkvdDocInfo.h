#pragma once
// The recorded-file document as the recording information sees it: its client, family flags,
// block list with the user's ranges, positions, trigger frames and conversion settings.

#include "pelmora/pkvdinfo/PkvdClientInfoDocument.h"

namespace pelmora {

class CPkvdDoc;

class CPkvdDocInfoSource : public PkvdClientInfoDocument {
 public:
  // The document must be open and outlive the object.
  explicit CPkvdDocInfoSource(CPkvdDoc& document);

  PkvdFamily GetFamily() override;
  bool IsOlderRecorderFile() override;
  int GetTimeAccuracyFlag() override;
  int GetEventTimeFlag() override;
  bool HasTimeStamps() override;
  bool GetTimeAccuracy(int& flag) override;
  bool SetTimeAccuracy(int value) override;
  SBILIST GetBlockList() override;
  SBILIST GetSceneList() override;
  int GetBlockTriggerFrame(int16_t block, int32_t& frame) override;
  FramePos GetCurrentPos() override;
  FramePos GetRangeBegin() override;
  FramePos GetRangeEnd() override;
  TriggerTimeTable GetTrigTimeList() override;
  TriggerTimeTable GetEventTimeList() override;
  int32_t GetConvFrameRate() override;
  std::string GetCutShortFramesText(long frames, long inHeader) override;

 private:
  CPkvdDoc& document_;
};

}  // namespace pelmora
