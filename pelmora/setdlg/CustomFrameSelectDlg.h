#pragma once
// CustomFrameSelectDlg: "View Angle Display" (template 449). The live image of one camera is
// shown at half scale on a canvas; the operator drags a rectangle that stays centred on the
// sensor, or picks rate, width and height from three lists. Every completed change goes to the
// camera at once. The canvas is kept in image orientation; rate, width and height are in frame
// orientation (for a camera whose live image is turned by 90 or 270 degrees the canvas width
// stands for the frame height). The DA-8 and DE-5 forms change the limits and timing rules.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

#include "common/ui/BaseDialog.h"

class QTimer;

namespace pelmora {

class CDevCtlDoc;

class CustomFrameSelectDlg : public CBaseDialog {
  Q_OBJECT
 public:
  static constexpr int kIdCanvas = 1780;
  static constexpr int kIdHidden = 1781;
  static constexpr int kIdApply = 1759;
  static constexpr int kIdRate = 1784;
  static constexpr int kIdWidth = 1783;
  static constexpr int kIdHeight = 1782;
  static constexpr int kIdRateLabel = 1787;
  static constexpr int kIdWidthLabel = 1785;
  static constexpr int kIdHeightLabel = 1786;
  static constexpr int kCanvasX = 5;
  static constexpr int kCanvasY = 5;
  static constexpr int kLiveRefreshMs = 100;

  CustomFrameSelectDlg(int priority, CDevCtlDoc* camera, QWidget* parent = nullptr);
  ~CustomFrameSelectDlg() override;

  // The live image (owned); the scaled copy is made once per image.
  void SetSourceImage(const QImage& image);
  bool OnInitDialog() override;
  // OK applies the entries first; neither closes on Enter or Escape.
  void OnOK() override;
  void OnCancel() override;

  // ---- limits and checks ----
  virtual void SetupLimits();
  virtual bool CheckRate(int32_t& rate) const;
  bool CheckAll(int32_t& rate, int32_t& width, int32_t& height, std::string& message) const;
  bool CheckSteps(int32_t& width, int32_t& height, std::string& message) const;
  virtual bool ValidateEntries(std::string& message, int32_t& rate, int32_t& width, int32_t& height);
  virtual void AlignSize(int32_t& width, int32_t& height, int32_t unitW, int32_t unitH) const;
  virtual int32_t MaxRate(int32_t width, int32_t height) const;
  virtual void LargestSize(int32_t rate, int32_t minW, int32_t minH, int32_t maxW, int32_t maxH, int32_t stepW,
                           int32_t stepH, int32_t& width, int32_t& height) const;

  // ---- geometry (canvas coordinates; sizes in canvas orientation) ----
  bool IsRotated() const { return rotation != 0 && rotation != 180; }
  QPoint CanvasCentre() const;
  QRect RectFor(int32_t w, int32_t h) const;
  static QSize SizeOf(const QRect& rect);
  // The rectangle for a frame size (frame orientation) and back.
  QRect RectForFrame(int32_t frameWidth, int32_t frameHeight) const;
  void FrameSizeOf(const QRect& rect, int32_t& frameWidth, int32_t& frameHeight) const;
  // A point in the dialog's client coordinates.
  QRect ResizeTo(const QPoint& point) const;
  QRect CanvasRect() const;

  // ---- mouse and entries ----
  void MouseDown(const QPoint& point);
  void MouseMove(const QPoint& point);
  void MouseUp(const QPoint& point);
  void UpdateEntries();
  bool SendToCamera();
  void OnApply();
  void OnListChosen();
  void SetBusy(bool on);

  // Paints the canvas (image and frames) into a painter of the canvas control.
  void PaintCanvas(class QPainter& painter) const;

  int canvasWidth = 640;
  int canvasHeight = 640;
  int imageWidth = 0;
  int imageHeight = 0;
  QRect region;
  QRect openRegion;
  int16_t rotation = 0;
  int dragging = 0;
  int overCanvas = 0;
  int busy = 0;
  QImage sourceImage;
  QImage scaledImage;
  int32_t width = 0, height = 0, rate = 0;
  int32_t maxRate = 200000, minRate = 50, maxWidth = 1280, maxHeight = 1024, minWidth = 4, minHeight = 16,
          stepWidth = 0, stepHeight = 0;
  std::vector<std::string> rateList, heightList, widthList;
  CDevCtlDoc* camera;  // not owned
  int frameRatePriority;
  bool mixedHeads = false;
  int32_t rateAtOpen = 0;
  int inUpdate = 0;
  int headType = 1;
  std::string deviceId;
  // The camera's answer to the last send; its values are shown again after a refusal.
  bool lastSendAccepted = true;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void ReadEntryNumbers(int32_t& r, int32_t& w, int32_t& h) const;
  void WriteEntryNumbers(int32_t r, int32_t w, int32_t h);
  void ApplyNumbers(int32_t r, int32_t w, int32_t h);
  void ShowCameraValues();
  void RefreshLiveImage();

 private:
  QWidget* canvas_ = nullptr;
  QTimer* liveTimer_ = nullptr;
  qint64 liveKey_ = 0;
};

class CustomFrameSelectDlg_QV8 : public CustomFrameSelectDlg {
  Q_OBJECT
 public:
  using CustomFrameSelectDlg::CustomFrameSelectDlg;
  void SetupLimits() override;
  bool CheckRate(int32_t& rate) const override;
  bool ValidateEntries(std::string& message, int32_t& rate, int32_t& width, int32_t& height) override;
  int32_t MaxRate(int32_t width, int32_t height) const override;
  void LargestSize(int32_t rate, int32_t minW, int32_t minH, int32_t maxW, int32_t maxH, int32_t stepW,
                   int32_t stepH, int32_t& width, int32_t& height) const override;
};

class CustomFrameSelectDlg_QV5 : public CustomFrameSelectDlg {
  Q_OBJECT
 public:
  CustomFrameSelectDlg_QV5(int priority, CDevCtlDoc* camera, QWidget* parent = nullptr);
  void SetupLimits() override;
};

// The form for a camera: DA-8, DE-5 or the general one.
CustomFrameSelectDlg* CreateCustomFrameSelectDlg(int priority, CDevCtlDoc* camera, QWidget* parent);

}  // namespace pelmora
