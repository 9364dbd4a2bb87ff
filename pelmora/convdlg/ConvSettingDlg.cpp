#include "pelmora/convdlg/ConvSettingDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <climits>
#include <cstdlib>

#include "pelmora/conversion/CodecChoice.h"
#include "pelmora/convdlg/ConvDlgEnv.h"
#include "pelmora/convdlg/ConvDlgTexts.h"
#include "common/ui/DialogControls.h"
#include "pelmora/convdlg/JpegQualityDlg.h"
#include "pelmora/settings/AppOptions.h"
#include "platform/dynlib/dynlib.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

// Whether the codec-choice plug-in can be loaded from the folder (empty: the program's).
bool CodecChooserAvailable(const std::string& folder) {
  try {
    namespace dl = platform::dynlib;
    return dl::Library::tryLoad(dl::libraryPath(folder.empty() ? dl::programFolder() : folder, kCodecChooserName))
        .isLoaded();
  } catch (const platform::dynlib::LoadError&) {
    return false;
  }
}

}  // namespace

CConvSettingDlg::CConvSettingDlg(bool allOptions, int templateId, QWidget* parent)
    : QWidget(parent), allOptions_(allOptions), templateId_(templateId) {}

CConvSettingDlg::CConvSettingDlg(const FCTypeParam& param, bool allOptions, int templateId, QWidget* parent)
    : QWidget(parent), param_(param), allOptions_(allOptions), templateId_(templateId) {
  SetConvFrameRate(param.convFrameRate);
}

CConvSettingDlg::~CConvSettingDlg() = default;

bool CConvSettingDlg::CreateChild(QWidget* parent) {
  if (created_) return true;
  if (parent) setParent(parent, Qt::Widget);
  BuildControls();
  created_ = true;
  InitDialog();
  return true;
}

void CConvSettingDlg::BuildControls() {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(4, 4, 4, 4);
  format_ = WithId(new QComboBox(this), 1388);
  convRate_ = WithId(new QComboBox(this), 1487);
  avi2_ = WithId(new QCheckBox(DlgText(templateId_, 1791, "Conv. AVI2.0"), this), 1791);
  avi2_->hide();
  mjpeg_ = WithId(new QRadioButton(DlgText(templateId_, 1429, "MJPEG"), this), 1429);
  codec_ = WithId(new QRadioButton(DlgText(templateId_, 1430, "CODEC"), this), 1430);
  settings_ = WithId(new QPushButton(DlgText(templateId_, 1391, "Settings..."), this), 1391);
  playback_ = WithId(new NotifyingCombo(this), 1392);
  playback_->setEditable(true);
  playback_->setInsertPolicy(QComboBox::NoInsert);
  codecName_ = WithId(new QLineEdit(this), 1389);
  codecName_->setReadOnly(true);
  codecQuality_ = WithId(new QLineEdit(this), 1390);
  codecQuality_->setReadOnly(true);

  int row = 0;
  grid->addWidget(new QLabel(DlgText(templateId_, 65100, "Conv. Format"), this), row, 0);
  grid->addWidget(format_, row++, 1, 1, 2);
  grid->addWidget(new QLabel(DlgText(templateId_, 65101, "Conv.\nFrame Rate"), this), row, 0);
  grid->addWidget(convRate_, row, 1);
  grid->addWidget(avi2_, row++, 2);
  grid->addWidget(mjpeg_, row, 0);
  grid->addWidget(codec_, row, 1);
  grid->addWidget(settings_, row++, 2);
  grid->addWidget(new QLabel(DlgText(templateId_, 65102, "Playback\nFrame Rate"), this), row, 0);
  grid->addWidget(playback_, row++, 1);
  grid->addWidget(new QLabel(DlgText(templateId_, 65103, "Compression Program"), this), row, 0);
  grid->addWidget(codecName_, row++, 1, 1, 2);
  grid->addWidget(new QLabel(DlgText(templateId_, 65104, "Compression Quality"), this), row, 0);
  grid->addWidget(codecQuality_, row++, 1);
  if (templateId_ == 536) {
    grid->addWidget(WithId(new QLabel(DlgText(templateId_, 2151, "Intermittent display"), this), 2151), row, 0);
    intermittent_ = WithId(new QSpinBox(this), 1765);
    grid->addWidget(intermittent_, row++, 1);
  }

  connect(format_, &QComboBox::currentIndexChanged, this, [this] { OnFormatChanged(); });
  connect(playback_, &NotifyingCombo::dropDown, this, &CConvSettingDlg::OnPlaybackDropDown);
  connect(mjpeg_, &QRadioButton::clicked, this, &CConvSettingDlg::OnMjpeg);
  connect(codec_, &QRadioButton::clicked, this, &CConvSettingDlg::OnCodec);
  connect(avi2_, &QCheckBox::clicked, this, &CConvSettingDlg::OnAvi2);
  connect(settings_, &QPushButton::clicked, this, &CConvSettingDlg::OnSettings);
}

void CConvSettingDlg::InitDialog() {
  formatRows_.assign(ConvFormatRows().begin(), ConvFormatRows().end());
  {
    const QSignalBlocker block(format_);
    format_->clear();
    int selected = -1;
    for (size_t i = 0; i < formatRows_.size(); ++i) {
      format_->addItem(QString::fromUtf8(formatRows_[i].description));
      if (selected < 0 && formatRows_[i].type == param_.type) selected = static_cast<int>(i);
    }
    format_->setCurrentIndex(selected < 0 ? 0 : selected);
  }

  playbackRows_.clear();
  FillPlaybackRateList(playbackRows_);
  {
    std::vector<std::string> items;
    const int index = ShowPlaybackRate(param_.aviRateScale, param_.aviRate, items);
    const QSignalBlocker block(playback_);
    playback_->clear();
    for (const std::string& item : items) playback_->addItem(Q(item));
    playback_->setCurrentIndex(index);
  }

  convRateBox_.Attach(convRate_);

  RefreshCodec();
  UpdateControls();
  if (allOptions_) mjpeg_->setText(DlgText(templateId_, 65105, "MJPEG/JPEG"));
  ShowAvi2Option();
  InitControlLists();
  OnFormatChanged();
}

int CConvSettingDlg::SelectedType() const {
  if (!format_) return -1;
  const int index = format_->currentIndex();
  if (index < 0 || index >= static_cast<int>(formatRows_.size())) return -1;
  return formatRows_[static_cast<size_t>(index)].type;
}

void CConvSettingDlg::OnFormatChanged() {
  const int t = SelectedType();
  if (t < 0) return;
  param_.type = t;
  settings_->setEnabled(t == 1 || t == 4 || allOptions_);
  for (int id : aviOnly_) EnableControl(this, id, t == 1 || allOptions_);
  playback_->setEnabled(t == 1 || t == 11 || allOptions_);
  for (int id : alwaysDisabled_) EnableControl(this, id, false);
  convRate_->setEnabled(t != 5 || allOptions_);
}

void CConvSettingDlg::ShowAvi2Option() {
  avi2_->setChecked(param_.secondAviFormat != 0);
  avi2_->setVisible(ConvDlgEnv().Options().conversion.avi2ChkDisp != 0);
}

void CConvSettingDlg::InitControlLists() {
  aviOnly_ = {1429, 1791, 1430};
  alwaysDisabled_.clear();
}

void CConvSettingDlg::SetSaveParams(const FCTypeParam& param) {
  param_ = param;
  SetConvFrameRate(param.convFrameRate);
}

FCTypeParam CConvSettingDlg::GetParam() {
  param_.convFrameRate = GetConvFrameRate();
  return param_;
}

bool CConvSettingDlg::ReadPlaybackRate() {
  if (!playback_) return true;
  int rate = 0, scale = 0;
  if (!ParsePlaybackRate(S(playback_->currentText()), rate, scale)) return false;
  param_.aviRate = rate;
  param_.aviRateScale = scale;
  return true;
}

bool CConvSettingDlg::IsConvRateAllowed() {
  if (SelectedType() == 5) return true;
  if (!convRate_) return true;
  const long value = std::atol(convRate_->currentText().toUtf8().constData());
  return value <= maxConvRate;
}

void CConvSettingDlg::SetConvFrameRate(int rate) { convRateBox_.Preselect(rate); }

int CConvSettingDlg::GetConvFrameRate() const { return convRateBox_.Rate(); }

void CConvSettingDlg::OnPlaybackDropDown() {
  const QString text = playback_->currentText();
  if (text.isEmpty()) return;
  if (playback_->findText(text, Qt::MatchStartsWith) >= 0) return;
  playback_->addItem(text);
}

void CConvSettingDlg::OnMjpeg() {
  param_.softwareMjpeg = 1;
  RefreshCodec();
  UpdateControls();
}

void CConvSettingDlg::OnCodec() {
  param_.softwareMjpeg = 0;
  std::string name;
  if (GetCodecName(param_.codecCode, name, false)) param_.codecName = name;
  ShowCodecTexts();
  UpdateControls();
}

void CConvSettingDlg::OnAvi2() {
  param_.secondAviFormat = avi2_->isChecked() ? 1 : 0;
  RefreshCodec();
  UpdateControls();
}

void CConvSettingDlg::RefreshCodec() {
  ResolveCodecName(param_.softwareMjpeg, param_.codecCode, param_.codecName, false);
  ShowCodecTexts();
}

void CConvSettingDlg::ShowCodecTexts() {
  if (!codecName_) return;
  codecName_->setText(Q(param_.codecName));
  if (allOptions_ || param_.softwareMjpeg || param_.codecCode != kFccDib)
    codecQuality_->setText(QString::number(static_cast<unsigned long>(param_.quality / 100)));
  else
    codecQuality_->setText(QStringLiteral("---"));
}

void CConvSettingDlg::UpdateControls() {
  if (!mjpeg_) return;
  mjpeg_->setChecked(param_.softwareMjpeg != 0);
  codec_->setChecked(param_.softwareMjpeg == 0);
  avi2_->setChecked(param_.secondAviFormat != 0);
}

void CConvSettingDlg::OnSettings() {
  const int t = SelectedType();
  if (t < 0) return;
  auto askQuality = [this](const std::string& caption) {
    JpegQualityDlg2 dialog(caption, param_.quality / 100, this);
    if (dialog.DoModal() != kIdOk) return;
    param_.quality = dialog.quality * 100;
    codecQuality_->setText(QString::number(static_cast<unsigned long>(param_.quality / 100)));
  };
  std::string caption;
  if (!allOptions_) {
    if (t == 4) {
      askQuality(ConvDlgText(4364));
      return;
    }
    if (t != 1) return;
    caption = ConvDlgText(706);
  } else {
    caption = ConvDlgText(4365);
  }
  if (param_.softwareMjpeg) {
    askQuality(caption);
    return;
  }
  if (!CodecChooserAvailable(codecChooserFolder) && !platform::vfw::HasCompressorChooser()) {
    platform::window::messageBox(std::string("not ") + kCodecChooserName, {}, platform::window::MB_OK, this);
    return;
  }
  CodecSettings codec;
  codec.name = param_.codecName;
  codec.code = param_.codecCode;
  codec.quality = param_.quality;
  codec.keyFrameEvery = param_.keyFrameInterval;
  codec.bytesPerSecond = param_.dataRate;
  codec.state = param_.codecState;
  codec.mjpeg = param_.softwareMjpeg;
  const bool taken = TestCodec(this, codec, 640, 480, codecChooserFolder);
  param_.codecState = codec.state;
  if (taken) {
    param_.codecName = codec.name;
    param_.codecCode = codec.code;
    param_.quality = codec.quality;
    param_.keyFrameInterval = codec.keyFrameEvery;
    param_.dataRate = codec.bytesPerSecond;
  }
  ShowCodecTexts();
}

// --- CFCSaveSettingDlg -------------------------------------------------------------------------

CFCSaveSettingDlg::CFCSaveSettingDlg(bool allOptions, QWidget* parent) : CConvSettingDlg(allOptions, 536, parent) {}

CFCSaveSettingDlg::CFCSaveSettingDlg(const FCTypeParam& param, bool allOptions, QWidget* parent)
    : CConvSettingDlg(param, allOptions, 536, parent) {}

void CFCSaveSettingDlg::InitDialog() {
  CConvSettingDlg::InitDialog();
  intermittent_->setRange(0, INT_MAX);
  intermittent_->setValue(intermittent);
  connect(intermittent_, &QSpinBox::valueChanged, this, [this](int value) { intermittent = value; });
}

void CFCSaveSettingDlg::OnFormatChanged() {
  CConvSettingDlg::OnFormatChanged();
  const int t = SelectedType();
  if (t < 0) return;
  if (intermittent_) intermittent_->setEnabled(t != 5 || allOptions_);
}

void CFCSaveSettingDlg::ShowAvi2Option() {
  avi2_->setChecked(param_.secondAviFormat != 0);
  avi2_->show();
}

void CFCSaveSettingDlg::InitControlLists() {
  aviOnly_ = {1429, 1430};
  alwaysDisabled_ = {1791};
}

int32_t CFCSaveSettingDlg::GetIntermittent() const { return intermittent_ ? intermittent_->value() : intermittent; }

}  // namespace pelmora
