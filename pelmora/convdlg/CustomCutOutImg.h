#pragma once
// The cut-out dialog (template 474, "Cutout"): the user draws, moves and resizes the rectangle
// cut out of the frame over a preview of the current frame, or types its position and size,
// picks a preset output size, zooms the preview and chooses full or half size. The rectangle
// is a rectangle shape of the overlay shapes; the dialog converts between the preview, the
// canvas (preview at zoom 100, output pixels, the scaled frame centred), the 3000 x 3000 shape
// space and the frame's own pixels, keeps the rectangle aligned and inside its limits, and
// draws.

#include <QDialog>
#include <QImage>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "pelmora/shapes/Shape.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace pelmora {

class NotifyingCombo;
class SquareFrame;

// Where the preview comes from: the recording's conversion client and the active document.
class CutOutPreviewSource {
 public:
  virtual ~CutOutPreviewSource() = default;
  // Bytes of a converted frame as a packed DIB.
  virtual int32_t GetBitmapSize() = 0;
  // The frame at the active document's position as a packed DIB; false when it failed.
  virtual bool ConvertCurrentFrame(uint8_t* buffer, int32_t size) = 0;
  virtual bool FlipLeftRight() { return false; }
  virtual bool FlipTopBottom() { return false; }
};

struct CutRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  friend bool operator==(const CutRect&, const CutRect&) = default;
};

class CCustomCutOutImg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kShapeSpace = 3000;
  // Frame colour and handle colour (0x00BBGGRR) of colour index 0..7.
  static const std::array<std::array<uint32_t, 2>, 8> kColours;

  CCustomCutOutImg(CutOutPreviewSource* client, int32_t cutWidth, int32_t cutHeight, const CutRect& previousRect,
                   int32_t block0X, int32_t block0Y, int32_t resize, int colourIndex, int32_t block,
                   QWidget* parent = nullptr);
  ~CCustomCutOutImg() override;

  int DoModal();
  // What OnInitDialog does (also run when the dialog is first shown).
  void InitDialog();
  // The window's size (the preview and a column of controls to its right) and every
  // control's place.
  void InitLayout();

  // --- geometry ---
  // The scaled frame centred in the preview, at resize factor r (percent).
  CutRect ImageRect(int r) const;
  CutRect ImageRect() const { return ImageRect(resize_); }
  // Preview (mouse) point to shape space, rounded toward zero to a multiple of 4.
  ShapePoint MouseToShape(int mx, int my) const;
  // A canvas rectangle on the preview at the current zoom.
  CutRect CanvasToDisplay(const CutRect& r) const;
  static int32_t ClampCutSize(int32_t value);
  void InitCutRect();
  // X from the image's left edge, Y from the image's bottom edge upward.
  void GetCutOffsets(int32_t& x, int32_t& y) const;
  int32_t SetCutX(int32_t x);
  int32_t SetCutY(int32_t y);
  int32_t SetCutWidth(int32_t w);
  int32_t SetCutHeight(int32_t h);
  bool SnapX();
  bool SnapY();
  bool Snap();
  // Corrects a rectangle in shape space after a drag; true when it changed (the shape takes it).
  bool NormaliseDrawnRect(ShapeRect& r);
  // The cut rectangle in frame pixels, right and bottom inclusive.
  CutRect GetCutRectInImage() const;
  void GetBlock0Pos(int32_t& x, int32_t& y) const;

  // --- events (also what the mouse and the controls do) ---
  void OnLButtonDown(int mx, int my);
  void OnMouseMove(int mx, int my);
  void OnLButtonUp(int mx, int my);
  void OnRButtonDown();
  void OnXKillFocus();
  void OnYKillFocus();
  void OnWidthKillFocus();
  void OnHeightKillFocus();
  void OnXDelta(int delta);
  void OnYDelta(int delta);
  void OnWidthDelta(int delta);
  void OnHeightDelta(int delta);
  void OnSizeSelChange();
  void OnSizeDropDown();
  void OnSizeCloseUp();
  void RefreshSizeCombo();
  void UpdateCutControls(bool refreshCombo);
  void OnCentering();
  void OnZoomIn();
  void OnZoomOut();
  void OnResize(int r);
  // "OK": takes the size from the rectangle and ends the dialog.
  void OnOK();
  // The cursor shape over the preview (Qt::CursorShape).
  int CursorShape() const;

  // Draws the preview as it is shown.
  QImage RenderPreview();

  // --- state the caller reads ---
  int32_t cutWidth;
  int32_t cutHeight;
  int colourIndex;
  int32_t Resize() const { return resize_; }
  int32_t Zoom() const { return zoom_; }
  const CutRect& Rect() const { return cut_; }
  void SetRect(const CutRect& r) { cut_ = r; }
  int32_t FrameWidth() const { return imageWidth_; }
  int32_t FrameHeight() const { return imageHeight_; }
  // Replaces the preview frame (tests, and the frame the client gave).
  void SetPreviewImage(const QImage& image);
  bool IsDragging() const { return dragging_; }
  ShapeCtrl* Shape() const { return shape_.get(); }

  static constexpr int kPreviewWidth = 800;
  static constexpr int kPreviewHeight = 800;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void accept() override { OnOK(); }

 private:
  void LoadPreviewImage();
  void EnsureShape();
  std::unique_ptr<ShapeCtrl> NewShape() const;
  void GiveShapeRect();
  ShapeRect CanvasToShape(const CutRect& r) const;
  CutRect ShapeToCanvas(const ShapeRect& r) const;
  void Redraw();
  int32_t EditValue(int id) const;
  void SetEditValue(int id, int32_t value);
  void ApplyColours();

  CutOutPreviewSource* client_;
  CutRect previousRect_;
  int32_t block0X_, block0Y_;
  int32_t resize_;
  int32_t block_;
  int32_t zoom_ = 50;
  int32_t imageWidth_ = 0, imageHeight_ = 0;
  QImage preview_;
  uint32_t frameColour_ = 0xFFFFFF;
  uint32_t handleColour_ = 0xCECECE;
  CutRect cut_;
  std::unique_ptr<ShapeCtrl> shape_;
  bool dragging_ = false;
  bool bounded_ = false;
  ShapePoint cursorPoint_{-1, -1};
  bool initialised_ = false;
  std::string lastSizeText_;

  QWidget* previewWidget_;
  QLineEdit* zoomText_;
  QLineEdit* x_;
  QLineEdit* y_;
  QLineEdit* width_;
  QLineEdit* height_;
  NotifyingCombo* sizes_;
  QRadioButton* full_;
  QRadioButton* half_;
};

}  // namespace pelmora
