#include "common/superimpose/SiRItem.h"

namespace pelmora {

namespace gdi = platform::gdi;

namespace {

int16_t Cut16(int64_t v) { return static_cast<int16_t>(v & 0xFFFF); }

}  // namespace

int SiRowWidth(int16_t size) {
  static const double kScale[3] = {1.0, 1.5, 2.25};
  return static_cast<int>(512 * kScale[SiSize(size)]);
}

int SiFontHeight(const SiLayoutRecord& r, int16_t size) {
  static const int kLess[3] = {2, 7, 10};
  return r.height - kLess[SiSize(size)] - (r.useDcFont ? 2 : 0);
}

SiRItem::SiRItem(const SiItemRow& row)
    : labels(row.labels), values(row.values), labelText(row.label), valueText(row.value) {}

void SiRItem::SetShow(bool label, bool value) {
  showLabel = label;
  showValue = value;
}

void SiRItem::SetValueText(const std::string& text) {
  if (!text.empty()) valueText = text;
}

void SiRItem::SetLabelText(const std::string& text) {
  if (!text.empty()) labelText = text;
}

void SiRItem::SetRowY(int32_t labelY, int32_t valueY) {
  const int t = SiSize(sizeIndex);
  labels[t].y = labelY;
  values[t].y = valueY;
}

void SiRItem::SetColours(COLORREF labelTextColour, COLORREF labelBack, COLORREF valueTextColour,
                         COLORREF valueBack) {
  for (int t = 0; t < 3; ++t) {
    labels[t].textColour = labelTextColour;
    labels[t].backColour = labelBack;
    values[t].textColour = valueTextColour;
    values[t].backColour = valueBack;
  }
}

void SiRItem::AddRecord(SiItemList& list, const SiLayoutRecord& r, const std::string& text, int16_t size) {
  list.AddText(Cut16(r.x), Cut16(r.y), Cut16(int64_t{r.x} + r.width), Cut16(int64_t{r.y} + r.height),
               r.textColour, r.backColour, text, Cut16(SiFontHeight(r, size)), Cut16(r.weight),
               r.italic, r.useDcFont != 0);
}

void RIText::Draw(SiItemList& list) const {
  const int t = SiSize(sizeIndex);
  if (showLabel) AddRecord(list, labels[t], labelText, sizeIndex);
  if (showValue) AddRecord(list, values[t], valueText, sizeIndex);
}

void RIElps::Draw(SiItemList& list) const {
  const int t = SiSize(sizeIndex);
  if (showLabel && markOn) AddRecord(list, labels[t], labelText, sizeIndex);
  if (showValue) {
    const SiLayoutRecord& r = values[t];
    list.AddEllipse(Cut16(r.x), Cut16(r.y), Cut16(int64_t{r.x} + r.width),
                    Cut16(int64_t{r.y} + r.width), r.textColour, r.backColour, markOn ? 1 : 0,
                    Cut16(r.height));
  }
}

void RIRMsg::Draw(SiItemList& list) const {
  if (showValue) AddRecord(list, values[SiSize(sizeIndex)], valueText, sizeIndex);
}

void RIRMsg::SetMessage(const std::string& text, SiRItem* const* items, SiRItem* const* bottom) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    SetShow(false, false);
    return;
  }
  valueText = text.substr(first, text.find_last_not_of(' ') - first + 1);
  // Each size's box is as wide as the text in its font, plus 10.
  gdi::BITMAPINFOHEADER header;
  header.biWidth = 1;
  header.biHeight = 1;
  header.biBitCount = 32;
  gdi::BitmapPtr scratch = gdi::CreateDIBSection(header, nullptr, nullptr);
  gdi::DC measure;
  if (scratch) measure.SelectObject(scratch.get());
  for (int t = 0; t < 3; ++t) {
    SiLayoutRecord& r = values[t];
    const gdi::Font font = gdi::CreateFont(SiFontHeight(r, static_cast<int16_t>(t)), 0, 0, 0, r.weight,
                                           r.italic != 0, false, false, gdi::ANSI_CHARSET, 0, 0, 0,
                                           0, "Arial");
    const gdi::Font* old = measure.SelectObject(&font);
    r.width = measure.GetTextExtent(valueText).cx + 10;
    measure.SelectObject(old);
  }
  measure.SelectObject(static_cast<gdi::Bitmap*>(nullptr));
  Place(items, bottom);
}

void RIRMsg::SetPattern(int32_t pattern, SiRItem* const* items, SiRItem* const* bottom) {
  pattern_ = pattern;
  Place(items, bottom);
}

void RIRMsg::SetArea(int32_t width, int32_t height, SiRItem* const* items, SiRItem* const* bottom) {
  areaWidth = width;
  areaHeight = height;
  Place(items, bottom);
}

void RIRMsg::Place(SiRItem* const* items, SiRItem* const*) {
  const int t = SiSize(sizeIndex);
  const int S = SiRowWidth(sizeIndex);
  SiLayoutRecord& r = values[t];
  const int w = r.width;
  const int h = r.height;
  const int W = areaWidth;
  const int H = areaHeight;
  const int p = pattern_;
  int x = 0;
  int y = -1;
  const bool inner = p == 2 || p == 3;
  if (p >= 0 && p <= 3) {
    switch (positionMode) {
      case 1:
        x = W - S;
        y = inner ? h : 0;
        break;
      case 2:
        x = W - S;
        y = inner ? H - 2 * h : H - h;
        break;
      case 3: {
        const SiRItem* anchor = p == 1 ? items[1] : items[0];
        x = anchor->labels[SiSize(anchor->sizeIndex)].x - w;
        y = inner ? h : 0;
        break;
      }
      case 4:
        x = W - w;
        y = inner ? H - 2 * h : H - h;
        break;
      default:
        x = 0;
        y = -1;
        break;
    }
  }
  if (x < 0) x = 0;
  r.x = x;
  r.y = y;
}

}  // namespace pelmora
