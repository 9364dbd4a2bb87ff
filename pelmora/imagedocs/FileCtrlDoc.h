#pragma once
// The bases every file window shares: CFileCtrlDoc (AVI files, still-image sequences, recorded
// files), CFileCtrlView and CFileCtrlChildFrame. A file document opens its file itself; the
// base gives the "FILE" context menu, the output of a batch conversion job and the source path.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pelmora/conversion/ConvoyaJob.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/docview/LuvexView.h"

namespace pelmora {

class CFileCtrlDoc : public CLuvexDoc, public BatchJobSource {
 public:
  // Command "Outoput ConvSetting file" of the "FILE" context menu.
  static constexpr int ID_OUTPUT_CONV_SETTING = 33188;
  // "The conversion configuration file was made."
  static constexpr int kIdsConvSettingMade = 4099;

  CFileCtrlDoc() = default;

  // Each file document opens its file in its own OnOpenDocument.
  bool OnOpenDocument(const std::string& path) override { return true; }
  int GetContextMenuIndex() const override { return 1; }
  // Position 1 "Open Related Vwf..." unless the trigger mode allows a waveform link,
  // position 2 "Outoput ConvSetting file" unless a job can be made.
  void GetDisabledMenuItems(std::vector<int>& list) const override;
  std::string GetConnectionText() const override { return {}; }
  std::string GetDeviceText() const override { return {}; }
  // The camera list shows file documents with icon 4.
  int GetKindValue() const override { return 4; }

  virtual bool CanMakeConvSettingFile() const { return false; }
  // Writes the batch conversion job of this document; `messageId` names the text to show.
  virtual bool MakeConvSettingFile(int& messageId);
  virtual bool CheckConvImage(int& messageId) { return true; }
  virtual bool CheckConvType(int& messageId) { return true; }
  virtual void SetFirstFrameNumber(int32_t frame) {}
  virtual int32_t GetFirstFrameNumber() const { return 0; }
  virtual std::string GetSourcePath() const { return GetFullPath(); }
  // The base's block list becomes one block over the document's frames.
  virtual void BuildDefaultBlocks() {}
  // The range a document shows when opened: the positions of the range blocks.
  virtual void GetDefaultRange(FramePos& first, FramePos& last) const;

  // --- what the batch job maker reads ---
  bool FirstBatchCheck(int& errorCode) override { return CheckConvImage(errorCode); }
  bool SecondBatchCheck(int& errorCode) override { return CheckConvType(errorCode); }
  std::string DefaultOutputBaseName() const override { return baseName; }
  int FrameRate() const override { return GetFrameRate(); }
  FramePos RangeBegin() const override { return GetRangeStart(); }
  FramePos RangeEnd() const override { return GetRangeEnd(); }
  int32_t FrameOffset() const override { return GetFirstFrameNumber(); }
  bool IsImageSequence() const override { return false; }
  std::string FilePath() const override { return GetSourcePath(); }
  std::string BaseName() const override { return baseName; }

  // The document's own copy of the block list, taken from the base's on first use.
  SBILIST& GetBlockList() override;
  virtual void CopyBlockList() { ownBlockList_ = blockList; }

 protected:
  // The block text of the information lines ("BlockInfoUS:" when the blocks count in
  // microseconds, else "BlockInfo:").
  std::string InformationBlockText() const;
  // First, last, range and current positions all from GetDefaultRange.
  void ShowDefaultRange();
  // Takes what the information lines say: frame rate ("Frame_Rate:", "FRAME_RATE="), trigger
  // mode ("NORMAL" without one), record time, the recording information (blocks, trigger
  // selection and times; without blocks BuildDefaultBlocks makes one), EST mode, the rebuilt
  // display text and the sensor filter. The "Type: " text is taken after the blocks, or last
  // with `typeLast`.
  void ParseInformationLines(const std::vector<std::string>& lines, std::string& recTimeText, bool typeLast);

  int32_t firstFrameNumber_ = 0;
  SBILIST ownBlockList_;
};

class CFileCtrlView : public CLuvexView {
  Q_OBJECT
 public:
  using CLuvexView::CLuvexView;
};

class CLkbLink;

class CFileCtrlChildFrame : public CLuvexChildFrame {
  Q_OBJECT
 public:
  explicit CFileCtrlChildFrame(QWidget* parent = nullptr);
  ~CFileCtrlChildFrame() override;
  // Makes the active document's batch job and tells the user what came of it.
  void OnOutputConvSetting();

  // Writes a window's conversion parameters to the given path for the measurement program;
  // false when it could not.
  using MeasurementParamsWriter = std::function<bool(const std::string& path)>;
  // Gives the writer of a window whose document has conversion parameters (recorded files),
  // an empty one otherwise. The program installs it; unset, no window hands any over.
  static std::function<MeasurementParamsWriter(CFileCtrlChildFrame&)>& MeasurementParams();

  // The Measurement command: with the measurement link switched on the recording goes to the
  // measurement program LKB, otherwise the window's own measurement runs.
  void OnMeasurementCommand();
  // The window's link to LKB (made by the first Measurement command, null before).
  CLkbLink* MeasurementLink() const { return lkb_.get(); }

 private:
  // LKB is ready: the active document's recording is handed over at its current frame.
  void OnLkbReady();

  std::function<void(int)> builtInMeasurement_;
  std::unique_ptr<CLkbLink> lkb_;
};

}  // namespace pelmora
