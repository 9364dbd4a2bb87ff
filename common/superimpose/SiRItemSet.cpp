#include "common/superimpose/SiRItemSet.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "common/CameraModels.h"
#include "common/SpiParam.h"
#include "ulvolib/image/BitmapUtil.h"

namespace pelmora {

namespace gdi = platform::gdi;

namespace {

constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr COLORREF kBlack = 0x00000000;
constexpr COLORREF kLightCyan = 0x00FFFF80;
constexpr COLORREF kYellow = 0x0000FFFF;
constexpr COLORREF kBlue = 0x00FF0000;

struct Widths {
  int w[3];
};

std::array<SiLayoutRecord, 3> Records(Widths widths, COLORREF text, COLORREF back, int weight = 400,
                                      bool italic = false, bool dcFont = false,
                                      std::array<int, 3> heights = {16, 24, 36}) {
  std::array<SiLayoutRecord, 3> out;
  for (int t = 0; t < 3; ++t) {
    out[t] = SiLayoutRecord{0, 0, widths.w[t], text, back, weight, italic ? 1 : 0, dcFont ? 1 : 0, heights[t]};
  }
  return out;
}

const std::array<SiItemRow, SiRItemSet::kItemCount>& ItemTable() {
  static const std::array<SiItemRow, SiRItemSet::kItemCount> table = {{
      {1, "Event Mark", "*", Records({0, 0, 0}, kBlack, kBlack, 0, false, false, {16, 24, 40}),
       Records({14, 21, 32}, kBlack, kYellow)},
      {0, "Frame", "*******", Records({36, 54, 81}, kWhite, kBlack), Records({84, 126, 189}, kLightCyan, kBlack)},
      {0, "Trigger Time", "****/**/** **:**:**", Records({60, 90, 135}, kWhite, kBlack),
       Records({132, 198, 297}, kLightCyan, kBlack)},
      {0, "Trigger", "****", Records({36, 54, 81}, kWhite, kBlack), Records({48, 72, 108}, kLightCyan, kBlack)},
      {0, "Scene", "****", Records({36, 54, 81}, kWhite, kBlack), Records({36, 54, 81}, kLightCyan, kBlack)},
      {0, "ID", "*", Records({12, 18, 27}, kWhite, kBlack), Records({18, 27, 40}, kYellow, kBlack)},
      {0, "vey", "----", Records({30, 45, 68}, kBlue, kWhite, 700), Records({48, 72, 108}, kBlack, kWhite, 500, true)},
      {0, "Shutter", "****", Records({42, 63, 95}, kWhite, kBlack), Records({42, 63, 94}, kLightCyan, kBlack)},
      {0, "Rec", "****", Records({24, 36, 54}, kWhite, kBlack), Records({36, 54, 81}, kLightCyan, kBlack)},
      {0, "CID", "", Records({18, 27, 41}, kWhite, kBlack), Records({30, 45, 67}, kLightCyan, kBlack)},
      {0, "Nickname", "----", Records({68, 102, 153}, kWhite, kBlack, 400, false, true),
       Records({174, 261, 391}, kLightCyan, kBlack, 400, false, true)},
      {2, "comment", "----", Records({0, 0, 0}, kWhite, kBlack), Records({0, 0, 0}, kLightCyan, kBlack)},
  }};
  return table;
}

// Show flags of items 0..10 (label, then value) for the patterns 0, 1, 2 and the custom one.
using PatternFlags = std::array<bool, 22>;
PatternFlags Pattern(int p) {
  PatternFlags f{};
  if (p == 1) {
    f[1] = true;  // value of item 0
    f[2] = f[3] = true;
  } else if (p == 2) {
    f.fill(true);
    f[0] = false;
  }
  return f;
}
PatternFlags& CustomPattern() {
  static PatternFlags custom{};
  return custom;
}

std::unique_ptr<SiRItem> MakeItem(const SiItemRow& row) {
  switch (row.kind) {
    case 1: return std::make_unique<RIElps>(row);
    case 2: return std::make_unique<RIRMsg>(row);
    default: return std::make_unique<RIText>(row);
  }
}

}  // namespace

SiRItemSet::SiRItemSet() : eventSignals_(std::make_unique<SpiEventInfo>(1)) {
  primitives_.Clear();
  const auto& table = ItemTable();
  for (int i = 0; i < kItemCount; ++i) {
    items_[i] = MakeItem(table[i]);
    rawItems_[i] = items_[i].get();
  }
}

SiRItemSet::~SiRItemSet() {
  primitives_.Clear();
  logo_.reset();
}

RIRMsg* SiRItemSet::Comment() const { return static_cast<RIRMsg*>(items_[11].get()); }

void SiRItemSet::SetItemColours(int index, COLORREF labelText, COLORREF labelBack, COLORREF valueText,
                                COLORREF valueBack) {
  if (SiRItem* item = Item(index)) item->SetColours(labelText, labelBack, valueText, valueBack);
}

void SiRItemSet::ResetColours() {
  const auto& table = ItemTable();
  for (int i = 0; i < kItemCount; ++i) {
    for (int t = 0; t < 3; ++t) {
      items_[i]->labels[t].textColour = table[i].labels[t].textColour;
      items_[i]->labels[t].backColour = table[i].labels[t].backColour;
      items_[i]->values[t].textColour = table[i].values[t].textColour;
      items_[i]->values[t].backColour = table[i].values[t].backColour;
    }
  }
}

void SiRItemSet::SetFrame(const std::string& label, const std::string& value) {
  items_[1]->SetLabelText(label);
  items_[1]->SetValueText(value);
}

void SiRItemSet::SetComment(const std::string& text) { Comment()->SetMessage(text, Items(), Items() + 6); }

void SiRItemSet::SetShutter(const std::string& text) {
  items_[7]->SetLabelText("Shutter");
  // The leading integer: decimal digits after optional blanks and a sign.
  const char* p = text.c_str();
  while (*p == ' ' || *p == '\t') ++p;
  long value = 0;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  while (std::isdigit(static_cast<unsigned char>(*p))) {
    if (value < 1000000) value = value * 10 + (*p - '0');
    ++p;
  }
  if (negative) value = -value;
  if (value >= 1000) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%dus", static_cast<int>(value > 99999 ? 99999 : value));
    items_[7]->SetValueText(buffer);
  } else {
    items_[7]->SetValueText(text);
  }
}

void SiRItemSet::SetGate(const std::string& text) {
  items_[7]->SetLabelText("Gate");
  items_[7]->SetValueText(text);
}

void SiRItemSet::SetModel(const std::string& cameraTypeCode) {
  items_[6]->SetValueText(GetCameraModelTextHyphen(cameraTypeCode));
}

void SiRItemSet::SetEventMark(bool on) {
  items_[0]->SetShow(on, on);
  static_cast<RIElps*>(items_[0].get())->markOn = on;
  eventSignals_->lampOn = on;
}

void SiRItemSet::SetSize(int16_t size) {
  for (auto& item : items_) item->sizeIndex = size;
  eventSignals_->SetSize(size);
}

void SiRItemSet::SetLogo(gdi::BitmapPtr bitmap) { logo_ = std::move(bitmap); }

void SiRItemSet::SetEventSignalsMonochrome(bool monochrome) { eventSignals_->SetMonochrome(monochrome); }

void SiRItemSet::SetDcAndLayout(gdi::DC* dc, int32_t width, int32_t height) {
  targetDc_ = dc;
  Layout(width, height);
}

void SiRItemSet::Layout(int32_t width, int32_t height) {
  const int s = SiSize(items_[0]->sizeIndex);
  int x = width;
  for (int i = 0; i <= 5; ++i) {
    SiRItem& item = *items_[i];
    x -= item.values[s].width;
    item.values[s].x = x;
    x -= item.labels[s].width;
    item.labels[s].x = x;
  }
  x = width;
  for (int i = 6; i <= 10; ++i) {
    SiRItem& item = *items_[i];
    const int u = SiSize(item.sizeIndex);
    const int y = height - item.labels[u].height;
    item.SetRowY(y, y);
    x -= item.values[s].width;
    item.values[s].x = x;
    x -= item.labels[s].width;
    item.labels[s].x = x;
  }
  Comment()->SetArea(width, height, Items(), Items() + 6);
}

void SiRItemSet::SetPattern(int32_t pattern) {
  if (pattern >= 0 && pattern <= 3) {
    const PatternFlags flags = pattern == 3 ? CustomPattern() : Pattern(pattern);
    for (int i = 0; i <= 10; ++i) items_[i]->SetShow(flags[2 * i], flags[2 * i + 1]);
  }
  Comment()->SetPattern(pattern, Items(), Items() + 6);
  Compose();
}

void SiRItemSet::SetCommentMode(bool show, int32_t positionMode) {
  commentPositionMode_ = positionMode;
  RIRMsg* comment = Comment();
  comment->SetShow(false, show);
  comment->positionMode = commentPositionMode_;
  comment->SetPattern(comment->Pattern(), Items(), Items() + 6);
  Compose();
}

void SiRItemSet::Compose() {
  primitives_.Clear();
  Comment()->Draw(primitives_);
  for (int i = 0; i <= 5; ++i) {
    // The event-signal block draws the event mark in its place.
    if (items_[i]->labelText == "Event Mark") continue;
    items_[i]->Draw(primitives_);
  }
  for (int i = 6; i <= 10; ++i) items_[i]->Draw(primitives_);
  if (!targetDc_) return;
  primitives_.DrawAll(targetDc_);
  eventSignals_->SetImageSize(imageWidth, imageHeight);
  eventSignals_->Draw(*targetDc_);
  DrawLogo();
}

void SiRItemSet::DrawLogo() {
  if (!logo_ || imageWidth == 0 || imageHeight == 0 || logoEnabled == 0 || !targetDc_) return;
  int bw = 0, bh = 0;
  if (!ulvo::GetBitmapSize(logo_.get(), bw, bh)) return;
  if (bw > imageWidth || bh > imageHeight) return;
  const int g = logoMargin;
  int x = 0, y = 0;
  switch (logoCorner) {
    case 1: x = g; y = g; break;
    case 2: x = g; y = imageHeight - g - bh; break;
    case 3: x = imageWidth - g - bw; y = g; break;
    case 4: x = imageWidth - g - bw; y = imageHeight - g - bh; break;
    default: break;
  }
  gdi::DC memory;
  memory.SelectObject(logo_.get());
  targetDc_->BitBlt(x, y, bw, bh, &memory, 0, 0, gdi::SRCCOPY);
  memory.SelectObject(static_cast<gdi::Bitmap*>(nullptr));
}

void SiRItemSet::SetCustomPattern(const CSpiParam& param) {
  // Switch indices of CSpiParam: SI_ID 0, SI_SCENE 1, SI_TRIGGER 2, SI_TRIGGER_TIME 3, SI_FRAME 4,
  // SI_NICKNAME 5, SI_CID 6, SI_REC_RATE 7, SI_SHUTTER 8, SI_DEV_TYPE 9.
  PatternFlags& f = CustomPattern();
  auto on = [&param](int index) { return param.GetValue(index) != 0; };
  auto both = [&f](int item, bool value) { f[2 * item] = f[2 * item + 1] = value; };
  f[0] = false;
  f[1] = on(4);
  both(1, on(4));
  both(2, on(3));
  both(3, on(2));
  both(4, on(1));
  both(5, on(0));
  both(6, on(9));
  both(7, on(8));
  both(8, on(7));
  both(9, on(6));
  both(10, on(5));
}

}  // namespace pelmora
