#pragma once
// Open Camera in the running program: the search object joined to the main frame, the
// multi-camera control bar (its search time-out, the QV and WK searches of its controllers, the
// close of connected cameras before a search and the connection of the opened cameras), the
// "Attach the camera" selection and the camera templates. Commands 32823 and 33185 (the
// application's `openCamera`) start it; the bar starts the search after closing its cameras and
// reports the end of the QV search.

#include <functional>
#include <memory>

#include "pelmora/camdocs/camsel/CamSelSettings.h"
#include "pelmora/shell/CameraSearch.h"
#include "pelmora/app/wiring/DocumentOpen.h"

namespace pelmora {

class CCameraSelect;
class CDocManager;
class CMainFrame;
class CZeloBar;

// What the program's Open Camera takes from outside; every member is optional.
struct OpenCameraProgramHooks {
  // The selection's settings (the running application's when unset).
  std::function<CamSelSettings()> settings;
  // The network check before the search (the check of the JD connection type when unset).
  std::function<bool()> checkNetwork;
  // The selection dialog before it runs modally (tests answer it from here).
  std::function<void(CCameraSelect&)> prepareSelection;
};

class COpenCameraProgram {
 public:
  // The connection type of the camera servers' search: the UDP search.
  static constexpr int kServerSearchConnectionType = 0;
  // The camera list bar's sort after the cameras were opened.
  static constexpr int kSortAfterOpen = 5;

  COpenCameraProgram(CMainFrame& frame, CDocManager& manager, OpenCameraProgramHooks hooks = {});
  ~COpenCameraProgram();
  COpenCameraProgram(const COpenCameraProgram&) = delete;
  COpenCameraProgram& operator=(const COpenCameraProgram&) = delete;

  CCameraSearch& Search() { return *search_; }
  CDocumentOpens& Documents() { return documents_; }
  // The bar finished a search: the QV search's end carries the V5 manager's found cameras
  // (with their head information) on to the search; the WK list was taken when it started.
  void OnBarSearchEnded(bool qv);

 private:
  CameraSearchHooks MakeSearchHooks();
  CZeloBar* Bar() const;
  CamSelSettings Settings() const;

  CMainFrame& frame_;
  CDocManager& manager_;
  OpenCameraProgramHooks hooks_;
  CDocumentOpens documents_;
  std::unique_ptr<CCameraSearch> search_;
  int nextNode_ = 0;
};

// The program's Open Camera while the main frame exists; null otherwise.
COpenCameraProgram* CurrentOpenCamera();
// Makes the program's Open Camera for a main frame (it goes with the frame) and gives the
// application's commands their `openCamera`.
COpenCameraProgram& AttachOpenCamera(CMainFrame& frame, CDocManager& manager, OpenCameraProgramHooks hooks = {});
// Joins Open Camera to the program at start-up: the control bar's search hooks, the
// attachment once the main frame exists, and the automatic sequence's cameras (the sequence
// service registered before it keeps its log).
void RegisterOpenCamera(OpenCameraProgramHooks hooks = {});

}  // namespace pelmora
