#pragma once
// CThumbnailChildFrame: the sync display's window. It disables what makes no sense for a grid
// of documents, allows playing and stepping only while the members can follow (no camera member,
// or one that is "READY"), hands seeks to the document, and keeps the live images of camera
// members fresh with a one-shot timer while the window is the active one.

#include <QPointer>
#include <QTimer>

#include <vector>

#include "pelmora/docview/LuvexChildFrame.h"

namespace pelmora {

class CThumbnailDoc;

class CThumbnailChildFrame : public CLuvexChildFrame {
  Q_OBJECT
 public:
  static constexpr int kRefreshTimerId = 32771;
  static constexpr int kRefreshSlackMs = 200;

  explicit CThumbnailChildFrame(QWidget* parent = nullptr);
  ~CThumbnailChildFrame() override;

  // --- the base frame's operations ---
  void OnMDIActivate(bool activate) override;
  bool CanStep(CCmdUI* ui) override;
  bool CheckIdle(CCmdUI* ui) override;
  void UpdateShortcutCommand(CCmdUI* ui) override;
  // Seeks go to the sync display, which moves its members.
  FramePos ShowFrameAt(CLuvexDoc* document, const FramePos& pos) override;
  // The sync display has no full-screen mode.
  void SetFullScreen() override {}
  // The player's step: every member at the position's time, then the frame's display (the
  // position display with it for block 0); 0 when the members were not all shown.
  int ShowPlayedFrame(const FramePos& pos, CLuvexDoc* document) override;
  int StepAllTo(const FramePos& pos, CLuvexDoc* document) { return ShowPlayedFrame(pos, document); }

  // True without camera members, or when at least one of them is "READY".
  bool CameraMembersReady() const;
  // Camera members ready and no move of the members under way: a member that pumps messages
  // while it moves lets the idle update run the rules, which must keep the locked play bar so.
  bool MembersAtRest() const;
  // Whether playing may start now (the play commands' rule).
  bool CanPlay() const;
  void StartRefreshTimer();
  void StopRefreshTimer();
  bool IsRefreshTimerRunning() const { return refreshTimer_.isActive(); }
  // One refresh of the camera members' live images; false when it ended early.
  bool RefreshCameraMembers();
  // While the window is active the main window's camera list bar and multi-camera control bar
  // are disabled; they get their states back when it is deactivated or goes.
  void HoldMainBars();
  void ReleaseMainBars();

  CThumbnailDoc* GetThumbnailDoc() const;

 private:
  void RegisterThumbnailCommands();

  QTimer refreshTimer_;
  struct HeldBar {
    QPointer<QWidget> bar;
    bool wasEnabled = true;
  };
  std::vector<HeldBar> heldBars_;
};

}  // namespace pelmora
