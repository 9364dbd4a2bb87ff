#pragma once
// CSegScanDlg: steps a camera through all its memory segments with the conversion progress
// (remaining text "Remaining %ld Segment"). The scan starts once the window is first shown and
// ends with IDOK after the last segment, IDCANCEL on Cancel (or without a main frame or
// camera), or 12 on the first segment that cannot be selected, so that the caller can put the
// camera back on the segment it started from.

#include <string>

#include "pelmora/writers/ConvertingDlg.h"

namespace pelmora {

// The camera side of a segment scan: the camera document's current segment and the control
// bar's segment change.
class SegmentScanTarget {
 public:
  virtual ~SegmentScanTarget() = default;
  virtual int GetCurrentSegment() = 0;
  // True when the camera is on the segment afterwards (the change runs without the busy dialog).
  virtual bool ChangeSegment(int segment) = 0;
};

class CSegScanDlg : public CConvertingDlg {
 public:
  static constexpr int kEndFailed = 12;

  CSegScanDlg(ConvertingHost& host, SegmentScanTarget* camera, int count, int divisor, const std::string& caption,
              const std::string& message);

  // Runs the dialog: the window (when the host gives one) with the scan started on its first
  // showing; returns the end code.
  int DoModal();
  // The first showing with `show` set starts the scan; true when it did.
  bool OnShowWindow(bool show);
  // The scan; returns the end code.
  int OnOK();
  void StepProgress() override;

  bool HasStarted() const { return m_firstShow != 0; }

 private:
  ConvertingHost& m_host;
  SegmentScanTarget* m_camera;
  int m_count;
  int m_firstShow = 0;
};

}  // namespace pelmora
