// Multi-head cameras after a change of the display: chip selections given back to the camera
// bodies, the bodies' layout displays rebuilt from their heads, and the heads' live images
// restarted into those displays.

#include <cstddef>
#include <set>
#include <tuple>

#include "pelmora/camparam/SameDataCheckStr.h"
#include "pelmora/cambar/BarTextFormat.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtlDoc.h"

namespace pelmora {

namespace {

bool IsConnectedLayoutHead(CDevCtlDoc* doc) {
  return doc != nullptr && doc->m_tableEntry.IsQvSeries() && CZeloBar::IsMultiHeadDoc(doc) &&
         doc->IsCameraConnected();
}

}  // namespace

void CZeloBar::KeepChipSelection(CDevCtlDoc* doc, const CChpSelParam& selection) {
  if (doc == nullptr) return;
  m_chipSelDocs.push_back(doc);
  m_chipSelSaved.push_back(selection);
}

void CZeloBar::ForgetChipSelection(CDevCtlDoc* doc) {
  for (size_t i = m_chipSelDocs.size(); i-- > 0;) {
    if (m_chipSelDocs[i] != doc) continue;
    m_chipSelDocs.erase(m_chipSelDocs.begin() + static_cast<std::ptrdiff_t>(i));
    if (i < m_chipSelSaved.size())
      m_chipSelSaved.erase(m_chipSelSaved.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void CZeloBar::RestoreChipSelections() {
  // A document closed since its selection was kept is no longer registered: it is left alone.
  CSameDataCheckStr bodies;
  for (size_t i = 0; i < m_chipSelDocs.size() && i < m_chipSelSaved.size(); ++i) {
    CDevCtlDoc* doc = m_chipSelDocs[i];
    if (!IsRegisteredCameraDoc(doc) || !doc->IsCameraConnected() || !IsMultiHeadDoc(doc)) continue;
    if (!bodies.Add(doc->m_tableEntry.devType, doc->m_tableEntry.cid)) continue;
    if (!doc->SetChipSelectionParam(m_chipSelSaved[i]))
      AddWarnings({cambar::FormatBarText("[%s] chip selection %s was refused",
                                         {doc->GetDisplayName(), m_chipSelSaved[i].Format()})});
  }
  m_chipSelDocs.clear();
  m_chipSelSaved.clear();
}

void CZeloBar::UpdateHeadLayouts() {
  std::vector<CDevCtlDoc*> docs;
  GetQvDocs(docs);
  std::set<std::tuple<std::string, std::string, std::string>> bodies;
  for (CDevCtlDoc* doc : docs) {
    if (!IsConnectedLayoutHead(doc)) continue;
    doc->RefreshHeadSettings();
    const std::string& devType = doc->m_tableEntry.devType;
    const std::string& cid = doc->m_tableEntry.cid;
    const std::string version = doc->GetDeviceVersionText();
    if (!bodies.emplace(devType, cid, version).second) continue;
    CTormavexJdTbl heads;
    doc->BuildChannelTable(heads);
    heads.RenameAll(m_cameraTable2);
    UpdateLayoutBitmap(devType, cid, version, doc->GetChipSelection(), heads);
  }
}

void CZeloBar::RestartHeadLive() {
  std::vector<CDevCtlDoc*> docs;
  GetQvDocs(docs);
  CSameDataCheckStr bodies;
  for (CDevCtlDoc* doc : docs) {
    if (!IsConnectedLayoutHead(doc) || !doc->ShowsImage()) continue;
    doc->RestartLiveImage();
    // The picture the document shows now stands in the head's cell until its next live image.
    const std::shared_ptr<platform::gdi::Bitmap> picture = doc->GetFrameBitmapShared();
    const std::string& devType = doc->m_tableEntry.devType;
    const std::string& cid = doc->m_tableEntry.cid;
    if (bodies.Add(devType, cid)) ResetLayoutHeads(devType, cid);
    DrawLayoutHead(devType, cid, doc->m_tableEntry.camNo, picture.get(), std::string(), false);
    if (ICameraChildFrame* frame = m_hosts.frameOf ? m_hosts.frameOf(*doc) : nullptr) frame->Redraw();
  }
}

}  // namespace pelmora
