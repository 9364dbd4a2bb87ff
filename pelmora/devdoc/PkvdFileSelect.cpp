// The save dialog of one camera's recording.

#include "pelmora/devdoc/PkvdFileSelect.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "common/FrameTime.h"
#include "common/ui/DialogControls.h"
#include "common/ui/UiHooks.h"
#include "pelmora/convdlg/FileSizeChk.h"
#include "pelmora/devdoc/BlockFrameRanges.h"
#include "pelmora/devdoc/DownloadNames.h"
#include "pelmora/devdoc/DownloadRangeDialogs.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/PathUtil.h"

namespace pelmora {
namespace {

namespace pw = platform::window;
namespace fs = std::filesystem;

constexpr double kBytesPerMb = 1048576.0;
constexpr int kMinRatio = 1;
constexpr int kMaxRatio = 100;
// A time typed in seconds is moved this far away from zero before it becomes a frame, so that
// a time on a frame boundary is not read as the frame before.
constexpr double kTimeNudge = 1e-11;

constexpr int kStringBadName = 25;
constexpr int kStringUncompressed = 30;
constexpr int kStringFrameRate = 52;
constexpr int kStringAlreadyOpen = 66;
constexpr int kStringOverwrite = 75;
constexpr int kStringNoFolder = 509;  // "Setting folder does not exist, and \n%s\n please set a right folder."
constexpr int kStringCaption = 120;
constexpr int kStringAutoConversion = 244;
constexpr int kStringPleaseInput = 599;
constexpr int kStringSaveRange = 660;
constexpr int kStringBadBlocks = 880;
constexpr int kStringBadFrames = 881;
constexpr int kStringWaveFailed = 986;
constexpr int kStringNotPairStart = 1937;
constexpr int kStringGoOn = 4359;

std::string Printf(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// Megabytes rounded down to one decimal, never below 0.
std::string MegabytesText(uint64_t bytes) {
  return Printf("%.1lf", std::max(0.0, static_cast<double>(bytes) / kBytesPerMb - 0.05));
}

bool StartsWithDashes(const QLineEdit* edit) { return edit->text().startsWith(QStringLiteral("---")); }

// The characters and device words a file title may not use.
bool IsUsableTitle(const std::string& title) { return ulvo::IsValidBaseName(title) != 0; }

// The recorded frames a size check reads of a camera document.
class DocumentSizeSource : public SizeCheckDocument {
 public:
  explicit DocumentSizeSource(CDevCtlDoc* document) : document_(document) {}
  int GetDocType() const override { return document_ ? document_->GetDocType() : 0; }
  int64_t GetFrameLength() override { return document_ ? document_->GetPlayFrameBytes() : 0; }
  std::string GetDeviceTypeText() override { return document_ ? document_->GetDeviceText() : std::string(); }
  bool GetHeadVariant() override { return document_ && document_->m_tableEntry.IsQvHeadB1S4(); }
  std::string GetCameraInfoText() override { return document_ ? document_->GetCameraInfoText(false) : std::string(); }

 private:
  CDevCtlDoc* document_;
};

}  // namespace

struct CPkvdFileSelect::SizeJob {
  DocumentSizeSource source;
  FileSizeChkParam param;
};

CPkvdFileSelect::CPkvdFileSelect(CDevCtlDoc* document, bool open, std::vector<OutputType> types,
                                 const std::string& defaultExt, const std::string& fileName, unsigned flags,
                                 QWidget* parent)
    : CFileDlg2(open, defaultExt, fileName,
                flags & ~kOfnOverwritePrompt,  // the name check asks about an existing file itself
                [&types] {
                  std::string filter;
                  for (const OutputType& t : types) filter += t.description + t.filter;
                  if (!filter.empty()) filter += "|";
                  return filter;
                }(),
                parent),
      document_(document),
      types_(std::move(types)),
      fileNameText_(fileName) {
  setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  BuildPanel();
  connect(this, &QFileDialog::filterSelected, this, [this] { OnTypeChange(); });
  connect(this, &QFileDialog::directoryEntered, this, [this] { OnFolderChange(); });
}

CPkvdFileSelect::~CPkvdFileSelect() = default;

void CPkvdFileSelect::BuildPanel() {
  auto* panel = WithId(new QWidget(this), kTemplateId);
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 4, 0, 0);
  auto label = [panel](const char* text, int id) { return WithId(new QLabel(tr(text), panel), id); };
  free_ = label("---", kAvailable);
  size_ = label("---", kDownloaded);
  fit_ = label("---", kFitFrames);
  ratioEdit_ = WithId(new QLineEdit(panel), kRatioEdit);
  ratioEdit_->setMaximumWidth(48);
  ratioSpin_ = WithId(new UpDown(-1, panel), kRatioSpin);
  startBlock_ = WithId(new QComboBox(panel), kStartBlockCombo);
  endBlock_ = WithId(new QComboBox(panel), kEndBlockCombo);
  startEdit_ = WithId(new QLineEdit(panel), kStartFrameEdit);
  endEdit_ = WithId(new QLineEdit(panel), kEndFrameEdit);
  startSpin_ = WithId(new UpDown(-1, panel), kStartSpin);
  endSpin_ = WithId(new UpDown(-1, panel), kEndSpin);
  autoBox_ = WithId(new QCheckBox(tr("Auto Format Conversion"), panel), kAutoConversion);
  waveAll_ = WithId(new QPushButton(tr("Save A/D All..."), panel), kSaveWaveAll);
  waveAll_->hide();

  int row = 0;
  grid->addWidget(label("Available", 1849), row, 0);
  grid->addWidget(free_, row, 1);
  grid->addWidget(label("[MB]", 1850), row, 2);
  grid->addWidget(label("Downloaded", 1851), row, 3);
  grid->addWidget(label("(comparison)", 1815), row, 4);
  grid->addWidget(size_, row, 5);
  grid->addWidget(label("[MB]", 1852), row, 6);
  grid->addWidget(label("comp ratio", 2224), row, 7);
  grid->addWidget(ratioEdit_, row, 8);
  grid->addWidget(ratioSpin_, row++, 9);
  grid->addWidget(label("Frames that can be downloaded", 1854), row, 0, 1, 3);
  grid->addWidget(fit_, row, 3, 1, 2);
  grid->addWidget(label("Frame", 1853), row++, 5);
  grid->addWidget(label("Top", 0), row, 0);
  grid->addWidget(label("", kTopBlock), row, 1);
  grid->addWidget(label("", kTopPos), row, 2, 1, 2);
  grid->addWidget(label("Bottom", 0), row, 4);
  grid->addWidget(label("", kBottomBlock), row, 5);
  grid->addWidget(label("", kBottomPos), row++, 6, 1, 2);
  grid->addWidget(label("Block", 0), row, 1);
  grid->addWidget(label("Frame", 1498), row, 2);
  grid->addWidget(label("Frame", 1499), row++, 5);
  grid->addWidget(label("Save Start", 0), row, 0);
  grid->addWidget(startBlock_, row, 1);
  grid->addWidget(startEdit_, row, 2, 1, 2);
  grid->addWidget(startSpin_, row, 4);
  grid->addWidget(label("Save End", 0), row, 5);
  grid->addWidget(endBlock_, row, 6);
  grid->addWidget(endEdit_, row, 7, 1, 2);
  grid->addWidget(endSpin_, row++, 9);
  grid->addWidget(autoBox_, row, 0, 1, 4);
  grid->addWidget(waveAll_, row, 4, 1, 2);
  grid->addWidget(label("", kRateText), row++, 6, 1, 4);
  if (auto* layout = qobject_cast<QGridLayout*>(this->layout()))
    layout->addWidget(panel, layout->rowCount(), 0, 1, -1);

  for (QWidget* w : {static_cast<QWidget*>(startEdit_), static_cast<QWidget*>(endEdit_),
                     static_cast<QWidget*>(ratioEdit_)})
    w->installEventFilter(this);
  connect(startBlock_, &QComboBox::activated, this, [this] { UpdateSizeInfo(); });
  connect(endBlock_, &QComboBox::activated, this, [this] { UpdateSizeInfo(); });
  connect(startSpin_, &UpDown::deltaPos, this, [this](int d) { OnSpinDelta(kStartSpin, d); });
  connect(endSpin_, &UpDown::deltaPos, this, [this](int d) { OnSpinDelta(kEndSpin, d); });
  connect(ratioSpin_, &UpDown::deltaPos, this, [this](int d) { OnSpinDelta(kRatioSpin, d); });
  connect(autoBox_, &QCheckBox::clicked, this, [this] { OnAutoConversionClicked(); });
  connect(waveAll_, &QPushButton::clicked, this, [this] { OnSaveWaveAll(); });
}

void CPkvdFileSelect::SelectType(int type) {
  const QStringList filters = nameFilters();
  for (size_t i = 0; i < types_.size() && static_cast<int>(i) < filters.size(); ++i) {
    if (types_[i].kind == type) {
      selectNameFilter(filters[static_cast<int>(i)]);
      return;
    }
  }
}

int CPkvdFileSelect::GetSelectedType() const {
  const int index = static_cast<int>(nameFilters().indexOf(selectedNameFilter()));
  if (index < 0 || index >= static_cast<int>(types_.size())) return types_.empty() ? scene.convType.type : types_[0].kind;
  return types_[static_cast<size_t>(index)].kind;
}

std::string CPkvdFileSelect::CurrentFolder() const { return S(directory().absolutePath()); }

bool CPkvdFileSelect::CanConvert() const {
  return document_ ? document_->CountDownloadOutputTypes() > 1 : types_.size() > 1;
}

int CPkvdFileSelect::RatioInEdit() const {
  return std::clamp(std::atoi(ratioEdit_->text().toStdString().c_str()), kMinRatio, kMaxRatio);
}

std::string CPkvdFileSelect::RangeText(int32_t frame, double time, bool start) const {
  const bool unset = start ? frame == kOpenStartFrame : frame == kOpenEndFrame;
  if (autoMode && unset) return "---";
  return options.rangesAsTimes ? UiFormatSeconds(time) : std::to_string(frame);
}

FramePos CPkvdFileSelect::ToBlockNumber(int16_t index, int32_t frame) const {
  if (index >= 0 && index < blocks.GetCount()) return FramePos{blocks.GetBlock(index).blockNo, frame};
  return FramePos{index, frame};
}

void CPkvdFileSelect::showEvent(QShowEvent* event) {
  OnInitDialog();
  CFileDlg2::showEvent(event);
}

void CPkvdFileSelect::OnInitDialog() {
  if (initialised_) return;
  initialised_ = true;
  // 1. The range edits, as times or frames.
  startEdit_->setText(Q(RangeText(range.startFrame, range.startTime, true)));
  endEdit_->setText(Q(RangeText(range.endFrame, range.endTime, false)));
  for (int id : {1498, 1499}) SetControlText(this, id, options.rangesAsTimes ? "sec" : tr("Frame").toStdString());
  for (UpDown* spin : {startSpin_, endSpin_}) {
    spin->setVisible(!options.rangesAsTimes);
    spin->setEnabled(!options.rangesAsTimes);
  }
  // 2. The remembered conversion switch.
  autoBox_->setChecked(autoConversion);
  // 3. The block combos.
  startBlock_->clear();
  endBlock_->clear();
  if (blocks.GetCount() > 0 && autoMode != 1) {
    for (int i = 0; i < blocks.GetCount(); ++i) {
      startBlock_->addItem(QString::number(i + 1));
      endBlock_->addItem(QString::number(i + 1));
    }
    const bool whole = options.downloadRangeOption;
    startBlock_->setCurrentIndex(whole ? 0 : std::clamp<int>(range.startBlock, 0, blocks.GetCount() - 1));
    endBlock_->setCurrentIndex(whole ? blocks.GetCount() - 1 : std::clamp<int>(range.endBlock, 0, blocks.GetCount() - 1));
    startBlock_->setEnabled(!whole);
    endBlock_->setEnabled(!whole);
  } else {
    if (blockCount <= 0) {
      startBlock_->addItem(QStringLiteral("0"));
      endBlock_->addItem(QStringLiteral("0"));
    } else {
      for (int i = 1; i <= blockCount; ++i) {
        startBlock_->addItem(QString::number(i));
        endBlock_->addItem(QString::number(i));
      }
      startBlock_->setCurrentIndex(std::clamp<int>(range.startBlock, 0, blockCount - 1));
      endBlock_->setCurrentIndex(std::clamp<int>(range.endBlock, 0, blockCount - 1));
    }
    const bool enable = !options.downloadRangeOption && blockCount > 1;
    startBlock_->setEnabled(enable);
    endBlock_->setEnabled(enable);
  }
  // 4. "Save A/D All..." only with an A/D device.
  IPkvdSaveHost& h = Host();
  const bool wave = h.HasWaveDevice();
  waveAll_->setVisible(wave);
  if (wave) waveAll_->setEnabled(!autoMode && h.HasWaveChannel() && h.CanSaveWaveNow());
  // 5. The rate.
  SetControlText(this, kRateText, LoadString(kStringFrameRate) + "   " + std::to_string(recordRate) + " pps");
  // 6. The recorded top and bottom.
  if (document_) {
    top_ = document_->GetFirstPos();
    bottom_ = document_->GetLastPos();
    const auto show = [this](const FramePos& pos, int blockId, int posId) {
      SetControlText(this, blockId, std::to_string(pos.block + 1));
      SetControlText(this, posId, options.rangesAsTimes
                                      ? UiFormatSeconds(FrameToSecondsInList(blocks, recordRate, pos.frame))
                                      : std::to_string(pos.frame));
    };
    show(top_, kTopBlock, kTopPos);
    show(bottom_, kBottomBlock, kBottomPos);
  }
  // 7. The size texts.
  for (int id : {1849, 1846, 1850, 1851, 1847, 1852, 1854, 1848, 1853}) ShowControl(this, id, showSizeInfo != 0);
  // 8. The ratio, the compression controls of the type and the sizes.
  compressionRatio = std::clamp(options.compRatio, kMinRatio, kMaxRatio);
  ratioEdit_->setText(QString::number(compressionRatio));
  UpdateCompression(scene.convType.type, scene.convType.codecName);
  autoBox_->setEnabled(scene.convType.type == kTypeRecordedFile);
  UpdateSizeInfo();
}

void CPkvdFileSelect::ReadEnd(QLineEdit* edit, QComboBox* combo, bool start) {
  const std::string text = S(edit->text());
  const int shown = combo->currentIndex() < 0 ? 0 : std::atoi(S(combo->currentText()).c_str());
  const auto block = static_cast<int16_t>(shown > 0 ? shown - 1 : 0);
  int32_t frame = 0;
  double time = 0.0;
  if (text.rfind("---", 0) == 0) {
    frame = start ? kOpenStartFrame : kOpenEndFrame;
    time = start ? kOpenStartTime : kOpenEndTime;
  } else if (options.rangesAsTimes) {
    time = std::atof(text.c_str());
    if (time != kOpenStartTime && time != kOpenEndTime) time += time < 0 ? -kTimeNudge : kTimeNudge;
    frame = SecondsToFrame(blocks, recordRate, time);
  } else {
    frame = static_cast<int32_t>(std::clamp<long long>(std::atoll(text.c_str()), INT32_MIN, INT32_MAX));
    time = autoMode ? (recordRate > 0 ? static_cast<double>(frame) / recordRate : 0.0)
                    : FrameToSecondsInList(blocks, recordRate, frame);
  }
  if (start) {
    range.startBlock = block;
    range.startFrame = frame;
    range.startTime = time;
  } else {
    range.endBlock = block;
    range.endFrame = frame;
    range.endTime = time;
  }
}

void CPkvdFileSelect::ReadRange() {
  ReadEnd(startEdit_, startBlock_, true);
  ReadEnd(endEdit_, endBlock_, false);
}

int64_t CPkvdFileSelect::CountSelectedFrames() {
  ReadRange();
  const bool burst = autoMode ? (document_ && document_->GetRecMethodText().find("BURST") != std::string::npos)
                              : blocks.kind == SBILIST::kBurst;
  if (burst) return int64_t{range.endFrame} - range.startFrame + 1;
  if (!document_) return 0;
  return document_->CountFramesBetween(ToBlockNumber(range.startBlock, range.startFrame),
                                       ToBlockNumber(range.endBlock, range.endFrame));
}

void CPkvdFileSelect::UpdateSizeInfo() {
  const int64_t frames = CountSelectedFrames();
  SizeJob job{DocumentSizeSource(document_), {}};
  long width = 0, height = 0;
  if (document_) std::sscanf(document_->GetFrameSizeText().c_str(), "%ldx%ld", &width, &height);
  const std::string folder = CurrentFolder();
  job.param.type = scene.convType.type;
  job.param.codec = scene.convType.codecName;
  job.param.avi10 = scene.convType.secondAviFormat == 0 && (job.param.type == kTypeAvi || job.param.type == kTypeAviAlt);
  job.param.path = job.param.basePath = JoinPath(folder, scene.fileName.empty() ? std::string("x") : scene.fileName);
  job.param.frames = std::max<int64_t>(1, frames);
  job.param.width = static_cast<int32_t>(width);
  job.param.height = static_cast<int32_t>(height);
  job.param.document = &job.source;
  CDLFileSizeChk check(options.downloadMarginMb, options.fileSystemMarginMb, false);
  const int ratio = RatioInEdit();

  const std::optional<uint64_t> free =
      folder.empty() || !SizeCheckVolumes().freeSpace ? std::nullopt : SizeCheckVolumes().freeSpace(folder);
  free_->setText(free ? Q(MegabytesText(*free)) : QStringLiteral("---"));
  const uint64_t fit = free ? check.GetFitFrames(ratio, job.param) : 0;
  fit_->setText(free && fit != 0 ? QString::number(fit) : QStringLiteral("---"));
  if (!StartsWithDashes(startEdit_) && !StartsWithDashes(endEdit_) && frames > 0) {
    size_->setText(Q(MegabytesText(static_cast<uint64_t>(std::max<int64_t>(0, check.GetFileSize(ratio, job.param))))));
  } else {
    size_->setText(QStringLiteral("---"));
  }
}

void CPkvdFileSelect::UpdateCompression(int type, const std::string& codec) {
  const std::vector<int> ids = {kRatioSpin, kRatioEdit, 1815, 2224};
  const auto compresses = [](int t, const std::string& c) {
    return (t == kTypeAvi && c != LoadString(kStringUncompressed)) || t == 4;
  };
  if (!CanConvert()) {
    for (int id : ids) EnableControl(this, id, false);
    ratioEdit_->setText(QStringLiteral("1"));
  } else if (compresses(type, codec)) {
    for (int id : ids) EnableControl(this, id, true);
    ratioEdit_->setText(QString::number(compressionRatio));
  } else {
    if (previousType_ >= 0 && compresses(previousType_, previousCodec_)) compressionRatio = RatioInEdit();
    for (int id : ids) EnableControl(this, id, false);
    ratioEdit_->setText(QStringLiteral("1"));
  }
  previousType_ = type;
  previousCodec_ = codec;
}

void CPkvdFileSelect::PutNameIntoBox() {
  scene.AssignNextFileName("");
  fileNameText_ = scene.fileName;
  selectFile(Q(fileNameText_));
}

void CPkvdFileSelect::OnTypeChange() {
  scene.SetConvTypeCode(GetSelectedType());
  PutNameIntoBox();
  autoBox_->setEnabled(scene.convType.type == kTypeRecordedFile);
  UpdateSizeInfo();
  UpdateCompression(scene.convType.type, scene.convType.codecName);
}

void CPkvdFileSelect::OnFolderChange() {
  scene.SetSaveFolder(CurrentFolder());
  UpdateSizeInfo();
  PutNameIntoBox();
}

void CPkvdFileSelect::OnSpinDelta(int spinId, int delta) {
  if (spinId == kRatioSpin) {
    ratioEdit_->setText(QString::number(
        std::clamp<long long>(std::atoll(S(ratioEdit_->text()).c_str()) - delta, kMinRatio, kMaxRatio)));
    UpdateSizeInfo();
    return;
  }
  const bool start = spinId == kStartSpin;
  QComboBox* combo = start ? startBlock_ : endBlock_;
  QLineEdit* edit = start ? startEdit_ : endEdit_;
  if (combo->currentIndex() < 0) return;
  int64_t value = std::atoll(S(edit->text()).c_str()) - delta;
  if (autoMode) {
    value = std::clamp<int64_t>(value, INT32_MIN, INT32_MAX);
  } else {
    const int index = std::atoi(S(combo->currentText()).c_str()) - 1;
    if (index < 0 || index >= blocks.GetCount()) return;
    const SBIITEM& block = blocks.GetBlock(index);
    value = std::clamp<int64_t>(value, block.recStart, std::max(block.recStart, block.recEnd));
  }
  edit->setText(QString::number(value));
  UpdateSizeInfo();
}

void CPkvdFileSelect::OnAutoConversionClicked() {
  if (autoBox_->isChecked() && !options.openAfterDownload)
    pw::messageBox(LoadString(kStringAutoConversion), LoadString(kStringCaption), pw::MB_OK, this);
}

void CPkvdFileSelect::OnSaveWaveAll() {
  std::string path = scene.filePath;
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.insert(dot, "_all");
  else path += "_all";
  IPkvdSaveHost& h = Host();
  if (!h.PromptWaveSavePath(path, CurrentFolder())) return;
  if (!h.SaveAllWave(path)) pw::messageBox(LoadString(kStringWaveFailed), LoadString(kStringCaption), pw::MB_OK, this);
}

bool CPkvdFileSelect::OnFileNameOK(const std::string& path) {
  const std::string caption = LoadString(kStringCaption);
  const auto refuse = [&](const std::string& text, unsigned style) {
    pw::messageBox(text, caption, style, this);
    return true;
  };
  // 1. The title.
  const size_t slash = path.rfind('/');
  const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = file.rfind('.');
  const std::string title = dot == std::string::npos ? file : file.substr(0, dot);
  const std::string extension = dot == std::string::npos ? std::string() : file.substr(dot + 1);
  if (!IsUsableTitle(title)) return refuse(LoadString(kStringBadName), pw::MB_OK | pw::MB_ICONWARNING);
  // A name typed with a folder that does not exist is told as such at once (the free space of
  // its volume cannot be read, and the download could only fail).
  const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
  std::error_code noFolder;
  if (!fs::is_directory(folder.empty() ? std::string("/") : folder, noFolder))
    return refuse(FormatText(LoadString(kStringNoFolder).c_str(), folder.c_str()), pw::MB_OK | pw::MB_ICONWARNING);
  // 2. Already open in the program.
  IPkvdSaveHost& h = Host();
  if (h.IsDocumentOpen(title, extension))
    return refuse(FormatText(LoadString(kStringAlreadyOpen).c_str(), title.c_str(), extension.c_str()),
                  pw::MB_OK | pw::MB_ICONWARNING);
  // 3. Both ends given.
  ReadRange();
  if (startEdit_->text().isEmpty() || endEdit_->text().isEmpty())
    return refuse(FormatText(LoadString(kStringPleaseInput).c_str(), LoadString(kStringSaveRange).c_str()),
                  pw::MB_OK | pw::MB_ICONWARNING);
  // 4. Blocks in order.
  if (range.startBlock > range.endBlock) return refuse(LoadString(kStringBadBlocks), pw::MB_OK | pw::MB_ICONWARNING);
  int64_t total = 0;
  if (autoMode) {
    // 5. Only the order of the frames within one block.
    const bool unset = range.startFrame == kOpenStartFrame || range.endFrame == kOpenEndFrame;
    if (range.startBlock == range.endBlock && !unset && range.endFrame < range.startFrame)
      return refuse(LoadString(kStringBadFrames), pw::MB_OK | pw::MB_ICONWARNING);
  } else {
    // 6. The range must touch the blocks that hold frames.
    int first = -1, last = -1;
    for (int i = 0; i < blocks.GetCount(); ++i) {
      if (!blocks.GetBlock(i).IsRangeValid()) continue;
      if (first < 0) first = i;
      last = i;
    }
    if (blocks.kind != SBILIST::kBurst && first >= 0 &&
        (range.endBlock < range.startBlock || range.endBlock < first || last < range.startBlock))
      return refuse(LoadString(kStringBadBlocks), pw::MB_OK | pw::MB_ICONWARNING);
    const FramePos start = ToBlockNumber(range.startBlock, range.startFrame);
    const FramePos end = ToBlockNumber(range.endBlock, range.endFrame);
    bool outOfRange = false;
    if (first >= 0 && blocks.kind == SBILIST::kBurst) {
      const int32_t low = blocks.GetBlock(first).recStart, high = blocks.GetBlock(last).recEnd;
      outOfRange = start.frame < low || start.frame > high || end.frame < low || end.frame > high;
    } else if (first >= 0) {
      const auto outside = [this](const FramePos& pos) {
        const SBIITEM* block = blocks.FindBlock(pos.block);
        return block == nullptr || pos.frame < block->recStart || pos.frame > block->recEnd;
      };
      outOfRange = outside(start) || outside(end);
    }
    FramePos clippedStart, clippedEnd;
    ClipRangeToBlocks(blocks, start, end, clippedStart, clippedEnd, true, options.downloadRangeOption);
    // 7. One row per block for the range warning.
    CContDownLoadWarningDlg warning(this, options.rangesAsTimes);
    bool anyPart = false;
    const int passes = blocks.kind == SBILIST::kBurst ? 1 : last - first + 1;
    for (int k = 0; first >= 0 && k < passes; ++k) {
      const int i = first + k;
      FrameRange part;
      const int64_t count = BlockSaveSubRange(blocks, i, start, end, true, options.downloadRangeOption, part);
      total += count;
      anyPart = anyPart || count > 0;
      const SBIITEM& block = blocks.GetBlock(i);
      const auto cell = [this](int32_t frame) {
        return options.rangesAsTimes ? Printf("%.6f", FrameToSecondsInList(blocks, recordRate, frame))
                                     : std::to_string(frame);
      };
      warning.AddRow({document_ ? document_->GetTitle() : scene.sceneName,
                      document_ ? document_->GetCameraNumberText() : std::string(), std::to_string(scene.segment),
                      std::to_string(i + 1), cell(block.recStart), cell(block.recEnd), cell(part.start),
                      cell(part.end)});
    }
    if (first >= 0 && document_ && h.UsesPairedFrames(*document_) &&
        (range.startFrame & 1) != (blocks.GetBlock(first).recStart & 1) &&
        pw::messageBox(LoadString(kStringNotPairStart), caption, pw::MB_OKCANCEL | pw::MB_ICONWARNING, this) !=
            pw::IDOK)
      return true;
    // 8. Something to save; a range reaching beyond the recording is shown and narrowed.
    if (total < 1 || !anyPart) return refuse(LoadString(kStringBadFrames), pw::MB_OK | pw::MB_ICONWARNING);
    if (outOfRange) {
      if (UiRunModal(warning) != kIdOk) return true;
      const auto indexOf = [this](int16_t number) {
        for (int i = 0; i < blocks.GetCount(); ++i)
          if (blocks.GetBlock(i).blockNo == number) return static_cast<int16_t>(i);
        return number;
      };
      range.startBlock = indexOf(clippedStart.block);
      range.startFrame = clippedStart.frame;
      range.startTime = FrameToSecondsInList(blocks, recordRate, clippedStart.frame);
      range.endBlock = indexOf(clippedEnd.block);
      range.endFrame = clippedEnd.frame;
      range.endTime = FrameToSecondsInList(blocks, recordRate, clippedEnd.frame);
      startEdit_->setText(Q(RangeText(range.startFrame, range.startTime, true)));
      endEdit_->setText(Q(RangeText(range.endFrame, range.endTime, false)));
      startBlock_->setCurrentIndex(range.startBlock);
      endBlock_->setCurrentIndex(range.endBlock);
    }
    // 9. The sizes.
    SizeJob job{DocumentSizeSource(document_), {}};
    long width = 0, height = 0;
    if (document_) std::sscanf(document_->GetFrameSizeText().c_str(), "%ldx%ld", &width, &height);
    job.param.type = scene.convType.type;
    job.param.codec = scene.convType.codecName;
    job.param.avi10 =
        scene.convType.secondAviFormat == 0 && (job.param.type == kTypeAvi || job.param.type == kTypeAviAlt);
    job.param.path = job.param.basePath = path;
    job.param.frames = std::max<int64_t>(1, total);
    job.param.width = static_cast<int32_t>(width);
    job.param.height = static_cast<int32_t>(height);
    job.param.document = &job.source;
    CDLFileSizeChk check(options.downloadMarginMb, options.fileSystemMarginMb, false);
    std::string message;
    if (check.CheckMsg(RatioInEdit(), {job.param}, message) != 0 &&
        pw::messageBox(message + "\n" + LoadString(kStringGoOn), caption, pw::MB_YESNO | pw::MB_ICONWARNING, this) !=
            pw::IDYES)
      return true;
  }
  // 10. An existing target.
  std::error_code error;
  if (fs::exists(path, error)) {
    if (autoMode) {
      scene.overwrite = 0;
      return false;
    }
    if (pw::messageBox(FormatText(LoadString(kStringOverwrite).c_str(), path.c_str()), caption,
                       pw::MB_YESNO | pw::MB_ICONQUESTION, this) != pw::IDYES)
      return true;
    scene.overwrite = 1;
  }
  // 11. The wave file saved beside it.
  if (h.HasWaveDevice() && !h.CheckWaveFileName(path)) return true;
  // 12. The ratio becomes the program's.
  compressionRatio = RatioInEdit();
  h.StoreCompRatio(compressionRatio);
  return false;
}

void CPkvdFileSelect::accept() {
  const QStringList files = selectedFiles();
  if (files.isEmpty()) return;
  if (!OnFileNameOK(S(files.front()))) CFileDlg2::accept();
}

void CPkvdFileSelect::done(int result) {
  autoConversion = autoBox_->isChecked();
  CFileDlg2::done(result);
}

bool CPkvdFileSelect::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && (watched == startEdit_ || watched == endEdit_ || watched == ratioEdit_))
    UpdateSizeInfo();
  return CFileDlg2::eventFilter(watched, event);
}

}  // namespace pelmora
