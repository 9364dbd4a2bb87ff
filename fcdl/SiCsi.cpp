#include "fcdl/SiCsi.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "common/superimpose/PictureFile.h"
#include "fcdl/FrameScaling.h"
#include "fcdl/ModelNames.h"
#include "fcdl/PkvHedBuf.h"
#include "fcdl/PlayTexts.h"

namespace fcdl {

namespace gdi = platform::gdi;

namespace {

constexpr COLORREF kGrey = 0x00A0A0A0;
constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr COLORREF kBlack = 0x00000000;
constexpr long kShutterCap = 99999;

template <class... Args>
std::string Format(const char* format, Args... args) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

// The output name without its folder and extension.
std::string Nickname(const std::string& name) {
  const size_t slash = name.find_last_of('/');
  std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  const size_t dot = base.rfind('.');
  if (dot != std::string::npos) base.resize(dot);
  return base;
}

// "%c%.Nu.%.Mu" of a signed count split at `unit`: sign, quotient and remainder magnitudes.
std::string OffsetText(int64_t value, uint64_t unit, const char* format) {
  const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  return Format(format, value < 0 ? '-' : '+', static_cast<unsigned long long>(magnitude / unit),
                static_cast<unsigned long long>(magnitude % unit));
}

std::string DateTimeText(const TimeRecord& t) {
  return Format("%.2u/%.2u/%.2u %.2u:%.2u:%.2u.%.3u%.3u", unsigned{t.year} % 100u, unsigned{t.month},
                unsigned{t.day}, unsigned{t.hour}, unsigned{t.minute}, unsigned{t.second}, unsigned{t.millisecond},
                unsigned{t.microsecond});
}

std::string TimeOfDayText(const TimeRecord& t) {
  return Format("%.2u:%.2u:%.2u.%.3u%.3u", unsigned{t.hour}, unsigned{t.minute}, unsigned{t.second},
                unsigned{t.millisecond}, unsigned{t.microsecond});
}

}  // namespace

SiSources SourcesOf(const CPkvHedBuf& header) {
  return SiSources{header.GetGen(), header.GetPlay(), header.GetFsz(), header.blocks.get()};
}

gdi::BitmapPtr CreateFrameDib(int32_t width, int32_t height, int bitCount, void** bits) {
  if (bits) *bits = nullptr;
  if (width < 1 || height < 1) return nullptr;
  gdi::BITMAPINFOHEADER header;
  header.biWidth = width;
  header.biHeight = height;  // bottom-up
  header.biPlanes = 1;
  header.biBitCount = static_cast<uint16_t>(bitCount);
  header.biCompression = 0;
  return gdi::CreateDIBSection(header, nullptr, bits);
}

gdi::BitmapPtr LoadSiPicture(const SiSettings& s) {
  if (s.FcSiImgFname.empty()) return nullptr;
  gdi::BitmapPtr image = pelmora::LoadPictureFile(s.FcSiImgFname);
  if (!image) return nullptr;
  int32_t width = image->width();
  switch (s.FcSiImgSize) {
    case 0: width = s.FcSiImgWS; break;
    case 1: width = s.FcSiImgWM; break;
    case 2: width = s.FcSiImgWL; break;
    default: break;
  }
  return pelmora::ScalePicture(*image, width, pelmora::ScaledPictureHeight(image->width(), image->height(), width));
}

CSI::CSI(const SiSettings& settings) : params_(settings) {}

CSI::~CSI() = default;

std::string CSI::ShutterValueText(const std::string& text) {
  // The leading number: decimal digits after blanks and an optional sign.
  const char* p = text.c_str();
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  long value = 0;
  while (std::isdigit(static_cast<unsigned char>(*p))) {
    if (value <= kShutterCap) value = value * 10 + (*p - '0');
    ++p;
  }
  if (negative || value < 1000) return text;
  return Format("%dus", static_cast<int>(value > kShutterCap ? kShutterCap : value));
}

void CSI::Configure(const SiSources& src, int32_t width, int32_t height) {
  frameWidth = width;
  frameHeight = height;
  blocks_ = src.blocks;
  recordingRate_ = src.fsz ? static_cast<int32_t>(src.fsz->GetFrameRate()) : 0;
  // The raw outputs are written as developed: nothing is configured for them.
  if (IsRawOutput(params_.FcFileType)) return;

  const SiSettings& P = params_;
  const uint32_t rate = src.fsz ? src.fsz->GetFrameRate() : 0;
  const bool thinned = P.FcConvPps != 0 && rate > P.FcConvPps;
  if (P.FcSiType != 0) {
    if (SiRItem* item = Item(kNicknameItem)) item->SetValueText(Nickname(P.outputName));
    if (src.gen) {
      if (SiRItem* item = Item(kIdItem)) item->SetValueText(Format("%ld", long{src.gen->GetDrpId()}));
      if (SiRItem* item = Item(kDeviceTypeItem)) {
        item->SetValueText("***");
        item->SetValueText(ModelNameShort(src.gen->GetDrpType()));
      }
      if (SiRItem* item = Item(kCidItem)) item->SetValueText(Format("%04ld", long{src.gen->GetDrpFirmwareSN()}));
    }
    if (src.play) {
      if (SiRItem* item = Item(kSceneItem)) item->SetValueText(Format("%ld", long{src.play->GetSceneNumber()}));
      if (SiRItem* item = Item(kTriggerItem)) item->SetValueText(TriggerModeText(*src.play));
    }
    if (src.play && src.gen && src.fsz) shutter_ = ShutterText(*src.play, *src.gen, *src.fsz);
    if (thinned && shutter_ == "OPEN") shutter_ = Format("%0.4gk", static_cast<double>(rate) / 1000.0);
    if (SiRItem* item = Item(kRecItem); item && src.fsz) {
      if (thinned) {
        item->SetValueText(Format("%lu", static_cast<unsigned long>(P.FcConvPps)));
      } else if (src.gen && src.play && src.gen->IsESTEnabled() && src.play->HasESTMode() && src.play->GetESTFlag()) {
        item->SetValueText("EST");
      } else {
        item->SetValueText(Format("%lu", static_cast<unsigned long>(rate)));
      }
    }
    const uint8_t switches[pelmora::CSpiParam::kCount] = {P.FcSiID,   P.FcSiScene, P.FcSiTrg,   P.FcSiTrgTim,
                                                           P.FcSiFrame, P.FcSiName, P.FcSiCID,  P.FcSiRRate,
                                                           P.FcSiShut,  P.FcSiDevType};
    for (int i = 0; i < pelmora::CSpiParam::kCount; ++i) spi_.SetValue(i, switches[i]);
    draw_ = 1;
  }
  if (P.drawAlways) draw_ = 1;
  if (P.FcSiComment) {
    if (RIRMsg* comment = Comment()) {
      comment->SetVisible(false, true);
      commentPosition = P.FcSiCommentPos;
      comment->position = P.FcSiCommentPos;
      comment->Place(Board(), Bottom());
      comment->SetMessage(src.play ? src.play->GetComment() : std::string(), Board(), Bottom());
    }
    draw_ = 1;
  }
  if (draw_) {
    ApplyDisplayType(P.FcSiType);
    for (int i = 0; i < kItems; ++i) {
      if (SiRItem* item = Item(i)) item->sizeClass = static_cast<int16_t>(P.FcSiFontSize);
    }
    // A class out of range counts as 0 for the marks too.
    eventInfo.sizeClass = SiClass(static_cast<int32_t>(P.FcSiFontSize));
  }
  if (P.FcSiImgSw) {
    SetPicture(LoadSiPicture(P));
    pictureSwitch = P.FcSiImgSw;
    pictureSize = static_cast<int32_t>(P.FcSiImgSize);
    pictureCorner = P.FcSiImgPos;
    pictureMargin = P.FcSiImgOff;
    draw_ = 1;
  }
  if (IsGreyOutput(P.FcFileType)) ApplyGreyColours();
}

void CSI::ApplyDisplayType(uint32_t type) {
  // Label and value of items 0..10 by display type; the event mark shows its value only.
  auto show = [this](int index, bool label, bool value) {
    if (SiRItem* item = Item(index)) item->SetVisible(label, value);
  };
  if (type <= 2) {
    show(kEventMarkItem, false, type != 0);
    show(kFrameItem, type != 0, type != 0);
    for (int i = 2; i <= 10; ++i) show(i, type == 2, type == 2);
  } else if (type == 3) {
    // Switch index of each item 1..10 (frame, trigger time, trigger, scene, ID, device type,
    // shutter, rate, CID, nickname).
    static constexpr int kSwitchOf[11] = {4, 4, 3, 2, 1, 0, 9, 8, 7, 6, 5};
    const bool frame = spi_.GetValue(4) != 0;
    show(kEventMarkItem, false, frame);
    for (int i = 1; i <= 10; ++i) {
      const bool on = spi_.GetValue(kSwitchOf[i]) != 0;
      show(i, on, on);
    }
  }
  if (RIRMsg* comment = Comment()) comment->SetDisplayType(static_cast<int32_t>(type), Board(), Bottom());
  BuildDrawList();
}

void CSI::ApplyGreyColours() {
  for (int i = 1; i < kItems; ++i) {
    SiRItem* item = Item(i);
    if (!item) continue;
    if (i == kDeviceTypeItem) {
      item->SetColors(kBlack, kWhite, kBlack, kWhite);
    } else {
      item->SetColors(kGrey, kBlack, kWhite, kBlack);
    }
  }
  if (SiRItem* mark = Item(kEventMarkItem)) mark->SetColors(kBlack, kBlack, kBlack, kWhite);
  eventInfo.monochrome = 1;
  eventInfo.SetColors();
}

void CSI::UpdateFrame(const JdFrameInfo& info) {
  uint32_t exposure = 0;
  const std::string shutter = info.GetExposure(exposure) ? Format("%ldus", static_cast<long>(exposure)) : shutter_;
  if (SiRItem* item = Item(kShutterItem)) {
    item->SetLabelText("Shutter");
    item->SetValueText(ShutterValueText(shutter));
  }

  SpiEventData& mark = eventInfo.entries[SpiEventInfo::kEventMark];
  mark.enabled = 1;
  mark.state.assign(1, info.IsTriggerFrame() ? '1' : '0');
  eventInfo.SetColors();

  if (SiRItem* item = Item(kFrameItem)) {
    switch (params_.FcSiFrmType) {
      case 1:
        item->SetLabelText("Time");
        item->SetValueText(OffsetText(info.GetElapsed(), 1000000, "%c%.4llu.%.6llu"));
        break;
      case 2:
        item->SetLabelText("Time");
        item->SetValueText(TimeOfDayText(info.GetFrameTime()));
        break;
      case 3:
        item->SetLabelText("Time");
        item->SetValueText(OffsetText(info.GetElapsed(), 1000, "%c%.8llu.%.3llu"));
        break;
      default: {
        const int32_t r = recordingRate_;
        const auto p = static_cast<int32_t>(params_.FcConvPps);
        const int64_t frame = info.GetAbsoluteFrame();
        const int64_t output = blocks_ ? BlockRecordToOutputFrame(frame, r, p, info.Block(), *blocks_)
                                       : RecordToOutputFrame(frame, r, p);
        item->SetLabelText("Frame");
        item->SetValueText(Format("%+09ld", static_cast<long>(output)));
        break;
      }
    }
  }
  if (SiRItem* item = Item(kTriggerTimeItem)) item->SetValueText(DateTimeText(info.GetBlockTime()));
}

bool CSI::Superimpose(gdi::DC* dc, int32_t width, int32_t height, const JdFrameInfo* info) {
  if (!draw_) return true;
  SetTarget(dc, width, height);
  if (params_.FcSiType != 0 && info && !Guarded([this, info] { UpdateFrame(*info); })) return false;
  return Draw();
}

}  // namespace fcdl
