#pragma once
// The page "The kind of file" (template 324): a conversion settings dialog embedded over the
// placeholder 2208 with the boxes around a conversion (open the output afterwards, close the
// sources, composite the waveform, delete the source). It is a page of the options sheet and,
// through the wizard pages, the only page of the output-type wizard CFcTypeSheet that the job
// list and the continuous download open. CPkvdParamSave is the save dialog of a
// conversion-parameter file with the box "save to conversion range".

#include <QDialog>
#include <QFileDialog>
#include <QWidget>

#include <memory>
#include <string>

#include "pelmora/settings/FcTypeParam.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace pelmora {

class CConvSettingDlg;

class CFcTypeDlg : public QWidget {
  Q_OBJECT
 public:
  // A page around a settings dialog made by the caller (the wizard pages).
  explicit CFcTypeDlg(std::unique_ptr<CConvSettingDlg> settings, QWidget* parent = nullptr);
  // The options-sheet page: its own settings dialog on a copy of the type, every option on.
  CFcTypeDlg(const FCTypeParam& type, int captionId, QWidget* parent = nullptr);
  ~CFcTypeDlg() override;

  // Builds the controls and embeds the settings dialog (once).
  void InitDialog();
  // Leaving the page: false (after message 4273) when the playback rate is invalid.
  bool OnKillActive();

  int GetConvRate() const;
  void SetConvPps(int rate);
  void SetConvRate(int rate) { SetConvPps(rate); }
  void SetRecordingRate(int rate);
  CConvSettingDlg& Settings() { return *settings_; }

  // Box handlers (also what a click does).
  void OnCloseBefore();
  void OnWaveOverlay();
  void OnDeleteSource();

  int openAfterConversion = 1;
  int wizardPage = 0;
  int showFileBoxes = 0;
  int closeBeforeConversion = 0;
  int deleteSource = 0;
  int downloadJobs = 0;
  int waveDataPresent = 0;
  std::string caption;

 protected:
  void showEvent(QShowEvent* event) override;
  virtual void UpdateBoxes();

  std::unique_ptr<CConvSettingDlg> settings_;
  bool initialised_ = false;
  QLabel* placeholder_ = nullptr;
  QCheckBox* openAfter_ = nullptr;
  QCheckBox* closeBefore_ = nullptr;
  QCheckBox* waveOverlay_ = nullptr;
  QCheckBox* deleteSource_ = nullptr;
};

class CFcTypeSheet;

class CFcTypeWizardPageBase : public CFcTypeDlg {
  Q_OBJECT
 public:
  using CFcTypeDlg::CFcTypeDlg;
  // The sheet shows only Finish, labelled "OK"; a later activation reloads the boxes.
  void OnSetActive(CFcTypeSheet& sheet);
  // Both rate checks, each reported (4273, 4366); true only when both pass.
  bool OnWizardFinish();

 private:
  int activations_ = 0;
};

class CFcTypeWizardPage : public CFcTypeWizardPageBase {
  Q_OBJECT
 public:
  CFcTypeWizardPage(const FCTypeParam& type, QWidget* parent = nullptr);
};

class CFcSaveWizardPage : public CFcTypeWizardPageBase {
  Q_OBJECT
 public:
  CFcSaveWizardPage(const FCTypeParam& type, QWidget* parent = nullptr);

 protected:
  void UpdateBoxes() override;
};

// The one-page wizard of the output type. DoModal answers kIdWizFinish when the user finished;
// the caller then reads the type from the page's settings dialog and the conversion rate.
class CFcTypeSheet : public QDialog {
  Q_OBJECT
 public:
  CFcTypeSheet(const FCTypeParam& type, const std::string& caption, QWidget* parent = nullptr, int startPage = 0,
               bool saveVariant = false);
  int DoModal();
  CFcTypeWizardPageBase& Page() { return *page_; }
  QPushButton* FinishButton() const { return finish_; }
  const std::string& Caption() const { return caption_; }
  // Finish as a click would: closes the sheet when the page allows it.
  void OnFinish();

 private:
  void SetupWizard();

  // The name the caller gave the sheet (its title bar shows the page's caption).
  std::string caption_;
  CFcTypeWizardPageBase* page_;
  QPushButton* finish_;
  QPushButton* cancel_;
  bool finished_ = false;
};

// The save dialog of a conversion-parameter file (*.fcv) with box 1211 "save to conversion
// range". The chosen folder must exist.
class CPkvdParamSave : public QFileDialog {
  Q_OBJECT
 public:
  CPkvdParamSave(int boxState, QWidget* parent = nullptr);
  ~CPkvdParamSave() override;
  int DoModal();
  std::string GetPathName() const;
  int BoxState() const { return boxState_; }

 public:
  // OK: only into an existing folder.
  void accept() override;

 protected:
  void done(int result) override;

 private:
  int boxState_;
  QCheckBox* box_;
};

}  // namespace pelmora
