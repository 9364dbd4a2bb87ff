#include "pelmora/writers/PkvConvertingDlg.h"

#include <cerrno>

#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/Handle.h"
#include "ulvolib/Utility/ulvoException.h"

namespace pelmora {

CPkvConvertingDlg::CPkvConvertingDlg(ConvertingDocument& document, ConvertingHost& host, std::string outputPath,
                                     int exportMode)
    : CMyConvertingDlg(document, host, std::move(outputPath), exportMode) {}

void CPkvConvertingDlg::ReportDiskFull() {
  StopByLimit(kIdsCauseDiskFull);
}

int CPkvConvertingDlg::Write() {
  const FramePos start = m_doc.GetRangeBegin();
  const FramePos end = m_doc.GetRangeEnd();
  if (!m_host.HasMainFrame()) return 0;
  m_doc.SetStoppedByLimit(0);
  Notify(kConvStarted, int64_t{end.frame} - start.frame + 1);
  ConvertingFcClient* client = m_doc.GetFcClient();
  if (client == nullptr) {
    Notify(kConvFailed, 0);
    return 0;
  }
  // Frame numbers as the server counts them: less the frame offset of their block.
  const SBILIST blocks = m_doc.GetSceneList();
  const bool burst = blocks.kind == SBILIST::kBurst;
  const int32_t startFrame = start.frame - (burst ? 0 : blocks.GetBlockShift(start.block));
  const int32_t endFrame = end.frame - (burst ? 0 : blocks.GetBlockShift(end.block));
  if (burst && m_host.Settings().burstWritePkv == 0) {
    platform::window::messageBox(WriterText(kIdsBurstPkvRefused), {},
                                 platform::window::MB_OK | platform::window::MB_ICONERROR);
    Notify(kConvFailed, 0);
    return 0;
  }
  const ulvo::HANDLE diskFull = m_host.StartDiskCheck(m_outputPath);
  m_host.ResumeDiskCheck();
  int result = 0;
  if (diskFull != nullptr && ulvo::WaitForSingleObject(diskFull, 0) == ulvo::WAIT_OBJECT_0) {
    ReportDiskFull();
    Notify(kConvFailed, 0);
  } else {
    try {
      errno = 0;
      client->WritePkvd2(m_outputPath, start.block, startFrame, end.block, endFrame);
      result = 1;
    } catch (const ulvo::ulvoException& e) {
      if (e.osError == ENOSPC) {
        ReportDiskFull();
      } else {
        ulvo::DebugOutput("Can't write code[%d] %s\n", e.code, m_outputPath.c_str());
      }
      Notify(kConvFailed, 0);
    } catch (...) {
      if (errno == ENOSPC)
        ReportDiskFull();
      else
        ulvo::DebugOutput("Can't write %s\n", m_outputPath.c_str());
      Notify(kConvFailed, 0);
    }
  }
  m_host.StopDiskCheck();
  if (result != 0) {
    if (m_host.IsStopRequested()) {
      Notify(kConvPkvStopped, 0);
      result = 0;
    } else {
      Notify(kConvDone, 0);
    }
  }
  return result;
}

void CPkvConvertingDlg::OpenResultDocument() {
  ConversionDocSettings& s = m_doc.Settings();
  m_host.OpenConvertedRecording(m_outputPath, s.displayValue, s.verticalFlip, s.horizontalFlip, s.handOver);
  s.handOver = 0;
}

}  // namespace pelmora
