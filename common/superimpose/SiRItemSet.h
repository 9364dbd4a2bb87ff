#pragma once
// The set of twelve superimposed information items of a frame: event mark, frame, trigger
// time, trigger, scene, ID (top row, right to left), maker and model, shutter, recording rate,
// CID, nickname (bottom row, right to left) and a free comment. It lays them out for an image
// size, shows them by a display pattern, turns them into primitives and draws them with the
// event-signal block and a logo onto a device context.

#include <array>
#include <memory>
#include <string>

#include "common/superimpose/SiItem.h"
#include "common/superimpose/SiRItem.h"
#include "common/superimpose/SpiEventInfo.h"
#include "platform/gdi/Bitmap.h"

namespace pelmora {

class CSpiParam;

class SiRItemSet {
 public:
  static constexpr int kItemCount = 12;

  SiRItemSet();
  ~SiRItemSet();
  SiRItemSet(const SiRItemSet&) = delete;
  SiRItemSet& operator=(const SiRItemSet&) = delete;

  void SetItemColours(int index, COLORREF labelText, COLORREF labelBack, COLORREF valueText,
                      COLORREF valueBack);
  void ResetColours();
  void SetTriggerTime(const std::string& text) { items_[2]->SetValueText(text); }
  void SetTrigger(const std::string& text) { items_[3]->SetValueText(text); }
  void SetScene(const std::string& text) { items_[4]->SetValueText(text); }
  void SetId(const std::string& text) { items_[5]->SetValueText(text); }
  void SetRec(const std::string& text) { items_[8]->SetValueText(text); }
  void SetCid(const std::string& text) { items_[9]->SetValueText(text); }
  void SetNickname(const std::string& text) { items_[10]->SetValueText(text); }
  void SetFrame(const std::string& label, const std::string& value);
  void SetComment(const std::string& text);
  void SetShutter(const std::string& text);
  void SetGate(const std::string& text);
  void SetModel(const std::string& cameraTypeCode);
  void SetEventMark(bool on);
  void SetSize(int16_t size);
  void SetLogo(platform::gdi::BitmapPtr bitmap);
  void SetEventSignalsMonochrome(bool monochrome);
  void SetDcAndLayout(platform::gdi::DC* dc, int32_t width, int32_t height);
  void Layout(int32_t width, int32_t height);
  void SetPattern(int32_t pattern);
  void SetCommentMode(bool show, int32_t positionMode);
  void Compose();
  static void SetCustomPattern(const CSpiParam& param);

  SiRItem* Item(int index) const { return index >= 0 && index < kItemCount ? items_[index].get() : nullptr; }
  RIRMsg* Comment() const;
  const SiItemList& Primitives() const { return primitives_; }
  SpiEventInfo& EventSignals() { return *eventSignals_; }

  // Written by the owner.
  int32_t imageWidth = 0;
  int32_t imageHeight = 0;
  int32_t logoEnabled = 0;
  int32_t logoCorner = 0;
  int32_t logoMargin = 4;

 private:
  void DrawLogo();
  SiRItem* const* Items() const { return rawItems_.data(); }

  std::array<std::unique_ptr<SiRItem>, kItemCount> items_;
  std::array<SiRItem*, kItemCount> rawItems_{};
  platform::gdi::DC* targetDc_ = nullptr;
  SiItemList primitives_;
  int32_t commentPositionMode_ = 4;
  platform::gdi::BitmapPtr logo_;
  std::unique_ptr<SpiEventInfo> eventSignals_;
};

}  // namespace pelmora
