#pragma once
// The conversion of the open recordings through the job window ("Con&vert Image Format..."
// with FC_DISPTYPE 1): one job per open recorded-file document in the order of the camera list
// bar's rows (the template's order without the bar), leaving out the recordings that refuse a
// batch conversion; the "Format Conversion" window runs modally with this object as its owner,
// which selects each job's row, converts job after job with each job's range, output type,
// folder and name, and closes a source document afterwards when the option CLOSE_CONV_PKVD
// says so, or when the source is to be deleted after conversion and the output is no recorded
// file. A run empties the main frame's conversion list when it begins and lets the multi-camera
// bar show the errors it collected ("Conversion was aborted.") when it ends.

#include <memory>
#include <vector>

#include "pelmora/conversion/FcParam.h"

class QWidget;

namespace pelmora {

class CDocManager;
class CFormatConvDlg;
class CFormatConvOwner;
class CLuvexDoc;
class CPkvdDoc;
class PkvdJobDocument;

class CMainFrame;

// Converts one job of a job window: the job's row of the camera list is selected and its
// window comes to the front; the writers' notifications go to the window through its owner,
// whose abort flag stops them. A converted recording closes with its window when
// CLOSE_CONV_PKVD asks for it, or when the source is to be deleted after conversion and the
// output is no recorded file; the window (when given) forgets it and no job reaches it any
// more. A job without a source, or whose conversion fails, leaves its recording open; without a
// source the window is told the job ended without output.
void ConvertWindowJob(FCParam& job, PkvdJobDocument* source, CFormatConvOwner& owner, CFormatConvDlg* dialog,
                      CMainFrame* frame);

class CListConversion {
 public:
  explicit CListConversion(CDocManager& manager);
  ~CListConversion();
  CListConversion(const CListConversion&) = delete;
  CListConversion& operator=(const CListConversion&) = delete;

  // Whether a conversion may start: a recording that takes part is open and none of them plays.
  bool IsConversionAllowed() const;
  // The open recordings that take part in a conversion of all of them.
  int CountConvertibleDocuments() const;
  // Whether the document stays out of a conversion of all open recordings: a waveform always, a
  // document without image data, a recording whose block list holds no block or that excludes
  // itself (CPkvdDoc::IsConversionExcluded: no block selected).
  static bool RefusesBatchConversion(const CLuvexDoc& doc);
  // Fills the job list with the open recordings and runs the job window; its result.
  int OnConvertImageFormat(QWidget* parent);
  int StartFormatConversion(QWidget* parent) { return OnConvertImageFormat(parent); }
  // The open recordings as jobs (the job sources live as long as this object's run).
  void FillJobs(ContFCParams& jobs);
  // The bar's job list becomes a copy of the given continuous-conversion jobs (the conversion
  // after a download runs them); a job window made on the earlier list keeps that one.
  void SetContFcParams(const ContFCParams& params);
  // The bar's job list (what SetContFcParams gave it, or the jobs of the run under way).
  std::shared_ptr<ContFCParams> JobList() const { return jobs_; }
  // The job window while OnConvertImageFormat runs it, else null.
  CFormatConvDlg* RunningDialog() const { return dialog_; }

 private:
  void ConvertJob(FCParam& job);

  CDocManager& manager_;
  std::shared_ptr<ContFCParams> jobs_ = std::make_shared<ContFCParams>();
  std::vector<std::unique_ptr<PkvdJobDocument>> sources_;
  CFormatConvOwner* owner_ = nullptr;
  CFormatConvDlg* dialog_ = nullptr;
};

}  // namespace pelmora
