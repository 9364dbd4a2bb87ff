#include "fcdl/PkvProp.h"

#include <cstdio>
#include <cstring>

#include "common/TrigTimeList.h"
#include "fcdl/CnvPrmsStr.h"
#include "fcdl/CreatePropety.h"
#include "fcdl/FrameScaling.h"
#include "fcdl/InfoTexts.h"
#include "fcdl/ModelNames.h"
#include "fcdl/PlayTexts.h"
#include "fcdl/RecInf.h"

namespace fcdl {

namespace {

template <class... Args>
std::string Format(const char* format, Args... args) {
  char text[160];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

std::string Long(long long v) { return Format("%lld", v); }

// The name of a code from a table, or the fallback for a code outside it.
template <size_t N>
std::string Named(long long code, const char* const (&names)[N], const char* fallback) {
  return code >= 0 && code < static_cast<long long>(N) ? names[code] : fallback;
}

constexpr int kEventEntries = 16;
constexpr int32_t kNoValue = -9999;
constexpr int kTriggerSelectBurst = 4;

}  // namespace

// ---- the text ----

void CPkvProp::Reset() {
  ClearProperties();
  it_ = Items{};
  made_ = false;
  text_.clear();
}

void CPkvProp::MakeItemList() {
  const std::pair<const char*, pelmora::CPropetyItem*> entries[] = {
      {"Frame_Rate: ", &it_.FrameRate},
      {"Frame_Size: ", &it_.FrameSize},
      {"Type: ", &it_.Type},
      {"Version: ", &it_.Version},
      {"ID: ", &it_.Id},
      {"CID: ", &it_.Cid},
      {"PKVD_Version: ", &it_.PkvdVersion},
      {"PKVD_Length: ", &it_.PkvdLength},
      {"Media_Type: ", &it_.MediaType},
      {"FrameTime: ", &it_.FrameTime},
      {"TriggerSelect: ", &it_.TriggerSelect},
      {"CustomTriggerValue: ", &it_.CustomTriggerValue},
      {"TopFrame: ", &it_.TopFrame},
      {"BottomFrame: ", &it_.BottomFrame},
      {"Frames: ", &it_.Frames},
      {"Rec_Time: ", &it_.RecTime},
      {"Scene_No.: ", &it_.SceneNo},
      {"Comment: ", &it_.Comment},
      {"EventFrameList: ", &it_.EventFrameList},
      {"EventTimeList: ", &it_.EventTimeList},
      {"Event AbsTime List:", &it_.EventAbsTimeList},
      {"RecBeginFrame: ", &it_.RecBeginFrame},
      {"RecEndFrame: ", &it_.RecEndFrame},
      {"ShutterSpeed: ", &it_.ShutterSpeed},
      {"CustomShutterValueNumerator: ", &it_.ShutterNumerator},
      {"CustomShutterValueDenominator: ", &it_.ShutterDenominator},
      {"SensorTemp: ", &it_.SensorTemp},
      {"CameraSN: ", &it_.CameraSN},
      {"Blocks : ", &it_.Blocks},
      {"BlockInfo:", &it_.BlockInfo},
      {"BlockInfoUS:", &it_.BlockInfoUs},
      {"ESTMode: ", &it_.ESTMode},
      {"TriggerTimeList : ", &it_.TriggerTimeList},
      {"TriggerFrameList: ", &it_.TriggerFrameList},
      {"SyncStatus: ", &it_.SyncStatus},
      {"VideoFormat: ", &it_.VideoFormat},
      {"ExposureTiming: ", &it_.ExposureTiming},
      {"Pixel Bit Depth: ", &it_.PixelBitDepth},
      {"Sensor Filter: ", &it_.SensorFilter},
      {"Rec Trigger Mode: ", &it_.RecTriggerMode},
      {"RGB Matrix: ", &it_.RgbMatrix},
      {"Luminance encoding: ", &it_.LuminanceEncoding},
      {"AOI: ", &it_.Aoi},
      {"AEC: ", &it_.Aec},
      {kRecordingHeading, &m_header},
      {"", &it_.RecordingList},
      {"IIGate: ", &it_.IIGate},
      {"IIExposure: ", &it_.IIExposure},
      {"IIExposureInterval: ", &it_.IIExposureInterval},
      {"IIExposureCount: ", &it_.IIExposureCount},
      {"IIAutoShutdown: ", &it_.IIAutoShutdown},
      {"IIWarningLevel: ", &it_.IIWarningLevel},
      {"IIProtectLevel: ", &it_.IIProtectLevel},
      {"IITimeoutProtect: ", &it_.IITimeoutProtect},
  };
  for (const auto& [label, item] : entries) AppendProperty(label, item);
}

void CPkvProp::GetValues() {
  GetFrameRate();
  GetFrameSize();
  GetVersion();
  GetId();
  GetCid();
  GetFrameTime();
  GetTriggerSelect();
  GetCustomTriggerValue();
  GetSceneNo();
  GetComment();
  GetEventLists();
  GetEventAbsTimeList();
  GetRecBeginFrame();
  GetRecEndFrame();
  GetShutterSpeed();
  GetShutterNumerator();
  GetShutterDenominator();
  GetSensorTemp();
  GetCameraSN();
  GetBlocks();
  GetBlockInfo();
  GetESTMode();
  GetTriggerTimeList();
  GetTriggerFrameList();
  GetExposureTiming();
  GetRecTriggerMode();
  GetAec();
  GetPixelBitDepth();
  GetType();
  GetPkvdVersion();
  GetPkvdLength();
  GetMediaType();
  GetTopFrame();
  GetBottomFrame();
  GetFrames();
  GetRecTime();
  GetSyncStatus();
  GetSensorFilter();
  GetRgbMatrix();
  GetLuminanceEncoding();
  GetVideoFormat();
  GetAoi();
  GetRecordingList();
  GetIIGate();
  GetIIExposure();
  GetIIExposureInterval();
  GetIIExposureCount();
  GetIIAutoShutdown();
  GetIIWarningLevel();
  GetIIProtectLevel();
  GetIITimeoutProtect();
}

const std::string& CPkvProp::CreateText(const ConvTextSources& sources) {
  Reset();
  sources_ = &sources;
  header_ = sources.header;
  gen_ = header_ ? header_->GetGen() : nullptr;
  play_ = header_ ? header_->GetPlay() : nullptr;
  fsz_ = header_ ? header_->GetFsz() : nullptr;
  blocks_ = header_ ? header_->blocks.get() : nullptr;
  info_ = JdFrameInfo{};
  info_.Bind(gen_, play_, fsz_, header_ ? header_->etime.get() : nullptr, blocks_);
  params_ = sources.params;
  made_ = true;
  MakeItemList();
  GetValues();
  text_ = FormatText();
  text_ += MakeFileInformation();
  return text_;
}

const std::string& CPkvProp::CreateConvText(const ConvTextSources& sources) { return CreateText(sources); }

std::string CPkvProp::MakeFileInformation() {
  std::string text = kFileHeading;
  if (header_ != nullptr) {
    const std::string extension =
        sources_->extension.empty() ? OutputExtension(params_.FcFileType) : sources_->extension;
    const OutputInfo output{sources_->codecDescription};
    if (!aviChunk_) {
      text += MakePropetyBuilder(params_.FcFileType)->CreateFileInfoText(extension, *header_, params_, output);
    } else if (params_.FcFileType == 0 || params_.FcFileType == 10) {
      text += CCreateAviProp().CreateFileInfoText(extension, *header_, params_, output);
    }
  }
  return text + "\n";
}

// ---- helpers ----

int32_t CPkvProp::RecordingRate() const { return fsz_ ? static_cast<int32_t>(fsz_->GetFrameRate()) : 0; }
int32_t CPkvProp::PassRate() const {
  return params_.FcConvPps > INT32_MAX ? 0 : static_cast<int32_t>(params_.FcConvPps);
}
bool CPkvProp::HasIntensifier() const { return play_ != nullptr && play_->IsIISupported() != 0; }
bool CPkvProp::HasAutoExposure() const { return gen_ != nullptr && gen_->IsAEEnabled(); }

int64_t CPkvProp::OutputFrame(int64_t f, int b) const {
  return BlockRecordToOutputFrame(f, RecordingRate(), PassRate(), b, *blocks_);
}
int64_t CPkvProp::RecordedFrame(int64_t n, int b) const {
  return BlockOutputToRecordFrame(n, RecordingRate(), PassRate(), b, *blocks_);
}

void CPkvProp::At(int block, int64_t frame) {
  info_.SetPosition(block, static_cast<int32_t>(frame));
  info_.Update(false);
}

std::string CPkvProp::ShutterSpeedText(int32_t code, int32_t rate, int64_t numerator, int64_t denominator,
                                       bool intensifier) {
  if (code == kNoValue && intensifier) return "---(---)";
  if (code == 0) {
    if (rate <= 0) return "OPEN(---us)";
    return Format("OPEN(%ldus)", static_cast<long>(1000000 / rate));
  }
  if (code == -1) {
    if (denominator == 0) return "CUSTOM(---us)";
    return Format("CUSTOM(%ldus)", static_cast<long>((numerator * 1000000 + denominator / 2) / denominator));
  }
  const long period = 1000000 / code;
  if (period == 0) return Format("%ldk(%ldus)", static_cast<long>(code / 1000), 0L);
  return Format("%ldk(%ldus)", 1000 / period, period);
}

// ---- the getters ----

void CPkvProp::GetFrameRate() {
  const int32_t r = RecordingRate(), p = PassRate();
  it_.FrameRate.Set(Long(p != 0 && p <= r ? p : r));
}

void CPkvProp::GetFrameSize() {
  it_.FrameSize.Set(Format("%lux%lu", static_cast<unsigned long>(static_cast<uint32_t>(sources_->width)),
                           static_cast<unsigned long>(static_cast<uint32_t>(sources_->height))));
}

void CPkvProp::GetVersion() {
  if (!gen_) return;
  const uint32_t v = static_cast<uint32_t>(gen_->GetDrpVersion());
  it_.Version.Set(Format("%d.%02d", static_cast<int>(v >> 16), static_cast<int>((v >> 8) & 0xFF)));
}

void CPkvProp::GetId() {
  if (gen_) it_.Id.Set(Long(static_cast<int16_t>(gen_->GetDrpId())));
}
void CPkvProp::GetCid() {
  if (gen_) it_.Cid.Set(Format("%04ld", static_cast<long>(static_cast<int16_t>(gen_->GetDrpFirmwareSN()))));
}
void CPkvProp::GetFrameTime() {
  if (gen_) it_.FrameTime.Set(gen_->GetFTimeMode() == 1 ? "EXPOSURE" : "TRIGGER");
}

void CPkvProp::GetTriggerSelect() {
  static const char* const kNames[] = {"START", "CENTER", "END", "CUSTOM", "BURST"};
  it_.TriggerSelect.Set(Named(play_ ? play_->GetTriggerMode() : -1, kNames, "???"));
}

void CPkvProp::GetCustomTriggerValue() {
  if (play_) it_.CustomTriggerValue.Set(Long(play_->GetTriggerValue()));
}
void CPkvProp::GetSceneNo() {
  if (play_) it_.SceneNo.Set(Long(play_->GetSceneNumber()));
}
void CPkvProp::GetComment() {
  if (play_) it_.Comment.Set(play_->GetComment());
}
void CPkvProp::GetEventLists() { MakeEventLists(); }

void CPkvProp::MakeEventLists() {
  it_.EventFrameList.Set({});
  it_.EventTimeList.Set({});
  if (!play_ || !blocks_) return;
  const int mode = play_->GetRecMethod();
  if (mode != 1 && mode != 2) return;
  std::string frames, times;
  if (play_->GetTriggerMode() == kTriggerSelectBurst) {
    for (int i = 1; i < blocks_->BlockCount(); ++i) {
      int32_t first = 0, last = -1;
      blocks_->RecordedRange(i, first, last);
      frames += Format("%lld ", static_cast<long long>(OutputFrame(first, i)));
      At(i, first);
      times += OffsetText4(info_.GetElapsed()) + " ";
    }
  } else {
    for (int n = 1; n < kEventEntries; ++n) {
      const BlockEntry* e = blocks_->Entry(n);
      if (e == nullptr || !e->IsValid()) continue;
      int64_t out = OutputFrame(e->firstRecorded, 0);
      if (RecordedFrame(out, 0) < e->firstRecorded) ++out;
      frames += Format("%lld ", static_cast<long long>(out));
      At(n, RecordedFrame(out, 0));
      times += OffsetText4(info_.GetElapsed()) + " ";
    }
  }
  it_.EventFrameList.Set(frames);
  it_.EventTimeList.Set(times);
}

void CPkvProp::GetEventAbsTimeList() {
  it_.EventAbsTimeList.Set({});
  if (!play_) return;
  // The entries' last field is read as microseconds. The text stays when the list holds an
  // entry after the parse, also when a later entry of it could not be read.
  const std::string text = play_->GetEventInfo();
  pelmora::CEventTimeList list;
  list.ParseEventText(text, true);
  if (list.GetCount() > 0) it_.EventAbsTimeList.Set(text);
}

void CPkvProp::GetRecBeginFrame() {
  if (!blocks_) return;
  const int b = blocks_->NextRecorded(0);
  int32_t first = 0, last = -1;
  if (b >= 0) blocks_->RecordedRange(b, first, last);
  it_.RecBeginFrame.Set(Long(first));
}

void CPkvProp::GetRecEndFrame() {
  if (!blocks_) return;
  int32_t first = 0, last = -1;
  for (int b = blocks_->BlockCount() - 1; b >= 0; --b)
    if (blocks_->Recorded(b) != 0) {
      blocks_->RecordedRange(b, first, last);
      break;
    }
  it_.RecEndFrame.Set(Long(last));
}

void CPkvProp::GetShutterSpeed() {
  if (!play_) return;
  const bool ii = HasIntensifier();
  const int32_t code = ii ? kNoValue : play_->GetShutterSpeed();
  it_.ShutterSpeed.Set(ShutterSpeedText(code, RecordingRate(), play_->GetShutterNumerator(),
                                        static_cast<uint32_t>(play_->GetShutterDenominator()), ii));
}

void CPkvProp::GetShutterNumerator() {
  if (!play_) return;
  const int32_t v = play_->GetShutterNumerator();
  it_.ShutterNumerator.Set(v == kNoValue ? "---" : Long(v));
}

void CPkvProp::GetShutterDenominator() {
  if (!play_) return;
  const int32_t v = play_->GetShutterDenominator();
  it_.ShutterDenominator.Set(v == kNoValue ? "---" : Long(v));
}

void CPkvProp::GetSensorTemp() {
  if (play_) it_.SensorTemp.Set(Long(play_->GetSensorTemperature()));
}

void CPkvProp::GetCameraSN() {
  if (play_) it_.CameraSN.Set(Format("%04d", static_cast<int>(play_->GetModelNumber())));
}

void CPkvProp::GetBlocks() {
  if (blocks_) it_.Blocks.Set(Format("%lu", static_cast<unsigned long>(blocks_->BlockCount())));
}

void CPkvProp::GetBlockInfo() { it_.BlockInfo.Set(MakeBlockInfoText()); }

void CPkvProp::GetESTMode() {
  std::string text = "---";
  if (gen_ && play_ && gen_->IsESTEnabled() && play_->HasESTMode()) text = play_->GetESTFlag() ? "ON" : "OFF";
  it_.ESTMode.Set(text);
}

void CPkvProp::GetTriggerTimeList() {
  if (play_) it_.TriggerTimeList.Set(play_->GetTriggerTimeList());
}

void CPkvProp::GetTriggerFrameList() {
  if (!play_ || !blocks_) return;
  std::string text;
  if (play_->GetTriggerMode() == kTriggerSelectBurst) {
    text = "0 ";
  } else {
    for (int b = 0; b < blocks_->BlockCount(); ++b)
      if (blocks_->Recorded(b) != 0) text += "0 ";
  }
  it_.TriggerFrameList.Set(text);
}

void CPkvProp::GetExposureTiming() {
  std::string text = "LEGACY";
  if (gen_ && play_ && gen_->GetFunctionFlag8()) {
    if (jd_pkvd_fc::BaseGen::IsJdt4Device(*gen_) || jd_pkvd_fc::BaseGen::IsJdt5Device(*gen_))
      text = play_->GetExposureTiming() == 0 ? "STANDARD" : "LEGACY";
    else
      text = play_->GetExposureTiming2() == 0 ? "STANDARD" : "LEGACY2";
  }
  it_.ExposureTiming.Set(text);
}

void CPkvProp::GetRecTriggerMode() {
  static const char* const kNames[] = {"NORMAL", "EVENT", "BURST", "MULTI(A)", "MULTI(C)"};
  it_.RecTriggerMode.Set(Named(play_ ? play_->GetRecMethod() : -1, kNames, ""));
}

void CPkvProp::GetAoi() {
  static const char* const kNames[] = {"FULL", "CENTER", "UPPER", "LOWER", "LEFT", "RIGHT", "CUSTOM"};
  if (!HasAutoExposure() || !play_) {
    it_.Aoi.Hide();
    return;
  }
  it_.Aoi.Set(Named(play_->GetAEArea(), kNames, "Undefined AEMarea"));
}

void CPkvProp::GetAec() {
  static const char* const kNames[] = {"LOW", "NORMAL", "HIGH"};
  if (!HasAutoExposure() || !play_) {
    it_.Aec.Hide();
    return;
  }
  it_.Aec.Set(play_->GetAEMode() ? Named(play_->GetAELevel(), kNames, "Undefined AELevel") : "OFF");
}

void CPkvProp::GetPixelBitDepth() { it_.PixelBitDepth.Set("10bit"); }
void CPkvProp::GetVideoFormat() { it_.VideoFormat.Set("VGA"); }

void CPkvProp::GetRecordingList() {
  it_.RecordingList.Set(Format("Frame_Rate: %ld\n", static_cast<long>(RecordingRate())) + MakeRecordingListText());
}

void CPkvProp::GetIIGate() {
  if (!HasIntensifier()) return it_.IIGate.Hide();
  it_.IIGate.Set(Long(play_->GetIIGate()) + "ns");
}
void CPkvProp::GetIIExposure() {
  if (!HasIntensifier()) return it_.IIExposure.Hide();
  it_.IIExposure.Set(play_->GetIIExposure() ? "Multi" : "Single");
}
void CPkvProp::GetIIExposureInterval() {
  if (!HasIntensifier()) return it_.IIExposureInterval.Hide();
  it_.IIExposureInterval.Set(Long(play_->GetIIExposureInterval()) + "ns");
}
void CPkvProp::GetIIExposureCount() {
  if (!HasIntensifier()) return it_.IIExposureCount.Hide();
  it_.IIExposureCount.Set(Long(play_->GetIIExposureCount()));
}
void CPkvProp::GetIIAutoShutdown() {
  if (!HasIntensifier()) return it_.IIAutoShutdown.Hide();
  it_.IIAutoShutdown.Set(Long(play_->GetIIAutoShutDown()));
}
void CPkvProp::GetIIWarningLevel() {
  if (!HasIntensifier()) return it_.IIWarningLevel.Hide();
  it_.IIWarningLevel.Set(Long(play_->GetIIWarningLevel()));
}
void CPkvProp::GetIIProtectLevel() {
  if (!HasIntensifier()) return it_.IIProtectLevel.Hide();
  it_.IIProtectLevel.Set(Long(play_->GetIIProtectLevel()));
}
void CPkvProp::GetIITimeoutProtect() {
  if (!HasIntensifier()) return it_.IITimeoutProtect.Hide();
  it_.IITimeoutProtect.Set(Long(play_->GetIITimeoutProtect()));
}

void CPkvProp::GetType() {
  if (!gen_) return;
  it_.Type.Set(ModelNameLong(gen_->GetDrpType()) + (HasIntensifier() ? "(I.I.)" : ""));
}

void CPkvProp::GetPkvdVersion() {
  if (header_ && header_->IsComplete()) it_.PkvdVersion.Set(Format("%x", HostU32(header_->Header(), kVersionOffset)));
}

void CPkvProp::GetPkvdLength() {
  if (!header_ || !header_->IsComplete()) return;
  int64_t length = 0;
  std::memcpy(&length, header_->Header() + kFileLengthOffset, sizeof length);
  it_.PkvdLength.Set(Long(length) + " Bytes");
}

void CPkvProp::GetMediaType() {
  static const char* const kNames[] = {"NON", "HD", "SCSI", "RAM", "RMD", "CF", "NET", "USB"};
  // The media word as stored: the general reader's mode code ends at 6 and would turn the USB
  // medium (7) into "Unknown".
  it_.MediaType.Set(Named(gen_ ? gen_->GetRecord().S16(90) : -1, kNames, "Unknown"));
}

void CPkvProp::GetTopFrame() {
  if (!blocks_) return;
  const int b = blocks_->NextTransferred(0);
  int32_t first = 0, last = -1;
  if (b >= 0) blocks_->TransferRange(b, first, last);
  it_.TopFrame.Set(Long(first));
}

void CPkvProp::GetBottomFrame() {
  if (!blocks_) return;
  int32_t first = 0, last = -1;
  for (int b = blocks_->BlockCount() - 1; b >= 0; --b)
    if (blocks_->Transferred(b) != 0) {
      blocks_->TransferRange(b, first, last);
      break;
    }
  it_.BottomFrame.Set(Long(last));
}

void CPkvProp::GetFrames() {
  if (blocks_) it_.Frames.Set(Long(blocks_->TotalTransferred()));
}

void CPkvProp::GetRecTime() {
  if (blocks_) it_.RecTime.Set(DateTimeText(blocks_->TriggerDateTime(0)));
}

void CPkvProp::GetSyncStatus() {
  if (play_) it_.SyncStatus.Set(play_->GetSyncStatusText());
}

void CPkvProp::GetSensorFilter() {
  static const char* const kNames[] = {"RGB1", "BW", "RGB1", "RGB2", "RGB3", "RGB4"};
  it_.SensorFilter.Set(Named(play_ ? play_->GetFrameHeaderType() : 0, kNames, "RGB1"));
}

void CPkvProp::GetRgbMatrix() {
  it_.RgbMatrix.Set(sources_->colour && sources_->colour->matrixCorrect != 0 ? "ON" : "OFF");
}

void CPkvProp::GetLuminanceEncoding() {
  static const char* const kNames[] = {"NORMAL", "LINEAR", "CUSTOM"};
  const int32_t kind = sources_->colour ? sources_->colour->lutSel : -1;
  if (kind < 0 || kind > 2) return it_.LuminanceEncoding.Hide();
  it_.LuminanceEncoding.Set(kNames[kind]);
}

// ---- the JD series ----

void CPkvPropJd::MakeItemList() {
  CPkvProp::MakeItemList();
  SetProperty("AEC: ", "AE CYCLE: ", &it_.AeCycle);
}

void CPkvPropJd::GetValues() {
  CPkvProp::GetValues();
  GetCameraSN();
  GetAeCycle();
  GetBlockInfo();
}

const std::string& CPkvPropJd::CreateConvText(const ConvTextSources& sources) {
  CreateText(sources);
  text_ += jdcnv_prms_str(sources).Text();
  return text_;
}

void CPkvPropJd::GetCameraSN() {
  if (!play_) return;
  const std::string type = gen_ ? gen_->GetDrpType() : std::string();
  const int sn = play_->GetModelNumber();
  it_.CameraSN.Set(type == "jdp5" || type == "jhp5" ? Format("%04d", sn)
                                                     : Format("%04X", static_cast<unsigned>(static_cast<uint16_t>(sn))));
}

void CPkvPropJd::GetAeCycle() {
  if (!HasAutoExposure() || !play_) return it_.AeCycle.Hide();
  const uint8_t aeSwitch = play_->GetRecord().U8(204);
  if (aeSwitch != 0 && aeSwitch != 1) return it_.AeCycle.Hide();
  const uint32_t cycle = (static_cast<uint32_t>(static_cast<uint16_t>(play_->GetAERateHigh())) << 16) |
                         static_cast<uint16_t>(play_->GetAERateLow());
  it_.AeCycle.Set(Format("%ld msec", static_cast<long>(static_cast<int32_t>(cycle))));
}

namespace {
BlockTextSources TextSourcesOf(const jd_pkvd_fc::JdGen* gen, const jd_pkvd_fc::JdFsz* fsz,
                               const jd_pkvd_fc::CJdETime* etime) {
  BlockTextSources s;
  s.gen = gen;
  s.fsz = fsz;
  s.etime = etime;
  s.rate = fsz ? static_cast<int32_t>(fsz->GetFrameRate()) : 0;
  s.timingByte = fsz ? fsz->GetFrameRateMode() : 0;
  s.timingWord = gen ? static_cast<uint16_t>(gen->GetTimeFlags()) : 0;
  // Referred to the exposure where the frame times are (frame time is the exposure).
  s.correction = gen != nullptr && gen->GetFTimeMode() == 1;
  return s;
}
}  // namespace

std::string CPkvPropJd::MakeBlockInfoText() {
  if (!play_) return {};
  return BlockTextTicks(*play_, TextSourcesOf(gen_, fsz_, header_->etime.get()));
}

std::string CPkvPropJd::MakeBlockInfoUsText() {
  if (!play_) return {};
  return BlockTextMicros(*play_, TextSourcesOf(gen_, fsz_, header_->etime.get()));
}

std::string CPkvPropJd::MakeRecordingListText() {
  if (!play_ || !blocks_) return {};
  jdrecinf list(*blocks_, info_);
  return list.MakeList(play_->GetRecMethod());
}

void CPkvCnvInfoJd::GetValues() {
  CPkvPropJd::GetValues();
  GetFrameRate();
  GetCameraSN();
  GetBlocks();
  GetBlockInfo();
  GetBlockInfoUs();
  GetRecordingList();
}

void CPkvCnvInfoJd::GetBlockInfoUs() { it_.BlockInfoUs.Set(MakeBlockInfoUsText()); }

}  // namespace fcdl
