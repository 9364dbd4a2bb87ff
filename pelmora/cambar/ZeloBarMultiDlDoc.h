#pragma once
// What a multi-camera download needs of a camera document beyond the document base: starting
// the save of one scene of the plan, and the save of the range the document keeps (the
// single-camera download). The generation documents implement it; a document without it is
// started through its own range download over its download range.

#include <string>

#include "common/FramePos.h"

namespace pelmora {

class CDevCtlDoc;
class IDownloadProgressOwner;
class SceneParam;

class ISceneDownloadDoc {
 public:
  virtual ~ISceneDownloadDoc() = default;
  // Non-zero when the camera accepted the save of the scene (its file path and range).
  virtual int StartSceneDownload(SceneParam& scene) = 0;
  // Non-zero when the camera accepted the save of the range (positions at the record rate).
  virtual int StartRangeDownload(const FramePos& begin, const FramePos& end) = 0;
};

// The Auto Download dialog as the bar drives it: made on a plan, run modally (or run so that
// the download starts at once), told of scene progress, enabled and disabled.
class IAutoDownloadDialog {
 public:
  virtual ~IAutoDownloadDialog() = default;
  virtual int DoModal() = 0;
  virtual int RunAndStart() = 0;
  // Brings the open dialog to the front with the focus (a new download was asked for meanwhile).
  virtual void Activate() {}
  // A progress report of a scene (index in the plan) of a kind (1 started, 4 stopped, 5 saved,
  // 6 failed) with its text.
  virtual void OnDownloadProgress(int kind, int scene, int percent, const std::string& text) = 0;
  virtual void EnableWithChildren(bool enable) = 0;
  // The whole download has ended: the dialog takes edits and a new Download again.
  virtual void SetIdleAndUpdateSize() = 0;
  // The download has ended (its end is being told): a question about interrupting it closes.
  virtual void CloseInterruptionQuestion() {}
  // Whether the dialog's own scene list shows nothing, and its refill from the plan.
  virtual bool IsSceneListEmpty() const = 0;
  virtual void RefreshSceneList() = 0;
  // The user asked to stop after the current scene.
  virtual bool InterruptAfterScene() const = 0;
  // What the camera frames' progress windows register with (null: none).
  virtual IDownloadProgressOwner* ProgressOwner() { return nullptr; }
  // Every camera has ended its recording while the dialog is open; the document is the camera
  // whose report completed it. The dialog takes that camera's new recordings into its plan and,
  // when no scene is being saved, starts the download again. The bar then does not go on with
  // its own step after the recordings. A dialog that cannot take cameras leaves it.
  virtual void OnCameraStateChanged(CDevCtlDoc* document) { (void)document; }
};

}  // namespace pelmora
