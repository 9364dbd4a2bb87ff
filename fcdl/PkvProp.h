#pragma once
// The information text of a recorded file that a conversion writes into an AVI file's text
// stream or into a text file beside its output: about fifty "label value" lines from the
// recording's sections (a hidden line prints nothing, not even its label), the recording list
// under the "; Recording Information" heading, the output's own information under
// "; File Information" and, for the JD series, the "[CONV_PARAM]" section.
//
// CPkvProp holds the lines and their getters, CPkvPropJd adds the JD-series lines and texts,
// CPkvCnvInfoJd recomputes the lines that depend on the conversion; only CPkvCnvInfoJd is
// created. A value whose source is missing or unknown prints the fallback of its line ("---",
// "???", "Unknown", "Undefined AEMarea", -1 or nothing).

#include <cstdint>
#include <string>

#include "common/PropetyBase.h"
#include "fcdl/FrameInfo.h"
#include "fcdl/PkvHedBuf.h"
#include "fcdl/TextSources.h"

namespace fcdl {

class CPkvProp : public pelmora::CPropetyBase {
 public:
  static constexpr const char* kRecordingHeading = "; Recording Information -------------------";
  static constexpr const char* kFileHeading = "; File Information ------------------------\n";

  CPkvProp() = default;
  ~CPkvProp() override = default;

  // Empties the list and the text and makes every line empty and shown.
  virtual void Reset();
  void Clear() { Reset(); }
  virtual void MakeItemList();
  virtual void GetValues();
  // The text of the recording for the sources (header, settings, colour converter, writer,
  // recorded frame size). Starts from Reset. The text stays valid until the next Reset.
  virtual const std::string& CreateText(const ConvTextSources& sources);
  // CreateText; CPkvPropJd appends the "[CONV_PARAM]" section.
  virtual const std::string& CreateConvText(const ConvTextSources& sources);

  // Around the request for an AVI file's text chunk: the file information is then the AVI
  // output's, and only for AVI outputs.
  void SetAviChunk(bool on) { aviChunk_ = on; }
  bool IsMade() const { return made_; }
  const std::string& Text() const { return text_; }

  // "%s(%ldus)" of the shutter: code c (0 open, -1 custom, -9999 no value, else 1/c s), the
  // recording rate, the custom numerator and denominator, image-intensifier unit present.
  static std::string ShutterSpeedText(int32_t code, int32_t rate, int64_t numerator, int64_t denominator,
                                      bool intensifier);

  virtual void GetFrameRate();
  virtual void GetFrameSize();
  virtual void GetVersion();
  virtual void GetId();
  virtual void GetCid();
  virtual void GetFrameTime();
  virtual void GetTriggerSelect();
  virtual void GetCustomTriggerValue();
  virtual void GetSceneNo();
  virtual void GetComment();
  virtual void GetEventLists();
  virtual void GetEventAbsTimeList();
  virtual void GetRecBeginFrame();
  virtual void GetRecEndFrame();
  virtual void GetShutterSpeed();
  virtual void GetShutterNumerator();
  virtual void GetShutterDenominator();
  virtual void GetSensorTemp();
  virtual void GetCameraSN();
  virtual void GetBlocks();
  virtual void GetBlockInfo();
  virtual void GetESTMode();
  virtual void GetTriggerTimeList();
  virtual void GetTriggerFrameList();
  virtual void GetExposureTiming();
  virtual void GetRecTriggerMode();
  virtual void GetAoi();
  virtual void GetAec();
  virtual void GetPixelBitDepth();
  virtual void GetVideoFormat();
  virtual void GetRecordingList();
  virtual void GetIIGate();
  virtual void GetIIExposure();
  virtual void GetIIExposureInterval();
  virtual void GetIIExposureCount();
  virtual void GetIIAutoShutdown();
  virtual void GetIIWarningLevel();
  virtual void GetIIProtectLevel();
  virtual void GetIITimeoutProtect();
  virtual void GetType();
  virtual void GetPkvdVersion();
  virtual void GetPkvdLength();
  virtual void GetMediaType();
  virtual void GetTopFrame();
  virtual void GetBottomFrame();
  virtual void GetFrames();
  virtual void GetRecTime();
  virtual void GetSyncStatus();
  virtual void GetSensorFilter();
  virtual void GetRgbMatrix();
  virtual void GetLuminanceEncoding();
  virtual void MakeEventLists();
  virtual std::string MakeBlockInfoText() { return {}; }
  virtual std::string MakeRecordingListText() { return {}; }
  virtual std::string MakeFileInformation();

 protected:
  struct Items {
    pelmora::CPropetyItem FrameRate, FrameSize, Type, Version, Id, Cid, PkvdVersion, PkvdLength, MediaType,
        FrameTime, TriggerSelect, CustomTriggerValue, TopFrame, BottomFrame, Frames, RecTime, SceneNo, Comment,
        EventFrameList, EventTimeList, EventAbsTimeList, RecBeginFrame, RecEndFrame, ShutterSpeed,
        ShutterNumerator, ShutterDenominator, SensorTemp, CameraSN, Blocks, BlockInfo, BlockInfoUs, ESTMode,
        TriggerTimeList, TriggerFrameList, SyncStatus, VideoFormat, ExposureTiming, PixelBitDepth,
        SensorFilter, RecTriggerMode, RgbMatrix, LuminanceEncoding, Aoi, Aec, RecordingList, IIGate,
        IIExposure, IIExposureInterval, IIExposureCount, IIAutoShutdown, IIWarningLevel, IIProtectLevel,
        IITimeoutProtect, AeCycle;
  };

  // The recording's frame rate (0 without a frame-size section) and the pass rate.
  int32_t RecordingRate() const;
  int32_t PassRate() const;
  bool HasIntensifier() const;
  bool HasAutoExposure() const;
  // The output number of recorded frame f of block b at the pass rate.
  int64_t OutputFrame(int64_t f, int b) const;
  int64_t RecordedFrame(int64_t n, int b) const;
  // The frame information moved to (block, frame) with its times worked out.
  void At(int block, int64_t frame);

  Items it_;
  const ConvTextSources* sources_ = nullptr;
  const CPkvHedBuf* header_ = nullptr;
  const jd_pkvd_fc::JdGen* gen_ = nullptr;
  const jd_pkvd_fc::JdPlay* play_ = nullptr;
  const jd_pkvd_fc::JdFsz* fsz_ = nullptr;
  const JdGnBlks* blocks_ = nullptr;
  JdFrameInfo info_;
  FcTextParams params_;
  bool made_ = false;
  std::string text_;
  bool aviChunk_ = false;
};

class CPkvPropJd : public CPkvProp {
 public:
  void MakeItemList() override;
  void GetValues() override;
  const std::string& CreateConvText(const ConvTextSources& sources) override;
  void GetCameraSN() override;
  virtual void GetAeCycle();
  std::string MakeBlockInfoText() override;
  virtual std::string MakeBlockInfoUsText();
  std::string MakeRecordingListText() override;
};

class CPkvCnvInfoJd : public CPkvPropJd {
 public:
  void GetValues() override;
  virtual void GetBlockInfoUs();
};

}  // namespace fcdl
