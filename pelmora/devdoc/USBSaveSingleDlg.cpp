// The USB save of one camera's scene (template 448).

#include "pelmora/devdoc/USBSaveSingleDlg.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "common/FrameTime.h"
#include "common/ui/DialogControls.h"
#include "common/ui/UiHooks.h"
#include "pelmora/convdlg/FileSizeChk.h"
#include "pelmora/devdoc/BlockFrameRanges.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DownloadRangeDialogs.h"
#include "pelmora/devdoc/USBSaveCommon.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace {

namespace pw = platform::window;

constexpr const char* kUsbSSingleCaption = "USB Save";
constexpr const char* kUsbSNoDriveText = "The preserved drive was not able to be detected. \n\n";
constexpr const char* kUsbSSavingText = "It is preserving in USB. ";
constexpr int kUsbSStringFramesRemaining = 76;
constexpr int kUsbSStringNoDrive = 315;
constexpr int kUsbSStringPleaseInput = 599;
constexpr int kUsbSStringSaveRange = 660;
constexpr int kUsbSStringBadBlocks = 880;
constexpr int kUsbSStringBadFrames = 881;
constexpr double kUsbSBytesPerMb = 1000000.0;
// A time typed in seconds moves this far away from zero before it becomes a frame, so that a
// time on a frame boundary is not read as the frame before.
constexpr double kUsbSSingleTimeNudge = 1e-11;
constexpr int kUsbSFullPercent = 100;

std::string UsbLoadedOr(int id, const char* fallback) {
  std::string text = LoadString(id);
  return text.empty() ? std::string(fallback) : text;
}

uint32_t UsbSteadyTickMs() {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

USBSaveSingleDlg::USBSaveSingleDlg(CDevCtlDoc* doc, bool driveOk, IUsbSaveBar* bar, QWidget* parent)
    : QDialog(parent), tickCount(UsbSteadyTickMs), m_bDriveOk(driveOk), m_pDoc(doc), m_pBar(bar ? bar : &noBar_) {
  WithId(this, kTemplateId);
  setWindowTitle(tr(kUsbSSingleCaption));
  options_ = m_pBar->Options();
  BuildControls();
}

USBSaveSingleDlg::~USBSaveSingleDlg() = default;

void USBSaveSingleDlg::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  // The labels in the user's language (the values' labels start empty or "---").
  auto label = [this](const char* text, int id) { return WithId(new QLabel(tr(text), this), id); };
  startBlock_ = WithId(new QComboBox(this), kStartBlockId);
  endBlock_ = WithId(new QComboBox(this), kEndBlockId);
  startEdit_ = WithId(new QLineEdit(this), kStartFrameId);
  endEdit_ = WithId(new QLineEdit(this), kEndFrameId);
  startSpin_ = WithId(new UpDown(-1, this), kStartSpinId);
  endSpin_ = WithId(new UpDown(-1, this), kEndSpinId);
  int row = 0;
  grid->addWidget(label("Top", 0), row, 0);
  grid->addWidget(label("", kTopBlockId), row, 1);
  grid->addWidget(label("", kTopFrameId), row, 2);
  grid->addWidget(label("Bottom", 0), row, 4);
  grid->addWidget(label("", kBottomBlockId), row, 5);
  grid->addWidget(label("", kBottomFrameId), row++, 6);
  grid->addWidget(label("Block", 0), row, 1);
  grid->addWidget(label("Frame", kStartUnitId), row, 2);
  grid->addWidget(label("Block", 0), row, 5);
  grid->addWidget(label("Frame", kEndUnitId), row++, 6);
  grid->addWidget(label("Save Start", 0), row, 0);
  grid->addWidget(startBlock_, row, 1);
  grid->addWidget(startEdit_, row, 2);
  grid->addWidget(startSpin_, row, 3);
  grid->addWidget(label("Save End", 0), row, 4);
  grid->addWidget(endBlock_, row, 5);
  grid->addWidget(endEdit_, row, 6);
  grid->addWidget(endSpin_, row++, 7);
  grid->addWidget(label("Available [MB]", 0), row, 0, 1, 2);
  grid->addWidget(label("---", kAvailableId), row, 2);
  grid->addWidget(label("Frames that can be saved", 0), row, 4, 1, 2);
  grid->addWidget(label("---", kFitFramesId), row++, 6);
  grid->addWidget(label("Save size [MB]", 0), row, 0, 1, 2);
  grid->addWidget(label("---", kRangeSizeId), row++, 2);
  layout->addLayout(grid);
  wave_ = std::make_unique<UsbWaveGroup>(this);
  layout->addWidget(wave_->Box());
  layout->addWidget(label("", kFileId));
  progress_ = WithId(new QProgressBar(this), kProgressId);
  progress_->setTextVisible(false);
  layout->addWidget(progress_);
  auto* figures = new QHBoxLayout();
  figures->addWidget(label("", kPercentId));
  figures->addWidget(label("", kRemainFramesId));
  figures->addWidget(label("", kRemainTimeId));
  layout->addLayout(figures);
  auto* state = label("", kStateId);
  state->setWordWrap(true);
  layout->addWidget(state);
  auto* buttons = new QHBoxLayout();
  save_ = WithId(new QPushButton(tr("Save"), this), kSaveId);
  interrupt_ = WithId(new QPushButton(tr("Cancel"), this), kInterruptId);
  close_ = WithId(new QPushButton(tr("Close"), this), kCloseId);
  buttons->addStretch();
  for (QPushButton* b : {save_, interrupt_, close_}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);

  for (QLineEdit* edit : {startEdit_, endEdit_}) {
    connect(edit, &QLineEdit::editingFinished, this, [this] { UpdateRangeSize(); });
  }
  connect(startBlock_, &QComboBox::activated, this, [this] { UpdateRangeSize(); });
  connect(endBlock_, &QComboBox::activated, this, [this] { UpdateRangeSize(); });
  connect(startSpin_, &UpDown::deltaPos, this, [this](int d) { OnSpinDelta(kStartSpinId, d); });
  connect(endSpin_, &UpDown::deltaPos, this, [this](int d) { OnSpinDelta(kEndSpinId, d); });
  connect(save_, &QPushButton::clicked, this, [this] { OnSave(); });
  connect(interrupt_, &QPushButton::clicked, this, [this] { OnInterrupt(); });
  connect(close_, &QPushButton::clicked, this, [this] { OnClose(); });
}

int USBSaveSingleDlg::DoModal() { return UiRunModal(*this); }

void USBSaveSingleDlg::showEvent(QShowEvent* event) {
  OnInitDialog();
  QDialog::showEvent(event);
}

void USBSaveSingleDlg::reject() {
  if (closeEnabled_) OnClose();
}

std::string USBSaveSingleDlg::PositionText(int32_t frame) const {
  return UsbPositionText(m_blocks, m_frameRate, frame, TimeDisplay());
}

void USBSaveSingleDlg::OnInitDialog() {
  if (initialised_) return;
  initialised_ = true;
  // 1. The range, top and bottom, free space.
  FillRange();
  // 2. A drive that is not usable.
  if (!m_bDriveOk) SetStatusLine(UsbLoadedOr(kUsbSStringNoDrive, kUsbSNoDriveText));
  // 3. Nothing to cancel yet.
  interrupt_->setEnabled(false);
  for (int id : {kRemainFramesId, kRemainTimeId, kPercentId}) ShowControl(this, id, false);
  // 4. The caption, with the memory segment when the camera has several.
  std::string caption = tr(kUsbSSingleCaption).toStdString() + "   ";
  if (m_pDoc) {
    caption += m_pDoc->GetNicknameAndIdText();
    if (m_pDoc->GetSegmentCount() > 1) caption += FormatText("(MEM No.%d)", m_pDoc->GetCurrentSegment());
  }
  setWindowTitle(Q(caption));
  // 5. The range read back with its size, the frames to save, the waveform group.
  ReadRange();
  UpdateRangeSize();
  m_totalFrames = m_pDoc ? m_pDoc->CountRangeFrames() : 0;
  m_startTick = tickCount();
  std::string dateTime;
  if (m_pDoc) m_pDoc->GetRecordDateTime(&dateTime);
  wave_->Setup(*m_pBar, dateTime);
  EnableControls(true);
  if (!m_bDriveOk) {
    for (QWidget* w : std::initializer_list<QWidget*>{startBlock_, endBlock_, startEdit_, endEdit_, startSpin_, endSpin_, save_})
      w->setEnabled(false);
  }
}

void USBSaveSingleDlg::FillRange() {
  progress_->setRange(0, kUsbSFullPercent);
  const bool seconds = TimeDisplay();
  startEdit_->setText(Q(PositionText(m_startFrame)));
  endEdit_->setText(Q(PositionText(m_endFrame)));
  SetControlText(this, kTopFrameId, PositionText(m_topPos.frame));
  SetControlText(this, kBottomFrameId, PositionText(m_bottomPos.frame));
  for (UpDown* spin : {startSpin_, endSpin_}) {
    spin->setVisible(!seconds);
    spin->setEnabled(!seconds);
  }
  for (int id : {kStartUnitId, kEndUnitId}) SetControlText(this, id, seconds ? std::string("sec") : tr("Frame").toStdString());
  startBlock_->clear();
  endBlock_->clear();
  const int count = m_blocks.GetCount();
  if (count > 0) {
    for (int i = 0; i < count; ++i) {
      startBlock_->addItem(QString::number(i + 1));
      endBlock_->addItem(QString::number(i + 1));
    }
    const bool whole = options_.downloadRangeOption;
    startBlock_->setCurrentIndex(whole ? 0 : std::clamp(m_startBlock, 0, count - 1));
    endBlock_->setCurrentIndex(whole ? count - 1 : std::clamp(m_endBlock, 0, count - 1));
  } else if (m_blockCount <= 0) {
    startBlock_->addItem(QStringLiteral("0"));
    endBlock_->addItem(QStringLiteral("0"));
  } else {
    for (int i = 1; i <= m_blockCount; ++i) {
      startBlock_->addItem(QString::number(i));
      endBlock_->addItem(QString::number(i));
    }
    startBlock_->setCurrentIndex(0);
    endBlock_->setCurrentIndex(m_blockCount - 1);
  }
  SetControlText(this, kTopBlockId, std::to_string(m_topPos.block + 1));
  SetControlText(this, kBottomBlockId, std::to_string(m_bottomPos.block + 1));
  // The free space as the camera reports it: bytes (a 64-bit decimal) and frames.
  char* end = nullptr;
  const long long bytes = std::strtoll(m_freeBytesText.c_str(), &end, 10);
  if (m_freeBytesText.empty() || end == m_freeBytesText.c_str()) {
    SetControlText(this, kAvailableId, "---");
  } else {
    char text[64];
    std::snprintf(text, sizeof text, "%.1lf", std::max(0.0, static_cast<double>(bytes) / kUsbSBytesPerMb - 0.05));
    SetControlText(this, kAvailableId, text);
  }
  SetControlText(this, kFitFramesId, m_freeFramesText);
}

int32_t USBSaveSingleDlg::ReadFrame(QLineEdit* edit) const {
  const std::string text = S(edit->text());
  if (TimeDisplay()) {
    double seconds = std::atof(text.c_str());
    if (seconds != 0.0) seconds += seconds < 0 ? -kUsbSSingleTimeNudge : kUsbSSingleTimeNudge;
    return SecondsToFrame(m_blocks, m_frameRate, seconds);
  }
  return static_cast<int32_t>(std::clamp<long long>(std::atoll(text.c_str()), INT32_MIN, INT32_MAX));
}

void USBSaveSingleDlg::ReadRange() {
  m_startBlock = std::max(0, startBlock_->currentIndex());
  m_endBlock = std::max(0, endBlock_->currentIndex());
  m_startFrame = ReadFrame(startEdit_);
  m_endFrame = ReadFrame(endEdit_);
}

FramePos USBSaveSingleDlg::PositionOf(int index, int32_t frame) const {
  if (index >= 0 && index < m_blocks.GetCount()) return FramePos{m_blocks.GetBlock(index).blockNo, frame};
  return FramePos{static_cast<int16_t>(index), frame};
}

std::string USBSaveSingleDlg::RangeSizeText() {
  if (!m_pDoc) return "---";
  const int64_t frames = m_pDoc->CountFramesBetween(PositionOf(m_startBlock, m_startFrame), PositionOf(m_endBlock, m_endFrame));
  if (frames < 0) return "---";
  const int64_t sum = static_cast<int64_t>(m_pDoc->GetPlayFrameBytes()) * frames +
                      DownloadOverheadBytes(m_pDoc->GetDeviceText(), m_pDoc->m_tableEntry.IsQvHeadB1S4());
  if (sum < 0) return "---";
  char text[64];
  std::snprintf(text, sizeof text, "%.1lf", static_cast<double>(sum) / kUsbSBytesPerMb);
  return text;
}

void USBSaveSingleDlg::UpdateRangeSize() {
  ReadRange();
  SetControlText(this, kRangeSizeId, RangeSizeText());
}

void USBSaveSingleDlg::OnSpinDelta(int spinId, int delta) {
  const bool start = spinId == kStartSpinId;
  QComboBox* combo = start ? startBlock_ : endBlock_;
  QLineEdit* edit = start ? startEdit_ : endEdit_;
  int64_t value = static_cast<int64_t>(std::atoll(S(edit->text()).c_str())) - delta;
  const int index = combo->currentIndex();
  if (index >= 0 && index < m_blocks.GetCount()) {
    const SBIITEM& block = m_blocks.GetBlock(index);
    value = std::clamp<int64_t>(value, block.recStart, std::max(block.recStart, block.recEnd));
  } else {
    value = std::clamp<int64_t>(value, INT32_MIN, INT32_MAX);
  }
  edit->setText(QString::number(value));
  UpdateRangeSize();
}

// ---- operations of the bar ----

void USBSaveSingleDlg::EnableControls(bool enable) {
  const bool blocks = enable && !options_.downloadRangeOption && m_blocks.GetCount() > 1;
  startBlock_->setEnabled(blocks);
  endBlock_->setEnabled(blocks);
  for (QWidget* w : std::initializer_list<QWidget*>{startEdit_, endEdit_, save_, close_}) w->setEnabled(enable);
  for (UpDown* spin : {startSpin_, endSpin_}) spin->setEnabled(enable && !TimeDisplay());
  wave_->Enable(enable);
  closeEnabled_ = enable;
  interrupt_->setEnabled(!enable);
  for (int id : {kRemainFramesId, kRemainTimeId, kPercentId}) ShowControl(this, id, !enable);
}

void USBSaveSingleDlg::EnableCancel(bool enable) { interrupt_->setEnabled(enable); }

void USBSaveSingleDlg::SetSaveFileName(const std::string& text) {
  if (ControlText(this, kFileId) != text) SetControlText(this, kFileId, text);
}

void USBSaveSingleDlg::SetStatusLine(const std::string& text) { SetControlText(this, kStateId, text); }

void USBSaveSingleDlg::ShowProgress(int64_t remaining) {
  // 1. Saving: only Cancel, and the figures shown.
  EnableControls(false);
  SetStatusLine(tr(kUsbSSavingText).toStdString());
  // 2. Percentage and frames left.
  int64_t percent = kUsbSFullPercent;
  if (m_totalFrames != 0 && remaining != 0) percent = (m_totalFrames - remaining) * kUsbSFullPercent / m_totalFrames;
  percent = std::clamp<int64_t>(percent, 0, kUsbSFullPercent);
  SetControlText(this, kRemainFramesId,
                 FormatText(UsbLoadedOr(kUsbSStringFramesRemaining, "%ld frames remaining").c_str(), static_cast<long>(remaining)));
  progress_->setValue(static_cast<int>(percent));
  SetControlText(this, kPercentId, FormatText("%d%%", static_cast<int>(percent)));
  // 3. The time left at the rate so far.
  const int64_t done = m_totalFrames - remaining;
  const uint32_t elapsed = tickCount() - m_startTick;
  std::string timeText;
  if (elapsed > 0 && done > 0 && remaining > 0) {
    const double framesPerMs = static_cast<double>(done) / elapsed;
    const double ms = static_cast<double>(remaining) / framesPerMs;
    timeText = UsbRemainingTimeText(ms >= double{UINT32_MAX} ? UINT32_MAX : static_cast<uint32_t>(ms));
  }
  SetControlText(this, kRemainTimeId, timeText);
}

// ---- Save and Cancel ----

bool USBSaveSingleDlg::OnSave() {
  const bool seconds = TimeDisplay();
  const auto warn = [this](const std::string& text) {
    pw::messageBox(text, {}, pw::MB_OK | pw::MB_ICONWARNING, this);
    return false;
  };
  // 1. The waveform folder.
  if (!wave_->CheckAndTake(*m_pBar, m_strWavePath, this)) return false;
  // 2. Both ends given, blocks in order.
  ReadRange();
  if (startEdit_->text().isEmpty() || endEdit_->text().isEmpty())
    return warn(FormatText(LoadString(kUsbSStringPleaseInput).c_str(), LoadString(kUsbSStringSaveRange).c_str()));
  if (m_startBlock > m_endBlock) return warn(LoadString(kUsbSStringBadBlocks));
  if (!m_pDoc || !m_pBar->HasDocument(m_pDoc)) return false;  // the camera has gone
  // 3. The part of the range in each block from the start block to the end block.
  const int count = m_blocks.GetCount();
  const int last = count <= 1 ? std::min(m_endBlock, 0) : std::min(m_endBlock, count - 1);
  const FramePos start = PositionOf(m_startBlock, m_startFrame);
  const FramePos end = PositionOf(m_endBlock, m_endFrame);
  CContDownLoadWarningDlg warning(this, seconds);
  const auto cell = [&](int32_t frame) { return UsbWarningCell(m_blocks, m_frameRate, frame, seconds); };
  bool anyFrames = false;
  FramePos firstPart{0, 0}, lastPart{0, -1};
  bool havePart = false;
  for (int i = m_startBlock; i <= last && i < count; ++i) {
    FrameRange part;
    const int64_t frames = BlockSaveSubRange(m_blocks, i, start, end, true, options_.downloadRangeOption, part);
    if (frames <= 0) part = FrameRange{};
    const SBIITEM& block = m_blocks.GetBlock(i);
    warning.AddRow({m_pDoc->GetDisplayName(), m_pDoc->GetCameraNumberText(), std::to_string(m_pDoc->GetCurrentSegment()),
                    std::to_string(i + 1), cell(block.recStart), cell(block.recEnd), cell(part.start), cell(part.end)});
    if (frames > 0) {
      anyFrames = true;
      if (!havePart) firstPart = FramePos{static_cast<int16_t>(i), part.start};
      lastPart = FramePos{static_cast<int16_t>(i), part.end};
      havePart = true;
    }
  }
  // 4. Ends outside their blocks' recorded frames: shown, and on OK narrowed to the parts.
  const auto outside = [this](int index, int32_t frame) {
    if (index < 0 || index >= m_blocks.GetCount()) return false;
    const SBIITEM& block = m_blocks.GetBlock(index);
    return frame < block.recStart || frame > block.recEnd;
  };
  if (outside(m_startBlock, m_startFrame) || outside(m_endBlock, m_endFrame)) {
    if (UiRunModal(warning) != QDialog::Accepted) return false;
    if (havePart) {
      m_startBlock = firstPart.block;
      m_startFrame = firstPart.frame;
      m_endBlock = lastPart.block;
      m_endFrame = lastPart.frame;
    }
  }
  // 5. Something to save.
  if (!anyFrames) return warn(LoadString(kUsbSStringBadFrames));
  // 6. The range goes to the document as its download range; the bar saves.
  m_totalFrames = m_pDoc->CountRangeFrames();
  const FramePos from = PositionOf(m_startBlock, m_startFrame);
  const FramePos to = PositionOf(m_endBlock, m_endFrame);
  m_pDoc->SetDownloadStartTime(FrameToSecondsInList(m_blocks, m_frameRate, from.frame), from.block);
  m_pDoc->SetDownloadEndTime(FrameToSecondsInList(m_blocks, m_frameRate, to.frame), to.block);
  m_startTick = tickCount();
  EnableControls(false);
  m_pBar->StartSingleSave(*m_pDoc);
  return true;
}

void USBSaveSingleDlg::OnInterrupt() {
  if (m_pBar->IsSaveFailed()) {
    m_pBar->ClearSaveFailed();
    EnableControls(true);
    return;
  }
  m_pBar->RequestInterrupt();
}

}  // namespace pelmora
