#pragma once
// Drawable superimposed primitives: SiText (a filled rectangle with one centred line of text)
// and SiElps (a filled box with an optional filled circle), kept in drawing order by a
// SiItemList. Each primitive creates and deletes the pens, brushes and fonts it selects and
// restores the device context's previous selections.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/DeviceContext.h"

namespace pelmora {

using platform::gdi::COLORREF;

class SiItem {
 public:
  virtual ~SiItem() = default;
  virtual void Draw(platform::gdi::DC& dc) const = 0;
};

class SiText : public SiItem {
 public:
  SiText() = default;
  SiText(int16_t left, int16_t top, int16_t right, int16_t bottom, COLORREF textColour,
         COLORREF backColour, std::string text, int16_t fontHeight, int16_t fontWeight, int italic,
         bool useDcFont);
  // One line centred in the box at the item's font height, ending in an ellipsis when it does
  // not fit.
  void Draw(platform::gdi::DC& dc) const override;
  // The font the text is drawn with: the context's current one at the item's height, or Arial.
  platform::gdi::Font MakeFont(const platform::gdi::DC& dc) const;

  int32_t left = 0, top = 0, right = 0, bottom = 0;
  COLORREF textColour = 0;
  COLORREF backColour = 0;
  std::string text;
  int16_t fontHeight = 0;
  int16_t fontWeight = 0;
  bool italic = false;
  bool useDcFont = false;
};

class SiElps : public SiItem {
 public:
  SiElps(int16_t left, int16_t top, int16_t right, int16_t bottom, COLORREF frameColour,
         COLORREF fillColour, uint8_t mark, int16_t boxHeight);
  void Draw(platform::gdi::DC& dc) const override;

  int16_t left, top, right, bottom;
  COLORREF frameColour;
  COLORREF fillColour;
  int16_t boxHeight;
  uint8_t mark;
};

class SiItemList {
 public:
  SiItemList() = default;
  SiItemList(const SiItemList&) = delete;
  SiItemList& operator=(const SiItemList&) = delete;
  ~SiItemList() { Clear(); }

  bool AddText(int16_t left, int16_t top, int16_t right, int16_t bottom, COLORREF textColour,
               COLORREF backColour, const std::string& text, int16_t fontHeight, int16_t weight,
               int italic, bool useDcFont);
  bool AddEllipse(int16_t left, int16_t top, int16_t right, int16_t bottom, COLORREF frameColour,
                  COLORREF fillColour, uint8_t mark, int16_t boxHeight);
  // False for no context; otherwise draws every item in order.
  bool DrawAll(platform::gdi::DC* dc) const;
  void Clear() { items_.clear(); }
  const std::vector<std::unique_ptr<SiItem>>& Items() const { return items_; }

 private:
  std::vector<std::unique_ptr<SiItem>> items_;
};

}  // namespace pelmora
