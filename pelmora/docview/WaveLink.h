#pragma once
// The link of a document to the waveform data recorded beside it, as the framework sees it: the
// link object (shared by the documents showing the same waveform file and counted by them) and
// the graph pane of a child frame. The waveform side implements both and installs its services
// at start; without them no document links a waveform.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/FramePos.h"

class QWidget;

namespace pelmora {

class CLuvexChildFrame;
class CLuvexDoc;
class GraphConfig;
class WaveExportView;

class IWaveLink {
 public:
  virtual ~IWaveLink() = default;
  // The waveform file's path.
  virtual std::string GetName() const = 0;
  // The new and the remaining count; at 0 the link deletes itself.
  virtual int Attach(CLuvexDoc* document) = 0;
  virtual int Detach(CLuvexDoc* document) = 0;
  // The waveform's time cursor: its time origin (T=0) in ms; Reset goes back to the recorded one.
  virtual void SetTime(double milliseconds) = 0;
  // The time origin as a sample number (a waveform sampled on the camera's frame clock counts
  // its samples in frames).
  virtual void SetTimeOriginSample(std::int32_t sample) = 0;
  virtual void Reset() = 0;
  // The link's first graph takes the setting; every document showing the link redraws. 0 when
  // the data set has no first graph setting to replace.
  virtual int ApplyGraphSetting(const GraphConfig& setting) = 0;
};

// A camera document's waveform group is its waveform link: the camera and waveform documents
// that show one waveform recording.
using WaveformGroup = IWaveLink;

// The waveform pane in the lower row of a child frame.
class IWaveGraphPane {
 public:
  virtual ~IWaveGraphPane() = default;
  virtual QWidget* Widget() = 0;
  // Shows the link's waveform (null: nothing).
  virtual void ShowLink(IWaveLink* link) = 0;
  // Shows several links at once, each graph framed in its colour (the sync display's members).
  virtual void ShowLinks(const std::vector<std::pair<IWaveLink*, std::uint32_t>>& links) = 0;
  virtual bool GetCursorTime(double& milliseconds) const = 0;
  virtual void ShowPosition(const FramePos& pos) = 0;
  virtual void MoveToTime(double milliseconds) = 0;
  virtual void BeginPlay() = 0;
  virtual void EndPlay() = 0;
  virtual void UpdateGraph() = 0;
  virtual void Redraw() = 0;
  virtual bool ZoomToRange(double startSeconds, double endSeconds) = 0;
  virtual void ResetZoom() = 0;
  virtual void SetCursorStyle(int style) = 0;
  virtual void SetLegend(bool on) = 0;
  virtual void SetTimeInNanoseconds(bool on) = 0;
  virtual bool SaveList(const std::string& path, char separator, std::string& error) = 0;
  // False without a graph.
  virtual bool PrintGraph() = 0;
  virtual int GraphCount() const = 0;
  // "Display Settings...": the graph settings dialog over the link's first graph setting.
  virtual void ShowDisplaySettings() = 0;
  // What the video export draws below each frame; null without graphs.
  virtual WaveExportView* ExportView() = 0;
  // The list's time-stamp texts by frame number (replacing those it had); a visible list
  // redraws its rows.
  virtual void SetFrameTimeTexts(std::map<int, std::string> texts) = 0;
  // The views of the tab (flags: 1 graphs, 2 list, 4 comment) take the data set's changes.
  virtual void Refresh(int flags) = 0;
};

// The waveform graphs of the documents drawn again (a document without a waveform pane is left).
void RedrawDocumentGraphs(const std::vector<CLuvexDoc*>& documents);

struct WaveLinkServices {
  // The waveform file extension without the dot.
  std::string extension = "vwf";
  // Opens a waveform file as a new link; null when it does not open.
  std::function<IWaveLink*(const std::string& path)> open;
  // Makes the pane of a frame inside `host`; the host owns its widget.
  std::function<IWaveGraphPane*(CLuvexChildFrame& frame, QWidget* host)> createPane;
  // Lets the user choose one of several waveform files; false links nothing.
  std::function<bool(const std::vector<std::string>& paths, std::string& chosen)> choose;
  // Makes the graph control bar of a frame in its graph rebar (unset: an empty bar).
  std::function<QWidget*(CLuvexChildFrame& frame, QWidget* parent)> createControlBar;
  // The separator of a saved list for the chosen file name.
  std::function<char(const std::string& path)> listSeparator;
  // The open dialog's file types of the wave-file add-ins: {filter text, extension} of each
  // usable table in order, up to the first unusable one.
  std::function<std::vector<std::pair<std::string, std::string>>()> fileTypes;
  // The nanosecond time switch that every graph window shares.
  std::function<void(bool on)> shareNanoseconds;
  // The application's current graph setting (the template of new graphs).
  std::function<void(const GraphConfig& setting)> storeGraphSetting;
};
WaveLinkServices& waveLinkServices();

}  // namespace pelmora
