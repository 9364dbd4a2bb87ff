// CLuvexDoc: the link to the waveform file recorded beside the document.
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/FrameCommands.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/docview/UiThread.h"
#include "pelmora/docview/WaveLink.h"

namespace pelmora {

namespace {

bool SameWaveName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

}  // namespace

WaveLinkServices& waveLinkServices() {
  static WaveLinkServices services;
  return services;
}

void CLuvexDoc::ListWaveCandidates(std::vector<std::string>& list) const {
  GetRelatedFileNames(waveLinkServices().extension, list);
}

void CLuvexDoc::GetRelatedFileNames(const std::string& extension, std::vector<std::string>& list) const {
  const std::string ext = "." + extension;
  const std::string folder = drive + directory;
  auto add = [&](const std::string& title) {
    list.push_back(folder + title + ext);
    list.push_back(folder + title + "_all" + ext);
  };
  if (fileTitle.empty()) return;
  add(fileTitle);
  const std::size_t underscore = fileTitle.find('_');
  if (underscore != std::string::npos) add(fileTitle.substr(0, underscore));
}

int CLuvexDoc::AttachWaveLink(IWaveLink* link) {
  if (!link) return 0;
  waveLink = link;
  return link->Attach(this);
}

void CLuvexDoc::DetachWaveLink() {
  if (!waveLink) return;
  IWaveLink* link = waveLink;
  waveLink = nullptr;
  link->Detach(this);
}

IWaveLink* CLuvexDoc::CreateWaveLink(const std::string& name) {
  // The pane lets go of the old data before the link may delete it.
  ReleaseWaveLink();
  const auto& open = waveLinkServices().open;
  return open ? open(name) : nullptr;
}

void RedrawDocumentGraphs(const std::vector<CLuvexDoc*>& documents) {
  for (CLuvexDoc* doc : documents) {
    if (IWaveGraphPane* pane = doc ? doc->GetWavePane() : nullptr) pane->Redraw();
  }
}

IWaveGraphPane* CLuvexDoc::GetWavePane() const {
  CLuvexChildFrame* frame = GetViewFrame();
  return frame ? frame->WavePane() : nullptr;
}

void CLuvexDoc::LinkWaveToFrame(IWaveLink* link) {
  CLuvexChildFrame* frame = GetViewFrame();
  if (!frame || !link) return;
  if (waveLink && waveLink != link) ReleaseWaveLink();
  if (waveLink != link) AttachWaveLink(link);
  frame->AttachWaveToPane(link);
}

void CLuvexDoc::ReleaseWaveLink() {
  if (IWaveGraphPane* pane = GetWavePane()) pane->ShowLink(nullptr);
  DetachWaveLink();
}

bool CLuvexDoc::GetWaveTime(double& time) const {
  // The playback thread asks while the graph drives playback: the graph windows are read on the
  // user-interface thread, which may be redrawing (and re-creating) them.
  bool found = false;
  double cursor = 0.0;
  SendToUi([this, &found, &cursor] {
    IWaveGraphPane* pane = waveLink ? GetWavePane() : nullptr;
    found = pane && pane->GetCursorTime(cursor);
  });
  if (found) time = cursor;
  return found;
}

void CLuvexDoc::SetWaveTime(double t) {
  if (waveLink) waveLink->SetTime(t);
}

void CLuvexDoc::ClearWaveTime() {
  if (waveLink) waveLink->Reset();
}

void CLuvexDoc::GetWaveName(std::string& out) const { out = waveLink ? waveLink->GetName() : std::string(); }

void CLuvexDoc::ShowWavePosition(const FramePos& pos) {
  if (IWaveGraphPane* pane = waveLink ? GetWavePane() : nullptr) pane->ShowPosition(pos);
}

void CLuvexDoc::UpdateWaveGraph() {
  if (IWaveGraphPane* pane = waveLink ? GetWavePane() : nullptr) pane->UpdateGraph();
}

void CLuvexDoc::SetWaveCursor(int flags) {
  if (IWaveGraphPane* pane = waveLink ? GetWavePane() : nullptr) pane->Refresh(flags);
}

void CLuvexDoc::OnBeforePlay() {
  if (IWaveGraphPane* pane = waveLink ? GetWavePane() : nullptr) pane->BeginPlay();
}

void CLuvexDoc::OnPlayStopped() {
  // The playback thread reports its end too: the pane hears of it on the user-interface thread.
  auto endPlay = [this] {
    if (IWaveGraphPane* pane = waveLink ? GetWavePane() : nullptr) pane->EndPlay();
  };
  if (IsUiThread()) endPlay();
  else PostToUi(aliveToken(), endPlay);
}

IWaveLink* CLuvexDoc::FindOpenWaveLink(const std::vector<std::string>& names) const {
  CDocManager* manager = CDocManager::Get();
  if (!manager) return nullptr;
  for (CLuvexDoc* doc : manager->AllDocuments()) {
    if (doc == this || !doc->waveLink) continue;
    const std::string linked = doc->waveLink->GetName();
    for (const std::string& name : names)
      if (SameWaveName(linked, name)) return doc->waveLink;
  }
  return nullptr;
}

void CLuvexDoc::LinkWaveDocument() {
  if (!UsesWaveLink() || !GetViewFrame()) return;
  // Files dropped on a waveform document show that waveform.
  CDocManager* manager = CDocManager::Get();
  if (auto* commands = manager ? dynamic_cast<IFrameCommands*>(manager->MainFrameCommands()) : nullptr) {
    if (IWaveLink* dropped = commands->GetDropWaveLink()) {
      LinkWaveToFrame(dropped);
      return;
    }
  }
  std::vector<std::string> candidates;
  ListWaveCandidates(candidates);
  if (candidates.empty()) return;
  if (IWaveLink* open = FindOpenWaveLink(candidates)) {
    LinkWaveToFrame(open);
    return;
  }
  std::vector<std::string> existing;
  for (const std::string& c : candidates) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(c, ec) && std::find(existing.begin(), existing.end(), c) == existing.end())
      existing.push_back(c);
  }
  std::string name;
  if (existing.size() == 1) {
    name = existing.front();
  } else if (existing.size() > 1) {
    const auto& choose = waveLinkServices().choose;
    if (!choose || !choose(existing, name)) return;
  }
  if (name.empty()) return;
  if (IWaveLink* link = CreateWaveLink(name)) LinkWaveToFrameAndShow(link);
}

IWaveLink* CLuvexDoc::LinkWaveFile(const std::string& path) {
  IWaveLink* link = FindOpenWaveLink({path});
  if (!link) link = CreateWaveLink(path);
  if (link) LinkWaveToFrame(link);
  return link;
}

bool CLuvexDoc::TakeNewWaveFile(const std::string& path) {
  if (waveLink || !UsesWaveLink() || !GetViewFrame()) return false;
  std::vector<std::string> candidates;
  ListWaveCandidates(candidates);
  const bool own = std::any_of(candidates.begin(), candidates.end(),
                               [&path](const std::string& c) { return SameWaveName(c, path); });
  return own && LinkWaveFile(path) != nullptr;
}

}  // namespace pelmora
