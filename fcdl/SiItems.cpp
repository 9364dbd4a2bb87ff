#include "fcdl/SiItems.h"

#include <new>

#include "platform/gdi/DeviceContext.h"

namespace fcdl {

namespace gdi = platform::gdi;

namespace {

// Font height below the record height, by size class.
constexpr int kFontInset[kSiSizeClasses] = {2, 7, 10, 20};
// Room left around a measured comment text.
constexpr int kCommentPadding = 10;
constexpr uint8_t kOutCharacterPrecision = 2;

// Coordinates of the draw list are 16-bit.
int16_t To16(int64_t v) { return static_cast<int16_t>(v & 0xFFFF); }

template <class T>
std::unique_ptr<SiRItem> Make(const SiTemplate& t) {
  return std::unique_ptr<SiRItem>(new (std::nothrow) T(t));
}

}  // namespace

int SiScaledLength(int32_t sizeClass) {
  static constexpr double kScale[kSiSizeClasses] = {1.0, 1.5, 2.25, 4.5};
  return static_cast<int>(512 * kScale[SiClass(sizeClass)]);
}

int SiFontHeight(const SiRecord& r, int32_t sizeClass) {
  return r.height - kFontInset[SiClass(sizeClass)] + (r.fontSource == 0 ? 2 : 0) - 2;
}

void EmitItemText(SiItemList& list, const SiRecord& r, int32_t sizeClass, const std::string& text) {
  list.AddText(To16(r.x), To16(r.y), To16(int64_t{r.x} + r.width), To16(int64_t{r.y} + r.height),
               r.textColour, r.backColour, text, To16(SiFontHeight(r, sizeClass)), To16(r.weight), r.italic,
               r.fontSource != 0);
}

SiRItem::SiRItem(const SiTemplate& t)
    : labels(t.labels), values(t.values), labelText(t.label ? t.label : ""), valueText(t.value ? t.value : "") {}

void SiRItem::SetVisible(bool label, bool value) {
  showLabel = label ? 1 : 0;
  showValue = value ? 1 : 0;
}

void SiRItem::SetValueText(const std::string& text) {
  if (!text.empty()) valueText = text;
}

void SiRItem::SetLabelText(const std::string& text) {
  if (!text.empty()) labelText = text;
}

void SiRItem::SetTop(int32_t labelY, int32_t valueY) {
  Label().y = labelY;
  Value().y = valueY;
}

void SiRItem::SetColors(COLORREF labelTextColour, COLORREF labelBack, COLORREF valueTextColour, COLORREF valueBack) {
  for (int c = 0; c < kSiSizeClasses; ++c) {
    labels[c].textColour = labelTextColour;
    labels[c].backColour = labelBack;
    values[c].textColour = valueTextColour;
    values[c].backColour = valueBack;
  }
}

std::unique_ptr<SiRItem> RIText::Create(const SiTemplate& t) { return Make<RIText>(t); }

void RIText::Emit(SiItemList& list) const {
  if (showLabel) EmitItemText(list, Label(), sizeClass, labelText);
  if (showValue) EmitItemText(list, Value(), sizeClass, valueText);
}

std::unique_ptr<SiRItem> RIElps::Create(const SiTemplate& t) { return Make<RIElps>(t); }

void RIElps::Emit(SiItemList& list) const {
  if (showLabel && ellipse) EmitItemText(list, Label(), sizeClass, labelText);
  if (showValue) {
    const SiRecord& r = Value();
    list.AddEllipse(To16(r.x), To16(r.y), To16(int64_t{r.x} + r.width), To16(int64_t{r.y} + r.width), r.textColour,
                    r.backColour, ellipse, To16(r.height));
  }
}

std::unique_ptr<SiRItem> RIRMsg::Create(const SiTemplate& t) { return Make<RIRMsg>(t); }

void RIRMsg::Emit(SiItemList& list) const {
  if (showValue) EmitItemText(list, Value(), sizeClass, valueText);
}

void RIRMsg::SetMessage(const std::string& text, SiRItem* const* board, SiRItem* const* bottom) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    SetVisible(false, false);
    return;
  }
  valueText = text.substr(first, text.find_last_not_of(' ') - first + 1);
  // The text is measured on a scratch surface in the font it is drawn with.
  gdi::BITMAPINFOHEADER header;
  header.biWidth = 1;
  header.biHeight = 1;
  header.biBitCount = 32;
  gdi::BitmapPtr scratch = gdi::CreateDIBSection(header, nullptr, nullptr);
  gdi::DC measure;
  if (scratch) measure.SelectObject(scratch.get());
  for (int c = 0; c < kSiSizeClasses; ++c) {
    SiRecord& r = values[c];
    const gdi::Font font =
        gdi::CreateFont(SiFontHeight(r, c), 0, 0, 0, r.weight, r.italic != 0, false, false, gdi::ANSI_CHARSET,
                        kOutCharacterPrecision, 0, 0, 0, "Arial");
    const gdi::Font* old = measure.SelectObject(&font);
    r.width = measure.GetTextExtent(valueText).cx + kCommentPadding;
    measure.SelectObject(old);
  }
  measure.SelectObject(static_cast<gdi::Bitmap*>(nullptr));
  Place(board, bottom);
}

void RIRMsg::SetDisplayType(int32_t type, SiRItem* const* board, SiRItem* const* bottom) {
  value = type;
  Place(board, bottom);
}

void RIRMsg::SetArea(int32_t width, int32_t height, SiRItem* const* board, SiRItem* const* bottom) {
  areaWidth = width;
  areaHeight = height;
  Place(board, bottom);
}

void RIRMsg::Place(SiRItem* const* board, SiRItem* const*) {
  SiRecord& r = Value();
  const int64_t w = r.width;
  const int64_t h = r.height;
  const int64_t L = SiScaledLength(sizeClass);
  const int64_t W = areaWidth;
  const int64_t H = areaHeight;
  const int32_t t = value;
  int64_t x = 0;
  int64_t y = -1;
  if (t >= 0 && t <= 3) {
    const bool rowFree = t == 2 || t == 3;
    switch (position) {
      case 1:
        x = W - L;
        y = rowFree ? h : 0;
        break;
      case 2:
        x = W - L;
        y = rowFree ? H - 2 * h : H - h;
        break;
      case 3: {
        // Left of the top row: of the frame item's label for display type 1, else of the
        // event-mark item's label.
        const SiRItem* anchor = board ? board[t == 1 ? 1 : 0] : nullptr;
        x = (anchor ? anchor->Label().x : 0) - w;
        y = rowFree ? h : 0;
        break;
      }
      case 4:
        x = W - w;
        y = rowFree ? H - 2 * h : H - h;
        break;
      default:
        break;
    }
  }
  if (x < 0) x = 0;
  r.x = static_cast<int32_t>(x);
  r.y = static_cast<int32_t>(y);
}

}  // namespace fcdl
