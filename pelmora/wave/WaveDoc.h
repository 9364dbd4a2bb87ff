#pragma once
// The waveform document: a waveform file opened on its own (template 430). CMWaveDoc holds one
// counted waveform data set and shows it in the waveform pane of its child frame
// (CMWaveChildFrame); CMWaveView is the image view of the frame's upper row, which has no image
// for this document.

#include <string>

#include "pelmora/docview/DocTemplate.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/docview/LuvexView.h"
#include "pelmora/wave/WaveDataSet.h"
#include "pelmora/wave/WaveViewDocument.h"

namespace pelmora {

class CDocManager;
class CMWaveTabView;

class CMWaveDoc : public CLuvexDoc, public IWaveDataListener, public IWaveViewDocument {
 public:
  static constexpr int kDocType = 13;
  // "The specified file does not exist.\n%s"
  static constexpr int kIdsFileNotExist = 674;
  // "Could not open file." and "\n Wave File : ", followed by the path and the reason, for a
  // file that the waveform file add-in cannot read or that holds no wave block.
  static constexpr int kIdsCouldNotOpen = 4342;
  static constexpr int kIdsWaveFile = 903;
  // That text of a waveform file that cannot be read, with the reason on the line after.
  static std::string UnreadableFileText(const std::string& path, const std::string& reason);
  // Why a data set read no block from the file, in the program's language.
  static std::string UnreadableReason(const std::string& path, const CWaveDataSet& data);
  static constexpr int kIdsNoWaveAddin = 5970;
  static constexpr int kIdsWaveFileEmpty = 5971;
  static constexpr int kIdsWaveFileUnreadable = 5972;
  static constexpr int kIdsNotWaveFileBecause = 5973;
  static constexpr int kIdsNotWaveFile = 5974;
  static constexpr int kIdsNoWaveBlock = 5975;

  CMWaveDoc();
  ~CMWaveDoc() override;

  bool OnOpenDocument(const std::string& path) override;
  void OnCloseDocument() override;
  int GetDocType() const override { return kDocType; }
  bool GetImageSize(int* w, int* h) const override;
  std::string GetConnectionText() const override { return {}; }
  std::string GetDeviceText() const override { return {}; }
  int GetKindValue() const override { return 4; }
  int GetContextMenuIndex() const override { return 1; }
  // "Open Related Vwf..." is greyed.
  void GetDisabledMenuItems(std::vector<int>& list) const override { list.push_back(1); }
  bool HasWaveLink() const override { return data_ != nullptr; }
  void GetWaveName(std::string& out) const override { out = data_ ? data_->GetPath() : std::string(); }
  bool GetWaveTime(double& time) const override;
  // The title is the file name without its folder and extension.
  void SetPathName(const std::string& path) override;
  // A frame is a sample number: its time is the sample's time at the sampling rate.
  double FrameToTime(int32_t frame, int rate) const override;
  int32_t TimeToFrame(double ms, int rate) const override;
  int SetCurrentPos(const FramePos& pos) override;
  void ReadFrameAt(const FramePos& pos) override { currentPos.store(pos); }
  void OnBeforePlay() override;
  void OnPlayStopped() override;

  // --- IWaveDataListener
  void UpdateWaveViews(int flags) override;

  // --- IWaveViewDocument
  int DocType() const override { return kDocType; }
  bool HasFrames() const override { return false; }
  FramePos CurrentPos() const override { return GetCurrentPos(); }
  double PositionTime(const FramePos& pos) const override { return CLuvexDoc::PositionTime(pos); }
  std::int32_t FrameAtTime(double milliseconds) const override;
  bool IsPlaying() const override { return IsPlayActive(); }
  int FrameDisplayMode() const override { return frameDisplayMode; }
  void JumpToFrame(std::int16_t block, std::int32_t frame) override;

  CWaveDataSet* Data() const { return data_; }
  CMWaveTabView* Pane() const;

  // How a data set finds its wave-file add-in; unset, the program's add-in host.
  static WaveAddinFinder& Finder();

 private:
  // Positions follow the first block's sample numbers after a T=0 change.
  void FollowSampleNumbers();

  CWaveDataSet* data_ = nullptr;  // counted: detached (and then deleted by itself) on close
};

class CMWaveChildFrame : public CLuvexChildFrame {
  Q_OBJECT
 public:
  static constexpr int ID_FRAME_COUNTER = 32919;
  explicit CMWaveChildFrame(QWidget* parent = nullptr);
  bool OnCreateClient(CCreateContext& context) override;
  // The pane follows the position the playback (or a step) reached.
  void RefreshDocument(CLuvexDoc* document) override;
  CMWaveTabView* Pane() const { return pane_; }

 private:
  CMWaveTabView* pane_ = nullptr;
};

class CMWaveView : public CLuvexView {
  Q_OBJECT
 public:
  using CLuvexView::CLuvexView;
  // The reticle view's update and the playback thread; no waveform search (the document is the
  // waveform).
  void OnInitialUpdate() override;
  // The pane follows the document's position (also while it plays).
  void OnUpdate(CView* sender, std::intptr_t hint) override;
};

DocKind WaveDocKind();
void RegisterWaveDocuments(CDocManager& manager);

}  // namespace pelmora
