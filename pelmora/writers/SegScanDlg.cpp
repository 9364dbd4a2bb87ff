#include "pelmora/writers/SegScanDlg.h"

#include <chrono>

#include "platform/window/MessageBox.h"

namespace pelmora {

CSegScanDlg::CSegScanDlg(ConvertingHost& host, SegmentScanTarget* camera, int count, int divisor,
                         const std::string& caption, const std::string& message)
    : CConvertingDlg([&host] { return host.CreateProgressFace(); }), m_host(host), m_camera(camera), m_count(count) {
  m_remainFormatId = kIdsRemainingSegments;
  SetCounts(count, divisor, caption, message);
}

void CSegScanDlg::StepProgress() {
  --m_remaining;
  CConvertingDlg::StepProgress();
}

bool CSegScanDlg::OnShowWindow(bool show) {
  if (!show || m_firstShow) return false;
  m_firstShow = 1;
  return true;
}

int CSegScanDlg::DoModal() {
  CreateProgress(m_total, 1, m_caption, m_message);
  ShowWindow(true);
  const int code = OnShowWindow(true) ? OnOK() : platform::window::IDCANCEL;
  DestroyWindow();
  return code;
}

int CSegScanDlg::OnOK() {
  if (!m_host.HasMainFrame() || m_camera == nullptr) return platform::window::IDCANCEL;
  const int current = m_camera->GetCurrentSegment();
  unsigned left = static_cast<unsigned>(m_count);
  for (int i = 1; i <= m_count; ++i) {
    if (i == current) continue;
    const auto start = std::chrono::steady_clock::now();
    if (!m_camera->ChangeSegment(i)) return kEndFailed;
    --left;
    const auto ms = static_cast<unsigned>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    SetTimeText(FormatRemainingTime(ms * left / 1000));
    StepProgress();
    m_host.PumpMessages();
    if (IsCancelled()) return platform::window::IDCANCEL;
  }
  return platform::window::IDOK;
}

}  // namespace pelmora
