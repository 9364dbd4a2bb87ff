#pragma once
// The superimposed items of a converted frame. An item is a label and a value, each described
// by one record per size class (x1, x1.5, x2.25 and x4.5 of the smallest), and turns into
// text or ellipse primitives of a draw list. RIText is a text item, RIElps the event-mark
// item, RIRMsg the free comment, which is as wide as its text and places itself in one of
// four positions relative to the frame and the top row.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "common/superimpose/SiItem.h"

namespace fcdl {

using platform::gdi::COLORREF;
using pelmora::SiItemList;

inline constexpr int kSiSizeClasses = 4;

// A size class index as every operation uses it: any value outside 0..3 counts as 0.
inline int SiClass(int32_t c) { return c < 0 || c >= kSiSizeClasses ? 0 : c; }
// The scaled length of a size class: 512 x 1, 1.5, 2.25 or 4.5.
int SiScaledLength(int32_t sizeClass);

// One part (label or value) of an item at one size class. The text is drawn in the rectangle
// (x, y, x + width, y + height); font source 0 is "Arial", 1 the target's current font.
struct SiRecord {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  COLORREF textColour = 0;
  COLORREF backColour = 0;
  int32_t weight = 400;
  int32_t italic = 0;
  int32_t fontSource = 0;
  int32_t height = 16;
};
using SiRecords = std::array<SiRecord, kSiSizeClasses>;

// The font height a record's text is drawn with at a size class: the record's height less 2,
// 7, 10 or 20, and 2 less again for the target's current font.
int SiFontHeight(const SiRecord& record, int32_t sizeClass);
// Appends the record's text as a text primitive.
void EmitItemText(SiItemList& list, const SiRecord& record, int32_t sizeClass, const std::string& text);

// What an item starts from: its texts and the records of both parts.
struct SiTemplate {
  const char* label;
  const char* value;
  SiRecords labels;
  SiRecords values;
};

class SiRItem {
 public:
  // Copies the texts and records; both parts hidden, size class 0.
  explicit SiRItem(const SiTemplate& t);
  virtual ~SiRItem() = default;
  SiRItem(const SiRItem&) = delete;
  SiRItem& operator=(const SiRItem&) = delete;

  // Adds the item's primitives to the list.
  virtual void Emit(SiItemList& list) const {}
  virtual void SetVisible(bool label, bool value);
  // An empty text changes nothing.
  virtual void SetValueText(const std::string& text);
  virtual void SetLabelText(const std::string& text);
  // The y of both parts at the current size class.
  virtual void SetTop(int32_t labelY, int32_t valueY);
  // The colours of both parts at every size class.
  virtual void SetColors(COLORREF labelText, COLORREF labelBack, COLORREF valueText, COLORREF valueBack);

  SiRecord& Label() { return labels[SiClass(sizeClass)]; }
  SiRecord& Value() { return values[SiClass(sizeClass)]; }
  const SiRecord& Label() const { return labels[SiClass(sizeClass)]; }
  const SiRecord& Value() const { return values[SiClass(sizeClass)]; }

  SiRecords labels;
  SiRecords values;
  std::string labelText;
  std::string valueText;
  uint8_t showLabel = 0;
  uint8_t showValue = 0;
  int16_t sizeClass = 0;
};

class RIText : public SiRItem {
 public:
  using SiRItem::SiRItem;
  // Null when memory runs out.
  static std::unique_ptr<SiRItem> Create(const SiTemplate& t);
  void Emit(SiItemList& list) const override;
};

class RIElps : public SiRItem {
 public:
  using SiRItem::SiRItem;
  static std::unique_ptr<SiRItem> Create(const SiTemplate& t);
  // The label as text while the ellipse flag is set; the value as a square with its circle.
  void Emit(SiItemList& list) const override;

  uint8_t ellipse = 0;
};

// An item that places itself: `board` is the board's twelve items (a slot may be empty),
// `bottom` its bottom row (items 6..10).
class SiRItem2 : public SiRItem {
 public:
  using SiRItem::SiRItem;
  virtual void SetMessage(const std::string& text, SiRItem* const* board, SiRItem* const* bottom) {}
  virtual void SetDisplayType(int32_t type, SiRItem* const* board, SiRItem* const* bottom) { value = type; }
  virtual void SetArea(int32_t width, int32_t height, SiRItem* const* board, SiRItem* const* bottom) {}
  virtual void Place(SiRItem* const* board, SiRItem* const* bottom) {}

  int32_t value = 0;
};

// The comment: only its value is drawn, as wide as the text plus 10.
class RIRMsg : public SiRItem2 {
 public:
  using SiRItem2::SiRItem2;
  static std::unique_ptr<SiRItem> Create(const SiTemplate& t);
  void Emit(SiItemList& list) const override;
  // Trims blanks at both ends (a text of blanks only hides the item), measures the text in
  // every size class, then places it.
  void SetMessage(const std::string& text, SiRItem* const* board, SiRItem* const* bottom) override;
  void SetDisplayType(int32_t type, SiRItem* const* board, SiRItem* const* bottom) override;
  void SetArea(int32_t width, int32_t height, SiRItem* const* board, SiRItem* const* bottom) override;
  // Position 1 top right of the scaled row length, 2 bottom right of it, 3 left of the top
  // row, 4 bottom right of the area; display types 2 and 3 keep one row free above or below.
  void Place(SiRItem* const* board, SiRItem* const* bottom) override;

  int32_t DisplayType() const { return value; }

  int32_t areaWidth = 0;
  int32_t areaHeight = 0;
  int32_t spare = 0;
  int32_t position = 4;
};

}  // namespace fcdl
