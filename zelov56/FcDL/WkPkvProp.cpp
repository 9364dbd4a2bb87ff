#include "zelov56/FcDL/WkPkvProp.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/TrigTimeList.h"
#include "fcdl/ModelNames.h"
#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/GenSections.h"
#include "jd_pkvd_fc/pkvd/WkPlay.h"
#include "zelov56/FcDL/CnvPrmsText.h"
#include "zelov56/FcDL/FcDstFile.h"
#include "zelov56/FcDL/PkvFcBase.h"
#include "zelov56/FcDL/ServerPropLines.h"
#include "zelov56/FcDL/WkRecInf.h"
#include "zelov56/Util/ModelNames.h"

namespace zelov56 {
namespace {

std::string Format(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return n < 0 ? std::string() : std::string(buffer, std::min<size_t>(size_t(n), sizeof buffer - 1));
}

const char* Named(long value, std::initializer_list<const char*> names, const char* other) {
  if (value < 0 || value >= long(names.size())) return other;
  return names.begin()[value];
}

bool BurstMode(int mode) { return mode >= 6 && mode <= 8; }

}  // namespace

// ---- CPkvProp ----

std::string CPkvProp::MakeTextFor(const CPkvFcBase& converter, int32_t width, int32_t height) {
  Reset();
  conv_ = &converter;
  wkHdr_ = converter.Header();
  wkGen_ = wkHdr_ ? wkHdr_->GetWkGen() : nullptr;
  wkPlay_ = wkHdr_ ? wkHdr_->GetWkPlay() : nullptr;
  wkFsz_ = wkHdr_ ? wkHdr_->GetWkFsz() : nullptr;
  wkBlocks_ = wkHdr_ ? wkHdr_->blocks.get() : nullptr;
  wkInfo_ = &converter.Engine().info;
  wkParams_ = converter.Params();
  width_ = width;
  height_ = height;
  imageTrigger_ = {};
  if (!wkHdr_ || !wkGen_ || !wkPlay_ || !wkFsz_ || !wkBlocks_) return {};
  MakeItemList();
  GetValues();
  text_ = FormatText();
  text_ += MakeSaveInformation();
  return text_;
}

void CPkvProp::MakeItemList() {
  for (const auto& [label, item] : ServerPropLines(it_, m_header, imageTrigger_)) AppendProperty(label, item);
}

void CPkvProp::GetValues() {
  ReadServerPropValues(*this);
  HideIntensifierLines(it_);
}

uint32_t CPkvProp::RecordRate() const { return wkFsz_ ? wkFsz_->GetFrameRate() : 0; }

int32_t CPkvProp::FrameRateValue() const {
  const int32_t r = static_cast<int32_t>(RecordRate());
  const int32_t c = static_cast<int32_t>(wkParams_.FcConvPps);
  return c != 0 && r >= c ? c : r;
}

int32_t CPkvProp::RecordingListRate() const { return static_cast<int32_t>(RecordRate()); }

int CPkvProp::EffectiveMode() const { return wkPlay_ ? wkPlay_->GetRecMethodCode() : 0; }

int32_t CPkvProp::ToConversion(int32_t f, int32_t block, bool first) const {
  const int32_t rate = static_cast<int32_t>(RecordRate()), conv = static_cast<int32_t>(wkParams_.FcConvPps);
  int32_t n = ScaleDownInBlocks(f, rate, conv, block, *wkBlocks_);
  if (first && n < INT32_MAX && ScaleUpInBlocks(n, rate, conv, block, *wkBlocks_) < f) ++n;
  return n;
}

int32_t CPkvProp::FromConversion(int32_t n, int32_t block) const {
  return ScaleUpInBlocks(n, static_cast<int32_t>(RecordRate()), static_cast<int32_t>(wkParams_.FcConvPps), block,
                         *wkBlocks_);
}

void CPkvProp::GetFrameRate() { it_.FrameRate.Set(Format("%ld", long(FrameRateValue()))); }
void CPkvProp::GetFrameSize() { it_.FrameSize.Set(Format("%lux%lu", (unsigned long)width_, (unsigned long)height_)); }
void CPkvProp::GetType() {
  // The model names of this server's cameras, the WK models among them.
  std::string name;
  GetCameraModelText(wkGen_->GetDrpType(), name);
  it_.Type.Set(name);
}
void CPkvProp::GetVersion() {
  const int64_t v = wkGen_->GetDrpVersion();
  it_.Version.Set(Format("%d.%02d", int(v / 65536), int((v / 256) % 256)));
}
void CPkvProp::GetId() { it_.Id.Set(Format("%ld", long(wkGen_->GetDrpId()))); }
void CPkvProp::GetCid() { it_.Cid.Set(Format("%04ld", long(wkGen_->GetDrpFirmwareSN()))); }

void CPkvProp::GetPkvdVersion() {
  uint32_t v = 0;
  if (wkHdr_->header && wkHdr_->received >= 28) std::memcpy(&v, wkHdr_->header + 24, sizeof v);
  it_.PkvdVersion.Set(Format("%x", v));
}

void CPkvProp::GetPkvdLength() {
  int64_t length = 0;
  if (wkHdr_->header && wkHdr_->received >= 16) std::memcpy(&length, wkHdr_->header + 8, sizeof length);
  it_.PkvdLength.Set(Format("%lld Bytes", static_cast<long long>(length)));
}

void CPkvProp::GetMediaType() {
  it_.MediaType.Set(
      Named(wkGen_->GetModeCode(), {"NON", "HD", "SCSI", "RAM", "RMD", "CF", "NET", "USB"}, "Unknown"));
}

void CPkvProp::GetFrameTime() { it_.FrameTime.Set(wkGen_->GetFTimeMode() == 1 ? "EXPOSURE" : "TRIGGER"); }

void CPkvProp::GetTriggerSelect() {
  it_.TriggerSelect.Set(Named(wkPlay_->GetTriggerMode(), {"START", "CENTER", "END", "CUSTOM", "BURST", "LINEAR"}, "???"));
}
void CPkvProp::GetCustomTriggerValue() { it_.CustomTriggerValue.Set(Format("%ld", long(wkPlay_->GetTriggerValue()))); }

void CPkvProp::GetTopFrame() {
  const int32_t b = wkBlocks_->NextSaveBlock(0);
  it_.TopFrame.Set(Format("%ld", long(b >= 0 ? wkBlocks_->GetSaveRange(b).first : 0)));
}
void CPkvProp::GetBottomFrame() {
  long last = -1;
  for (int32_t b = 0; b < wkBlocks_->GetBlockCount(); ++b)
    if (wkBlocks_->GetSaveFrameCount(b) > 0) last = wkBlocks_->GetSaveRange(b).second;
  it_.BottomFrame.Set(Format("%ld", last));
}
void CPkvProp::GetFrames() { it_.Frames.Set(Format("%ld", long(wkBlocks_->GetSaveFrameTotal()))); }
void CPkvProp::GetRecTime() { it_.RecTime.Hide(); }
void CPkvProp::GetSceneNo() { it_.SceneNo.Set(Format("%ld", long(wkPlay_->GetSceneNumber()))); }
void CPkvProp::GetComment() { it_.Comment.Set(wkPlay_->GetComment()); }
void CPkvProp::GetEventLists() { MakeEventLists(it_.EventFrameList, it_.EventTimeList); }
void CPkvProp::MakeEventLists(pelmora::CPropetyItem& frames, pelmora::CPropetyItem& times) {
  frames.Hide();
  times.Hide();
}

void CPkvProp::GetRecBeginFrame() {
  const int32_t b = wkBlocks_->NextRecBlock(0);
  it_.RecBeginFrame.Set(Format("%ld", long(b >= 0 ? wkBlocks_->GetRecRange(b).first : 0)));
}
void CPkvProp::GetRecEndFrame() {
  long last = -1;
  for (int32_t b = 0; b < wkBlocks_->GetBlockCount(); ++b)
    if (wkBlocks_->GetRecFrameCount(b) > 0) last = wkBlocks_->GetRecRange(b).second;
  it_.RecEndFrame.Set(Format("%ld", last));
}

std::string CPkvProp::ShutterText(int32_t s, int64_t n, int64_t d, int64_t exposureNs) {
  if (s == -9999) return "---(---)";
  std::string name;
  double us = 0;
  if (s == 0) {
    name = "OPEN";
    us = static_cast<double>(exposureNs) / 1000.0;
  } else if (s == -1) {
    name = "CUSTOM";
    us = d == 0 ? 0.0 : static_cast<double>(n * 1000000000LL + d / 2) / static_cast<double>(d) / 1000.0;
  } else {
    name = fcdl::KiloText(s);
    us = std::floor(1e6 / s);
  }
  return Format("%s(%.1fus)", name.c_str(), us);
}

void CPkvProp::GetShutterSpeed() {
  // The WK frame-size record carries no exposure time of its own: an open shutter exposes
  // for the whole frame period.
  const uint32_t rate = RecordRate();
  const int64_t exposureNs = rate ? 1000000000LL / rate : 0;
  it_.ShutterSpeed.Set(ShutterText(wkPlay_->GetShutterSpeed(), wkPlay_->GetShutterNumerator(),
                                   wkPlay_->GetShutterDenominator(), exposureNs));
}
void CPkvProp::GetShutterNumerator() {
  const int32_t v = wkPlay_->GetShutterNumerator();
  it_.ShutterNumerator.Set(v == -9999 ? "---" : Format("%ld", long(v)));
}
void CPkvProp::GetShutterDenominator() {
  const int32_t v = wkPlay_->GetShutterDenominator();
  it_.ShutterDenominator.Set(v == -9999 ? "---" : Format("%ld", long(v)));
}
void CPkvProp::GetSensorTemp() { it_.SensorTemp.Set(Format("%ld", long(wkPlay_->GetSensorTemperature()))); }
void CPkvProp::GetCameraSN() { it_.CameraSN.Set(Format("%04d", int(wkPlay_->GetModelNumber()))); }
void CPkvProp::GetBlocks() { it_.Blocks.Set(Format("%lu", (unsigned long)wkBlocks_->GetBlockCount())); }
void CPkvProp::GetBlockInfo() { it_.BlockInfo.Set(MakeBlockInfo()); }
void CPkvProp::GetESTMode() {
  it_.ESTMode.Set(Named(wkPlay_->GetESTMode(), {"OFF", "ON", "EST1", "EST2"}, "---"));
}
void CPkvProp::GetTriggerTimeList() { it_.TriggerTimeList.Set(wkPlay_->GetTriggerTimeList()); }
void CPkvProp::GetTriggerFrameList() {
  std::string text;
  if (BurstMode(wkPlay_->GetRecordType())) {
    text = "0 ";
  } else {
    for (int32_t b = 0; b < wkBlocks_->GetBlockCount(); ++b)
      if (wkBlocks_->GetRecFrameCount(b) > 0) text += "0 ";
  }
  it_.TriggerFrameList.Set(text);
}
void CPkvProp::GetSyncStatus() { it_.SyncStatus.Set(wkPlay_->GetSyncStatusText()); }
void CPkvProp::GetVideoFormat() { it_.VideoFormat.Set("VGA"); }
void CPkvProp::GetExposureTiming() { it_.ExposureTiming.Set(""); }
void CPkvProp::GetPixelBitDepth() { it_.PixelBitDepth.Set(Format("%dbit", int(wkFsz_->GetPixelBitLength()))); }
void CPkvProp::GetSensorFilter() {
  // The WK sensor is a colour sensor unless the general section says otherwise.
  it_.SensorFilter.Set("RGB1");
}
void CPkvProp::GetRecTriggerMode() { it_.RecTriggerMode.Set(""); }
void CPkvProp::GetRgbMatrix() {
  const jd_pkvd_fc::BaseFc* fc = conv_ ? conv_->Engine().Engine() : nullptr;
  const bool on = fc && fc->matrixCorrect != 0;
  it_.RgbMatrix.Set(on ? "ON" : "OFF");
}
void CPkvProp::GetLuminanceEncoding() { it_.LuminanceEncoding.Hide(); }
void CPkvProp::GetImageTrigger() { imageTrigger_.Hide(); }
void CPkvProp::GetAoi() { it_.Aoi.Set(""); }
void CPkvProp::GetAec() { it_.Aec.Hide(); }
void CPkvProp::GetRecordingList() {
  it_.RecordingList.Set(Format("%s%ld\n", "Frame_Rate: ", long(RecordingListRate())) + MakeRecordingInfo());
}

std::string CPkvProp::MakeSaveInformation() {
  return std::string(kFileHeading) + FileInformationText(*conv_, chunk_) + "\n";
}

// ---- CPkvPropWk ----

std::string CPkvPropWk::MakeTextFor(const CPkvFcBase& converter, int32_t width, int32_t height) {
  wk_ = {};
  std::string text = CPkvProp::MakeTextFor(converter, width, height);
  if (text.empty()) return text;
  text_ = text + qvcnv_prms_str(converter).Text();
  return text_;
}

const char* CPkvPropWk::RecordingModeName(int mode) {
  static const char* const kNames[] = {"NORMAL",    "NORMAL(A)", "NORMAL(L)", "EVENT",     "EVENT(A)",
                                       "EVENT(L)",  "BURST",     "BURST(A)",  "BURST(L)",  "MULTI(A)",
                                       "MULTI(C)",  "MULTIS(A)", "MULTIS(L)", "DUAL",      "MULTI1(A)",
                                       "MULTI1(C)", "MULTI2(A)", "MULTI2(C)", "MULTI3(A)", "MULTI3(C)",
                                       "LINEAR"};
  return mode >= 0 && mode <= 20 ? kNames[mode] : "";
}

void CPkvPropWk::MakeItemList() {
  CPkvProp::MakeItemList();
  const std::pair<const char*, std::pair<const char*, pelmora::CPropetyItem*>> inserts[] = {
      {"Frame_Size: ", {"AreaBottomLeftCorner: ", &wk_.AreaBottomLeftCorner}},
      {"CustomTriggerValue: ", {"Trigger Filter: ", &wk_.TriggerFilter}},
      {"ESTMode: ", {"EST Filter: ", &wk_.EstFilter}},
      {"VideoFormat: ", {"Exposure Signal EPO Polarity: ", &wk_.EpoPolarity}},
      {"ExposureTiming: ", {"DRES Mode: ", &wk_.DresMode}},
      {"Rec Trigger Mode: ", {"CameraTime: ", &wk_.CameraTime}},
      {"CameraTime: ", {"Exposure phase: ", &wk_.ExposurePhase}},
      {"Exposure phase: ", {"Black Balance: ", &wk_.BlackBalance}},
      {"Black Balance: ", {"Black Balance State: ", &wk_.BlackBalanceState}},
      {"Black Balance State: ", {"TimeStamp:  ", &wk_.TimeStamp}},
      {"AEC: ", {"CameraSync: ", &wk_.CameraSync}},
      {"Rec_Time: ", {"Rec_Time_NS: ", &wk_.RecTimeNs}},
      {"BlockInfo:", {"BlockInfo_NS:", &wk_.BlockInfoNs}},
      {"CameraSync: ", {"Frame Straddling: ", &wk_.FrameStraddling}},
      {"Frame Straddling: ", {"Variable Frame Rate: ", &wk_.VariableFrameRate}},
      {"Variable Frame Rate: ", {"SensorGain: ", &wk_.SensorGain}},
      {"TriggerTimeList : ", {"TriggerTimeList_NS : ", &wk_.TriggerTimeListNs}},
      {"SensorGain: ", {"ShutterLineNoiseCorrect: ", &wk_.LineNoise}},
      {"ShutterLineNoiseCorrect: ", {"QVC: ", &wk_.Qvc}},
      {"QVC: ", {"Recording Device: ", &wk_.RecordingDevice}},
  };
  for (const auto& [anchor, entry] : inserts) SetProperty(anchor, entry.first, entry.second);
}

void CPkvPropWk::GetValues() {
  CPkvProp::GetValues();
  const jd_pkvd_fc::WkBasePlay& P = *wkPlay_;
  const jd_pkvd_fc::WkGen& G = *wkGen_;

  // Values that replace the base's.
  it_.ESTMode.Set(Named(P.GetESTMode(), {"OFF", "ON", "EST1", "EST2"}, "---"));
  it_.ExposureTiming.Set(
      Named(P.GetExposureTiming(), {"QV NATIVE", "T3 Compatible", "T4 Compatible"}, "LEGACY"));
  it_.RecTriggerMode.Set(RecordingModeName(P.GetRecordType()));
  it_.Aoi.Set(Named(P.GetAEArea(), {"FULL", "CENTER", "UPPER", "LOWER", "LEFT", "RIGHT", "CUSTOM"},
                    "Undefined AEMarea"));
  it_.Aec.shown = 1;
  // Exposure control does not run on frames exposed in pairs (frame straddling).
  const bool aec = P.GetAEMode() && !P.IsFrameStraddling();
  it_.Aec.Set(aec ? Named(P.GetAELevel(), {"LOW", "NORMAL", "HIGH"}, "Undefined AELevel") : "OFF");
  const uint8_t video = G.GetVideoOutType();
  it_.VideoFormat.Set(video <= 3 ? Named(video, {"NTSC", "PAL", "VGA", "NONE"}, "") : "");
  const CamDateTime t = wkBlocks_->GetBlock(0) ? wkBlocks_->GetBlock(0)->trigger : CamDateTime{};
  it_.RecTime.shown = 1;
  it_.RecTime.Set(Format("%.2u/%.2u/%.2u %.2u:%.2u:%.2u.%.3u%.3u", t.year % 100u, unsigned(t.month), unsigned(t.day),
                         unsigned(t.hour), unsigned(t.minute), unsigned(t.second), unsigned(t.millisecond),
                         unsigned(t.microsecond)));
  it_.LuminanceEncoding.shown = 1;
  it_.LuminanceEncoding.Set(Named(P.GetLutSel(), {"NORMAL", "LINEAR", "CUSTOM", "TABLE"}, "NORMAL"));
  imageTrigger_.shown = 1;
  imageTrigger_.Set(P.GetImageTrigMode()
                        ? Named(P.GetImageTrigLevel(), {"Undefined level", "LOW", "MID", "HIGH", "CUSTOM"},
                                "Undefined level")
                        : "OFF");

  // The WK lines.
  wk_.TriggerFilter.Set(Format("%0.1fus", G.GetTriggerFilter() * 0.1));
  wk_.EstFilter.Set(Format("%0.1fus", G.GetESTFilter() * 0.1));
  wk_.EpoPolarity.Set(G.GetExpPolar() != 0 ? "NEGATIVE" : "POSITIVE");
  const char* dres = P.GetDresModeText();
  wk_.DresMode.Set(dres && *dres ? dres : "OFF");
  wk_.CameraTime.Set(P.GetCameraTimeTypeText());
  wk_.ExposurePhase.Set(Format("%d", int(static_cast<uint16_t>(P.GetExpPhaseValue()))));
  wk_.BlackBalance.Set(P.GetBBSel() ? "ON" : "OFF");
  wk_.BlackBalanceState.Set(G.GetBBValid() != 0 ? "VALID" : "NONE");
  wk_.TimeStamp.Set(wkHdr_->HeaderWord(36) != 0 ? "ON" : "OFF");
  it_.SyncStatus.Set(P.GetSyncStatusText());
  wk_.CameraSync.Set(P.GetCameraSyncText());
  wk_.RecTimeNs.Set(Format("%.2u/%.2u/%.2u %.2u:%.2u:%.2u.%.3u%.3u%.3u", t.year % 100u, unsigned(t.month),
                           unsigned(t.day), unsigned(t.hour), unsigned(t.minute), unsigned(t.second),
                           unsigned(t.millisecond), unsigned(t.microsecond), unsigned(t.nanosecond)));
  wk_.BlockInfoNs.Set(BlockInfoText(true));
  wk_.TriggerTimeListNs.Set(P.GetTriggerTimeListNs());
  wk_.LineNoise.Set("");  // the WK-1 play record carries no line-noise setting
  wk_.Qvc.Set(P.IsQvcEnabled() ? "ON" : "OFF");
  wk_.RecordingDevice.Set(G.GetRecord().U8(605) == 1 ? "HD-Mag" : "RAM");
  wk_.AreaBottomLeftCorner.Set(P.GetWindowPositionText(*wkFsz_));
}

void CPkvPropWk::GetEventAbsTimeList() {
  // An event time list without entries prints nothing.
  const std::string list = wkPlay_->GetEventInfo();
  pelmora::CEventTimeList entries;
  entries.ParseEventText(list, true);
  it_.EventAbsTimeList.Set(entries.Count() == 0 ? "" : list);
}

int32_t CPkvPropWk::RecordingListRate() const {
  int32_t r = static_cast<int32_t>(RecordRate());
  if (wkPlay_->IsDual()) r /= 2;  // the two channels share the recording rate
  // A DUAL recording's channel may run at a rate of its own (negative outside DUAL).
  const double sub = wkPlay_->GetDualRecRate(wkGen_->GetDualRecMode());
  if (sub > 0) r = sub < 1 ? 1 : static_cast<int32_t>(sub);
  return r;
}

int32_t CPkvPropWk::FrameRateValue() const {
  const int32_t r = RecordingListRate();
  const int32_t c = static_cast<int32_t>(wkParams_.FcConvPps);
  return c != 0 && r >= c ? c : r;
}

void CPkvPropWk::MakeEventLists(pelmora::CPropetyItem& frames, pelmora::CPropetyItem& times) {
  frames.shown = times.shown = 1;
  frames.Set("");
  times.Set("");
  const int mode = EffectiveMode();
  if (!((mode >= 3 && mode <= 8) || mode == 20)) return;
  std::vector<const CWkBlockRecord*> records;
  // BURST and LINEAR recordings list every block after the first.
  if (wkPlay_->IsBlockRecording()) {
    for (int32_t b = 1; b < wkBlocks_->GetBlockCount(); ++b)
      if (const CWkBlockRecord* r = wkBlocks_->GetBlock(b)) records.push_back(r);
  } else {
    wkBlocks_->CollectEventBlocks(records);
  }
  std::string frameList, timeList;
  for (size_t i = 0; i < records.size(); ++i) {
    const int32_t block = static_cast<int32_t>(i) + 1;
    const int32_t h = ToConversion(records[i]->recFirst, block, true);
    const int32_t t = FromConversion(h, block);
    wkInfo_->SetFrame(records[i]->head[1], t, nullptr, nullptr, nullptr, wkBlocks_, false);
    wkInfo_->Compute(false);
    frameList += Format("%ld ", long(h));
    timeList += FormatNsOffset(wkInfo_->GetRelativeTime()) + " ";
  }
  while (!frameList.empty() && frameList.back() == ' ') frameList.pop_back();
  frames.Set(frameList);
  times.Set(timeList);
}

std::string CPkvPropWk::BlockInfoText(bool ns) {
  const int32_t count = wkBlocks_->GetBlockCount();
  std::string text = Format("%lu", (unsigned long)count);
  // The record type: 4 for the BURST modes, 5 for LINEAR (the mode byte reads 6 to 8 and 20).
  const int type = wkPlay_->GetTriggerMode();
  const bool rangeTimes = type == 4 || type == 5;
  for (int32_t i = 0; i < count; ++i) {
    auto [first, last] = wkBlocks_->GetRecRange(i);
    if (rangeTimes)
      wkInfo_->SetFrame(i, first, wkBlocks_->GetTimeStamps5(0), wkBlocks_->GetTimeStamps1(i), nullptr, wkBlocks_,
                        false);
    else
      wkInfo_->SetFrame(i, 0, wkBlocks_->GetTimeStamps5(i), wkBlocks_->GetTimeStamps1(i), nullptr, wkBlocks_, false);
    wkInfo_->Compute(false);
    // A BURST or LINEAR block's first frame, any other block's trigger.
    const CamDateTime& t = rangeTimes ? wkInfo_->GetFrameTime() : wkInfo_->GetTriggerTime();
    if (!(first == 0 && last == -1)) {
      const int32_t f = first;
      first = rangeTimes ? ToConversion(f, i, false) : ToConversion(f, i, true);
      last = ToConversion(last, i, false);
    }
    if (ns)
      text += Format("/%lu %02d%02d%02d%02d%02d%02d %03d %03d %03d %ld..%ld", (unsigned long)i, t.year % 100,
                     t.month, t.day, t.hour, t.minute, t.second, t.millisecond, t.microsecond, t.nanosecond,
                     long(first), long(last));
    else
      text += Format("/%lu %02d%02d%02d%02d%02d%02d %03d %03d %ld..%ld", (unsigned long)i, t.year % 100, t.month,
                     t.day, t.hour, t.minute, t.second, t.millisecond, t.microsecond, long(first), long(last));
  }
  return text;
}

std::string CPkvPropWk::MakeRecordingInfo() {
  wkrecinf table(*wkBlocks_, *wkInfo_);
  table.secondStamps = false;
  return table.MakeText(EffectiveMode());
}

std::string CPkvPropWk::MakeSaveInformation() {
  std::string text = CPkvProp::MakeSaveInformation();
  wksaveinf table(*wkBlocks_, *wkInfo_, RecordRate(), wkParams_.FcConvPps);
  table.secondStamps = true;
  text += chunk_ ? table.MakeHeader(EffectiveMode()) : table.MakeText(EffectiveMode());
  if (CFcDstFile* writer = conv_->Writer()) {
    std::string codec, handler;
    long quality = 0;
    if (writer->Shared().GetCodecDescription(codec)) text += Format("%s%s", "Video codec : ", codec.c_str());
    if (writer->Shared().GetFourCC(handler)) text += Format("\n%s%s", "FCC HANDLER : ", handler.c_str());
    if (writer->Shared().GetQuality(quality)) text += Format("\n%s%d", "QUALITY : ", int(quality));
  }
  // The white-balance reference frame: none while the camera balances by itself.
  if (wkPlay_->GetWhiteBalance() != 0) {
    text += Format("\n%s", "AWB_FRMNO : ");
  } else {
    const int32_t b = wkBlocks_->NextSaveBlock(0);
    const int32_t frame = b >= 0 ? ToConversion(wkBlocks_->GetSaveRange(b).first, b, true) : 0;
    text += Format("\n%s%d", "AWB_FRMNO : ", int(frame));
  }
  const std::string shutter =
      SaveShutterText(wkPlay_->GetShutterSpeed(), wkPlay_->GetShutterDenominator(), wkPlay_->GetShutterNumerator(),
                      RecordRate(), wkParams_.FcConvPps);
  text += Format("\n%s%s\n", "ShutterSpeed : ", shutter.c_str());
  return text;
}

std::string CPkvPropWk::SaveShutterText(int32_t s, int64_t c, int64_t t, uint32_t rate, uint32_t convRate) {
  if (s == -1) {
    if (c == 0) return "---";
    if (c == 1000000000LL) return Format("%.1fus", (double(t) * 1e9 + double(c) * 0.5) / double(c) / 1000.0);
    return Format("%ldus", long((double(c) * 0.5 + double(t) * 1e6) / double(c)));
  }
  if (s != 0) {
    if (s < 1000) return Format("%ld", long(s));
    const long hundreds = (s / 100) % 10;
    return hundreds ? Format("%ld.%ldk", long(s / 1000), hundreds) : Format("%ldk", long(s / 1000));
  }
  if (convRate != 0 && convRate < rate) return Format("%0.4gk", double(rate) / 1000.0);
  return "OPEN";
}

// ---- CPkvCnvInfoWk ----

std::string CPkvCnvInfoWk::SensorGainText(int kind, int index) {
  const char* name = Named(kind, {"CUSTOM", "LOW", "MID", "HIGH"}, "");
  if (kind != 0) return name;
  return Format("%s(%s)", name,
                Named(index, {"1.0", "1.5", "2.0", "2.5", "3.0", "3.5", "4.0", "5.0", "6.0", "7.0", "8.0"}, ""));
}

void CPkvCnvInfoWk::GetValues() {
  CPkvPropWk::GetValues();
  wk_.FrameStraddling.Set(wkPlay_->GetFrameStraddlingText());
  wk_.VariableFrameRate.Set(wkPlay_->GetVariableFrameRateText());
  wk_.SensorGain.Set(SensorGainText(wkPlay_->GetSensorGain(), wkPlay_->GetGain()));
}

}  // namespace zelov56
