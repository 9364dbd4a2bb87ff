#include "pelmora/app/wiring/DocumentOpen.h"
#include "pelmora/shell/QuorvelApp.h"

#include <array>

#include "pelmora/appimages/CompositeEntry.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/DocTemplate.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "pelmora/pkvdfiles/PkvdFcClient.h"
#include "pelmora/shell/OpenCameraDocs.h"

namespace pelmora {

namespace {

constexpr int kLastCameraTemplate = kTmplZelo;

// Puts the values in place for one open and the defaults back afterwards, however it ends.
class PendingOpenScope {
 public:
  explicit PendingOpenScope(const PendingOpenParams& params) { CurrentPendingOpenParams() = params; }
  ~PendingOpenScope() { CurrentPendingOpenParams() = PendingOpenParams{}; }
  PendingOpenScope(const PendingOpenScope&) = delete;
  PendingOpenScope& operator=(const PendingOpenScope&) = delete;
};

// Gives a document the colour set of its type; false (the document unchanged) when there is
// none.
bool ApplyDocColours(const ModeColorMap& colours, CLuvexDoc& doc) {
  const std::string name = TypeColourName(doc.GetDocType());
  std::array<ColorRef, 5> set{};
  if (name.empty() || !GetTypeColours(colours, name, set)) return false;
  for (size_t i = 0; i < set.size(); ++i) doc.listColors[i] = set[i];
  return true;
}

void ShowDocumentFrame(CLuvexDoc& doc) {
  // As a template shows a document it opens visible: shown and made the active window.
  if (CLuvexChildFrame* frame = doc.GetViewFrame(); frame && !frame->isVisible()) frame->ActivateFrame();
}

}  // namespace

bool CQuorvelApp::ApplyDocColours(CLuvexDoc& doc) const { return pelmora::ApplyDocColours(options.modeColors, doc); }

PendingOpenParams& CurrentPendingOpenParams() {
  static PendingOpenParams params;
  return params;
}

CDocumentOpens::CDocumentOpens(CDocManager& manager, std::function<const ModeColorMap&()> colours,
                               std::string optionsPath)
    : manager_(manager), colours_(std::move(colours)), optionsPath_(std::move(optionsPath)) {}

CDevCtlDoc* CDocumentOpens::OpenCameraDoc(int templateIndex, const CTormavexJdtblParam& entry) {
  if (templateIndex < 0 || templateIndex > kLastCameraTemplate) return nullptr;
  CDocTemplate* docTemplate = manager_.GetTemplate(templateIndex);
  if (docTemplate == nullptr || manager_.IndexOfTemplate(docTemplate) != templateIndex) return nullptr;
  CDocument* made = docTemplate->OpenDocumentFile(std::string(), false);
  auto* doc = dynamic_cast<CDevCtlDoc*>(made);
  if (doc == nullptr) {
    // A template whose kind is no camera document: nothing of it stays open.
    if (made) docTemplate->CloseDocument(made);
    return nullptr;
  }
  if (colours_) ApplyDocColours(colours_(), *doc);
  CTormavexJdTblCmpst composite(entry);
  if (!optionsPath_.empty()) composite.LoadSettings(optionsPath_);
  // The document takes the entry as its camera (its name, title and list row with it).
  doc->SetComposite(composite);
  ShowDocumentFrame(*doc);
  return doc;
}

CLuvexDoc* CDocumentOpens::OpenFileDoc(int templateIndex, const std::string& path) {
  if (templateIndex != kTmplAvi && (templateIndex < kTmplBmp || templateIndex > kTmplWave)) return nullptr;
  CDocTemplate* docTemplate = manager_.GetTemplate(templateIndex);
  if (docTemplate == nullptr || manager_.IndexOfTemplate(docTemplate) != templateIndex) return nullptr;
  auto* doc = dynamic_cast<CLuvexDoc*>(docTemplate->OpenDocumentFile(path, true));
  if (doc == nullptr) return nullptr;
  if (colours_) ApplyDocColours(colours_(), *doc);
  doc->RefreshAtCurrentPos(0);
  return doc;
}

bool CDocumentOpens::IsRecordingOpen(const std::string& path) const {
  std::vector<CLuvexDoc*> open;
  manager_.GetDocumentsOfType(kTmplPkvd, open);
  for (const CLuvexDoc* doc : open) {
    const std::string other = doc->GetFullPath();
    if (other.empty()) continue;
    if (other == path || CPkvdFcClient::IsSameRecording(other, path)) return true;
  }
  return false;
}

CLuvexDoc* CDocumentOpens::OpenRecordedFile(const RecordedFileRequest& request) {
  if (request.path.empty() || IsRecordingOpen(request.path)) return nullptr;
  CDocTemplate* docTemplate = manager_.GetTemplate(kTmplPkvd);
  if (docTemplate == nullptr || manager_.IndexOfTemplate(docTemplate) != kTmplPkvd) return nullptr;
  CDocument* made = nullptr;
  {
    PendingOpenScope pending(request.params);
    made = docTemplate->OpenDocumentFile(request.path, request.visible);
  }
  auto* doc = dynamic_cast<CLuvexDoc*>(made);
  if (doc == nullptr) return nullptr;
  if (colours_) ApplyDocColours(colours_(), *doc);
  if (auto* recording = dynamic_cast<CPkvdDoc*>(doc); recording && request.hasOrientation)
    recording->SetOrientation(request.orientation.angle, request.orientation.topBottom,
                              request.orientation.leftRight);
  if (request.hasInitialPos) {
    doc->SetRangeStart(request.initialPos);
    doc->SetCurrentPos(request.initialPos);
  }
  doc->RefreshAtCurrentPos(0);
  return doc;
}

}  // namespace pelmora
