#pragma once
// T=0 and frame-number setting: a recording is renumbered so that a chosen frame becomes time
// zero (T=0 Setting), the renumbering is undone (T=0 Reset), or the current frame gets a new
// number (Frame Number Setting). The user works in one of three modeless windows (one per kind),
// which the main frame creates on first use and then only shows and hides; their buttons hand a
// request to ApplyTimeZero, which checks it, asks where needed, renumbers the active document
// or every open recording, and reports the documents that did not follow.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/FramePos.h"

class QWidget;

namespace pelmora {

class CCmdUI;
class CDocManager;
class CLuvexDoc;
class CMainFrame;
class SBILIST;

enum TimeZeroKind : int { kTimeZeroReset = 0, kTimeZeroSetting = 1, kFrameNumberSetting = 2 };

// Scopes of a request.
enum TimeZeroScope : int {
  kScopeCurrentBlock = 0,
  kScopeAllBlocks = 1,
  kScopeAllDocuments = 2,
  kScopeResetCurrentBlock = 3,
  kScopeResetAllBlocks = 4,
  kScopeResetAllDocuments = 5,
  kScopeRefused = 6,  // the window refused it (treated like a BURST recording)
};

struct TimeZeroRequest {
  int kind = kTimeZeroSetting;
  int scope = kScopeCurrentBlock;
  bool confirmBurst = false;      // BURST recordings are among the documents: ask before skipping
  bool confirmOldFormat = false;  // recordings of the old format are among them: ask likewise
  int64_t value = 0;              // the new number of the active document's current frame
};

// What the main frame needs of a T=0 window (the window itself comes with the recorded-file
// documents).
class ITimeZeroWindow {
 public:
  virtual ~ITimeZeroWindow() = default;
  virtual QWidget* Widget() = 0;
  virtual void SetFrameText(int64_t frame) = 0;
  // Enables the window's buttons for a document and its play flag.
  virtual void UpdateForDocument(CLuvexDoc* document, bool playing) = 0;
  virtual void UpdateAllFilesButton(CLuvexDoc* document, bool disable) = 0;
};

class CTimeZeroSetting {
 public:
  static constexpr int kCommandSetting = 32971;
  static constexpr int kCommandReset = 32972;
  static constexpr int kCommandFrameNumber = 33097;

  CTimeZeroSetting(CDocManager& manager, CMainFrame* frame);
  ~CTimeZeroSetting();
  CTimeZeroSetting(const CTimeZeroSetting&) = delete;
  CTimeZeroSetting& operator=(const CTimeZeroSetting&) = delete;

  // The command of a window kind (32971 kind 1, 32972 kind 0, 33097 kind 2); -1 for another id.
  static int KindOfCommand(int commandId);

  // Creates the window of a kind on first use and shows it, or hides it when it is shown.
  void ToggleTimeZeroWindow(int kind);
  // Enabled for an active file document with image data that does not play; ticked while the
  // window is shown.
  void UpdateTimeZeroCommand(int kind, CCmdUI& ui) const;
  ITimeZeroWindow* Window(int kind) const;
  bool IsWindowShown(int kind) const;
  void NotifyTimeZeroWindowsPlayRequested(CLuvexDoc* document, bool flag);
  void NotifyTimeZeroWindowsPlaying(CLuvexDoc* document, bool flag);
  // The set of open documents changed: each shown window recounts the documents its
  // all-files button goes through.
  void NotifyDocumentListChanged();

  // Carries out a request from a window; true when a document was renumbered.
  bool ApplyTimeZero(const TimeZeroRequest& request);

  // Whether giving the current frame the number `value` keeps the first and last frame of the
  // current block (all blocks with `allBlocks`) within the 32-bit frame numbers. The current
  // block is the first one when the list does not hold it.
  static bool CheckFrameRange(const SBILIST& list, const FramePos& current, int64_t value, bool allBlocks);
  bool CheckFrameRange(CLuvexDoc* document, int64_t value, bool allBlocks) const;

  // Moves the zero of the document's linked waveform with a renumbering of the block by
  // `frames`, before the block takes it: to the block's current zero frame plus `frames`, as a
  // sample number when the recording runs on an external sync (EST mode above 0), otherwise as
  // the time of those frames.
  static void MoveWaveZero(CLuvexDoc& document, int16_t block, int64_t frames);

  // --- what other parts supply ---
  // Makes the window of a kind; without it the commands show nothing.
  std::function<std::unique_ptr<ITimeZeroWindow>(int kind, CMainFrame* frame)> createWindow;
  // The documents an all-documents request goes through when no sync display is active (the
  // camera list bar's); without it every document of the program but the sync display.
  std::function<std::vector<CLuvexDoc*>()> listDocuments;
  // The members of the active sync display, and its taking of the new value.
  std::function<std::vector<CLuvexDoc*>(CLuvexDoc* syncDisplay)> syncMembers;
  std::function<void(CLuvexDoc* syncDisplay, int64_t value)> syncTakesValue;
  // The document's waveform graphs redrawn after a change.
  std::function<void(CLuvexDoc* document)> redrawGraphs;

 private:
  bool ApplySingle(CLuvexDoc* doc, const TimeZeroRequest& request);
  bool ApplyAll(CLuvexDoc* doc, const TimeZeroRequest& request);
  // Each shows its refusal and answers false.
  bool ShowBurstMessage(int kind) const;
  bool ShowOldFormatMessage(int kind) const;
  int Ask(const std::string& text) const;
  void Tell(const std::string& text) const;
  void Reload(CLuvexDoc* doc) const;
  void Update(int kind, CLuvexDoc* doc);
  QWidget* Parent() const;

  CDocManager& manager_;
  CMainFrame* frame_;
  std::unique_ptr<ITimeZeroWindow> windows_[3];
};

}  // namespace pelmora
