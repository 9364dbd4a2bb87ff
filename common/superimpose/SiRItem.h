#pragma once
// Named superimposed information items: a label and a value, each with a ready-made layout
// for the three text sizes (rows of 16, 24 and 36 pixels), turned into primitives by Draw.
// RIText gives text boxes, RIElps the event-mark box, RIRMsg the free comment, which places
// itself relative to the image and the other items.

#include <array>
#include <cstdint>
#include <string>

#include "common/superimpose/SiItem.h"

namespace pelmora {

struct SiLayoutRecord {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  COLORREF textColour = 0;
  COLORREF backColour = 0;
  int32_t weight = 400;
  int32_t italic = 0;
  int32_t useDcFont = 0;
  int32_t height = 16;
};

// A size index outside 0..2 counts as 0.
inline int SiSize(int16_t t) { return t < 0 || t > 2 ? 0 : t; }
// The full width of a row of items at a size: 512, 768, 1152.
int SiRowWidth(int16_t size);
// The font height of a record at a size.
int SiFontHeight(const SiLayoutRecord& r, int16_t size);

class SiRItem;

struct SiItemRow {
  int kind;  // 0 text, 1 event-mark box, 2 comment
  const char* label;
  const char* value;
  std::array<SiLayoutRecord, 3> labels;
  std::array<SiLayoutRecord, 3> values;
};

class SiRItem {
 public:
  explicit SiRItem(const SiItemRow& row);
  virtual ~SiRItem() = default;

  virtual void Draw(SiItemList& list) const {}
  virtual void SetShow(bool showLabel, bool showValue);
  virtual void SetValueText(const std::string& text);
  virtual void SetLabelText(const std::string& text);
  virtual void SetRowY(int32_t labelY, int32_t valueY);
  virtual void SetColours(COLORREF labelText, COLORREF labelBack, COLORREF valueText, COLORREF valueBack);

  std::array<SiLayoutRecord, 3> labels;
  std::array<SiLayoutRecord, 3> values;
  std::string labelText;
  std::string valueText;
  bool showLabel = false;
  bool showValue = false;
  int16_t sizeIndex = 0;

 protected:
  // Adds one record as a text primitive.
  static void AddRecord(SiItemList& list, const SiLayoutRecord& r, const std::string& text, int16_t size);
};

class RIText : public SiRItem {
 public:
  using SiRItem::SiRItem;
  void Draw(SiItemList& list) const override;
};

class RIElps : public SiRItem {
 public:
  using SiRItem::SiRItem;
  void Draw(SiItemList& list) const override;
  bool markOn = false;
};

class SiRItem2 : public SiRItem {
 public:
  using SiRItem::SiRItem;
  virtual void SetMessage(const std::string& text, SiRItem* const* items, SiRItem* const* bottom) {}
  virtual void SetPattern(int32_t pattern, SiRItem* const* items, SiRItem* const* bottom) { pattern_ = pattern; }
  virtual void SetArea(int32_t width, int32_t height, SiRItem* const* items, SiRItem* const* bottom) {}
  virtual void Place(SiRItem* const* items, SiRItem* const* bottom) {}

 protected:
  int32_t pattern_ = 0;
};

class RIRMsg : public SiRItem2 {
 public:
  using SiRItem2::SiRItem2;
  void Draw(SiItemList& list) const override;
  void SetMessage(const std::string& text, SiRItem* const* items, SiRItem* const* bottom) override;
  void SetPattern(int32_t pattern, SiRItem* const* items, SiRItem* const* bottom) override;
  void SetArea(int32_t width, int32_t height, SiRItem* const* items, SiRItem* const* bottom) override;
  void Place(SiRItem* const* items, SiRItem* const* bottom) override;

  int32_t Pattern() const { return pattern_; }
  int32_t areaWidth = 0;
  int32_t areaHeight = 0;
  int32_t positionMode = 4;
};

}  // namespace pelmora
