#pragma once
// The two exposure bars of the main frame: the over-exposure bar (486) with the threshold
// slider, and the exposure colour bar (485) with the colour scale of the exposure colour view,
// which owns the program's one CExposureColorParam. Both draw their indicator in an
// owner-painted static with a tracking tip (CBaseImageStatic).

#include <QFrame>
#include <QPoint>
#include <QString>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "pelmora/setdlg/ExposureColorParam.h"
#include "pelmora/shell/ControlBars.h"

class QPainter;

namespace pelmora {

// Posted by the threshold slider to its bar: while the handle is dragged, and at the release.
inline constexpr int WM_OVEREXPOSURE_SET = 0x464;    // WM_USER + 100
inline constexpr int WM_OVEREXPOSURE_TRACK = 0x465;  // WM_USER + 101

inline constexpr int kIdColourScale = 1918;
inline constexpr int kIdThresholdSlider = 1919;
inline constexpr int kIdsBandRangeTip = 998;  // "%d To %d"

// A static control that draws itself and shows a tip that follows the pointer.
class CBaseImageStatic : public QFrame {
  Q_OBJECT
 public:
  explicit CBaseImageStatic(QWidget* parent = nullptr);
  ~CBaseImageStatic() override;

  virtual void Draw(QPainter& painter) {}
  // The tip at a point of the client area; false: no tip there.
  virtual bool GetToolTipText(int x, int y, QString& text) { return false; }
  virtual void UpdateToolTip(int x, int y);
  virtual void ShowToolTip(const QString& text);
  // Moves the tip on every third call only.
  virtual void MoveToolTip(const QString& text);
  virtual void HideToolTip();

  // A box outlined in `pen` from (left, top) to (right, bottom) and filled inside with `fill`
  // (right and bottom exclusive).
  static void DrawBox(QPainter& painter, int left, int top, int right, int bottom,
                      platform::gdi::COLORREF pen, platform::gdi::COLORREF fill);

  bool IsTipShown() const { return tipShown_; }
  const QString& TipText() const { return tipText_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

  QPoint tipOffset_{0, 0};
  int moveCount_ = 0;

 private:
  void PlaceTip();
  bool tipShown_ = false;
  QString tipText_;
};

class COverExposureBar;

// The threshold slider (control 1919): 0 to 255, the red part right of the handle.
class COverExpoImageStatic : public CBaseImageStatic {
  Q_OBJECT
 public:
  enum Hit { kHitNone, kHitHandle, kHitLeft, kHitRight };
  static constexpr int kMaximum = 255;
  static constexpr int kHandleHalfWidth = 3;

  explicit COverExpoImageStatic(QWidget* parent = nullptr);
  void SetOwner(COverExposureBar* owner) { owner_ = owner; }

  int Value() const { return value_->load(std::memory_order_relaxed); }
  void SetValue(int value);
  // Where the value is kept, so renderers can read it while the slider moves (null: the
  // slider's own); the slider's value is carried over into it.
  void SetValueStore(std::atomic<int>* store);
  const std::atomic<int>& ValueSource() const { return *value_; }
  bool IsDragging() const { return dragging_; }
  bool IsHot() const { return hot_; }
  bool IsStepping() const { return stepping_; }

  // Pixel position of a value, and the value at a pixel position, on a floating-point scale
  // (client width over the maximum), so any width works; a width of 0 puts everything at 0.
  int PositionOf(int value) const;
  int ValueAt(int x) const;
  Hit HitTest(int x, int y) const;
  // Left edge of the number's rectangle: 30 pixels left of the handle above 14, else 20 right.
  int NumberLeft() const;

  void Draw(QPainter& painter) override;
  bool GetToolTipText(int x, int y, QString& text) override;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool CanAdjust() const;
  void UpdateCursor();
  void Post(int message);

  COverExposureBar* owner_ = nullptr;
  bool dragging_ = false;
  bool hot_ = false;
  bool stepping_ = false;
  std::atomic<int> ownValue_{kOverExposureDefaultThreshold};
  std::atomic<int>* value_ = &ownValue_;
};

class CExposureColorBar;

// The colour scale (control 1918): one box per band, the band's luma range as its tip.
class CExposureImageStatic : public CBaseImageStatic {
  Q_OBJECT
 public:
  explicit CExposureImageStatic(QWidget* parent = nullptr);
  void SetOwner(CExposureColorBar* owner) { owner_ = owner; }

  // Lays the bands out over the client width: whole pixels per brightness level (the range
  // taken from the parameters, 0 read as 255), one entry per band the parameters report.
  void LayoutColorRanges(const CExposureColorParam& param);
  void SetParam(const CExposureColorParam& param) { LayoutColorRanges(param); }

  const std::vector<int32_t>& Positions() const { return positions_; }
  const std::vector<int32_t>& RangeEnds() const { return rangeEnds_; }
  const std::vector<platform::gdi::COLORREF>& Colors() const { return colours_; }
  uint32_t BrightnessRange() const { return brightnessRange_; }

  void Draw(QPainter& painter) override;
  bool GetToolTipText(int x, int y, QString& text) override;

 private:
  CExposureColorBar* owner_ = nullptr;
  std::vector<int32_t> positions_;
  std::vector<int32_t> rangeEnds_;
  std::vector<platform::gdi::COLORREF> colours_;
  uint32_t brightnessRange_ = kExposureDefaultBrightnessRange;
};

// What the exposure bars need of the main frame and the program.
struct ExposureBarHosts {
  // The options file (OPTION/EXPOSURE_COLOR, section EXPOSURE_COLOR); empty: none read or
  // written.
  std::string optionsPath;
  // The threshold the renderers read (null: the slider's own value).
  std::atomic<int>* threshold = nullptr;
  // False while the active document plays or the sync display is open; unset: true.
  std::function<bool()> canAdjust;
  // Renders the active document anew when it shows the over-exposure view.
  std::function<void()> refreshActive;
  // Renders every open document that shows the over-exposure view anew (under the wait cursor).
  std::function<void()> refreshAll;
};

class COverExposureBar : public CDialogBar {
  Q_OBJECT
 public:
  explicit COverExposureBar(ExposureBarHosts hosts, QWidget* parent = nullptr);
  // Writes the threshold back to the options file.
  ~COverExposureBar() override;
  // Sets the bar up (slider, setting); 0, or -1 when it cannot be made.
  int Create(QWidget* parent = nullptr);
  bool CanAdjust() const { return !hosts_.canAdjust || hosts_.canAdjust(); }
  COverExpoImageStatic* Slider() const { return slider_; }

  // The slider's messages. TRACK re-renders the active document at most once per turn of the
  // event loop however many moves arrived; SET re-renders every over-exposed document.
  int OnOverExposureTrack();
  int OnOverExposureSet();
  // Re-renders the active document now when a TRACK is pending (the event loop does it too).
  void FlushPendingTrack();

 private:
  ExposureBarHosts hosts_;
  COverExpoImageStatic* slider_ = nullptr;
  bool trackPending_ = false;
};

class CExposureColorBar : public CDialogBar {
  Q_OBJECT
 public:
  explicit CExposureColorBar(ExposureBarHosts hosts, QWidget* parent = nullptr);
  ~CExposureColorBar() override;
  // Sets the bar up: loads the bands from the options file once and lays out the scale; 0.
  int Create(QWidget* parent = nullptr);
  CExposureColorParam& Param() { return param_; }
  const CExposureColorParam& Param() const { return param_; }
  CExposureImageStatic* Scale() const { return scale_; }

 private:
  ExposureBarHosts hosts_;
  CExposureImageStatic* scale_ = nullptr;
  CExposureColorParam param_;
};

}  // namespace pelmora
