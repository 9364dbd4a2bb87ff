#pragma once
// CWaveGraphView: the "Graph" tab of the waveform pane. One graph (PEGraphDrawer) per data set
// handed to it, tiled over the view; the cursors follow the document's position, a cursor picked
// in one graph moves the others, the list and the document, and all graphs render into one
// picture for the video export.

#include <QWidget>

#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "pelmora/wave/GraphDrawer.h"
#include "pelmora/wave/WaveViewDocument.h"
#include "platform/gdi/Dib.h"

namespace pelmora {

class CMWaveTabView;

class CWaveGraphView : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kGraphCommandId = 33025;
  static constexpr int kInsets = 3;

  explicit CWaveGraphView(QWidget* parent = nullptr);
  ~CWaveGraphView() override;

  void SetTabView(CMWaveTabView* tabView) { tabView_ = tabView; }
  void SetDocument(IWaveViewDocument* document) { document_ = document; }

  // Replaces every graph; an empty list changes nothing.
  void SetWaveDataList(const std::vector<WaveEntry>& entries);
  void SetWaveData(CWaveDataSet* data) { SetWaveDataList({{data, 0}}); }
  void ClearWaveData();
  void wgvDrawGraph(bool keepView);
  void Redraw(bool keepView);
  void UpdateGraphDoc();
  bool MoveCursorToTime(double milliseconds, bool force);
  void MoveCursorToFrame(const FramePos& pos);
  void FollowFrame(std::int32_t frame);
  void FollowTime(double milliseconds);
  void ReinitWave();
  void OnDocumentUpdate();
  double GetCursorTime() const;
  void GetImageSize(int& width, int& height);
  platform::gdi::Dib GetGraphImage(double milliseconds);
  void ResetZoom();
  bool PrintGraph();
  // Display values for every graph.
  void SetCursorStyle(int style);
  void SetLegend(bool on);
  bool ZoomToRange(double startSeconds, double endSeconds);
  void RefreshLegends();

  void SetPendingTime(std::optional<double> time) { pendingTime_ = time; }
  void SetPlaying(bool playing) { playing_ = playing; }
  void ClearFollowFlag() { follow_ = false; }
  const std::vector<std::unique_ptr<PEGraphDrawer>>& Graphs() const { return graphs_; }
  const std::vector<WaveEntry>& Entries() const { return entries_; }
  int SampleOffset() const { return sampleOffset_; }

 protected:
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  std::vector<GraphRect> LayoutRects(int insets) const;
  void OnGraphPick(std::uintptr_t wParam, std::intptr_t lParam);

  std::vector<std::unique_ptr<PEGraphDrawer>> graphs_;
  std::vector<WaveEntry> entries_;
  std::optional<double> pendingTime_;
  double cursorTime_ = std::numeric_limits<double>::max();
  int sampleOffset_ = 0;
  CMWaveTabView* tabView_ = nullptr;
  IWaveViewDocument* document_ = nullptr;
  int docType_ = -1;
  bool follow_ = true;
  bool playing_ = false;
};

}  // namespace pelmora
