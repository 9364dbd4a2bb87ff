#include "common/superimpose/SpiEventInfo.h"

namespace pelmora {

namespace gdi = platform::gdi;

namespace {

// Colours are 0x00BBGGRR.
constexpr gdi::COLORREF kSpiDarkGrey = 0x404040;
constexpr gdi::COLORREF kSpiWhite = 0xFFFFFF;
// The label's box left of the lamp and its font.
constexpr int kSpiLabelLeft = 215;
constexpr int kSpiLabelRight = 15;
constexpr int kSpiLabelHeight = 24;
constexpr int kSpiLabelFontHeight = 17;

void SpiSetMark(SpiEventData& mark, bool enabled, const std::string& setting) {
  mark.enabled = enabled ? 1 : 0;
  mark.setting = setting;
}

}  // namespace

void SpiEventInfo::SetColors() {
  lampColour = monochrome ? gdi::RGB(255, 255, 255) : gdi::RGB(255, 255, 0);
  frameColour = monochrome ? gdi::RGB(128, 128, 128) : gdi::RGB(0, 0, 0);
  // The bar: red (grey) while "1", green (white) while "2"; off, and for any other setting,
  // black on black.
  if (bar.setting == "1") {
    bar.background = monochrome ? kSpiDarkGrey : 0x0000FF;
    bar.foreground = kSpiWhite;
  } else if (bar.setting == "2") {
    bar.background = monochrome ? kSpiWhite : 0x00FF00;
    bar.foreground = 0;
  } else {
    bar.background = 0;
    bar.foreground = 0;
  }
  struct {
    SpiEventData* mark;
    gdi::COLORREF colour;
  } diamonds[] = {{&mark3, 0xFF00FF}, {&mark2, 0xFFFF00}, {&mark5, 0xFFFF00}, {&mark4, 0x00FF00}};
  for (auto& d : diamonds) {
    d.mark->background = 0;
    d.mark->foreground = monochrome ? (d.mark->setting == "1" ? kSpiWhite : kSpiDarkGrey) : d.colour;
  }
}

void SpiEventInfo::SetLabel(bool enabled, const std::string& text) { SpiSetMark(label, enabled, text); }
void SpiEventInfo::SetBarMark(bool enabled, const std::string& setting) {
  SpiSetMark(bar, enabled, setting);
  SetColors();
}
void SpiEventInfo::SetMark2(bool enabled, const std::string& setting) {
  SpiSetMark(mark2, enabled, setting);
  SetColors();
}
void SpiEventInfo::SetMark3(bool enabled, const std::string& setting) {
  SpiSetMark(mark3, enabled, setting);
  SetColors();
}
void SpiEventInfo::SetMark4(bool enabled, const std::string& setting) {
  SpiSetMark(mark4, enabled, setting);
  SetColors();
}
void SpiEventInfo::SetMark5(bool enabled, const std::string& setting) {
  SpiSetMark(mark5, enabled, setting);
  SetColors();
}

int SpiEventInfo::CellSize() const {
  switch (sizeIndex) {
    case 0: return noLabel == 0 ? 15 : 16;
    case 1: return 24;
    case 2: return 36;
    default: return 0;
  }
}

void SpiEventInfo::DrawLabel(gdi::DC& dc) const {
  gdi::RECT box{imageWidth - kSpiLabelLeft, 0, imageWidth - kSpiLabelRight, kSpiLabelHeight};
  dc.FillRect(box, gdi::CreateSolidBrush(0));
  const gdi::Font font =
      gdi::CreateFont(kSpiLabelFontHeight, 0, 0, 0, gdi::FW_NORMAL, false, false, false, gdi::ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  const gdi::Font* oldFont = dc.SelectObject(&font);
  const gdi::COLORREF oldText = dc.SetTextColor(labelColour);
  const int oldMode = dc.SetBkMode(gdi::TRANSPARENT);
  dc.DrawText(label.setting, box, gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
  dc.SetBkMode(oldMode);
  dc.SetTextColor(oldText);
  dc.SelectObject(oldFont);
}

void SpiEventInfo::DrawBar(gdi::DC& dc, int e) const {
  const int left = imageWidth - e;
  const int top = e;
  const int bottom = 2 * e;
  dc.FillRect(gdi::RECT{left, top, imageWidth, bottom}, gdi::CreateSolidBrush(bar.background));
  const gdi::Pen pen = gdi::CreatePen(gdi::PS_SOLID, 1, bar.foreground);
  const gdi::Pen* oldPen = dc.SelectObject(&pen);
  const int centre = left + e / 2;
  for (int x : {centre, centre + 1}) {
    dc.MoveTo(x, top + 2);
    dc.LineTo(x, bottom - 3);
  }
  for (int y : {top + 2, bottom - 3}) {
    dc.MoveTo(centre - 2, y);
    dc.LineTo(centre + 4, y);
  }
  dc.SelectObject(oldPen);
}

void SpiEventInfo::DrawDiamond(gdi::DC& dc, const SpiEventData& mark, int row, int e) const {
  const int left = imageWidth - e;
  const int top = row * e;
  dc.FillRect(gdi::RECT{left, top, imageWidth, top + e}, gdi::CreateSolidBrush(mark.background));
  if (mark.setting != "1" && !monochrome) return;
  const int cx = left + e / 2;
  const int cy = top + e / 2;
  const int r = e / 2 - 1;
  const gdi::POINT corners[4] = {{cx, cy - r}, {cx + r, cy}, {cx, cy + r}, {cx - r, cy}};
  const gdi::Pen pen = gdi::CreatePen(gdi::PS_SOLID, 1, mark.foreground);
  const gdi::Brush brush = gdi::CreateSolidBrush(mark.foreground);
  const gdi::Pen* oldPen = dc.SelectObject(&pen);
  const gdi::Brush* oldBrush = dc.SelectObject(&brush);
  dc.Polygon(corners, 4);
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
}

int SpiEventInfo::Draw(gdi::DC& dc) const {
  if (sizeIndex < 0 || sizeIndex > 2 || imageWidth <= 0 || imageHeight <= 0) return 0;
  const int e = CellSize();
  if (noLabel == 0 && label.enabled) DrawLabel(dc);
  if (bar.enabled) DrawBar(dc, e);
  if (mark2.enabled) DrawDiamond(dc, mark2, 2, e);
  // The lamp.
  static const int kCell[3] = {16, 24, 36};
  const int cell = kCell[sizeIndex];
  const gdi::RECT box{imageWidth - cell, 0, imageWidth, cell};
  dc.FillRect(box, gdi::CreateSolidBrush(frameColour));
  if (lampOn) {
    const gdi::Pen pen = gdi::CreatePen(gdi::PS_SOLID, 1, frameColour);
    const gdi::Brush brush = gdi::CreateSolidBrush(lampColour);
    const gdi::Pen* oldPen = dc.SelectObject(&pen);
    const gdi::Brush* oldBrush = dc.SelectObject(&brush);
    dc.Ellipse(box.left + 1, box.top + 1, box.right - 1, box.bottom - 1);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
  }
  if (extendedRows) {
    if (mark3.enabled) DrawDiamond(dc, mark3, 3, e);
    if (mark4.enabled) DrawDiamond(dc, mark4, 4, e);
    if (mark5.enabled) DrawDiamond(dc, mark5, 5, e);
  }
  return 0;
}

}  // namespace pelmora
