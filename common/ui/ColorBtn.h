#pragma once
// Colour buttons: a button face with a colour swatch and a drop-down arrow.
// - CColorBtn: a click opens CColorBtnDlg, a borderless popup of 20 colour cells (5101 to
//   5120) right under the button (kept on the screen: above the button near the bottom edge,
//   shifted left near the right edge); a chosen cell sets the colour and calls
//   OnColorChanged. A click outside the popup or Escape leaves the colour as it was.
//   CColorBtn1 (also named CColorBtn2 and CColorBtn3) tells its owner of every chosen colour
//   through colorChanged (the point list uses three).
// - ColorSelBtn: a click opens the full colour dialog (Qt's own, not the desktop's); after a
//   change it reports the owner's notify message (WM_USER+600 in the graph settings) with its
//   control id through notify, when a message was set.

#include <QPushButton>
#include <QSize>

#include "common/ui/BaseDialog.h"
#include "common/ui/ColorRef.h"

namespace pelmora {

inline constexpr int kColorCellFirst = 5101;
inline constexpr int kColorCellLast = 5120;
inline constexpr int kColorCellOther = 5121;
inline constexpr unsigned kColorSelNotify = 0x0400 + 600;  // WM_USER+600

// The colour of popup cell 5101 + index (index 0 to 19).
COLORREF ColorBtnPaletteColor(int index);

// Paints the face of a colour button (shared by CColorBtn and ColorSelBtn).
void DrawColorButtonFace(QPainter& painter, const QRect& rect, COLORREF color, bool pressed, bool enabled,
                         bool focused);

class CColorBtn;

class CColorBtnDlg : public CBaseDialog {
  Q_OBJECT
 public:
  explicit CColorBtnDlg(CColorBtn* button);

  // Places the popup under the button and keeps it on the screen.
  bool OnInitDialog() override;
  // Enter leaves the popup open.
  void OnOK() override {}
  // Chooses cell 5101 + index and ends the popup with kIdOk.
  void OnColorCell(int id);
  int Selected() const { return selected_; }

  // Where a popup of that size opens for a button with that rectangle on that screen.
  static QPoint PlacePopup(const QRect& buttonGlobal, const QSize& popup, const QRect& screen);

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  CColorBtn* button_;
  int selected_ = 0;
};

class CColorBtn : public QPushButton {
  Q_OBJECT
 public:
  explicit CColorBtn(QWidget* parent = nullptr);

  void GetColor(COLORREF* color) const;
  COLORREF Color() const { return color_; }
  void SetColor(COLORREF color);
  // The numeric id of the object name ("id1264" gives 1264; 0 without one).
  int ControlId() const;

  // Runs the popup; a chosen cell sets the colour and calls OnColorChanged.
  void OnClicked();
  // Called after the user picked a colour (also the colour the button already had).
  virtual void OnColorChanged() {}

 signals:
  void colorChanged(int controlId, pelmora::COLORREF color);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void ShowColorAsPicture();

  COLORREF color_ = Rgb(255, 255, 255);
};

class CColorBtn1 : public CColorBtn {
  Q_OBJECT
 public:
  using CColorBtn::CColorBtn;
  void OnColorChanged() override { emit colorChanged(ControlId(), color_); }
};
using CColorBtn2 = CColorBtn1;
using CColorBtn3 = CColorBtn1;

class ColorSelBtn : public QPushButton {
  Q_OBJECT
 public:
  explicit ColorSelBtn(QWidget* parent = nullptr);

  void GetColor(COLORREF* color) const;
  COLORREF Color() const { return color_; }
  // Stores the colour: the face shows it at the next paint, and the button's picture is it.
  void SetColor(const COLORREF& color);
  void SetNotify(unsigned message, int wParam);
  int ControlId() const;

  // Runs the colour dialog; a chosen colour is stored and reported through OnColorChanged.
  void OnClicked();
  // Reports the notify message with the new colour when a message is set and the button has
  // a parent.
  virtual void OnColorChanged();

 signals:
  void notify(unsigned message, int wParam, pelmora::COLORREF color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  COLORREF color_ = Rgb(255, 255, 255);
  unsigned notifyMessage_ = 0;
  int notifyWParam_ = 0;
};

}  // namespace pelmora
