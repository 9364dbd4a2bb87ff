#pragma once
// The waveform side of a document's waveform link: CWaveLink (a waveform file's data set shared
// and counted by the documents linked to it) and CWaveLinkPane (the waveform tab view in the
// lower row of any child frame, following the frame's document). InstallWaveLinkServices makes
// the framework use them.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "pelmora/docview/WaveLink.h"
#include "pelmora/wave/WaveDataSet.h"
#include "pelmora/wave/WaveViewDocument.h"

namespace pelmora {

class CGVCfgDlg;
class CLuvexChildFrame;
class CLuvexDoc;
class CMWaveTabView;

class CWaveLink : public IWaveLink {
 public:
  // Takes the data set over; it goes when the last document detaches.
  explicit CWaveLink(CWaveDataSet* data);
  ~CWaveLink() override;
  // Opens the file through its add-in; null when it gives no block, with the reason in *why
  // when given.
  static CWaveLink* Open(const std::string& path, const WaveAddinFinder& finder, std::string* why = nullptr);

  std::string GetName() const override { return data_ ? data_->GetPath() : std::string(); }
  int Attach(CLuvexDoc* document) override;
  int Detach(CLuvexDoc* document) override;
  void SetTime(double milliseconds) override;
  void SetTimeOriginSample(std::int32_t sample) override;
  void Reset() override;
  int ApplyGraphSetting(const GraphConfig& setting) override;
  CWaveDataSet* Data() const { return data_; }

 private:
  class DocumentListener;
  CWaveDataSet* data_;
  std::map<CLuvexDoc*, std::unique_ptr<DocumentListener>> listeners_;
};

// A document of the program as the waveform views see it.
class CLuvexWaveDocument : public IWaveViewDocument {
 public:
  explicit CLuvexWaveDocument(CLuvexDoc* document) : doc_(document) {}
  int DocType() const override;
  bool HasFrames() const override;
  FramePos CurrentPos() const override;
  double PositionTime(const FramePos& pos) const override;
  std::int32_t FrameAtTime(double milliseconds) const override;
  bool IsPlaying() const override;
  int FrameDisplayMode() const override;
  int TickSource() const override;
  void JumpToFrame(std::int16_t block, std::int32_t frame) override;
  CLuvexDoc* Document() const { return doc_; }

 private:
  CLuvexDoc* doc_;
};

class CWaveLinkPane : public IWaveGraphPane {
 public:
  CWaveLinkPane(CLuvexChildFrame& frame, QWidget* host);
  ~CWaveLinkPane() override;
  QWidget* Widget() override;
  void ShowLink(IWaveLink* link) override;
  bool GetCursorTime(double& milliseconds) const override;
  void ShowPosition(const FramePos& pos) override;
  void MoveToTime(double milliseconds) override;
  void BeginPlay() override;
  void EndPlay() override;
  void UpdateGraph() override;
  void Redraw() override;
  bool ZoomToRange(double startSeconds, double endSeconds) override;
  void ResetZoom() override;
  void SetCursorStyle(int style) override;
  void SetLegend(bool on) override;
  void SetTimeInNanoseconds(bool on) override;
  bool SaveList(const std::string& path, char separator, std::string& error) override;
  bool PrintGraph() override;
  int GraphCount() const override;
  void ShowDisplaySettings() override;
  WaveExportView* ExportView() override;
  void SetFrameTimeTexts(std::map<int, std::string> texts) override;
  void Refresh(int flags) override;
  void ShowLinks(const std::vector<std::pair<IWaveLink*, std::uint32_t>>& links) override;
  CMWaveTabView* TabView() const { return tabView_; }
  // How the settings dialog runs (tests answer it); unset, modally.
  static std::function<int(CGVCfgDlg& dialog)>& SettingsDialogRunner();

 private:
  CLuvexChildFrame& frame_;
  std::unique_ptr<CLuvexWaveDocument> document_;
  CWaveDataSet* shown_ = nullptr;  // the shown link's data set (not owned)
  CWaveLink* link_ = nullptr;      // the shown link (not owned)
  CMWaveTabView* tabView_;  // owned by the host widget
};

// The application's waveform view settings (cursor style, legend, times in nanoseconds) as the
// graphs and lists draw them; run before data sets are handed to a pane, whose new graphs then
// start with them.
void ApplyApplicationGraphOptions();

// Makes documents link their waveform files through CWaveLink and frames show CWaveLinkPane;
// `finder` finds the wave-file add-in (unset: the program's add-in host).
void InstallWaveLinkServices(WaveAddinFinder finder = {});

}  // namespace pelmora
