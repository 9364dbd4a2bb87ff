#pragma once
// USBSaveSingleDlg ("USB Save", template 448): saving one camera's one memory segment onto the
// USB drive plugged into the camera. The save range in blocks and frames (or seconds), the
// recorded top and bottom, the drive's free space and the size of the range, the state line and,
// while the camera saves, the percentage and the remaining frames and time. The control bar
// copies the block list, positions, rate and free-space texts in before the run and reports the
// progress through ShowProgress.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QDialog>

#include "common/BlockList.h"
#include "common/FramePos.h"
#include "pelmora/devdoc/USBSaveBar.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace pelmora {

class CDevCtlDoc;
class UpDown;
class UsbWaveGroup;

class USBSaveSingleDlg : public QDialog {
 public:
  static constexpr int kTemplateId = 448;
  static constexpr int kStartBlockId = 1247, kEndBlockId = 1246;
  static constexpr int kStartFrameId = 1054, kEndFrameId = 1056;
  static constexpr int kStartSpinId = 1055, kEndSpinId = 1058;
  static constexpr int kProgressId = 1766;
  static constexpr int kFileId = 1767, kAvailableId = 1768, kFitFramesId = 1769, kRangeSizeId = 1864;
  static constexpr int kStateId = 1016, kPercentId = 4073, kRemainFramesId = 4074, kRemainTimeId = 4075;
  static constexpr int kTopBlockId = 1779, kBottomBlockId = 1778, kTopFrameId = 1776, kBottomFrameId = 1777;
  static constexpr int kStartUnitId = 1498, kEndUnitId = 1499;
  static constexpr int kSaveId = 1, kCloseId = 2, kInterruptId = 3;

  // doc and bar stay the caller's and must outlive the dialog.
  USBSaveSingleDlg(CDevCtlDoc* doc, bool driveOk, IUsbSaveBar* bar, QWidget* parent = nullptr);
  ~USBSaveSingleDlg() override;

  int DoModal();
  void OnInitDialog();

  // ---- operations of the bar ----
  void SetFreeBytesText(const std::string& text) { m_freeBytesText = text; }
  void SetFreeFramesText(const std::string& text) { m_freeFramesText = text; }
  void ShowProgress(int64_t remaining);
  void SetSaveFileName(const std::string& text);
  void SetStatusLine(const std::string& text);
  void FillRange();
  void EndSave() { EnableControls(true); }
  void EnableControls(bool enable);
  void EnableCancel(bool enable);

  // ---- inputs and buttons ----
  // Reads the inputs into the chosen range (blocks as indices, frames).
  void ReadRange();
  // The size of the chosen range in MB ("%.1lf"), "---" when it cannot be counted.
  std::string RangeSizeText();
  void UpdateRangeSize();
  void OnSpinDelta(int spinId, int delta);
  // Save: true when the save was handed to the bar.
  bool OnSave();
  void OnInterrupt();
  void OnClose() { done(QDialog::Rejected); }
  // Escape and the close box act as Close while Close is offered.
  void reject() override;

  // Milliseconds of a steady clock; tests replace it.
  std::function<uint32_t()> tickCount;

  // Set by the bar before the run.
  SBILIST m_blocks;
  int m_blockCount = 0;
  int m_startBlock = 0;
  int32_t m_startFrame = 0;
  int m_endBlock = 0;
  int32_t m_endFrame = 0;
  FramePos m_topPos{0, 0};
  FramePos m_bottomPos{0, -1};
  int m_frameRate = 0;

  bool m_bDriveOk;
  std::string m_freeBytesText;
  std::string m_freeFramesText;
  int64_t m_totalFrames = 0;
  uint32_t m_startTick = 0;
  std::string m_strWavePath;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  bool TimeDisplay() const { return options_.timeDisplay; }
  std::string PositionText(int32_t frame) const;
  int32_t ReadFrame(QLineEdit* edit) const;
  FramePos PositionOf(int index, int32_t frame) const;

  CDevCtlDoc* m_pDoc;
  IUsbSaveBar* m_pBar;
  IUsbSaveBar noBar_;
  UsbSaveOptions options_;
  bool initialised_ = false;
  bool closeEnabled_ = true;
  QComboBox* startBlock_;
  QComboBox* endBlock_;
  QLineEdit* startEdit_;
  QLineEdit* endEdit_;
  UpDown* startSpin_;
  UpDown* endSpin_;
  QProgressBar* progress_;
  QPushButton* save_;
  QPushButton* close_;
  QPushButton* interrupt_;
  std::unique_ptr<UsbWaveGroup> wave_;
};

}  // namespace pelmora
