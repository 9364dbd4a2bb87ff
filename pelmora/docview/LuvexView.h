#pragma once
// The common base view of every view of Pelmora: shows the document's current frame and times
// the draw for the document's playback statistics, the program's tool cursors and zoom-tool
// settings, the zoom percent in the child frame, the image display menu, the mouse wheel as a
// zoom click and the middle button as a temporary hand tool. The playback tick reaches it by a
// sent redraw message (kRedrawFrame), which it handles on the user-interface thread.

#include <memory>

#include "pelmora/docview/ReticleView.h"
#include "platform/window/Messages.h"

namespace platform::window {
class WindowTarget;
class TargetRef;
}

namespace pelmora {

class CLuvexDoc;
class CLuvexChildFrame;

class CLuvexView : public CReticleView {
  Q_OBJECT
 public:
  static constexpr platform::window::UINT kRedrawFrame = platform::window::WM_APP + 0x64;
  static constexpr int ID_DISPLAY_ORIGINAL = 33104;
  static constexpr int ID_DISPLAY_ORIGINAL_ALL = 33107;

  explicit CLuvexView(QWidget* parent = nullptr);
  ~CLuvexView() override;

  virtual uint32_t DrawCurrentFrame();
  virtual void ShowDisplayMenu(uint32_t flags, int x, int y);
  virtual int SetZoomRatio(uint16_t numerator, uint16_t denominator, bool erase);
  virtual void GetZoom(uint16_t& numerator, uint16_t& denominator) const;
  virtual void OnDisplayCommand(int id);

  void SetImage(platform::gdi::HBITMAP bitmap) override;
  void OnZoomChanged() override;
  void OnRectZoomDone() override;
  void OnUpdate(CView* sender, std::intptr_t hint) override;
  void OnInitialUpdate() override;
  bool OnMouseWheel(uint32_t flags, int16_t delta, POINT p) override;
  void OnRButtonDown(uint32_t flags, POINT p) override;

  // WM_APP + 0x64: redraws the current frame and reports the statistics.
  platform::window::LRESULT OnRedrawFrame();
  // The view's message target (where the playback tick sends the redraw).
  platform::window::TargetRef Target() const;

  CLuvexDoc* GetLuvexDocument() const;
  CLuvexChildFrame* GetChildFrame() const;

  int16_t lastFrameWidth = 0;
  int16_t lastFrameHeight = 0;

 protected:
  void OnMButtonDown(uint32_t flags, POINT p) override;
  void OnMButtonUp(uint32_t flags, POINT p) override;

 private:
  std::unique_ptr<platform::window::WindowTarget> target_;
};

}  // namespace pelmora
