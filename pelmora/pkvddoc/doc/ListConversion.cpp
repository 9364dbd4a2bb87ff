#include "pelmora/pkvddoc/doc/ListConversion.h"

#include "pelmora/convdlg/ConvDlgEnv.h"
#include "pelmora/convdlg/FormatConvDlg.h"
#include "pelmora/convdlg/FormatConvOwner.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/src/DocServices.h"
#include "pelmora/pkvddoc/doc/ConvertedOutputs.h"
#include "pelmora/pkvddoc/doc/DocOptions.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "pelmora/pkvddoc/doc/PkvdJobDocument.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/writers/qt/MainFrameConvertingHost.h"

namespace pelmora {

namespace {

// The writers' host of one job: its notifications go to the job window through the owner, and
// the owner's abort flag is its stop request.
class JobHost : public MainFrameConvertingHost {
 public:
  JobHost(CMainFrame* frame, const AppOptions* options, CFormatConvOwner& owner)
      : MainFrameConvertingHost(frame, options), owner_(owner) {
    BindConvertedOutputs(*this);
  }
  bool HasNotifyWindow() override { return true; }
  void NotifyConversion(int code, int64_t value) override { owner_.NotifyJobList(code, value); }
  bool IsStopRequested() override { return owner_.AbortNow(); }

 private:
  CFormatConvOwner& owner_;
};

constexpr int kListConvRecordedFileType = 7;
constexpr int kListConvWaveformType = 13;
// The output type of a job that writes a recorded file: its source may stay open.
constexpr int kListConvRecordedFileOutput = 5;
// "Conversion was aborted.": the title of the errors collected during a run.
constexpr int kListConvAbortedString = 4349;

CameraListBar* ListConvCameraList(const CDocManager& manager) {
  CMainFrame* frame = MainFrameOf(manager);
  return frame ? frame->CamCtrl() : nullptr;
}

// The open recordings that take part, in the order of the camera list bar's rows.
std::vector<CPkvdDoc*> OpenRecordings(const CDocManager& manager) {
  std::vector<CLuvexDoc*> docs;
  CameraListBar* bar = ListConvCameraList(manager);
  if (!bar || !bar->GetRowDocuments(docs)) manager.GetDocumentsOfType(kTmplPkvd, docs);
  std::vector<CPkvdDoc*> recordings;
  for (CLuvexDoc* doc : docs) {
    auto* pkvd = dynamic_cast<CPkvdDoc*>(doc);
    if (!pkvd || pkvd->GetDocType() != kListConvRecordedFileType || !pkvd->IsOpened()) continue;
    if (!CListConversion::RefusesBatchConversion(*pkvd)) recordings.push_back(pkvd);
  }
  return recordings;
}

}  // namespace

CListConversion::CListConversion(CDocManager& manager) : manager_(manager) {}

CListConversion::~CListConversion() = default;

bool CListConversion::RefusesBatchConversion(const CLuvexDoc& doc) {
  if (doc.GetDocType() == kListConvWaveformType || doc.HasNoImageData()) return true;
  if (doc.GetDocType() != kListConvRecordedFileType) return false;
  // A recording without blocks has no image to convert.
  const auto* recording = dynamic_cast<const CPkvdDoc*>(&doc);
  return !doc.blockList.HasBlocks() || (recording && recording->IsConversionExcluded());
}

int CListConversion::CountConvertibleDocuments() const { return static_cast<int>(OpenRecordings(manager_).size()); }

bool CListConversion::IsConversionAllowed() const {
  const std::vector<CPkvdDoc*> recordings = OpenRecordings(manager_);
  if (recordings.empty() || dialog_) return false;
  for (CPkvdDoc* doc : recordings) {
    if (doc->IsPlayActive()) return false;
  }
  return true;
}

void CListConversion::FillJobs(ContFCParams& jobs) {
  jobs.ClearList();
  sources_.clear();
  FcJobSettings settings;
  if (const AppOptions* o = PkvdDocOptions()) {
    settings.conversion = o->conversion;
    settings.rangesAsTimes = o->option.frameDisp == 1;
  }
  settings.outputFolder = ConvDlgEnv().DefaultOutputFolder();
  jobs.rangesAsTimes = settings.rangesAsTimes;
  for (CPkvdDoc* doc : OpenRecordings(manager_)) {
    sources_.push_back(std::make_unique<PkvdJobDocument>(*doc));
    FCParam job(sources_.back().get(), 1, settings);
    job.SetOutputFolder(settings.outputFolder);
    job.MakeOutputName();
    jobs.jobs.push_back(job);
  }
}

void CListConversion::SetContFcParams(const ContFCParams& params) {
  jobs_ = std::make_shared<ContFCParams>(params);
}

int CListConversion::OnConvertImageFormat(QWidget* parent) {
  // A new list: a job window of a conversion after download keeps the list it was made on.
  jobs_ = std::make_shared<ContFCParams>();
  const std::shared_ptr<ContFCParams> jobs = jobs_;
  FillJobs(*jobs);
  if (jobs->GetCount() == 0) return 0;
  CFormatConvOwner owner(*jobs, [this](FCParam& job) { ConvertJob(job); });
  owner.onRunEnded = [this] {
    CMainFrame* frame = MainFrameOf(manager_);
    if (MultiCameraBar* bar = frame ? frame->ZeloBar() : nullptr) bar->ReportFailedDocs(kListConvAbortedString);
  };
  CFormatConvDlg dialog(jobs.get(), owner.Target(), parent);
  if (const AppOptions* o = PkvdDocOptions()) dialog.showRegistration = o->option.batchConvEnable != 0 ? 1 : 0;
  owner_ = &owner;
  dialog_ = &dialog;
  const int result = dialog.DoModal();
  dialog_ = nullptr;
  owner_ = nullptr;
  jobs->ClearList();
  sources_.clear();
  return result;
}

void ConvertWindowJob(FCParam& job, PkvdJobDocument* source, CFormatConvOwner& owner, CFormatConvDlg* dialog,
                      CMainFrame* frame) {
  if (!source) {
    owner.NotifyJobList(kConvFailed, 0);
    return;
  }
  CPkvdDoc& doc = source->Document();
  // The job's row is selected and its window comes to the front while it converts.
  if (CameraListBar* bar = frame ? frame->CamCtrl() : nullptr) bar->ActivateDocumentRow(doc);
  JobHost host(frame, PkvdDocOptions(), owner);
  const bool converted = source->ConvertJob(job, host) == 1;
  const AppOptions* o = PkvdDocOptions();
  const bool closeAfter = (o && o->option.closeConvPkvd != 0) ||
                          (ConvDlgEnv().DeleteSourceAfterConversion() && job.type.type != kListConvRecordedFileOutput);
  if (converted && closeAfter && !doc.IsPlayActive()) {
    if (dialog) dialog->ForgetDocument(source);
    job.sourceDocument = nullptr;
    doc.OnCloseDocument();
  }
}

void CListConversion::ConvertJob(FCParam& job) {
  if (owner_) ConvertWindowJob(job, dynamic_cast<PkvdJobDocument*>(job.sourceDocument), *owner_, dialog_, MainFrameOf(manager_));
}

}  // namespace pelmora
