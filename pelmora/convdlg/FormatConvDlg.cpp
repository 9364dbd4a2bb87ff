#include "pelmora/convdlg/FormatConvDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QWindow>

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/datetime.h"
#include "pelmora/conversion/OutputFormats.h"
#include "pelmora/conversion/OutputTypes.h"
#include "pelmora/convdlg/ConvDlgEnv.h"
#include "pelmora/convdlg/ConvDlgTexts.h"
#include "common/ui/CustomMsgDlg.h"
#include "common/ui/DialogControls.h"
#include "pelmora/convdlg/FCRangeDlg.h"
#include "pelmora/convdlg/FcTypeDlg.h"
#include "pelmora/convdlg/ConvSettingDlg.h"
#include "pelmora/settings/AppOptions.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/PathUtil.h"

namespace pelmora {

using platform::window::LPARAM;
using platform::window::UINT;
using platform::window::WPARAM;
namespace {

namespace mb = platform::window;

bool EqualNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && ::strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// The name without a three-letter extension.
std::string WithoutExtension(const std::string& name) {
  if (name.size() > 4 && name[name.size() - 4] == '.') return name.substr(0, name.size() - 4);
  return name;
}

// A time and a frame as "%s ( %+ld )", "---" for a marker.
std::string TimeFrameTip(double time, int32_t frame) {
  if (IsUnsetTime(time)) return "---";
  char text[96];
  std::snprintf(text, sizeof text, "%s ( %+ld )", FormatTimeText(time).c_str(), static_cast<long>(frame));
  return text;
}

}  // namespace

// --- construction -----------------------------------------------------------------------------------

CFormatConvDlg::CFormatConvDlg(ContFCParams* jobs, platform::window::TargetRef owner, QWidget* parent)
    : QDialog(parent), jobs_(jobs), owner_(owner),
      target_([this](UINT m, WPARAM w, LPARAM l) { return OnMessage(m, w, l); }) {
  Build();
}

CFormatConvDlg::CFormatConvDlg(ContFCParams* jobs)
    : QDialog(nullptr), jobs_(jobs), target_([this](UINT m, WPARAM w, LPARAM l) { return OnMessage(m, w, l); }) {
  Build();
}

CFormatConvDlg::~CFormatConvDlg() {
  if (jobs_ && running_) jobs_->notify = {};
}

bool CFormatConvDlg::CreateModeless(platform::window::TargetRef owner, QWidget* parent) {
  owner_ = owner;
  modeless_ = 1;
  if (parent) setParent(parent, windowFlags() | Qt::Window);
  setModal(false);
  setAttribute(Qt::WA_DeleteOnClose, true);
  InitDialog();
  show();
  return true;
}

int CFormatConvDlg::DoModal() {
  InitDialog();
  return RunModal(*this);
}

void CFormatConvDlg::Build() {
  setWindowTitle(DlgText(322, 0, "Format Conversion"));
  list_ = new CFormatConvList(this);
  list_->owner = this;
  overall_ = WithId(new QProgressBar(this), 1378);
  file_ = WithId(new QProgressBar(this), 1109);
  overall_->setTextVisible(false);
  file_->setTextVisible(false);
  fileName_ = WithId(new QLabel(this), 1379);
  remaining_ = WithId(new QLabel(this), 1381);
  totalSize_ = WithId(new QLabel(QStringLiteral("ST"), this), 2225);
  totalSize_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  ratio_ = WithId(new QLineEdit(this), 1057);
  ratio_->setMaximumWidth(48);
  ratioSpin_ = WithId(new UpDown(1, this), 1059);
  start_ = WithId(new QPushButton(DlgText(322, 1, "Conversion start"), this), 1);
  start_->setDefault(true);
  close_ = WithId(new QPushButton(DlgText(322, 2, "Close"), this), 2);
  cancelNow_ = WithId(new QPushButton(DlgText(322, 1382, "Cancel now"), this), 1382);
  cancelNow_->hide();
  cancel_ = WithId(new QPushButton(DlgText(322, 1383, "Cancel"), this), 1383);
  register_ = WithId(new QPushButton(DlgText(322, 1384, "Registration"), this), 1384);
  register_->hide();

  auto* grid = new QGridLayout(this);
  grid->addWidget(list_, 0, 0, 1, 8);
  grid->addWidget(new QLabel(DlgText(322, 65100, "Total size"), this), 1, 0);
  grid->addWidget(totalSize_, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("[MB]"), this), 1, 2);
  grid->addWidget(new QLabel(DlgText(322, 65101, "comp ratio"), this), 1, 3);
  grid->addWidget(ratio_, 1, 4);
  grid->addWidget(ratioSpin_, 1, 5);
  grid->addWidget(register_, 1, 6);
  grid->addWidget(new QLabel(DlgText(322, 65102, "Conversion time"), this), 2, 0);
  grid->addWidget(fileName_, 2, 1, 1, 4);
  grid->addWidget(remaining_, 2, 5, 1, 2);
  grid->addWidget(file_, 3, 0, 1, 7);
  grid->addWidget(new QLabel(DlgText(322, 65103, "All"), this), 4, 0);
  grid->addWidget(overall_, 4, 1, 1, 6);
  grid->addWidget(start_, 1, 7);
  grid->addWidget(cancel_, 2, 7);
  grid->addWidget(cancelNow_, 3, 7);
  grid->addWidget(close_, 4, 7);
  resize(780, 420);

  connect(start_, &QPushButton::clicked, this, &CFormatConvDlg::OnOK);
  connect(close_, &QPushButton::clicked, this, &CFormatConvDlg::OnCancel);
  connect(cancel_, &QPushButton::clicked, this, &CFormatConvDlg::OnStopQuestion);
  connect(cancelNow_, &QPushButton::clicked, this, &CFormatConvDlg::OnCancelNow);
  connect(register_, &QPushButton::clicked, this, &CFormatConvDlg::OnRegister);
  connect(ratioSpin_, &UpDown::deltaPos, this, [this](int delta) {
    const int value = std::clamp(std::atoi(ratio_->text().toUtf8().constData()) + delta, 1, 100);
    ratio_->setText(QString::number(value));
    UpdateTotalSize();
  });
  connect(ratio_, &QLineEdit::editingFinished, this, &CFormatConvDlg::UpdateTotalSize);
}

void CFormatConvDlg::InitDialog() {
  if (initialised_) return;
  initialised_ = true;
  defaultConvRate = ConvDlgEnv().Options().conversion.convPps;
  jobs_->rangesAsTimes = TimeDisplay();
  list_->CreateColumns(TimeDisplay());
  list_->FillRows(*jobs_);
  if (settingsOnly) {
    start_->setText(Q(ConvDlgText(670)));
    close_->setText(Q(ConvDlgText(671)));
  }
  EnableEditing(true);
  register_->setVisible(showRegistration && !settingsOnly);
  savedRatio_ = AppCompRatio();
  ratio_->setText(QString::number(savedRatio_));
  ratioEnabled_ = true;
  UpdateCompRatioState();
  UpdateTotalSize();
}

// --- editing state, ratio, total size --------------------------------------------------------------

void CFormatConvDlg::EnableEditing(bool editing) {
  start_->setEnabled(editing);
  register_->setEnabled(editing);
  close_->setEnabled(editing);
  list_->editingAllowed = editing;
  cancelNow_->setEnabled(!editing);
  cancel_->setEnabled(!editing);
  // The Close item of the window's system menu follows the close button. A shown window takes
  // it through its native window: a change of the widget's flags hides the window (and ends
  // the event loop of a modal run).
  if (QWindow* native = isVisible() ? windowHandle() : nullptr)
    native->setFlag(Qt::WindowCloseButtonHint, editing);
  else
    setWindowFlag(Qt::WindowCloseButtonHint, editing);
  if (isVisible() && !windowFlags().testFlag(Qt::Window)) show();
}

void CFormatConvDlg::UpdateCompRatioState() {
  const std::string uncompressed = ConvDlgText(30);
  bool compressed = false;
  for (const FCParam& job : jobs_->jobs) {
    if (!job.ticked) continue;
    if ((job.type.type == 1 && job.type.codecName != uncompressed) || job.type.type == 4) compressed = true;
  }
  if (!compressed) {
    if (ratioEnabled_) {
      const int value = std::atoi(ratio_->text().toUtf8().constData());
      if (value >= 1 && value <= 100) savedRatio_ = static_cast<int16_t>(value);
    }
    ratio_->setText(QStringLiteral("1"));
    ratio_->setEnabled(false);
    ratioSpin_->setEnabled(false);
    ratioEnabled_ = false;
  } else if (!ratioEnabled_) {
    ratio_->setText(QString::number(savedRatio_));
    ratio_->setEnabled(true);
    ratioSpin_->setEnabled(true);
    ratioEnabled_ = true;
  }
}

int CFormatConvDlg::RatioInEdit() const { return std::max(1, std::atoi(ratio_->text().toUtf8().constData())); }

std::string CFormatConvDlg::TotalSizeText() const { return S(totalSize_->text()); }

bool CFormatConvDlg::JobImageSize(const FCParam& job, int32_t& width, int32_t& height) {
  FcJobDocument* doc = JobDocument(job);
  if (!doc) return false;
  doc->GetOutputImageSize(width, height);
  return true;
}

std::vector<FileSizeChkParam> CFormatConvDlg::OutputEntries() {
  std::vector<FileSizeChkParam> entries;
  for (const FCParam& job : jobs_->jobs) {
    if (!job.ticked || !JobHasOpenDocument(job)) continue;
    FileSizeChkParam p;
    p.path = job.GetOutputPath();
    p.basePath = p.path;
    p.frames = job.CountFramesToConvert();
    p.type = job.type.type;
    p.codec = job.type.codecName;
    p.avi10 = job.type.secondAviFormat == 0;
    JobImageSize(job, p.width, p.height);
    if (FcJobDocument* doc = JobDocument(job)) p.document = doc->GetSizeCheckDocument();
    entries.push_back(p);
  }
  return entries;
}

std::unique_ptr<CConvFileSizeChk> CFormatConvDlg::MakeSizeCheck() {
  const ZeloSettings& zelo = ConvDlgEnv().Options().zelo;
  return std::make_unique<CConvFileSizeChk>(zelo.dloadMargin, zelo.fileSystemMrgn);
}

void CFormatConvDlg::UpdateTotalSize() {
  std::unique_ptr<CConvFileSizeChk> check = MakeSizeCheck();
  int64_t sum = 0;
  for (const FileSizeChkParam& p : OutputEntries()) sum += check->EstimateSize(RatioInEdit(), p);
  double mb = static_cast<double>(sum) / 1048576.0 - 0.05;
  if (mb <= 0) mb = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%.1lf", mb);
  totalSize_->setText(text);
}

// --- rows ----------------------------------------------------------------------------------------

FCParam* CFormatConvDlg::JobOfRow(int row) {
  if (row < 1 || row > jobs_->GetCount()) return nullptr;
  return &jobs_->JobAt(row - 1);
}

bool CFormatConvDlg::JobHasOpenDocument(const FCParam& job) const { return job.sourceDocument != nullptr; }

bool CFormatConvDlg::AnyJobTicked() const {
  return std::any_of(jobs_->jobs.begin(), jobs_->jobs.end(), [](const FCParam& j) { return j.ticked != 0; });
}

void CFormatConvDlg::RefreshRow(int row) {
  if (row == 0) {
    double begin, end;
    if (jobs_->GetAppliedRange(begin, end)) list_->SetRangeText(0, begin, end);
    FCTypeParam type;
    if (jobs_->GetAppliedType(type)) list_->SetTypeText(0, GetFileExtension(type));
    std::string folder;
    if (jobs_->GetAppliedFolderName(folder)) list_->SetFolderText(0, folder);
    list_->SetTick(0, list_->IsTicked(0));
    return;
  }
  const FCParam* job = JobOfRow(row);
  if (!job) return;
  list_->SetRangeFrames(row, *job);
  list_->SetTypeText(row, job->GetExtension());
  list_->SetSaveNameText(row, job->GetSaveName());
  list_->SetFolderText(row, job->GetFolderName());
  list_->SetStatusText(row, job->GetStateText());
  list_->SetTick(row, job->ticked != 0);
}

void CFormatConvDlg::RefreshAllRows() {
  for (int row = 0; row < list_->rowCount(); ++row) RefreshRow(row);
  list_->UpdateColours(*jobs_);
}

void CFormatConvDlg::OnRowDoubleClick(int row, int column) {
  if (running_) return;
  const bool allowed = row == 0 ? jobs_->GetCount() > 0 && AnyJobTicked() : (JobOfRow(row) && JobOfRow(row)->ticked);
  if (!allowed) {
    mb::messageBox(ConvDlgText(877), {}, mb::MB_OK, this);
    return;
  }
  if (column == 3 || column == 4)
    target_.post(kWmRangeRequest, static_cast<WPARAM>(row), column);
  else if (column == 5)
    target_.post(kWmTypeRequest, static_cast<WPARAM>(row), column);
  else if (column == 7)
    target_.post(kWmFolderRequest, static_cast<WPARAM>(row), column);
}

platform::window::LRESULT CFormatConvDlg::OnMessage(platform::window::UINT message, platform::window::WPARAM wParam,
                                                    platform::window::LPARAM lParam) {
  const int row = static_cast<int>(wParam);
  switch (message) {
    case kWmRangeRequest: OnRangeRequest(row, static_cast<int>(lParam)); break;
    case kWmTypeRequest: OnTypeRequest(row, static_cast<int>(lParam)); break;
    case kWmFolderRequest: OnFolderRequest(row, static_cast<int>(lParam)); break;
    case kWmTickRequest: OnTickRequest(row, static_cast<int>(lParam)); break;
    case kWmConvAnswer:
      if (wParam == 1) StartNextJob();
      break;
    case kWmConvNotification: return OnConvNotify(static_cast<int>(wParam), static_cast<int64_t>(lParam));
    default: break;
  }
  return 0;
}

// --- range ---------------------------------------------------------------------------------------

namespace {

// Shows the findings of a range check in the range warning (with the file names when it covers
// every ticked job); true when the user takes the range (OK).
bool RangeWarning(const std::vector<SceneRangeSts>& findings, double begin, double end, bool allJobs,
                  QWidget* owner) {
  MBRngWarn warning(&findings, owner);
  warning.rangeBegin = begin;
  warning.rangeEnd = end;
  warning.nameColumn = allJobs ? 1 : 0;
  return warning.DoModal() == kIdOk;
}

}  // namespace

void CFormatConvDlg::OnRangeRequest(int row, int column) {
  const bool times = TimeDisplay();
  if (row == 0) {
    double begin = kUnsetBeginTime, end = kUnsetEndTime;
    const bool applied = jobs_->GetAppliedRange(begin, end);
    double first = 0, last = 0;
    jobs_->GetTickedSpan(first, last);
    CFCRangeDlg dialog(begin, end, first, last, applied, this);
    dialog.focusKind = column;
    if (dialog.DoModal() != kIdOk) return;
    std::vector<SceneRangeSts> failures;
    if (jobs_->CheckRanges(dialog.resultBegin, dialog.resultEnd, failures) ||
        RangeWarning(failures, dialog.resultBegin, dialog.resultEnd, true, this))
      jobs_->ApplyRange(dialog.resultBegin, dialog.resultEnd);
    RefreshAllRows();
    UpdateTotalSize();
    return;
  }
  FCParam* job = JobOfRow(row);
  if (!job) return;
  auto asFrames = [&](double time, int32_t frame) { return IsUnsetTime(time) ? time : static_cast<double>(frame); };
  const double begin = times ? job->rangeBeginTime : asFrames(job->rangeBeginTime, job->rangeBeginFrame);
  const double end = times ? job->rangeEndTime : asFrames(job->rangeEndTime, job->rangeEndFrame);
  const double lower = times ? job->firstTime : asFrames(job->firstTime, job->firstFrame);
  const double upper = times ? job->lastTime : asFrames(job->lastTime, job->lastFrame);
  CFCRangeDlg dialog(begin, end, lower, upper, true, this);
  dialog.focusKind = column;
  if (dialog.DoModal() != kIdOk) return;
  auto toTime = [&](double value) {
    if (times || IsUnsetTime(value)) return value;
    return job->FrameToTime(static_cast<int32_t>(value), job->frameRate);
  };
  const double b = toTime(dialog.resultBegin), e = toTime(dialog.resultEnd);
  SceneRangeSts findings;
  findings.name = job->GetSourceName();
  if (!job->CheckRange(b, e, true, findings) && !RangeWarning({findings}, b, e, false, this)) return;
  double sb = b, se = e, unusedEnd = e, unusedBegin = b;
  const bool beginKept = job->SnapRangeToBlocks(sb, unusedEnd, true, 1);
  const bool endKept = job->SnapRangeToBlocks(unusedBegin, se, true, 2);
  job->requestedBegin = b;
  job->requestedEnd = e;
  job->SetRangeBeginTime(sb, beginKept ? 0 : 1);
  job->SetRangeEndTime(se, endKept ? 0 : 1);
  job->NoteRangeApplied();
  RefreshRow(row);
  list_->UpdateColours(*jobs_);
  UpdateTotalSize();
}

// --- type ----------------------------------------------------------------------------------------

void CFormatConvDlg::OnTypeRequest(int row, int column) {
  FCTypeParam type;
  int recordingRate = 0, convRate = 0;
  bool wave = false;
  if (row == 0) {
    bool found = jobs_->GetAppliedType(type);
    recordingRate = INT32_MAX;
    for (const FCParam& job : jobs_->jobs) {
      if (!found && job.ticked) {
        type = job.type;
        found = true;
      }
      recordingRate = std::min(recordingRate, job.frameRate);
      if (FcJobDocument* doc = JobDocument(job)) wave = wave || doc->HasWaveData();
    }
    if (jobs_->jobs.empty()) recordingRate = 0;
    convRate = recordingRate < defaultConvRate ? 0 : defaultConvRate;
  } else {
    FCParam* job = JobOfRow(row);
    if (!job) return;
    type = job->type;
    recordingRate = job->frameRate;
    convRate = recordingRate < job->type.convFrameRate ? 0 : job->type.convFrameRate;
    if (FcJobDocument* doc = JobDocument(*job)) wave = doc->HasWaveData();
  }
  CFcTypeSheet sheet(type, "Test", this);
  sheet.Page().SetRecordingRate(recordingRate);
  sheet.Page().SetConvRate(convRate);
  sheet.Page().downloadJobs = downloadJobs;
  sheet.Page().waveDataPresent = wave ? 1 : 0;
  if (sheet.DoModal() != kIdWizFinish) return;
  FCTypeParam chosen = sheet.Page().Settings().GetParam();
  const int rate = sheet.Page().GetConvRate();
  chosen.convFrameRate = rate;
  if (row == 0) {
    jobs_->ApplyType(chosen);
    for (FCParam& job : jobs_->jobs) job.type.convFrameRate = rate;
    defaultConvRate = rate;
  } else {
    FCParam* job = JobOfRow(row);
    const std::string before = job->GetExtension();
    job->type = chosen;
    if (job->GetExtension() != before) job->MakeOutputName();
    job->type.convFrameRate = rate;
  }
  RefreshAllRows();
  UpdateCompRatioState();
  UpdateTotalSize();
}

// --- folder --------------------------------------------------------------------------------------

void CFormatConvDlg::OnFolderRequest(int row, int column) {
  FCParam* job = JobOfRow(row);
  std::string start;
  if (job)
    start = job->GetOutputFolder();
  else if (!jobs_->GetAppliedFolder(start))
    start = ConvDlgEnv().DefaultOutputFolder();
  QFileDialog browser(this, Q(ConvDlgText(602)), Q(start));
  browser.setOption(QFileDialog::DontUseNativeDialog, true);
  browser.setOption(QFileDialog::ShowDirsOnly, true);
  browser.setFileMode(QFileDialog::Directory);
  if (browser.exec() != QDialog::Accepted || browser.selectedFiles().isEmpty()) return;
  std::string folder = S(browser.selectedFiles().front());
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (job) {
    if (folder != job->GetOutputFolder()) {
      job->SetOutputFolder(folder);
      job->MakeOutputName();
    }
  } else {
    jobs_->ApplyFolder(folder);
  }
  RefreshAllRows();
  UpdateTotalSize();
}

// --- ticks ---------------------------------------------------------------------------------------

void CFormatConvDlg::OnTickRequest(int row, int state) {
  if (row == 0) {
    std::string closed;
    if (!state || settingsOnly) {
      for (FCParam& job : jobs_->jobs) job.ticked = state ? 1 : 0;
      list_->SetTick(0, state != 0);
    } else {
      list_->SetTick(0, true);
      for (FCParam& job : jobs_->jobs) {
        if (JobHasOpenDocument(job))
          job.ticked = 1;
        else if (!job.ticked)
          closed += "\n\t" + job.sourcePath;
      }
    }
    if (!closed.empty()) mb::messageBox(ConvDlgFormat(4012, closed.c_str()), {}, mb::MB_OK, this);
  } else if (FCParam* job = JobOfRow(row)) {
    if (!state || settingsOnly || JobHasOpenDocument(*job))
      job->ticked = state ? 1 : 0;
    else
      mb::messageBox(ConvDlgFormat(4012, ("\n\t" + job->sourcePath).c_str()), {}, mb::MB_OK, this);
  }
  RefreshAllRows();
  UpdateCompRatioState();
  UpdateTotalSize();
}

// --- file names ----------------------------------------------------------------------------------

void CFormatConvDlg::OnFileNameEdited(int row, const std::string& text) {
  FCParam* job = JobOfRow(row);
  if (!job || running_ || text.empty()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  struct Restore {
    ~Restore() { QApplication::restoreOverrideCursor(); }
  } restore;
  const std::string ext = job->GetExtension();
  const size_t dot = text.find('.', 1);
  if (dot != std::string::npos && text.substr(dot + 1) != ext) {
    mb::messageBox(ConvDlgFormat(648, "", text.substr(dot + 1).c_str(), ext.c_str()), {}, mb::MB_OK, this);
    return;
  }
  std::string base = text, stored = text;
  const std::string suffix = "." + ext;
  if (text.size() > suffix.size() && EqualNoCase(text.substr(text.size() - suffix.size()), suffix)) {
    base = text.substr(0, text.size() - suffix.size());
  } else if (ext == "avi" || ext == "pkv") {
    stored = text + suffix;
  }
  if (!ulvo::IsValidBaseName(base)) {
    mb::messageBox(ConvDlgText(646), {}, mb::MB_OK, this);
    return;
  }
  for (int other = 1; other <= jobs_->GetCount(); ++other) {
    if (other == row) continue;
    if (EqualNoCase(WithoutExtension(base), WithoutExtension(list_->CellText(other, 6)))) {
      mb::messageBox(ConvDlgText(4300), {}, mb::MB_OK, this);
      return;
    }
  }
  job->SetSaveName(stored);
  list_->SetSaveNameText(row, stored);
  UpdateTotalSize();
}

// --- tool tips -----------------------------------------------------------------------------------

std::string CFormatConvDlg::TypeDescription(const FCTypeParam& type) const {
  std::string name, detail, quality, rate;
  char text[160];
  switch (type.type) {
    case 1:
    case 11: {
      name = "AVI";
      detail = ",  <Codec>" + type.codecName;
      std::snprintf(text, sizeof text, ",  <Quality>%d", type.quality / 100);
      quality = text;
      std::vector<PlaybackRate> rates;
      FillPlaybackRateList(rates);
      const int index = FindPlaybackRateIndex(type.aviRateScale, type.aviRate);
      rate = std::string(",  <PlayRate>") + (index >= 0 ? rates[static_cast<size_t>(index)].text : "30");
      break;
    }
    case 2: name = "TIFF", detail = " (24bit color)"; break;
    case 3: name = "Bitmap", detail = " (24bit color)"; break;
    case 4:
      name = "JPEG";
      std::snprintf(text, sizeof text, ",  <Quality>%d", type.quality / 100);
      quality = text;
      break;
    case 5: name = "PKVD", detail = " (TORMAVEX Image Format)"; break;
    case 6: name = "Bitmap", detail = " (Monochrome 8bit)"; break;
    case 7: name = "TIFF", detail = " (Monochrome 8bit)"; break;
    case 8: name = "TIFF16", detail = " (RAW Image)"; break;
    case 9: name = "TIFF16", detail = " (Monochrome 16bit)"; break;
    case 10: name = "TIFF48", detail = " (48bit color)"; break;
    default: name = GetFileExtension(type); break;
  }
  return name + detail + quality + rate;
}

std::string CFormatConvDlg::OnToolTipRequest(int row, int column) {
  std::string tip = "---";
  if (row == 0) {
    FCTypeParam type;
    std::string folder;
    if (column == 5 && jobs_->GetAppliedType(type)) return TypeDescription(type);
    if (column == 7 && jobs_->GetAppliedFolder(folder)) return folder;
    return {};
  }
  const FCParam* job = JobOfRow(row);
  if (!job) return {};
  auto hint = [&](bool begin) -> std::string {
    if (settingsOnly) return ConvDlgText(begin ? 693 : 695);
    const int status = begin ? job->beginStatus : job->endStatus;
    if (status == 1) return ConvDlgText(699);
    if (status == 2) return ConvDlgText(698);
    return {};
  };
  switch (column) {
    case 0: tip = job->GetSourceName() + "  :  " + job->sourcePath; break;
    case 1: tip = TimeFrameTip(job->firstTime, job->firstFrame); break;
    case 2: tip = TimeFrameTip(job->lastTime, job->lastFrame); break;
    case 3:
    case 4: {
      const bool begin = column == 3;
      tip = begin ? TimeFrameTip(job->rangeBeginTime, job->rangeBeginFrame)
                  : TimeFrameTip(job->rangeEndTime, job->rangeEndFrame);
      const std::string h = hint(begin);
      if (!h.empty()) tip += "\r\n" + h;
      break;
    }
    case 5: tip = TypeDescription(job->type); break;
    case 6: tip = job->GetSaveName(); break;
    case 7: tip = job->GetOutputFolder(); break;
    case 8: tip = job->GetStateText(); break;
    default: break;
  }
  return tip;
}

// --- closing and documents -------------------------------------------------------------------------

void CFormatConvDlg::OnCancel() {
  if (running_) return;
  if (openLimit_) openLimit_.reset();
  if (modeless_) {
    close();
    return;
  }
  QDialog::reject();
}

void CFormatConvDlg::closeEvent(QCloseEvent* event) {
  if (running_) {
    event->ignore();
    return;
  }
  openLimit_.reset();
  if (modeless_) {
    if (onDestroyed) onDestroyed();
    // The dialog's own handler would ask reject() again, which closes a modeless window, and
    // refuse the close that is already under way: the window would never go.
    event->accept();
    return;
  }
  QDialog::closeEvent(event);
}

void CFormatConvDlg::ForgetDocument(FcSourceDocument* document) {
  for (FCParam& job : jobs_->jobs)
    if (job.sourceDocument == document) job.sourceDocument = nullptr;
}

void CFormatConvDlg::MaybeShowOpenLimitMessage() {
  if (openLimitWanted) ShowOpenLimitMessage();
}

void CFormatConvDlg::ShowOpenLimitMessage() {
  if (openLimit_ && openLimit_->isVisible()) return;
  openLimit_ = std::make_unique<QMessageBox>(QMessageBox::NoIcon, QStringLiteral("Pelmora"),
                                             Q(ConvDlgFormat(4108, ConvDlgEnv().Options().maxOpenCount)),
                                             QMessageBox::Ok, this);
  openLimit_->setModal(false);
  openLimit_->show();
}

// --- the automatic variant ---------------------------------------------------------------------------

CAutoFormatConvDlg::CAutoFormatConvDlg(ContFCParams* jobs, platform::window::TargetRef owner, SizeMap plannedFolders,
                                       SizeMap plannedDrives, QWidget* parent)
    : CFormatConvDlg(jobs, owner, parent), plannedFolders_(std::move(plannedFolders)),
      plannedDrives_(std::move(plannedDrives)) {}

void CAutoFormatConvDlg::SetWaveFileName(int flag, const std::string& name) {
  waveFileFlag = flag;
  waveFileName = name;
}

bool CAutoFormatConvDlg::JobImageSize(const FCParam& job, int32_t& width, int32_t& height) {
  auto* scene = dynamic_cast<SceneImageSource*>(job.sourceDocument);
  if (!scene) return false;
  long w = 0, h = 0;
  if (std::sscanf(scene->GetSceneImageSizeText(job).c_str(), "%ldx%ld", &w, &h) != 2) return false;
  width = static_cast<int32_t>(w);
  height = static_cast<int32_t>(h);
  return true;
}

std::unique_ptr<CConvFileSizeChk> CAutoFormatConvDlg::MakeSizeCheck() {
  const ZeloSettings& zelo = ConvDlgEnv().Options().zelo;
  return std::make_unique<CConvFileSizeChk>(plannedFolders_, plannedDrives_, zelo.dloadMargin, zelo.fileSystemMrgn);
}

}  // namespace pelmora
