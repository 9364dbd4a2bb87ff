#pragma once
// CThumbnailDoc, the sync display: several open documents side by side in one window, played
// together on one time axis. It reads no frames of its own. It draws one composite bitmap, a
// grid of cells with one cell per member document, and paints each member's current frame,
// scaled, into its cell. Its block list is merged from the members' block lists, so the
// framework's slider, play, step and seek work on it as on any document; every position of the
// sync display is turned into a time, and every member is moved to its frame at that time.
//
// Threads: set up and closed on the user-interface thread; while it plays, its "MultiPlayer"
// thread moves the members (its frame's ShowPlayedFrame). The busy flag marks a running move:
// position requests that arrive meanwhile are remembered and asked again when the move ends.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/syncdisplay/SyncDisplayCamera.h"
#include "platform/gdi/DeviceContext.h"

namespace pelmora {

class CThumbnailDoc : public CLuvexDoc {
 public:
  static constexpr int kDocType = 9;
  static constexpr platform::gdi::COLORREF kBackground = 0xC0C0C0;  // RGB(192, 192, 192)
  static constexpr int kPlaceholderLong = 640;
  static constexpr int kPlaceholderShort = 480;

  // `playButtons`: the main frame's play buttons; `errorLog`: where a member that could not be
  // moved is reported (neither null).
  CThumbnailDoc(std::unique_ptr<ISyncPlayButtons> playButtons, std::shared_ptr<ISyncErrorLog> errorLog);
  ~CThumbnailDoc() override;

  // --- the base document's interface ---
  int GetDocType() const override { return kDocType; }
  std::string GetConnectionText() const override { return {}; }
  std::string GetDeviceText() const override { return {}; }
  int GetKindValue() const override { return kDocType; }
  void GetItemName(std::string*) const override {}
  void GetRecordDateTime(std::string* out) const override { out->clear(); }
  // Plain conversions at the sync display's rate (no block list of a recording behind them).
  int32_t TimeToFrame(double ms, int rate) const override;
  double FrameToTime(int32_t frame, int rate) const override;
  int32_t TimeToFrameFloor(double ms) const override;
  int SetCurrentPos(const FramePos& pos) override;
  // Only stores the position: the members are read by ShowAtTime.
  void ReadFrameAt(const FramePos& pos) override;
  std::unique_ptr<CLuvexPlayThread> NewPlayThread() override;
  bool HasWaveLink() const override { return HasWaveData(); }
  void SetWaveTime(double t) override;
  void ClearWaveTime() override;
  // Playback ends (later, when a camera member is waiting for its picture).
  void Stop() override;
  void OnBeforePlay() override;
  void OnPlayStopped() override;
  bool OnNewDocument() override;
  void OnCloseDocument() override;
  // One member's cell drawn again from its current frame.
  void DrawTile(CLuvexDoc* member) override;

  // --- set-up ---
  void SetGrid(int columns, int rows);
  // The area the grid fills (the composite bitmap's size is its width and height).
  void SetArea(const platform::gdi::RECT& area);
  void Setup(CLuvexDoc* active, const std::vector<CLuvexDoc*>& documents);
  // Builds the sync display's block list from the members'; with `syncRate` the rate becomes
  // `rate` (or the fastest member's when 0) and the members' block limits are rounded to it.
  void MergeBlockLists(bool syncRate, int rate);
  // The members' block lists changed (a T=0 setting): merges again and follows their shifts.
  void RefreshRange();

  // --- moving ---
  // Moves every member to its frame at time `timeMs` of the position's block and draws it;
  // false when a stop request ended it early or a member failed.
  bool ShowAtTime(const FramePos& pos, double timeMs);
  // The child frame's seek; 0 while busy.
  int Seek(const FramePos& pos);
  // Puts every member back where it was when the sync display opened (the member to restore
  // stays where it is now).
  void RestoreMemberPositions(CLuvexDoc* memberToRestore);
  // The members' waveforms, each in its member's colour, in the frame's waveform pane (nothing
  // without one). The sync display holds the links while it shows them.
  void ShowWaveList();

  // --- drawing ---
  void DrawBackground();
  void CreatePlaceholders();
  void DrawMember(CLuvexDoc* member, bool outOfRange);
  platform::gdi::BitmapPtr MakeThumbnail(int width, int height, const platform::gdi::Bitmap* source,
                                         const std::string& label, bool hasColour,
                                         platform::gdi::COLORREF colour) const;
  // Hands the composite to the view (a copy, so the view never draws a half-drawn grid).
  void PublishComposite();

  // --- queries ---
  CLuvexDoc* MemberAt(const platform::gdi::POINT& point) const;
  bool GetMemberRect(const CLuvexDoc* member, platform::gdi::RECT* rect) const;
  bool GetWaveColour(const CLuvexDoc* member, platform::gdi::COLORREF* colour) const;
  bool HasWaveData() const { return !waveColours_.empty(); }
  bool NeedsWaveColours() const;
  // True without camera members, or when one of them is "READY".
  bool CameraMembersReady() const;
  std::vector<CLuvexDoc*> Members() const;
  std::vector<CLuvexDoc*> CameraMembers() const;
  // The camera side of a member (null for a member that is no camera document).
  static ISyncDisplayCamera* CameraOf(CLuvexDoc* member);
  // Whether the member's playback follows its own tick (a camera: the camera plays), so that
  // the sync display leaves it playing.
  static bool IsTickMaster(CLuvexDoc* member);
  int GetColumns() const { return columns_; }
  int GetRows() const { return rows_; }
  int GetRecordRate() const { return recordRate_.load(); }
  void SetRecordRate(int rate);
  int16_t BlockOffset(const CLuvexDoc* member) const;
  FramePos StartPosition(const CLuvexDoc* member) const;
  int StretchMode() const { return stretchMode_; }

  std::atomic<bool> busy{true};
  std::atomic<bool> stopRequested{false};
  std::atomic<bool> liveRefreshRunning{false};
  CLuvexDoc* memberToRestore = nullptr;
  // The wave colour of the n-th member with waveform data (the application's colours).
  std::function<platform::gdi::COLORREF(int index)> waveColour;
  // Puts the main window's windows back as they lay before the sync display opened, the
  // member's window (or the one in front before, for none) in front.
  std::function<void(CLuvexDoc* front)> restoreLayout;
  // The position requests that arrived during a move are asked again through this.
  std::function<void(const FramePos&)> askPosition;

 private:
  struct Member {
    CLuvexDoc* doc = nullptr;
    std::weak_ptr<void> alive;  // empty once the member document is gone
    platform::gdi::RECT cell{};
    FramePos start{};
    int32_t baseFrame = 0;       // the block's shift when the position was stored
    int16_t blockOffset = 0;
    bool camera = false;
    // A camera member whose last frame asked for was not shown (reported once per run).
    mutable bool notShown = false;
    bool Alive() const { return doc && !alive.expired(); }
  };

  const Member* Find(const CLuvexDoc* doc) const;
  bool IsCameraMemberReady(CLuvexDoc* doc) const;
  void DrawCell(const Member& member, bool outOfRange);
  // A camera member moved to its frame (none: out of its range) and drawn; a camera that did
  // not show the frame is drawn as out of range and reported in the error log.
  void ShowCameraMember(const Member& member, ISyncDisplayCamera& camera, const FramePos* frame, bool outOfRange);
  void RefreshFrame();
  void ReleaseShownLinks();
  const FramePos* StoreForPlayer(const FramePos& pos);

  std::unique_ptr<ISyncPlayButtons> playButtons_;
  std::shared_ptr<ISyncErrorLog> errorLog_;
  std::vector<Member> members_;
  std::vector<std::pair<const CLuvexDoc*, platform::gdi::COLORREF>> waveColours_;
  std::vector<IWaveLink*> shownLinks_;
  int columns_ = 4;
  int rows_ = 4;
  platform::gdi::RECT area_{0, 0, 640, 480};
  int cellWidth_ = 0;
  int cellHeight_ = 0;
  std::atomic<int> recordRate_{1000};
  int stretchMode_ = platform::gdi::HALFTONE;
  FramePos pending_{};
  std::mutex pendingLock_;
  // The grid drawn so far; drawing happens under canvasLock_.
  mutable std::mutex canvasLock_;
  platform::gdi::BitmapPtr canvas_;
  platform::gdi::BitmapPtr placeholderWide_;
  platform::gdi::BitmapPtr placeholderTall_;
  // Positions handed to the player by pointer stay here until long after it read them.
  std::mutex slotLock_;
  FramePos slots_[64];
  unsigned nextSlot_ = 0;
  // Camera member steps running on the user-interface thread (user-interface thread only).
  int cameraStepDepth_ = 0;
};

}  // namespace pelmora
