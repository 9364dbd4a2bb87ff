#pragma once
// CMWaveTabView: the waveform pane every child frame can show, with the tabs "Graph"
// (CWaveGraphView), "List" (CWaveListView) and "Comment" (CWaveEditView, not for thumbnail
// documents). It hands the data sets to the views, forwards the graph commands and keeps
// graph, list and document position in step; the video export draws its graphs through it.

#include <QFont>
#include <QPlainTextEdit>

#include <cstdint>
#include <string>
#include <vector>

#include "common/ui/TabListCtrl.h"
#include "pelmora/wave/WaveViewDocument.h"
#include "pelmora/writers/ConvertingDocument.h"

namespace pelmora {

class CWaveGraphView;
class CWaveListView;

// The "Comment" tab: the data set's comment; leaving the edit writes it back.
class CWaveEditView : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit CWaveEditView(QWidget* parent = nullptr);
  void SetWaveData(CWaveDataSet* data);
  CWaveDataSet* Data() const { return data_; }

 protected:
  void focusOutEvent(QFocusEvent* event) override;

 private:
  CWaveDataSet* data_ = nullptr;
};

class CMWaveTabView : public CTabView, public WaveExportView {
  Q_OBJECT
 public:
  // The tab's data values.
  static constexpr std::uintptr_t kGraphTab = 0;
  static constexpr std::uintptr_t kListTab = 1;
  static constexpr std::uintptr_t kCommentTab = 2;
  static constexpr int kThumbnailDocType = 9;

  // The document (may be null) decides whether the comment tab exists (not for thumbnails).
  explicit CMWaveTabView(IWaveViewDocument* document, QWidget* parent = nullptr);
  ~CMWaveTabView() override;

  void OnActivatePage(int tab, std::uintptr_t data) override;

  void SetDocument(IWaveViewDocument* document);
  IWaveViewDocument* Document() const { return document_; }
  void SetWaveData(CWaveDataSet* data);
  void SetWaveDataList(const std::vector<WaveEntry>& entries);
  void ClearWaveData();
  // Flags: 1 graphs (keeping their zoom), 2 list, 4 comment.
  void Refresh(int flags);
  void SetCursorStyle(int style);
  void SetLegend(bool on);
  void SetTimeInNanoseconds(bool on);
  bool ZoomToRange(double startSeconds, double endSeconds);
  void ResetZoom();
  bool PrintGraph();
  void ReinitWave();
  void UpdateGraphDoc();
  void UpdateEnableGraph(int configIndex, int cursorStyle, bool legend);
  void MoveToFrame(const FramePos& pos);
  void MoveToPosition(const FramePos& pos);
  void JumpToPosition(const FramePos& pos);
  void OnDocumentPosition(const FramePos& pos);
  void SyncToDocument();
  void MoveToTime(double milliseconds);
  void SaveGraphState();
  bool RestoreGraphState();
  void NotifyOthersFrame(QWidget* sender, std::int32_t frame);
  void NotifyOthersTime(QWidget* sender, double milliseconds);
  // The listed time nearest to a time in ms; the largest double without a list or rows.
  double FindNearestTime(double milliseconds) const;
  bool SaveList(const std::string& path, char separator, std::string& error) const;
  void BeginPlay();
  void EndPlay();

  // The view's operations as the camera and recording windows' pane asks for them.
  bool ZoomTimeRange(double startSeconds, double endSeconds) { return ZoomToRange(startSeconds, endSeconds); }
  void SetCursorType(int type) { SetCursorStyle(type); }
  void SetOnOff(bool on) { SetLegend(on); }
  void SetNsTime(bool on) { SetTimeInNanoseconds(on); }
  void ApplyOptions(int frameDisplayMode, int cursorType, bool onOff) { UpdateEnableGraph(frameDisplayMode, cursorType, onOff); }
  void Reinit() { ReinitWave(); }
  // The graphs drawn again, keeping their zoom.
  void PostRedraw() { Refresh(1); }
  void SetTimeCursor(double milliseconds) { MoveToTime(milliseconds); }
  void SetPosCursor(const FramePos& pos) { MoveToPosition(pos); }

  // --- the video export's picture
  void GetExportPictureSize(int& width, int& height) override;
  platform::gdi::Dib RenderExportPicture(double milliseconds) override;
  bool HasGraphList() override;
  void PrepareExport() override { SaveGraphState(); }
  bool RestoreAfterExport() override { return RestoreGraphState(); }

  void SetNotifying(bool on) { notifying_ = on; }
  bool IsNotifying() const { return notifying_; }
  bool IsPlaying() const { return playing_; }
  CWaveGraphView* GraphView() const { return graphView_; }
  CWaveListView* ListView() const { return listView_; }
  CWaveEditView* EditView() const { return editView_; }
  int GraphTab() const { return graphTab_; }
  int ListTab() const { return listTab_; }
  int CommentTab() const { return commentTab_; }

 private:
  void MovePosition(const FramePos& pos, bool force);

  IWaveViewDocument* document_ = nullptr;
  QFont font_;
  CWaveGraphView* graphView_ = nullptr;
  CWaveListView* listView_ = nullptr;
  CWaveEditView* editView_ = nullptr;
  int graphTab_ = -1;
  int listTab_ = -1;
  int commentTab_ = -1;
  bool playing_ = false;
  int docType_ = -1;
  bool notifying_ = false;
};

// A pick in one view carried to the others and to the document: by time (documents without
// frames) or by frame number.
void WvNotifyFJump(IWaveViewDocument& document, CMWaveTabView* tabView, QWidget* sender, double milliseconds);
void WvNotifyFrameJump(IWaveViewDocument& document, CMWaveTabView* tabView, QWidget* sender, std::int32_t frame);

}  // namespace pelmora
