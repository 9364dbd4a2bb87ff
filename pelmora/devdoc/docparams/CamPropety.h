#pragma once
// The camera property text: every camera document renders what it knows about its camera as
// "label value" lines, ending with a "Recording Information" section whose last line is a
// comma-separated table of the recording's frames (one block) or blocks. CCamPropetyBase holds
// the items and their common reads; one class per camera series decides which labels appear,
// in which order, and how some values are formed.
//
// Built on the stack for one request: construct (which builds the list), Update, FormatText.
// The set must not outlive its document; it is neither copied nor moved.

#include <string>

#include "common/BlockList.h"
#include "common/PropetyBase.h"
#include "common/datetime.h"
#include "pelmora/camparam/PropertyDebug.h"

namespace pelmora {

class CDevCtlDoc;

class CCamPropetyBase : public CPropetyBase {
 public:
  static constexpr const char* kNoAbsTime = "--/--/-- --:--:--.------";
  static constexpr const char* kNoRelTime = "---.------";
  static constexpr const char* kHeaderLabel = "; Recording Information -------------------";

  explicit CCamPropetyBase(CDevCtlDoc* doc);
  ~CCamPropetyBase() override = default;

  virtual void BuildPropertyList() = 0;
  virtual void Update();

  virtual void UpdateFrameRate();
  virtual void UpdateFrameSize();
  virtual void UpdateVersion();
  virtual void UpdateId();
  virtual void UpdateCid();
  virtual void UpdateFrameTime();
  virtual void UpdateTriggerSelect();
  virtual void UpdateCustomTriggerValue() {}
  virtual void UpdateSceneNo();
  virtual void UpdateComment();
  virtual void UpdateEventFrameList();
  virtual void UpdateEventAbsTimeList();
  virtual void UpdateRecBeginFrame();
  virtual void UpdateRecEndFrame();
  virtual void UpdateShutterSpeed() {}
  virtual void UpdateCustomShutterNumerator() {}
  virtual void UpdateCustomShutterDenominator() {}
  virtual void UpdateSensorTemp();
  virtual void UpdateCameraSN();
  virtual void UpdateBlocks();
  virtual void UpdateBlockInfo();
  virtual void UpdateESTMode() {}
  virtual void UpdateTriggerTimeList();
  virtual void UpdateTriggerFrameList();
  virtual void UpdateVideoFormat() {}
  virtual void UpdateExposureTiming() {}
  virtual void UpdatePixelBitDepth();
  virtual void UpdateRecTriggerMode();
  virtual void UpdateRecAEC();
  virtual void UpdateZeloVersion();
  virtual void UpdateBuildDate();
  virtual void UpdateMemorySize();
  virtual void UpdateRecTriggerTime();
  virtual void UpdatePlayBeginFrame();
  virtual void UpdatePlayEndFrame();
  virtual void UpdatePlayBackRate();
  virtual void UpdateAOI();
  virtual void UpdateAEC();
  virtual void UpdateRecShutterSpeed() {}
  virtual void UpdateRecCustomShutterNumerator() {}
  virtual void UpdateRecCustomShutterDenominator() {}
  virtual void UpdateRecAOI();
  virtual void UpdateRecExposureTiming() {}
  virtual void UpdateRecPixelBitDepth() {}
  virtual void UpdateRecRecTriggerMode();
  virtual void UpdateRecESTMode() {}
  virtual void UpdateRecordingInformation();
  virtual void UpdateTriggerFilter();
  virtual void UpdateBlackBalance();
  virtual void UpdateBlackBalanceState();
  virtual void UpdateRecBlackBalance();

  // The one-block and the block form of the event list.
  virtual std::string WriteEventList(CDevCtlDoc* doc);
  virtual std::string WriteBlockEventList(CDevCtlDoc* doc);

  // base advanced by frame / rate seconds, written in the set's date-time layout.
  AbsTime& MakeDateTimeOfFrame(AbsTime& result, const AbsTime& base, int rate, int32_t frame) const;

 protected:
  bool IsRecordingUnavailable() const;
  bool Debug() const { return GetCamPropertyDebug() != 0; }
  SBILIST ParseDocBlocks() const;
  std::string RelText(const AbsTime& later, const AbsTime& earlier) const;
  // "%0.1f us" of a filter text in tenths of a microsecond.
  static std::string FilterText(const std::string& text);

  CDevCtlDoc* m_doc;

 public:
  CPropetyItem m_frameRate, m_frameSize, m_version, m_id, m_cid, m_frameTime, m_triggerSelect,
      m_customTriggerValue, m_sceneNo, m_comment, m_eventFrameList, m_eventAbsTimeList,
      m_recBeginFrame, m_recEndFrame, m_shutterSpeed, m_customShutterNumerator,
      m_customShutterDenominator, m_sensorTemp, m_cameraSN, m_blocks, m_blockInfo, m_estMode,
      m_triggerTimeList, m_triggerFrameList, m_videoFormat, m_exposureTiming, m_pixelBitDepth,
      m_recTriggerMode, m_aec, m_zeloVersion, m_buildDate, m_memorySize, m_recTriggerTime,
      m_playBeginFrame, m_playEndFrame, m_playBackRate, m_aoi, m_recShutterSpeed,
      m_recCustomShutterNumerator, m_recCustomShutterDenominator, m_recAoi, m_recAec,
      m_recExposureTiming, m_recPixelBitDepth, m_recRecTriggerMode, m_recEstMode,
      m_recordingMode, m_fieldHeader, m_eventList, m_triggerFilter, m_blackBalance,
      m_blackBalanceState, m_recBlackBalance;
};

class CCamPropetyJd : public CCamPropetyBase {
 public:
  explicit CCamPropetyJd(CDevCtlDoc* doc);
  void BuildPropertyList() override;
  void Update() override;
  void UpdateCustomTriggerValue() override;
  void UpdateShutterSpeed() override;
  void UpdateCustomShutterNumerator() override;
  void UpdateCustomShutterDenominator() override;
  void UpdateESTMode() override;
  void UpdateVideoFormat() override;
  void UpdateExposureTiming() override;
  void UpdateRecShutterSpeed() override;
  void UpdateRecCustomShutterNumerator() override;
  void UpdateRecCustomShutterDenominator() override;
  void UpdateRecExposureTiming() override;
  void UpdateRecPixelBitDepth() override;
  void UpdateRecESTMode() override;
  void UpdateAECycle();
  void UpdateRecAECycle();

  CPropetyItem m_aeCycle, m_recAeCycle;
};

class CCamPropetyV4 : public CCamPropetyBase {
 public:
  explicit CCamPropetyV4(CDevCtlDoc* doc);
  void BuildPropertyList() override;
  void Update() override;
  void UpdateRecTriggerTime() override;
  void UpdateRecShutterSpeed() override;
  virtual void UpdateTriggerIF();

  CPropetyItem m_triggerIf, m_v4RecShutterSpeed;
};

}  // namespace pelmora
