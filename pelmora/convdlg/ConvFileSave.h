#pragma once
// The save-as dialog of a format conversion: a file dialog (our own, not the desktop's) whose
// file types are the output formats, with a side panel (template 184) that shows the free
// space of the target and an estimate of the output size, the conversion range (start and end
// block and frame), the conversion frame rate, the compression settings of AVI and JPEG
// output, the AVI playback frame rate, the AVI 2.0 and waveform-composite options. Before it
// closes with OK, OnFileNameOK validates the whole choice. CAutoConvFileSaveDlg, opened by the
// camera documents' save-with-conversion, differs only in its size checks.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/BlockList.h"
#include "common/FramePos.h"
#include "common/ui/FileDlg2.h"
#include "pelmora/conversion/FcParam.h"
#include "pelmora/convdlg/ConvRateBox.h"
#include "pelmora/convdlg/FileSizeChk.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pelmora {

class UpDown;

class CConvFileSave : public CFileDlg2 {
  Q_OBJECT
 public:
  CConvFileSave(QWidget* owner, int32_t value, const FCParam& job);
  ~CConvFileSave() override;

  // Starts in the folder the caller set, else the job's output folder, else the recording's
  // folder (a missing folder is asked about: retry or the desktop).
  int DoModal() override;
  // Builds the panel and applies the settings (also run when the dialog is first shown).
  void InitDialog();

  // The three operations the automatic variant replaces.
  virtual bool CheckOutputSpace(const std::string& path, std::string& message);
  virtual FcSourceDocument* GetSourceDocument();
  virtual uint64_t EstimateOutputSize(int64_t frames, int ratio);

  // 0 accepts the chosen name; otherwise the dialog stays (the reason has been shown).
  int OnFileNameOK();
  int ValidateOutput();

  // --- accessors ---
  void SetCodec(const std::string& name, int32_t quality, uint32_t fourcc, int32_t keyFrames, int32_t dataRate,
                const std::string& state);
  void SetPlaybackRate(int32_t scale, int32_t rate) { playScale_ = scale, playRate_ = rate; }
  void GetPlaybackRate(int32_t& scale, int32_t& rate) const { scale = playScale_, rate = playRate_; }
  void SetBounds(int16_t lowerBlock, int32_t lowerFrame, int16_t upperBlock, int32_t upperFrame);
  void SetRange(int16_t startBlock, int32_t startFrame, int16_t endBlock, int32_t endFrame);
  void GetRange(int16_t& startBlock, int32_t& startFrame, int16_t& endBlock, int32_t& endFrame) const;
  void SetBlockList(const SBILIST& list) { blockList_ = list; }
  void SetTimeBlockList(const SBILIST& list) { timeBlockList_ = list; }
  // The output type becomes [CONVERSION] DEFCONVTYPE and its file type is selected.
  void SetDefaultType();
  void SetConvFrameRate(int rate);
  int GetConvFrameRate() const;
  void SetWaveFile(int attached, const std::string& path);
  int GetBitCount() const;
  int GetChannels() const;
  std::string GetColorName() const;
  // The chosen path, with the selected type's extension when the name has none.
  std::string GetPathName() const;
  const FCParam& Job() const { return job_; }
  int GetSelectedType() const;
  void SelectFilterForType(int type);

  // --- handlers (also what the controls do) ---
  void OnSettings();
  void OnMjpeg();
  void OnCodec();
  void OnAvi2Clicked();
  void OnCompositeClicked();
  void OnBlockChanged();
  void OnRangeKillFocus();
  void OnRatioKillFocus();
  void OnSpinDelta(int spinId, int delta);
  void OnTypeChange();
  void OnFolderChange(const std::string& folder);

  // --- steps ---
  void EnableTypeControls();
  void UpdateCompRatioControls();
  void RefreshCodec();
  void ShowCodecTexts();
  void ReadRange();
  void SetFrameSpinRanges(int16_t startBlock, int16_t endBlock);
  void UpdateSpaceTexts();
  void ShowSaveName();
  static int64_t CountRangeFrames(const FramePos& start, const FramePos& end, const SBILIST& list, int recordingRate,
                                  int convRate);

  // Fields the callers write and read.
  int outputType = 1;
  FcSourceDocument* sourceDocument = nullptr;
  std::string codecName, codecState;
  int32_t quality = 7500;
  uint32_t fourcc = 0x20424944;  // "DIB "
  int32_t keyFrames = 15;
  int32_t dataRate = 0;
  int mjpeg = 0;
  int avi2 = 0;
  int composite = 0;
  int32_t width = 640, height = 480;
  int32_t recordingRate = 0;
  int32_t maxConvRate = 2147483647;
  std::string recordingMethod;
  int cameraSaveMode = 0;
  int32_t value;  // kept for the caller
  // Where the codec-choice plug-in is looked for (empty: the program's folder).
  std::string codecChooserFolder;

 protected:
  void accept() override;
  void done(int result) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The size job of an output: the path, the range's frame count (at the conversion rate
  // unless the type is 5) and the source's size document.
  FileSizeChkParam MakeRangeSizeJob(const std::string& path);
  FileSizeChkParam MakeSizeJob(const std::string& path, int64_t frames);
  // The ratio in edit 1057 (at least 1).
  int RatioInEdit() const;

  FCParam job_;

 private:
  void BuildPanel();
  std::string TypedName() const;
  std::string CurrentFolder() const;
  std::string RangeText(int32_t frame, bool start) const;
  int32_t ParseRangeText(const std::string& text, bool start) const;
  bool InBounds(const FramePos& p, bool start) const;
  std::string TypeExtension(int type) const;

  int32_t playScale_ = 1, playRate_ = 30;
  FramePos rangeStart_, rangeEnd_;
  FramePos lower_, upper_;
  SBILIST blockList_, timeBlockList_;
  ConvRateBox convRateBox_;
  int16_t ratio_ = 1;
  int previousType_ = -1;
  std::string previousCodec_;
  int waveAttached_ = 0;
  std::string waveFile_, waveExtension_;
  bool initialised_ = false;
  int spinLo_[2] = {0, 0}, spinHi_[2] = {0, 0};

  QWidget* panel_ = nullptr;
  QLabel* free_ = nullptr;
  QLabel* estimate_ = nullptr;
  QLineEdit* ratioEdit_ = nullptr;
  UpDown* ratioSpin_ = nullptr;
  QComboBox* startBlock_ = nullptr;
  QComboBox* endBlock_ = nullptr;
  QLineEdit* startFrame_ = nullptr;
  QLineEdit* endFrame_ = nullptr;
  UpDown* startSpin_ = nullptr;
  UpDown* endSpin_ = nullptr;
  QComboBox* convRate_ = nullptr;
  QRadioButton* mjpegRadio_ = nullptr;
  QRadioButton* codecRadio_ = nullptr;
  QPushButton* settings_ = nullptr;
  QLineEdit* codecText_ = nullptr;
  QLineEdit* qualityText_ = nullptr;
  QComboBox* playback_ = nullptr;
  QLabel* playbackLabel_ = nullptr;
  QCheckBox* avi2Box_ = nullptr;
  QCheckBox* compositeBox_ = nullptr;
};

class CAutoConvFileSaveDlg : public CConvFileSave {
  Q_OBJECT
 public:
  CAutoConvFileSaveDlg(QWidget* owner, int32_t value, const FCParam& job, SizeMap downloadFolders,
                       SizeMap downloadDrives);
  bool CheckOutputSpace(const std::string& path, std::string& message) override;
  FcSourceDocument* GetSourceDocument() override { return job_.sourceDocument; }
  uint64_t EstimateOutputSize(int64_t frames, int ratio) override;

 private:
  std::unique_ptr<CConvFileSizeChk> check_;
};

}  // namespace pelmora
