#pragma once
// CGraphCtrlBar: the small bar (template 432) of every child frame with the flat buttons
// "Graph", "View" and "Tool", each opening a popup menu of graph commands under itself. The
// commands go to the frame; the bar only sets the menus' checks and enabled states from the
// application's waveform settings and the frame's state.

#include <QPushButton>
#include <QWidget>

#include <functional>
#include <memory>

class QMenu;

namespace pelmora {

class CLuvexChildFrame;

// What the bar reads of its frame and where its commands go.
class IGraphBarFrame {
 public:
  virtual ~IGraphBarFrame() = default;
  virtual bool IsGraphShown() const = 0;
  // Set in a waveform document's frame and while the frame's document plays.
  virtual bool IsGraphLocked() const = 0;
  // A thumbnail document is open anywhere.
  virtual bool IsThumbnailOpen() const = 0;
  virtual bool HasDocument() const = 0;
  // The time axis is the frames' (no document, or one neither synchronised from outside nor a
  // thumbnail document): only then can the graph drive it or set its T=0.
  virtual bool IsFrameTimeAxis() const = 0;
  // The document is a recorded file with time stamps whose frames follow an external sync.
  virtual bool HasStampedTimeAxis() const = 0;
  // 1 while the frames drive playback, 0 while the graph does.
  virtual int TickSource() const = 0;
  // The waveform settings GCS_TYPE, LGND_DISP and DISP_NSEC.
  virtual int CursorType() const = 0;
  virtual bool LegendShown() const = 0;
  virtual bool Nanoseconds() const = 0;
  virtual void RunCommand(int id) = 0;
};

// A flat owner-drawn button: no frame at rest, raised under the mouse, sunken while pressed.
// A click opens its menu under it.
class CMyFlatButton : public QPushButton {
  Q_OBJECT
 public:
  CMyFlatButton(const QString& text, int menuId, QWidget* parent);
  int MenuId() const { return menuId_; }
  bool IsHot() const { return hot_; }
  // Where the menu is asked for and shown (the bar sets it).
  std::function<void(CMyFlatButton&)> onClick;

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  virtual void DrawText(QPainter& painter, const QRect& rect, const QString& text);
  virtual void DrawFrame(QPainter& painter, const QRect& rect);

 private:
  bool hot_ = false;
  int menuId_;
};

class GGraphFlatBtn : public CMyFlatButton {
  Q_OBJECT
 public:
  using CMyFlatButton::CMyFlatButton;
};
class GSettingFlatBtn : public CMyFlatButton {
  Q_OBJECT
 public:
  using CMyFlatButton::CMyFlatButton;
};
class GToolFlatBtn : public CMyFlatButton {
  Q_OBJECT
 public:
  using CMyFlatButton::CMyFlatButton;
};

class CGraphCtrlBar : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 432;
  static constexpr int kGraphMenu = 433;
  static constexpr int kSettingsMenu = 435;
  static constexpr int kToolMenu = 438;

  CGraphCtrlBar(std::unique_ptr<IGraphBarFrame> frame, QWidget* parent = nullptr);
  ~CGraphCtrlBar() override;

  // The popup menu of a menu resource with its states set; its items run the frame's commands.
  std::unique_ptr<QMenu> BuildMenu(int menuId);
  void PrepareMenu(int menuId, QMenu& menu) const;
  CMyFlatButton* Button(int controlId) const;

 private:
  void ShowMenu(CMyFlatButton& button);
  std::unique_ptr<IGraphBarFrame> frame_;
};

// The bar's view of a program frame.
std::unique_ptr<IGraphBarFrame> GraphBarFrameOf(CLuvexChildFrame& frame);

}  // namespace pelmora
