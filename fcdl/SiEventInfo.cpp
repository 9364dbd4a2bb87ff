#include "fcdl/SiEventInfo.h"

namespace fcdl {

namespace gdi = platform::gdi;

namespace {

constexpr COLORREF kBlack = 0x00000000;
constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr COLORREF kDarkGrey = 0x00404040;

// The label box: left of the marks, at the top.
constexpr int kLabelBoxLeft = 190;
constexpr int kLabelBoxRight = 15;
constexpr int kLabelBoxHeight = 24;
constexpr int kLabelFontHeight = 17;

// Selects a pen and a brush for one shape and puts the previous ones back.
class Tools {
 public:
  Tools(gdi::DC& dc, COLORREF pen, COLORREF brush)
      : dc_(dc), pen_(gdi::CreatePen(gdi::PS_SOLID, 1, pen)), brush_(gdi::CreateSolidBrush(brush)) {
    oldPen_ = dc_.SelectObject(&pen_);
    oldBrush_ = dc_.SelectObject(&brush_);
  }
  ~Tools() {
    dc_.SelectObject(oldBrush_);
    dc_.SelectObject(oldPen_);
  }
  Tools(const Tools&) = delete;
  Tools& operator=(const Tools&) = delete;

 private:
  gdi::DC& dc_;
  gdi::Pen pen_;
  gdi::Brush brush_;
  const gdi::Pen* oldPen_;
  const gdi::Brush* oldBrush_;
};

}  // namespace

void SpiEventInfo::SetColors() {
  const bool mono = monochrome != 0;
  SpiEventData& mark = entries[kEventMark];
  mark.first = kBlack;
  mark.second = mono ? kWhite : 0x0000FFFF;

  SpiEventData& cursor = entries[kCursor];
  if (cursor.state == "1") {
    cursor.first = mono ? kDarkGrey : 0x000000FF;
    cursor.second = kWhite;
  } else if (cursor.state == "2") {
    cursor.first = mono ? kWhite : 0x0000FF00;
    cursor.second = kBlack;
  } else if (cursor.state == "0") {
    cursor.first = kBlack;
    cursor.second = kBlack;
  }

  static constexpr COLORREF kDiamondColour[7] = {0, 0, 0, 0x00FF00FF, 0x00FFFF00, 0x00FFFF00, 0x0000FF00};
  for (int i = kDiamond3; i <= kDiamond6; ++i) {
    SpiEventData& d = entries[i];
    d.first = kBlack;
    d.second = mono ? (d.state == "1" ? kWhite : kDarkGrey) : kDiamondColour[i];
  }
}

int SpiEventInfo::MarkSize() const {
  switch (sizeClass) {
    case 0: return marksOnly ? 16 : 15;
    case 1: return 24;
    case 2: return 36;
    case 3: return 72;
    default: return 0;
  }
}

void SpiEventInfo::DrawDiamond(gdi::DC& dc, const SpiEventData& entry, int y, int s) const {
  const int R = right;
  dc.FillRect(gdi::RECT{R - s, y, R, y + s}, gdi::CreateSolidBrush(entry.first));
  if (entry.state != "1" && !monochrome) return;
  const int cx = R - s / 2;
  const int cy = y + s / 2;
  const int d = s / 2 - 1;
  const gdi::POINT points[4] = {{cx, cy + d}, {cx + d, cy}, {cx, cy - d}, {cx - d, cy}};
  Tools tools(dc, entry.second, entry.second);
  dc.Polygon(points, 4);
}

void SpiEventInfo::Draw(gdi::DC& dc) const {
  const int s = MarkSize();
  if (s == 0) return;
  const int R = right;

  if (!marksOnly && entries[kLabelBox].enabled) {
    gdi::RECT box{R - kLabelBoxLeft, 0, R - kLabelBoxRight, kLabelBoxHeight};
    dc.FillRect(box, gdi::CreateSolidBrush(kBlack));
    const gdi::Font font = gdi::CreateFont(kLabelFontHeight, 0, 0, 0, gdi::FW_NORMAL, false, false, false,
                                           gdi::ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    const gdi::Font* oldFont = dc.SelectObject(&font);
    const int oldMode = dc.SetBkMode(gdi::TRANSPARENT);
    const COLORREF oldText = dc.SetTextColor(labelTextColour);
    dc.DrawText(entries[kLabelBox].state, box, gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
    dc.SetTextColor(oldText);
    dc.SetBkMode(oldMode);
    dc.SelectObject(oldFont);
  }

  if (const SpiEventData& cursor = entries[kCursor]; cursor.enabled) {
    const gdi::RECT box{R - s, s, R, 2 * s};
    dc.FillRect(box, gdi::CreateSolidBrush(cursor.first));
    const int mx = (box.left + box.right) / 2;
    const int top = box.top + 2;
    const int bottom = box.bottom - 3;
    Tools tools(dc, cursor.second, cursor.second);
    for (int x : {mx, mx + 1}) {
      dc.MoveTo(x, top);
      dc.LineTo(x, bottom);
    }
    for (int y : {top, bottom}) {
      dc.MoveTo(mx - 2, y);
      dc.LineTo(mx + 4, y);
    }
  }

  if (entries[kDiamond4].enabled) DrawDiamond(dc, entries[kDiamond4], 2 * s, s);

  if (const SpiEventData& mark = entries[kEventMark]; mark.enabled && mark.state == "1") {
    dc.FillRect(gdi::RECT{R - s, 0, R, s}, gdi::CreateSolidBrush(mark.first));
    Tools tools(dc, kBlack, mark.second);
    dc.Ellipse(R - s, 0, R, s);
  }

  if (diamonds) {
    DrawDiamond(dc, entries[kDiamond3], 3 * s, s);
    DrawDiamond(dc, entries[kDiamond6], 4 * s, s);
    DrawDiamond(dc, entries[kDiamond5], 5 * s, s);
  }
}

}  // namespace fcdl
