// The play range dialog (CBlockRange2Dlg) and the block position dialog (CBlockRangeDlg).
#include "pelmora/setdlg/BlockRangeDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

#include "common/RangeCheckValues.h"
#include "common/ui/DialogControls.h"
#include "common/ui/UiHooks.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/setdlg/FrameSpinProc.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/QtWindow.h"

namespace pelmora {

namespace pw = platform::window;

namespace {

constexpr int kBrStartTime = 250, kBrEndTime = 251, kBrStartFrame = 252, kBrEndFrame = 253;
constexpr int kBrTitle = 248;
constexpr int kBrNameStartTime = 4081, kBrNameEndTime = 4082, kBrNameStartFrame = 4083, kBrNameEndFrame = 4084;
constexpr int kBrOrderError = 594;
constexpr int kBrPleaseInput = 599;
constexpr int kBrOutsideRange = 600;
constexpr int kBrToText = 559;
constexpr int kBrWithinLimits = 868;

// The time conversion of a document for the spin procedures.
class BrDocTimes : public IFrameTimeConverter {
 public:
  explicit BrDocTimes(CDevCtlDoc* doc) : doc_(doc) {}
  int32_t TimeToFrame(double ms, int rate) const override { return doc_->TimeToFrame(ms, rate); }
  double FrameToTime(int32_t frame, int rate) const override { return doc_->FrameToTime(frame, rate); }

 private:
  CDevCtlDoc* doc_;
};

int BrRate(CDevCtlDoc* doc) { return std::atoi(doc->GetPlayFrameRateText().c_str()); }

bool BrShowsTime(CDevCtlDoc* doc) { return doc->GetFrameDisplayMode() != 0; }

void BrWarn(QWidget* owner, const std::string& text) { pw::messageBox(owner, text, {}, pw::MB_OK | pw::MB_ICONWARNING); }

// Reads a value edit as a real number; false when it is empty.
bool BrReadValue(QWidget* root, int id, double& value) {
  const std::string text = ControlText(root, id);
  if (text.empty()) return false;
  value = std::strtod(text.c_str(), nullptr);
  return true;
}

}  // namespace

std::string BlockRangeValueText(double value, bool frameUnits) {
  if (frameUnits) return FormatText("%ld", static_cast<long>(value));
  const UiHooks& hooks = GetUiHooks();
  return hooks.formatSeconds ? hooks.formatSeconds(value) : FormatTimeOrDash(value);
}

std::unique_ptr<CFrameSpinProc> MakeBlockSpinProc(const std::vector<CDevCtlDoc*>& docs,
                                                  const BlockRangeValues& range,
                                                  std::unique_ptr<IFrameTimeConverter>& converter) {
  if (docs.empty()) return std::make_unique<CFrameSpinProc>(range.first, range.second, false);
  int highest = 0;
  for (CDevCtlDoc* doc : docs) highest = std::max(highest, BrRate(doc));
  bool commonGrid = highest > 0;
  for (CDevCtlDoc* doc : docs) {
    const int rate = BrRate(doc);
    if (rate <= 0 || highest % rate != 0) commonGrid = false;
  }
  const UiHooks& hooks = GetUiHooks();
  const bool timeOption = hooks.timesInSeconds && hooks.timesInSeconds();
  if (commonGrid && timeOption) {
    // The start and end procedures share one converter: made once, kept while the dialog lives.
    if (!converter) converter = std::make_unique<BrDocTimes>(docs.front());
    auto proc = std::make_unique<CFrameSpinProc2>(range.first, range.second, highest, converter.get());
    proc->SetRange(range);
    return proc;
  }
  return std::make_unique<CFrameSpinProc>(range.first, range.second, BrShowsTime(docs.front()));
}

// --- CBlockRange2Dlg ---

CBlockRange2Dlg::CBlockRange2Dlg(std::vector<BlockRangeValues> ranges, int startBlock, double startValue,
                                 int endBlock, double endValue, bool showValues, const std::string& information,
                                 const std::vector<CDevCtlDoc*>& docs, bool frameUnits, QWidget* parent)
    : CButtonLockDlg(kTemplate, false, parent),
      m_startBlock(startBlock),
      m_endBlock(endBlock),
      m_startValue(startValue),
      m_endValue(endValue),
      ranges_(std::move(ranges)),
      showValues_(showValues),
      frameUnits_(frameUnits),
      information_(information) {
  const BlockRangeValues none{0, 0};
  auto rangeOf = [this, &none](int b) {
    return b >= 0 && b < static_cast<int>(ranges_.size()) ? ranges_[static_cast<size_t>(b)] : none;
  };
  startProc_ = MakeBlockSpinProc(docs, rangeOf(startBlock), converter_);
  endProc_ = MakeBlockSpinProc(docs, rangeOf(endBlock), converter_);

  auto* top = new QVBoxLayout(this);
  top->addWidget(WithId(new QLabel(this), 1096));
  auto* grid = new QGridLayout;
  top->addLayout(grid);
  grid->addWidget(WithId(new QLabel(this), 1761), 0, 0);
  grid->addWidget(WithId(new QComboBox(this), kIdStartBlock), 0, 1);
  grid->addWidget(WithId(new QLineEdit(this), kIdStartValue), 0, 2);
  grid->addWidget(WithId(new UpDown(-1, this), kIdStartSpin), 0, 3);
  grid->addWidget(WithId(new QLabel(this), 1762), 1, 0);
  grid->addWidget(WithId(new QComboBox(this), kIdEndBlock), 1, 1);
  grid->addWidget(WithId(new QLineEdit(this), kIdEndValue), 1, 2);
  grid->addWidget(WithId(new UpDown(-1, this), kIdEndSpin), 1, 3);
  grid->addWidget(new QLabel(tr("Recorded Range [sec]"), this), 2, 0);
  auto* recorded = WithId(new QLabel(this), kIdRecordedRange);
  recorded->setAlignment(Qt::AlignCenter);
  grid->addWidget(recorded, 2, 1, 1, 3);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(AddPushButton(kIdOk, QStringLiteral("OK")));
  buttons->addWidget(AddPushButton(kIdCancel, tr("Cancel")));
  top->addLayout(buttons);
  for (int id : {kIdStartBlock, kIdEndBlock})
    connect(Control<QComboBox>(this, id), &QComboBox::activated, this, [this] { UpdateRecordedRange(); });
  connect(Control<UpDown>(this, kIdStartSpin), &UpDown::deltaPos, this, [this](int d) { OnSpin(kIdStartSpin, d); });
  connect(Control<UpDown>(this, kIdEndSpin), &UpDown::deltaPos, this, [this](int d) { OnSpin(kIdEndSpin, d); });
}

CBlockRange2Dlg::~CBlockRange2Dlg() = default;

bool CBlockRange2Dlg::OnInitDialog() {
  CButtonLockDlg::OnInitDialog();
  SetControlText(this, 1096, information_);
  auto* start = Control<QComboBox>(this, kIdStartBlock);
  auto* end = Control<QComboBox>(this, kIdEndBlock);
  for (size_t i = 0; i < ranges_.size(); ++i) {
    start->addItem(QString::number(i + 1));
    end->addItem(QString::number(i + 1));
  }
  start->setCurrentIndex(m_startBlock);
  end->setCurrentIndex(m_endBlock);
  if (showValues_) {
    SetControlText(this, kIdStartValue, BlockRangeValueText(m_startValue, frameUnits_));
    SetControlText(this, kIdEndValue, BlockRangeValueText(m_endValue, frameUnits_));
  }
  UpdateRecordedRange();
  if (ranges_.size() < 2) {
    start->setEnabled(false);
    end->setEnabled(false);
  }
  SetControlText(this, 1761, LoadString(frameUnits_ ? kBrStartFrame : kBrStartTime));
  SetControlText(this, 1762, LoadString(frameUnits_ ? kBrEndFrame : kBrEndTime));
  setWindowTitle(Q(LoadString(kBrTitle)));
  for (int id : {kIdStartBlock, kIdEndBlock, kIdStartValue, kIdEndValue, kIdStartSpin, kIdEndSpin, kIdRecordedRange})
    lockIds.insert(static_cast<unsigned>(id));
  return true;
}

void CBlockRange2Dlg::UpdateRecordedRange() {
  if (ranges_.empty()) return;
  auto* start = Control<QComboBox>(this, kIdStartBlock);
  auto* end = Control<QComboBox>(this, kIdEndBlock);
  const int b = start->currentIndex();
  int c = end->currentIndex();
  if (c < b) {
    end->setCurrentIndex(b);
    c = b;
  }
  const int count = static_cast<int>(ranges_.size());
  if (b < 0 || b >= count || c < 0 || c >= count) return;
  const BlockRangeValues& first = ranges_[static_cast<size_t>(b)];
  const BlockRangeValues& last = ranges_[static_cast<size_t>(c)];
  SetControlText(this, kIdRecordedRange,
                 S(start->itemText(b)) + ":" + BlockRangeValueText(first.first, frameUnits_) + " TO " +
                     S(end->itemText(c)) + ":" + BlockRangeValueText(last.second, frameUnits_));
  startProc_->SetRange(first);
  endProc_->SetRange(last);
}

void CBlockRange2Dlg::OnSpin(int spinId, int delta) {
  const bool isStart = spinId == kIdStartSpin;
  const int edit = isStart ? kIdStartValue : kIdEndValue;
  const double value = std::strtod(ControlText(this, edit).c_str(), nullptr);
  SetControlText(this, edit, (isStart ? startProc_ : endProc_)->NextText(value, delta));
}

bool CBlockRange2Dlg::DoOK() {
  const std::string startName = LoadString(frameUnits_ ? kBrNameStartFrame : kBrNameStartTime);
  const std::string endName = LoadString(frameUnits_ ? kBrNameEndFrame : kBrNameEndTime);
  double startValue = 0, endValue = 0;
  if (!BrReadValue(this, kIdStartValue, startValue)) {
    BrWarn(this, FormatText(LoadString(kBrPleaseInput).c_str(), startName.c_str()));
    return false;
  }
  if (!BrReadValue(this, kIdEndValue, endValue)) {
    BrWarn(this, FormatText(LoadString(kBrPleaseInput).c_str(), endName.c_str()));
    return false;
  }
  const int b = Control<QComboBox>(this, kIdStartBlock)->currentIndex();
  const int c = Control<QComboBox>(this, kIdEndBlock)->currentIndex();
  const int count = static_cast<int>(ranges_.size());
  if (b < 0 || b >= count || c < 0 || c >= count) return false;
  if (!(c > b || (c == b && endValue >= startValue))) {
    BrWarn(this, FormatText(LoadString(kBrOrderError).c_str(), startName.c_str(), endName.c_str()));
    return false;
  }
  const BlockRangeValues& first = ranges_[static_cast<size_t>(b)];
  const BlockRangeValues& last = ranges_[static_cast<size_t>(c)];
  if (startValue < first.first || startValue > first.second) {
    BrWarn(this, FormatText(LoadString(kBrOutsideRange).c_str(), startName.c_str()));
    return false;
  }
  if (endValue < last.first || endValue > last.second) {
    BrWarn(this, FormatText(LoadString(kBrOutsideRange).c_str(), endName.c_str()));
    return false;
  }
  m_startValue = startValue;
  m_startBlock = b;
  m_endBlock = c;
  m_endValue = endValue;
  return true;
}

// --- CBlockRangeDlg ---

CBlockRangeDlg::CBlockRangeDlg(int captionId, const std::vector<CDevCtlDoc*>& docs, bool showValue, bool frameUnits,
                               QWidget* parent)
    : CButtonLockDlg(kTemplate, false, parent),
      m_frameUnits(frameUnits),
      m_showValue(showValue),
      m_caption(LoadString(captionId)),
      m_docs(docs) {
  auto* top = new QVBoxLayout(this);
  top->addWidget(WithId(new QLabel(this), kIdInformation));
  auto* group = WithId(new QGroupBox(tr("Play End"), this), kIdGroup);
  auto* grid = new QGridLayout(group);
  grid->addWidget(WithId(new QComboBox(this), kIdBlock), 0, 0);
  grid->addWidget(WithId(new QLineEdit(this), kIdValue), 0, 1);
  grid->addWidget(WithId(new UpDown(-1, this), kIdSpin), 0, 2);
  auto* range = WithId(new QLabel(this), kIdRangeText);
  range->setAlignment(Qt::AlignCenter);
  grid->addWidget(range, 1, 0, 1, 3);
  top->addWidget(group);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(AddPushButton(kIdOk, tr("OK")));
  buttons->addWidget(AddPushButton(kIdCancel, tr("Cancel")));
  top->addLayout(buttons);
  connect(Control<QComboBox>(this, kIdBlock), &QComboBox::activated, this, [this] { OnBlockChange(); });
  connect(Control<UpDown>(this, kIdSpin), &UpDown::deltaPos, this, [this](int d) { OnSpin(d); });
}

bool CBlockRangeDlg::OnInitDialog() {
  CButtonLockDlg::OnInitDialog();
  setWindowTitle(Q(m_caption));
  SetControlText(this, kIdInformation, m_information);
  if (auto* group = Control<QGroupBox>(this, kIdGroup)) group->setTitle(Q(m_caption));
  auto* blocks = Control<QComboBox>(this, kIdBlock);
  for (size_t i = 0; i < m_ranges.size(); ++i) blocks->addItem(QString::number(i + 1));
  blocks->setCurrentIndex(m_block);
  OnBlockChange();
  if (m_showValue) SetControlText(this, kIdValue, BlockRangeValueText(m_value, m_frameUnits));
  if (m_ranges.size() < 2) blocks->setEnabled(false);
  for (int id : {kIdBlock, kIdValue, kIdSpin, kIdRangeText}) lockIds.insert(static_cast<unsigned>(id));
  return true;
}

void CBlockRangeDlg::OnBlockChange() {
  const int index = Control<QComboBox>(this, kIdBlock)->currentIndex();
  m_block = index;
  if (index < 0 || index >= static_cast<int>(m_ranges.size())) return;
  m_rangeStart = m_ranges[static_cast<size_t>(index)].first;
  m_rangeEnd = m_ranges[static_cast<size_t>(index)].second;
  if (m_frameUnits) {
    SetControlText(this, kIdRangeText,
                   FormatText("%ld\xEF\xBD\x9E%ld", static_cast<long>(m_rangeStart), static_cast<long>(m_rangeEnd)));
  } else {
    SetControlText(this, kIdRangeText,
                   FormatText(LoadString(kBrToText).c_str(), BlockRangeValueText(m_rangeStart, false).c_str(),
                              BlockRangeValueText(m_rangeEnd, false).c_str()));
  }
}

void CBlockRangeDlg::OnSpin(int) {}

bool CBlockRangeDlg::DoOK() {
  const std::string text = ControlText(this, kIdValue);
  const int index = Control<QComboBox>(this, kIdBlock)->currentIndex();
  if (index < 0 || index >= static_cast<int>(m_ranges.size())) return false;
  const double value = std::strtod(text.c_str(), nullptr);
  if (text.empty() || value < m_rangeStart || value > m_rangeEnd) {
    const std::string low = m_frameUnits ? FormatText("%d", static_cast<int>(m_rangeStart))
                                         : BlockRangeValueText(m_rangeStart, false);
    const std::string high = m_frameUnits ? FormatText("%d", static_cast<int>(m_rangeEnd))
                                          : BlockRangeValueText(m_rangeEnd, false);
    BrWarn(this, FormatText(LoadString(kBrWithinLimits).c_str(), low.c_str(), high.c_str()));
    return false;
  }
  m_value = value;
  m_block = index;
  return true;
}

}  // namespace pelmora
