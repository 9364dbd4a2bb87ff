#pragma once
// CZeloV5View: the view of every QV camera document. Over the camera's live image it draws the
// camera's centre mark, the magnification label, the low-light area, the image frame and the
// auto-exposure (AE) area; while the AE area dialog is open the user drags a new AE area with
// the left button and the view sends it to the camera. DE-5 cameras get their own live menu.
// CQV8View, CQV5View and CQV2View are the DA-8, DE-5 and QV-2 views.

#include <cstdint>
#include <functional>
#include <memory>

#include "pelmora/camdocs/v5/ZeloV5ViewLiveData.h"
#include "pelmora/devdoc/DevCtrlView.h"

namespace pelmora {

class CZeloV5Doc;
class ShapeCtrl;

// The options the view draws by, with their defaults.
struct ZeloV5ViewOptions {
  bool liveEnable = true;          // [ZELO] LIVE_ENABLE
  bool liveZoomLabel = false;      // [ZELO] SPI_LIVE_ZOOM_ENABLE
  uint32_t lowLightColour = 0xFFFFFF;  // [OPTION] LOWLIGHT_DISP_MARK_CLR as a colour
  uint32_t aeFrameColour = 0x00FFFF;   // CUSTOM_AEAREA_DISP_MARK_CLR
  uint32_t aeSettingColour = 0xFF00FF; // CUSTOM_AEAREA_SETTING_MARK_CLR
  int aeDragSize = 4;              // CUSTOM_AEAREA_DRAG_SIZE
  int aeMinSide = 8;               // CUSTOM_AEAREA_MINI_SIDE_SIZE
  int aeDragPosEx = 11;            // CUSTOM_AEAREA_DRAG_POS_EX
  int aeMoveAddSize = 4;           // CUSTOM_AEAREA_MOVE_ADD_SIZE
};

class CZeloV5View : public CDevCtrlView {
 public:
  static constexpr uint32_t kImageFrameColour = 0xB4B4B4;  // RGB(180, 180, 180)
  static constexpr uint32_t kAeAreaColour = 0x00FF00;      // RGB(0, 255, 0)
  static constexpr int kMouseModeRefused = 6;

  explicit CZeloV5View(QWidget* parent = nullptr);
  ~CZeloV5View() override;

  // Shows the composed picture of the selected chips (several chips) or the document's frame;
  // a new image size puts the scroll position back to the origin.
  void OnUpdate(CView* sender, std::intptr_t hint) override;
  void DrawOverlays(platform::gdi::DC& dc) override;
  int GetLivePopupIndex() const override;
  // Split-display cameras: the Split Display entries follow the camera's channels.
  void UpdateLivePopup(QMenu* popup) override;
  void OnLButtonDown(uint32_t flags, POINT p) override;
  void OnMouseMove(uint32_t flags, POINT p) override;
  void OnLButtonUp(uint32_t flags, POINT p) override;
  // With the AE frame while its dialog is open, the cursor shows the part under the pointer.
  bool OnSetCursor() override;

  // Where the options come from; unset: the defaults.
  static std::function<ZeloV5ViewOptions()>& OptionsHook();
  // The warning sound of a click outside the image.
  static std::function<void()>& BeepHook();
  // The AE area dialog's ranges for a document; unset: no limits but a side of at least 1.
  static std::function<AeAreaLimits(CZeloV5Doc&)>& AeLimitsHook();
  // The picture of every selected chip that the control bar composes for the document's
  // camera; unset or null: none yet.
  static std::function<std::shared_ptr<platform::gdi::Bitmap>(CZeloV5Doc&)>& MultiChipBitmapHook();

  CZeloV5Doc* GetV5Document() const;
  ShapeCtrl* AeFrame() const { return m_pAeFrame.get(); }

  bool m_bDragging = false;
  POINT m_ptDragStart{0, 0};
  POINT m_ptDragEnd{0, 0};

 private:
  static ZeloV5ViewOptions Options();
  std::unique_ptr<ShapeCtrl> NewAeFrame(int32_t width, int32_t height) const;
  // The displayed image and the live text are there for the AE area.
  bool AeInputs(CZeloV5Doc& doc, int& width, int& height) const;
  void SendAeArea(CZeloV5Doc& doc);
  bool UpdateAeCursor();
  void DrawCentreMark(platform::gdi::DC& dc, CZeloV5Doc& doc, int width, int height);
  void DrawAeArea(platform::gdi::DC& dc, CZeloV5Doc& doc, int width, int height);
  RECT ImageClientRect(int width, int height) const;

  std::unique_ptr<ShapeCtrl> m_pAeFrame;
};

class CQV8View : public CZeloV5View {
 public:
  using CZeloV5View::CZeloV5View;
};

class CQV5View : public CZeloV5View {
 public:
  using CZeloV5View::CZeloV5View;
};

class CQV2View : public CQV8View {
 public:
  using CQV8View::CQV8View;
};

// The Split Display entries (sub-menu 11 of `popup`: OFF 33139, then 33140 to 33142) for the
// document's image channels, chip selection and camera version: texts, removals, the tick and
// whether the sub-menu is greyed.
void ApplySplitDisplayRules(CZeloV5Doc& doc, QMenu* popup);

// Completes the QV template kinds: the view of index 1 (CZeloV5Doc), and the DE-5 (2), DA-8 (3)
// and QV-2 (4) documents with their frames and views. Runs before the kinds join their
// templates.
void FillQvTemplateKinds();

}  // namespace pelmora
