#include "zelov56/FcDL/QvSI.h"

#include <cstdio>

#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/GenSections.h"
#include "jd_pkvd_fc/pkvd/QvPlay.h"
#include "zelov56/FcDL/TextDrawing.h"
#include "zelov56/FcDL/WkSI.h"
#include "zelov56/Util/ModelNames.h"

namespace zelov56 {

namespace {

template <class... A>
std::string QvSiFormat(const char* format, A... a) {
  char text[96];
  std::snprintf(text, sizeof text, format, a...);
  return text;
}

void QvSiSetValue(fcdl::CSI& si, int item, const std::string& text) {
  if (fcdl::SiRItem* i = si.Item(item)) i->SetValueText(text);
}

}  // namespace

QvSI::QvSI(const CFcParams& params) : fcdl::CSI(SiSettingsOf(params)), params_(params) {}

std::string QvSI::ShutterItemText(const std::string& shutter, uint32_t recordRate, uint32_t convRate) {
  if (convRate != 0 && convRate < recordRate && shutter == "OPEN")
    return QvSiFormat("%0.4gk", double(recordRate) / 1000.0);
  return shutter;
}

std::string QvSI::RateItemText(uint32_t rate, uint32_t conv, int est) {
  if (conv != 0 && conv < rate) return QvSiFormat("%lu", static_cast<unsigned long>(conv));
  if (est == 1 || est == 2) return "EST1";
  if (est == 3) return "EST2";
  return QvSiFormat("%lu", static_cast<unsigned long>(rate));  // as recorded
}

void QvSI::Prepare(const QvPkvHed& header, int32_t width, int32_t height) {
  Configure(fcdl::SiSources{}, width, height);
  if (fcdl::CSI::IsRawOutput(params_.FcFileType)) return;
  const auto* gen = header.GetQvGen();
  const auto* play = header.GetQvPlay();
  const auto* fsz = header.GetQvFsz();
  if (params_.FcSiType != 0 && gen && play && fsz) {
    QvSiSetValue(*this, kIdItem, QvSiFormat("%ld", long{gen->GetDrpId()}));
    std::string model;
    GetCameraModelDashText(gen->GetDrpType(), model, ServerConfig::V5());
    QvSiSetValue(*this, kDeviceTypeItem, model);
    QvSiSetValue(*this, kCidItem, QvSiFormat("%04ld", long{gen->GetDrpFirmwareSN()}));
    QvSiSetValue(*this, kSceneItem, play->GetSceneNumberText());
    // Always the recorded trigger mode (no custom override).
    QvSiSetValue(*this, kTriggerItem, play->GetTriggerModeText());
    shutter_ = ShutterItemText(play->GetShutterText(header.TimeStampWord() != 0 ? 1 : 0, fsz),
                               fsz->GetFrameRate(), params_.FcConvPps);
    QvSiSetValue(*this, kRecItem, RateItemText(fsz->GetFrameRate(), params_.FcConvPps, play->GetESTMode()));
    QvSiSetValue(*this, kShutterItem, shutter_);
  }
  if (params_.FcSiComment && play)
    if (fcdl::RIRMsg* comment = Comment()) comment->SetMessage(play->GetComment(), Board(), Bottom());
  // The items are drawn with the application's fonts (a client without an application object
  // gets one; one whose application object draws nothing cannot superimpose).
  if (DrawFlag() && !EnsureTextDrawing())
    throw ulvo::ulvoException("FcDL\\QvSI", __LINE__, 0, 0, "Superimpose needs the GUI application object.");
}

void QvSI::UpdateLock(const QvFrameInfo& info, bool irig) {
  uint8_t stamp[kQvStampBytes] = {};
  info.CopyStamp(stamp);
  const uint16_t status = static_cast<uint16_t>(stamp[12] | stamp[13] << 8);
  const uint16_t count = static_cast<uint16_t>(stamp[22] | stamp[23] << 8);
  std::string first = "0";
  if (irig) first = (status & 4) ? (count <= 6 ? "2" : "1") : "1";
  eventInfo.entries[2].state = first;
  eventInfo.entries[2].enabled = params_.FcSiIrigLockEV2;
  eventInfo.entries[4].state = (status & 0x80) ? "0" : "1";
  eventInfo.entries[4].enabled = params_.FcSiIrigLockEV2;
  eventInfo.SetColors();
}

std::pair<std::string, std::string> QvSI::FrameItemText(int mode, const QvFrameInfo& info, int32_t frame) {
  switch (mode) {
    case 1: return {"Time", MicrosOffsetText(info.Difference())};
    case 2: return {"Time", TimeOfDayText(info.FrameTime())};
    case 3: return {"Time", MillisOffsetText(info.Difference())};
    default: return {"Frame", QvSiFormat("%+09ld", long{frame})};
  }
}

void QvSI::UpdateFrame(const QvFrameInfo& info, int32_t frame) {
  uint32_t exposure = 0;
  QvSiSetValue(*this, kShutterItem,
               info.MeasuredExposure(exposure) && exposure != 0 ? QvSiFormat("%ldus", long{exposure})
                                                                : CSI::ShutterValueText(shutter_));
  eventInfo.entries[0].state = info.IsMarkedFrame() ? "1" : "0";
  eventInfo.entries[0].enabled = 1;
  eventInfo.SetColors();
  if (fcdl::SiRItem* item = Item(kFrameItem)) {
    const auto [label, value] = FrameItemText(params_.FcSiFrmType, info, frame);
    item->SetLabelText(label);
    item->SetValueText(value);
  }
  QvSiSetValue(*this, kTriggerTimeItem, DateTimeText(info.SecondReference()));
}

bool QvSI::DrawOn(platform::gdi::DC* dc, int32_t width, int32_t height) {
  return Superimpose(dc, width, height, nullptr);
}

}  // namespace zelov56
