#pragma once
// The modeless "Format Conversion" job window of a conversion after download: the window over
// the jobs, the window's owner that converts job after job, and the recorded-file documents the
// jobs read. Jobs without an open document stay in the list and fail when their turn comes.

#include <QPointer>

#include <memory>
#include <vector>

#include "pelmora/mainframe/DownloadConversion.h"

class QWidget;

namespace pelmora {

class CFormatConvDlg;
class CFormatConvOwner;
class CMainFrame;
class PkvdJobDocument;

class CDownloadJobWindow : public IConversionJobWindow {
 public:
  // The window is made at once (parent: the window it belongs to); frame may be null.
  CDownloadJobWindow(std::shared_ptr<ContFCParams> jobs, const std::vector<CLuvexDoc*>& bound, CMainFrame* frame,
                     QWidget* parent);
  ~CDownloadJobWindow() override;

  bool Exists() const override { return !dialog_.isNull(); }
  bool IsRunning() const override;
  void StartConversion() override;
  void SetOpenLimitNotice(bool on) override;
  bool OpenLimitNotice() const override;
  void ShowOpenLimitNotice() override;
  CFormatConvDlg* Dialog() const;

 private:
  void ConvertJob(FCParam& job);

  std::shared_ptr<ContFCParams> jobs_;
  std::vector<std::unique_ptr<PkvdJobDocument>> sources_;
  // Whether each source's document still lives (a document may close while the window shows).
  std::vector<std::weak_ptr<void>> alive_;
  std::unique_ptr<CFormatConvOwner> owner_;
  QPointer<CFormatConvDlg> dialog_;
  CMainFrame* frame_ = nullptr;
};

// The job window of the conversion of the open recordings (the camera list's "Format
// Conversion") as the conversion after download reaches it: its open-file-limit notice. The
// window runs its own conversion; it is only looked at here.
class CListJobWindow : public IConversionJobWindow {
 public:
  void Bind(CFormatConvDlg* dialog);
  bool Exists() const override { return !dialog_.isNull(); }
  bool IsRunning() const override;
  void StartConversion() override {}
  void SetOpenLimitNotice(bool on) override;
  bool OpenLimitNotice() const override;
  void ShowOpenLimitNotice() override;

 private:
  QPointer<CFormatConvDlg> dialog_;
};

}  // namespace pelmora
