#include "pelmora/writers/ConvertingDlg.h"

#include "common/src/TextScan.h"

namespace pelmora {

CConvertingDlg::CConvertingDlg(FaceFactory faceFactory) : m_faceFactory(std::move(faceFactory)) {}

CConvertingDlg::~CConvertingDlg() { DestroyWindow(); }

void CConvertingDlg::SetCounts(int total, int divisor, const std::string& caption, const std::string& message) {
  m_message = message;
  m_caption = caption;
  m_total = m_remaining = divisor != 0 ? total / divisor : total;
}

void CConvertingDlg::CreateProgress(int total, int divisor, const std::string& caption, const std::string& message) {
  SetCounts(total, divisor, caption, message);
  if (m_faceFactory && !m_face) m_face = m_faceFactory();
  if (m_face && !m_face->Create(m_caption, m_message, [this] { OnCancel(); })) m_face.reset();
  OnInitDialog();
}

std::string CConvertingDlg::FormatRemaining(int count) const {
  return detail::Printf(WriterText(m_remainFormatId).c_str(), static_cast<long>(count));
}

void CConvertingDlg::OnInitDialog() {
  m_cancelled = 0;
  m_remainText = FormatRemaining(m_total);
  if (m_face) {
    m_face->SetRange(m_remaining);
    m_face->SetRemainingText(m_remainText);
  }
}

void CConvertingDlg::SetProgressRange(int total) {
  if (m_face) m_face->SetRange(total);
}

void CConvertingDlg::SetTimeText(const std::string& text) {
  m_timeText = text;
  if (m_face) m_face->SetTimeText(text);
}

void CConvertingDlg::StepProgress() {
  m_remainText = FormatRemaining(m_remaining);
  if (m_face) {
    m_face->SetRemainingText(m_remainText);
    m_face->Step();
  }
}

void CConvertingDlg::OnCancel() { m_cancelled = 1; }

void CConvertingDlg::ShowWindow(bool show) {
  if (m_face) m_face->Show(show);
}

void CConvertingDlg::DestroyWindow() {
  if (m_face) {
    m_face->Destroy();
    m_face.reset();
  }
}

std::string FormatRemainingTime(unsigned seconds) {
  return detail::Printf(WriterText(kIdsRemainingTime).c_str(), static_cast<int>(seconds / 60),
                        static_cast<int>(seconds % 60));
}

}  // namespace pelmora
