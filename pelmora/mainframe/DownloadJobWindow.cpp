#include "pelmora/mainframe/DownloadJobWindow.h"

#include "pelmora/convdlg/FormatConvDlg.h"
#include "pelmora/convdlg/FormatConvOwner.h"
#include "pelmora/pkvddoc/doc/ListConversion.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "pelmora/pkvddoc/doc/PkvdJobDocument.h"

namespace pelmora {

CDownloadJobWindow::CDownloadJobWindow(std::shared_ptr<ContFCParams> jobs, const std::vector<CLuvexDoc*>& bound,
                                       CMainFrame* frame, QWidget* parent)
    : jobs_(std::move(jobs)), frame_(frame) {
  for (size_t i = 0; i < jobs_->jobs.size(); ++i) {
    FCParam& job = jobs_->jobs[i];
    job.sourceDocument = nullptr;
    auto* doc = i < bound.size() ? dynamic_cast<CPkvdDoc*>(bound[i]) : nullptr;
    if (doc == nullptr) continue;
    sources_.push_back(std::make_unique<PkvdJobDocument>(*doc));
    alive_.push_back(doc->aliveToken());
    job.sourceDocument = sources_.back().get();
  }
  owner_ = std::make_unique<CFormatConvOwner>(*jobs_, [this](FCParam& job) { ConvertJob(job); });
  auto* dialog = new CFormatConvDlg(jobs_.get());
  dialog->downloadJobs = 1;
  dialog_ = dialog;
  dialog->CreateModeless(owner_->Target(), parent);
}

CDownloadJobWindow::~CDownloadJobWindow() {
  // The window goes before the owner and the sources it reaches.
  if (dialog_) {
    dialog_->onDestroyed = nullptr;
    delete dialog_.data();
  }
}

void CDownloadJobWindow::StartConversion() {
  if (!dialog_) return;
  dialog_->show();
  dialog_->OnOK();
}

void CDownloadJobWindow::SetOpenLimitNotice(bool on) {
  if (dialog_) dialog_->openLimitWanted = on ? 1 : 0;
}

bool CDownloadJobWindow::IsRunning() const { return dialog_ && dialog_->IsRunning(); }

CFormatConvDlg* CDownloadJobWindow::Dialog() const { return dialog_.data(); }

bool CDownloadJobWindow::OpenLimitNotice() const { return dialog_ && dialog_->openLimitWanted != 0; }

void CDownloadJobWindow::ShowOpenLimitNotice() {
  if (dialog_) dialog_->ShowOpenLimitMessage();
}

void CDownloadJobWindow::ConvertJob(FCParam& job) {
  // A document that closed while the window showed is no source any more.
  auto* source = dynamic_cast<PkvdJobDocument*>(job.sourceDocument);
  for (size_t i = 0; source != nullptr && i < sources_.size(); ++i) {
    if (sources_[i].get() == source && alive_[i].expired()) source = nullptr;
  }
  ConvertWindowJob(job, source, *owner_, dialog_.data(), frame_);
}

void CListJobWindow::Bind(CFormatConvDlg* dialog) { dialog_ = dialog; }

bool CListJobWindow::IsRunning() const { return dialog_ && dialog_->IsRunning(); }

void CListJobWindow::SetOpenLimitNotice(bool on) {
  if (dialog_) dialog_->openLimitWanted = on ? 1 : 0;
}

bool CListJobWindow::OpenLimitNotice() const { return dialog_ && dialog_->openLimitWanted != 0; }

void CListJobWindow::ShowOpenLimitNotice() {
  if (dialog_) dialog_->ShowOpenLimitMessage();
}

}  // namespace pelmora
