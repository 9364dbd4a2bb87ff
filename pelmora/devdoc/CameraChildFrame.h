#pragma once
// The camera child frame as the multi-camera control bar reaches it.

#include <cstdint>
#include <map>
#include <string>

#include "platform/window/Messages.h"

namespace pelmora {

// The child frame that shows one camera. The bar posts it the frame messages WM_APP+0x1 to
// WM_APP+0xF and calls its progress and warning operations; the frame copies any text it keeps.
class ICameraChildFrame {
 public:
  virtual ~ICameraChildFrame() = default;
  virtual bool PostFrameMessage(platform::window::UINT message, platform::window::WPARAM wParam,
                                platform::window::LPARAM lParam) = 0;
  // Adds the warning text when it is not listed yet; the frame then posts itself WM_APP+0xE.
  // The frame's result.
  virtual int AddWarning(int node, int code, const std::string& text) = 0;
  // The Auto Download dialog of a running multi-camera download (null: none).
  virtual void SetContDownloadDlg(void* dialog) = 0;
  virtual void SaveStarted(int node, const std::string& sizeText) = 0;
  virtual void Saving(int node, const std::string& sizeText) = 0;
  virtual void SaveEnd(int node) = 0;
  virtual void FcStart(int node, const std::string& frameCountText) = 0;
  virtual void FcIng(int node, const std::string& progressText) = 0;
  // JD live image: the frame keeps the bitmap in its document and posts itself WM_APP+0x1.
  virtual void SetLiveBitmap(int node, intptr_t bitmap, uint32_t stamp) = 0;
  // VOKA Eye progress (before, during and after a save).
  virtual void VokaSaveProgress(int64_t done, int64_t size) = 0;
  virtual void VokaSaveEnd() = 0;
  // Stops the frame's running download.
  virtual void StopDownload() = 0;
  // While the bar asks the frame's camera something that takes a while (its USB drive): the
  // frame shows it is busy (true) and is usable again (false).
  virtual void ShowQueryBusy(bool busy) = 0;
  // Before a single camera's download of a recorded file that is converted afterwards: the
  // conversion's output and settings asked of the user (mode 1: the download converts while it
  // saves, 0: a plain download), with the room the download takes per folder and per drive; the
  // job goes to the main frame. The dialog's result: anything but IDOK cancels the download.
  virtual int AskAutoConvertSettings(int mode, bool secondJob, const std::map<std::string, int64_t>& folderSizes,
                                     const std::map<std::string, int64_t>& driveSizes) = 0;
  // Sets the frame up for its camera once the connection is complete (the camera's settings
  // read, its live image started, the frame's controls bound to it); the frame's result.
  virtual int InitCameraFrame() = 0;
  // Refreshes the frame's camera controls (with 1: the whole camera display).
  virtual void RefreshCamera(int all) = 0;
  virtual void Activate() = 0;
  // Repaints the frame and its views now.
  virtual void Redraw() = 0;
  // After a recording: whether the camera was not ready when it ended; the frame keeps it and
  // copies it into its document.
  virtual void SetNotReadyAfterRecording(bool notReady) = 0;
  // After a VOKA Eye recording: the same flag, set when the active document holds no readable
  // recording.
  virtual void NoteRecordingEmpty() = 0;
  // A VOKA Eye live image is in the document: the frame posts itself WM_APP+0x1 (0, 0).
  virtual void PostLiveRedraw() = 0;
  // --- bar IV: A ---
  // A camera error of the frame's camera: the frame keeps the text in its error list and
  // reports it to the bar's download chain. A frame without one ignores it.
  virtual void OnCameraError(int /*node*/, int /*type*/, int /*number*/, const std::string& /*text*/) {}
  // --- end of bar IV: A ---
  // --- download: N1 ---
  // The scene could not start: the frame's next end of a scene comes without a camera report.
  virtual void MarkSaveStopped() {}
  // The camera's save has announced its start (its progress window is open).
  virtual bool IsSaveUnderWay() const { return false; }
  // --- end of download: N1 ---
};

}  // namespace pelmora
