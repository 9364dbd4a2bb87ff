#pragma once
// The property text of a recorded file: frame rate, size, camera identity, trigger settings,
// shutter, event and trigger lists, block information, image-intensifier settings and a
// "Recording Information" section with a table of frame or block times. Nearly every value is
// read from the conversion server through the document's client when ReadProperties runs; one
// virtual read operation per property fills its item, so that the camera families change single
// lines by overriding a read, and add lines after a named anchor entry.
//
// Construct, ReadProperties once, FormatText, destroy; the object must not outlive its
// document. Most reads let a failure of the server through to the caller of ReadProperties.

#include <cstdint>
#include <string>
#include <vector>

#include "common/BlockList.h"
#include "common/TriggerTimes.h"
#include "common/datetime.h"
#include "pelmora/pkvdinfo/PkvdInfoDocument.h"
#include "common/PropetyBase.h"

namespace pelmora {

class CPkvdFcClient;
class ConvFnoAllBlock;

class CPkvdPropetyBase : public CPropetyBase {
 public:
  // The placeholders of times that cannot be given.
  static constexpr const char* kNoAbsTime = "--/--/-- --:--:--.------";
  static constexpr const char* kNoRelTime = "---.------";
  static constexpr const char* kHeaderLabel = "; Recording Information -------------------";

  explicit CPkvdPropetyBase(PkvdInfoDocument& document);
  ~CPkvdPropetyBase() override = default;

  virtual void BuildPropertyList();
  virtual void ReadProperties();

  virtual void ReadFrameRate();
  virtual void ReadFrameSize();
  virtual void ReadVersion();
  virtual void ReadId();
  virtual void ReadCid();
  virtual void ReadFrameTime();
  virtual void ReadTriggerSelect();
  virtual void ReadCustomTriggerValue();
  virtual void ReadSceneNo();
  virtual void ReadComment();
  virtual void ReadEventLists();
  virtual void ReadEventAbsTimeList();
  virtual void ReadRecBeginFrame();
  virtual void ReadRecEndFrame();
  virtual void ReadShutterSpeed();
  virtual void ReadShutterNumerator();
  virtual void ReadShutterDenominator();
  virtual void ReadSensorTemp();
  virtual void ReadCameraSN();
  virtual void ReadBlocks();
  virtual void ReadBlockInfo();
  virtual void ReadESTMode();
  virtual void ReadTriggerTimeList();
  virtual void ReadTriggerFrameList();
  virtual void ReadExposureTiming();
  virtual void ReadRecTriggerMode();
  virtual void ReadAoi();
  virtual void ReadAec();
  virtual void ReadPixelBitDepth();
  virtual void ReadVideoFormat();
  virtual void ReadRecordingMode();
  virtual void ReadIIGate();
  virtual void ReadIIExposure();
  virtual void ReadIIExposureInterval();
  virtual void ReadIIExposureCount();
  virtual void ReadIIGain();
  virtual void ReadIIProtect();
  virtual void ReadIIAutoShutdown();
  virtual void ReadIIWarningLevel();
  virtual void ReadIIProtectLevel();
  virtual void ReadIITimeoutProtect();
  virtual void ReadType();
  virtual void ReadPkvdVersion();
  virtual void ReadPkvdLength();
  virtual void ReadMediaType();
  virtual void ReadTopFrame();
  virtual void ReadBottomFrame();
  virtual void ReadFrames();
  virtual void ReadRecTime();
  virtual void ReadSyncStatus();
  virtual void ReadSensorFilter();
  virtual void ReadRgbMatrix();
  virtual void ReadLuminanceEncoding();
  virtual void ReadImageTrigger();

  // The recording's frame rate (frames per second).
  virtual int32_t GetFrameRate();
  virtual void MakeEventLists(CPropetyItem& frameList, CPropetyItem& timeList);
  virtual CPropetyItem MakeBlocksText();
  virtual CPropetyItem MakeBlockInfoText();
  virtual CPropetyItem MakeBlockInfoNsText();
  // The table of a recording without trigger blocks, and of one with trigger blocks.
  virtual std::string MakeFrameTimeTable(PkvdInfoDocument& document);
  virtual std::string MakeTriggerTimeTable(PkvdInfoDocument& document);
  // Frames of a block record: recorded range (asked for in three roles), saved range, and the
  // saved range limited to the document's range.
  virtual int32_t GetBlockBegin(const SBIITEM& block);
  virtual int32_t GetBlockEnd(const SBIITEM& block);
  virtual int32_t GetTopFrameOfKind1(const SBIITEM& block);
  virtual int32_t GetBottomFrameOfKind1(const SBIITEM& block);
  virtual int32_t GetTopFrame(const SBIITEM& block);
  virtual int32_t GetBottomFrame(const SBIITEM& block);
  virtual int32_t GetBlockSaveBegin(const SBIITEM& block);
  virtual int32_t GetBlockSaveEnd(const SBIITEM& block);
  virtual int32_t GetClippedSaveBegin(const SBIITEM& block);
  virtual int32_t GetClippedSaveEnd(const SBIITEM& block);
  virtual int32_t GetTopSaveFrame(const SBIITEM& block);
  virtual int32_t GetBottomSaveFrame(const SBIITEM& block);

  // The cells of one row of a block table.
  struct BlockRowCells {
    std::string top, topTime, bottom, bottomTime, triggerTime, interval, seventh, eighth;
  };

  // The "File Information" section of a conversion's information text.
  void BuildFileInformation(std::string& out, const SBILIST& dialogBlocks, const SBILIST& convBlocks,
                            const SBILIST& secondBlocks, const std::string& outputNumbers,
                            const std::string& frameNumbers, const ConvFnoAllBlock& convFrames,
                            const std::string& fileType, uint32_t fourcc, uint32_t quality, bool withTable,
                            int32_t awbFrame);
  // "AWB_FRMNO : " and the frame; nothing after it for the two "not set" values.
  static std::string FormatAwbFrameNo(int32_t frame);

  // --- time tables ---
  // The absolute and relative time of one frame; 0 (with placeholders) when they cannot be
  // given.
  int FormatFrameTimes(const FramePos& pos, const AbsTime& blockStart, const AbsTime& triggerTime,
                       PkvdInfoDocument& document, std::string& absText, std::string& relText);
  std::string FormatBlockRelativeTime(int16_t block, int32_t frame, const SBILIST& scenes,
                                      PkvdInfoDocument& document);
  // The tables restricted to the frames of a conversion.
  std::string FormatTriggerEventLines(PkvdInfoDocument& document, const std::string& outputNumbers,
                                      const std::string& frameNumbers, const ConvFnoAllBlock& convFrames,
                                      const SBILIST& convBlocks, const SBILIST& secondBlocks);
  std::string FormatBlockLines(PkvdInfoDocument& document, const std::string& outputNumbers,
                               const ConvFnoAllBlock& convFrames, const SBILIST& dialogBlocks,
                               const SBILIST& convBlocks, const SBILIST& secondBlocks);

 protected:
  // The event times of a frame list at the recording's rate, and the times of the second and
  // later blocks of a list from the first block's time.
  std::string MakeEventTimeText(const std::string& frameList);
  std::string MakeBlockTimeText(const SBILIST& list);
  // The event lines of a conversion: the events inside the converted range (kind 0), the starts
  // of the converted blocks (kind 1), none for a multi-block list.
  void MakeConvEventLists(const SBILIST& convBlocks, const std::string& outputNumbers,
                          const std::string& frameNumbers, CPropetyItem& frameList, CPropetyItem& timeList);
  // The block text of the conversion blocks, after the second list's text when that has blocks.
  std::string MakeConvBlockInfoText(const SBILIST& convBlocks, const SBILIST& secondBlocks);
  // The event list text that `read` gives, when it holds at least one event time; a failed
  // call leaves the line as it was.
  void ReadEventAbsTimes(std::string (CPkvdFcClient::*read)());
  // A server time text in the absolute-time layout.
  AbsTime ParseStamp(const std::string& text);
  // Absolute time of a frame by the stamp, placeholder, record or list rule of the block tables.
  std::string BlockFrameAbsTime(int16_t block, int32_t frame, const SBIITEM& record, const SBILIST& scenes,
                                bool est, AbsTime* time);
  bool IsEstOn();
  struct BlockTableInput;
  BlockTableInput PrepareBlockTable(PkvdInfoDocument& document, const std::string& blockInfo);
  // Trigger time, interval and the two time columns of a block row.
  void FillBlockTimes(const BlockTableInput& in, const SBIITEM& record, bool kind1, int32_t seventhFrame,
                      int32_t eighthFrame, BlockRowCells& r);

  PkvdInfoDocument& m_document;
  CPkvdFcClient& m_client;

  CPropetyItem FrameRate, FrameSize, Version, Id, Cid, FrameTime, TriggerSelect, CustomTriggerValue, SceneNo,
      Comment, EventFrameList, EventAbsTimeList, RecBeginFrame, RecEndFrame, ShutterSpeed, ShutterNumerator,
      ShutterDenominator, SensorTemp, CameraSN, Blocks, BlockInfo, ESTMode, TriggerTimeList, TriggerFrameList,
      ExposureTiming, RecTriggerMode, Aoi, Aec, PixelBitDepth, VideoFormat, RecordingMode, Field, Table, IIGate,
      IIExposure, IIExposureInterval, IIExposureCount, IIGain, IIProtect, IIAutoShutdown, IIWarningLevel,
      IIProtectLevel, IITimeoutProtect, Type, PkvdVersion, PkvdLength, MediaType, TopFrame, BottomFrame, Frames,
      RecTime, EventTimeList, SyncStatus, SensorFilter, RgbMatrix, LuminanceEncoding, ImageTrigger, RecFrameRate;
};

// The speed text of a ShutterSpeed value: "OPEN", "CUSTOM", "1.5k", "2k", "999".
std::string ShutterSpeedText(int32_t speed);

}  // namespace pelmora
