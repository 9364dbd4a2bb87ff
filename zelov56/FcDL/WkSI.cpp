#include "zelov56/FcDL/WkSI.h"

#include <cstdio>

#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/GenSections.h"
#include "jd_pkvd_fc/pkvd/WkPlay.h"
#include "zelov56/FcDL/TextDrawing.h"
#include "zelov56/Util/CamDateTime.h"
#include "zelov56/Util/ModelNames.h"

namespace zelov56 {

namespace {

// The PLAY section's recording rate (the camera settings' 32-bit rate, big-endian at byte 4),
// halved for a DUAL recording, whose two channels share it.
uint32_t PlayRecordingRate(const jd_pkvd_fc::WkBasePlay& play) {
  const std::span<const uint8_t> settings = play.GetConditionBlock();
  if (settings.size() < 8) return 0;
  const uint32_t rate = uint32_t{settings[4]} << 24 | uint32_t{settings[5]} << 16 | uint32_t{settings[6]} << 8 | settings[7];
  return play.IsDual() ? rate / 2 : rate;
}

template <class... A>
std::string Format(const char* format, A... a) {
  char text[96];
  std::snprintf(text, sizeof text, format, a...);
  return text;
}

void SetValue(fcdl::CSI& si, int item, const std::string& text) {
  if (fcdl::SiRItem* i = si.Item(item)) i->SetValueText(text);
}

}  // namespace

fcdl::SiSettings SiSettingsOf(const CFcParams& p) {
  fcdl::SiSettings s;
  s.outputName = p.saveName;
  s.FcFileType = p.FcFileType;
  s.FcSiType = p.FcSiType;
  s.FcSiFrmType = p.FcSiFrmType;
  s.FcSiFontSize = p.FcSiFontSize;
  s.FcSiComment = p.FcSiComment;
  s.FcSiCommentPos = p.FcSiCommentPos;
  s.FcSiID = p.FcSiID, s.FcSiScene = p.FcSiScene, s.FcSiTrg = p.FcSiTrg, s.FcSiTrgTim = p.FcSiTrgTim;
  s.FcSiFrame = p.FcSiFrame, s.FcSiName = p.FcSiName, s.FcSiCID = p.FcSiCID, s.FcSiRRate = p.FcSiRRate;
  s.FcSiShut = p.FcSiShut, s.FcSiDevType = p.FcSiDevType;
  s.FcSiImgSw = p.FcSiImgSw;
  s.FcSiImgFname = p.FcSiImgFname;
  s.FcSiImgSize = p.FcSiImgSize;
  s.FcSiImgWS = p.FcSiImgWS, s.FcSiImgWM = p.FcSiImgWM, s.FcSiImgWL = p.FcSiImgWL;
  s.FcSiImgPos = p.FcSiImgPos, s.FcSiImgOff = p.FcSiImgOff;
  s.FcConvPps = p.FcConvPps;
  s.drawAlways = p.FcSiIrigLockEV2 ? 1 : 0;  // the event marks alone give the board content
  return s;
}

WkSI::WkSI(const CFcParams& params) : fcdl::CSI(SiSettingsOf(params)), params_(params) {}

void WkSI::Prepare(const Wk1PkvHed& header, int32_t width, int32_t height, bool timeStamps) {
  // The shared set-up: visibility by type, font size, picture, grey colours, comment place.
  Configure(fcdl::SiSources{}, width, height);
  if (fcdl::CSI::IsRawOutput(params_.FcFileType)) return;
  const auto* gen = header.GetWkGen();
  const auto* play = header.GetWkPlay();
  const auto* fsz = header.GetWkFsz();
  if (params_.FcSiType != 0 && gen && play && fsz) {
    SetValue(*this, kIdItem, Format("%ld", long{gen->GetDrpId()}));
    std::string model;
    GetCameraModelDashText(gen->GetDrpType(), model);
    SetValue(*this, kDeviceTypeItem, model);
    SetValue(*this, kCidItem, Format("%04ld", long{gen->GetDrpFirmwareSN()}));
    SetValue(*this, kSceneItem, play->GetSceneNumberText());
    SetValue(*this, kTriggerItem, play->GetTriggerModeText());
    shutter_ = play->GetShutterText(timeStamps ? 1 : 0, fsz);
    const uint32_t rate = fsz->GetFrameRate();
    const uint32_t pps = params_.FcConvPps;
    if (pps != 0 && pps < rate && shutter_ == "OPEN") shutter_ = Format("%0.4gk", double(rate) / 1000.0);
    const int16_t est = play->GetESTMode();
    // The rate item compares the conversion rate with the PLAY section's recording rate, which
    // the two channels of a DUAL recording share.
    const uint32_t recordingRate = PlayRecordingRate(*play);
    std::string rateText;
    if (pps != 0 && pps < recordingRate)
      rateText = Format("%lu", static_cast<unsigned long>(pps));
    else if (est == 1 || est == 2)
      rateText = "EST1";
    else if (est == 3)
      rateText = "EST2";
    else {
      // A DUAL channel that runs at a divided rate of its own shows that rate.
      const double sub = play->GetDualRecRate(gen->GetDualRecMode());
      const uint32_t shown = sub > 0 ? (sub < 1 ? 1 : static_cast<uint32_t>(sub)) : rate;
      rateText = Format("%lu", static_cast<unsigned long>(shown));
    }
    SetValue(*this, kRecItem, rateText);
    SetValue(*this, kShutterItem, shutter_);
  }
  if (params_.FcSiComment && play)
    if (fcdl::RIRMsg* comment = Comment()) comment->SetMessage(play->GetComment(), Board(), Bottom());
  // The items are drawn with the application's fonts (a client without an application object
  // gets one; one whose application object draws nothing cannot superimpose).
  if (DrawFlag() && !EnsureTextDrawing())
    throw ulvo::ulvoException("FcDL\\WkSI", __LINE__, 0, 0, "Superimpose needs the GUI application object.");
}

void WkSI::UpdateFrameInfo(const WkFrmInfo& info, int32_t frame) {
  int32_t exposure = 0;
  SetValue(*this, kShutterItem,
           info.GetMeasuredExposure(exposure) ? Format("%ldus", long{exposure}) : CSI::ShutterValueText(shutter_));
  eventInfo.entries[0].state = info.IsTriggerFrame() ? "1" : "0";
  eventInfo.entries[0].enabled = 1;
  eventInfo.SetColors();
  const int digits = info.GetRoundingDigits();
  fcdl::SiRItem* item = Item(kFrameItem);
  if (item) {
    switch (params_.FcSiFrmType) {
      case 1: item->SetLabelText("Time"), item->SetValueText(FormatRelSeconds(info.GetRelativeTime(), digits)); break;
      case 2: item->SetLabelText("Time"), item->SetValueText(FormatTimeOfDay(info.GetFrameTime(), digits)); break;
      case 3: item->SetLabelText("Time"), item->SetValueText(FormatRelMicroseconds(info.GetRelativeTime(), digits)); break;
      default: item->SetLabelText("Frame"), item->SetValueText(Format("%+09ld", long{frame})); break;
    }
  }
  SetValue(*this, kTriggerTimeItem, FormatCamDateTime(info.GetBaseTime(), digits));
}

void WkSI::UpdateEventMarks(const WkFrmInfo& info) {
  if (!info.stampsPresent) return;
  uint8_t stamp[WkFrmInfo::kStampBytes] = {};
  info.GetFrameStamp(stamp, sizeof stamp);
  const uint16_t status = static_cast<uint16_t>(stamp[12] | stamp[13] << 8);
  const uint16_t count = static_cast<uint16_t>(stamp[22] | stamp[23] << 8);
  std::string first = "0";
  if (info.IsIrigTime()) first = (status & 4) ? (count <= 6 ? "2" : "1") : "1";
  const std::string second = (status & 0x80) ? "0" : "1";
  eventInfo.entries[2].state = first;
  eventInfo.entries[2].enabled = params_.FcSiIrigLockEV2;
  eventInfo.entries[4].state = second;
  eventInfo.entries[4].enabled = params_.FcSiIrigLockEV2;
  eventInfo.SetColors();
}

bool WkSI::DrawOn(platform::gdi::DC* dc, int32_t width, int32_t height) {
  return Superimpose(dc, width, height, nullptr);
}

}  // namespace zelov56
