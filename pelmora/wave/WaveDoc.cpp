#include "pelmora/wave/WaveDoc.h"

#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "addin/common/WvadGraph.h"

#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/UiThread.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/wave/WaveHost.h"
#include "pelmora/wave/WaveLinkPane.h"
#include "pelmora/wave/WaveTabView.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace pw = platform::window;

std::string CMWaveDoc::UnreadableFileText(const std::string& path, const std::string& reason) {
  std::string heading = LoadString(kIdsCouldNotOpen);
  if (heading.empty()) heading = "Could not open file.";
  std::string label = LoadString(kIdsWaveFile);
  if (label.empty()) label = "\n Wave File : ";
  return heading + label + path + (reason.empty() ? std::string() : "\n" + reason);
}

std::string CMWaveDoc::UnreadableReason(const std::string& path, const CWaveDataSet& data) {
  // What the file itself says first: one that cannot be read or holds nothing.
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (!ec && size == 0) return LoadString(kIdsWaveFileEmpty);
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    std::fclose(f);
  } else {
    return FormatText(LoadString(kIdsWaveFileUnreadable).c_str(), std::strerror(errno));
  }
  switch (data.GetLoadFailure()) {
    case CWaveDataSet::LoadFailure::kNoAddin: return LoadString(kIdsNoWaveAddin);
    case CWaveDataSet::LoadFailure::kRefused:
      return data.GetLoadFailureDetail().empty()
                 ? LoadString(kIdsNotWaveFile)
                 : FormatText(LoadString(kIdsNotWaveFileBecause).c_str(), data.GetLoadFailureDetail().c_str());
    case CWaveDataSet::LoadFailure::kNoBlock: return LoadString(kIdsNoWaveBlock);
    case CWaveDataSet::LoadFailure::kNone: break;
  }
  return {};
}

WaveAddinFinder& CMWaveDoc::Finder() {
  static WaveAddinFinder finder;
  return finder;
}

CMWaveDoc::CMWaveDoc() = default;

CMWaveDoc::~CMWaveDoc() {
  if (data_) {
    CWaveDataSet* data = data_;
    data_ = nullptr;
    data->Detach(this);
  }
}

CMWaveTabView* CMWaveDoc::Pane() const {
  auto* frame = dynamic_cast<CMWaveChildFrame*>(GetViewFrame());
  return frame ? frame->Pane() : nullptr;
}

bool CMWaveDoc::OnOpenDocument(const std::string& path) {
  fileOpened = 0;
  SetFileName(path, false);
  // The item list's Type column gives a file's extension.
  SetTypeText(extensionNoDot);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    std::string text = LoadString(kIdsFileNotExist);
    if (text.empty()) text = "The specified file does not exist.\n%s";
    pw::messageBox(FormatText(text.c_str(), path.c_str()), "", pw::MB_OK | pw::MB_ICONWARNING);
    return false;
  }
  WaveAddinFinder finder = Finder();
  if (!finder) {
    if (const CWaveAddinHost* host = WaveAddinHost()) finder = host->Finder();
  }
  auto data = std::make_unique<CWaveDataSet>(finder);
  if (data->LoadFromFile(path) == 0 || data->GetBlockCount() <= 0) {
    // A damaged file (cut short, not a waveform file) or one without a block: the user is told
    // and the error log gets the box; no window opens.
    pw::messageBox(UnreadableFileText(path, UnreadableReason(path, *data)), "", pw::MB_OK | pw::MB_ICONWARNING);
    return false;
  }
  data->EnsureGraphConfig(ApplicationGraphDefaults());
  JoinWaveDataSetToProgram(*data);
  SetTitle(fileTitle);
  fileOpened = 1;
  data_ = data.release();
  data_->Attach(this);
  // The document's own link to its data: recordings of its name, or dropped on it, share it.
  AttachWaveLink(new CWaveLink(data_));
  const WaveBlockAccessor first = data_->Block(0);
  SetFrameRate(first.SamplingRate() > 0 ? first.SamplingRate() : 1000);
  SetFirstPos({0, first.FirstSample()});
  SetLastPos({0, first.LastSample()});
  SetRangeStart({0, first.FirstSample()});
  SetRangeEnd({0, first.LastSample()});
  currentPos.store({0, first.FirstSample()});
  if (CMWaveTabView* pane = Pane()) {
    ApplyApplicationGraphOptions();
    pane->SetWaveData(data_);
  }
  if (CLuvexChildFrame* frame = GetViewFrame()) {
    frame->HideGraph(1);
    frame->ShowGraph();
  }
  return true;
}

void CMWaveDoc::SetPathName(const std::string& path) {
  CLuvexDoc::SetPathName(path);
  SetTitle(fileTitle);
}

void CMWaveDoc::OnCloseDocument() {
  if (CMWaveTabView* pane = Pane()) pane->ClearWaveData();
  if (data_) {
    CWaveDataSet* data = data_;
    data_ = nullptr;
    data->Detach(this);
  }
  CLuvexDoc::OnCloseDocument();
}

bool CMWaveDoc::GetImageSize(int* w, int* h) const {
  *w = 0;
  *h = 0;
  return true;
}

bool CMWaveDoc::GetWaveTime(double& time) const {
  CMWaveTabView* pane = Pane();
  if (!data_ || !pane || !pane->GraphView()) return false;
  time = PositionTime(GetCurrentPos());
  return true;
}

double CMWaveDoc::FrameToTime(int32_t frame, int rate) const { return addin::SamplesToSeconds(frame, rate) * 1000.0; }

int32_t CMWaveDoc::TimeToFrame(double ms, int rate) const {
  return static_cast<int32_t>(std::clamp<std::int64_t>(SecondsToSamples(ms / 1000.0, rate), INT32_MIN, INT32_MAX));
}

std::int32_t CMWaveDoc::FrameAtTime(double milliseconds) const {
  const std::int64_t frame = TimeToFrame(milliseconds, GetFrameRate());
  const std::int64_t first = GetFirstPos().frame;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::max(frame, first), INT32_MIN, INT32_MAX));
}

int CMWaveDoc::SetCurrentPos(const FramePos& pos) {
  const int result = CLuvexDoc::SetCurrentPos(pos);
  if (CMWaveTabView* pane = Pane()) pane->OnDocumentPosition(pos);
  return result;
}

void CMWaveDoc::JumpToFrame(std::int16_t block, std::int32_t frame) {
  SetCurrentPos({block, std::clamp(frame, GetFirstPos().frame, GetLastPos().frame)});
  UpdateAllViews(nullptr);
}

void CMWaveDoc::OnBeforePlay() {
  if (CMWaveTabView* pane = Pane()) pane->BeginPlay();
}

void CMWaveDoc::OnPlayStopped() {
  // The playback thread reports its end too: the pane hears of it on the user-interface thread.
  auto endPlay = [this] {
    if (CMWaveTabView* pane = Pane()) pane->EndPlay();
  };
  if (IsUiThread()) endPlay();
  else PostToUi(aliveToken(), endPlay);
}

void CMWaveDoc::UpdateWaveViews(int flags) {
  FollowSampleNumbers();
  if (CMWaveTabView* pane = Pane()) pane->Refresh(flags);
}

void CMWaveDoc::FollowSampleNumbers() {
  // A recording sharing the data set may move its T=0, which renumbers the samples: the
  // document's positions move with them and stay on the same samples.
  if (!data_) return;
  const WaveBlockAccessor first = data_->Block(0);
  const std::int64_t shift = std::int64_t{first.FirstSample()} - GetFirstPos().frame;
  if (shift == 0) return;
  auto moved = [shift](FramePos pos) {
    pos.frame = static_cast<std::int32_t>(std::clamp<std::int64_t>(pos.frame + shift, INT32_MIN, INT32_MAX));
    return pos;
  };
  SetFirstPos({0, first.FirstSample()});
  SetLastPos({0, first.LastSample()});
  SetRangeStart(moved(GetRangeStart()));
  SetRangeEnd(moved(GetRangeEnd()));
  currentPos.store(moved(GetCurrentPos()));
}

CMWaveChildFrame::CMWaveChildFrame(QWidget* parent) : CLuvexChildFrame(parent) {
  OnUpdateCommand(ID_FRAME_COUNTER, [this](CCmdUI& ui) {
    CLuvexDoc* doc = GetActiveLuvexDoc();
    ui.Enable(doc != nullptr);
    if (doc) ui.SetCheck(doc->GetFrameDisplayMode() == 0);
  });
}

bool CMWaveChildFrame::OnCreateClient(CCreateContext& context) {
  if (!CLuvexChildFrame::OnCreateClient(context)) return false;
  QWidget* host = GraphPane();
  if (!host) return true;
  auto* layout = new QVBoxLayout(host);
  layout->setContentsMargins(0, 0, 0, 0);
  CMWaveDoc* doc = dynamic_cast<CMWaveDoc*>(context.document);
  pane_ = new CMWaveTabView(doc, host);
  layout->addWidget(pane_);
  return true;
}

void CMWaveChildFrame::RefreshDocument(CLuvexDoc* document) {
  CLuvexChildFrame::RefreshDocument(document);
  if (!document || !pane_) return;
  QPointer<CMWaveTabView> pane = pane_;
  const FramePos pos = document->GetCurrentPos();
  SendToUi([pane, pos] {
    if (pane) pane->OnDocumentPosition(pos);
  });
}

void CMWaveView::OnUpdate(CView* sender, std::intptr_t hint) {
  CLuvexView::OnUpdate(sender, hint);
  auto* doc = dynamic_cast<CMWaveDoc*>(GetLuvexDocument());
  if (doc && doc->Pane()) doc->Pane()->OnDocumentPosition(doc->GetCurrentPos());
}

void CMWaveView::OnInitialUpdate() {
  CReticleView::OnInitialUpdate();
  if (CLuvexDoc* doc = GetLuvexDocument()) doc->CreatePlayThread();
}

DocKind WaveDocKind() {
  DocKind kind;
  kind.createDocument = [] { return std::make_unique<CMWaveDoc>(); };
  kind.createFrame = [] { return new CMWaveChildFrame(); };
  kind.createView = [] { return new CMWaveView(); };
  return kind;
}

void RegisterWaveDocuments(CDocManager& manager) { manager.SetDocumentKind(kTmplWave, WaveDocKind()); }

}  // namespace pelmora
