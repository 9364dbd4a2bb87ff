#pragma once
// The recorded-file information text of a WK download with conversion: "label value" lines
// for the recording's settings, the recording list under "; Recording Information", the
// output's file information and the save table, and behind it the conversion parameters.
//
// CPkvProp is this server's form of the shared text class: its own label list and the value
// operations that read the WK sections. CPkvPropWk adds the twenty WK lines and the block,
// event and timing texts; CPkvCnvInfoWk (the one the converter uses) adds the lines that only
// a conversion has. A value whose source is missing shows its fallback or nothing.

#include <cstdint>
#include <string>

#include "fcdl/PkvProp.h"
#include "zelov56/Util/FcParams.h"

namespace jd_pkvd_fc {
class WkGen;
class WkBasePlay;
class WkFsz;
}  // namespace jd_pkvd_fc

namespace zelov56 {

class CPkvFcBase;
class Wk1PkvHed;
class WkGnBlks;
class WkFrmInfo;
class CFcDstFile;

class CPkvProp : public fcdl::CPkvProp {
 public:
  CPkvProp() = default;

  // The text for the converter's header, frame information, writer and parameters at the
  // given picture size. Empty without a complete header.
  virtual std::string MakeTextFor(const CPkvFcBase& converter, int32_t width, int32_t height);
  // Set while the AVI text stream is asked for: the file information is then the chunk form.
  void SetChunkForm(bool on) { chunk_ = on; }

  void MakeItemList() override;
  void GetValues() override;
  // The two steps under the names the server's property text uses.
  void RegisterLabels() { MakeItemList(); }
  void CollectValues() { GetValues(); }

  // Recording rate, at most the conversion rate when one is set.
  virtual int32_t FrameRateValue() const;
  // The rate of the "; Recording Information" section (never capped).
  virtual int32_t RecordingListRate() const;
  // "%s(%.1fus)" of the shutter name and time; "---(---)" without a shutter value.
  static std::string ShutterText(int32_t shutter, int64_t numerator, int64_t denominator, int64_t exposureNs);
  virtual std::string MakeBlockInfo() = 0;
  virtual std::string MakeRecordingInfo() = 0;
  virtual std::string MakeSaveInformation();

  void GetFrameRate() override;
  void GetFrameSize() override;
  void GetType() override;
  void GetVersion() override;
  void GetId() override;
  void GetCid() override;
  void GetPkvdVersion() override;
  void GetPkvdLength() override;
  void GetMediaType() override;
  void GetFrameTime() override;
  void GetTriggerSelect() override;
  void GetCustomTriggerValue() override;
  void GetTopFrame() override;
  void GetBottomFrame() override;
  void GetFrames() override;
  void GetRecTime() override;
  void GetSceneNo() override;
  void GetComment() override;
  void GetEventLists() override;
  void GetRecBeginFrame() override;
  void GetRecEndFrame() override;
  void GetShutterSpeed() override;
  void GetShutterNumerator() override;
  void GetShutterDenominator() override;
  void GetSensorTemp() override;
  void GetCameraSN() override;
  void GetBlocks() override;
  void GetBlockInfo() override;
  void GetESTMode() override;
  void GetTriggerTimeList() override;
  void GetTriggerFrameList() override;
  void GetSyncStatus() override;
  void GetVideoFormat() override;
  void GetExposureTiming() override;
  void GetPixelBitDepth() override;
  void GetSensorFilter() override;
  void GetRecTriggerMode() override;
  void GetRgbMatrix() override;
  void GetLuminanceEncoding() override;
  void GetAoi() override;
  void GetAec() override;
  void GetRecordingList() override;
  virtual void GetImageTrigger();
  virtual void MakeEventLists(pelmora::CPropetyItem& frames, pelmora::CPropetyItem& times);

 protected:
  // The event lists of JD recordings: this recording's event lists come from the overload
  // above, which GetEventLists calls.
  using fcdl::CPkvProp::MakeEventLists;
  // The conversion's number of recorded frame f of block b; `first` moves a first frame that
  // maps back below f one on.
  int32_t ToConversion(int32_t f, int32_t block, bool first) const;
  int32_t FromConversion(int32_t n, int32_t block) const;
  uint32_t RecordRate() const;
  // The play object's effective recording mode (DUAL as EVENT or MULTI(A)).
  int EffectiveMode() const;

  const CPkvFcBase* conv_ = nullptr;
  const Wk1PkvHed* wkHdr_ = nullptr;
  const jd_pkvd_fc::WkGen* wkGen_ = nullptr;
  const jd_pkvd_fc::WkBasePlay* wkPlay_ = nullptr;
  const jd_pkvd_fc::WkFsz* wkFsz_ = nullptr;
  const WkGnBlks* wkBlocks_ = nullptr;
  WkFrmInfo* wkInfo_ = nullptr;
  CFcParams wkParams_;
  int32_t width_ = 0, height_ = 0;
  bool chunk_ = false;
  pelmora::CPropetyItem imageTrigger_;
};

class CPkvPropWk : public CPkvProp {
 public:
  std::string MakeTextFor(const CPkvFcBase& converter, int32_t width, int32_t height) override;
  void MakeItemList() override;
  void GetValues() override;

  void GetEventAbsTimeList() override;
  int32_t FrameRateValue() const override;
  int32_t RecordingListRate() const override;
  void MakeEventLists(pelmora::CPropetyItem& frames, pelmora::CPropetyItem& times) override;
  std::string MakeBlockInfo() override { return BlockInfoText(false); }
  std::string MakeRecordingInfo() override;
  std::string MakeSaveInformation() override;
  std::string BlockInfoText(bool nanoseconds);
  static const char* RecordingModeName(int mode);
  // The shutter line of the save information: shutter value s, custom exposure as `ticks` of a
  // `clock` in hertz, the recording rate and the conversion rate (0 none).
  static std::string SaveShutterText(int32_t shutter, int64_t clock, int64_t ticks, uint32_t rate, uint32_t convRate);

 protected:
  struct WkItems {
    pelmora::CPropetyItem AreaBottomLeftCorner, TriggerFilter, EstFilter, EpoPolarity, DresMode, CameraTime,
        ExposurePhase, BlackBalance, BlackBalanceState, TimeStamp, CameraSync, RecTimeNs, BlockInfoNs,
        FrameStraddling, VariableFrameRate, SensorGain, TriggerTimeListNs, LineNoise, Qvc, RecordingDevice;
  };
  WkItems wk_;
};

class CPkvCnvInfoWk : public CPkvPropWk {
 public:
  void GetValues() override;
  static std::string SensorGainText(int kind, int index);
};

}  // namespace zelov56
