#include "pelmora/shell/CameraSearch.h"

#include <cstdlib>

#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {

// Connection-entry items the automatic sequence reads.
enum ConnectItem : int { kItemName = 0, kItemIp = 1, kItemId = 2, kItemDevType = 3, kItemPort = 4, kItemCamType = 7 };

std::string ItemText(const CConnectParam& p, int n) {
  const char* text = p.GetItem(n);
  return text ? text : "";
}

}  // namespace

void CCameraSearch::OnOpenCamera() {
  if (hooks_.checkNetwork && !hooks_.checkNetwork()) return;
  const bool connected = hooks_.anyCameraConnected && hooks_.anyCameraConnected();
  if (hooks_.unsavedDataCancelled && hooks_.unsavedDataCancelled()) return;
  if (hooks_.enableDialogBar) hooks_.enableDialogBar(false);
  if (connected) {
    // The bar starts the search once it has closed its cameras.
    selectionPending_ = true;
    restoreBar_ = true;
    if (hooks_.closeCamerasThenSearch) hooks_.closeCamerasThenSearch();
    return;
  }
  if (hooks_.showMessage) hooks_.showMessage(LoadString(kSearchMessageId));
  StartCameraSearch();
}

void CCameraSearch::StartCameraSearch() {
  searchResult_ = false;
  searchRunning_ = false;
  foundV5_.clear();
  foundV6_.clear();
  selectionPending_ = false;
  searchRunning_ = true;
  if (hooks_.startSearchTimer) hooks_.startSearchTimer();
  if (hooks_.searchV6) {
    std::vector<CZeloV6Device> v6 = hooks_.searchV6();
    StoreFoundV6Cameras(v6);
  }
  const int started = hooks_.startV5Search ? hooks_.startV5Search() : 2;
  if (started != 0) {
    // No V5 head to inquire, or a V5 node still connected: no search end would ever come, so
    // the search ends at once with what was found without an inquiry.
    if (hooks_.stopSearchTimer) hooks_.stopSearchTimer();
    std::vector<CZeloV5Device> found;
    if (started == 2 && hooks_.v5FoundAtOnce) found = hooks_.v5FoundAtOnce();
    auto end = [this, found]() mutable { OnV5SearchResult(found); };
    if (hooks_.post) hooks_.post(end);
    else end();
  }
}

void CCameraSearch::StoreFoundV5Cameras(std::vector<CZeloV5Device>& found) {
  foundV5_ = std::move(found);
  found.clear();
}

void CCameraSearch::StoreFoundV6Cameras(std::vector<CZeloV6Device>& found) {
  foundV6_ = std::move(found);
  found.clear();
}

void CCameraSearch::OnV5SearchResult(std::vector<CZeloV5Device>& found) {
  searchResult_ = true;
  StoreFoundV5Cameras(found);
  OnCameraSearchEnd();
}

void CCameraSearch::OnCameraSearchEnd() {
  if (!searchResult_ || !searchRunning_) return;
  searchRunning_ = false;
  ShowCameraSelection(foundV5_, foundV6_);
}

void CCameraSearch::ShowCameraSelection(const std::vector<CZeloV5Device>& v5, const std::vector<CZeloV6Device>& v6) {
  CTormavexJdTbl table;
  const bool restore = restoreBar_;
  restoreBar_ = false;
  const bool ok = hooks_.runSelection && hooks_.runSelection(v5, v6, table);
  if (hooks_.closeMessageWindow) hooks_.closeMessageWindow();
  if (hooks_.enableDialogBar) hooks_.enableDialogBar(true);
  if (hooks_.barExists && !hooks_.barExists()) return;
  if (ok) {
    OpenCameras(table.entries);
  } else if (restore && hooks_.resumeBar) {
    hooks_.resumeBar();
  }
}

int CCameraSearch::OpenEntries(const std::vector<CTormavexJdtblParam>& entries, SeriesOrder order, int connectFlag) {
  if (hooks_.batch) hooks_.batch(true);
  if (hooks_.closeCameraDocuments && (!hooks_.anyCameraDocumentOpen || hooks_.anyCameraDocumentOpen()))
    hooks_.closeCameraDocuments();
  int opened = 0;
  for (const CTormavexJdtblParam& entry : entries) {
    const int templateIndex = ChooseCameraTemplate(entry, order);
    if (templateIndex == kNoCameraTemplate || !hooks_.openCameraDocument) continue;
    // A template that cannot make its document skips this camera only.
    CDevCtlDoc* doc = hooks_.openCameraDocument(templateIndex, entry);
    if (doc == nullptr) continue;
    ++opened;
    if (hooks_.addToBar) hooks_.addToBar(*doc);
  }
  if (hooks_.updateDocStates) hooks_.updateDocStates();
  if (hooks_.batch) hooks_.batch(false);
  if (hooks_.connectCameras) hooks_.connectCameras(connectFlag);
  return opened;
}

int CCameraSearch::OpenCameras(const std::vector<CTormavexJdtblParam>& entries) {
  const int opened = OpenEntries(entries, SeriesOrder::QvFirst, 1);
  if (hooks_.sortCameraList) hooks_.sortCameraList();
  return opened;
}

int CCameraSearch::ConnectAutoSequenceCameras(const std::vector<CConnectParam>& cameras) {
  if (cameras.empty()) return 0;
  std::vector<CTormavexJdtblParam> entries;
  for (const CConnectParam& p : cameras) {
    const std::string name = ItemText(p, kItemName), devType = ItemText(p, kItemDevType),
                      ip = ItemText(p, kItemIp);
    if (name.empty() || devType.empty() || ip.empty()) continue;
    const std::string port = ItemText(p, kItemPort);
    const std::string camType = ItemText(p, kItemCamType);
    CTormavexJdtblParam entry(name, devType, ip, ItemText(p, kItemId), 1, 0,
                              port.empty() ? -1 : std::atoi(port.c_str()), camType);
    // The camera type names a QV camera's head (P1V1, P2V2, B1S4): a head opens as the head of
    // its camera, as it does from the camera selection, and its saves are its own.
    entry.SetHeadKindFromText(camType);
    entries.push_back(entry);
  }
  return OpenEntries(entries, SeriesOrder::JdFirst, 0);
}

}  // namespace pelmora
