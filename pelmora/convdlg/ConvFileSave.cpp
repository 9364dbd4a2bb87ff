#include "pelmora/convdlg/ConvFileSave.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <strings.h>

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/FrameTime.h"
#include "pelmora/conversion/CodecChoice.h"
#include "pelmora/conversion/ConversionTexts.h"
#include "pelmora/conversion/OutputFormats.h"
#include "pelmora/convdlg/ConvDlgEnv.h"
#include "pelmora/convdlg/ConvDlgTexts.h"
#include "common/ui/DialogControls.h"
#include "pelmora/convdlg/JpegQualityDlg.h"
#include "pelmora/convdlg/WaveNames.h"
#include "pelmora/settings/AppOptions.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/PathUtil.h"

namespace pelmora {
namespace {

namespace mb = platform::window;

constexpr double kMb = 1048576.0;

std::string Printf(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

bool EqualNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && ::strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// Folder (with its final '/'), name and extension (with its dot) of a path.
void SplitPath(const std::string& path, std::string& folder, std::string& name, std::string& extension) {
  const size_t slash = path.rfind('/');
  folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = file.rfind('.');
  if (dot == std::string::npos || dot == 0) {
    name = file;
    extension.clear();
  } else {
    name = file.substr(0, dot);
    extension = file.substr(dot);
  }
}

}  // namespace

CConvFileSave::CConvFileSave(QWidget* owner, int32_t value, const FCParam& job)
    : CFileDlg2(false, {}, {}, 0, {}, owner), value(value), job_(job) {
  QStringList filters;
  for (const ConvFormatRow& row : ConvFormatRows()) filters << QString::fromUtf8(row.description);
  setNameFilters(filters);
  setWindowTitle(DlgText(184, 0, "Save As"));
  BuildPanel();
  connect(this, &QFileDialog::filterSelected, this, [this] { OnTypeChange(); });
  connect(this, &QFileDialog::directoryEntered, this, [this](const QString& dir) { OnFolderChange(S(dir)); });
}

CConvFileSave::~CConvFileSave() = default;

int CConvFileSave::DoModal() {
  // The job's output folder, else the recording's own folder.
  if (initialDir.empty()) initialDir = job_.GetOutputFolder();
  if (initialDir.empty() && GetSourceDocument())
    initialDir = std::filesystem::path(GetSourceDocument()->GetPathName()).parent_path().string();
  return CFileDlg2::DoModal() == 1 ? kIdOk : kIdCancel;
}

void CConvFileSave::BuildPanel() {
  panel_ = WithId(new QWidget(this), 184);
  auto* grid = new QGridLayout(panel_);
  grid->setContentsMargins(0, 4, 0, 0);
  auto label = [this](const char* text, int id) {
    auto* l = new QLabel(DlgText(184, id, text), panel_);
    if (id) WithId(l, id);
    return l;
  };
  free_ = WithId(label("---", 1846), 1846);
  estimate_ = WithId(label("---", 1847), 1847);
  ratioEdit_ = WithId(new QLineEdit(panel_), 1057);
  ratioEdit_->setMaximumWidth(48);
  ratioSpin_ = WithId(new UpDown(1, panel_), 1059);
  startBlock_ = WithId(new QComboBox(panel_), 1237);
  endBlock_ = WithId(new QComboBox(panel_), 1236);
  startFrame_ = WithId(new QLineEdit(panel_), 1054);
  endFrame_ = WithId(new QLineEdit(panel_), 1056);
  startSpin_ = WithId(new UpDown(1, panel_), 1055);
  endSpin_ = WithId(new UpDown(1, panel_), 1058);
  convRate_ = WithId(new QComboBox(panel_), 1488);
  mjpegRadio_ = WithId(new QRadioButton(DlgText(184, 1431, "MJPEG"), panel_), 1431);
  codecRadio_ = WithId(new QRadioButton(DlgText(184, 1432, "CODEC"), panel_), 1432);
  settings_ = WithId(new QPushButton(DlgText(184, 1086, "Settings..."), panel_), 1086);
  codecText_ = WithId(new QLineEdit(panel_), 1083);
  codecText_->setReadOnly(true);
  qualityText_ = WithId(new QLineEdit(panel_), 1085);
  qualityText_->setReadOnly(true);
  qualityText_->setMaximumWidth(48);
  playback_ = WithId(new QComboBox(panel_), 1266);
  playback_->setEditable(true);
  playback_->setInsertPolicy(QComboBox::NoInsert);
  playbackLabel_ = WithId(label("Playback\nFrame Rate", 1267), 1267);
  avi2Box_ = WithId(new QCheckBox(DlgText(184, 1791, "Conv. AVI2.0"), panel_), 1791);
  avi2Box_->hide();
  compositeBox_ = WithId(
      new QCheckBox(DlgText(184, 2125, "Composite the waveform data graph to the image when format conversion."), panel_),
      2125);

  int row = 0;
  grid->addWidget(label("Available", 1849), row, 0);
  grid->addWidget(free_, row, 1);
  grid->addWidget(label("[MB]", 1850), row, 2);
  grid->addWidget(label("Downloaded", 1851), row, 3);
  grid->addWidget(label("(comparison)", 1815), row, 4);
  grid->addWidget(estimate_, row, 5);
  grid->addWidget(label("[MB]", 1852), row, 6);
  grid->addWidget(label("comp ratio", 2224), row, 7);
  grid->addWidget(ratioEdit_, row, 8);
  grid->addWidget(ratioSpin_, row++, 9);
  grid->addWidget(label("Start", 65100), row, 0);
  grid->addWidget(startBlock_, row, 1);
  grid->addWidget(startFrame_, row, 2, 1, 2);
  grid->addWidget(startSpin_, row, 4);
  grid->addWidget(WithId(label("", 1497), 1497), row, 5);
  grid->addWidget(label("Conv.FrameRate", 65101), row, 6);
  grid->addWidget(convRate_, row++, 7, 1, 3);
  grid->addWidget(label("End", 65102), row, 0);
  grid->addWidget(endBlock_, row, 1);
  grid->addWidget(endFrame_, row, 2, 1, 2);
  grid->addWidget(endSpin_, row, 4);
  grid->addWidget(WithId(label("", 1496), 1496), row, 5);
  grid->addWidget(playbackLabel_, row, 6);
  grid->addWidget(playback_, row++, 7, 1, 3);
  grid->addWidget(mjpegRadio_, row, 0);
  grid->addWidget(codecRadio_, row, 1);
  grid->addWidget(settings_, row, 2, 1, 2);
  grid->addWidget(codecText_, row, 4, 1, 3);
  grid->addWidget(qualityText_, row, 7);
  grid->addWidget(avi2Box_, row++, 8, 1, 2);
  grid->addWidget(compositeBox_, row++, 0, 1, 10);
  if (auto* layout = qobject_cast<QGridLayout*>(this->layout()))
    layout->addWidget(panel_, layout->rowCount(), 0, 1, -1);

  for (QWidget* w : {static_cast<QWidget*>(startFrame_), static_cast<QWidget*>(endFrame_),
                     static_cast<QWidget*>(ratioEdit_)})
    w->installEventFilter(this);
  connect(settings_, &QPushButton::clicked, this, &CConvFileSave::OnSettings);
  connect(mjpegRadio_, &QRadioButton::clicked, this, &CConvFileSave::OnMjpeg);
  connect(codecRadio_, &QRadioButton::clicked, this, &CConvFileSave::OnCodec);
  connect(avi2Box_, &QCheckBox::clicked, this, &CConvFileSave::OnAvi2Clicked);
  connect(compositeBox_, &QCheckBox::clicked, this, &CConvFileSave::OnCompositeClicked);
  connect(startBlock_, &QComboBox::activated, this, &CConvFileSave::OnBlockChanged);
  connect(endBlock_, &QComboBox::activated, this, &CConvFileSave::OnBlockChanged);
  connect(startSpin_, &UpDown::deltaPos, this, [this](int d) { OnSpinDelta(1055, d); });
  connect(endSpin_, &UpDown::deltaPos, this, [this](int d) { OnSpinDelta(1058, d); });
  connect(ratioSpin_, &UpDown::deltaPos, this, [this](int d) { OnSpinDelta(1059, d); });
}

void CConvFileSave::showEvent(QShowEvent* event) {
  InitDialog();
  CFileDlg2::showEvent(event);
}

void CConvFileSave::InitDialog() {
  if (initialised_) return;
  initialised_ = true;
  const AppOptions& options = ConvDlgEnv().Options();
  const bool timeDisplay = FrameDispOption() != 0;
  setLabelText(QFileDialog::FileType, Q(ConvDlgText(843)));
  SelectFilterForType(outputType);
  EnableTypeControls();
  RefreshCodec();
  mjpegRadio_->setChecked(mjpeg != 0);
  codecRadio_->setChecked(mjpeg == 0);

  // The preset range stays when it is the unset marker or lies within the bounds.
  const bool unset = rangeStart_.block == rangeEnd_.block && rangeStart_.frame == 0 && rangeEnd_.frame == -1;
  if (!unset && !(rangeStart_ >= lower_ && rangeEnd_ <= upper_)) {
    rangeStart_ = lower_;
    rangeEnd_ = upper_;
  }
  SetFrameSpinRanges(rangeStart_.block, rangeEnd_.block);
  {
    const QSignalBlocker b1(startBlock_), b2(endBlock_);
    startBlock_->clear();
    endBlock_->clear();
    for (const SBIITEM& b : blockList_.blocks) {
      startBlock_->addItem(QString::number(b.blockNo + 1));
      endBlock_->addItem(QString::number(b.blockNo + 1));
    }
    startBlock_->setCurrentIndex(startBlock_->findText(QString::number(rangeStart_.block + 1)));
    endBlock_->setCurrentIndex(endBlock_->findText(QString::number(rangeEnd_.block + 1)));
    if (blockList_.blocks.empty()) {
      startBlock_->addItem(QStringLiteral("1"));
      endBlock_->addItem(QStringLiteral("1"));
      startBlock_->setCurrentIndex(0);
      endBlock_->setCurrentIndex(0);
      startBlock_->setEnabled(false);
      endBlock_->setEnabled(false);
    }
  }
  startFrame_->setText(Q(RangeText(rangeStart_.frame, true)));
  endFrame_->setText(Q(RangeText(rangeEnd_.frame, false)));
  if (timeDisplay) {
    SetControlText(this, 1497, "sec");
    SetControlText(this, 1496, "sec");
    startSpin_->setEnabled(false);
    endSpin_->setEnabled(false);
  }
  avi2Box_->setChecked(avi2 != 0);
  avi2Box_->setVisible(options.conversion.avi2ChkDisp != 0);
  compositeBox_->setChecked(composite != 0);
  if (cameraSaveMode == 0) {
    compositeBox_->show();
    compositeBox_->setEnabled(waveAttached_ != 0);
  } else {
    const bool addins = ConvDlgEnv().HasWaveAddins();
    compositeBox_->setVisible(addins);
    compositeBox_->setEnabled(addins);
  }
  {
    std::vector<std::string> items;
    const int index = ShowPlaybackRate(playScale_, playRate_, items);
    const QSignalBlocker block(playback_);
    playback_->clear();
    for (const std::string& item : items) playback_->addItem(Q(item));
    playback_->setCurrentIndex(index);
  }
  convRateBox_.Attach(convRate_);
  ratio_ = AppCompRatio();
  ratioEdit_->setText(QString::number(ratio_));
  UpdateCompRatioControls();
  UpdateSpaceTexts();
}

// --- accessors -------------------------------------------------------------------------------------

void CConvFileSave::SetCodec(const std::string& name, int32_t q, uint32_t code, int32_t keys, int32_t rate,
                             const std::string& state) {
  codecName = name;
  quality = q;
  fourcc = code;
  keyFrames = keys;
  dataRate = rate;
  codecState = state;
}

void CConvFileSave::SetBounds(int16_t lowerBlock, int32_t lowerFrame, int16_t upperBlock, int32_t upperFrame) {
  lower_ = FramePos{lowerBlock, lowerFrame};
  upper_ = FramePos{upperBlock, upperFrame};
}

void CConvFileSave::SetRange(int16_t startBlock, int32_t startFrame, int16_t endBlock, int32_t endFrame) {
  rangeStart_ = FramePos{startBlock, startFrame};
  rangeEnd_ = FramePos{endBlock, endFrame};
}

void CConvFileSave::GetRange(int16_t& startBlock, int32_t& startFrame, int16_t& endBlock, int32_t& endFrame) const {
  startBlock = rangeStart_.block;
  startFrame = rangeStart_.frame;
  endBlock = rangeEnd_.block;
  endFrame = rangeEnd_.frame;
}

void CConvFileSave::SetDefaultType() {
  outputType = ConvDlgEnv().Options().conversion.defConvType;
  SelectFilterForType(outputType);
}

void CConvFileSave::SetConvFrameRate(int rate) { convRateBox_.Preselect(rate); }

int CConvFileSave::GetConvFrameRate() const { return convRateBox_.Rate(); }

void CConvFileSave::SetWaveFile(int attached, const std::string& path) {
  waveAttached_ = attached;
  waveFile_ = path;
  const size_t dot = path.rfind('.');
  const size_t slash = path.rfind('/');
  waveExtension_ = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(dot + 1) : "";
}

int CConvFileSave::GetBitCount() const { return GetConvTypeBitCount(outputType); }
int CConvFileSave::GetChannels() const { return GetConvTypeChannels(outputType); }
std::string CConvFileSave::GetColorName() const {
  std::string name;
  GetConvTypeColorName(outputType, name);
  return name;
}

std::string CConvFileSave::GetPathName() const {
  const QStringList files = selectedFiles();
  if (files.isEmpty()) return {};
  // A name typed without an extension takes the selected type's, as the validation took it
  // (the dialog itself shows names without one).
  std::string path = S(files.front());
  std::string folder, title, ext;
  SplitPath(path, folder, title, ext);
  if (ext.empty() && !title.empty()) path += "." + TypeExtension(GetSelectedType());
  return path;
}

int CConvFileSave::GetSelectedType() const {
  const int index = static_cast<int>(nameFilters().indexOf(selectedNameFilter()));
  return TypeOfFilterIndex(index + 1);
}

void CConvFileSave::SelectFilterForType(int type) {
  const int index = FilterIndexOfType(type);
  if (index > 0) selectNameFilter(nameFilters().value(index - 1));
}

std::string CConvFileSave::TypeExtension(int type) const {
  std::string ext;
  LookupConvTypeExtension(type, ext);
  return ext;
}

std::string CConvFileSave::TypedName() const {
  if (auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) return S(edit->text());
  const QStringList files = selectedFiles();
  if (files.isEmpty()) return {};
  const std::string path = S(files.front());
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string CConvFileSave::CurrentFolder() const { return S(directory().absolutePath()); }

// --- controls --------------------------------------------------------------------------------------

void CConvFileSave::EnableTypeControls() {
  const int t = outputType;
  settings_->setEnabled(t == 1 || t == 4);
  qualityText_->setEnabled(t == 1 || t == 4);
  codecText_->setEnabled(t == 1);
  playbackLabel_->setEnabled(t == 1);
  mjpegRadio_->setEnabled(t == 1);
  codecRadio_->setEnabled(t == 1);
  avi2Box_->setEnabled(t == 1);
  playback_->setEnabled(t == 1 || t == 11);
  convRate_->setEnabled(t != 5);
}

void CConvFileSave::UpdateCompRatioControls() {
  const std::string uncompressed = ConvDlgText(30);
  auto meaningful = [&](int type, const std::string& codec) { return type == 4 || (type == 1 && codec != uncompressed); };
  const bool on = meaningful(outputType, codecName);
  if (on) {
    ratioEdit_->setText(QString::number(ratio_));
  } else {
    if (previousType_ >= 0 && meaningful(previousType_, previousCodec_)) {
      const int value = std::atoi(ratioEdit_->text().toUtf8().constData());
      if (value >= 1 && value <= 100) ratio_ = static_cast<int16_t>(value);
    }
    ratioEdit_->setText(QStringLiteral("1"));
  }
  for (int id : {1057, 1059, 1815, 2224}) EnableControl(this, id, on);
  previousType_ = outputType;
  previousCodec_ = codecName;
}

void CConvFileSave::RefreshCodec() {
  ResolveCodecName(mjpeg, fourcc, codecName, false);
  ShowCodecTexts();
}

void CConvFileSave::ShowCodecTexts() {
  codecText_->setText(Q(codecName));
  if (mjpeg || fourcc != kFccDib)
    qualityText_->setText(QString::number(static_cast<unsigned long>(quality / 100)));
  else
    qualityText_->setText(QStringLiteral("---"));
}

void CConvFileSave::OnSettings() {
  if (outputType == 1 || outputType == 11) {
    if (mjpeg) {
      JpegQualityDlg dialog(quality / 100, false, this);
      if (dialog.DoModal() == kIdOk) {
        quality = dialog.quality * 100;
        qualityText_->setText(QString::number(static_cast<unsigned long>(quality / 100)));
      }
    } else {
      CodecSettings codec;
      codec.name = codecName;
      codec.code = fourcc;
      codec.quality = quality;
      codec.keyFrameEvery = keyFrames;
      codec.bytesPerSecond = dataRate;
      codec.state = codecState;
      const bool taken = TestCodec(this, codec, width, height, codecChooserFolder);
      codecState = codec.state;
      if (taken) {
        codecName = codec.name;
        fourcc = codec.code;
        quality = codec.quality;
        keyFrames = codec.keyFrameEvery;
        dataRate = codec.bytesPerSecond;
      }
      ShowCodecTexts();
    }
  } else if (outputType == 4) {
    JpegQualityDlg dialog(quality / 100, true, this);
    if (dialog.DoModal() == kIdOk) {
      quality = dialog.quality * 100;
      qualityText_->setText(QString::number(static_cast<unsigned long>(quality / 100)));
    }
  }
  UpdateCompRatioControls();
}

void CConvFileSave::OnMjpeg() {
  mjpeg = 1;
  RefreshCodec();
  UpdateCompRatioControls();
  mjpegRadio_->setChecked(true);
}

void CConvFileSave::OnCodec() {
  mjpeg = 0;
  std::string name;
  if (GetCodecName(fourcc, name, false)) codecName = name;
  ShowCodecTexts();
  UpdateCompRatioControls();
  codecRadio_->setChecked(true);
}

void CConvFileSave::OnAvi2Clicked() { avi2 = avi2Box_->isChecked() ? 1 : 0; }
void CConvFileSave::OnCompositeClicked() { composite = compositeBox_->isChecked() ? 1 : 0; }

void CConvFileSave::OnBlockChanged() {
  const int16_t s = static_cast<int16_t>(startBlock_->currentText().toInt() - 1);
  const int16_t e = static_cast<int16_t>(endBlock_->currentText().toInt() - 1);
  SetFrameSpinRanges(s, e);
}

void CConvFileSave::OnRangeKillFocus() {
  ReadRange();
  UpdateSpaceTexts();
}

void CConvFileSave::OnRatioKillFocus() { UpdateSpaceTexts(); }

void CConvFileSave::OnSpinDelta(int spinId, int delta) {
  QLineEdit* buddy = spinId == 1055 ? startFrame_ : spinId == 1058 ? endFrame_ : ratioEdit_;
  int lo = 1, hi = 100;
  if (spinId == 1055) lo = spinLo_[0], hi = spinHi_[0];
  if (spinId == 1058) lo = spinLo_[1], hi = spinHi_[1];
  const long long value = std::clamp<long long>(std::atoll(buddy->text().toUtf8().constData()) + delta, lo, hi);
  buddy->setText(QString::number(value));
  if (spinId != 1059) ReadRange();
  UpdateSpaceTexts();
}

void CConvFileSave::OnTypeChange() {
  outputType = GetSelectedType();
  job_.type.type = outputType;
  EnableTypeControls();
  UpdateCompRatioControls();
  UpdateSpaceTexts();
  ShowSaveName();
}

void CConvFileSave::OnFolderChange(const std::string& folder) {
  job_.SetOutputFolder(folder);
  UpdateSpaceTexts();
  ShowSaveName();
}

bool CConvFileSave::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    if (watched == startFrame_ || watched == endFrame_) OnRangeKillFocus();
    if (watched == ratioEdit_) OnRatioKillFocus();
  }
  return CFileDlg2::eventFilter(watched, event);
}

// --- range -----------------------------------------------------------------------------------------

std::string CConvFileSave::RangeText(int32_t frame, bool start) const {
  if (cameraSaveMode && ((start && frame == INT32_MIN) || (!start && frame == INT32_MAX))) return "---";
  if (FrameDispOption() == 1) {
    const double seconds = blockList_.kind == SBILIST::kBurst && blockList_.HasBlocks()
                               ? FrameToSecondsInList(blockList_, recordingRate, frame)
                               : FrameToSeconds(recordingRate, frame);
    return FormatTimeText(seconds);
  }
  return std::to_string(frame);
}

int32_t CConvFileSave::ParseRangeText(const std::string& text, bool start) const {
  if (text == "---") return start ? INT32_MIN : INT32_MAX;
  if (FrameDispOption() != 0) return SecondsToFrame(timeBlockList_, recordingRate, std::strtod(text.c_str(), nullptr));
  return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

void CConvFileSave::ReadRange() {
  if (!startFrame_) return;
  rangeStart_.frame = ParseRangeText(S(startFrame_->text()), true);
  rangeEnd_.frame = ParseRangeText(S(endFrame_->text()), false);
  rangeStart_.block = static_cast<int16_t>(startBlock_->currentText().toInt() - 1);
  rangeEnd_.block = static_cast<int16_t>(endBlock_->currentText().toInt() - 1);
}

void CConvFileSave::SetFrameSpinRanges(int16_t startBlock, int16_t endBlock) {
  if (FrameDispOption() != 0) {
    startSpin_->hide();
    endSpin_->hide();
    startSpin_->setEnabled(false);
    endSpin_->setEnabled(false);
    return;
  }
  if (blockList_.kind == SBILIST::kBurst && !blockList_.blocks.empty()) {
    spinLo_[0] = spinLo_[1] = blockList_.blocks.front().recStart;
    spinHi_[0] = spinHi_[1] = blockList_.blocks.back().recEnd;
    return;
  }
  auto range = [this](int16_t block, int& lo, int& hi) {
    if (const SBIITEM* b = blockList_.FindBlock(block)) {
      lo = b->recStart;
      hi = b->recEnd;
    } else {
      lo = lower_.frame;
      hi = upper_.frame;
    }
  };
  range(startBlock, spinLo_[0], spinHi_[0]);
  range(endBlock, spinLo_[1], spinHi_[1]);
}

int64_t CConvFileSave::CountRangeFrames(const FramePos& start, const FramePos& end, const SBILIST& list,
                                        int recordingRate, int convRate) {
  const double r = convRate > 0 && recordingRate > 0 && convRate != recordingRate
                       ? static_cast<double>(convRate) / recordingRate
                       : 1.0;
  auto span = [r](int32_t from, int32_t to) {
    return static_cast<int64_t>(std::trunc(r * to)) - static_cast<int64_t>(std::trunc(r * from)) + 1;
  };
  if (start.block == end.block) return span(start.frame, end.frame);
  if (list.kind != SBILIST::kMultiTrigger || end.block < start.block) return 0;
  int64_t total = 0;
  for (int number = start.block; number <= end.block; ++number) {
    const SBIITEM* b = list.FindBlock(number);
    if (!b) continue;
    const int32_t from = number == start.block ? start.frame : b->recStart;
    const int32_t to = number == end.block ? end.frame : b->recEnd;
    total += span(from, to);
  }
  return total;
}

// --- space and names -------------------------------------------------------------------------------

FileSizeChkParam CConvFileSave::MakeSizeJob(const std::string& path, int64_t frames) {
  FileSizeChkParam p;
  p.path = path;
  p.basePath = path;
  p.frames = frames;
  p.type = outputType;
  p.codec = codecName;
  p.avi10 = avi2 == 0;
  p.width = width;
  p.height = height;
  FcJobDocument* doc = dynamic_cast<FcJobDocument*>(GetSourceDocument());
  p.document = doc ? doc->GetSizeCheckDocument() : nullptr;
  return p;
}

FileSizeChkParam CConvFileSave::MakeRangeSizeJob(const std::string& path) {
  const int conv = outputType == 5 ? 0 : GetConvFrameRate();
  return MakeSizeJob(path, CountRangeFrames(rangeStart_, rangeEnd_, blockList_, recordingRate, conv));
}

int CConvFileSave::RatioInEdit() const {
  return std::max(1, std::atoi(ratioEdit_ ? ratioEdit_->text().toUtf8().constData() : "1"));
}

bool CConvFileSave::CheckOutputSpace(const std::string& path, std::string& message) {
  const ZeloSettings& zelo = ConvDlgEnv().Options().zelo;
  CConvFileSizeChk check(zelo.dloadMargin, zelo.fileSystemMrgn);
  return check.CheckJobs(RatioInEdit(), {MakeRangeSizeJob(path)}, message) == 0;
}

FcSourceDocument* CConvFileSave::GetSourceDocument() { return sourceDocument; }

uint64_t CConvFileSave::EstimateOutputSize(int64_t frames, int ratio) {
  const ZeloSettings& zelo = ConvDlgEnv().Options().zelo;
  CConvFileSizeChk check(zelo.dloadMargin, zelo.fileSystemMrgn);
  return static_cast<uint64_t>(std::max<int64_t>(0, check.EstimateSize(ratio, MakeSizeJob({}, frames <= 0 ? 1 : frames))));
}

void CConvFileSave::UpdateSpaceTexts() {
  ReadRange();
  const std::string folder = CurrentFolder();
  const std::optional<uint64_t> free = folder.empty() ? std::nullopt : SizeCheckVolumes().freeSpace(folder);
  free_->setText(free ? Q(Printf("%.1lf", std::max(0.0, static_cast<double>(*free) / kMb - 0.05))) : QStringLiteral("---"));
  const int conv = outputType == 5 ? 0 : GetConvFrameRate();
  const int64_t count = CountRangeFrames(rangeStart_, rangeEnd_, blockList_, recordingRate, conv);
  const bool dashes = startFrame_->text().left(3) == QStringLiteral("---") || endFrame_->text().left(3) == QStringLiteral("---");
  if (!dashes && count > 0) {
    const double mb = static_cast<double>(EstimateOutputSize(count, RatioInEdit())) / kMb - 0.05;
    estimate_->setText(Q(Printf("%.1lf", std::max(0.0, mb))));
  } else {
    estimate_->setText(QStringLiteral("---"));
  }
}

void CConvFileSave::ShowSaveName() {
  job_.SetSaveName(TypedName());
  job_.type.type = outputType;
  job_.MakeOutputName();
  const std::string& name = job_.GetSaveName();
  const size_t dot = name.rfind('.');
  selectFile(Q(dot == std::string::npos ? name : name.substr(0, dot)));
}

// --- validation ------------------------------------------------------------------------------------

int CConvFileSave::OnFileNameOK() {
  if (ValidateOutput() != 0) return 1;
  // The ratio in force: the edit's while it applies, else the one remembered.
  int16_t ratio = ratio_;
  if (IsControlEnabled(this, 1057)) {
    const int value = std::atoi(ratioEdit_->text().toUtf8().constData());
    if (value >= 1 && value <= 100) ratio = static_cast<int16_t>(value);
  }
  SetAppCompRatio(ConvDlgEnv().Options().conversion.compRatio >= 1 ? ratio : 1);
  return 0;
}

bool CConvFileSave::InBounds(const FramePos& p, bool start) const { return start ? p >= lower_ : p <= upper_; }

int CConvFileSave::ValidateOutput() {
  ConvDlgEnvironment& env = ConvDlgEnv();
  auto refuse = [this](const std::string& text, unsigned style = mb::MB_OK) {
    mb::messageBox(text, {}, style, this);
    return 1;
  };
  if (!env.HasMainFrame()) return 1;
  int rate = 0, scale = 0;
  if (!ParsePlaybackRate(S(playback_->currentText()), rate, scale)) return refuse(ConvDlgText(4273));
  playRate_ = rate;
  playScale_ = scale;
  outputType = GetSelectedType();
  job_.type.type = outputType;
  ReadRange();

  if (outputType == 8 || outputType == 9 || outputType == 10) {
    if (auto* doc = dynamic_cast<FcJobDocument*>(GetSourceDocument())) {
      const int16_t kind = outputType == 8 ? 0 : outputType == 9 ? 4 : 6;
      if (doc->IsOlderRecorder()) return refuse(ConvDlgText(4111));
      if (doc->GetConvImageSize(kind) < 1) return refuse(ConvDlgText(4110));
    }
  }
  if (startFrame_->text().isEmpty() || endFrame_->text().isEmpty())
    return refuse(ConvDlgFormat(599, ConvDlgText(611).c_str()));
  if (!InBounds(rangeStart_, true) || !InBounds(rangeEnd_, false) || rangeStart_ > rangeEnd_)
    return refuse(ConvDlgText(26));

  std::string path = GetPathName();
  std::string folder, title, ext;
  SplitPath(path, folder, title, ext);
  if (!ulvo::IsValidBaseName(title)) return refuse(ConvDlgText(25));
  if (ext.empty()) {
    ext = "." + TypeExtension(outputType);
    path += ext;
  }
  const std::string extNoDot = ext.substr(1);
  const AppOptions& options = env.Options();
  if (!options.conversion.burstWritePkv && extNoDot == "pkv" && recordingMethod.find("BURST") != std::string::npos &&
      !cameraSaveMode)
    return refuse(ConvDlgText(283), mb::MB_OK | mb::MB_ICONERROR);
  if (outputType != 5 && std::atol(convRate_->currentText().toUtf8().constData()) > maxConvRate)
    return refuse(ConvDlgText(4366));

  // Output names.
  std::string prefix, number;
  SplitNameAndNumber(title + "_", prefix, number, false);
  const bool sequence = extNoDot == "bmp" || extNoDot == "tif" || extNoDot == "jpg";
  const std::string first = sequence ? folder + title + "/" + prefix + "00000000" + ext : path;
  const std::string sizePath = sequence ? folder + prefix + "00000000" + ext : path;
  std::vector<std::string> waveNames;
  if (waveAttached_) MakeWaveOutputNames(sequence ? 0 : 1, sequence ? folder + title : path, waveExtension_, waveNames);

  if (!cameraSaveMode) {
    std::string message;
    if (!CheckOutputSpace(sizePath, message)) {
      message += "\n" + ConvDlgText(4360);
      if (mb::messageBox(message, {}, mb::MB_YESNO | mb::MB_ICONWARNING, this) == mb::IDNO) return 1;
    }
  }
  const std::string shown = sequence ? title + "_" : title;
  const bool open = extNoDot == "pkv" ? env.HasDocument(shown, extNoDot) : env.FindDocument(shown, extNoDot) != nullptr;
  if (open) return refuse(ConvDlgFormat(610, (title + "." + extNoDot).c_str()));
  if (ulvo::FileExistsByPattern(first)) {
    if (mb::messageBox(ConvDlgFormat(75, first.c_str()), {}, mb::MB_YESNO, this) == mb::IDNO) return 1;
    if (CLuvexDoc* doc = env.FindDocument(shown, extNoDot)) env.CloseDocument(doc);
  }
  if (!composite && !waveNames.empty()) {
    WaveFileParts waveParts, imageParts;
    SplitWaveFilePath(waveFile_, waveParts);
    SplitWaveFilePath(waveNames.front(), imageParts);
    const std::string text = ConvDlgText(903) + waveFile_ + ConvDlgText(904) + waveNames.front() + ConvDlgText(905);
    if (!EqualNoCase(waveParts.folder, imageParts.folder)) {
      return mb::messageBox(ConvDlgText(906) + text, {}, mb::MB_YESNO, this) == mb::IDYES ? 0 : 1;
    }
    const bool matches = HasWaveFileName(waveNames, waveParts);
    if (!matches && mb::messageBox(ConvDlgText(907) + text, {}, mb::MB_YESNO, this) == mb::IDNO) return 1;
  }
  if (!cameraSaveMode && blockList_.kind == SBILIST::kBurst && blockList_.HasBlocks()) {
    auto inSomeBlock = [this](int32_t frame) {
      return std::any_of(blockList_.blocks.begin(), blockList_.blocks.end(), [frame](const SBIITEM& b) {
        return b.IsRangeValid() && frame >= b.recStart && frame <= b.recEnd;
      });
    };
    if (!inSomeBlock(rangeStart_.frame) || !inSomeBlock(rangeEnd_.frame)) {
      const bool times = FrameDispOption() != 0;
      std::string table = ConvDlgText(288) + "\t" + ConvDlgText(678) + "\t" +
                          (times ? ConvDlgText(652) + "\t" + ConvDlgText(653) : ConvDlgText(858) + "\t" + ConvDlgText(859)) +
                          "\t\n";
      for (size_t i = 0; i < blockList_.blocks.size(); ++i) {
        const SBIITEM& b = blockList_.blocks[i];
        if (!b.IsRangeValid()) continue;
        char line[160];
        if (times)
          std::snprintf(line, sizeof line, "\t%d\t%f\t\t%f\n", static_cast<int>(i) + 1,
                        FrameToSecondsInList(blockList_, recordingRate, b.recStart),
                        FrameToSecondsInList(blockList_, recordingRate, b.recEnd));
        else
          std::snprintf(line, sizeof line, "\t%d\t%d\t\t%d\n", static_cast<int>(i) + 1, b.recStart, b.recEnd);
        table += line;
      }
      return refuse(ConvDlgFormat(286, table.c_str()));
    }
  }
  if (env.ActiveRecordingFileCount() > 1 && extNoDot == "pkv") return refuse(ConvDlgText(4011));
  return 0;
}

void CConvFileSave::accept() {
  if (OnFileNameOK() == 0) CFileDlg2::accept();
}

void CConvFileSave::done(int result) {
  ReadRange();
  CFileDlg2::done(result);
}

// --- the automatic variant ---------------------------------------------------------------------------

CAutoConvFileSaveDlg::CAutoConvFileSaveDlg(QWidget* owner, int32_t value, const FCParam& job, SizeMap downloadFolders,
                                           SizeMap downloadDrives)
    : CConvFileSave(owner, value, job) {
  const ZeloSettings& zelo = ConvDlgEnv().Options().zelo;
  check_ = std::make_unique<CConvFileSizeChk>(std::move(downloadFolders), std::move(downloadDrives), zelo.dloadMargin,
                                              zelo.fileSystemMrgn);
}

bool CAutoConvFileSaveDlg::CheckOutputSpace(const std::string& path, std::string& message) {
  return check_->CheckJobs(RatioInEdit(), {MakeRangeSizeJob(path)}, message) == 0;
}

uint64_t CAutoConvFileSaveDlg::EstimateOutputSize(int64_t frames, int ratio) {
  const AppOptions& options = ConvDlgEnv().Options();
  CDLFileSizeChk check(options.zelo.dloadMargin, options.zelo.fileSystemMrgn, options.pkvSaveMode);
  return static_cast<uint64_t>(std::max<int64_t>(0, check.EstimateSize(ratio, MakeSizeJob({}, frames <= 0 ? 1 : frames))));
}

}  // namespace pelmora
