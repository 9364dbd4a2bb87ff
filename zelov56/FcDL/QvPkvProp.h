#pragma once
// The recorded-file information text of a QV recording: "label value" lines for the
// recording's settings, the timing table under "; Recording Information", the output's file
// information, and (for a conversion) the conversion's own lines behind it.
//
// CPkvPropQv serves QV-1 and QV-3 recordings and adds the ten QV lines to the base list, each
// after its anchor line (a missing anchor leaves that line out); CPkvPropQv5 (DE-5) adds the
// camera head's port, type and number at the front, CPkvPropQv8 (DA-8) frame straddling and the
// variable frame rate and its own shutter text. The CPkvCnvInfoQv* twins, which the converters
// hold, refill the values that follow the conversion frame rate. Values read the sections of a
// complete QV header; a value whose code lies outside its table gets the table's fallback.

#include <cstdint>
#include <string>

#include "fcdl/PkvProp.h"
#include "zelov56/Util/FcParams.h"

namespace jd_pkvd_fc {
class BaseFc;
class QvGen;
class QvPlay;
class QvFsz;
}  // namespace jd_pkvd_fc

namespace zelov56 {

class QvPkvHed;
class QvGnBlks;
class QvFrameInfo;

// What a property text is made from. The header must be complete and the frame information
// attached to it; what the output writer reports comes as text.
struct QvPropSources {
  const QvPkvHed* header = nullptr;
  QvFrameInfo* info = nullptr;
  CFcParams params;
  int32_t width = 0, height = 0;
  bool rgbMatrix = false;           // the colour converter corrects with a matrix
  std::string fileInformation;      // the writer's file properties (after "; File Information")
  std::string codecName, fccHandler;  // reported by AVI writers; empty otherwise
  int32_t quality = -1;             // -1: not reported
  // For the "[CONV_PARAM]" block of a conversion: the colour converter (may be missing) and
  // the writer's type text.
  const jd_pkvd_fc::BaseFc* colour = nullptr;
  std::string fileType;
};

class CPkvPropQv : public fcdl::CPkvProp {
 public:
  // Custom shutter numerator and denominator of a recorded shutter in nanoseconds.
  static constexpr int64_t kNanoDenominator = 1000000000;

  CPkvPropQv() = default;

  // The property text (entries, values, the file information); empty without a complete header
  // and its sections.
  virtual std::string MakeText(const QvPropSources& sources);
  // The text of a conversion: MakeText with the conversion information, then the conversion
  // parameters.
  virtual std::string MakeConversionText(const QvPropSources& sources);

  // The base list, then the QV lines after their anchors.
  void MakeItemList() override;
  // The base list of the V5 build (no "BlockInfoUS:"; "ImageTrigger:  " before "AEC: ").
  virtual void BuildBaseEntries();
  void GetValues() override;
  // The two steps under the names the V5 build's property text uses (each class's own
  // MakeItemList and GetValues).
  void BuildEntries() { MakeItemList(); }
  void FillValues() { GetValues(); }

  // "%s(%ldus)" of a shutter code (0 open for `openNs` nanoseconds, -1 custom, -9999 none,
  // else 1/code s).
  static std::string ShutterValueText(int32_t code, int64_t numerator, int64_t denominator, int64_t openNs);
  // The shutter of the conversion information (recorded rate and conversion rate in frames per
  // second).
  static std::string InfoShutterText(int32_t code, int64_t numerator, int64_t denominator, uint32_t recordRate,
                                     uint32_t convRate);
  // The camera models and versions that keep a camera clock.
  static bool HasCameraClock(const std::string& type, int64_t version);

  // Base formatters with V5 or QV texts.
  void GetFrameRate() override;
  void GetFrameSize() override;
  void GetVersion() override;
  void GetId() override;
  void GetCid() override;
  void GetFrameTime() override;
  void GetTriggerSelect() override;
  void GetCustomTriggerValue() override;
  void GetSceneNo() override;
  void GetComment() override;
  void GetEventLists() override;
  void GetEventAbsTimeList() override;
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
  void GetExposureTiming() override;
  void GetRecTriggerMode() override;
  void GetAoi() override;
  void GetAec() override;
  void GetPixelBitDepth() override;
  void GetVideoFormat() override;
  void GetRecordingList() override;
  void GetType() override;
  void GetPkvdVersion() override;
  void GetPkvdLength() override;
  void GetMediaType() override;
  void GetTopFrame() override;
  void GetBottomFrame() override;
  void GetFrames() override;
  void GetRecTime() override;
  void GetSyncStatus() override;
  void GetSensorFilter() override;
  void GetRgbMatrix() override;
  void GetLuminanceEncoding() override;
  virtual void GetImageTrigger();

  virtual void MakeEventLists(pelmora::CPropetyItem& frames, pelmora::CPropetyItem& times);
  // The event lists of JD recordings: this recording's event lists come from the overload
  // above, which GetEventLists calls.
  using fcdl::CPkvProp::MakeEventLists;
  virtual std::string MakeBlockText();
  virtual std::string MakeRecordText();
  // The file information, then (conversion information) the saved part's timing table, the
  // writer's codec lines, the white-balance frame and the shutter.
  virtual std::string MakeInfoText();

  virtual void GetTriggerFilter();
  virtual void GetEstFilter();
  virtual void GetEpoPolarity();
  virtual void GetDresMode();
  virtual void GetCameraTime();
  virtual void GetExposurePhase();
  virtual void GetBlackBalance();
  virtual void GetBlackBalanceState();
  virtual void GetTimeStamp();
  virtual void GetCameraSync();
  virtual std::string MakeTriggerBlockText();
  virtual std::string MakeBurstBlockText();

 protected:
  // The QV values, each {empty text, shown} until filled.
  struct QvItems {
    pelmora::CPropetyItem TriggerFilter, EstFilter, EpoPolarity, DresMode, CameraTime, ExposurePhase, BlackBalance,
        BlackBalanceState, TimeStamp, CameraSync, ImageTrigger;
  };
  // Whether the text under way is the conversion information (the saved part's table and the
  // conversion lines follow the file information).
  virtual bool ConversionForm() const { return false; }
  uint32_t RecordRate() const;
  uint32_t ConvRate() const { return params_.FcConvPps; }
  // The output number of recorded frame f of block b; `first` raises it by one when it maps
  // back before f.
  int32_t ToOutput(int32_t f, int32_t block, bool first) const;
  int32_t ToRecorded(int32_t n, int32_t block) const;
  // Hides the image-intensifier lines (QV cameras have none).
  void HideIntensifier();
  // The conversion information's refill of the values that follow the conversion rate:
  // Frame_Rate, the event lists, Blocks, BlockInfo and the recording-information block.
  void RefillConversionValues();

  QvItems qv_;
  const QvPropSources* src_ = nullptr;
  const QvPkvHed* hdr_ = nullptr;
  const jd_pkvd_fc::QvGen* qgen_ = nullptr;
  const jd_pkvd_fc::QvPlay* qplay_ = nullptr;
  const jd_pkvd_fc::QvFsz* qfsz_ = nullptr;
  const QvGnBlks* qblocks_ = nullptr;
  QvFrameInfo* qinfo_ = nullptr;
  CFcParams params_;
};

class CPkvPropQv5 : public CPkvPropQv {
 public:
  void MakeItemList() override;
  void GetValues() override;
  virtual void GetDrpPort();
  virtual void GetHeadType();
  virtual void GetHeadNumber();
  // "Q-HED" shown as "K-HED" from serial number 6000 on.
  static std::string HeadTypeText(const std::string& type, const std::string& serial);

 protected:
  pelmora::CPropetyItem drpPort_, headType_, headNumber_;
};

class CPkvPropQv8 : public CPkvPropQv {
 public:
  void MakeItemList() override;
  void GetValues() override;
  // "%s(%.1fus)": open for the frame-size section's open-shutter time.
  void GetShutterSpeed() override;
  virtual void GetFrameStraddling();
  virtual void GetVariableFrameRate();
  static std::string Da8ShutterText(int32_t code, int64_t numerator, int64_t denominator, int64_t openNs);

 protected:
  pelmora::CPropetyItem straddling_, variableRate_;
};

class CPkvCnvInfoQv : public CPkvPropQv {
 public:
  void GetValues() override;

 protected:
  bool ConversionForm() const override { return true; }
};
class CPkvCnvInfoQv5 : public CPkvPropQv5 {
 public:
  void GetValues() override;

 protected:
  bool ConversionForm() const override { return true; }
};
class CPkvCnvInfoQv8 : public CPkvPropQv8 {
 public:
  void GetValues() override;

 protected:
  bool ConversionForm() const override { return true; }
};

}  // namespace zelov56
