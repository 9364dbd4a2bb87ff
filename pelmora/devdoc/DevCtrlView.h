#pragma once
// CDevCtrlView: the view of every camera document window. It draws as the common base view
// does and adds the camera's right-click menu (menu 473): the display modes, the composite
// image and its fit direction, and for DE-5 cameras the split display. The menu's commands go
// to the main frame, which routes them like any menu command; the composite commands that
// reach this view are passed to the child frame that shows the view's document.

#include <functional>

#include "pelmora/docview/LuvexView.h"

class QAction;
class QMenu;
class QPoint;

namespace pelmora {

class CDevCtlDoc;
class CDevCtrlChildFrame;

class CDevCtrlView : public CLuvexView {
 public:
  static constexpr int kContextMenuId = 473;
  // Sub-menus of menu 473.
  static constexpr int kPopupImage = 0;
  static constexpr int kPopupLiveImage = 1;
  static constexpr int kPopupDe5LiveImage = 2;
  static constexpr int kPopupSplitDisplay = 3;
  // Commands of the menu.
  static constexpr int ID_DISPLAY_OVEREXPOSURE = 33105;
  static constexpr int ID_DISPLAY_EXPOSURECOLOR = 33106;
  static constexpr int ID_COMPOSITE_IMAGE = 33067;
  static constexpr int ID_COMPOSITE_FILE = 33068;
  static constexpr int ID_FIT_HEIGHT = 33069;
  static constexpr int ID_FIT_WIDTH = 33070;

  explicit CDevCtrlView(QWidget* parent = nullptr);
  ~CDevCtrlView() override;

  // The right button's menu is the camera menu.
  void ShowDisplayMenu(uint32_t flags, int x, int y) override;
  // Shows the sub-menu GetLivePopupIndex of menu 473 at a point of the view's client area.
  virtual void ShowContextMenu(int x, int y);
  // The sub-menu shown: "Live Image" here; derived views may answer another.
  virtual int GetLivePopupIndex() const { return kPopupLiveImage; }
  // Lets a derived view change the sub-menu before it shows; the base changes nothing.
  virtual void UpdateLivePopup(QMenu* popup) {}

  // Whether the camera menu may show now: not while the document measures, the zoom tool is
  // active or the computer plays the document, and only in VIEW, ARM, REC and READY.
  bool CanShowContextMenu() const;
  // Sub-menu `index` of menu 473 with its check marks for the view's document (owned by
  // `parent`); null when the menu has no such sub-menu.
  QMenu* BuildContextPopup(int index, QWidget* parent) const;

  // Runs a built menu at a screen point and answers the chosen action (null: none); tests
  // replace it.
  static std::function<QAction*(QMenu& menu, const QPoint& screenPoint)>& MenuRunner();
  // Where the menu's commands go: the main frame's routing by default; tests replace it.
  static std::function<void(int id)>& CommandSink();

 private:
  CDevCtlDoc* CameraDocument() const;
  CDevCtrlChildFrame* DocumentFrame() const;
};

}  // namespace pelmora
