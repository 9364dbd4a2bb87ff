#pragma once
// The conversion settings child dialog (template 526) that edits an output type inside another
// window: output format, conversion frame rate, AVI playback frame rate, motion JPEG or a
// system compressor with its settings, the AVI 2.0 option. CFCSaveSettingDlg (template 536)
// adds the intermittent-display value and always shows (and disables) the AVI 2.0 option. The
// dialog edits its own copy of the FCTypeParam; the owner reads it back with GetParam.

#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

#include "pelmora/conversion/OutputFormats.h"
#include "pelmora/convdlg/ConvRateBox.h"
#include "pelmora/settings/FcTypeParam.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace pelmora {

class NotifyingCombo;

class CConvSettingDlg : public QWidget {
  Q_OBJECT
 public:
  CConvSettingDlg(bool allOptions, int templateId = 526, QWidget* parent = nullptr);
  CConvSettingDlg(const FCTypeParam& param, bool allOptions, int templateId = 526, QWidget* parent = nullptr);
  ~CConvSettingDlg() override;

  // Creates the controls as a child of `parent` and initialises them.
  virtual bool CreateChild(QWidget* parent);
  virtual void OnFormatChanged();
  virtual void ShowAvi2Option();
  virtual void InitControlLists();

  // Replaces the copy and preselects its conversion frame rate (the controls stay as they are).
  void SetSaveParams(const FCTypeParam& param);
  // The copy, with the conversion frame rate of combo 1487.
  FCTypeParam GetParam();
  // The playback rate of combo 1392 into the copy; false when the text is no valid rate.
  bool ReadPlaybackRate();
  // True for the recorded-file type, else when 1487's number does not exceed the maximum.
  bool IsConvRateAllowed();
  void SetConvFrameRate(int rate);
  int GetConvFrameRate() const;

  // Handlers (also what a click does).
  void OnSettings();
  void OnMjpeg();
  void OnCodec();
  void OnAvi2();
  void OnPlaybackDropDown();

  // The waveform-overlay field of the copy (the page around the dialog edits it).
  int WaveformOverlay() const { return param_.waveformOverlay; }
  void SetWaveformOverlay(int on) { param_.waveformOverlay = on; }

  int templateId() const { return templateId_; }
  bool IsCreated() const { return created_; }

  int32_t width = 640;
  int32_t height = 480;
  int32_t maxConvRate = 2147483647;
  // Where the codec-choice plug-in is looked for (empty: the program's folder).
  std::string codecChooserFolder;

 protected:
  virtual void InitDialog();
  void RefreshCodec();
  void ShowCodecTexts();
  // Radio buttons and the AVI 2.0 box from the copy.
  void UpdateControls();
  int SelectedType() const;

  FCTypeParam param_;
  bool allOptions_;
  int templateId_;
  bool created_ = false;
  std::vector<ConvFormatRow> formatRows_;
  std::vector<PlaybackRate> playbackRows_;
  ConvRateBox convRateBox_;
  std::vector<int> aviOnly_;
  std::vector<int> alwaysDisabled_;

  QComboBox* format_ = nullptr;
  QComboBox* convRate_ = nullptr;
  QCheckBox* avi2_ = nullptr;
  QRadioButton* mjpeg_ = nullptr;
  QRadioButton* codec_ = nullptr;
  QPushButton* settings_ = nullptr;
  NotifyingCombo* playback_ = nullptr;
  QLineEdit* codecName_ = nullptr;
  QLineEdit* codecQuality_ = nullptr;
  QSpinBox* intermittent_ = nullptr;

 private:
  void BuildControls();
};

class CFCSaveSettingDlg : public CConvSettingDlg {
  Q_OBJECT
 public:
  CFCSaveSettingDlg(bool allOptions, QWidget* parent = nullptr);
  CFCSaveSettingDlg(const FCTypeParam& param, bool allOptions, QWidget* parent = nullptr);

  void OnFormatChanged() override;
  void ShowAvi2Option() override;
  void InitControlLists() override;
  // The intermittent-display value (edit 1765) after data exchange.
  int32_t GetIntermittent() const;
  // The playback rate typed into the dialog is one it can take (read into its copy when so).
  bool IsPlaybackRateValid() { return ReadPlaybackRate(); }

  int32_t intermittent = 0;

 protected:
  void InitDialog() override;
};

}  // namespace pelmora
