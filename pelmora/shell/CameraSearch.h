#pragma once
// Open Camera: the camera servers' search of the QV (V5) and WK (V6) cameras, the camera
// selection with both found lists, and one camera document per chosen camera, of the template
// its series takes; and the automatic sequence's cameras opened without asking. What the search
// reaches outside (the main frame, the control bar, the managers, the selection dialog, the
// templates) comes in through the hooks, each optional.

#include <functional>
#include <string>
#include <vector>

#include "common/CameraTable.h"
#include "common/camctl/CamDevice.h"
#include "pelmora/settings/ConnectParam.h"
#include "pelmora/shell/OpenCameraDocs.h"

namespace pelmora {

class CDevCtlDoc;

struct CameraSearchHooks {
  // The network settings of the chosen connection type; false stops Open Camera (the check
  // shows its own message).
  std::function<bool()> checkNetwork;
  // Whether any camera is connected (the control bar's test).
  std::function<bool()> anyCameraConnected;
  // The main frame's question about unsaved camera data; true when the user cancelled.
  std::function<bool()> unsavedDataCancelled;
  // The main frame's dialog bar.
  std::function<void(bool enable)> enableDialogBar;
  // Lets the bar close its cameras; the bar starts the search when they are closed.
  std::function<void()> closeCamerasThenSearch;
  // Shows a text in the main frame's message window and brings it up; closes it.
  std::function<void(const std::string&)> showMessage;
  std::function<void()> closeMessageWindow;
  // The bar's search time-out (timer 111); its tick ends the V5 search. A search that ends at
  // once stops it: a later tick would end the searches of the cameras opened meanwhile.
  std::function<void()> startSearchTimer;
  std::function<void()> stopSearchTimer;
  // The V5 manager's search-and-connect: 0 started (its end comes later), 1 a node already
  // connected, 2 no camera head to inquire. Anything but 0 ends the search at once: after 2
  // with what `v5FoundAtOnce` answers (none when unset), after 1 with no V5 camera.
  std::function<int()> startV5Search;
  std::function<std::vector<CZeloV5Device>()> v5FoundAtOnce;
  // The V6 manager's search: the found camera heads.
  std::function<std::vector<CZeloV6Device>()> searchV6;
  // Runs a call after the current one returns (the posted search end).
  std::function<void(std::function<void()>)> post;
  // Runs the camera selection modally with both found lists; true on OK with the chosen
  // cameras in `table`.
  std::function<bool(const std::vector<CZeloV5Device>&, const std::vector<CZeloV6Device>&, CTormavexJdTbl& table)>
      runSelection;
  // Whether the control bar's window still exists; lets it resume after a cancelled selection.
  std::function<bool()> barExists;
  std::function<void()> resumeBar;
  // The camera documents: whether any is open, closing them all.
  std::function<bool()> anyCameraDocumentOpen;
  std::function<void()> closeCameraDocuments;
  // Opens one camera document of a template for an entry (untitled, hidden, colours applied,
  // composite handed over and started); null when the template could not make it.
  std::function<CDevCtlDoc*(int templateIndex, const CTormavexJdtblParam& entry)> openCameraDocument;
  // Hands an opened document to the control bar.
  std::function<void(CDevCtlDoc&)> addToBar;
  // Wait cursor and redraw of the main frame's client area around a batch.
  std::function<void(bool begin)> batch;
  // After a batch: the bar's document states, its connection of the opened cameras (flag), and
  // the camera list bar's sort (mode 5).
  std::function<void()> updateDocStates;
  std::function<void(int flag)> connectCameras;
  std::function<void()> sortCameraList;
};

class CCameraSearch {
 public:
  static constexpr int kSearchMessageId = 4113;  // "search a camera."

  explicit CCameraSearch(CameraSearchHooks hooks) : hooks_(std::move(hooks)) {}

  // The Open Camera command.
  void OnOpenCamera();
  // Clears the flags and lists, starts the time-out and the V6 and V5 searches.
  void StartCameraSearch();
  // Each replaces its list by the given one, which is emptied.
  void StoreFoundV5Cameras(std::vector<CZeloV5Device>& found);
  void StoreFoundV6Cameras(std::vector<CZeloV6Device>& found);
  // The V5 result arrived (the bar stopped its time-out and stored the list).
  void OnV5SearchResult(std::vector<CZeloV5Device>& found);
  // Shows the selection once the V5 result arrived for a running search.
  void OnCameraSearchEnd();
  void ShowCameraSelection(const std::vector<CZeloV5Device>& v5, const std::vector<CZeloV6Device>& v6);
  // One document per entry of its template (Open Camera's series order); the documents opened.
  int OpenCameras(const std::vector<CTormavexJdtblParam>& entries);
  // The start-up connection list's cameras, opened and connected without a selection; the
  // documents opened.
  int ConnectAutoSequenceCameras(const std::vector<CConnectParam>& cameras);

  // Marks of the main frame: a selection is pending after the bar closed its cameras, and the
  // bar is to be resumed when the selection is cancelled.
  bool SelectionPending() const { return selectionPending_; }
  bool RestoreBarMark() const { return restoreBar_; }
  bool SearchRunning() const { return searchRunning_; }
  bool SearchResult() const { return searchResult_; }
  const std::vector<CZeloV5Device>& FoundV5() const { return foundV5_; }
  const std::vector<CZeloV6Device>& FoundV6() const { return foundV6_; }

 private:
  int OpenEntries(const std::vector<CTormavexJdtblParam>& entries, SeriesOrder order, int connectFlag);

  CameraSearchHooks hooks_;
  std::vector<CZeloV5Device> foundV5_;
  std::vector<CZeloV6Device> foundV6_;
  bool searchResult_ = false;
  bool searchRunning_ = false;
  bool selectionPending_ = false;
  bool restoreBar_ = false;
};

}  // namespace pelmora
