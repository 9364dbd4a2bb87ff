#pragma once
// The item board of the frame superimposition: twelve items (top row 0..5 from the right
// edge leftwards, bottom row 6..10 the same way, 11 the comment), the draw list rebuilt for
// every frame, the event marks and the corner picture, drawn onto the target device context
// of a converted frame.
//
// Drawing runs on the conversion's worker thread: a failure while drawing ends that frame's
// drawing and is handed to the error handler (the node's error path) and written to the
// module's debug log; it never opens a window.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "fcdl/SiEventInfo.h"
#include "fcdl/SiItems.h"
#include "platform/gdi/Bitmap.h"
#include "ulvolib/Utility/ulvoException.h"

namespace fcdl {

// The templates of the twelve items, the same for every camera model.
const std::array<SiTemplate, 12>& SiItemTemplates();

class SiRInf {
 public:
  static constexpr int kItems = 12;
  static constexpr int kEventMarkItem = 0;
  static constexpr int kFrameItem = 1;
  static constexpr int kTriggerTimeItem = 2;
  static constexpr int kTriggerItem = 3;
  static constexpr int kSceneItem = 4;
  static constexpr int kIdItem = 5;
  static constexpr int kDeviceTypeItem = 6;
  static constexpr int kShutterItem = 7;
  static constexpr int kRecItem = 8;
  static constexpr int kCidItem = 9;
  static constexpr int kNicknameItem = 10;
  static constexpr int kCommentItem = 11;

  using ErrorHandler = std::function<void(const ulvo::ulvoException&)>;

  // Creates the items from their templates; an item that cannot be created leaves its slot
  // empty and is skipped.
  SiRInf();
  virtual ~SiRInf();
  SiRInf(const SiRInf&) = delete;
  SiRInf& operator=(const SiRInf&) = delete;

  // Stores the target and lays the items out for a frame of that size.
  void SetTarget(platform::gdi::DC* dc, int32_t width, int32_t height);
  // Rebuilds the draw list and, with a target, paints it, then the event marks and the
  // picture. False when drawing failed: the failure went to the error handler and the log.
  bool Draw();

  SiRItem* Item(int index) const { return index >= 0 && index < kItems ? items_[index].get() : nullptr; }
  RIRMsg* Comment() const;
  const SiItemList& DrawList() const { return drawList_; }
  platform::gdi::DC* Target() const { return target_; }
  const platform::gdi::Bitmap* Picture() const { return picture_.get(); }
  // The picture's top-left corner on a frame of that size (corner 1 top left, 2 bottom left,
  // 3 top right, 4 bottom right, any other (0, 0)).
  platform::gdi::POINT PicturePosition(int32_t width, int32_t height) const;

  // Replaces an item (tests and special models); null empties the slot.
  void ReplaceItem(int index, std::unique_ptr<SiRItem> item);
  void SetErrorHandler(ErrorHandler handler) { onError_ = std::move(handler); }

  int32_t frameWidth = 0;
  int32_t frameHeight = 0;
  int32_t pictureSwitch = 0;
  int32_t pictureSize = 0;
  int32_t pictureCorner = 0;
  int32_t pictureMargin = 4;
  int32_t commentPosition = 4;
  SpiEventInfo eventInfo;

 protected:
  SiRItem* const* Board() const { return raw_.data(); }
  SiRItem* const* Bottom() const { return raw_.data() + 6; }
  void SetPicture(platform::gdi::BitmapPtr picture) { picture_ = std::move(picture); }
  void Layout(int32_t width, int32_t height);
  // The comment's and items 1..10's primitives, in drawing order.
  void BuildDrawList();
  void DrawPicture(int32_t width, int32_t height);
  // Runs one step of a frame's drawing; a failure is reported (error handler and log) and
  // gives false.
  bool Guarded(const std::function<void()>& step);
  void ReportDrawFailure(const ulvo::ulvoException& error);

 private:
  std::array<std::unique_ptr<SiRItem>, kItems> items_;
  std::array<SiRItem*, kItems> raw_{};
  platform::gdi::DC* target_ = nullptr;
  int32_t targetWidth_ = 0;
  int32_t targetHeight_ = 0;
  SiItemList drawList_;
  platform::gdi::BitmapPtr picture_;
  ErrorHandler onError_;
};

}  // namespace fcdl
