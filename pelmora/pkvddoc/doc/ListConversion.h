#pragma once
// The conversion of the open recordings through the job window ("Con&vert Image Format..."
// with FC_DISPTYPE 1): one job per open recorded-file document, the "Format Conversion" window
// run modally with this object as its owner, which converts job after job with each job's
// range, output type, folder and name, and closes a source document afterwards when the
// option CLOSE_CONV_PKVD says so.

#include <memory>
#include <vector>

#include "pelmora/conversion/FcParam.h"

class QWidget;

namespace pelmora {

class CDocManager;
class CFormatConvDlg;
class CFormatConvOwner;
class CPkvdDoc;
class PkvdJobDocument;

class CListConversion {
 public:
  explicit CListConversion(CDocManager& manager);
  ~CListConversion();
  CListConversion(const CListConversion&) = delete;
  CListConversion& operator=(const CListConversion&) = delete;

  // Whether a conversion may start: a recording is open and none of them plays.
  bool IsConversionAllowed() const;
  // Fills the job list with the open recordings and runs the job window; its result.
  int OnConvertImageFormat(QWidget* parent);
  // The open recordings as jobs (the job sources live as long as this object's run).
  void FillJobs(ContFCParams& jobs);

 private:
  void ConvertJob(FCParam& job);

  CDocManager& manager_;
  ContFCParams jobs_;
  std::vector<std::unique_ptr<PkvdJobDocument>> sources_;
  CFormatConvOwner* owner_ = nullptr;
  CFormatConvDlg* dialog_ = nullptr;
};

}  // namespace pelmora
