#pragma once
// The framework's MDI child frame: a sub-window of the main frame's MDI area that holds the
// views of one document and routes commands to its active view (and through it to the
// document) before handling them itself.

#include <QMdiSubWindow>

#include <functional>

#include "pelmora/docview/CmdTarget.h"

namespace pelmora {

class CDocTemplate;
class CDocument;
class CView;

// What a frame needs to make its views.
struct CCreateContext {
  CDocument* document = nullptr;
  CDocTemplate* docTemplate = nullptr;
  std::function<CView*()> newView;
};

class CMDIChildWnd : public QMdiSubWindow, public CCmdTarget {
  Q_OBJECT
 public:
  explicit CMDIChildWnd(QWidget* parent = nullptr);
  ~CMDIChildWnd() override;

  // Builds the frame's contents: OnCreate, then OnCreateClient. False when either fails.
  bool CreateFrame(CCreateContext& context);
  // 0 on success, -1 to fail the creation.
  virtual int OnCreate(CCreateContext& context) { return 0; }
  // Makes the client area (normally one view of the context's class).
  virtual bool OnCreateClient(CCreateContext& context);
  // The views' first update, then ActivateFrame.
  virtual void InitialUpdateFrame(CDocument* document, bool makeVisible);
  virtual void ActivateFrame();
  // Brings the window forward as the active one as it stands (maximized, tiled or cascaded):
  // a click on its row in the camera list or its entry in the Window menu.
  void MDIActivate();

  CView* GetActiveView() const { return activeView_; }
  void SetActiveView(CView* view) { activeView_ = view; }
  CDocument* GetActiveDocument() const;
  // The frame's views (in creation order).
  const std::vector<CView*>& Views() const { return views_; }
  // Forgets a view (it is going away).
  void ForgetView(CView* view);

  // Routes to the active view (and its document), then to the frame's own commands.
  bool OnCmdMsg(int id, CCmdUI* ui) override;
  bool HasBoundHandler(int id) const override;

 protected:
  // Creates one view with the context's factory as a child of `parent` and joins it to the
  // document; null when no view could be made.
  CView* CreateView(CCreateContext& context, QWidget* parent);

 private:
  CView* activeView_ = nullptr;
  std::vector<CView*> views_;
};

// The frame that holds a view, or null.
CMDIChildWnd* FrameOfView(CView* view);

// Makes the window the active one of its MDI area. An area that takes no input (its main window
// is disabled while a command runs) activates nothing, so the window becomes the active one once
// the area is enabled again (the last one asked for, while it is still in the area).
void ActivateSubWindow(QMdiSubWindow* window);

}  // namespace pelmora
