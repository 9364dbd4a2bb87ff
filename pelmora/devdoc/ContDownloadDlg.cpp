#include "pelmora/devdoc/ContDownloadDlg.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

#include "common/RangeCheckValues.h"
#include "common/ui/ColorRef.h"
#include "common/ui/DecimalEdit.h"
#include "common/ui/DialogControls.h"
#include "common/ui/UiHooks.h"
#include "pelmora/camparam/DeviceTypeLimit.h"
#include "pelmora/conversion/OutputTypes.h"
#include "pelmora/convdlg/FileSizeChk.h"
#include "pelmora/devdoc/BlockFrameRanges.h"
#include "pelmora/devdoc/ContDownloadDlgShared.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

// The scene list of this dialog: the range and target cells take their colour from the scene
// of their own row.
class CdlSceneList : public CSceneListCtrl {
 public:
  CdlSceneList(CContDownloadDlg* dialog, QWidget* parent) : CSceneListCtrl(parent), dialog_(dialog) {}
  void GetCellTextColor(int row, int column, COLORREF* color) const override {
    COLORREF colour = 0;
    if (row > 0 && dialog_->CellTextColour(row, column, colour)) {
      *color = colour;
      return;
    }
    CSceneListCtrl::GetCellTextColor(row, column, color);
  }

 private:
  CContDownloadDlg* dialog_;
};

// What a size estimate reads of a scene's camera document.
class CdlSizeSource : public SizeCheckDocument {
 public:
  explicit CdlSizeSource(CDevCtlDoc* document) : document_(document) {}
  int GetDocType() const override { return document_ ? document_->GetDocType() : 0; }
  int64_t GetFrameLength() override { return document_ ? document_->GetPlayFrameBytes() : 0; }
  std::string GetDeviceTypeText() override { return document_ ? document_->GetDeviceText() : std::string(); }
  bool GetHeadVariant() override { return document_ && document_->m_tableEntry.IsQvHeadB1S4(); }
  std::string GetCameraInfoText() override { return document_ ? document_->GetCameraInfoText(false) : std::string(); }

 private:
  CDevCtlDoc* document_;
};

// The controls' English texts in the user's language.
QString CdlText(const std::string& text) { return QCoreApplication::translate("CContDownloadDlg", text.c_str()); }

QPushButton* CdlButton(const char* text, int id, QWidget* parent) { return WithId(new QPushButton(CdlText(text), parent), id); }

QLabel* CdlLabel(const std::string& text, int id, QWidget* parent) {
  auto* label = new QLabel(CdlText(text), parent);
  if (id != 0) WithId(label, id);
  return label;
}

}  // namespace

// ---- size entries of the checks ----

struct CdlSizeEntries::Impl {
  std::vector<std::unique_ptr<CdlSizeSource>> sources;
};

CdlSizeEntries::CdlSizeEntries() : impl_(std::make_unique<Impl>()) {}
CdlSizeEntries::~CdlSizeEntries() = default;

CdlSizeEntries BuildSizeEntries(const ContDownloadParam& plan, bool avi10FromType) {
  CdlSizeEntries result;
  for (const SceneParam& scene : plan.scenes) {
    if (scene.checked == 0) continue;
    FileSizeChkParam entry;
    entry.path = scene.filePath;
    entry.basePath = scene.targetFolder + "/";
    const int type = scene.convType.type;
    entry.frames = scene.CountSaveFrames(scene.recordRate, type == kTypeRecordedFile ? 0 : scene.convType.convFrameRate);
    entry.type = type;
    entry.codec = scene.convType.codecName;
    entry.avi10 = avi10FromType && scene.convType.secondAviFormat == 0;
    if (scene.document != nullptr) {
      long width = 0, height = 0;
      std::sscanf(scene.document->GetPlayFrameSizeText().c_str(), "%ldx%ld", &width, &height);
      entry.width = static_cast<int32_t>(width);
      entry.height = static_cast<int32_t>(height);
    }
    result.impl_->sources.push_back(std::make_unique<CdlSizeSource>(scene.document));
    entry.document = result.impl_->sources.back().get();
    result.params.push_back(entry);
  }
  return result;
}

const AppOptions& CdlOptions(IContDownloadFrame* frame) {
  static const AppOptions defaults;
  AppOptions* options = frame ? frame->Options() : nullptr;
  return options ? *options : defaults;
}

bool CdlIsOpenStart(double t) { return t == kOpenStartTime; }
bool CdlIsOpenEnd(double t) { return t == kOpenEndTime; }

// ---- construction ----

CContDownloadDlg::CContDownloadDlg(ContDownloadParam* plan, IContDownloadFrame* frame, QWidget* parent)
    : CContDownloadDlg(plan, nullptr, frame, parent) {}

CContDownloadDlg::CContDownloadDlg(ContDownloadParam* plan, IContDownloadBar* bar, IContDownloadFrame* frame,
                                   QWidget* parent)
    : QDialog(parent), plan_(plan), bar_(bar), frame_(frame) {
  WithId(this, kTemplateId);
  setWindowTitle(CdlText("Download"));
  BuildControls();
}

CContDownloadDlg::~CContDownloadDlg() {
  // A progress window that outlives the dialog must not report into it any more.
  for (const QPointer<CPkvdDloadDlg>& window : progressWindows_)
    if (window) window->AttachToOwner(nullptr);
  progressWindows_.clear();
}

void CContDownloadDlg::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  list_ = WithId(new CdlSceneList(this, this), kList);
  list_->SetLayout(1);
  list_->SetupColumns();
  layout->addWidget(list_, 1);

  auto* grid = new QGridLayout();
  autoConversionBox_ = WithId(new QCheckBox(CdlText("Automatic format conversion"), this), kAutoConversion);
  grid->addWidget(autoConversionBox_, 0, 0);
  grid->addWidget(CdlLabel("Save Frame All", 0, this), 1, 0);
  overallProgress_ = WithId(new QProgressBar(this), kOverallProgress);
  overallProgress_->setTextVisible(false);
  grid->addWidget(overallProgress_, 1, 1, 1, 3);
  downloadTimeLabel_ = CdlLabel(LoadString(2094), kDownloadTimeLabel, this);
  grid->addWidget(downloadTimeLabel_, 2, 0);
  currentProgress_ = WithId(new QProgressBar(this), kCurrentProgress);
  currentProgress_->setTextVisible(false);
  grid->addWidget(currentProgress_, 2, 1, 1, 2);
  currentText_ = CdlLabel(" ", kCurrentText, this);
  grid->addWidget(currentText_, 2, 3);
  prefixLabel_ = CdlLabel("Prefix of Save File Name", kPrefixLabel, this);
  grid->addWidget(prefixLabel_, 3, 0);
  prefixField_ = WithId(new QLineEdit(this), kPrefixField);
  prefixField_->setReadOnly(true);
  grid->addWidget(prefixField_, 3, 1);
  changePrefixButton_ = CdlButton("Change...", kChangePrefix, this);
  grid->addWidget(changePrefixButton_, 3, 2);
  saveWaveAllButton_ = CdlButton("Save A/D All...", kSaveWaveAll, this);
  grid->addWidget(saveWaveAllButton_, 3, 3);
  overwriteLabel_ = CdlLabel("Overwrite save", kOverwriteLabel, this);
  grid->addWidget(overwriteLabel_, 4, 0);
  auto* sizeRow = new QHBoxLayout();
  sizeRow->addWidget(CdlLabel("Total size", 0, this));
  totalSize_ = CdlLabel("ST", kTotalSize, this);
  totalSize_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  sizeRow->addWidget(totalSize_);
  sizeRow->addWidget(CdlLabel("[MB]", 0, this));
  sizeRow->addSpacing(12);
  sizeRow->addWidget(CdlLabel("comp ratio", 0, this));
  compRatioField_ = WithId(new CDecimalEdit(1, 100, 0, this), kCompRatio);
  compRatioField_->setMaximumWidth(48);
  sizeRow->addWidget(compRatioField_);
  compRatioSpin_ = WithId(new UpDown(1, this), kCompRatioSpin);
  sizeRow->addWidget(compRatioSpin_);
  sizeRow->addStretch(1);
  grid->addLayout(sizeRow, 4, 1, 1, 3);
  layout->addLayout(grid);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  downloadButton_ = CdlButton("Download", kDownload, this);
  downloadButton_->setDefault(true);
  closeButton_ = CdlButton("Close", kClose, this);
  cancelButton_ = CdlButton("Cancel", kCancel, this);
  cancelNowButton_ = CdlButton("Cancel Now", kCancelNow, this);
  for (QPushButton* b : {downloadButton_, closeButton_, cancelButton_, cancelNowButton_}) buttons->addWidget(b);
  layout->addLayout(buttons);

  for (QWidget* hidden : std::initializer_list<QWidget*>{cancelNowButton_, currentProgress_, downloadTimeLabel_,
                                                         currentText_, prefixLabel_, prefixField_,
                                                         changePrefixButton_, saveWaveAllButton_, overwriteLabel_})
    hidden->hide();
  resize(880, 520);

  connect(downloadButton_, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(closeButton_, &QPushButton::clicked, this, [this] { OnCancel(); });
  connect(cancelButton_, &QPushButton::clicked, this, [this] { OnCancelButton(); });
  connect(cancelNowButton_, &QPushButton::clicked, this, [this] { OnCancelNow(); });
  connect(changePrefixButton_, &QPushButton::clicked, this, [this] { OnChangePrefix(); });
  connect(saveWaveAllButton_, &QPushButton::clicked, this, [this] { OnSaveAllWaveData(); });
  connect(autoConversionBox_, &QCheckBox::clicked, this, [this] { OnAutoConversionClicked(); });
  connect(compRatioSpin_, &UpDown::deltaPos, this, [this](int delta) { OnCompRatioStep(delta); });
  connect(compRatioField_, &QLineEdit::editingFinished, this, [this] { UpdateTotalSize(); });
  connect(list_, &CSceneListCtrl::sceneMessage, this,
          [this](unsigned message, int wParam, int lParam) { OnSceneMessage(message, wParam, lParam); });
  connect(list_, &CSceneListCtrl::tipRequest, this,
          [this](int row, int column, std::string* tip) { *tip = CellTip(row, column); });
  connect(list_, &CSceneListCtrl::beginLabelEdit, this, [this](int row, int column) { OnBeginLabelEdit(row, column); });
  connect(list_, &CSceneListCtrl::endLabelEdit, this, [this](int row, int, const QString& text, bool* accept) {
    // The list never takes the typed text: an accepted name is written back by the dialog.
    OnEndLabelEdit(row, text.toStdString());
    *accept = false;
  });
}

void CContDownloadDlg::SetPrefixAndExtension(const std::string& prefix, const std::string& extension) {
  wavePrefix_ = prefix;
  waveExtension_ = extension;
}

int CContDownloadDlg::DoModal() { return UiRunModal(*this) == QDialog::Accepted ? kIdOk : kIdCancel; }

int CContDownloadDlg::RunAndStart() {
  if (bar_ == nullptr) return 0;
  startAtOnce_ = true;
  return DoModal();
}

bool CContDownloadDlg::RangesAsTimes() const { return CdlOptions(frame_).option.frameDisp != 0; }

int CContDownloadDlg::FirstCheckedIndex() const {
  for (int i = 0; i < plan_->GetSceneCount(); ++i)
    if (plan_->GetScene(i).checked != 0) return i;
  return -1;
}

int CContDownloadDlg::RecordRateOf(const SceneParam& scene) const {
  return scene.document ? scene.document->GetRecordRateNumber() : scene.recordRate;
}

bool CContDownloadDlg::SceneCanConvert(const SceneParam& scene) const {
  return scene.document ? scene.document->CountDownloadOutputTypes() > 1 : scene.canConvert;
}

// ---- initialisation ----

SceneListRow CContDownloadDlg::RowOf(const SceneParam& scene) const {
  SceneListRow row;
  row.name = scene.sceneName;
  row.type = scene.cameraTypeText;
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
  row.saveType = GetFileExtension(scene.convType);
  row.fileName = scene.fileName;
  row.saveFolder = scene.targetFolder;
  row.status = scene.GetStatusText();
  row.downloadable = scene.downloadableFramesText;
  row.checked = scene.checked != 0;
  return row;
}

void CContDownloadDlg::FillList() {
  list_->setRowCount(0);
  std::vector<SceneListRow> rows;
  for (const SceneParam& scene : plan_->scenes) rows.push_back(RowOf(scene));
  list_->Fill(rows);
  list_->SetSaveFolderText(0, plan_->downloadFolder);
}

bool CContDownloadDlg::OnInitDialog() {
  initialised_ = true;
  if (settingsCaption_) setWindowTitle(QString::fromStdString(LoadString(4304)));
  plan_->UpdateCollectiveFromScenes();
  if (frame_ == nullptr) return false;
  autoConversion_ = frame_->GetAutoConvChoice();

  const AppOptions& options = CdlOptions(frame_);
  for (SceneParam& scene : plan_->scenes) scene.downloadableFramesText = ComputeDownloadableFrames(scene);
  FillList();
  list_->SetOwner(1, this, this);
  list_->m_cellBkColor = options.program.listNoSelColor;
  list_->m_topColor = options.program.listItem0Color;
  currentProgress_->setRange(0, 100);

  if (settingsMode_) {
    downloadButton_->setText(QString::fromStdString(LoadString(670)));
    closeButton_->setText(QString::fromStdString(LoadString(671)));
  }
  ClearCurrentProgress();
  SetIdle(true);

  if (plan_->downloadCount == 1 || plan_->GetSceneCount() == 1) {
    downloadTimeLabel_->show();
    currentProgress_->show();
    currentText_->show();
  }
  if (bar_ && bar_->HasWaveAddins()) {
    prefixLabel_->show();
    prefixField_->setText(QString::fromStdString(wavePrefix_));
    prefixField_->show();
    changePrefixButton_->show();
    saveWaveAllButton_->show();
    saveWaveAllButton_->setEnabled(!settingsMode_ && bar_->IsWaveAcqInUse() && !bar_->HasNoWaveform());
  }

  UpdateAutoConversionCheck();
  keptCompRatio_ = std::clamp<int>(options.conversion.compRatio, 1, 100);
  compRatioField_->setText(QString::number(keptCompRatio_));
  compRatioEnabled_ = true;
  UpdateCompressionRatioField();
  UpdateTotalSize();
  autoConversionBox_->setChecked(autoConversion_ != 0);
  return true;
}

void CContDownloadDlg::showEvent(QShowEvent* event) {
  if (!initialised_) OnInitDialog();
  QDialog::showEvent(event);
  if (!shownOnce_) {
    shownOnce_ = true;
    QMetaObject::invokeMethod(this, [this] { OnStartAtOnce(); }, Qt::QueuedConnection);
  }
}

// ---- enabling ----

void CContDownloadDlg::SetIdle(bool idle) {
  idle_ = idle;
  // An idle dialog runs no download: no question about interrupting one stays open.
  if (idle && stopDialog_) CloseStopDialog(false);
  downloadButton_->setEnabled(idle);
  closeButton_->setEnabled(idle);
  cancelNowButton_->setEnabled(!idle);
  if (!stopDialog_) cancelButton_->setEnabled(!idle);
  list_->enabled = idle;
  if (idle)
    UpdateAutoConversionCheck();
  else
    autoConversionBox_->setEnabled(false);
  changePrefixButton_->setEnabled(idle);
  saveWaveAllButton_->setEnabled(idle && !settingsMode_ && bar_ && bar_->IsWaveAcqInUse() && !bar_->HasNoWaveform());
  systemCloseEnabled_ = idle;
}

void CContDownloadDlg::SetIdleAndUpdateSize() {
  SetIdle(true);
  UpdateTotalSize();
}

bool CContDownloadDlg::ListEditingAllowed() const { return list_->enabled; }

void CContDownloadDlg::EnableWithChildren(bool enable) {
  setEnabled(enable);
  if (stopDialog_) stopDialog_->setEnabled(enable);
  if (warningDialog_) warningDialog_->setEnabled(enable);
}

bool CContDownloadDlg::IsListEmpty() const { return list_->rowCount() == 0; }

void CContDownloadDlg::RefreshList() {
  for (SceneParam& scene : plan_->scenes) scene.downloadableFramesText = ComputeDownloadableFrames(scene);
  FillList();
}

void CContDownloadDlg::closeEvent(QCloseEvent* event) {
  // The close box is greyed while a download runs.
  event->ignore();
  if (systemCloseEnabled_) OnCancel();
}

void CContDownloadDlg::OnCancel() {
  if (!systemCloseEnabled_) return;  // busy: Escape does not close a running download
  if (frame_) frame_->CloseAutoConvWindow();
  QDialog::done(QDialog::Rejected);
}

bool CContDownloadDlg::WantsWaitCursor() const {
  return frame_ != nullptr && lastReportKind_ != ContDownloadReport::kProgress && frame_->IsBusy();
}

void CContDownloadDlg::UpdateCursor() {
  if (WantsWaitCursor())
    setCursor(Qt::WaitCursor);
  else
    unsetCursor();
}

bool CContDownloadDlg::event(QEvent* event) {
  if (event->type() == QEvent::Enter || event->type() == QEvent::HoverMove) UpdateCursor();
  return QDialog::event(event);
}

// ---- checks ----

void CContDownloadDlg::OnSceneMessage(unsigned message, int wParam, int lParam) {
  if (!ListEditingAllowed()) return;
  switch (message) {
    case SLM_CHECKCLICK: OnCheckClick(wParam, lParam); break;
    case SLM_EDITRANGE: OnEditRange(wParam, lParam); break;
    case SLM_SELECTTYPE: OnEditConversionType(wParam, lParam); break;
    case SLM_SELECTFOLDER: OnChangeFolder(wParam, lParam); break;
    default: break;
  }
}

void CContDownloadDlg::SetRowChecked(int row, bool state) {
  if (!IsScene(row - 1)) return;
  list_->SetCheck(row, state);
  plan_->GetScene(row - 1).checked = state ? 1 : 0;
}

void CContDownloadDlg::SetAllChecked(bool state) {
  list_->SetCheck(0, state);
  for (int i = 0; i < plan_->GetSceneCount(); ++i) SetRowChecked(i + 1, state);
}

void CContDownloadDlg::OnCheckClick(int row, int state) {
  if (row == 0)
    SetAllChecked(state != 0);
  else
    SetRowChecked(row, state != 0);
  // A row saved by this dialog and ticked again is offered a fresh name in its folder, as a
  // download of one camera is: its file of the last download is there and open.
  bool renamed = false;
  for (int i = 0; state != 0 && i < plan_->GetSceneCount(); ++i) {
    SceneParam& s = plan_->GetScene(i);
    if ((row != 0 && i != row - 1) || s.checked == 0 || s.status != kSceneSaved) continue;
    s.AssignNextFileName(wavePrefix_);
    renamed = true;
  }
  if (renamed) {
    plan_->ResolveDuplicateNames();
    for (int i = 0; i < plan_->GetSceneCount(); ++i) ShowNameAndFolder(i);
  }
  UpdateAutoConversionCheck();
  UpdateCompressionRatioField();
  UpdateTotalSize();
}

bool CContDownloadDlg::HasCheckedRecordedFileScene() const {
  for (const SceneParam& scene : plan_->scenes)
    if (scene.checked != 0 && GetFileExtension(scene.convType) == "pkv") return true;
  return false;
}

void CContDownloadDlg::UpdateAutoConversionCheck() { autoConversionBox_->setEnabled(HasCheckedRecordedFileScene()); }

void CContDownloadDlg::OnAutoConversionClicked() {
  autoConversion_ = autoConversionBox_->isChecked() ? 1 : 0;
  if (autoConversion_ != 0 && CdlOptions(frame_).zelo.dloadedOpen == 0)
    platform::window::messageBox(LoadString(244), {}, platform::window::MB_OK, this);
}

// ---- compression ratio and total size ----

bool CContDownloadDlg::IsCompressionNeeded() const {
  const std::string uncompressed = LoadString(30);
  for (const SceneParam& scene : plan_->scenes) {
    if (scene.checked == 0) continue;
    if (scene.convType.type == kTypeAvi && scene.convType.codecName != uncompressed) return true;
    if (scene.convType.type == 4) return true;  // JPEG
  }
  return false;
}

int CContDownloadDlg::CompressionRatio() const {
  bool ok = false;
  const int value = compRatioField_->text().toInt(&ok);
  return ok ? std::clamp(value, 1, 100) : 1;
}

void CContDownloadDlg::UpdateCompressionRatioField() {
  if (!IsCompressionNeeded()) {
    if (compRatioEnabled_) keptCompRatio_ = CompressionRatio();
    compRatioField_->setText(QStringLiteral("1"));
    compRatioField_->setEnabled(false);
    compRatioSpin_->setEnabled(false);
    compRatioEnabled_ = false;
    return;
  }
  if (!compRatioEnabled_) compRatioField_->setText(QString::number(keptCompRatio_));
  compRatioField_->setEnabled(true);
  compRatioSpin_->setEnabled(true);
  compRatioEnabled_ = true;
}

void CContDownloadDlg::OnCompRatioStep(int step) {
  compRatioField_->setText(QString::number(std::clamp(CompressionRatio() + step, 1, 100)));
  UpdateTotalSize();
}

void CContDownloadDlg::UpdateTotalSize() {
  const AppOptions& options = CdlOptions(frame_);
  CDLFileSizeChk check(options.zelo.dloadMargin, options.zelo.fileSystemMrgn, options.pkvSaveMode);
  const CdlSizeEntries entries = BuildSizeEntries(*plan_, true);
  const int ratio = CompressionRatio();
  int64_t sum = 0;
  for (const FileSizeChkParam& entry : entries.params) sum += check.GetFileSize(ratio, entry);
  double megabytes = static_cast<double>(sum) / 1048576.0 - 0.05;
  if (megabytes <= 0) megabytes = 0;
  char text[64];
  std::snprintf(text, sizeof text, "%.1lf", megabytes);
  totalSize_->setText(QString::fromLatin1(text));
}

std::string CContDownloadDlg::TotalSizeText() const { return totalSize_->text().toStdString(); }

// ---- frames that can be downloaded ----

std::string CContDownloadDlg::ComputeDownloadableFrames(const SceneParam& scene) const {
  if (scene.targetFolder.empty() || frame_ == nullptr) return "---";
  uint64_t free = 0, total = 0;
  if (!frame_->GetFreeSpace(scene.targetFolder, free, total)) return "---";
  int64_t bytesPerFrame = scene.frameSizeValue;
  if (settingsMode_) bytesPerFrame = scene.document ? scene.document->GetFrameSizeValue() : 0;
  if (bytesPerFrame <= 0) return "---";
  const int64_t reserve = scene.document ? DeviceTypeLimit(scene.document->GetDeviceText(),
                                                           scene.document->m_tableEntry.IsQvHeadB1S4())
                                         : 0;
  if (free <= static_cast<uint64_t>(std::max<int64_t>(reserve, 0))) return "---";
  return std::to_string((free - static_cast<uint64_t>(reserve)) / static_cast<uint64_t>(bytesPerFrame));
}

void CContDownloadDlg::ShowDownloadableFrames(int index) {
  if (!IsScene(index)) return;
  list_->SetDownloadableText(index + 1, plan_->GetScene(index).downloadableFramesText);
}

void CContDownloadDlg::ShowAllDownloadableFrames() {
  for (int i = 0; i < plan_->GetSceneCount(); ++i) {
    SceneParam& scene = plan_->GetScene(i);
    scene.downloadableFramesText = ComputeDownloadableFrames(scene);
    ShowDownloadableFrames(i);
  }
}

// ---- tool tips and colours ----

std::string CContDownloadDlg::CellTip(int row, int column) const {
  if (column < 0 || column >= 13) return {};
  if (row == 0 || !IsScene(row - 1)) return column == 11 && row == 0 ? plan_->downloadFolder : std::string();
  const SceneParam& s = plan_->GetScene(row - 1);
  auto recorded = [](double seconds, bool open, int32_t frame) {
    if (open) return std::string("---");
    return FormatText("%s ( %+ld )", UiFormatSeconds(seconds).c_str(), static_cast<long>(frame));
  };
  auto saved = [](double seconds, int32_t frame, const std::string& extra) {
    std::string text = CdlIsOpenStart(seconds) || CdlIsOpenEnd(seconds)
                           ? std::string("---")
                           : FormatText("%s ( %+ld )", FormatTimeOrDash(seconds).c_str(), static_cast<long>(frame));
    if (!extra.empty()) text += "\r\n" + extra;
    return text;
  };
  switch (column) {
    case 0: return s.sceneName;
    case 1: return s.cameraTypeText;
    case 2: return std::to_string(s.cameraNumber);
    case 3: return std::to_string(s.segment);
    case 4: return recorded(s.recordedRange.start, CdlIsOpenStart(s.recordedRange.start), s.recordedFrames.start);
    case 5: return recorded(s.recordedRange.end, CdlIsOpenEnd(s.recordedRange.end), s.recordedFrames.end);
    case 7:
      return saved(s.saveRange.start, s.saveFrames.start,
                   settingsMode_ ? LoadString(690) : (s.startMark == 1 ? LoadString(697) : std::string()));
    case 8:
      return saved(s.saveRange.end, s.saveFrames.end,
                   settingsMode_ ? LoadString(694) : (s.endMark == 1 ? LoadString(697) : std::string()));
    case 10: return s.fileName;
    case 11: return s.filePath;
    case 12: return s.GetStatusText();
    default: return {};
  }
}

bool CContDownloadDlg::CellTextColour(int row, int column, COLORREF& colour) const {
  if (row <= 0 || !IsScene(row - 1) || column < 7 || column > 11) return false;
  const SceneParam& s = plan_->GetScene(row - 1);
  if (s.checked == 0) return false;
  const int mark = column == 7 ? s.startMark : s.endMark;
  colour = mark == 1 ? kClippedRangeColour : GetSysColor(SysColor::WindowText);
  return true;
}

COLORREF CContDownloadDlg::WindowColour() const { return GetSysColor(SysColor::Window); }
COLORREF CContDownloadDlg::SaveStartColour() const { return GetSysColor(SysColor::WindowText); }
COLORREF CContDownloadDlg::SaveEndColour() const { return GetSysColor(SysColor::WindowText); }

}  // namespace pelmora
