#include "common/superimpose/SiItem.h"

#include <new>
#include <utility>

namespace pelmora {

namespace gdi = platform::gdi;

namespace {

constexpr uint8_t kOutCharacterPrecision = 2;

}  // namespace

SiText::SiText(int16_t l, int16_t t, int16_t r, int16_t b, COLORREF tc, COLORREF bc, std::string s,
               int16_t height, int16_t weight, int it, bool dcFont)
    : left(l), top(t), right(r), bottom(b), textColour(tc), backColour(bc), text(std::move(s)),
      fontHeight(height), fontWeight(weight), italic(it != 0), useDcFont(dcFont) {}

gdi::Font SiText::MakeFont(const gdi::DC& dc) const {
  gdi::Font font;
  if (useDcFont) {
    font.logFont = dc.GetCurrentFont();
    font.logFont.lfHeight = fontHeight;
  } else {
    font = gdi::CreateFont(fontHeight, 0, 0, 0, fontWeight, italic, false, false, gdi::ANSI_CHARSET, kOutCharacterPrecision,
                           0, 0, 0, "Arial");
  }
  return font;
}

void SiText::Draw(gdi::DC& dc) const {
  gdi::RECT rect{left, top, right, bottom};
  dc.FillRect(rect, gdi::CreateSolidBrush(backColour));
  const COLORREF oldText = dc.SetTextColor(textColour);
  const COLORREF oldBack = dc.SetBkColor(backColour);
  const gdi::Font font = MakeFont(dc);
  const gdi::Font* old = dc.SelectObject(&font);
  dc.DrawText(text, rect, gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE | gdi::DT_END_ELLIPSIS);
  dc.SelectObject(old);
  dc.SetBkColor(oldBack);
  dc.SetTextColor(oldText);
}

SiElps::SiElps(int16_t l, int16_t t, int16_t r, int16_t b, COLORREF frame, COLORREF fill,
               uint8_t m, int16_t box)
    : left(l), top(t), right(r), bottom(b), frameColour(frame), fillColour(fill), boxHeight(box),
      mark(m) {}

void SiElps::Draw(gdi::DC& dc) const {
  dc.FillRect(gdi::RECT{left, top, right, top + boxHeight}, gdi::CreateSolidBrush(frameColour));
  if (mark != 1) return;
  const gdi::Pen pen = gdi::CreatePen(gdi::PS_SOLID, 1, frameColour);
  const gdi::Brush brush = gdi::CreateSolidBrush(fillColour);
  const gdi::Pen* oldPen = dc.SelectObject(&pen);
  const gdi::Brush* oldBrush = dc.SelectObject(&brush);
  dc.Ellipse(left, top, right, bottom);
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
}

bool SiItemList::AddText(int16_t left, int16_t top, int16_t right, int16_t bottom,
                         COLORREF textColour, COLORREF backColour, const std::string& text,
                         int16_t fontHeight, int16_t weight, int italic, bool useDcFont) {
  auto item = std::unique_ptr<SiText>(new (std::nothrow) SiText(
      left, top, right, bottom, textColour, backColour, text, fontHeight, weight, italic, useDcFont));
  if (!item) return false;
  items_.push_back(std::move(item));
  return true;
}

bool SiItemList::AddEllipse(int16_t left, int16_t top, int16_t right, int16_t bottom,
                            COLORREF frameColour, COLORREF fillColour, uint8_t mark,
                            int16_t boxHeight) {
  auto item = std::unique_ptr<SiElps>(new (std::nothrow) SiElps(left, top, right, bottom,
                                                                frameColour, fillColour, mark, boxHeight));
  if (!item) return false;
  items_.push_back(std::move(item));
  return true;
}

bool SiItemList::DrawAll(gdi::DC* dc) const {
  if (!dc) return false;
  for (const auto& item : items_) item->Draw(*dc);
  return true;
}

}  // namespace pelmora
