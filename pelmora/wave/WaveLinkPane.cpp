#include "pelmora/wave/WaveLinkPane.h"

#include <QDialog>

#include <algorithm>

#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/docview/src/DocServices.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/wave/GraphCtrlBar.h"
#include "pelmora/wave/GraphDrawer.h"
#include "pelmora/wave/GraphSettingsDlg.h"
#include "pelmora/wave/WaveDoc.h"
#include "pelmora/wave/WaveFileSelect.h"
#include "pelmora/wave/WaveGraphView.h"
#include "pelmora/wave/WaveHost.h"
#include "pelmora/wave/WaveListTable.h"
#include "pelmora/wave/WaveListView.h"
#include "pelmora/wave/WaveTabView.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

// Tells the panes of one linked document that the data set changed.
class CWaveLink::DocumentListener : public IWaveDataListener {
 public:
  explicit DocumentListener(CLuvexDoc* document) : document_(document) {}
  void UpdateWaveViews(int flags) override { document_->SetWaveCursor(flags); }

 private:
  CLuvexDoc* document_;
};

CWaveLink::CWaveLink(CWaveDataSet* data) : data_(data) {}

CWaveLink::~CWaveLink() = default;

CWaveLink* CWaveLink::Open(const std::string& path, const WaveAddinFinder& finder, std::string* why) {
  auto data = std::make_unique<CWaveDataSet>(finder);
  if (data->LoadFromFile(path) == 0 || data->GetBlockCount() <= 0) {
    if (why) *why = CMWaveDoc::UnreadableReason(path, *data);
    return nullptr;
  }
  data->EnsureGraphConfig(ApplicationGraphDefaults());
  JoinWaveDataSetToProgram(*data);
  return new CWaveLink(data.release());
}

int CWaveLink::Attach(CLuvexDoc* document) {
  auto& listener = listeners_[document];
  if (!listener) {
    listener = std::make_unique<DocumentListener>(document);
    data_->Attach(listener.get());
  }
  return static_cast<int>(listeners_.size());
}

int CWaveLink::Detach(CLuvexDoc* document) {
  const auto it = listeners_.find(document);
  if (it == listeners_.end()) return static_cast<int>(listeners_.size());
  std::unique_ptr<DocumentListener> listener = std::move(it->second);
  listeners_.erase(it);
  const int remaining = static_cast<int>(listeners_.size());
  // The data set writes itself back and goes with its last document.
  if (data_->Detach(listener.get()) == 0) data_ = nullptr;
  if (remaining == 0) delete this;
  return remaining;
}

void CWaveLink::SetTime(double milliseconds) {
  if (data_ && data_->SetTimeZero(milliseconds)) data_->RefreshViews();
}

void CWaveLink::SetTimeOriginSample(std::int32_t sample) {
  if (data_ && data_->SetTimeZeroSample(sample)) data_->RefreshViews();
}

void CWaveLink::Reset() {
  if (data_ && data_->ResetTimeZero()) data_->RefreshViews();
}

int CWaveLink::ApplyGraphSetting(const GraphConfig& setting) {
  if (!data_) return 0;
  const int result = data_->ReplaceGraphConfig(0, setting);
  data_->RefreshViews();
  return result;
}

int CLuvexWaveDocument::DocType() const { return doc_->GetDocType(); }

bool CLuvexWaveDocument::HasFrames() const { return doc_->GetDocType() != 13; }

FramePos CLuvexWaveDocument::CurrentPos() const { return doc_->GetCurrentPos(); }

double CLuvexWaveDocument::PositionTime(const FramePos& pos) const { return doc_->PositionTime(pos); }

std::int32_t CLuvexWaveDocument::FrameAtTime(double milliseconds) const {
  return std::max(doc_->TimeToFrame(milliseconds, doc_->GetFrameRate()), doc_->GetFirstPos().frame);
}

bool CLuvexWaveDocument::IsPlaying() const { return doc_->IsPlayActive(); }

int CLuvexWaveDocument::FrameDisplayMode() const { return doc_->GetFrameDisplayMode(); }

int CLuvexWaveDocument::TickSource() const { return doc_->frameDriven.load(); }

void CLuvexWaveDocument::JumpToFrame(std::int16_t block, std::int32_t frame) {
  const FramePos pos{block, std::clamp(frame, doc_->GetFirstPos().frame, doc_->GetLastPos().frame)};
  if (CLuvexChildFrame* frameWnd = doc_->GetViewFrame()) frameWnd->ShowFrameAt(doc_, pos);
  else doc_->SetCurrentPos(pos);
}

CWaveLinkPane::CWaveLinkPane(CLuvexChildFrame& frame, QWidget* host)
    : frame_(frame), tabView_(new CMWaveTabView(nullptr, host)) {}

CWaveLinkPane::~CWaveLinkPane() = default;

QWidget* CWaveLinkPane::Widget() { return tabView_; }

void CWaveLinkPane::ShowLink(IWaveLink* link) {
  auto* waveLink = dynamic_cast<CWaveLink*>(link);
  CLuvexDoc* doc = frame_.GetActiveLuvexDoc();
  shown_ = nullptr;
  link_ = nullptr;
  if (!waveLink || !waveLink->Data() || !doc) {
    // The document may be going: the views forget it with the data.
    tabView_->ClearWaveData();
    tabView_->SetDocument(nullptr);
    document_.reset();
    return;
  }
  shown_ = waveLink->Data();
  link_ = waveLink;
  ApplyApplicationGraphOptions();
  document_ = std::make_unique<CLuvexWaveDocument>(doc);
  tabView_->SetDocument(document_.get());
  tabView_->SetWaveData(waveLink->Data());
  tabView_->SyncToDocument();
}

void CWaveLinkPane::ShowLinks(const std::vector<std::pair<IWaveLink*, std::uint32_t>>& links) {
  std::vector<WaveEntry> entries;
  for (const auto& [link, colour] : links) {
    auto* waveLink = dynamic_cast<CWaveLink*>(link);
    if (waveLink && waveLink->Data()) entries.push_back({waveLink->Data(), colour});
  }
  CLuvexDoc* doc = frame_.GetActiveLuvexDoc();
  if (entries.empty() || !doc) {
    ShowLink(nullptr);
    return;
  }
  // Several data sets: no single link for the settings dialog.
  shown_ = nullptr;
  link_ = nullptr;
  ApplyApplicationGraphOptions();
  document_ = std::make_unique<CLuvexWaveDocument>(doc);
  tabView_->SetDocument(document_.get());
  tabView_->SetWaveDataList(entries);
  tabView_->SyncToDocument();
}

bool CWaveLinkPane::GetCursorTime(double& milliseconds) const {
  if (!tabView_->GraphView() || tabView_->GraphView()->Graphs().empty()) return false;
  milliseconds = tabView_->GraphView()->GetCursorTime();
  return true;
}

void CWaveLinkPane::ShowPosition(const FramePos& pos) { tabView_->OnDocumentPosition(pos); }

void CWaveLinkPane::MoveToTime(double milliseconds) { tabView_->SetTimeCursor(milliseconds); }

void CWaveLinkPane::BeginPlay() { tabView_->BeginPlay(); }

void CWaveLinkPane::EndPlay() { tabView_->EndPlay(); }

void CWaveLinkPane::UpdateGraph() { tabView_->UpdateGraphDoc(); }

void CWaveLinkPane::Redraw() {
  if (tabView_->GraphView()) tabView_->GraphView()->Redraw(true);
}

bool CWaveLinkPane::ZoomToRange(double startSeconds, double endSeconds) {
  return tabView_->ZoomTimeRange(startSeconds, endSeconds);
}

void CWaveLinkPane::ResetZoom() { tabView_->ResetZoom(); }

void CWaveLinkPane::SetCursorStyle(int style) { tabView_->SetCursorType(style); }

void CWaveLinkPane::SetLegend(bool on) { tabView_->SetOnOff(on); }

void CWaveLinkPane::SetTimeInNanoseconds(bool on) { tabView_->SetNsTime(on); }

bool CWaveLinkPane::SaveList(const std::string& path, char separator, std::string& error) {
  return tabView_->SaveList(path, separator, error);
}

bool CWaveLinkPane::PrintGraph() { return tabView_->PrintGraph(); }

int CWaveLinkPane::GraphCount() const {
  return tabView_->GraphView() ? static_cast<int>(tabView_->GraphView()->Graphs().size()) : 0;
}

std::function<int(CGVCfgDlg& dialog)>& CWaveLinkPane::SettingsDialogRunner() {
  static std::function<int(CGVCfgDlg&)> runner;
  return runner;
}

void CWaveLinkPane::ShowDisplaySettings() {
  CWaveDataSet* data = shown_;
  CWaveLink* link = link_;
  if (!data || !link) return;
  const GraphConfig copy = data->GetGraphConfig(0);
  // The setting goes to the link's first graph and every document showing the data set, and
  // becomes the application's graph template (written to the options file at exit).
  auto apply = [this](const GraphConfig& config) { frame_.ApplyGraphConfig(config); };
  CGVCfgDlg dialog(GraphBlocksOf(*data), copy, tabView_, nullptr, apply);
  const int result = SettingsDialogRunner() ? SettingsDialogRunner()(dialog) : dialog.exec();
  if (result == QDialog::Accepted && dialog.IsModified()) {
    GraphConfig changed;
    dialog.BuildConfig(changed);
    apply(changed);
  } else if (result != QDialog::Accepted && dialog.IsApplied()) {
    // Cancel after Apply: the setting from before the dialog comes back.
    apply(copy);
  }
}

WaveExportView* CWaveLinkPane::ExportView() { return tabView_->HasGraphList() ? tabView_ : nullptr; }

void CWaveLinkPane::Refresh(int flags) { tabView_->Refresh(flags); }

void CWaveLinkPane::SetFrameTimeTexts(std::map<int, std::string> texts) {
  CWaveListView* list = tabView_->ListView();
  if (!list) return;
  list->LoadFrameTimes(std::move(texts));
}

void ApplyApplicationGraphOptions() {
  const AppOptions* options = DocOptions();
  if (!options) return;
  GraphDisplaySettings settings = GetGraphDisplaySettings();
  settings.cursorType = options->waveView.gcsType;
  settings.legendShown = options->waveView.lgndDisp != 0;
  settings.showNanoseconds = options->waveView.dispNsec != 0;
  SetGraphDisplaySettings(settings);
}

void InstallWaveLinkServices(WaveAddinFinder finder) {
  WaveLinkServices& services = waveLinkServices();
  services.extension = "vwf";
  services.open = [finder](const std::string& path) -> IWaveLink* {
    WaveAddinFinder use = finder;
    if (!use) {
      if (const CWaveAddinHost* host = WaveAddinHost()) use = host->Finder();
    }
    std::string why;
    CWaveLink* link = CWaveLink::Open(path, use, &why);
    // A recording's waveform file that cannot be read is told as such a file opened on its own
    // is; the recording opens without it.
    if (!link) platform::window::messageBox(CMWaveDoc::UnreadableFileText(path, why), "",
                                            platform::window::MB_OK | platform::window::MB_ICONWARNING);
    return link;
  };
  services.createPane = [](CLuvexChildFrame& frame, QWidget* host) -> IWaveGraphPane* {
    // The pane object lives as long as the host widget.
    auto* pane = new CWaveLinkPane(frame, host);
    QObject::connect(host, &QObject::destroyed, [pane] { delete pane; });
    return pane;
  };
  services.choose = [](const std::vector<std::string>& paths, std::string& chosen) {
    CWaveFileSelect dialog(paths, nullptr);
    if (dialog.DoModal() != QDialog::Accepted) return false;
    chosen = dialog.GetSelectedFile();
    return true;
  };
  services.listSeparator = [](const std::string& path) { return ListSeparatorForPath(path); };
  services.shareNanoseconds = [](bool on) {
    GraphDisplaySettings settings = GetGraphDisplaySettings();
    settings.showNanoseconds = on;
    SetGraphDisplaySettings(settings);
  };
  services.storeGraphSetting = [](const GraphConfig& setting) {
    if (CWaveAddinHost* host = WaveAddinHost()) host->SetGraphTemplate(setting);
  };
  services.fileTypes = [] {
    const CWaveAddinHost* host = WaveAddinHost();
    return host && host->Files() ? WaveFileTypesOf(host->Files()->TablesOfKind(addin::kKindWaveFile))
                                 : std::vector<std::pair<std::string, std::string>>{};
  };
  services.createControlBar = [](CLuvexChildFrame& frame, QWidget* parent) -> QWidget* {
    return new CGraphCtrlBar(GraphBarFrameOf(frame), parent);
  };
}

}  // namespace pelmora
