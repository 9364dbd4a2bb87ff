#include "zelov56/FcDL/QvPkvProp.h"

#include <cstdint>
#include <cstdarg>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "common/QvPropertyLines.h"
#include "common/TrigTimeList.h"
#include "fcdl/ModelNames.h"
#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/GenSections.h"
#include "jd_pkvd_fc/pkvd/QvPlay.h"
#include "zelov56/FcDL/QvCnvPrmsText.h"
#include "zelov56/FcDL/QvFrmInfo.h"
#include "zelov56/FcDL/QvPkvdHedBuf.h"
#include "zelov56/FcDL/QvPlayValues.h"
#include "zelov56/FcDL/QvRecInf.h"
#include "zelov56/FcDL/ServerPropLines.h"
#include "zelov56/IF2TT/BlockInfo.h"
#include "zelov56/Util/ModelNames.h"

namespace zelov56 {

namespace {

std::string QvPropFormat(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return n < 0 ? std::string() : std::string(buffer, std::min<size_t>(size_t(n), sizeof buffer - 1));
}

const char* QvPropNamed(long value, std::initializer_list<const char*> names, const char* other) {
  if (value < 0 || value >= long(names.size())) return other;
  return names.begin()[value];
}

constexpr int32_t kQvNoShutter = -9999;
constexpr int kQvBurstTriggerSelect = 4;

}  // namespace

// ---- making the text ----

std::string CPkvPropQv::MakeText(const QvPropSources& s) {
  Reset();
  qv_ = {};
  src_ = &s;
  hdr_ = s.header;
  qgen_ = hdr_ ? hdr_->GetQvGen() : nullptr;
  qplay_ = hdr_ ? hdr_->GetQvPlay() : nullptr;
  qfsz_ = hdr_ ? hdr_->GetQvFsz() : nullptr;
  qblocks_ = hdr_ ? hdr_->GetBlocks() : nullptr;
  qinfo_ = s.info;
  params_ = s.params;
  if (!hdr_ || !hdr_->complete || !qgen_ || !qplay_ || !qfsz_ || !qblocks_ || !qinfo_) return {};
  made_ = true;
  MakeItemList();
  GetValues();
  text_ = FormatText();
  text_ += MakeInfoText();
  return text_;
}

std::string CPkvPropQv::MakeConversionText(const QvPropSources& s) {
  std::string text = MakeText(s);
  if (text.empty()) return text;
  QvCnvSources c;
  c.params = &s.params;
  c.header = s.header;
  c.info = s.info;
  c.colour = s.colour;
  c.fileType = s.fileType;
  text_ = text + QvCnvPrmsStr(c).Text();
  return text_;
}

void CPkvPropQv::MakeItemList() {
  BuildBaseEntries();
  // The QV lines, each after its anchor (left out when the anchor is missing).
  pelmora::CPropetyItem* const items[] = {&qv_.TriggerFilter, &qv_.EstFilter,    &qv_.EpoPolarity,
                                          &qv_.DresMode,      &qv_.CameraTime,   &qv_.ExposurePhase,
                                          &qv_.BlackBalance,  &qv_.BlackBalanceState, &qv_.TimeStamp,
                                          &qv_.CameraSync};
  static_assert(std::size(items) == std::size(pelmora::kQvPropertyLines));
  for (size_t i = 0; i < std::size(items); ++i)
    InsertEntryAfter(pelmora::kQvPropertyLines[i].anchor, pelmora::kQvPropertyLines[i].label, items[i]);
}

void CPkvPropQv::BuildBaseEntries() {
  for (const auto& [label, item] : ServerPropLines(it_, m_header, qv_.ImageTrigger)) AppendProperty(label, item);
}

void CPkvPropQv::HideIntensifier() {
  HideIntensifierLines(it_);
}

void CPkvPropQv::GetValues() {
  ReadServerPropValues(*this);
  HideIntensifier();
  // The QV values, the pixel depth once more, and the camera sync last.
  GetTriggerFilter();
  GetEstFilter();
  GetEpoPolarity();
  GetDresMode();
  GetCameraTime();
  GetExposurePhase();
  GetBlackBalance();
  GetBlackBalanceState();
  GetTimeStamp();
  GetPixelBitDepth();
  GetCameraSync();
}

void CPkvPropQv::RefillConversionValues() {
  GetFrameRate();
  GetEventLists();
  GetBlocks();
  GetBlockInfo();
  GetRecordingList();
}

// ---- frame numbers ----

uint32_t CPkvPropQv::RecordRate() const { return qfsz_ ? qfsz_->GetFrameRate() : 0; }

int32_t CPkvPropQv::ToOutput(int32_t f, int32_t block, bool first) const {
  const int32_t rate = static_cast<int32_t>(RecordRate()), conv = static_cast<int32_t>(ConvRate());
  int32_t n = ScaleDownInBlocks(f, rate, conv, block, *qblocks_);
  if (first && n < INT32_MAX && ScaleUpInBlocks(n, rate, conv, block, *qblocks_) < f) ++n;
  return n;
}

int32_t CPkvPropQv::ToRecorded(int32_t n, int32_t block) const {
  return ScaleUpInBlocks(n, static_cast<int32_t>(RecordRate()), static_cast<int32_t>(ConvRate()), block, *qblocks_);
}

// ---- base values ----

void CPkvPropQv::GetFrameRate() {
  // The recorded rate, or a conversion rate that is not above it.
  const uint32_t r = RecordRate(), c = ConvRate();
  it_.FrameRate.Set(QvPropFormat("%ld", long(c != 0 && c <= r ? c : r)));
}
void CPkvPropQv::GetFrameSize() {
  it_.FrameSize.Set(QvPropFormat("%lux%lu", (unsigned long)src_->width, (unsigned long)src_->height));
}
void CPkvPropQv::GetType() {
  std::string name;
  GetCameraModelText(qgen_->GetDrpType(), name, ServerConfig::V5());
  it_.Type.Set(name);
}
void CPkvPropQv::GetVersion() {
  const int64_t v = qgen_->GetDrpVersion();
  it_.Version.Set(QvPropFormat("%d.%02d", int(v / 65536), int((v / 256) % 256)));
}
void CPkvPropQv::GetId() { it_.Id.Set(QvPropFormat("%ld", long(qgen_->GetDrpId()))); }
void CPkvPropQv::GetCid() { it_.Cid.Set(QvPropFormat("%04ld", long(qgen_->GetDrpFirmwareSN()))); }
void CPkvPropQv::GetPkvdVersion() {
  uint32_t v = 0;
  if (hdr_->header && hdr_->received >= 28) std::memcpy(&v, hdr_->header + 24, sizeof v);
  it_.PkvdVersion.Set(QvPropFormat("%x", v));
}
void CPkvPropQv::GetPkvdLength() {
  int64_t length = 0;
  if (hdr_->header && hdr_->received >= 16) std::memcpy(&length, hdr_->header + 8, sizeof length);
  it_.PkvdLength.Set(QvPropFormat("%lld Bytes", static_cast<long long>(length)));
}
void CPkvPropQv::GetMediaType() {
  it_.MediaType.Set(
      QvPropNamed(qgen_->GetModeCode(), {"NON", "HD", "SCSI", "RAM", "RMD", "CF", "NET", "USB"}, "Unknown"));
}
void CPkvPropQv::GetFrameTime() { it_.FrameTime.Set(qgen_->GetFTimeMode() == 1 ? "EXPOSURE" : "TRIGGER"); }
void CPkvPropQv::GetTriggerSelect() {
  // No LINEAR here: mode 5 is unknown to the QV cameras.
  it_.TriggerSelect.Set(QvPropNamed(qplay_->GetTriggerMode(), {"START", "CENTER", "END", "CUSTOM", "BURST"}, "???"));
}
void CPkvPropQv::GetCustomTriggerValue() {
  it_.CustomTriggerValue.Set(QvPropFormat("%ld", long(qplay_->GetTriggerValue())));
}
void CPkvPropQv::GetTopFrame() {
  const int32_t b = qblocks_->FirstRecorded(0);
  it_.TopFrame.Set(QvPropFormat("%ld", long(b >= 0 ? qblocks_->RecordedRange(b).first : 0)));
}
void CPkvPropQv::GetBottomFrame() {
  long last = -1;
  for (int32_t b = 0; b < qblocks_->BlockCount(); ++b)
    if (qblocks_->RecordedCount(b) > 0) last = qblocks_->RecordedRange(b).second;
  it_.BottomFrame.Set(QvPropFormat("%ld", last));
}
void CPkvPropQv::GetFrames() { it_.Frames.Set(QvPropFormat("%ld", long(qblocks_->TotalRecorded()))); }
void CPkvPropQv::GetRecTime() {
  const QvBlockRecord* r = qblocks_->Record(0);
  it_.RecTime.Set(DateTimeText(r ? r->time : DateTime{}));
}
void CPkvPropQv::GetSceneNo() { it_.SceneNo.Set(QvPropFormat("%ld", long(qplay_->GetSceneNumber()))); }
void CPkvPropQv::GetComment() { it_.Comment.Set(qplay_->GetComment()); }
void CPkvPropQv::GetEventLists() { MakeEventLists(it_.EventFrameList, it_.EventTimeList); }
void CPkvPropQv::GetEventAbsTimeList() {
  it_.EventAbsTimeList.Set({});
  const std::string text = qplay_->GetEventInfo();
  pelmora::CEventTimeList list;
  list.ParseEventText(text, true);
  if (list.GetCount() > 0) it_.EventAbsTimeList.Set(text);
}
void CPkvPropQv::GetRecBeginFrame() {
  const int32_t b = qblocks_->FirstA(0);
  it_.RecBeginFrame.Set(QvPropFormat("%ld", long(b >= 0 ? qblocks_->RangeA(b).first : 0)));
}
void CPkvPropQv::GetRecEndFrame() {
  long last = -1;
  for (int32_t b = 0; b < qblocks_->BlockCount(); ++b)
    if (qblocks_->CountA(b) > 0) last = qblocks_->RangeA(b).second;
  it_.RecEndFrame.Set(QvPropFormat("%ld", last));
}

std::string CPkvPropQv::ShutterValueText(int32_t code, int64_t n, int64_t d, int64_t openNs) {
  if (code == kQvNoShutter) return "---(---)";
  std::string name;
  long us = 0;
  if (code == 0) {
    name = "OPEN";
    us = static_cast<long>(openNs);  // as recorded, unscaled
  } else if (code == -1) {
    name = "CUSTOM";
    us = d == 0 ? 0 : static_cast<long>((n * 1000000 + d / 2) / d);
  } else {
    name = fcdl::KiloText(code);
    us = static_cast<long>(1000000 / code);
  }
  return QvPropFormat("%s(%ldus)", name.c_str(), us);
}

void CPkvPropQv::GetShutterSpeed() {
  it_.ShutterSpeed.Set(ShutterValueText(qplay_->GetShutterSpeed(), qplay_->GetShutterNumerator(),
                                        qplay_->GetShutterDenominator(), qfsz_->GetShutterValueNumMax()));
}
void CPkvPropQv::GetShutterNumerator() {
  const int32_t v = qplay_->GetShutterNumerator();
  it_.ShutterNumerator.Set(v == kQvNoShutter ? "---" : QvPropFormat("%ld", long(v)));
}
void CPkvPropQv::GetShutterDenominator() {
  const int32_t v = qplay_->GetShutterDenominator();
  it_.ShutterDenominator.Set(v == kQvNoShutter ? "---" : QvPropFormat("%ld", long(v)));
}
void CPkvPropQv::GetSensorTemp() { it_.SensorTemp.Set(QvPropFormat("%ld", long(qplay_->GetSensorTemperature()))); }
void CPkvPropQv::GetCameraSN() { it_.CameraSN.Set(QvPropFormat("%04d", int(qplay_->GetModelNumber()))); }
void CPkvPropQv::GetBlocks() { it_.Blocks.Set(QvPropFormat("%lu", (unsigned long)qblocks_->BlockCount())); }
void CPkvPropQv::GetBlockInfo() { it_.BlockInfo.Set(MakeBlockText()); }
void CPkvPropQv::GetESTMode() {
  it_.ESTMode.Set(QvPropNamed(qplay_->GetESTMode(), {"OFF", "ON", "EST1", "EST2"}, "---"));
}
void CPkvPropQv::GetTriggerTimeList() { it_.TriggerTimeList.Set(qplay_->GetTriggerTimeList()); }
void CPkvPropQv::GetTriggerFrameList() {
  std::string text;
  const int mode = QvPlayValues(*qplay_).RecordMode();
  if (mode >= 6 && mode <= 8) {
    text = "0 ";
  } else {
    for (int32_t b = 0; b < qblocks_->BlockCount(); ++b)
      if (qblocks_->CountA(b) > 0) text += "0 ";
  }
  it_.TriggerFrameList.Set(text);
}
void CPkvPropQv::GetSyncStatus() { it_.SyncStatus.Set(qplay_->GetSyncStatusText()); }
void CPkvPropQv::GetVideoFormat() {
  it_.VideoFormat.Set(QvPropNamed(qgen_->GetVideoOutType(), {"NTSC", "PAL", "VGA", "NONE"}, ""));
}
void CPkvPropQv::GetExposureTiming() {
  it_.ExposureTiming.Set(
      QvPropNamed(QvPlayValues(*qplay_).TimingMode(), {"QV NATIVE", "T3 Compatible", "T4 Compatible"}, "LEGACY"));
}
void CPkvPropQv::GetPixelBitDepth() { it_.PixelBitDepth.Set(QvPropFormat("%dbit", int(qfsz_->GetPixelBitLength()))); }
void CPkvPropQv::GetSensorFilter() {
  // The colour kind of the frame-header word: 1 monochrome, 2 to 5 the four colour phases.
  const int kind = QvPlayValues(*qplay_).FormatWord() & 0x0F;
  it_.SensorFilter.Set(QvPropNamed(kind, {"RGB1", "BW", "RGB1", "RGB2", "RGB3", "RGB4"}, "RGB1"));
}
void CPkvPropQv::GetRecTriggerMode() {
  it_.RecTriggerMode.Set(QvPropNamed(QvPlayValues(*qplay_).RecordMode(),
                                     {"NORMAL", "NORMAL(A)", "NORMAL(L)", "EVENT", "EVENT(A)", "EVENT(L)", "BURST",
                                      "BURST(A)", "BURST(L)", "MULTI(A)", "MULTI(C)", "MULTIS(A)", "MULTIS(L)"},
                                     ""));
}
void CPkvPropQv::GetRgbMatrix() { it_.RgbMatrix.Set(src_->rgbMatrix ? "ON" : "OFF"); }
void CPkvPropQv::GetLuminanceEncoding() {
  const int mode = QvPlayValues(*qplay_).LuminanceMode();
  it_.LuminanceEncoding.Set(mode == 1 ? "LINEAR" : mode == 2 ? "CUSTOM" : "NORMAL");
}
void CPkvPropQv::GetImageTrigger() {
  const QvPlayValues v(*qplay_);
  if (!v.ImageTriggerOn()) {
    qv_.ImageTrigger.Set("OFF");
    return;
  }
  const int level = v.ImageTriggerLevel();
  qv_.ImageTrigger.Set(level >= 1 && level <= 3 ? QvPropNamed(level - 1, {"LOW", "MID", "HIGH"}, "") : "Undefined level");
}
void CPkvPropQv::GetAoi() {
  it_.Aoi.Set(QvPropNamed(QvPlayValues(*qplay_).AeArea(), {"FULL", "CENTER", "UPPER", "LOWER", "LEFT", "RIGHT", "CUSTOM"},
                          "Undefined AEMarea"));
}
void CPkvPropQv::GetAec() {
  const QvPlayValues v(*qplay_);
  if (v.NotApplicable() || !v.AeOn()) {
    it_.Aec.Set("OFF");
    return;
  }
  it_.Aec.Set(QvPropNamed(v.AeLevel(), {"LOW", "NORMAL", "HIGH"}, "Undefined AELevel"));
}
void CPkvPropQv::GetRecordingList() {
  it_.RecordingList.Set(QvPropFormat("%s%ld\n", "Frame_Rate: ", long(RecordRate())) + MakeRecordText());
}

// ---- QV values ----

bool CPkvPropQv::HasCameraClock(const std::string& type, int64_t version) {
  if (type == "qv1f" || type == "qv5f" || type == "qv8f") return true;
  if (type == "qv1 ") return version > 0x10100;
  if (type == "qv5 ") return version > 0x11703;
  if (type == "qv8 ") return version > 0x5A01;
  return false;
}

void CPkvPropQv::GetTriggerFilter() { qv_.TriggerFilter.Set(QvPropFormat("%0.1fus", qgen_->GetTriggerFilter() / 10.0)); }
void CPkvPropQv::GetEstFilter() { qv_.EstFilter.Set(QvPropFormat("%0.1fus", qgen_->GetESTFilter() / 10.0)); }
void CPkvPropQv::GetEpoPolarity() { qv_.EpoPolarity.Set(qgen_->GetExpPolar() != 0 ? "NEGATIVE" : "POSITIVE"); }
void CPkvPropQv::GetDresMode() {
  const QvPlayValues v(*qplay_);
  qv_.DresMode.Set(v.NotApplicable() ? "OFF" : QvPropNamed(v.DresLevel(), {"OFF", "LOW", "MID", "HIGH"}, "OFF"));
}
void CPkvPropQv::GetCameraTime() {
  qv_.CameraTime.Set(HasCameraClock(qgen_->GetDrpType(), qgen_->GetDrpVersion()) ? qplay_->GetCameraTimeTypeText()
                                                                                  : std::string());
}
void CPkvPropQv::GetExposurePhase() { qv_.ExposurePhase.Set(QvPropFormat("%d", QvPlayValues(*qplay_).ExposurePhase())); }
void CPkvPropQv::GetBlackBalance() { qv_.BlackBalance.Set(QvPlayValues(*qplay_).BlackBalanceOn() ? "ON" : "OFF"); }
void CPkvPropQv::GetBlackBalanceState() { qv_.BlackBalanceState.Set(qgen_->GetBBValid() != 0 ? "VALID" : "NONE"); }
void CPkvPropQv::GetTimeStamp() { qv_.TimeStamp.Set(hdr_->TimeStampWord() != 0 ? "ON" : "OFF"); }
void CPkvPropQv::GetCameraSync() { qv_.CameraSync.Set(qplay_->GetCameraSyncText()); }

// ---- lists and texts ----

void CPkvPropQv::MakeEventLists(pelmora::CPropetyItem& frames, pelmora::CPropetyItem& times) {
  std::string f, t;
  const int mode = QvPlayValues(*qplay_).RecordMode();
  if (mode >= 3 && mode <= 8) {
    // Burst recordings: the starts of the second and later blocks; else the event blocks.
    std::vector<std::pair<int32_t, int32_t>> events;  // block, recorded frame
    if (qblocks_->burst) {
      for (int32_t b = 1; b < qblocks_->BlockCount(); ++b)
        if (qblocks_->Record(b) != nullptr) events.emplace_back(b, qblocks_->RangeA(b).first);
    } else {
      for (int32_t k = 0;; ++k) {
        const QvBlockRecord* r = qblocks_->NextEventBlock(k);
        if (r == nullptr) break;
        events.emplace_back(k, r->aFirst);
      }
    }
    for (size_t i = 0; i < events.size(); ++i) {
      const auto [block, e] = events[i];
      const int32_t k = static_cast<int32_t>(i + 1);
      int32_t g = ScaleDownInBlocks(e, static_cast<int32_t>(RecordRate()), static_cast<int32_t>(ConvRate()), k, *qblocks_);
      int32_t m = ScaleUpInBlocks(g, static_cast<int32_t>(RecordRate()), static_cast<int32_t>(ConvRate()), k, *qblocks_);
      if (m < e && g < INT32_MAX) {  // the next kept frame (an index held at the limit has none)
        ++g;
        m = ScaleUpInBlocks(g, static_cast<int32_t>(RecordRate()), static_cast<int32_t>(ConvRate()), k, *qblocks_);
      }
      qinfo_->SetFrame(block, m, nullptr, nullptr, nullptr, qblocks_, 0);
      qinfo_->Compute(false);
      f += QvPropFormat("%ld ", long(g));
      t += MicrosOffsetText(qinfo_->Difference()) + " ";
    }
  }
  while (!f.empty() && f.back() == ' ') f.pop_back();
  frames.Set(f);
  times.Set(t);
}

std::string CPkvPropQv::MakeBlockText() {
  return qplay_->GetTriggerMode() == kQvBurstTriggerSelect ? MakeBurstBlockText() : MakeTriggerBlockText();
}

namespace {

std::string QvBlockItem(int32_t i, const DateTime& t, long first, long last) {
  return QvPropFormat("/%lu %02d%02d%02d%02d%02d%02d %03d %03d %ld..%ld", (unsigned long)i, int(t.year % 100),
                      int(t.month), int(t.day), int(t.hour), int(t.minute), int(t.second), int(t.millisecond),
                      int(t.microsecond), first, last);
}

}  // namespace

std::string CPkvPropQv::MakeTriggerBlockText() {
  const int32_t n = qblocks_->BlockCount();
  std::string text = QvPropFormat("%lu", (unsigned long)n);
  for (int32_t i = 0; i < n; ++i) {
    qinfo_->SetFrame(i, 0, qblocks_->StampA3(i), qblocks_->StampFirst(i, false), nullptr, qblocks_, 0);
    qinfo_->Compute(false);
    auto [first, last] = qblocks_->RangeA(i);  // the recorded range, as the V6 build lists it
    if (!(first == 0 && last == -1)) {
      const int32_t start = first;
      first = ToOutput(start, i, true);
      last = ToOutput(last, i, false);
    }
    text += QvBlockItem(i, qinfo_->BlockReference(), first, last);
  }
  return text;
}

std::string CPkvPropQv::MakeBurstBlockText() {
  static const std::array<uint8_t, kQvStampBytes> kEmpty{};
  const int32_t n = qblocks_->BlockCount();
  std::string text = QvPropFormat("%lu", (unsigned long)n);
  for (int32_t i = 0; i < n; ++i) {
    auto [first, last] = qblocks_->RangeA(i);  // the recorded range, as the V6 build lists it
    qinfo_->SetFrame(i, first, kEmpty.data(), qblocks_->StampFirst(i, false), nullptr, qblocks_, 0);
    qinfo_->SetBlockTriggerPresent(true);
    qinfo_->Compute(false);
    if (!(first == 0 && last == -1)) {
      first = ToOutput(first, i, false);
      last = ToOutput(last, i, false);
    }
    text += QvBlockItem(i, qinfo_->FrameTime(), first, last);
  }
  return text;
}

std::string CPkvPropQv::MakeRecordText() {
  qvrecinf table(*qblocks_, *qinfo_, 0);
  return table.MakeText(QvPlayValues(*qplay_).RecordMode());
}

std::string CPkvPropQv::InfoShutterText(int32_t code, int64_t n, int64_t d, uint32_t rate, uint32_t conv) {
  if (code == 0) return conv != 0 && conv < rate ? QvPropFormat("%0.4gk", rate / 1000.0) : std::string("OPEN");
  if (code == -1) {
    if (d == 0) return "0us";
    if (d == kNanoDenominator) return QvPropFormat("%.1fus", double((n * 1000000000 + d / 2) / d) / 1000.0);
    return QvPropFormat("%ldus", long((n * 1000000 + d / 2) / d));
  }
  return fcdl::KiloText(code);
}

std::string CPkvPropQv::MakeInfoText() {
  std::string text = std::string(kFileHeading) + src_->fileInformation + "\n";
  if (!ConversionForm()) return text;
  const int mode = QvPlayValues(*qplay_).RecordMode();
  qvsaveinf table(*qblocks_, *qinfo_, RecordRate(), ConvRate());
  text += aviChunk_ ? table.MakeHeader(mode) : table.MakeText(mode);
  if (!src_->codecName.empty()) text += "Video codec : " + src_->codecName + "\n";
  if (!src_->fccHandler.empty()) text += "FCC HANDLER : " + src_->fccHandler + "\n";
  if (src_->quality >= 0) text += QvPropFormat("QUALITY : %ld\n", long(src_->quality));
  text += "AWB_FRMNO : ";
  if (QvPlayValues(*qplay_).WhiteBalanceMode() == 0) {
    const int32_t b = qblocks_->FirstRecorded(0);
    if (b >= 0) text += QvPropFormat("%ld", long(ToOutput(qblocks_->RecordedRange(b).first, b, true)));
  }
  text += "\nShutterSpeed : " +
          InfoShutterText(qplay_->GetShutterSpeed(), qplay_->GetShutterNumerator(), qplay_->GetShutterDenominator(),
                          RecordRate(), ConvRate()) +
          "\n";
  return text;
}

// ---- DE-5 ----

void CPkvPropQv5::MakeItemList() {
  CPkvPropQv::MakeItemList();
  pelmora::CPropetyItem* const items[] = {&drpPort_, &headType_, &headNumber_};
  static_assert(std::size(items) == std::size(pelmora::kQv5PropertyLines));
  for (size_t i = 0; i < std::size(items); ++i)
    SetProperty(pelmora::kQv5PropertyLines[i].anchor, pelmora::kQv5PropertyLines[i].label, items[i]);
}

void CPkvPropQv5::GetValues() {
  drpPort_ = headType_ = headNumber_ = {};
  CPkvPropQv::GetValues();
  GetDrpPort();
  GetHeadType();
  GetHeadNumber();
}

std::string CPkvPropQv5::HeadTypeText(const std::string& type, const std::string& serial) {
  return pelmora::QvHeadTypeText(type, serial);
}

void CPkvPropQv5::GetDrpPort() { drpPort_.Set(qplay_->GetCamHeadDrpPortText()); }
void CPkvPropQv5::GetHeadType() { headType_.Set(HeadTypeText(qplay_->GetCamHeadTypeText(), it_.CameraSN.text)); }
void CPkvPropQv5::GetHeadNumber() { headNumber_.Set(qplay_->GetCamHeadNoText()); }

// ---- DA-8 ----

void CPkvPropQv8::MakeItemList() {
  CPkvPropQv::MakeItemList();
  pelmora::CPropetyItem* const items[] = {&straddling_, &variableRate_};
  static_assert(std::size(items) == std::size(pelmora::kQv8PropertyLines));
  for (size_t i = 0; i < std::size(items); ++i)
    SetProperty(pelmora::kQv8PropertyLines[i].anchor, pelmora::kQv8PropertyLines[i].label, items[i]);
}

void CPkvPropQv8::GetValues() {
  straddling_ = variableRate_ = {};
  CPkvPropQv::GetValues();
  GetFrameStraddling();
  GetVariableFrameRate();
}

std::string CPkvPropQv8::Da8ShutterText(int32_t code, int64_t n, int64_t d, int64_t openNs) {
  if (code == kQvNoShutter) return "---(---)";
  std::string name;
  double us = 0;
  if (code == 0) {
    name = "OPEN";
    us = static_cast<double>(openNs) / 1000.0;
  } else if (code == -1) {
    name = "CUSTOM";
    us = d == 0 ? 0.0 : static_cast<double>((n * 1000000000 + d / 2) / d) / 1000.0;
  } else {
    name = fcdl::KiloText(code);
    us = static_cast<double>(1000000 / code);
  }
  return QvPropFormat("%s(%.1fus)", name.c_str(), us);
}

void CPkvPropQv8::GetShutterSpeed() {
  it_.ShutterSpeed.Set(Da8ShutterText(qplay_->GetShutterSpeed(), qplay_->GetShutterNumerator(),
                                      qplay_->GetShutterDenominator(), qfsz_->GetShutterValueNumMax()));
}
void CPkvPropQv8::GetFrameStraddling() { straddling_.Set(qplay_->GetFrameStraddlingText()); }
void CPkvPropQv8::GetVariableFrameRate() { variableRate_.Set(qplay_->GetVariableFrameRateText()); }

// ---- conversion information ----

void CPkvCnvInfoQv::GetValues() {
  CPkvPropQv::GetValues();
  RefillConversionValues();
}
void CPkvCnvInfoQv5::GetValues() {
  CPkvPropQv5::GetValues();
  RefillConversionValues();
}
void CPkvCnvInfoQv8::GetValues() {
  CPkvPropQv8::GetValues();
  RefillConversionValues();
}

}  // namespace zelov56
