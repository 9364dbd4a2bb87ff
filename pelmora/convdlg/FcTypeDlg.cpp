#include "pelmora/convdlg/FcTypeDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

#include "pelmora/convdlg/ConvDlgEnv.h"
#include "pelmora/convdlg/ConvDlgTexts.h"
#include "pelmora/convdlg/ConvSettingDlg.h"
#include "common/ui/DialogControls.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

using platform::window::messageBox;

CFcTypeDlg::CFcTypeDlg(std::unique_ptr<CConvSettingDlg> settings, QWidget* parent)
    : QWidget(parent), settings_(std::move(settings)) {}

CFcTypeDlg::CFcTypeDlg(const FCTypeParam& type, int captionId, QWidget* parent)
    : QWidget(parent), settings_(std::make_unique<CConvSettingDlg>(type, true, 526)) {
  caption = ConvDlgText(captionId);
}

CFcTypeDlg::~CFcTypeDlg() {
  // The settings dialog is a child widget of the page: it goes with the unique pointer first.
  if (settings_) settings_->setParent(nullptr);
}

void CFcTypeDlg::showEvent(QShowEvent* event) {
  InitDialog();
  QWidget::showEvent(event);
}

void CFcTypeDlg::InitDialog() {
  if (initialised_) return;
  initialised_ = true;
  setWindowTitle(caption.empty() ? DlgText(324, 0, "The kind of file") : Q(caption));
  auto* layout = new QVBoxLayout(this);
  placeholder_ = WithId(new QLabel(this), 2208);
  placeholder_->hide();
  openAfter_ = WithId(
      new QCheckBox(DlgText(324, 1420, "Open the file, after format conversion( INVALIDITY : Conv. Format TIFF16/TIFF48 )"),
                    this),
      1420);
  closeBefore_ = WithId(new QCheckBox(DlgText(324, 1423, "Close the files before conversion, after format conversion"), this),
                        1423);
  waveOverlay_ = WithId(
      new QCheckBox(DlgText(324, 2125, "Composite the waveform data graph to the image when format conversion"), this), 2125);
  deleteSource_ = WithId(new QCheckBox(DlgText(324, 1933, "Delete the source file after conversion"), this), 1933);
  deleteSource_->hide();
  settings_->CreateChild(this);
  layout->addWidget(settings_.get());
  layout->addWidget(placeholder_);
  layout->addWidget(openAfter_);
  layout->addWidget(closeBefore_);
  layout->addWidget(waveOverlay_);
  layout->addWidget(deleteSource_);
  settings_->show();
  connect(openAfter_, &QCheckBox::clicked, this, [this](bool on) { openAfterConversion = on ? 1 : 0; });
  connect(closeBefore_, &QCheckBox::clicked, this, &CFcTypeDlg::OnCloseBefore);
  connect(waveOverlay_, &QCheckBox::clicked, this, &CFcTypeDlg::OnWaveOverlay);
  connect(deleteSource_, &QCheckBox::clicked, this, &CFcTypeDlg::OnDeleteSource);
  UpdateBoxes();
}

void CFcTypeDlg::UpdateBoxes() {
  openAfter_->setVisible(showFileBoxes != 0);
  closeBefore_->setVisible(showFileBoxes != 0);
  deleteSource_->setVisible(showFileBoxes != 0);
  openAfter_->setChecked(openAfterConversion != 0);
  closeBefore_->setChecked(closeBeforeConversion != 0);
  deleteSource_->setChecked(deleteSource != 0);
  ConvDlgEnvironment& env = ConvDlgEnv();
  if (downloadJobs) {
    const bool on = env.WaveSupport() && env.HasWaveAddins();
    waveOverlay_->setVisible(on);
    waveOverlay_->setEnabled(on);
  } else {
    waveOverlay_->setVisible(env.WaveSupport());
    waveOverlay_->setEnabled(waveDataPresent != 0);
  }
  waveOverlay_->setChecked(settings_->WaveformOverlay() != 0);
}

void CFcTypeDlg::OnCloseBefore() { closeBeforeConversion = closeBefore_->isChecked() ? 1 : 0; }

void CFcTypeDlg::OnWaveOverlay() { settings_->SetWaveformOverlay(waveOverlay_->isChecked() ? 1 : 0); }

void CFcTypeDlg::OnDeleteSource() {
  if (!deleteSource_->isChecked()) {
    deleteSource = 0;
    return;
  }
  if (messageBox(ConvDlgText(4134), {}, platform::window::MB_YESNO, this) == platform::window::IDYES) {
    deleteSource = 1;
  } else {
    deleteSource_->setChecked(false);
    deleteSource = 0;
  }
}

bool CFcTypeDlg::OnKillActive() {
  if (settings_->ReadPlaybackRate()) return true;
  messageBox(ConvDlgText(4273), {}, platform::window::MB_OK, this);
  return false;
}

int CFcTypeDlg::GetConvRate() const { return settings_->GetConvFrameRate(); }
void CFcTypeDlg::SetConvPps(int rate) { settings_->SetConvFrameRate(rate); }
void CFcTypeDlg::SetRecordingRate(int rate) { settings_->maxConvRate = rate; }

// --- wizard pages ------------------------------------------------------------------------------

void CFcTypeWizardPageBase::OnSetActive(CFcTypeSheet& sheet) {
  if (!wizardPage) return;
  sheet.FinishButton()->setText(DlgText(324, 1, "OK"));
  if (activations_++ > 0) UpdateBoxes();
}

bool CFcTypeWizardPageBase::OnWizardFinish() {
  bool ok = true;
  if (!settings_->ReadPlaybackRate()) {
    messageBox(ConvDlgText(4273), {}, platform::window::MB_OK, this);
    ok = false;
  }
  if (!settings_->IsConvRateAllowed()) {
    messageBox(ConvDlgText(4366), {}, platform::window::MB_OK, this);
    ok = false;
  }
  return ok;
}

CFcTypeWizardPage::CFcTypeWizardPage(const FCTypeParam& type, QWidget* parent)
    : CFcTypeWizardPageBase(std::make_unique<CConvSettingDlg>(type, false, 526), parent) {}

CFcSaveWizardPage::CFcSaveWizardPage(const FCTypeParam& type, QWidget* parent)
    : CFcTypeWizardPageBase(std::make_unique<CFCSaveSettingDlg>(type, false), parent) {}

void CFcSaveWizardPage::UpdateBoxes() {
  CFcTypeWizardPageBase::UpdateBoxes();
  waveOverlay_->hide();
}

// --- the sheet ---------------------------------------------------------------------------------

CFcTypeSheet::CFcTypeSheet(const FCTypeParam& type, const std::string& caption, QWidget* parent, int startPage,
                           bool saveVariant)
    : QDialog(parent), caption_(caption) {
  if (saveVariant)
    page_ = new CFcSaveWizardPage(type, this);
  else
    page_ = new CFcTypeWizardPage(type, this);
  // A wizard's title bar shows the caption of its page ("The kind of file"), whatever the
  // callers name the sheet.
  page_->InitDialog();
  setWindowTitle(page_->windowTitle());
  finish_ = WithId(new QPushButton(DlgText(324, 12325, "Finish"), this), 12325);
  finish_->setDefault(true);
  cancel_ = WithId(new QPushButton(DlgText(324, 2, "Cancel"), this), 2);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(finish_, QDialogButtonBox::AcceptRole);
  buttons->addButton(cancel_, QDialogButtonBox::RejectRole);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(page_);
  layout->addWidget(buttons);
  connect(finish_, &QPushButton::clicked, this, &CFcTypeSheet::OnFinish);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  SetupWizard();
}

void CFcTypeSheet::SetupWizard() {
  page_->wizardPage = 1;
  page_->InitDialog();
  page_->OnSetActive(*this);
}

void CFcTypeSheet::OnFinish() {
  if (!page_->OnWizardFinish()) return;
  finished_ = true;
  accept();
}

int CFcTypeSheet::DoModal() {
  finished_ = false;
  exec();
  return finished_ ? kIdWizFinish : kIdCancel;
}

// --- parameter-file save dialog -----------------------------------------------------------------

CPkvdParamSave::CPkvdParamSave(int boxState, QWidget* parent) : QFileDialog(parent), boxState_(boxState) {
  setOption(QFileDialog::DontUseNativeDialog, true);
  setAcceptMode(QFileDialog::AcceptSave);
  setFileMode(QFileDialog::AnyFile);
  setNameFilter(DlgText(288, 65100, "Conversion Parameter File (*.fcv)"));
  setDefaultSuffix(QStringLiteral("fcv"));
  box_ = WithId(new QCheckBox(DlgText(288, 1211, "save to conversion range"), this), 1211);
  box_->setChecked(boxState_ != 0);
  if (auto* grid = qobject_cast<QGridLayout*>(layout())) grid->addWidget(box_, grid->rowCount(), 0, 1, -1);
}

// The check box is a child of the dialog and goes with it.
CPkvdParamSave::~CPkvdParamSave() = default;

int CPkvdParamSave::DoModal() { return exec() == QDialog::Accepted ? kIdOk : kIdCancel; }

std::string CPkvdParamSave::GetPathName() const {
  const QStringList files = selectedFiles();
  return files.isEmpty() ? std::string() : S(files.front());
}

void CPkvdParamSave::accept() {
  // The chosen folder must exist; otherwise the dialog stays.
  const std::filesystem::path path(S(selectedFiles().value(0)));
  std::error_code ec;
  if (!path.has_parent_path() || !std::filesystem::is_directory(path.parent_path(), ec)) return;
  QFileDialog::accept();
}

void CPkvdParamSave::done(int result) {
  boxState_ = box_->isChecked() ? 1 : 0;
  QFileDialog::done(result);
}

}  // namespace pelmora
