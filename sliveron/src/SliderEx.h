#pragma once
// CSliderEx: the drawing and tracking window of the frame slider and nearly all of its state.
// It maps frames onto trackbar units (unit = frame - unit offset, the offset being the range
// begin when that is negative), keeps the range, the current frame, the sub-range, the trigger,
// the event marks and the block list, and paints the sub-range thumbs and the marks below the
// trackbar thumb. Every operation works before the window exists: values are stored and the
// window calls are skipped. It reports to its parent with WM_HSCROLL (sent by the trackbar)
// and with WM_USER + 1 (posted when the left button is released after a press on the slider).

#include <QImage>
#include <QPointer>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/BlockList.h"
#include "platform/window/MessageTarget.h"
#include "sliveron/SliderMapping.h"
#include "sliveron/src/SliderLists.h"
#include "sliveron/src/TrackBar.h"

class QPainter;
class QTimer;

namespace sliveron {

class SliderExWindow;

inline constexpr platform::window::UINT WM_SUBRANGE_RELEASED = platform::window::WM_USER + 1;

class CSliderEx {
 public:
  CSliderEx() = default;
  ~CSliderEx();
  CSliderEx(const CSliderEx&) = delete;
  CSliderEx& operator=(const CSliderEx&) = delete;

  // Creates the trackbar window as a child of `parent` covering `rect`; notifications go to
  // `parentTarget`.
  bool Create(QWidget* parent, const Rect& rect, int id, int styles,
              platform::window::TargetRef parentTarget);
  bool HasWindow() const { return !window_.isNull(); }
  TrackBar* Window() const;
  // Forgets the window (it is being destroyed with its parent).
  void DetachWindow();

  // --- bitmaps ---
  void LoadEventBitmap();
  void LoadTriggerBitmap();
  void LoadSubRangeBitmaps();
  void LoadBlockBitmap();

  // --- frame range and position ---
  void SetFrameRange(int32_t begin, int32_t end);
  std::pair<int32_t, int32_t> GetFrameRange() const;  // normalised
  int32_t RangeBegin() const { return rangeBegin_; }
  int32_t StoredRangeEnd() const { return rangeEnd_; }
  int32_t UnitOffset() const { return unitOffset_; }
  bool SetPos(int32_t frame);
  int32_t GetPos() const;  // the trackbar's position in frames (the current frame without window)
  int32_t CurrentFrame() const { return currentFrame_; }
  int SetSubRange(int32_t begin, int32_t end);        // 0 when refused
  std::pair<int32_t, int32_t> GetSubRange() const;  // normalised
  int ApplySelection(int32_t beginFrame, int32_t endFrame);
  bool SetTrigger(int32_t frame);
  bool SetTriggerPos(int32_t units);
  int SetRangeOffset(int32_t offset);

  // --- lists ---
  int SetBlockInfo(int16_t mode, std::string_view text);
  bool SetEventFrameList(std::string_view text);
  // True when at least one pair was read.
  bool SetEventFrameList2(std::string_view text);

  // --- settings used by the tooltip ---
  TipSettings& Tips() { return tips_; }
  const TipSettings& Tips() const { return tips_; }
  bool thumToolTip = false;

  // --- geometry (a window is needed; without one the trackbar is empty) ---
  TrackGeometry Geometry() const;
  int ClientBottom() const;
  int PixelToPos(int x) const { return sliveron::PixelToPos(Geometry(), x); }
  int PosToPixel(int pos) const { return sliveron::PosToPixel(Geometry(), pos); }
  Rect GetMarkRect(int pos, const QImage& bitmap, int align) const;
  Hit HitTest(int x, int y) const;

  // --- where the marks stand, in trackbar units ---
  std::vector<int> EventMarkUnits() const;
  std::vector<int> BlockEndMarkUnits() const;
  std::vector<int> TriggerMarkUnits() const;

  // --- state ---
  const std::vector<EventMark>& Events() const { return events_; }
  const pelmora::SBILIST& Blocks() const { return blocks_; }
  bool MarksShown() const { return marks_; }
  bool TriggerShown() const { return triggerShown_; }
  int32_t TriggerFrame() const { return triggerFrame_; }
  int32_t TriggerUnits() const { return triggerUnits_; }
  std::pair<int32_t, int32_t> SubRangeUnits() const { return {subBegUnits_, subEndUnits_}; }
  int DragState() const { return dragState_; }
  bool ToolTipCreated() const { return toolTipCreated_; }
  const std::string& ToolTipText() const { return toolTipText_; }

  // --- window handlers (called by the window) ---
  void OnPaint(QPainter& painter);
  // True when the press was handled here and the trackbar must not see it.
  bool OnLButtonDown(int x, int y);
  void OnMouseMove(int x, int y, QPoint globalPos);
  void OnLButtonUp();
  void OnSize();

 private:
  void Redraw();
  void DrawMark(QPainter& p, int pos, const QImage& bitmap, int align) const;
  void DrawShortMark(QPainter& p, int pos, const QImage& bitmap, int align) const;
  void DrawSubRangeThumbs(QPainter& p) const;
  void DrawMarks(QPainter& p) const;
  void DrawTriggerMarks(QPainter& p) const;
  void CreateToolTip();
  void DestroyToolTip();
  void ShowToolTip(int hit, QPoint globalPos);
  bool BlockMode() const { return blocks_.GetCount() > 0; }

  QPointer<SliderExWindow> window_;
  platform::window::TargetRef parent_;

  int32_t rangeBegin_ = 0;
  int32_t rangeEnd_ = 0;
  int32_t unitOffset_ = 0;
  int32_t currentFrame_ = 0;
  int32_t subBegFrame_ = 0;
  int32_t subEndFrame_ = 0;
  int32_t subBegUnits_ = 0;
  int32_t subEndUnits_ = 100;
  int32_t triggerFrame_ = 0;
  int32_t triggerUnits_ = -1;
  bool triggerShown_ = false;
  TipSettings tips_;
  int thumbLength_ = 12;
  std::vector<EventMark> events_;
  bool marks_ = false;
  pelmora::SBILIST blocks_;
  int dragState_ = kHitNone;
  bool toolTipCreated_ = false;
  std::string toolTipText_;
  QPointer<QTimer> toolTipDelay_;
  QPoint toolTipAt_;

  QImage eventBitmap_;
  QImage triggerBitmap_;
  QImage subBeginBitmap_;
  QImage subEndBitmap_;
  QImage blockBitmap_;
};

// The trackbar window of a CSliderEx: the trackbar's own handling with the slider's painting,
// mouse handling and tooltip on top.
class SliderExWindow : public TrackBar {
 public:
  SliderExWindow(CSliderEx& owner, QWidget* parent, int styles,
                 platform::window::TargetRef notify);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  CSliderEx& owner_;
};

}  // namespace sliveron
