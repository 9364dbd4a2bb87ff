#include "pelmora/pkvdinfo/PkvdClientInfoDocument.h"

#include "pelmora/pkvdfiles/PkvdFcClient.h"
#include "pelmora/pkvdinfo/RecordingTexts.h"
#include "pelmora/pkvdinfo/TrigTimeListText.h"
#include "pelmora/pkvdinfo/src/InfoText.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/ulvoException.h"

namespace pelmora {

PkvdFamily FamilyOfDeviceType(const std::string& type) {
  if (type == "voka") return PkvdFamily::kV4;
  if (type == "qva0") return PkvdFamily::kTx893;
  if (type.rfind("qv", 0) == 0) return PkvdFamily::kQv;
  if (type.rfind("wk", 0) == 0) return PkvdFamily::kWk;
  if (type.rfind("jd", 0) == 0 || type.rfind("jh", 0) == 0) return PkvdFamily::kJd;
  return PkvdFamily::kNone;
}

PkvdClientInfoDocument::PkvdClientInfoDocument(CPkvdFcClient& client) : client_(client) {
  deviceType_ = client.GetDrpType();
  family_ = FamilyOfDeviceType(deviceType_);
  olderRecorder_ = deviceType_ == "vi" || deviceType_ == "ZR2";
  const bool cameraClock = family_ == PkvdFamily::kV4 || family_ == PkvdFamily::kQv ||
                           family_ == PkvdFamily::kWk || family_ == PkvdFamily::kTx893;
  cameraTimeFormat_ = cameraClock ? 1 : 0;
  int accuracy = 0;
  timeAccuracyFlag_ = cameraClock || (family_ == PkvdFamily::kJd && GetTimeAccuracy(accuracy)) ? 1 : 0;
}

bool PkvdClientInfoDocument::HasTimeBase() {
  try {
    return client_.GetFrameRate() > 0;
  } catch (...) {
    pkvdinfo_detail::TraceDropped("HasTimeBase");
    return false;
  }
}

bool PkvdClientInfoDocument::HasTimeStamps() {
  if (!IsQvOrWk()) return false;
  try {
    return client_.GetFlags_TimeStamp() > 0;
  } catch (...) {
    pkvdinfo_detail::TraceDropped("HasTimeStamps");
    return false;
  }
}

bool PkvdClientInfoDocument::GetTimeAccuracy(int& flag) {
  try {
    const int16_t value = client_.GetJdTimeAccuracy();
    if (value != 0 && value != 1) return false;
    flag = value;
    return true;
  } catch (...) {
    pkvdinfo_detail::TraceDropped("GetTimeAccuracy");
    return false;
  }
}

bool PkvdClientInfoDocument::SetTimeAccuracy(int value) {
  int current = 0;
  if ((value != 0 && value != 1) || !GetTimeAccuracy(current)) return false;
  try {
    client_.SetJdTimeAccuracy(static_cast<int16_t>(value));
    return client_.MergeBlockLists();
  } catch (...) {
    pkvdinfo_detail::TraceDropped("SetTimeAccuracy");
    return false;
  }
}

SBILIST PkvdClientInfoDocument::GetBlockList() { return client_.GetMergedList(); }

SBILIST PkvdClientInfoDocument::BuildSceneList() {
  SBILIST list;
  list.Parse(GetBlockList().kind, GetBlockInfoText(), timeAccuracyFlag_);
  return list;
}

std::string PkvdClientInfoDocument::GetBlockInfoText() { return client_.GetBlockInfo(); }

bool PkvdClientInfoDocument::HasTriggerFrames() {
  try {
    return (client_.GetPkvdStatus() & 1) != 0;
  } catch (...) {
    pkvdinfo_detail::TraceDropped("HasTriggerFrames");
    return false;
  }
}

int PkvdClientInfoDocument::GetBlockTriggerFrame(int16_t block, int32_t& frame) {
  frame = 0;
  try {
    client_.GetCurrentBlock();
    client_.SetCurrentBlock(block);
    frame = client_.GetTriggerFrame();
  } catch (const ulvo::ulvoException& e) {
    ulvo::DebugOutput("GetTrigFrame2 Error [%d][%ld] Code:[%d]\n", int{block}, static_cast<long>(frame), e.code);
    return 0;
  } catch (...) {
    pkvdinfo_detail::TraceDropped("GetBlockTriggerFrame");
    return 0;
  }
  try {
    client_.SetCurrentBlock(GetCurrentPos().block);
  } catch (const ulvo::ulvoException& e) {
    ulvo::DebugOutput("GetTrigFrame2->SetCurrentBlock Error [%d][%ld] Code:[%d]\n", int{block},
                      static_cast<long>(frame), e.code);
  } catch (...) {
    pkvdinfo_detail::TraceDropped("GetBlockTriggerFrame");
  }
  return 1;
}

FramePos PkvdClientInfoDocument::GetFramePosOfIndex(int32_t index) {
  const SBILIST list = GetBlockList();
  for (const SBIITEM& b : list.blocks)
    if (b.IsRangeValid() && b.recStart <= index && index <= b.recEnd) return {b.blockNo, index};
  return {0, index};
}

int32_t PkvdClientInfoDocument::FrameToPeriods(int32_t frame) {
  return MapVariableRateFrame(client_.GetVariableFrameRate(), frame);
}

TriggerTimeTable PkvdClientInfoDocument::GetTrigTimeList() {
  std::string text = client_.GetTriggerTimeList_ns();
  if (text.empty()) text = client_.GetTriggerTimeList();
  TriggerTimeTable list;
  ParseTriggerTimes(text, cameraTimeFormat_, list);
  return list;
}

TriggerTimeTable PkvdClientInfoDocument::GetEventTimeList() {
  std::string text = client_.GetEventInfo_ns();
  if (text.empty()) text = client_.GetEventInfo();
  TriggerTimeTable list;
  ParseEventTimes(text, cameraTimeFormat_, list);
  return list;
}

bool PkvdClientInfoDocument::GetFrameTime2Str(int16_t block, int32_t frame, std::string& text) {
  return pelmora::GetFrameTime2Str(client_, family_ == PkvdFamily::kWk, block, frame, text);
}

std::string PkvdClientInfoDocument::GetBlockTimeText(int block, int layout) {
  const SBILIST list = GetBlockList();
  const SBIITEM* record = list.FindBlock(block);
  return record ? record->t0Time.Format(layout) : std::string();
}

std::string PkvdClientInfoDocument::GetTriggerTimeListText() { return client_.GetTriggerTimeList(); }
std::string PkvdClientInfoDocument::GetTriggerTimeListNsText() { return client_.GetTriggerTimeList_ns(); }
std::string PkvdClientInfoDocument::GetRecTimeText() { return client_.GetRecordedTime(); }
std::string PkvdClientInfoDocument::GetLutName() { return GetLutSelText(client_); }

std::string PkvdClientInfoDocument::GetExposureMicroseconds(const std::string& shutter, int32_t frameRate) {
  return ShutterTextToMicroseconds(client_, shutter, frameRate, IsQvOrWk(), olderRecorder_);
}

std::string PkvdClientInfoDocument::GetAutoExposureText() { return FormatAutoExposure(client_); }

int32_t PkvdClientInfoDocument::GetConvFrameRate() {
  const int32_t rate = client_.GetFrameRate();
  return convFrameRateLimit != 0 && rate > convFrameRateLimit ? convFrameRateLimit : rate;
}

std::string PkvdClientInfoDocument::GetShutterText() {
  return FormatRateOrShutter(client_, convFrameRateLimit, olderRecorder_);
}

std::string PkvdClientInfoDocument::GetCutShortFramesText(long frames, long inHeader) {
  return pkvdinfo_detail::Printf("%ld (of %ld in the file's header: the file is cut short)", frames, inHeader);
}

}  // namespace pelmora
