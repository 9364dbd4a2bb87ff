// The USB save of several cameras (template 447).

#include "pelmora/devdoc/USBSaveDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>

#include "common/FrameTime.h"
#include "common/datetime.h"
#include "common/ui/DialogControls.h"
#include "common/ui/FolderBrowser.h"
#include "common/ui/UiHooks.h"
#include "pelmora/convdlg/FCRangeDlg.h"
#include "pelmora/devdoc/BlockFrameRanges.h"
#include "pelmora/devdoc/ContDownloadParam.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DownloadNames.h"
#include "pelmora/devdoc/DownloadRangeDialogs.h"
#include "pelmora/devdoc/USBSaveCommon.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace {

namespace pw = platform::window;

constexpr int kUsbMStringMarkedScenes = 692;
constexpr int kUsbMStringNewFolder = 601;
constexpr int kUsbMCollectiveRow = 0;
constexpr int kUsbMFileColumn = 8;
constexpr int kUsbMStatusColumn = 9;
constexpr int kUsbMFreeColumn = 10;
constexpr int kUsbMPercentPerRow = 100;
constexpr const char* kUsbMCaption = "USB Saving";
constexpr const char* kUsbMRangeCaption = "Save Range";
constexpr const char* kUsbMRangeLabel = "Recorded Range";
constexpr const char* kUsbMFolderPrompt = "Please specify the folder of a preservation place.";
constexpr const char* kUsbMShorterTip =
    "The recording range is shorter than the download range of a Collective line.\r\nIt downloads the download "
    "range currently displayed.";
constexpr const char* kUsbMDisjointTip =
    "The download range of a Collective line and the recording range of a scene have not overlapped.\r\nIt "
    "downloads the download range currently displayed.";
constexpr const char* kUsbMNothingChecked =
    "Download is performed for CAMERA or Segment of ON of a check box.\nCheck box of CAMERA or Segment to change "
    "Please turn ON.";
constexpr const char* kUsbMOutsideHead =
    "The recording range is not contained in the preservation range which the following scene(PKVD File) set "
    "up.\n\n";
constexpr const char* kUsbMOutsideTail = "Please check and reinput A and B.";

bool UsbIsOpenStart(double seconds) { return seconds == kOpenStartTime; }
bool UsbIsOpenEnd(double seconds) { return seconds == kOpenEndTime; }

// A save or collective time as the list shows it: "---" for the side's marker, else seconds or
// the frame of the time in the blocks.
std::string UsbRangeCell(double seconds, bool start, const SBILIST& blocks, int rate, bool timeDisplay) {
  if (start ? UsbIsOpenStart(seconds) : UsbIsOpenEnd(seconds)) return "---";
  if (timeDisplay) return UiFormatSeconds(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", static_cast<double>(SecondsToFrame(blocks, rate, seconds)));
  return text;
}

// A time of the range-differs warning: "%.6f" seconds or "%d" frames; "---" for a marker.
std::string UsbWarningTimeCell(double seconds, const SBILIST& blocks, int rate, bool timeDisplay) {
  if (UsbIsOpenStart(seconds) || UsbIsOpenEnd(seconds)) return "---";
  if (timeDisplay) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", seconds);
    return text;
  }
  return std::to_string(SecondsToFrame(blocks, rate, seconds));
}

std::string UsbPositionsText(double seconds) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", seconds);
  return text;
}

// The save list of a scene: one row per list row, as the list control shows it.
SceneListRow UsbRowOfScene(const SceneParam& scene) {
  SceneListRow row;
  row.name = scene.sceneName;
  row.type = scene.documentText;
  row.camera = scene.cameraNumber;
  row.segment = scene.segment;
  row.recordedStart = scene.recordedRange.start;
  row.recordedEnd = scene.recordedRange.end;
  row.frameRate = scene.recordRate;
  row.saveStart = scene.saveRange.start;
  row.saveEnd = scene.saveRange.end;
  row.saveStartFrame = scene.saveFrames.start;
  row.saveEndFrame = scene.saveFrames.end;
  row.blockList = scene.blocks;
  row.fileName = scene.fileName;
  row.downloadable = scene.downloadableFramesText;
  row.checked = scene.checked != 0;
  row.result = scene.mediaState;
  return row;
}

// The scene list of the dialog: the save range cells take the colour of the scene's marks.
class UsbSceneList : public CSceneListCtrl {
 public:
  UsbSceneList(USBSaveDlg* dialog, QWidget* parent) : CSceneListCtrl(parent), dialog_(dialog) {}
  void GetCellTextColor(int row, int column, COLORREF* color) const override {
    CSceneListCtrl::GetCellTextColor(row, column, color);
    if (row > 0 && (column == 6 || column == 7)) *color = dialog_->MarkColour(row, column);
  }

 private:
  USBSaveDlg* dialog_;
};

}  // namespace

std::vector<int> PrepareUsbSaveStart(ContDownloadParam& plan) {
  std::vector<int> starts;
  std::set<std::pair<std::string, std::string>> cameras;
  for (int i = 0; i < plan.GetSceneCount(); ++i) {
    SceneParam& scene = plan.GetScene(i);
    scene.progress = 0;
    scene.totalFrames = 0;
    scene.usbSaveState = kUsbStepStarted;
    if (!scene.checked) continue;
    const std::string name = scene.document ? scene.document->GetNicknameText() : scene.sceneName;
    const std::string cid = scene.document ? scene.document->GetCidText() : std::to_string(scene.cameraId);
    if (cameras.insert({name, cid}).second) starts.push_back(i);
  }
  return starts;
}

USBSaveDlg::USBSaveDlg(ContDownloadParam* plan, IUsbSaveBar* bar, bool canSave, QWidget* parent)
    : QDialog(parent), m_bCanSave(canSave), m_pPlan(plan), m_pBar(bar ? bar : &noBar_) {
  WithId(this, kTemplateId);
  setWindowTitle(tr(kUsbMCaption));
  options_ = m_pBar->Options();
  auto* layout = new QVBoxLayout(this);
  list_ = WithId(new UsbSceneList(this, this), kListId);
  list_->setMinimumSize(760, 200);
  layout->addWidget(list_);
  wave_ = std::make_unique<UsbWaveGroup>(this);
  layout->addWidget(wave_->Box());
  progress_ = WithId(new QProgressBar(this), kProgressId);
  progress_->setTextVisible(false);
  layout->addWidget(progress_);
  progressText_ = WithId(new QLabel(QStringLiteral(" "), this), kProgressTextId);
  layout->addWidget(progressText_);
  auto* buttons = new QHBoxLayout();
  save_ = WithId(new QPushButton(tr("Save"), this), kSaveId);
  close_ = WithId(new QPushButton(tr("Close"), this), kCloseId);
  interrupt_ = WithId(new QPushButton(tr("Cancel"), this), kInterruptId);
  buttons->addStretch();
  for (QPushButton* b : {save_, close_, interrupt_}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);

  connect(save_, &QPushButton::clicked, this, [this] { OnSave(); });
  connect(close_, &QPushButton::clicked, this, [this] { OnClose(); });
  connect(interrupt_, &QPushButton::clicked, this, [this] { OnInterrupt(); });
  connect(list_, &CSceneListCtrl::sceneMessage, this,
          [this](unsigned message, int wParam, int lParam) { OnListMessage(message, wParam, lParam); });
  connect(list_, &CSceneListCtrl::tipRequest, this,
          [this](int row, int column, std::string* tip) { *tip = GetCellTip(row, column); });
  // An edited label is never taken over.
  connect(list_, &CSceneListCtrl::endLabelEdit, this, [](int, int, const QString&, bool* accept) { *accept = false; });
}

USBSaveDlg::~USBSaveDlg() = default;

int USBSaveDlg::DoModal() { return UiRunModal(*this); }

void USBSaveDlg::showEvent(QShowEvent* event) {
  OnInitDialog();
  QDialog::showEvent(event);
}

SceneParam* USBSaveDlg::SceneOfRow(int row) const {
  if (m_pPlan == nullptr || row < 1 || row > m_pPlan->GetSceneCount()) return nullptr;
  return &m_pPlan->GetScene(row - 1);
}

int USBSaveDlg::HighestRate() const {
  int rate = 0;
  for (int i = 0; m_pPlan && i < m_pPlan->GetSceneCount(); ++i) rate = std::max(rate, m_pPlan->GetScene(i).recordRate);
  return rate;
}

void USBSaveDlg::OnInitDialog() {
  if (initialised_) return;
  initialised_ = true;
  // 1. The collective range spans every scene's save range; the list shows the scenes.
  if (m_pPlan != nullptr && m_pPlan->GetSceneCount() > 0) {
    double start = m_pPlan->GetScene(0).saveRange.start, end = m_pPlan->GetScene(0).saveRange.end;
    for (const SceneParam& scene : m_pPlan->scenes) {
      start = std::min(start, scene.saveRange.start);
      end = std::max(end, scene.saveRange.end);
    }
    m_pPlan->collectiveStart = start;
    m_pPlan->collectiveEnd = end;
  }
  FillList();
  QPalette palette = list_->palette();
  palette.setColor(QPalette::Base, ToQColor(options_.listColour));
  list_->setPalette(palette);
  // 2. Progress, controls, place.
  ResetProgress();
  EnableControls(true);
  if (parentWidget() != nullptr) move(parentWidget()->geometry().center() - rect().center());
  save_->setEnabled(m_bCanSave);
  // 3. The frames each camera will save.
  for (int i = 0; m_pPlan && i < m_pPlan->GetSceneCount(); ++i) {
    SceneParam& scene = m_pPlan->GetScene(i);
    if (scene.document) scene.totalFrames = scene.document->CountRangeFrames();
  }
  // 4. The waveform group, named after the first scene's recording.
  std::string dateTime;
  if (m_pPlan && m_pPlan->GetSceneCount() > 0 && m_pPlan->GetScene(0).document)
    m_pPlan->GetScene(0).document->GetRecordDateTime(&dateTime);
  wave_->Setup(*m_pBar, dateTime);
  if (wave_->IsShown()) wave_->Enable(true);
}

void USBSaveDlg::FillList() {
  list_->SetLayout(2);
  list_->SetOwner(2, this, this);
  list_->SetupColumns();
  list_->AddCollectiveRow();
  for (int i = 0; m_pPlan && i < m_pPlan->GetSceneCount(); ++i) {
    const SceneParam& scene = m_pPlan->GetScene(i);
    list_->AddScene(UsbRowOfScene(scene));
    list_->SetCheck(i + 1, scene.checked != 0);
  }
}

void USBSaveDlg::WriteRangeCells(int row) {
  if (row == kUsbMCollectiveRow) {
    if (!m_pPlan) return;
    const SBILIST none;
    const int rate = HighestRate();
    list_->SetCellText(row, 6, UsbRangeCell(m_pPlan->collectiveStart, true, none, rate, true));
    list_->SetCellText(row, 7, UsbRangeCell(m_pPlan->collectiveEnd, false, none, rate, true));
    if (!options_.timeDisplay) {
      // Frames at the highest rate among the scenes, as entered.
      const auto frames = [rate](double seconds, bool start) {
        if (start ? UsbIsOpenStart(seconds) : UsbIsOpenEnd(seconds)) return std::string("---");
        char text[32];
        std::snprintf(text, sizeof text, "%.0f", seconds * rate);
        return std::string(text);
      };
      list_->SetCellText(row, 6, frames(m_pPlan->collectiveStart, true));
      list_->SetCellText(row, 7, frames(m_pPlan->collectiveEnd, false));
    }
    return;
  }
  const SceneParam* scene = SceneOfRow(row);
  if (!scene) return;
  list_->SetCellText(row, 6, UsbRangeCell(scene->saveRange.start, true, scene->blocks, scene->recordRate, options_.timeDisplay));
  list_->SetCellText(row, 7, UsbRangeCell(scene->saveRange.end, false, scene->blocks, scene->recordRate, options_.timeDisplay));
}

// ---- operations of the bar ----

void USBSaveDlg::EnableControls(bool enable) {
  save_->setEnabled(enable);
  close_->setEnabled(enable);
  interrupt_->setEnabled(!enable);
  wave_->Enable(enable);
  closeEnabled_ = enable;
}

void USBSaveDlg::EnableCancel(bool enable) { interrupt_->setEnabled(enable); }

void USBSaveDlg::SetStatusLine(const std::string& text) { progressText_->setText(QString::fromStdString(text)); }

std::string USBSaveDlg::StatusLine() const { return progressText_->text().toStdString(); }

void USBSaveDlg::ResetProgress() {
  const int checked = m_pPlan ? m_pPlan->CountCheckedScenes() : 0;
  progress_->setRange(0, std::max(1, kUsbMPercentPerRow * checked));
  progress_->setValue(0);
  progressText_->setText(QStringLiteral(" "));
}

int USBSaveDlg::FindRow(int node, int segment, int kind) const {
  for (int i = 0; m_pPlan && i < m_pPlan->GetSceneCount(); ++i) {
    const SceneParam& scene = m_pPlan->GetScene(i);
    if (scene.document && scene.document->m_nNode == node && scene.segment == segment &&
        scene.document->GetDocType() == kind)
      return i + 1;
  }
  return -1;
}

void USBSaveDlg::SetRowCheck(int node, int segment, int kind, bool check) {
  const int row = FindRow(node, segment, kind);
  if (row < 0) return;
  list_->SetCheck(row, check);
  SceneOfRow(row)->checked = check ? 1 : 0;
}

void USBSaveDlg::ShowRowProgress(int node, int segment, int kind, int64_t remaining, int code) {
  EnableControls(false);
  const int row = FindRow(node, segment, kind);
  if (row < 0) return;
  SceneParam& scene = *SceneOfRow(row);
  bool saved = false;
  const std::string text = UsbRowProgressText(scene.totalFrames, remaining, code, scene.progress, saved);
  if (saved) {
    scene.checked = 0;
    list_->SetCheck(row, false);
  }
  list_->SetCellText(row, kUsbMStatusColumn, text);
  int sum = 0;
  for (const SceneParam& s : m_pPlan->scenes) sum += s.progress;
  progress_->setValue(std::min(sum, progress_->maximum()));
}

void USBSaveDlg::SetRowFileName(int node, int segment, int kind, const std::string& text) {
  const int row = FindRow(node, segment, kind);
  if (row >= 0 && list_->GetItemText(row, kUsbMFileColumn) != text) list_->SetCellText(row, kUsbMFileColumn, text);
}

void USBSaveDlg::RefreshFreeSpace() {
  for (int i = 0; m_pPlan && i < m_pPlan->GetSceneCount(); ++i) {
    SceneParam& scene = m_pPlan->GetScene(i);
    if (scene.document) list_->SetCellText(i + 1, kUsbMFreeColumn, m_pBar->GetDriveFreeText(*scene.document));
  }
}

void USBSaveDlg::RefreshFreeSpace(CDevCtlDoc& doc) {
  for (int i = 0; m_pPlan && i < m_pPlan->GetSceneCount(); ++i) {
    SceneParam& scene = m_pPlan->GetScene(i);
    if (scene.document && scene.document->m_tableEntry.cid == doc.m_tableEntry.cid)
      list_->SetCellText(i + 1, kUsbMFreeColumn, m_pBar->GetDriveFreeText(*scene.document));
  }
}

// ---- list requests ----

void USBSaveDlg::OnListMessage(unsigned message, int wParam, int lParam) {
  if (message == SLM_EDITRANGE) OnEditRange(wParam);
  else if (message == SLM_SELECTFOLDER) OnChooseFolder(wParam);
  else if (message == SLM_CHECKCLICK) OnCheckRow(wParam, lParam != 0);
}

void USBSaveDlg::OnEditRange(int row) {
  if (!m_pPlan) return;
  const bool seconds = options_.timeDisplay;
  SceneParam* scene = SceneOfRow(row);
  if (row != kUsbMCollectiveRow && !scene) return;
  // The dialog works in seconds, or frames of the scene (collective: at the highest rate).
  const int rate = row == kUsbMCollectiveRow ? HighestRate() : scene->recordRate;
  const auto shown = [&](double value, bool start) -> double {
    if (seconds || (start ? UsbIsOpenStart(value) : UsbIsOpenEnd(value))) return value;
    if (row == kUsbMCollectiveRow) return value * rate;
    return SecondsToFrame(scene->blocks, rate, value);
  };
  double begin, end, lower, upper;
  if (row == kUsbMCollectiveRow) {
    begin = shown(m_pPlan->collectiveStart, true);
    end = shown(m_pPlan->collectiveEnd, false);
    lower = kOpenStartTime;
    upper = kOpenEndTime;
  } else {
    begin = shown(scene->saveRange.start, true);
    end = shown(scene->saveRange.end, false);
    lower = seconds || UsbIsOpenStart(scene->recordedRange.start) ? scene->recordedRange.start : scene->recordedFrames.start;
    upper = seconds || UsbIsOpenEnd(scene->recordedRange.end) ? scene->recordedRange.end : scene->recordedFrames.end;
  }
  CFCRangeDlg dialog(begin, end, lower, upper, true, this);
  dialog.captionText = kUsbMRangeCaption;
  dialog.labelText = kUsbMRangeLabel;
  if (UiRunModal(dialog) != QDialog::Accepted) return;
  const double from = dialog.resultBegin, to = dialog.resultEnd;
  if (row != kUsbMCollectiveRow) {
    const auto toSeconds = [&](double value, bool start) {
      if (seconds || (start ? UsbIsOpenStart(value) : UsbIsOpenEnd(value))) return value;
      return FrameToSecondsInList(scene->blocks, rate, static_cast<int32_t>(value));
    };
    scene->SetSaveStart(toSeconds(from, true), kUsbMarkNone);
    scene->SetSaveEnd(toSeconds(to, false), kUsbMarkNone);
    WriteRangeCells(row);
    return;
  }
  m_bRangeEdited = true;
  m_pPlan->SetCollectiveRange(from, to, rate, false, seconds);
  m_bTopChosen = UsbIsOpenStart(from);
  m_bBottomChosen = UsbIsOpenEnd(to);
  const auto inSeconds = [&](double value, bool start) {
    if (seconds || (start ? UsbIsOpenStart(value) : UsbIsOpenEnd(value)) || rate <= 0) return value;
    return value / rate;
  };
  m_dTop = inSeconds(from, true);
  m_dBottom = inSeconds(to, false);
  m_pPlan->collectiveStart = m_dTop;
  m_pPlan->collectiveEnd = m_dBottom;
  for (int r = 0; r <= m_pPlan->GetSceneCount(); ++r) WriteRangeCells(r);
}

void USBSaveDlg::OnChooseFolder(int row) {
  if (!m_pPlan) return;
  SceneParam* scene = SceneOfRow(row);
  if (row != kUsbMCollectiveRow && !scene) return;
  const std::string current = row == kUsbMCollectiveRow ? m_pPlan->downloadFolder : scene->targetFolder;
  CSHBFolder browser(current);
  CSHBFolder::SetNewFolderText(LoadString(kUsbMStringNewFolder).c_str());
  std::string chosen;
  if (!browser.Browse(kUsbMFolderPrompt, chosen, this) || chosen == current) return;
  const auto place = [this, &chosen](int r) {
    SceneParam& s = *SceneOfRow(r);
    s.SetSaveFolder(chosen);
    s.SetFileName(s.fileName);
    list_->SetCellText(r, kUsbMFileColumn, s.fileName.empty() ? s.targetFolder : s.filePath);
  };
  if (row == kUsbMCollectiveRow) {
    m_pPlan->downloadFolder = chosen;
    for (int r = 1; r <= m_pPlan->GetSceneCount(); ++r) place(r);
  } else {
    place(row);
  }
}

void USBSaveDlg::OnCheckRow(int row, bool check) {
  if (!m_pPlan) return;
  if (row == kUsbMCollectiveRow) {
    list_->SetCheck(kUsbMCollectiveRow, check);
    for (int r = 1; r <= m_pPlan->GetSceneCount(); ++r) {
      list_->SetCheck(r, check);
      SceneOfRow(r)->checked = check ? 1 : 0;
    }
    return;
  }
  if (SceneParam* scene = SceneOfRow(row)) {
    list_->SetCheck(row, check);
    scene->checked = check ? 1 : 0;
  }
}

std::string USBSaveDlg::GetCellTip(int row, int column) const {
  const SceneParam* scene = SceneOfRow(row);
  if (!scene) return {};
  const auto markText = [](int mark) -> std::string {
    if (mark == kUsbMarkShorter) return kUsbMShorterTip;
    if (mark == kUsbMarkDisjoint) return kUsbMDisjointTip;
    return {};
  };
  switch (column) {
    case 0: return scene->sceneName;
    case 1: return scene->documentText;
    case 2: return std::to_string(scene->cameraNumber);
    case 3: return std::to_string(scene->segment);
    case 4:
      return UsbIsOpenStart(scene->recordedRange.start) ? "---"
                                                     : FormatTimeTip(scene->recordedRange.start, scene->recordedFrames.start, {});
    case 5:
      return UsbIsOpenEnd(scene->recordedRange.end) ? "---" : FormatTimeTip(scene->recordedRange.end, scene->recordedFrames.end, {});
    case 6: {
      const std::string extra = markText(scene->startMark);
      if (!UsbIsOpenStart(scene->saveRange.start)) return FormatTimeTip(scene->saveRange.start, scene->saveFrames.start, extra);
      return extra.empty() ? "---" : "---\n" + extra;
    }
    case 7: {
      const std::string extra = markText(scene->endMark);
      if (!UsbIsOpenEnd(scene->saveRange.end)) return FormatTimeTip(scene->saveRange.end, scene->saveFrames.end, extra);
      return extra.empty() ? "---" : "---\n" + extra;
    }
    case 9: return scene->GetStatusText();
    default: return {};
  }
}

COLORREF USBSaveDlg::SaveStartColour() const { return GetSysColor(SysColor::WindowText); }
COLORREF USBSaveDlg::SaveEndColour() const { return GetSysColor(SysColor::WindowText); }

COLORREF USBSaveDlg::MarkColour(int row, int column) const {
  const SceneParam* scene = SceneOfRow(row);
  const int mark = !scene ? kUsbMarkNone : column == 6 ? scene->startMark : column == 7 ? scene->endMark : kUsbMarkNone;
  if (mark == kUsbMarkShorter) return kShorterColour;
  if (mark == kUsbMarkDisjoint) return kDisjointColour;
  return GetSysColor(SysColor::WindowText);
}

// ---- Save, Cancel, Close ----

bool USBSaveDlg::OnSave() {
  if (!m_pPlan) return false;
  const bool seconds = options_.timeDisplay;
  // 1. The waveform folder.
  if (!wave_->CheckAndTake(*m_pBar, m_pPlan->waveFilePath, this)) return false;
  // 2. Scenes whose save range reaches beyond their recording, block by block.
  if (options_.downloadRangeOption) {
    CContDownLoadWarningDlg warning(this, seconds);
    bool rows = false;
    for (const SceneParam& scene : m_pPlan->scenes) {
      if (!scene.checked) continue;
      const bool before = !UsbIsOpenStart(scene.saveRange.start) && scene.saveRange.start < scene.recordedRange.start;
      const bool after = !UsbIsOpenEnd(scene.saveRange.end) && scene.saveRange.end > scene.recordedRange.end;
      if (!before && !after) continue;
      const int count = scene.blocks.GetCount();
      for (int b = 0; b < count; ++b) {
        const SBIITEM& block = scene.blocks.GetBlock(b);
        const auto frame = [&](int32_t f) { return UsbWarningCell(scene.blocks, scene.recordRate, f, seconds); };
        const std::string from = b == 0 ? UsbWarningTimeCell(m_pPlan->collectiveStart, scene.blocks, scene.recordRate, seconds)
                                        : frame(block.GetStartFrame());
        const std::string to = b == count - 1
                                   ? UsbWarningTimeCell(m_pPlan->collectiveEnd, scene.blocks, scene.recordRate, seconds)
                                   : frame(block.GetEndFrame());
        warning.AddRow({scene.sceneName, std::to_string(scene.cameraNumber), std::to_string(scene.segment),
                        std::to_string(block.blockNo), frame(block.recStart), frame(block.recEnd), from, to});
        rows = true;
      }
    }
    if (rows && UiRunModal(warning) != QDialog::Accepted) return false;
  }
  // 3. The format-conversion window goes.
  m_pBar->CloseConversionWindow();
  // 4. Scenes set up differently from the collective range.
  const bool marked = std::any_of(m_pPlan->scenes.begin(), m_pPlan->scenes.end(), [](const SceneParam& s) {
    return s.checked && (s.startMark != kUsbMarkNone || s.endMark != kUsbMarkNone);
  });
  if (marked && pw::messageBox(LoadString(kUsbMStringMarkedScenes), {}, pw::MB_OKCANCEL | pw::MB_ICONWARNING, this) != pw::IDOK)
    return false;
  // 5. Something checked, and every checked scene meets its save range.
  if (m_pPlan->CountCheckedScenes() == 0) {
    pw::messageBox(kUsbMNothingChecked, {}, pw::MB_OK | pw::MB_ICONWARNING, this);
    return false;
  }
  std::string lines;
  for (const SceneParam& scene : m_pPlan->scenes) {
    if (!scene.checked) continue;
    const double from = UsbIsOpenStart(scene.saveRange.start) ? -1e300 : scene.saveRange.start;
    const double to = UsbIsOpenEnd(scene.saveRange.end) ? 1e300 : scene.saveRange.end;
    bool meets = false;
    std::string sceneLines;
    for (const SBIITEM& block : scene.blocks.blocks) {
      if (!block.IsRangeValid()) continue;
      const double top = FrameToSecondsInList(scene.blocks, scene.recordRate, block.recStart);
      const double bottom = FrameToSecondsInList(scene.blocks, scene.recordRate, block.recEnd);
      meets = meets || (top <= to && bottom >= from);
      const std::string a = seconds ? UiFormatSeconds(top) : std::to_string(block.recStart);
      const std::string b = seconds ? UiFormatSeconds(bottom) : std::to_string(block.recEnd);
      sceneLines += scene.sceneName + "（" + scene.fileName + "）： " + a + " TO " + b + "\n";
    }
    if (!meets && !sceneLines.empty()) lines += sceneLines;
  }
  if (!lines.empty()) {
    pw::messageBox(kUsbMOutsideHead + lines + kUsbMOutsideTail, {}, pw::MB_OK | pw::MB_ICONWARNING, this);
    return false;
  }
  // 6. An edited collective range becomes the options' download range.
  if (m_bRangeEdited && options_.downloadRangeOption)
    m_pBar->StoreDownloadRange(m_bTopChosen ? std::string() : UsbPositionsText(m_dTop),
                               m_bBottomChosen ? std::string() : UsbPositionsText(m_dBottom), m_bTopChosen, m_bBottomChosen);
  // 7. The bar saves camera after camera.
  EnableControls(false);
  ResetProgress();
  m_pBar->StartSaves(*m_pPlan);
  return true;
}

void USBSaveDlg::OnInterrupt() {
  const bool reporting = m_pPlan && std::any_of(m_pPlan->scenes.begin(), m_pPlan->scenes.end(), [](const SceneParam& s) {
                           return s.usbSaveState == kUsbStepProgress;
                         });
  if (m_pBar->IsSaveFailed() && !reporting) {
    m_pBar->ClearSaveFailed();
    EnableControls(true);
    return;
  }
  m_pBar->RequestInterrupt();
}

void USBSaveDlg::OnClose() {
  m_pBar->CloseConversionWindow();
  done(QDialog::Rejected);
}

void USBSaveDlg::reject() {
  // Escape and the close box act as Close while Close is offered.
  if (closeEnabled_) OnClose();
}

}  // namespace pelmora
