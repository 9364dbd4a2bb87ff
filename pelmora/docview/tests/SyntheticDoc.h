#pragma once
// A document of synthetic frames for the framework's tests and benchmarks: a file that names
// its frame count ("frames=N", or nothing for 100) opens as N frames of 640 × 480 pixels whose
// picture shows the frame number as a moving bar. It counts its frame reads.

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/settings/AppOptions.h"

namespace pelmora {

class CMainFrame;

namespace testkit {

class SyntheticDoc : public CLuvexDoc {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  bool OnOpenDocument(const std::string& path) override;
  int GetDocType() const override { return docType; }
  std::string GetConnectionText() const override { return {}; }
  std::string GetDeviceText() const override { return {}; }
  int GetKindValue() const override { return 4; }
  int GetPlayRateTableType() const override { return tableType; }
  void ReadFrameAt(const FramePos& pos) override;
  int SetCurrentPos(const FramePos& pos) override;
  bool HasWaveLink() const override { return waveLink || CLuvexDoc::HasWaveLink(); }
  int GetCommentSwitch() const override { return commentSwitch; }
  void TakeDisplaySettings(int flags) override { displayFlags = flags; }
  bool HasTimeStamps() const override { return !stamps.empty(); }
  bool IsCameraConnected() override { return cameraConnected; }
  bool IsCameraArmed() const override { return cameraArmed; }
  int GetContextMenuIndex() const override { return contextMenu; }
  void GetDisabledMenuItems(std::vector<int>& list) const override { list = greyedPositions; }
  void PrepareContextMenu(void* menu) override;
  bool GetFrameTimeStamp(int32_t frame, int32_t /*rate*/, TimeOffset& stamp) const override {
    const auto it = stamps.find(frame);
    if (it == stamps.end()) return false;
    stamp = it->second;
    return true;
  }

  // Sets up N frames in one block without a file.
  void MakeFrames(int count);

  // Set: the player thread of a document opened meanwhile starts late, so the wait for it runs
  // the events that came in the meantime first (as on a busy machine).
  static inline std::atomic<bool> lateThreadStart{false};
  std::unique_ptr<CLuvexPlayThread> NewPlayThread() override;

  int frames = 100;
  int tableType = -1;
  int docType = 7;
  bool cameraConnected = false;  // as a camera document of its type
  bool cameraArmed = false;      // as a camera document whose camera is in ARM
  int contextMenu = 0;           // the sub-menu of the context menu 185
  std::vector<int> greyedPositions;   // the sub-menu's positions the document greys
  std::vector<int> removedCommands;   // the commands the document takes out of its sub-menu
  bool waveLink = false;
  int commentSwitch = -1;
  int displayFlags = -1;  // the flags of the last display settings taken
  // Time stamps by frame number; none: the recording carries no stamps.
  std::map<int32_t, TimeOffset> stamps;
  std::atomic<int> reads{0};
  // A delay added to every frame read, in milliseconds.
  std::atomic<int> readDelayMs{0};
};

// The document kind of SyntheticDoc with the framework's own frame and view.
DocKind SyntheticKind();

// A main frame offscreen with the document manager attached, the synthetic kind in the
// recorded-file template (".pkv") and the options in a temporary folder.
class DocViewWorld {
 public:
  explicit DocViewWorld(const std::string& folder);
  ~DocViewWorld();

  // Writes "frames=N" to <folder>/<name> and opens it; null when it did not open.
  SyntheticDoc* Open(const std::string& name, int frames = 100);

  AppOptions options;
  std::unique_ptr<CMainFrame> frame;
  std::unique_ptr<CDocManager> manager;
  std::string folder;
};

// Runs the event loop until the condition holds or the time-out passes; answers the condition.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 20000);

}  // namespace testkit
}  // namespace pelmora
